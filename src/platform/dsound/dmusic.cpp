/*
 * Creates a loader and a performance by class identifier, turns wave data in memory into segments
 * and plays those on the platform mixer. A thread calls CoInitialize before CoCreateInstance. The
 * loader's GetObject then decodes a clip into a segment, InitAudio gives the performance its
 * mixer, Download records where the segment may play, and PlaySegmentEx hands the clip to the
 * channel of an audio path. Playing and stopping on the mixer happen with its Lock held. Objects
 * are reference counted, and one handed out through an out parameter carries a reference for the
 * caller.
 */
#include "platform/dsound/dmusic.h"
#include "platform/dsound/wave.h"
#include <algorithm>

namespace {
// Counted per thread: a thread that has not called CoInitialize gets CO_E_NOTINITIALIZED even
// while another thread is initialised.
thread_local int ComInitCount = 0;

// Being constexpr, it lets the identifiers below be set at compile time, so static constructors
// elsewhere can already compare them.
constexpr GUID MakeGuid(uint32_t A, uint16_t B, uint16_t C, uint8_t D0, uint8_t D1, uint8_t D2, uint8_t D3,
                        uint8_t D4, uint8_t D5, uint8_t D6, uint8_t D7) {
  GUID G{};
  G.Data1 = A;
  G.Data2 = B;
  G.Data3 = C;
  G.Data4[0] = D0, G.Data4[1] = D1, G.Data4[2] = D2, G.Data4[3] = D3;
  G.Data4[4] = D4, G.Data4[5] = D5, G.Data4[6] = D6, G.Data4[7] = D7;
  return G;
}

// Reference count of an object without changing it.
uint32_t References(IUnknownLike *O) {
  // AddRef's result includes the temporary reference, hence the 1 taken off: an object held once
  // reports 2 here and gives 1.
  uint32_t N = O->AddRef();
  O->Release();
  return N - 1;
}
} // namespace

// Identifiers of this layer's own classes and interfaces.
const GUID GUID_NULL{};
const GUID CLSID_DirectMusicLoader = MakeGuid(0x5A7E0001, 0x4B1D, 0x11D9, 1, 0, 0, 0, 0, 0, 0, 1);
const GUID CLSID_DirectMusicPerformance = MakeGuid(0x5A7E0001, 0x4B1D, 0x11D9, 1, 0, 0, 0, 0, 0, 0, 2);
const GUID CLSID_DirectMusicSegment = MakeGuid(0x5A7E0001, 0x4B1D, 0x11D9, 1, 0, 0, 0, 0, 0, 0, 3);
const GUID IID_IDirectMusicLoader8 = MakeGuid(0x5A7E0002, 0x4B1D, 0x11D9, 2, 0, 0, 0, 0, 0, 0, 1);
const GUID IID_IDirectMusicPerformance8 = MakeGuid(0x5A7E0002, 0x4B1D, 0x11D9, 2, 0, 0, 0, 0, 0, 0, 2);
const GUID IID_IDirectMusicSegment8 = MakeGuid(0x5A7E0002, 0x4B1D, 0x11D9, 2, 0, 0, 0, 0, 0, 0, 3);
const GUID IID_IDirectSoundBuffer8 = MakeGuid(0x5A7E0002, 0x4B1D, 0x11D9, 2, 0, 0, 0, 0, 0, 0, 4);
const GUID GUID_StandardMIDIFile = MakeGuid(0x5A7E0003, 0x4B1D, 0x11D9, 3, 0, 0, 0, 0, 0, 0, 1);

// Nested calls succeed too, with S_FALSE, and each needs its own CoUninitialize before the thread
// counts as uninitialised.
HRESULT CoInitialize(void *) { return ComInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (ComInitCount > 0) --ComInitCount;
}

HRESULT CoCreateInstance(REFGUID Class, void *Outer, DWORD, REFIID Iid, void **Object) {
  if (!Object) return E_POINTER;
  *Object = nullptr;
  if (ComInitCount == 0) return CO_E_NOTINITIALIZED;
  if (Outer) return E_INVALIDARG;
  if (Class == CLSID_DirectMusicLoader) {
    if (!(Iid == IID_IDirectMusicLoader8)) return E_NOINTERFACE;
    *Object = new IDirectMusicLoader8();
    return S_OK;
  }
  if (Class == CLSID_DirectMusicPerformance) {
    if (!(Iid == IID_IDirectMusicPerformance8)) return E_NOINTERFACE;
    *Object = new IDirectMusicPerformance8();
    return S_OK;
  }
  // CLSID_DirectMusicSegment ends here as well: segments come from the loader's GetObject.
  return REGDB_E_CLASSNOTREG;
}

// ---- Segment --------------------------------------------------------------

HRESULT IDirectMusicSegment8::SetRepeats(DWORD Repeats) {
  RepeatCount = Repeats;
  return S_OK;
}

HRESULT IDirectMusicSegment8::GetRepeats(DWORD *Repeats) {
  if (!Repeats) return E_POINTER;
  *Repeats = RepeatCount;
  return S_OK;
}

HRESULT IDirectMusicSegment8::SetParam(REFGUID Type, DWORD, DWORD, int32_t, void *) {
  if (Type == GUID_StandardMIDIFile) return DMUS_E_TYPE_UNSUPPORTED;
  return DMUS_E_TYPE_UNSUPPORTED;
}

bool IDirectMusicSegment8::DownloadedTo(const IUnknownLike *Target) const {
  return std::find(Targets.begin(), Targets.end(), Target) != Targets.end();
}

// Records the target's address without taking a reference; no sample data moves. PlaySegmentEx
// later looks for that address.
HRESULT IDirectMusicSegment8::Download(IUnknownLike *Target) {
  if (!Target) return E_POINTER;
  auto *Perf = dynamic_cast<IDirectMusicPerformance8 *>(Target);
  auto *Path = dynamic_cast<IDirectMusicAudioPath *>(Target);
  if (!Perf && !Path) return E_INVALIDARG;
  if (Perf && !Perf->Initialised()) return DMUS_E_NOT_INIT;
  // A repeated download is recorded once, so a single Unload undoes it.
  if (!DownloadedTo(Target)) Targets.push_back(Target);
  return S_OK;
}

HRESULT IDirectMusicSegment8::Unload(IUnknownLike *Target) {
  auto It = std::find(Targets.begin(), Targets.end(), Target);
  if (It == Targets.end()) return S_FALSE;
  Targets.erase(It);
  return S_OK;
}

// ---- Audio path ------------------------------------------------------------

IDirectMusicAudioPath::IDirectMusicAudioPath(std::shared_ptr<platform::AudioMixer> Mixer, DWORD)
    : Mix(std::move(Mixer)) {
  // The path's sounds share this one channel, which is why setting volume or frequency on the
  // buffer affects them all.
  auto C = std::make_shared<platform::AudioChannel>();
  C->FormatRate = DMUS_PATH_RATE;
  Buffer = new IDirectSoundBuffer8(Mix, C, 4);
}

IDirectMusicAudioPath::~IDirectMusicAudioPath() {
  {
    // The block ends the lock before Release, because a buffer's destructor can take the same
    // mutex, and std::mutex is not recursive.
    std::lock_guard<std::mutex> G(Mix->Lock);
    Mix->StopChannel(Buffer->Channel().get());
  }
  Buffer->Release();
}

HRESULT IDirectMusicAudioPath::GetObjectInPath(DWORD, DWORD Stage, DWORD BufferIndex, REFGUID, DWORD Index,
                                               REFIID Iid, void **Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (Stage != DMUS_PATH_BUFFER || BufferIndex != 0 || Index != 0) return DMUS_E_NOT_FOUND;
  if (!(Iid == IID_IDirectSoundBuffer8)) return E_NOINTERFACE;
  // The caller's reference lets the buffer outlive the path, though the path's destructor stops
  // the sounds on it.
  Buffer->AddRef();
  *Out = Buffer;
  return S_OK;
}

// Switching off stops what is sounding now and makes PlaySegmentEx skip later plays; switching on
// again does not resume the stopped ones.
HRESULT IDirectMusicAudioPath::Activate(BOOL On) {
  Active = On != 0;
  if (!Active) {
    std::lock_guard<std::mutex> G(Mix->Lock);
    Mix->StopChannel(Buffer->Channel().get());
  }
  return S_OK;
}

// ---- Performance -------------------------------------------------------------

IDirectMusicPerformance8::~IDirectMusicPerformance8() { CloseDown(); }

HRESULT IDirectMusicPerformance8::InitAudio(void **DirectMusic, IDirectSound8 **DirectSound, HWND,
                                            DWORD PathType, DWORD, DWORD, void *) {
  if (DirectMusic) *DirectMusic = nullptr;
  if (DirectSound) *DirectSound = nullptr;
  if (Mix) return DMUS_E_ALREADY_INITED;
  platform::IAudioBackend *A = platform::Audio();
  // Checked before Mix is set, so a failure leaves the performance uninitialised and InitAudio can
  // be tried again.
  if (!A || A->DeviceCount() == 0 || !A->Mixer()) return DSERR_NODRIVER;
  Mix = A->Mixer();
  Sound = new IDirectSound8(Mix);
  // With path type 0 there is no default path, and every PlaySegmentEx must then name an audio
  // path.
  if (PathType) DefaultPath = new IDirectMusicAudioPath(Mix, PathType);
  if (DirectSound) {
    // One reference stays with the performance until CloseDown; this second one belongs to the
    // caller.
    Sound->AddRef();
    *DirectSound = Sound;
  }
  return S_OK;
}

HRESULT IDirectMusicPerformance8::PlaySegmentEx(IUnknownLike *Source, const char16_t *, IUnknownLike *, DWORD,
                                                int64_t, IDirectMusicSegmentState **State, IUnknownLike *,
                                                IUnknownLike *AudioPath) {
  if (State) *State = nullptr;
  if (!Mix) return DMUS_E_NOT_INIT;
  auto *Segment = dynamic_cast<IDirectMusicSegment8 *>(Source);
  if (!Segment) return E_POINTER;
  // An object that is not an audio path casts to null and ends in DMUS_E_NOT_FOUND; it does not
  // fall back to the default path.
  IDirectMusicAudioPath *Path = AudioPath ? dynamic_cast<IDirectMusicAudioPath *>(AudioPath) : DefaultPath;
  if (!Path) return DMUS_E_NOT_FOUND;
  // A download to the performance covers all paths, while a download to a path covers that path
  // alone.
  if (!Segment->DownloadedTo(this) && !Segment->DownloadedTo(Path)) return DMUS_E_NOT_DOWNLOADED_TO_PORT;
  // On an inactive path the call still succeeds and still hands out a state object, but nothing is
  // played.
  if (Path->Active) {
    std::lock_guard<std::mutex> G(Mix->Lock);
    // The segment's address goes along as the owner of the play; Stop and IsPlaying find the play
    // again by that address.
    Mix->PlayClip(Segment->Clip(), Path->PathBuffer()->Channel(), Segment->Repeats(), Segment);
  }
  if (State) *State = new IDirectMusicSegmentState();
  return S_OK;
}

// The state argument is ignored, so overlapping plays of one segment cannot be stopped singly:
// they share the segment as owner.
HRESULT IDirectMusicPerformance8::Stop(IDirectMusicSegment8 *Segment, IDirectMusicSegmentState *, int32_t,
                                       DWORD) {
  if (!Mix) return DMUS_E_NOT_INIT;
  std::lock_guard<std::mutex> G(Mix->Lock);
  if (Segment)
    Mix->StopOwner(Segment);
  else
    Mix->StopAllClips();
  return S_OK;
}

HRESULT IDirectMusicPerformance8::IsPlaying(IDirectMusicSegment8 *Segment, IDirectMusicSegmentState *) {
  if (!Mix) return DMUS_E_NOT_INIT;
  if (!Segment) return E_POINTER;
  std::lock_guard<std::mutex> G(Mix->Lock);
  return Mix->OwnerPlaying(Segment) ? S_OK : S_FALSE;
}

HRESULT IDirectMusicPerformance8::CreateStandardAudioPath(DWORD Type, DWORD, BOOL Activate,
                                                          IDirectMusicAudioPath **Path) {
  if (!Path) return E_POINTER;
  *Path = nullptr;
  if (!Mix) return DMUS_E_NOT_INIT;
  // The type is checked here, but the path's constructor ignores it, so the four accepted types
  // give the same kind of path.
  if (Type != DMUS_APATH_DYNAMIC_STEREO && Type != DMUS_APATH_DYNAMIC_MONO && Type != DMUS_APATH_DYNAMIC_3D &&
      Type != DMUS_APATH_SHARED_STEREOPLUSREVERB)
    return E_INVALIDARG;
  *Path = new IDirectMusicAudioPath(Mix, Type);
  (*Path)->Active = Activate != 0;
  return S_OK;
}

// Also run by the destructor; after a first call Mix is null and a further one returns at once.
HRESULT IDirectMusicPerformance8::CloseDown() {
  if (!Mix) return S_OK;
  {
    std::lock_guard<std::mutex> G(Mix->Lock);
    Mix->StopAllClips();
  }
  // The lock has to be gone by now: this may destroy the path, whose destructor locks the same
  // mutex.
  if (DefaultPath) DefaultPath->Release();
  DefaultPath = nullptr;
  if (Sound) Sound->Release();
  Sound = nullptr;
  // Clearing Mix is what makes Initialised false and allows a new InitAudio. Paths still held by
  // callers keep the mixer alive through their own pointer.
  Mix.reset();
  return S_OK;
}

// ---- Loader ------------------------------------------------------------------

IDirectMusicLoader8::~IDirectMusicLoader8() {
  for (IDirectMusicSegment8 *S : Cache)
    S->Release();
}

// Validates without storing anything; GetObject uses it as its own check. Flags 0x402 (class and
// memory) pass, 0x2 alone gives DMUS_E_LOADER_BADPATH, and 0x400 alone gives
// DMUS_E_LOADER_NOCLASSID.
HRESULT IDirectMusicLoader8::SetObject(const DMUS_OBJECTDESC *Desc) {
  if (!Desc) return E_POINTER;
  if (Desc->dwSize != sizeof(DMUS_OBJECTDESC)) return E_INVALIDARG;
  if (!(Desc->dwValidData & DMUS_OBJ_CLASS) || !(Desc->guidClass == CLSID_DirectMusicSegment))
    return DMUS_E_LOADER_NOCLASSID;
  if (!(Desc->dwValidData & DMUS_OBJ_MEMORY)) return DMUS_E_LOADER_BADPATH;
  if (!Desc->pbMemData || Desc->llMemLength <= 0) return E_INVALIDARG;
  return S_OK;
}

// Decodes anew on each call, so the same description given twice yields two separate segments.
HRESULT IDirectMusicLoader8::GetObject(const DMUS_OBJECTDESC *Desc, REFIID Iid, void **Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  HRESULT Hr = SetObject(Desc);
  if (Failed(Hr)) return Hr;
  if (!(Iid == IID_IDirectMusicSegment8)) return E_NOINTERFACE;
  auto Clip = std::make_shared<platform::PcmClip>();
  // The samples are copied into the clip, so the caller may free its memory afterwards. On failure
  // nothing has been cached yet.
  if (!platform::ReadWave(Desc->pbMemData, size_t(Desc->llMemLength), *Clip))
    return DMUS_E_UNSUPPORTED_STREAM;
  auto *S = new IDirectMusicSegment8(std::move(Clip));
  S->AddRef(); // the loader's own reference
  Cache.push_back(S);
  *Out = S;
  return S_OK;
}

// Gives up the loader's reference alone; a segment the caller still holds lives on. An object not
// in the cache gives S_FALSE.
HRESULT IDirectMusicLoader8::ReleaseObjectByUnknown(IUnknownLike *Object) {
  auto It = std::find(Cache.begin(), Cache.end(), Object);
  if (It == Cache.end()) return S_FALSE;
  IDirectMusicSegment8 *S = *It;
  Cache.erase(It);
  S->Release();
  return S_OK;
}

HRESULT IDirectMusicLoader8::CollectGarbage() {
  for (auto It = Cache.begin(); It != Cache.end();) {
    // A count of 1 means that the cache holds the last reference. With counts 1 and 2 in the
    // cache, the first segment is destroyed and the second stays.
    if (References(*It) == 1) {
      (*It)->Release();
      It = Cache.erase(It);
    } else {
      ++It;
    }
  }
  return S_OK;
}
