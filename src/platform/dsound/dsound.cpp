/*
 * Implements sound buffers over mixer channels and the object that creates them. CreateSoundBuffer
 * validates a format and registers a streaming channel; the program then fills its ring through
 * Lock and Unlock and starts it with Play. Lock hands out a private copy and Unlock writes it
 * back, so the mixer is held up just for the copying. Channel state shared with the mixer, such as
 * position, volume and the playing flag, is accessed under Mix->Lock, which is not recursive.
 */
#include "platform/dsound/dsound.h"
#include <cstring>

// Block is a divisor in SetCurrentPosition, so a block align of 0 is replaced by 2.
IDirectSoundBuffer8::IDirectSoundBuffer8(std::shared_ptr<platform::AudioMixer> Mixer,
                                         std::shared_ptr<platform::AudioChannel> Channel, WORD BlockAlign)
    : Mix(std::move(Mixer)), Chan(std::move(Channel)), Block(BlockAlign ? BlockAlign : 2) {}

// Takes a stream out of the mixer. For the buffer of an audio path, the path's own destructor
// stops the channel.
IDirectSoundBuffer8::~IDirectSoundBuffer8() {
  if (Mix && Chan && Chan->IsStream) {
    std::lock_guard<std::mutex> G(Mix->Lock);
    Chan->Playing = false;
    Mix->RemoveStream(Chan.get());
  }
}

// The ring holds 16-bit samples, two bytes each; offsets and cursors in this interface are in
// bytes.
DWORD IDirectSoundBuffer8::Bytes() const { return DWORD(Chan->Ring.size() * 2); }

HRESULT IDirectSoundBuffer8::Lock(DWORD Offset, DWORD Count, void **Ptr1, DWORD *Bytes1, void **Ptr2,
                                  DWORD *Bytes2, DWORD Flags) {
  if (!Chan->IsStream || !Ptr1 || !Bytes1) return DSERR_INVALIDCALL;
  if (Lost) return DSERR_BUFFERLOST;
  if (Locked) return DSERR_INVALIDCALL;
  const DWORD Size = Bytes();
  // Replaces the count but not the offset, so a lock of the entire buffer from a nonzero offset
  // wraps round.
  if (Flags & DSBLOCK_ENTIREBUFFER) Count = Size;
  if (Flags & DSBLOCK_FROMWRITECURSOR) {
    DWORD Play = 0, Write = 0;
    // Takes Mix->Lock itself, so it has to run before the locked block below.
    GetCurrentPosition(&Play, &Write);
    Offset = Write;
  }
  if (Offset >= Size || Count == 0 || Count > Size) return DSERR_INVALIDPARAM;
  // Splits a region that runs past the end of the ring: with Size 1000, Offset 800 and Count 400,
  // First is 200 and Second is 200, taken from the start.
  DWORD First = Count <= Size - Offset ? Count : Size - Offset;
  DWORD Second = Count - First;
  if (Second && (!Ptr2 || !Bytes2)) return DSERR_INVALIDPARAM;
  Scratch.resize(Count);
  {
    std::lock_guard<std::mutex> G(Mix->Lock);
    const uint8_t *Ring = reinterpret_cast<const uint8_t *>(Chan->Ring.data());
    // The copy starts with the present contents, so bytes the program leaves alone are written
    // back as they were read.
    std::memcpy(Scratch.data(), Ring + Offset, First);
    if (Second) std::memcpy(Scratch.data() + First, Ring, Second);
  }
  *Ptr1 = Scratch.data();
  *Bytes1 = First;
  if (Ptr2) *Ptr2 = Second ? Scratch.data() + First : nullptr;
  if (Bytes2) *Bytes2 = Second;
  LockOffset = Offset;
  LockBytes = Count;
  Locked = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::Unlock(void *Ptr1, DWORD Bytes1, void *Ptr2, DWORD Bytes2) {
  if (!Locked) return DSERR_INVALIDCALL;
  // Cleared before the checks: a refused Unlock still ends the lock, and the changes are dropped.
  Locked = false;
  // Both parts lie back to back in Scratch, so the second must start right after Bytes1. Testing
  // Bytes1 first keeps the unsigned subtraction from wrapping.
  if (Ptr1 != Scratch.data() || Bytes1 > LockBytes || Bytes2 > LockBytes - Bytes1 ||
      (Bytes2 && Ptr2 != Scratch.data() + Bytes1))
    return DSERR_INVALIDPARAM;
  const DWORD Size = Bytes();
  std::lock_guard<std::mutex> G(Mix->Lock);
  uint8_t *Ring = reinterpret_cast<uint8_t *>(Chan->Ring.data());
  DWORD First = Bytes1 <= Size - LockOffset ? Bytes1 : Size - LockOffset;
  std::memcpy(Ring + LockOffset, Scratch.data(), First);
  if (Bytes2) std::memcpy(Ring, Scratch.data() + Bytes1, Bytes2);
  return DS_OK;
}

// Clears the flag alone; the ring keeps its contents.
HRESULT IDirectSoundBuffer8::Restore() {
  Lost = false;
  return DS_OK;
}

// Leaves the position alone, so playing after Stop goes on from where the channel stood.
HRESULT IDirectSoundBuffer8::Play(DWORD, DWORD, DWORD Flags) {
  if (!Chan->IsStream) return DSERR_INVALIDCALL;
  if (Lost) return DSERR_BUFFERLOST;
  std::lock_guard<std::mutex> G(Mix->Lock);
  Chan->Looping = (Flags & DSBPLAY_LOOPING) != 0;
  Chan->Playing = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::Stop() {
  if (!Chan->IsStream) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> G(Mix->Lock);
  Chan->Playing = false;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetCurrentPosition(DWORD *PlayCursor, DWORD *WriteCursor) {
  if (!Chan->IsStream) return DSERR_INVALIDCALL;
  DWORD P;
  {
    std::lock_guard<std::mutex> G(Mix->Lock);
    // The channel counts in frames, possibly fractional; the fraction is cut before scaling.
    // Position 100.7 with Block 4 gives byte 400.
    P = DWORD(size_t(Chan->Position) * Block);
  }
  if (P >= Bytes()) P = 0;
  if (PlayCursor) *PlayCursor = P;
  // The write cursor is where it is safe to write: the play cursor itself,
  // since the mixer reads under the lock.
  if (WriteCursor) *WriteCursor = P;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetCurrentPosition(DWORD Position) {
  if (!Chan->IsStream) return DSERR_INVALIDCALL;
  if (Position >= Bytes()) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  // Rounds down to a whole frame: byte 10 with Block 4 becomes frame 2, which is byte 8.
  Chan->Position = double(Position / Block);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetStatus(DWORD *Status) {
  if (!Status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  *Status = 0;
  if (Chan->IsStream && Chan->Playing) *Status |= DSBSTATUS_PLAYING | (Chan->Looping ? DSBSTATUS_LOOPING : 0);
  if (Lost) *Status |= DSBSTATUS_BUFFERLOST;
  return DS_OK;
}

// Has no stream check, unlike Play and Stop, since the buffer of an audio path sets its volume
// through here too.
HRESULT IDirectSoundBuffer8::SetVolume(LONG Volume) {
  if (Volume < DSBVOLUME_MIN || Volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  Chan->Volume = Volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetVolume(LONG *Volume) {
  if (!Volume) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  *Volume = Chan->Volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetFrequency(DWORD Frequency) {
  if (Frequency != DSBFREQUENCY_ORIGINAL && (Frequency < DSBFREQUENCY_MIN || Frequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  Chan->Frequency = Frequency;
  return DS_OK;
}

// A stored frequency of 0 is reported as the channel's own rate, so a path's buffer then answers
// 22050.
HRESULT IDirectSoundBuffer8::GetFrequency(DWORD *Frequency) {
  if (!Frequency) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> G(Mix->Lock);
  *Frequency = Chan->Frequency ? Chan->Frequency : Chan->FormatRate;
  return DS_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC *Desc, IDirectSoundBuffer8 **Buffer,
                                         void *Outer) {
  if (!Buffer) return DSERR_INVALIDPARAM;
  *Buffer = nullptr;
  if (!Desc || Outer || Desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  if (Desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
  const WAVEFORMATEX *F = Desc->lpwfxFormat;
  if (!F) return DSERR_INVALIDPARAM;
  // The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs a block
  // align of 4 and 176400 bytes per second.
  if (F->wFormatTag != WAVE_FORMAT_PCM || F->wBitsPerSample != 16 || F->nChannels < 1 || F->nChannels > 2 ||
      F->nSamplesPerSec < DSBFREQUENCY_MIN || F->nSamplesPerSec > DSBFREQUENCY_MAX ||
      F->nBlockAlign != F->nChannels * 2 || F->nAvgBytesPerSec != F->nBlockAlign * F->nSamplesPerSec)
    return DSERR_BADFORMAT;
  // The ring must hold whole frames: 6 bytes pass for mono but not for stereo.
  if (Desc->dwBufferBytes < DSBSIZE_MIN || Desc->dwBufferBytes > DSBSIZE_MAX ||
      Desc->dwBufferBytes % F->nBlockAlign != 0)
    return DSERR_INVALIDPARAM;
  auto C = std::make_shared<platform::AudioChannel>();
  C->IsStream = true;
  C->Channels = F->nChannels;
  C->FormatRate = F->nSamplesPerSec;
  // Sizes reach DSBSIZE_MAX, so running out of memory is reported as an error code, before the
  // mixer knows of the channel.
  try {
    C->Ring.assign(Desc->dwBufferBytes / 2, 0);
  } catch (const std::bad_alloc &) {
    return DSERR_OUTOFMEMORY;
  }
  {
    std::lock_guard<std::mutex> G(Mix->Lock);
    Mix->AddStream(C);
  }
  *Buffer = new IDirectSoundBuffer8(Mix, C, F->nBlockAlign);
  return DS_OK;
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND, DWORD) { return DS_OK; }
