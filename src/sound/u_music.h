// The program's sound object (global MusicEngine): sound effects as
// DirectMusic segments in numbered slots, each played on an audio path of
// its own so that its volume and frequency can be set alone, and Ogg
// Vorbis music tracks in a second list of numbered slots, decoded with
// libvorbisfile into a four-chunk streaming ring that a 200 ms window
// timer (StreamTimerProc) tops up. Slots are numbered from 1; index 0
// means every slot for stop and a new slot at the end for load.
#pragma once
#include "platform/dsound/dmusic.h"
#include "platform/dsound/dsound.h"
#include "platform/win/window.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

// The bytes of one sound or music file in memory, read from a position.
struct TMemoryStream {
  std::vector<uint8_t> Data;
  size_t Position = 0;
};

class TSoundSegment {
public:
  TSoundSegment(IDirectMusicPerformance8 *Performance, IDirectMusicLoader8 *Loader,
                IDirectMusicSegment8 *Segment);
  ~TSoundSegment();
  HRESULT Play(DWORD Flags, IDirectMusicAudioPath *Path);
  HRESULT Stop();
  bool IsPlaying();
  HRESULT SetRepeats(DWORD Repeats);
  // Target nil: the sound's audio path when it has one, else the
  // performance.
  HRESULT Download(IUnknownLike *Target);
  void Destroy();

  IDirectMusicSegment8 *Segment = nullptr;
  IDirectMusicLoader8 *Loader = nullptr;
  IDirectMusicPerformance8 *Performance = nullptr;
  IDirectMusicAudioPath *AudioPath = nullptr;
  IDirectSoundBuffer8 *Buffer = nullptr;
  bool Downloaded = false;
  // The file's bytes the segment was made from; freed with the sound,
  // after the loader has released the segment.
  std::vector<uint8_t> Data;

private:
  IUnknownLike *DownloadTarget = nullptr;
};

class TOggSegment {
public:
  static constexpr int32_t PcmChunkSize = 88200;
  static constexpr int32_t RingChunks = 4;
  // The widest link format a track may hold (the buffer takes the first
  // link's rate and at most two channels; other links are converted).
  static constexpr long MaxLinkChannels = 255;
  static constexpr long MaxLinkRate = 1000000;

  TOggSegment();
  ~TOggSegment();
  HRESULT Play();
  void Stop();
  void Close();
  // Decodes the next chunk into PcmChunk; at the end of the stream writes
  // the last chunk and lets the buffer play out.
  void DecodeChunk();
  HRESULT WriteChunk();
  HRESULT WriteSilence(int32_t Offset, int32_t Length);
  // One tick of the streaming timer for this track.
  void Refill();
  // Streaming, or the end of the track still playing out.
  bool Audible();

  TMemoryStream *Stream = nullptr;
  OggVorbis_File VorbisFile;
  bool VorbisOpen = false;
  std::vector<uint8_t> PcmChunk;
  IDirectSoundBuffer8 *Buffer = nullptr;
  int32_t ChunkSize = 0;
  int32_t WriteOffset = 0;
  bool Playing = false;
  // After the end of the stream: the ring holds the end of the track up to
  // DataEnd (a ring offset) and plays on until it has been heard.
  bool Draining = false;
  bool WaitForWrap = false; // the end lies past the ring's end from the cursor
  int32_t DataEnd = 0;
  DWORD EndCursor = 0;      // the play cursor when the end was written
  int32_t DecodeErrors = 0; // decoder errors in a row
  int32_t Filled = 0;       // bytes of real audio in PcmChunk
  int32_t BufferChannels = 0, BufferRate = 0; // the buffer's format

private:
  int32_t RingSize() const { return ChunkSize * RingChunks; }
  void EndOfStream();
  void FinishDraining();
  // Appends Bytes of ReadBuffer, decoded from chain link Link, to Pending
  // in the buffer's format.
  void Convert(size_t Bytes, int Link);
  char ReadBuffer[4096];
  std::vector<uint8_t> Pending; // converted audio not yet in a chunk
  size_t PendingPos = 0;
  int CurrentLink = -1;
  bool HavePrevious = false;
  int32_t Previous[2] = {0, 0};
  uint64_t Phase = 0;
};

class TQVMusicEngine {
public:
  TQVMusicEngine();
  ~TQVMusicEngine();
  HRESULT Init(HWND Wnd, int32_t PChannels, int32_t PathType);
  HRESULT LoadSoundFile(const std::string &FileName, int32_t Index, uint8_t Mode, int32_t Seed,
                        bool SeedFromName);
  HRESULT LoadSound(const TMemoryStream &Stream, int32_t Size, int32_t Index, bool Midi);
  HRESULT PlaySound(DWORD Flags, int32_t Index, IDirectMusicAudioPath *AudioPath);
  HRESULT StopSound(int32_t Index);
  bool IsSoundPlaying(int32_t Index);
  void SetSoundVolume(int32_t Volume, int32_t Index);
  void SetSoundRepeats(int32_t Repeats, int32_t Index);
  void SetSoundFrequency(int32_t Frequency, int32_t Index);
  void CollectGarbage();

  HRESULT LoadOggFile(const std::string &FileName, int32_t Index, uint8_t Mode, int32_t Seed,
                      bool SeedFromName);
  HRESULT LoadOgg(const TMemoryStream &Stream, int32_t Size, int32_t Index);
  HRESULT PlayOgg(int32_t Index);
  HRESULT StopOgg(int32_t Index);
  bool IsOggPlaying(int32_t Index);
  void SetOggVolume(int32_t Volume, int32_t Index);

  // Shutdown; the destructor runs it too. Idempotent.
  void Destroy();

  // The buffer volume (hundredths of a decibel) of a volume step 1..100.
  static LONG VolumeToHundredthsDb(int32_t Volume);

  IDirectMusicLoader8 *Loader = nullptr;
  IDirectMusicPerformance8 *Performance = nullptr;
  IDirectSound8 *DirectSound = nullptr;
  HWND Wnd = nullptr;
  int32_t SoundCount = 0;
  std::vector<std::unique_ptr<TSoundSegment>> Sounds; // nullptr: an empty slot
  int32_t OggCount = 0;
  std::vector<std::unique_ptr<TOggSegment>> Oggs; // nullptr: an empty slot

private:
  HRESULT BuildSound(std::unique_ptr<TSoundSegment> &Slot, const TMemoryStream &Stream, int32_t Size,
                     bool Midi);
  HRESULT BuildOgg(std::unique_ptr<TOggSegment> &Slot, const TMemoryStream &Stream);
  TSoundSegment *SoundAt(int32_t Index);
  TOggSegment *OggAt(int32_t Index);
  bool TimerRunning = false;
  bool ComInitialised = false;
  bool Destroyed = false;
};

// The engine the streaming timer works on (set by the constructor).
extern TQVMusicEngine *StreamTimerEngine;
// The program's one sound object.
extern TQVMusicEngine *MusicEngine;

// The window timer procedure (id 1, every 200 ms): tops up every playing
// track whose ring holds one chunk or less ahead of the play cursor.
void StreamTimerProc(HWND Wnd, UINT Message, uintptr_t Id, DWORD Time);
