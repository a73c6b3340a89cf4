// The DirectMusic stand-in, over the platform mixer: a loader that makes
// segments from RIFF WAVE data in memory, a performance that plays them,
// and audio paths, each with a buffer of its own whose volume and
// frequency apply to every sound played on it. The frequency of a path is
// relative to the path's 22,050 Hz synthesizer rate (0 restores the
// original pitch). Playing a segment again overlaps the plays; repeats
// loop without a gap. There is no General MIDI synthesizer: a segment
// cannot be made from, or told to hold, a Standard MIDI File.
// Also the COM start-up the objects are created through.
#pragma once
#include "platform/dsound/dsound.h"
#include <cstdint>
#include <memory>
#include <vector>

// COM start-up and object creation.
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr DWORD CLSCTX_INPROC = 3;
HRESULT CoInitialize(void *Reserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFGUID Class, void *Outer, DWORD Context, REFIID Iid, void **Object);

extern const GUID GUID_NULL;
extern const GUID CLSID_DirectMusicLoader;
extern const GUID CLSID_DirectMusicPerformance;
extern const GUID CLSID_DirectMusicSegment;
extern const GUID IID_IDirectMusicLoader8;
extern const GUID IID_IDirectMusicPerformance8;
extern const GUID IID_IDirectMusicSegment8;
extern const GUID IID_IDirectSoundBuffer8;
extern const GUID GUID_StandardMIDIFile;

constexpr HRESULT DMUS_E_NOT_INIT = static_cast<HRESULT>(0x88781191u);
constexpr HRESULT DMUS_E_ALREADY_INITED = static_cast<HRESULT>(0x888711A0u);
constexpr HRESULT DMUS_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x88781161u);
constexpr HRESULT DMUS_E_LOADER_NOCLASSID = static_cast<HRESULT>(0x888711E0u);
constexpr HRESULT DMUS_E_LOADER_BADPATH = static_cast<HRESULT>(0x888711E1u);
constexpr HRESULT DMUS_E_NOT_FOUND = static_cast<HRESULT>(0x88781193u);
constexpr HRESULT DMUS_E_TYPE_UNSUPPORTED = static_cast<HRESULT>(0x88781194u);
constexpr HRESULT DMUS_E_NOT_DOWNLOADED_TO_PORT = static_cast<HRESULT>(0x8878117Bu);

constexpr DWORD DMUS_OBJ_OBJECT = 0x1, DMUS_OBJ_CLASS = 0x2, DMUS_OBJ_NAME = 0x10, DMUS_OBJ_FILENAME = 0x100,
                DMUS_OBJ_MEMORY = 0x400;
constexpr DWORD DMUS_SEGF_SECONDARY = 0x80, DMUS_SEGF_DEFAULT = 0x4000;
constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1, DMUS_APATH_DYNAMIC_3D = 6,
                DMUS_APATH_DYNAMIC_MONO = 7, DMUS_APATH_DYNAMIC_STEREO = 8;
constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;
constexpr DWORD DMUS_PCHANNEL_ALL = 0xFFFFFFFBu;
constexpr DWORD DMUS_PATH_BUFFER = 0x6000;
constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFFu;
// The rate of the synthesizer behind every audio path.
constexpr DWORD DMUS_PATH_RATE = 22050;

struct DMUS_OBJECTDESC {
  DWORD dwSize = 0;
  DWORD dwValidData = 0;
  GUID guidObject;
  GUID guidClass;
  int64_t ftDate = 0;
  uint64_t vVersion = 0;
  char16_t wszName[64] = {};
  char16_t wszCategory[64] = {};
  char16_t wszFileName[260] = {};
  int64_t llMemLength = 0;
  const uint8_t *pbMemData = nullptr;
  void *pStream = nullptr;
};

class IDirectMusicPerformance8;
class IDirectMusicAudioPath;

class IDirectMusicSegment8 : public IUnknownLike {
public:
  HRESULT SetRepeats(DWORD Repeats);
  HRESULT GetRepeats(DWORD *Repeats);
  // Only GUID_StandardMIDIFile is known, and it is refused: there is no
  // MIDI synthesizer.
  HRESULT SetParam(REFGUID Type, DWORD GroupBits, DWORD Index, int32_t Time, void *Param);
  // Target: the performance or an audio path.
  HRESULT Download(IUnknownLike *Target);
  HRESULT Unload(IUnknownLike *Target);

  // Internal.
  explicit IDirectMusicSegment8(std::shared_ptr<const platform::PcmClip> Clip) : Pcm(std::move(Clip)) {}
  const std::shared_ptr<const platform::PcmClip> &Clip() const { return Pcm; }
  DWORD Repeats() const { return RepeatCount; }
  bool DownloadedTo(const IUnknownLike *Target) const;

private:
  std::shared_ptr<const platform::PcmClip> Pcm;
  DWORD RepeatCount = 0;
  std::vector<const IUnknownLike *> Targets;
};

class IDirectMusicSegmentState : public IUnknownLike {};

class IDirectMusicAudioPath : public IUnknownLike {
public:
  ~IDirectMusicAudioPath() override;
  // DMUS_PATH_BUFFER with IID_IDirectSoundBuffer8 gives the path's buffer
  // (buffer index 0); anything else is not found.
  HRESULT GetObjectInPath(DWORD PChannel, DWORD Stage, DWORD Buffer, REFGUID Object, DWORD Index, REFIID Iid,
                          void **Out);
  HRESULT Activate(BOOL Activate);

  // Internal.
  IDirectMusicAudioPath(std::shared_ptr<platform::AudioMixer> Mixer, DWORD Type);
  IDirectSoundBuffer8 *PathBuffer() const { return Buffer; }
  bool Active = true;

private:
  std::shared_ptr<platform::AudioMixer> Mix;
  IDirectSoundBuffer8 *Buffer = nullptr;
};

class IDirectMusicPerformance8 : public IUnknownLike {
public:
  ~IDirectMusicPerformance8() override;
  // Opens audio on the installed back end. DirectSound receives the
  // DirectSound object (with a reference for the caller); fails with
  // DSERR_NODRIVER where no output device opened.
  HRESULT InitAudio(void **DirectMusic, IDirectSound8 **DirectSound, HWND Wnd, DWORD DefaultPathType,
                    DWORD PChannelCount, DWORD Flags, void *Params);
  // Plays Segment on AudioPath (else on the default path); every play
  // mixes over the others. SegmentState, when given, receives a state
  // object.
  HRESULT PlaySegmentEx(IUnknownLike *Segment, const char16_t *Name, IUnknownLike *Transition, DWORD Flags,
                        int64_t StartTime, IDirectMusicSegmentState **SegmentState, IUnknownLike *From,
                        IUnknownLike *AudioPath);
  // Segment nil: every segment.
  HRESULT Stop(IDirectMusicSegment8 *Segment, IDirectMusicSegmentState *State, int32_t Time, DWORD Flags);
  // S_OK while a play of Segment sounds, else S_FALSE.
  HRESULT IsPlaying(IDirectMusicSegment8 *Segment, IDirectMusicSegmentState *State);
  HRESULT CreateStandardAudioPath(DWORD Type, DWORD PChannelCount, BOOL Activate,
                                  IDirectMusicAudioPath **Path);
  HRESULT CloseDown();

  // Internal.
  bool Initialised() const { return Mix != nullptr; }
  const std::shared_ptr<platform::AudioMixer> &Mixer() const { return Mix; }

private:
  std::shared_ptr<platform::AudioMixer> Mix;
  IDirectSound8 *Sound = nullptr;
  IDirectMusicAudioPath *DefaultPath = nullptr;
};

class IDirectMusicLoader8 : public IUnknownLike {
public:
  ~IDirectMusicLoader8() override;
  // Describes an object; only memory objects (DMUS_OBJ_MEMORY) of class
  // CLSID_DirectMusicSegment are known.
  HRESULT SetObject(const DMUS_OBJECTDESC *Desc);
  // Makes a segment from the described memory (RIFF WAVE PCM data). The
  // loader keeps a reference of its own until ReleaseObjectByUnknown.
  HRESULT GetObject(const DMUS_OBJECTDESC *Desc, REFIID Iid, void **Out);
  HRESULT ReleaseObjectByUnknown(IUnknownLike *Object);
  // Drops the loader's references of objects nobody else holds.
  HRESULT CollectGarbage();

  // Internal.
  size_t CachedObjects() const { return Cache.size(); }

private:
  std::vector<IDirectMusicSegment8 *> Cache;
};
