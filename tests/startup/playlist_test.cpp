// The music playlist over several track ends on the null mixer: a fixed
// track restarts, a random one is drawn afresh at every end with the one
// generator, the volume of the option, and a track that does not start.
#include "engine/u_random.h"
#include "frame_fixture.h"
#include "sound/sound_support.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace programtest;

constexpr size_t TickFrames = 8820; // 200 ms at 44.1 kHz

class Playlist : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // Four short tracks of different lengths.
    for (int N = 0; N < 4; ++N) {
      const std::string Name = "MUSIC\\" + std::to_string(N) + ".OGG";
      std::vector<uint8_t> Bytes = soundtest::MakeOgg(size_t(17640 + 4410 * N));
      Enc.CodeStream(Bytes, 0, Enc.SeedFromName(Name, ProgramScrambleSeed, false));
      ASSERT_TRUE(testsupport::WriteFile("MUSIC/" + std::to_string(N) + ".OGG", Bytes));
    }
    GameState = 99; // no frame driver: the frames only keep the music going
    TracksPerLanguage = 4;
    MusicVolume = 10;
  }
  // 100 ms of mixing, the streaming timer every 200 ms, and one frame.
  // Returns true when the frame started a track again.
  bool Step() {
    Audio.Pump(TickFrames / 2);
    if (++Ticks % 2 == 0) StreamTimerProc(nullptr, WM_TIMER, 1, 0);
    const bool Was = MusicEngine->IsOggPlaying(1);
    Frame(100);
    return !Was && MusicEngine->IsOggPlaying(1);
  }
  // A fresh start for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }
  LONG SlotVolume() {
    LONG V = 1;
    MusicEngine->Oggs[0]->Buffer->GetVolume(&V);
    return V;
  }
  int Ticks = 0;
};

TEST_F(Playlist, AFixedTrackStartsAgainFromItsBeginningAtEachEnd) {
  MusicChoice = 3;
  M.PlayMusic(3);
  EXPECT_EQ(MusicTrack, 2);
  EXPECT_TRUE(MusicEngine->IsOggPlaying(1)) << "playing right after the start";
  EXPECT_EQ(SlotVolume(), TQVMusicEngine::VolumeToHundredthsDb(22));
  TOggSegment *Track = MusicEngine->Oggs[0].get();
  int Restarts = 0;
  for (int i = 0; i < 60; ++i)
    Restarts += Step();
  EXPECT_GE(Restarts, 3) << "the track ended and started again several times";
  EXPECT_EQ(MusicTrack, 2);
  EXPECT_EQ(MusicChoice, 3);
  EXPECT_EQ(MusicEngine->Oggs[0].get(), Track) << "the same track, not loaded again";
  EXPECT_EQ(SlotVolume(), TQVMusicEngine::VolumeToHundredthsDb(22)) << "the buffer keeps its volume";
}

TEST_F(Playlist, ARandomTrackIsDrawnAfreshAtEachEnd) {
  MusicChoice = 1;
  const uint32_t Seed = RandSeed;
  std::vector<int> Want;
  for (int i = 0; i < 12; ++i)
    Want.push_back(int(Random(4)) + 1);
  RandSeed = Seed;
  M.PlayMusic(1);
  std::vector<int> Got{MusicTrack};
  for (int i = 0; i < 120 && Got.size() < 6; ++i)
    if (Step()) Got.push_back(MusicTrack);
  ASSERT_GE(Got.size(), 4u) << "several track ends";
  for (size_t i = 0; i < Got.size(); ++i)
    EXPECT_EQ(Got[i], Want[i]) << "track " << i;
  EXPECT_EQ(SlotVolume(), TQVMusicEngine::VolumeToHundredthsDb(22));
  EXPECT_EQ(MusicEngine->OggCount, 1) << "every track lives in slot 1";
}

// A fixed track whose file is missing or is no track, and a random choice
// without any track file: the music switches itself off at once, and the
// frames after it try nothing more.
TEST_F(Playlist, ATrackThatCannotStartTurnsTheMusicOffAtOnce) {
  struct Case {
    const char *What;
    uint8_t Choice;
    std::vector<int> Removed, Junk; // file numbers
  } Cases[] = {
      {"a missing file", 5, {3}, {}},
      {"a file that is no track", 4, {}, {2}},
      {"no track file at all", 1, {0, 1, 2, 3}, {}},
  };
  for (const Case &C : Cases) {
    if (&C != Cases) Restart();
    for (int N : C.Removed)
      fs::remove("MUSIC/" + std::to_string(N) + ".OGG");
    for (int N : C.Junk)
      ASSERT_TRUE(testsupport::WriteFile("MUSIC/" + std::to_string(N) + ".OGG", {'n', 'o'}));
    MusicChoice = C.Choice;
    const uint32_t Before = GetTickCount();
    M.PlayMusic(C.Choice);
    EXPECT_EQ(GetTickCount(), Before) << C.What << ": nothing waits";
    EXPECT_EQ(MusicTrack, 0) << C.What;
    EXPECT_EQ(MusicChoice, 0) << C.What;
    const uint32_t Later = GetTickCount();
    Step();
    EXPECT_EQ(GetTickCount() - Later, 100u) << C.What << ": no further attempt";
  }
}

// With an empty or cut language list the language count falls back to 1,
// and the music list then counts the tracks of every language as tracks of
// one: a random track is only ever one whose file exists.
TEST_F(Playlist, ARandomTrackIsNeverOneWhoseFileIsMissing) {
  bool First = true;
  for (const TStringList &Langs : {TStringList{}, TStringList{"ENGLISH"}}) {
    if (!First) Restart();
    First = false;
    Enc.SaveStringList("LANGS.TXT", 0, Langs, ScrambleBaseSeed, true);
    Enc.SaveStringList("MUSIC.TXT", 0, {"A", "B", "C", "D", "E", "F"}, ScrambleBaseSeed, true);
    M.LoadLists();
    ASSERT_EQ(LanguageCount, 1);
    ASSERT_EQ(TracksPerLanguage, 6) << "two languages of three tracks read as one of six";
    fs::remove("MUSIC/1.OGG"); // tracks 1, 3 and 4 have their files
    MusicChoice = 1;
    std::vector<int> Got;
    const uint32_t Before = GetTickCount();
    M.PlayMusic(1);
    EXPECT_EQ(GetTickCount(), Before);
    Got.push_back(MusicTrack);
    for (int i = 0; i < 200 && Got.size() < 12; ++i)
      if (Step()) Got.push_back(MusicTrack);
    ASSERT_GE(Got.size(), 8u) << "several track ends";
    for (int T : Got)
      EXPECT_TRUE(T == 1 || T == 3 || T == 4) << "track " << T;
    EXPECT_EQ(MusicChoice, 1) << "the music stays on";
  }
}

TEST_F(Playlist, ChoiceZeroStartsNothing) {
  const uint32_t Before = GetTickCount();
  M.PlayMusic(0);
  EXPECT_EQ(MusicTrack, 0);
  EXPECT_EQ(MusicEngine->OggCount, 0);
  EXPECT_EQ(GetTickCount(), Before) << "no wait for a track that does not exist";
}

TEST_F(Playlist, TheVolumeOfTheOptionAndNoMusicWithoutADevice) {
  for (uint8_t V : {0, 29, 49}) {
    MusicVolume = V;
    M.PlayMusic(2);
    EXPECT_EQ(MusicTrack, 1);
    EXPECT_EQ(SlotVolume(), TQVMusicEngine::VolumeToHundredthsDb(V * 2 + 2)) << int(V);
  }
  delete MusicEngine;
  MusicEngine = nullptr;
  MusicTrack = 0;
  MusicChoice = 1;
  SoundDevicePresent = false;
  M.LoadSounds(true);
  Frame();
  EXPECT_EQ(MusicTrack, 0) << "without a sound device no track starts";
}

} // namespace
