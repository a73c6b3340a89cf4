#include "sound/u_music.h"
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

TQVMusicEngine *StreamTimerEngine = nullptr;
TQVMusicEngine *MusicEngine = nullptr;

namespace {

// The decoder trusts the page structure of a file: pages of a second
// stream spliced into the first can make it fail badly. So the pages whose
// checksum holds must form a chain: logical streams one after another (as
// some tools write files), each with a serial number of its own, each
// beginning with its first page, its pages numbered upwards, and a new one
// beginning only after the last page of the one before. Pages with a wrong
// checksum and a cut-off end are left to the decoder, which skips them.
uint32_t OggPageCrc(const uint8_t *P, size_t N) {
  static uint32_t Table[256];
  static bool Ready = false;
  if (!Ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t R = i << 24;
      for (int k = 0; k < 8; ++k) R = (R & 0x80000000u) ? (R << 1) ^ 0x04C11DB7u : R << 1;
      Table[i] = R;
    }
    Ready = true;
  }
  uint32_t C = 0;
  for (size_t i = 0; i < N; ++i) {
    uint8_t B = (i >= 22 && i < 26) ? 0 : P[i]; // the checksum field counts as zero
    C = (C << 8) ^ Table[((C >> 24) & 0xFF) ^ B];
  }
  return C;
}

// More links than any music file has; the decoder keeps a record per link.
constexpr size_t MaxChainLinks = 256;

uint32_t Le32(const uint8_t *P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// True when the pages form a chain; otherwise Why tells what is wrong.
// CompleteEnd is the end of the last page that ended a link. A link after
// complete ones whose header pages are damaged or cut off cannot be
// decoded (and the decoder's failure to open such a chain loses memory):
// CutAt is then where that link begins, and only what lies before it is
// played; 0 keeps everything.
bool OggPagesFormAChain(const std::vector<uint8_t> &D, std::string &Why, size_t &CompleteEnd, size_t &CutAt) {
  size_t Pos = 0, LinkStart = 0;
  CompleteEnd = CutAt = 0;
  uint32_t Serial = 0, Sequence = 0;
  bool InStream = false, Ended = false, InHeaders = false;
  std::vector<uint32_t> Serials;
  // A later link whose headers are not whole ends the file where it begins;
  // those of the first link are the decoder's to judge.
  auto BadHeaders = [&] {
    if (Serials.size() > 1) CutAt = LinkStart;
    return true;
  };
  while (D.size() - Pos >= 27) {
    const uint8_t *H = D.data() + Pos;
    if (std::memcmp(H, "OggS", 4) != 0) {
      ++Pos;
      continue;
    }
    size_t Segments = H[26];
    size_t Body = 0;
    if (D.size() - Pos >= 27 + Segments)
      for (size_t i = 0; i < Segments; ++i) Body += H[27 + i];
    size_t PageSize = 27 + Segments + Body;
    if (D.size() - Pos < PageSize || H[4] != 0 || OggPageCrc(H, PageSize) != Le32(H + 22)) {
      ++Pos;
      continue;
    }
    const uint32_t Ser = Le32(H + 14), Seq = Le32(H + 18);
    const bool Begins = (H[5] & 0x02) != 0, Ends = (H[5] & 0x04) != 0;
    const bool Sound = Le32(H + 6) != 0 || Le32(H + 10) != 0; // a granule position: past the headers
    if (!InStream || (Begins && Ended)) {
      if (!Begins) {
        Why = "its first page does not begin a stream";
        return false;
      }
      if (std::find(Serials.begin(), Serials.end(), Ser) != Serials.end()) {
        Why = "a link of the chain repeats the serial number of an earlier one";
        return false;
      }
      if (Serials.size() >= MaxChainLinks) {
        Why = "the chain has more than " + std::to_string(MaxChainLinks) + " links";
        return false;
      }
      Serials.push_back(Ser);
      Serial = Ser;
      InStream = true;
      InHeaders = true;
      LinkStart = Pos;
    } else if (Ended && Ser != Serial) {
      // A link after complete ones whose first page is lost: it began
      // where the one before ended.
      LinkStart = CompleteEnd;
      Serials.push_back(Ser);
      return BadHeaders();
    } else if (Begins || Ser != Serial) {
      Why = "pages of another stream lie inside stream " + std::to_string(Serials.size());
      return false;
    } else if (Ended || Seq <= Sequence) {
      Why = "the pages of stream " + std::to_string(Serials.size()) + " are out of order";
      return false;
    } else if (InHeaders && Seq != Sequence + 1 && Serials.size() > 1) {
      return BadHeaders();
    }
    if (Sound) InHeaders = false;
    Ended = Ends;
    Sequence = Seq;
    Pos += PageSize;
    if (Ends) CompleteEnd = Pos;
  }
  if (InStream && InHeaders && !Ended) return BadHeaders();
  return true;
}

void ReportRefusedTrack(const std::string &Why) { std::fprintf(stderr, "Music: track refused: %s.\n", Why.c_str()); }

constexpr size_t MaxSoundFileSize = size_t(64) << 20;
constexpr int32_t MaxDecodeErrors = 16;

// ---- Decoder callbacks over a memory stream --------------------------------

size_t StreamRead(void *Buffer, size_t Size, size_t Count, void *Source) {
  if (Size == 0 || Count == 0 || !Source) return 0;
  auto *S = static_cast<TMemoryStream *>(Source);
  if (Count > std::numeric_limits<size_t>::max() / Size) Count = std::numeric_limits<size_t>::max() / Size;
  size_t Want = Size * Count;
  size_t Avail = S->Position < S->Data.size() ? S->Data.size() - S->Position : 0;
  size_t N = std::min(Want, Avail);
  if (N) std::memcpy(Buffer, S->Data.data() + S->Position, N);
  S->Position += N;
  return N / Size;
}

int StreamSeek(void *Source, ogg_int64_t Offset, int Whence) {
  if (!Source) return -1;
  auto *S = static_cast<TMemoryStream *>(Source);
  int64_t Base;
  switch (Whence) {
  case 0:
    Base = 0;
    break;
  case 1:
    Base = int64_t(S->Position);
    break;
  case 2:
    Base = int64_t(S->Data.size());
    break;
  default:
    return -1;
  }
  if ((Offset > 0 && Base > std::numeric_limits<int64_t>::max() - Offset)) return -1;
  int64_t To = Base + Offset;
  if (To < 0) return -1;
  S->Position = size_t(To);
  return 0;
}

int StreamClose(void *Source) {
  delete static_cast<TMemoryStream *>(Source);
  return 0;
}

long StreamTell(void *Source) {
  if (!Source) return -1;
  auto *S = static_cast<TMemoryStream *>(Source);
  if (S->Position > size_t(std::numeric_limits<int32_t>::max())) return -1;
  return long(S->Position);
}

const ov_callbacks OggCallbacks = {StreamRead, StreamSeek, StreamClose, StreamTell};

// The extension of a file name (from its last dot after the last folder
// separator), or empty.
std::string Extension(const std::string &Name) {
  size_t Dot = Name.find_last_of(".\\/:");
  if (Dot == std::string::npos || Name[Dot] != '.') return std::string();
  return Name.substr(Dot);
}

// Reads a data file whole and unscrambles it.
bool ReadSoundData(const std::string &FileName, uint8_t Mode, int32_t Seed, bool SeedFromName,
                   TMemoryStream &S) {
  TEncrypt E;
  if (SeedFromName) Seed = E.SeedFromName(FileName, Seed, false);
  if (!platform::ReadFileBytes(FileName, S.Data, MaxSoundFileSize)) return false;
  E.CodeStream(S.Data, Mode, Seed);
  S.Position = 0;
  return true;
}

// Copies Size bytes from the stream's position; false when they are not
// there.
bool CopyFromStream(const TMemoryStream &Stream, int32_t Size, std::vector<uint8_t> &Out) {
  if (Size < 0 || Stream.Position > Stream.Data.size() || size_t(Size) > Stream.Data.size() - Stream.Position)
    return false;
  Out.assign(Stream.Data.begin() + ptrdiff_t(Stream.Position),
             Stream.Data.begin() + ptrdiff_t(Stream.Position) + ptrdiff_t(Size));
  return true;
}

} // namespace

// ---- TSoundSegment -------------------------------------------------------------

TSoundSegment::TSoundSegment(IDirectMusicPerformance8 *P, IDirectMusicLoader8 *L, IDirectMusicSegment8 *S)
    : Segment(S), Loader(L), Performance(P) {
  if (Loader) Loader->AddRef();
  if (Performance) Performance->AddRef();
}

TSoundSegment::~TSoundSegment() { Destroy(); }

HRESULT TSoundSegment::Play(DWORD Flags, IDirectMusicAudioPath *Path) {
  if (!Segment || !Performance) return CO_E_NOTINITIALIZED;
  if (!Downloaded) return E_FAIL;
  IDirectMusicSegmentState *State = nullptr;
  HRESULT Hr = Performance->PlaySegmentEx(Segment, nullptr, nullptr, Flags, 0, &State, nullptr,
                                          Path ? Path : AudioPath);
  if (State) State->Release();
  return Hr;
}

HRESULT TSoundSegment::Stop() {
  if (!Segment || !Performance) return CO_E_NOTINITIALIZED;
  return Performance->Stop(Segment, nullptr, 0, 0);
}

bool TSoundSegment::IsPlaying() {
  if (!Segment || !Performance) return false;
  return Performance->IsPlaying(Segment, nullptr) == S_OK;
}

HRESULT TSoundSegment::SetRepeats(DWORD Repeats) {
  if (!Segment) return CO_E_NOTINITIALIZED;
  return Segment->SetRepeats(Repeats);
}

HRESULT TSoundSegment::Download(IUnknownLike *Target) {
  if (!Segment) return CO_E_NOTINITIALIZED;
  IUnknownLike *T = Target;
  if (!T) T = AudioPath;
  if (!T) T = Performance;
  if (!T) return CO_E_NOTINITIALIZED;
  HRESULT Hr = Segment->Download(T);
  if (Succeeded(Hr)) {
    Downloaded = true;
    DownloadTarget = T;
  }
  return Hr;
}

void TSoundSegment::Destroy() {
  if (Segment) {
    if (Loader) Loader->ReleaseObjectByUnknown(Segment);
    // Unloaded from where it was downloaded to.
    if (Downloaded && DownloadTarget) Segment->Unload(DownloadTarget);
  }
  Downloaded = false;
  DownloadTarget = nullptr;
  if (Buffer) Buffer->Release();
  Buffer = nullptr;
  if (AudioPath) AudioPath->Release();
  AudioPath = nullptr;
  if (Segment) Segment->Release();
  Segment = nullptr;
  if (Loader) Loader->Release();
  Loader = nullptr;
  if (Performance) Performance->Release();
  Performance = nullptr;
  Data.clear();
  Data.shrink_to_fit();
}

// ---- TOggSegment ---------------------------------------------------------------

TOggSegment::TOggSegment() { std::memset(&VorbisFile, 0, sizeof VorbisFile); }

TOggSegment::~TOggSegment() { Close(); }

HRESULT TOggSegment::Play() {
  // A track that is still playing out its end starts again.
  if (Playing) return S_OK;
  if (!Buffer || !VorbisOpen || ChunkSize <= 0) return E_FAIL;
  Buffer->Stop();
  ov_time_seek(&VorbisFile, 0.0);
  Pending.clear();
  PendingPos = 0;
  CurrentLink = -1;
  Buffer->SetCurrentPosition(0);
  WriteOffset = 0;
  Draining = false;
  WaitForWrap = false;
  DecodeErrors = 0;
  // The first half of the ring; a track that ends within it plays once.
  Playing = true;
  DecodeChunk();
  if (Playing) WriteChunk();
  if (Playing) DecodeChunk();
  if (Playing) WriteChunk();
  HRESULT Hr;
  if (Playing) {
    Hr = Buffer->Play(0, 0, DSBPLAY_LOOPING);
    Playing = Succeeded(Hr);
  } else {
    Hr = Buffer->Play(0, 0, 0);
    if (Failed(Hr)) Draining = false;
  }
  return Hr;
}

void TOggSegment::Stop() {
  if (Buffer) Buffer->Stop();
  Playing = false;
  Draining = false;
  WaitForWrap = false;
}

void TOggSegment::Close() {
  if (VorbisOpen) {
    ov_clear(&VorbisFile); // its close callback frees the stream
    VorbisOpen = false;
  } else if (Stream) {
    delete Stream;
  }
  Stream = nullptr;
  if (Buffer) {
    Buffer->Stop();
    Buffer->Release();
  }
  Buffer = nullptr;
  ChunkSize = 0;
  WriteOffset = 0;
  Playing = false;
  Draining = false;
  WaitForWrap = false;
}

void TOggSegment::DecodeChunk() {
  if (ChunkSize <= 0 || !VorbisOpen) {
    Playing = false;
    return;
  }
  if (PcmChunk.size() != size_t(ChunkSize)) PcmChunk.assign(size_t(ChunkSize), 0);
  int32_t Got = 0;
  while (Got < ChunkSize) {
    if (PendingPos < Pending.size()) {
      const size_t N = std::min(Pending.size() - PendingPos, size_t(ChunkSize - Got));
      std::memcpy(PcmChunk.data() + Got, Pending.data() + PendingPos, N);
      PendingPos += N;
      Got += int32_t(N);
      continue;
    }
    Pending.clear();
    PendingPos = 0;
    int Link = -1;
    long N = ov_read(&VorbisFile, ReadBuffer, int(sizeof ReadBuffer), 0, 2, 1, &Link);
    if (N == 0) break; // end of the stream
    if (N < 0) {
      // A hole or a damaged page: skipped, unless the decoder keeps failing.
      if (++DecodeErrors >= MaxDecodeErrors) break;
      continue;
    }
    DecodeErrors = 0;
    Convert(size_t(std::min<long>(N, long(sizeof ReadBuffer))), Link);
  }
  Filled = Got;
  if (Got == ChunkSize) return;
  EndOfStream();
}

void TOggSegment::Convert(size_t Bytes, int Link) {
  vorbis_info *Info = ov_info(&VorbisFile, Link);
  if (!Info || Info->channels < 1 || Info->channels > MaxLinkChannels || Info->rate <= 0 ||
      Info->rate > MaxLinkRate || BufferChannels < 1)
    return;
  const size_t In = size_t(Info->channels), Out = size_t(BufferChannels);
  const uint64_t RateIn = uint64_t(Info->rate), RateOut = uint64_t(BufferRate);
  if (Link != CurrentLink) {
    // A new link of a chain: the rate conversion starts afresh.
    CurrentLink = Link;
    HavePrevious = false;
    Phase = 0;
  }
  const size_t Frames = Bytes / (2 * In);
  if (In == Out && RateIn == RateOut) {
    Pending.insert(Pending.end(), ReadBuffer, ReadBuffer + Frames * 2 * In);
    return;
  }
  auto Sample = [&](size_t F, size_t C) {
    int16_t V;
    std::memcpy(&V, ReadBuffer + (F * In + C) * 2, 2);
    return int32_t(V);
  };
  auto Put = [&](int32_t V) {
    const uint16_t U = uint16_t(int16_t(std::clamp(V, -32768, 32767)));
    Pending.push_back(uint8_t(U & 0xFF));
    Pending.push_back(uint8_t(U >> 8));
  };
  for (size_t F = 0; F < Frames; ++F) {
    // The link's channels as the buffer's: a mono link fills both sides,
    // a stereo link into a mono buffer is averaged, and of more channels
    // (Vorbis order: left, centre, right, ...) the front left and right
    // are kept.
    int32_t Frame[2];
    if (Out == 1) {
      int64_t Sum = 0;
      for (size_t C = 0; C < In; ++C) Sum += Sample(F, C);
      Frame[0] = int32_t(Sum / int64_t(In));
    } else if (In == 1) {
      Frame[0] = Frame[1] = Sample(F, 0);
    } else {
      Frame[0] = Sample(F, 0);
      Frame[1] = Sample(F, (In == 3 || In >= 5) ? 2 : 1);
    }
    if (RateIn == RateOut) {
      for (size_t C = 0; C < Out; ++C) Put(Frame[C]);
      continue;
    }
    // Linear interpolation between the previous frame and this one, one
    // output frame each time Phase (in 1/RateOut of an input frame) passes
    // a step.
    if (!HavePrevious) {
      std::copy(Frame, Frame + Out, Previous);
      HavePrevious = true;
      continue;
    }
    while (Phase < RateOut) {
      for (size_t C = 0; C < Out; ++C)
        Put(Previous[C] + int32_t((int64_t(Frame[C]) - Previous[C]) * int64_t(Phase) / int64_t(RateOut)));
      Phase += RateIn;
    }
    Phase -= RateOut;
    std::copy(Frame, Frame + Out, Previous);
  }
}

void TOggSegment::EndOfStream() {
  std::fill(PcmChunk.begin() + Filled, PcmChunk.end(), uint8_t(0));
  const int32_t Last = WriteOffset;
  WriteChunk();
  DataEnd = Last + Filled;
  Playing = false;
  Draining = true;
  DWORD Status = 0, Cursor = 0;
  Buffer->GetStatus(&Status);
  const bool Running = (Status & DSBSTATUS_PLAYING) != 0;
  if (Running) Buffer->GetCurrentPosition(&Cursor, nullptr);
  if (!Running || int32_t(Cursor) < Last + ChunkSize) {
    // The cursor reaches the end of the track before the end of the ring
    // (it may already have entered the last chunk while it was decoded):
    // the rest of the ring is silenced and the buffer plays on once.
    if (WriteOffset != 0) WriteSilence(WriteOffset, RingSize() - WriteOffset);
    WaitForWrap = false;
    if (Running) Buffer->Play(0, 0, 0);
  } else {
    // The last chunk lies at the ring's start, past its end from the
    // cursor: the buffer keeps looping until the cursor has wrapped. What
    // lies between the last chunk and the cursor's chunk has been played.
    int32_t From = Last + ChunkSize;
    int32_t To = int32_t(Cursor) / ChunkSize * ChunkSize;
    if (To > From) WriteSilence(From, To - From);
    WaitForWrap = true;
    EndCursor = Cursor;
  }
}

void TOggSegment::FinishDraining() {
  Draining = false;
  WaitForWrap = false;
}

void TOggSegment::Refill() {
  if (!Buffer) return;
  if (Playing) {
    DWORD Play = 0;
    Buffer->GetCurrentPosition(&Play, nullptr);
    int32_t Ahead = WriteOffset - int32_t(Play);
    if (int32_t(Play) > WriteOffset) Ahead += RingSize();
    if (Ahead <= ChunkSize) {
      DecodeChunk();
      if (Playing) WriteChunk();
    }
    return;
  }
  if (!Draining) return;
  DWORD Status = 0, Cursor = 0;
  Buffer->GetStatus(&Status);
  if (!(Status & DSBSTATUS_PLAYING)) {
    FinishDraining();
    return;
  }
  Buffer->GetCurrentPosition(&Cursor, nullptr);
  if (WaitForWrap) {
    if (Cursor >= EndCursor) return; // not wrapped yet
    const int32_t Last = DataEnd - Filled;
    if (int32_t(Cursor) < DataEnd) {
      int32_t From = Last + ChunkSize;
      if (From < RingSize()) WriteSilence(From, RingSize() - From);
      Buffer->Play(0, 0, 0);
      WaitForWrap = false;
    } else {
      Buffer->Stop();
      FinishDraining();
    }
    return;
  }
  if (int32_t(Cursor) >= DataEnd) {
    // The end of the track has been heard.
    Buffer->Stop();
    FinishDraining();
  }
}

bool TOggSegment::Audible() {
  if (Playing) return true;
  if (!Draining || !Buffer) return false;
  DWORD Status = 0;
  Buffer->GetStatus(&Status);
  return (Status & DSBSTATUS_PLAYING) != 0;
}

HRESULT TOggSegment::WriteChunk() {
  if (!Buffer || ChunkSize <= 0 || PcmChunk.size() < size_t(ChunkSize)) return E_FAIL;
  void *P1 = nullptr, *P2 = nullptr;
  DWORD L1 = 0, L2 = 0;
  HRESULT Hr = Buffer->Lock(DWORD(WriteOffset), DWORD(ChunkSize), &P1, &L1, &P2, &L2, 0);
  if (Hr == DSERR_BUFFERLOST) {
    Buffer->Restore();
    Hr = Buffer->Lock(DWORD(WriteOffset), DWORD(ChunkSize), &P1, &L1, &P2, &L2, 0);
  }
  if (Failed(Hr)) return Hr;
  std::memcpy(P1, PcmChunk.data(), L1);
  if (P2 && L2) std::memcpy(P2, PcmChunk.data() + L1, std::min<DWORD>(L2, DWORD(ChunkSize) - L1));
  Buffer->Unlock(P1, L1, P2, L2);
  WriteOffset = (WriteOffset + ChunkSize) % RingSize();
  return DS_OK;
}

HRESULT TOggSegment::WriteSilence(int32_t Offset, int32_t Length) {
  if (!Buffer || ChunkSize <= 0) return E_FAIL;
  if (Length <= 0) return DS_OK;
  void *P1 = nullptr, *P2 = nullptr;
  DWORD L1 = 0, L2 = 0;
  HRESULT Hr = Buffer->Lock(DWORD(Offset), DWORD(Length), &P1, &L1, &P2, &L2, 0);
  if (Hr == DSERR_BUFFERLOST) {
    Buffer->Restore();
    Hr = Buffer->Lock(DWORD(Offset), DWORD(Length), &P1, &L1, &P2, &L2, 0);
  }
  if (Failed(Hr)) return Hr;
  std::memset(P1, 0, L1);
  if (P2 && L2) std::memset(P2, 0, L2);
  Buffer->Unlock(P1, L1, P2, L2);
  WriteOffset = int32_t((int64_t(WriteOffset) + Length) % RingSize());
  return DS_OK;
}

// ---- TQVMusicEngine --------------------------------------------------------------

TQVMusicEngine::TQVMusicEngine() {
  StreamTimerEngine = this;
  ComInitialised = Succeeded(CoInitialize(nullptr));
}

TQVMusicEngine::~TQVMusicEngine() {
  Destroy();
  if (StreamTimerEngine == this) StreamTimerEngine = nullptr;
}

HRESULT TQVMusicEngine::Init(HWND AWnd, int32_t PChannels, int32_t PathType) {
  if (Loader || Performance || Destroyed) return DMUS_E_ALREADY_INITED;
  Wnd = AWnd;
  void *Obj = nullptr;
  HRESULT Hr =
      CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8, &Obj);
  if (Failed(Hr)) return Hr;
  Loader = static_cast<IDirectMusicLoader8 *>(Obj);
  Obj = nullptr;
  Hr = CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                        &Obj);
  if (Failed(Hr)) return Hr;
  Performance = static_cast<IDirectMusicPerformance8 *>(Obj);
  Hr = Performance->InitAudio(nullptr, &DirectSound, Wnd, DWORD(PathType), DWORD(PChannels), DMUS_AUDIOF_ALL,
                              nullptr);
  if (Succeeded(Hr)) {
    SetTimer(Wnd, 1, 200, StreamTimerProc);
    TimerRunning = true;
  }
  return Hr;
}

LONG TQVMusicEngine::VolumeToHundredthsDb(int32_t Volume) {
  if (Volume < 1) return -10000;
  double V = 100.0 * std::log(double(Volume)) / 4.605 - 100.0;
  return LONG(std::nearbyint(V)) * 100;
}

TSoundSegment *TQVMusicEngine::SoundAt(int32_t Index) {
  if (Index < 1 || Index > SoundCount || size_t(Index) > Sounds.size()) return nullptr;
  return Sounds[size_t(Index) - 1].get();
}

TOggSegment *TQVMusicEngine::OggAt(int32_t Index) {
  if (Index < 1 || Index > OggCount || size_t(Index) > Oggs.size()) return nullptr;
  return Oggs[size_t(Index) - 1].get();
}

HRESULT TQVMusicEngine::LoadSoundFile(const std::string &FileName, int32_t Index, uint8_t Mode, int32_t Seed,
                                      bool SeedFromName) {
  TMemoryStream S;
  if (!ReadSoundData(FileName, Mode, Seed, SeedFromName, S)) return E_FAIL;
  bool Midi = Extension(FileName) == ".mid";
  return LoadSound(S, int32_t(S.Data.size()), Index, Midi);
}

HRESULT TQVMusicEngine::LoadSound(const TMemoryStream &Stream, int32_t Size, int32_t Index, bool Midi) {
  if (Index == 0 || Index == SoundCount + 1) {
    Sounds.resize(size_t(SoundCount) + 1);
    HRESULT Hr = BuildSound(Sounds[size_t(SoundCount)], Stream, Size, Midi);
    if (Succeeded(Hr)) ++SoundCount;
    return Hr;
  }
  if (Index >= 1 && Index <= SoundCount) {
    std::unique_ptr<TSoundSegment> &Slot = Sounds[size_t(Index) - 1];
    if (Slot) {
      Slot->Stop();
      Slot.reset();
    }
    CollectGarbage();
    return BuildSound(Slot, Stream, Size, Midi);
  }
  return E_FAIL;
}

HRESULT TQVMusicEngine::BuildSound(std::unique_ptr<TSoundSegment> &Slot, const TMemoryStream &Stream,
                                   int32_t Size, bool Midi) {
  Slot.reset();
  std::vector<uint8_t> Block;
  if (!CopyFromStream(Stream, Size, Block)) return E_INVALIDARG;
  if (!Loader || !Performance) return CO_E_NOTINITIALIZED;
  DMUS_OBJECTDESC Desc;
  Desc.dwSize = sizeof(DMUS_OBJECTDESC);
  Desc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
  Desc.guidClass = CLSID_DirectMusicSegment;
  Desc.llMemLength = int64_t(Block.size());
  Desc.pbMemData = Block.data();
  HRESULT Hr = Loader->SetObject(&Desc);
  if (Failed(Hr)) return Hr;
  void *Obj = nullptr;
  Hr = Loader->GetObject(&Desc, IID_IDirectMusicSegment8, &Obj);
  if (Failed(Hr)) return Hr;
  auto Sound = std::make_unique<TSoundSegment>(Performance, Loader, static_cast<IDirectMusicSegment8 *>(Obj));
  Sound->Data = std::move(Block);
  if (Midi) {
    Hr = Sound->Segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFFu, 0, 0, nullptr);
    if (Failed(Hr)) return Hr;
  }
  Hr = Sound->Download(nullptr);
  if (Failed(Hr)) return Hr;
  HRESULT PathHr =
      Performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 128, TRUE, &Sound->AudioPath);
  if (!Sound->AudioPath) return Failed(PathHr) ? PathHr : E_FAIL;
  Obj = nullptr;
  Hr = Sound->AudioPath->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                         IID_IDirectSoundBuffer8, &Obj);
  Sound->Buffer = static_cast<IDirectSoundBuffer8 *>(Obj);
  if (Failed(Hr)) return Hr;
  Slot = std::move(Sound);
  return Hr;
}

HRESULT TQVMusicEngine::PlaySound(DWORD Flags, int32_t Index, IDirectMusicAudioPath *AudioPath) {
  TSoundSegment *S = SoundAt(Index);
  if (!S) return E_FAIL;
  return S->Play(Flags, AudioPath);
}

HRESULT TQVMusicEngine::StopSound(int32_t Index) {
  if (Index == 0) {
    for (int32_t I = 1; I <= SoundCount; ++I)
      if (TSoundSegment *S = SoundAt(I)) S->Stop();
  } else if (TSoundSegment *S = SoundAt(Index)) {
    S->Stop();
  }
  return 0;
}

bool TQVMusicEngine::IsSoundPlaying(int32_t Index) {
  TSoundSegment *S = SoundAt(Index);
  return S && S->IsPlaying();
}

void TQVMusicEngine::SetSoundVolume(int32_t Volume, int32_t Index) {
  TSoundSegment *S = SoundAt(Index);
  if (S && S->Buffer) S->Buffer->SetVolume(VolumeToHundredthsDb(Volume));
}

void TQVMusicEngine::SetSoundRepeats(int32_t Repeats, int32_t Index) {
  if (TSoundSegment *S = SoundAt(Index)) S->SetRepeats(DWORD(Repeats));
}

void TQVMusicEngine::SetSoundFrequency(int32_t Frequency, int32_t Index) {
  TSoundSegment *S = SoundAt(Index);
  if (S && S->Buffer) S->Buffer->SetFrequency(DWORD(Frequency));
}

void TQVMusicEngine::CollectGarbage() {
  if (Loader) Loader->CollectGarbage();
}

HRESULT TQVMusicEngine::LoadOggFile(const std::string &FileName, int32_t Index, uint8_t Mode, int32_t Seed,
                                    bool SeedFromName) {
  TMemoryStream S;
  if (!ReadSoundData(FileName, Mode, Seed, SeedFromName, S)) return E_FAIL;
  return LoadOgg(S, int32_t(S.Data.size()), Index);
}

HRESULT TQVMusicEngine::LoadOgg(const TMemoryStream &Stream, int32_t Size, int32_t Index) {
  TMemoryStream Part;
  if (!CopyFromStream(Stream, Size, Part.Data)) return E_INVALIDARG;
  if (Index == 0 || Index == OggCount + 1) {
    Oggs.resize(size_t(OggCount) + 1);
    HRESULT Hr = BuildOgg(Oggs[size_t(OggCount)], Part);
    if (Succeeded(Hr)) ++OggCount;
    return Hr;
  }
  if (Index >= 1 && Index <= OggCount) {
    std::unique_ptr<TOggSegment> &Slot = Oggs[size_t(Index) - 1];
    if (Slot) {
      Slot->Stop();
      Slot->Close();
      Slot.reset();
    }
    return BuildOgg(Slot, Part);
  }
  return E_FAIL;
}

HRESULT TQVMusicEngine::BuildOgg(std::unique_ptr<TOggSegment> &Slot, const TMemoryStream &Source) {
  Slot.reset();
  auto T = std::make_unique<TOggSegment>();
  T->Stream = new TMemoryStream();
  T->Stream->Data = Source.Data;
  std::string Why;
  size_t CompleteEnd = 0, CutAt = 0;
  if (!OggPagesFormAChain(T->Stream->Data, Why, CompleteEnd, CutAt)) {
    ReportRefusedTrack(Why);
    delete T->Stream;
    T->Stream = nullptr;
    return E_FAIL;
  }
  if (CutAt > 0) {
    T->Stream->Data.resize(CutAt);
    std::fprintf(stderr, "Music: a link of a chained track is damaged or cut off; the links before it play.\n");
  }
  int Opened = ov_open_callbacks(T->Stream, &T->VorbisFile, nullptr, 0, OggCallbacks);
  if (Opened != 0 && CompleteEnd > 0 && CompleteEnd < T->Stream->Data.size()) {
    // The decoder refuses a chain whose last link was cut off before its
    // first sound: the links before it still play.
    T->Stream->Data.resize(CompleteEnd);
    T->Stream->Position = 0;
    Opened = ov_open_callbacks(T->Stream, &T->VorbisFile, nullptr, 0, OggCallbacks);
    if (Opened == 0) std::fprintf(stderr, "Music: the last link of a chained track is cut off; the rest plays.\n");
  }
  if (Opened != 0) {
    // The decoder does not close a source it could not open.
    delete T->Stream;
    T->Stream = nullptr;
    return E_FAIL;
  }
  T->VorbisOpen = true;
  // Every link must be one the conversion can play; the buffer takes the
  // first link's rate and at most two channels.
  const long Links = ov_streams(&T->VorbisFile);
  for (long L = 0; L < Links; ++L) {
    vorbis_info *I = ov_info(&T->VorbisFile, int(L));
    if (!I || I->channels < 1 || I->channels > TOggSegment::MaxLinkChannels || I->rate <= 0 ||
        I->rate > TOggSegment::MaxLinkRate) {
      ReportRefusedTrack("link " + std::to_string(L + 1) + " has a format that cannot be played");
      return E_FAIL;
    }
  }
  vorbis_info *Info = ov_info(&T->VorbisFile, 0);
  if (!Info || Info->rate < long(DSBFREQUENCY_MIN) || Info->rate > long(DSBFREQUENCY_MAX)) {
    ReportRefusedTrack("its rate of " + std::to_string(Info ? Info->rate : 0) + " Hz cannot be played");
    return E_FAIL;
  }
  if (!DirectSound) return CO_E_NOTINITIALIZED;
  T->ChunkSize = TOggSegment::PcmChunkSize;
  T->PcmChunk.assign(size_t(T->ChunkSize), 0);
  T->BufferChannels = Info->channels > 2 ? 2 : int32_t(Info->channels);
  T->BufferRate = int32_t(Info->rate);
  WAVEFORMATEX Format;
  Format.wFormatTag = WAVE_FORMAT_PCM;
  Format.nChannels = WORD(T->BufferChannels);
  Format.nSamplesPerSec = DWORD(T->BufferRate);
  Format.wBitsPerSample = 16;
  Format.nBlockAlign = WORD(2 * Format.nChannels);
  Format.nAvgBytesPerSec = DWORD(Format.nBlockAlign) * Format.nSamplesPerSec;
  Format.cbSize = 0;
  DSBUFFERDESC Desc;
  Desc.dwSize = sizeof(DSBUFFERDESC);
  Desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                 DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
  Desc.dwBufferBytes = DWORD(TOggSegment::PcmChunkSize * TOggSegment::RingChunks);
  Desc.lpwfxFormat = &Format;
  HRESULT Hr = DirectSound->CreateSoundBuffer(&Desc, &T->Buffer, nullptr);
  if (Failed(Hr)) return Hr;
  Slot = std::move(T);
  return Hr;
}

HRESULT TQVMusicEngine::PlayOgg(int32_t Index) {
  TOggSegment *T = OggAt(Index);
  if (!T) return E_FAIL;
  return T->Play();
}

HRESULT TQVMusicEngine::StopOgg(int32_t Index) {
  if (Index == 0) {
    for (int32_t I = 1; I <= OggCount; ++I)
      if (TOggSegment *T = OggAt(I)) T->Stop();
  } else if (TOggSegment *T = OggAt(Index)) {
    T->Stop();
  }
  return 0;
}

bool TQVMusicEngine::IsOggPlaying(int32_t Index) {
  TOggSegment *T = OggAt(Index);
  return T && T->Audible();
}

void TQVMusicEngine::SetOggVolume(int32_t Volume, int32_t Index) {
  TOggSegment *T = OggAt(Index);
  if (T && T->Buffer) T->Buffer->SetVolume(VolumeToHundredthsDb(Volume));
}

void TQVMusicEngine::Destroy() {
  if (Destroyed) return;
  Destroyed = true;
  for (std::unique_ptr<TSoundSegment> &S : Sounds)
    if (S) {
      S->Stop();
      S->Destroy();
    }
  Sounds.clear();
  SoundCount = 0;
  if (Loader) Loader->Release();
  Loader = nullptr;
  if (Performance) {
    Performance->Stop(nullptr, nullptr, 0, 0);
    Performance->CloseDown();
    Performance->Release();
  }
  Performance = nullptr;
  for (std::unique_ptr<TOggSegment> &T : Oggs)
    if (T) {
      T->Stop();
      T->Close();
    }
  Oggs.clear();
  OggCount = 0;
  if (DirectSound) DirectSound->Release();
  DirectSound = nullptr;
  if (TimerRunning) KillTimer(Wnd, 1);
  TimerRunning = false;
  if (ComInitialised) CoUninitialize();
  ComInitialised = false;
}

void StreamTimerProc(HWND, UINT, uintptr_t, DWORD) {
  TQVMusicEngine *E = StreamTimerEngine;
  if (!E) return;
  for (int32_t I = 0; I < E->OggCount && size_t(I) < E->Oggs.size(); ++I)
    if (TOggSegment *T = E->Oggs[size_t(I)].get()) T->Refill();
}
