#include "engine/u_Encrypt.h"
#include "platform/win/files.h"
#include "sound_support.h"
#include "support/temp_dir.h"
#include <cstring>
#include <gtest/gtest.h>

using soundtest::MakeOgg;
using soundtest::StreamOf;

namespace {

constexpr size_t Chunk = 88200;       // bytes
constexpr size_t ChunkFrames = 22050; // stereo 16-bit frames
constexpr size_t TickFrames = 8820;   // 200 ms at 44.1 kHz
constexpr size_t Ring = 4 * Chunk;

// Every sample of an Ogg stream, decoded here on its own.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t> &Bytes) {
  struct Src {
    const std::vector<uint8_t> *B;
    size_t Pos;
  } S{&Bytes, 0};
  ov_callbacks Cb;
  Cb.read_func = [](void *P, size_t Sz, size_t N, void *D) -> size_t {
    auto *Q = static_cast<Src *>(D);
    size_t Want = Sz * N, Left = Q->B->size() - Q->Pos, Got = std::min(Want, Left);
    std::memcpy(P, Q->B->data() + Q->Pos, Got);
    Q->Pos += Got;
    return Got / Sz;
  };
  Cb.seek_func = nullptr;
  Cb.close_func = nullptr;
  Cb.tell_func = nullptr;
  OggVorbis_File Vf;
  std::vector<int16_t> Out;
  if (ov_open_callbacks(&S, &Vf, nullptr, 0, Cb) != 0) return Out;
  char Buf[4096];
  long N;
  while ((N = ov_read(&Vf, Buf, sizeof Buf, 0, 2, 1, nullptr)) != 0) {
    if (N < 0) continue;
    size_t At = Out.size();
    Out.resize(At + size_t(N) / 2);
    std::memcpy(Out.data() + At, Buf, size_t(N));
  }
  ov_clear(&Vf);
  return Out;
}

class OggStream : public soundtest::EngineFixture {
protected:
  OggStream() : EngineFixture(44100) {}
  HRESULT LoadTrack(const std::vector<uint8_t> &Bytes, int32_t Index) {
    TMemoryStream S = StreamOf(Bytes);
    return Engine->LoadOgg(S, int32_t(S.Data.size()), Index);
  }
  TOggSegment &Track(int I = 1) { return *Engine->Oggs[size_t(I) - 1]; }
  DWORD Cursor() {
    DWORD P = 0;
    Track().Buffer->GetCurrentPosition(&P, nullptr);
    return P;
  }
  // Pumps the mixer in 100 ms steps with the timer every 200 ms until the
  // track is no longer playing (or Limit frames); returns the frames mixed
  // while it was reported playing.
  size_t PlayOut(size_t Limit = 44100 * 60) {
    size_t Frames = 0;
    while (Engine->IsOggPlaying(1) && Frames < Limit) {
      Audio.Pump(TickFrames / 2);
      Frames += TickFrames / 2;
      if (Frames % TickFrames == 0) StreamTimerProc(nullptr, WM_TIMER, 1, 0);
    }
    return Frames;
  }
};

TEST_F(OggStream, PlayFillsTheFirstHalfOfTheRing) {
  ASSERT_EQ(LoadTrack(MakeOgg(6 * ChunkFrames), 0), S_OK);
  EXPECT_EQ(Engine->OggCount, 1);
  EXPECT_EQ(Track().ChunkSize, int32_t(Chunk));
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  EXPECT_TRUE(Engine->IsOggPlaying(1));
  EXPECT_EQ(Track().WriteOffset, int32_t(2 * Chunk));
  DWORD Status = 0;
  Track().Buffer->GetStatus(&Status);
  EXPECT_EQ(Status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // A second PlayOgg does not restart it.
  Audio.Pump(1000);
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  EXPECT_EQ(Cursor(), 4000u);
  EXPECT_EQ(Track().WriteOffset, int32_t(2 * Chunk));
}

TEST_F(OggStream, RefillsExactlyWhenAtMostOneChunkIsAhead) {
  ASSERT_EQ(LoadTrack(MakeOgg(8 * ChunkFrames), 0), S_OK);
  Engine->PlayOgg(1);
  Audio.Pump(ChunkFrames - 1); // ahead: one chunk and one frame
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(Track().WriteOffset, int32_t(2 * Chunk));
  Audio.Pump(1); // ahead: exactly one chunk
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(Track().WriteOffset, int32_t(3 * Chunk));
  StreamTimerProc(nullptr, WM_TIMER, 1, 0); // at most one chunk a tick
  EXPECT_EQ(Track().WriteOffset, int32_t(3 * Chunk));
  // Around the ring: the cursor past the write offset.
  Audio.Pump(2 * ChunkFrames);
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(Track().WriteOffset, 0);
  Audio.Pump(ChunkFrames);
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(Track().WriteOffset, int32_t(Chunk));
}

TEST_F(OggStream, TheWindowTimerDrivesTheRefill) {
  ASSERT_EQ(LoadTrack(MakeOgg(8 * ChunkFrames), 0), S_OK);
  Engine->PlayOgg(1);
  Audio.Pump(ChunkFrames);
  auto Drain = [] {
    MSG M;
    while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&M);
  };
  Clock.Advance(199);
  Drain();
  EXPECT_EQ(Track().WriteOffset, int32_t(2 * Chunk));
  Clock.Advance(1);
  Drain();
  EXPECT_EQ(Track().WriteOffset, int32_t(3 * Chunk));
}

// The whole track is heard, then silence, wherever its last chunk lands,
// and the track is reported playing until its end has been mixed.
TEST_F(OggStream, TheEndOfATrackIsHeardWhole) {
  struct Case {
    const char *What;
    size_t Frames;
  } Cases[] = {
      {"short of one chunk", 10000},
      {"between one and two chunks", ChunkFrames + 7000},
      {"exactly two chunks", 2 * ChunkFrames},
      {"last chunk in quarter 0", 4 * ChunkFrames + 9000},
      {"last chunk in quarter 1", 5 * ChunkFrames + 15000},
      {"last chunk in quarter 2", 6 * ChunkFrames + 3000},
      {"last chunk in quarter 3", 7 * ChunkFrames + 20000},
      {"ends on a chunk boundary", 5 * ChunkFrames},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    std::vector<uint8_t> Ogg = MakeOgg(C.Frames);
    std::vector<int16_t> Expected = DecodeAll(Ogg);
    ASSERT_EQ(Expected.size(), C.Frames * 2);
    ASSERT_EQ(LoadTrack(Ogg, 1 <= Engine->OggCount ? 1 : 0), S_OK);
    Audio.Output.clear();
    ASSERT_EQ(Engine->PlayOgg(1), S_OK);
    EXPECT_TRUE(Engine->IsOggPlaying(1));
    size_t Heard = PlayOut();
    EXPECT_FALSE(Engine->IsOggPlaying(1));
    EXPECT_GE(Heard, C.Frames) << "reported ended before its end was mixed";
    EXPECT_LE(Heard, C.Frames + TickFrames + TickFrames / 2) << "reported playing long after its end";
    Audio.Pump(2 * ChunkFrames);
    ASSERT_GE(Audio.Output.size(), Expected.size());
    size_t Mismatch = 0;
    for (size_t I = 0; I < Expected.size(); ++I)
      Mismatch += Audio.Output[I] != Expected[I];
    EXPECT_EQ(Mismatch, 0u);
    size_t Noise = 0;
    for (size_t I = Expected.size(); I < Audio.Output.size(); ++I)
      Noise += Audio.Output[I] != 0;
    EXPECT_EQ(Noise, 0u) << "after the end only silence";
  }
}

// The audio thread may carry the cursor into the last chunk's place while
// the timer decodes it: the end is still heard once, then silence, and
// nothing of the older chunks in the ring is played again.
TEST_F(OggStream, TheEndIsHeardOnceWhenTheCursorHasJustEnteredTheLastChunk) {
  for (size_t LastQuarter : {0u, 2u}) {
    SCOPED_TRACE(LastQuarter);
    const size_t Full = 4 + LastQuarter, Tail = 5000, Late = 100;
    std::vector<uint8_t> Ogg = MakeOgg(Full * ChunkFrames + Tail);
    std::vector<int16_t> Expected = DecodeAll(Ogg);
    ASSERT_EQ(LoadTrack(Ogg, Engine->OggCount >= 1 ? 1 : 0), S_OK);
    Audio.Output.clear();
    ASSERT_EQ(Engine->PlayOgg(1), S_OK);
    TOggSegment &T = Track();
    for (size_t K = 2; K < Full; ++K) { // each chunk written one chunk ahead
      Audio.Pump(ChunkFrames);
      T.DecodeChunk();
      T.WriteChunk();
    }
    ASSERT_EQ(T.WriteOffset, int32_t(LastQuarter * Chunk));
    Audio.Pump(2 * ChunkFrames + Late); // the cursor just past the write offset
    ASSERT_EQ(Cursor(), LastQuarter * Chunk + Late * 4);
    T.DecodeChunk(); // the end of the stream
    EXPECT_FALSE(T.Playing);
    PlayOut();
    Audio.Pump(2 * ChunkFrames);
    // What follows the cursor is the rest of the last chunk, then silence.
    const size_t From = (Full * ChunkFrames + Late) * 2;
    ASSERT_GE(Audio.Output.size(), Expected.size());
    size_t Mismatch = 0, Noise = 0;
    for (size_t I = From; I < Expected.size(); ++I)
      Mismatch += Audio.Output[I] != Expected[I];
    for (size_t I = Expected.size(); I < Audio.Output.size(); ++I)
      Noise += Audio.Output[I] != 0;
    EXPECT_EQ(Mismatch, 0u);
    EXPECT_EQ(Noise, 0u) << "after the end only silence";
  }
}

TEST_F(OggStream, StopAndPlayAgainStartsFromTheBeginning) {
  std::vector<uint8_t> Ogg = MakeOgg(6 * ChunkFrames);
  std::vector<int16_t> Expected = DecodeAll(Ogg);
  ASSERT_EQ(LoadTrack(Ogg, 0), S_OK);
  Engine->PlayOgg(1);
  Audio.Pump(3 * TickFrames);
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(Engine->StopOgg(1), 0);
  EXPECT_FALSE(Engine->IsOggPlaying(1));
  Audio.Output.clear();
  Audio.Pump(1000);
  EXPECT_EQ(std::count(Audio.Output.begin(), Audio.Output.end(), int16_t(0)), 2000);
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  Audio.Output.clear();
  Audio.Pump(ChunkFrames);
  EXPECT_TRUE(std::equal(Audio.Output.begin(), Audio.Output.end(), Expected.begin()));
  // StopOgg(0) stops every track.
  Engine->StopOgg(0);
  EXPECT_FALSE(Engine->IsOggPlaying(1));
}

TEST_F(OggStream, VolumeOfATrack) {
  ASSERT_EQ(LoadTrack(MakeOgg(3000), 0), S_OK);
  Engine->SetOggVolume(10, 1);
  LONG V = 0;
  Track().Buffer->GetVolume(&V);
  EXPECT_EQ(V, -5000);
  Engine->SetOggVolume(0, 1);
  Track().Buffer->GetVolume(&V);
  EXPECT_EQ(V, -10000);
  Engine->SetOggVolume(50, 2); // no such track
}

TEST_F(OggStream, SlotRuleOfTracks) {
  const std::vector<uint8_t> Ogg = MakeOgg(3000);
  TMemoryStream W = StreamOf(soundtest::MakeWave({1, 2, 3}, 1, 22050));
  ASSERT_EQ(Engine->LoadSound(W, int32_t(W.Data.size()), 0, false), S_OK); // sounds do not count
  EXPECT_EQ(LoadTrack(Ogg, 2), E_FAIL);
  EXPECT_EQ(LoadTrack(Ogg, 1), S_OK);
  EXPECT_EQ(LoadTrack(Ogg, 0), S_OK);
  EXPECT_EQ(LoadTrack(Ogg, 4), E_FAIL);
  EXPECT_EQ(Engine->OggCount, 2);
  EXPECT_EQ(LoadTrack(Ogg, 2), S_OK); // replace
  EXPECT_EQ(Engine->OggCount, 2);
  EXPECT_EQ(Engine->PlayOgg(3), E_FAIL);
  EXPECT_FALSE(Engine->IsOggPlaying(0));
}

TEST_F(OggStream, DamagedDataFailsCleanly) {
  const std::vector<uint8_t> Good = MakeOgg(3 * ChunkFrames);
  std::vector<uint8_t> Garbage(5000);
  for (size_t I = 0; I < Garbage.size(); ++I)
    Garbage[I] = uint8_t(I * 37 + 11);
  const std::vector<std::vector<uint8_t>> Bad = {{},
                                                 Garbage,
                                                 std::vector<uint8_t>(Good.begin(), Good.begin() + 100),
                                                 soundtest::MakeWave({1, 2}, 1, 22050)};
  ASSERT_EQ(LoadTrack(Good, 0), S_OK);
  for (const std::vector<uint8_t> &B : Bad) {
    EXPECT_TRUE(Failed(LoadTrack(B, 0)));
    EXPECT_EQ(Engine->OggCount, 1);
  }
  // A failed reload empties the slot; every operation skips it.
  Engine->PlayOgg(1);
  EXPECT_TRUE(Failed(LoadTrack(Garbage, 1)));
  EXPECT_EQ(Engine->OggCount, 1);
  EXPECT_EQ(Engine->PlayOgg(1), E_FAIL);
  EXPECT_FALSE(Engine->IsOggPlaying(1));
  Engine->SetOggVolume(50, 1);
  EXPECT_EQ(Engine->StopOgg(1), 0);
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  // A track cut short or damaged inside plays what it can and ends.
  std::vector<uint8_t> Cut(Good.begin(), Good.begin() + ptrdiff_t(Good.size() * 6 / 10));
  std::vector<uint8_t> Hurt = MakeOgg(8 * ChunkFrames);
  for (size_t I = Hurt.size() * 2 / 3; I < Hurt.size() * 2 / 3 + 500; ++I)
    Hurt[I] ^= 0x5A;
  for (const std::vector<uint8_t> *B : {&Cut, &Hurt}) {
    ASSERT_EQ(LoadTrack(*B, 1), S_OK) << (B == &Cut ? "cut" : "damaged");
    ASSERT_EQ(Engine->PlayOgg(1), S_OK);
    EXPECT_LT(PlayOut(), size_t(44100 * 20));
    EXPECT_FALSE(Engine->IsOggPlaying(1));
  }
}

TEST_F(OggStream, PagesOfAnotherStreamSplicedInAreRefused) {
  // Pages of a second stream in the middle of the first could make the
  // decoder fail badly.
  const std::vector<uint8_t> A = MakeOgg(4 * ChunkFrames);
  std::vector<uint8_t> B = MakeOgg(4 * ChunkFrames, 44100, 2, 8);
  ASSERT_EQ(LoadTrack(A, 0), S_OK);
  std::vector<uint8_t> Spliced(A.begin(), A.begin() + ptrdiff_t(A.size() / 2));
  // The second stream without its first pages: still checksummed pages.
  Spliced.insert(Spliced.end(), B.begin() + ptrdiff_t(B.size() / 3), B.end());
  EXPECT_TRUE(Failed(LoadTrack(Spliced, 1)));
  // The second stream begun before the first has ended.
  std::vector<uint8_t> Early(A.begin(), A.begin() + ptrdiff_t(A.size() / 2));
  Early.insert(Early.end(), B.begin(), B.end());
  EXPECT_TRUE(Failed(LoadTrack(Early, 1)));
  // A link that repeats the serial number of the one before.
  std::vector<uint8_t> Twice = A;
  Twice.insert(Twice.end(), A.begin(), A.end());
  EXPECT_TRUE(Failed(LoadTrack(Twice, 1)));
  // A whole second stream after the first is a chained file: it plays.
  std::vector<uint8_t> Chained = A;
  Chained.insert(Chained.end(), B.begin(), B.end());
  EXPECT_EQ(LoadTrack(Chained, 1), S_OK);
  EXPECT_EQ(Engine->OggCount, 1);
}

// Choosing a track that is playing out its end starts it again from the
// beginning, as after its end.
TEST_F(OggStream, PlayOnATrackPlayingOutItsEndStartsItAgain) {
  std::vector<uint8_t> Ogg = MakeOgg(ChunkFrames + 7000);
  std::vector<int16_t> Expected = DecodeAll(Ogg);
  ASSERT_EQ(LoadTrack(Ogg, 0), S_OK);
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  EXPECT_FALSE(Track().Playing) << "the whole track fits the first half of the ring";
  Audio.Pump(ChunkFrames);
  ASSERT_TRUE(Engine->IsOggPlaying(1)) << "still playing out its end";
  Audio.Output.clear();
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  EXPECT_EQ(Cursor(), 0u);
  Audio.Pump(2000);
  EXPECT_TRUE(std::equal(Audio.Output.begin(), Audio.Output.end(), Expected.begin()));
  Audio.Output.clear();
  size_t Heard = PlayOut() + 2000;
  EXPECT_GE(Heard, ChunkFrames + 7000) << "the whole track once more";
  EXPECT_FALSE(Engine->IsOggPlaying(1));
}

TEST_F(OggStream, LoadsAScrambledFileAndOtherFormats) {
  testsupport::TempDir Dir;
  const int32_t Base = 0x2A3E5F71;
  TEncrypt E;
  std::vector<uint8_t> B = MakeOgg(5000, 22050, 1); // mono, 22,050 Hz
  E.CodeStream(B, 0, E.SeedFromName("MUSIC\\0.OGG", Base, false));
  ASSERT_TRUE(platform::CreateDirectories("MUSIC"));
  ASSERT_TRUE(platform::WriteFileAtomic("MUSIC\\0.OGG", B));
  ASSERT_EQ(Engine->LoadOggFile("MUSIC\\0.OGG", 1, 1, Base, true), S_OK);
  EXPECT_TRUE(Failed(Engine->LoadOggFile("MUSIC\\1.OGG", 0, 1, Base, true)));
  EXPECT_EQ(Engine->OggCount, 1);
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  // Mono at half the output rate: 5000 frames last 10000 output frames.
  size_t Heard = PlayOut();
  EXPECT_GE(Heard, 10000u);
  EXPECT_FALSE(Engine->IsOggPlaying(1));
}

} // namespace

namespace {

class OggStreamMore : public soundtest::EngineFixture {
protected:
  OggStreamMore() : EngineFixture(44100) {}
};

TEST_F(OggStreamMore, ALostBufferIsRestoredBeforeTheWrite) {
  TMemoryStream S = StreamOf(MakeOgg(8 * ChunkFrames));
  ASSERT_EQ(Engine->LoadOgg(S, int32_t(S.Data.size()), 0), S_OK);
  ASSERT_EQ(Engine->PlayOgg(1), S_OK);
  TOggSegment &T = *Engine->Oggs[0];
  Audio.Pump(ChunkFrames);
  T.Buffer->LoseForTest();
  StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  EXPECT_EQ(T.WriteOffset, int32_t(3 * Chunk));
  EXPECT_TRUE(Engine->IsOggPlaying(1));
}

TEST_F(OggStreamMore, DestroyStopsEverythingAndKillsTheTimer) {
  TMemoryStream S = StreamOf(MakeOgg(8 * ChunkFrames));
  ASSERT_EQ(Engine->LoadOgg(S, int32_t(S.Data.size()), 0), S_OK);
  TMemoryStream W = StreamOf(soundtest::MakeWave({1, 2, 3}, 1, 22050));
  ASSERT_EQ(Engine->LoadSound(W, int32_t(W.Data.size()), 0, false), S_OK);
  Engine->SetSoundRepeats(999999999, 1);
  Engine->PlaySound(0x4080, 1, nullptr);
  Engine->PlayOgg(1);
  Engine.reset();
  EXPECT_EQ(StreamTimerEngine, nullptr);
  Clock.Advance(1000);
  MSG M;
  EXPECT_FALSE(PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE));
  Audio.Output.clear();
  Audio.Pump(100);
  EXPECT_EQ(std::count(Audio.Output.begin(), Audio.Output.end(), int16_t(0)), 200);
}

} // namespace
