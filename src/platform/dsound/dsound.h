// The DirectSound 8 stand-in: sound buffers on the platform mixer.
// A streaming buffer is a ring of 16-bit PCM frames with a play cursor
// that the program fills through Lock/Unlock and plays looping or once;
// the buffer of an audio path (see dmusic.h) only carries the volume and
// frequency of the sounds played on that path. Volumes are hundredths of a
// decibel (-10000 silent .. 0); a frequency is in Hz, 0 restoring the
// buffer's own rate, and values outside 100..100000 are refused.
#pragma once
#include "platform/audio.h"
#include "platform/d3d/d3d8.h"
#include "platform/dinput/dinput8.h"
#include "platform/win/types.h"
#include "platform/win/window.h"
#include <cstdint>
#include <memory>
#include <vector>

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  WORD wFormatTag = 0;
  WORD nChannels = 0;
  DWORD nSamplesPerSec = 0;
  DWORD nAvgBytesPerSec = 0;
  WORD nBlockAlign = 0;
  WORD wBitsPerSample = 0;
  WORD cbSize = 0;
};

struct DSBUFFERDESC {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwBufferBytes = 0;
  DWORD dwReserved = 0;
  WAVEFORMATEX *lpwfxFormat = nullptr;
  GUID guid3DAlgorithm;
};

// Buffer capabilities (accepted; every buffer can change volume, frequency
// and position).
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1, DSBCAPS_CTRLFREQUENCY = 0x20, DSBCAPS_CTRLPAN = 0x40,
                DSBCAPS_CTRLVOLUME = 0x80, DSBCAPS_CTRLPOSITIONNOTIFY = 0x100, DSBCAPS_GLOBALFOCUS = 0x8000,
                DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1, DSBLOCK_ENTIREBUFFER = 0x2;
constexpr DWORD DSBSTATUS_PLAYING = 0x1, DSBSTATUS_BUFFERLOST = 0x2, DSBSTATUS_LOOPING = 0x4;
constexpr LONG DSBVOLUME_MIN = -10000, DSBVOLUME_MAX = 0;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0, DSBFREQUENCY_MIN = 100, DSBFREQUENCY_MAX = 100000;
constexpr DWORD DSBSIZE_MIN = 4, DSBSIZE_MAX = 0x0FFFFFFF;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;

class IDirectSoundBuffer8 : public IUnknownLike {
public:
  ~IDirectSoundBuffer8() override;
  HRESULT Lock(DWORD Offset, DWORD Bytes, void **Ptr1, DWORD *Bytes1, void **Ptr2, DWORD *Bytes2,
               DWORD Flags);
  HRESULT Unlock(void *Ptr1, DWORD Bytes1, void *Ptr2, DWORD Bytes2);
  HRESULT Restore();
  HRESULT Play(DWORD Reserved, DWORD Priority, DWORD Flags);
  HRESULT Stop();
  HRESULT GetCurrentPosition(DWORD *PlayCursor, DWORD *WriteCursor);
  HRESULT SetCurrentPosition(DWORD Position);
  HRESULT GetStatus(DWORD *Status);
  HRESULT SetVolume(LONG Volume);
  HRESULT GetVolume(LONG *Volume);
  HRESULT SetFrequency(DWORD Frequency);
  HRESULT GetFrequency(DWORD *Frequency);

  // Internal: a buffer over a mixer channel.
  IDirectSoundBuffer8(std::shared_ptr<platform::AudioMixer> Mixer,
                      std::shared_ptr<platform::AudioChannel> Channel, WORD BlockAlign);
  const std::shared_ptr<platform::AudioChannel> &Channel() const { return Chan; }
  // Test hook: the next Lock reports the buffer lost until Restore.
  void LoseForTest() { Lost = true; }

private:
  std::shared_ptr<platform::AudioMixer> Mix;
  std::shared_ptr<platform::AudioChannel> Chan;
  WORD Block;
  DWORD Bytes() const;
  // The region handed out by Lock: a copy that Unlock writes back.
  std::vector<uint8_t> Scratch;
  DWORD LockOffset = 0, LockBytes = 0;
  bool Locked = false;
  bool Lost = false;
};
using LPDIRECTSOUNDBUFFER8 = IDirectSoundBuffer8 *;

class IDirectSound8 : public IUnknownLike {
public:
  // Only secondary buffers of 16-bit PCM with 1 or 2 channels.
  HRESULT CreateSoundBuffer(const DSBUFFERDESC *Desc, IDirectSoundBuffer8 **Buffer, void *Outer);
  HRESULT SetCooperativeLevel(HWND Wnd, DWORD Level);

  explicit IDirectSound8(std::shared_ptr<platform::AudioMixer> Mixer) : Mix(std::move(Mixer)) {}
  const std::shared_ptr<platform::AudioMixer> &Mixer() const { return Mix; }

private:
  std::shared_ptr<platform::AudioMixer> Mix;
};
using LPDIRECTSOUND8 = IDirectSound8 *;
