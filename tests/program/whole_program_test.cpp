// The whole program as a user plays it, from the first frame to the exit
// status: loading, the language page of a first start, the main menu, the
// machine page, play with coins and a few games, Escape, a settings change
// (the language), the quit page, the exit pictures and status 0; then a
// second start that reads the settings and the machine state the first
// one wrote. Once on the null back end, once on SDL's offscreen driver,
// which saves a frame of each stage under tests/frames/.
#include "game/u_Machine.h"
#include "program_harness.h"
#include "support/temp_dir.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace programtest;

// The first start: every stage waits for the program to get there, then
// acts like a user.
void FirstStart(TUser &U) {
  // Games and the highest credit while the machine is played.
  static int Games = 0, Phase = 0, MostCredit = 0;
  if (GameState == GameStatePlay) {
    if (Phase == 10 && Machine.Phase != 10) ++Games;
    Phase = Machine.Phase;
    MostCredit = std::max(MostCredit, int(Machine.Credit));
  }
  auto Save = [&U](const std::string &Stage) {
    U.Record("stage", Stage);
    if (U.SaveFrame) U.SaveFrame(Stage);
  };
  switch (U.Stage) {
  case 0: // the start-up picture with the bar half uncovered
    if (GameState == GameStateLoading && LoadingStep == 50) {
      Save("loading");
      U.Next();
    }
    break;
  case 1: // a first start with two languages asks for the language
    if (U.Settled(TUser::MenuReady(98))) {
      Save("language");
      U.Record("languages", LanguageCount);
      if (int L = TUser::FindLine("ENGLISH")) U.ClickLine(L);
      U.Next();
    }
    break;
  case 2:
    if (U.Settled(TUser::MenuReady(1), 20)) {
      Save("main");
      U.Record("run1.language", Language);
      if (int L = TUser::FindLine("", 49)) U.ClickLine(L);
      U.Next();
    }
    break;
  case 3: // the disc machine: the machine line wraps round to the last machine
    if (U.StageFrame > 20 && TUser::MenuReady(49) && Machine.IsLeverMachine) {
      if (U.StageFrame % 40 == 21)
        if (int L = TUser::FindLine("MACHINE:")) U.ClickLine(L);
      break;
    }
    if (U.Settled(TUser::MenuReady(49) && !Machine.IsLeverMachine, 20)) {
      Save("machine");
      U.Record("machine", MachineIndex);
      if (int L = TUser::FindLine("START GAME")) U.ClickLine(L);
      U.Next();
    }
    break;
  case 4:
    if (GameState == GameStatePlay && TransitionKind == 0 && U.StageFrame > 100) {
      U.Record("credit.before", Machine.Credit);
      U.Next();
    }
    break;
  case 5: // three coins by F5, each once the last one has been counted
    if (U.StageFrame % 30 == 1 && U.StageFrame < 90) U.Key(DikF5, true);
    if (U.StageFrame % 30 == 4 && U.StageFrame < 90) U.Key(DikF5, false);
    if (U.StageFrame == 150) {
      U.Record("credit.coins", MostCredit);
      U.Key(DikSpace, true);
      U.Next();
    }
    break;
  case 6: // SPACE held: games start and stop
    if (U.StageFrame == 300) Save("play");
    if (U.StageFrame == 1500) {
      U.Key(DikSpace, false);
      U.Next();
    }
    break;
  case 7:
    if (U.StageFrame == 300) {
      U.Record("games", Games);
      U.Key(DikEscape, true);
    }
    if (U.StageFrame == 302) {
      U.Key(DikEscape, false);
      U.Next();
    }
    break;
  case 8:
    if (U.Settled(TUser::MenuReady(49), 20)) {
      Save("escape");
      U.Record("run1.credit", Machine.Credit);
      if (int L = TUser::FindLine("", 1)) U.ClickLine(L);
      U.Next();
    }
    break;
  case 9:
    if (U.StageFrame > 20 && TUser::MenuReady(1)) {
      if (int L = TUser::FindLine("", 2)) U.ClickLine(L);
      U.Next();
    }
    break;
  case 10:
    if (U.StageFrame > 20 && TUser::MenuReady(2)) {
      if (int L = TUser::FindLine("", 8)) U.ClickLine(L);
      U.Next();
    }
    break;
  case 11:
    if (U.Settled(TUser::MenuReady(8), 20)) {
      Save("settings");
      if (int L = TUser::FindLine("LANGUAGE")) U.ClickLine(L, 1);
      U.Next();
    }
    break;
  case 12:
    if (U.Settled(TUser::MenuReady(8) && Language == 1, 20)) {
      Save("settings-changed");
      U.Record("run1.changed.language", Language);
      U.Key(DikEscape, true);
      U.Next();
    }
    break;
  case 13:
    if (U.StageFrame == 2) U.Key(DikEscape, false);
    if (U.StageFrame > 20 && TUser::MenuReady(1)) {
      U.Key(DikEscape, true);
      U.Next();
    }
    break;
  case 14:
    if (U.StageFrame == 2) U.Key(DikEscape, false);
    if (U.Settled(TUser::MenuReady(99), 20)) {
      Save("quit");
      if (int L = TUser::FindLine("JA")) U.ClickLine(L);
      U.Next();
    }
    break;
  case 15: { // the exit pictures, each saved once its transition has ended
    static uint32_t LastCount = 1000, Shown = 0;
    if (GameState != GameStateExitPictures) break;
    if (ExitPictureCount != LastCount) {
      LastCount = ExitPictureCount;
      Shown = ExitPictureCount + 1;
      U.Record("exit.picture." + std::to_string(Shown), BackgroundName);
      U.Record("exit.start." + std::to_string(Shown), FrameTick);
    }
    if (Shown && TransitionKind == 0 && Shown <= 3) {
      Save("exit-" + std::to_string(Shown));
      if (Shown == 1) U.Next();
      Shown = 0;
    }
    break;
  }
  case 16: // the last picture has had its time: the user closes the window
    if (TransitionKind == 0 && FrameTick >= ExitPictureDue + 1000) {
      U.Record("closed.at", FrameTick);
      U.CloseWindow();
      U.Next();
    }
    break;
  default:
    break;
  }
}

// The second start: the settings and the machine state of the first.
void SecondStart(TUser &U) {
  switch (U.Stage) {
  case 0:
    if (U.Settled(GameState == GameStateMenus && TransitionKind == 0, 20)) {
      U.Record("stage", "main-again");
      if (U.SaveFrame) U.SaveFrame("main-again");
      U.Record("run2.page", MenuPage);
      U.Record("run2.language", Language);
      U.Record("run2.credit", Machine.Credit);
      U.CloseWindow();
      U.Next();
    }
    break;
  case 1:
    if (GameState == GameStateExitPictures && ExitPictureCount == 0 && TransitionKind == 0 &&
        FrameTick >= ExitPictureDue) {
      U.CloseWindow();
      U.Next();
    }
    break;
  default:
    break;
  }
}

void RunBoth(const TRunOptions &O) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  TRunResult First = RunProgram(Dir.Path, FirstStart, O);
  EXPECT_EQ(First.Status, 0) << First.Stderr;
  EXPECT_EQ(First.Value("languages"), "2");
  EXPECT_EQ(First.Value("run1.language"), "0");
  EXPECT_NE(First.Value("credit.coins"), First.Value("credit.before")) << "the coins were booked";
  EXPECT_GE(std::stoi("0" + First.Value("games")), 3) << "games were played";
  EXPECT_EQ(First.Value("run1.changed.language"), "1");
  // Three exit pictures in German, 4 s apart, the last one shown for 6 s.
  EXPECT_EQ(First.Value("exit.picture.3"), "SPLASH3-1.K7G");
  EXPECT_EQ(First.Value("exit.picture.2"), "SPLASH2-1.K7G");
  EXPECT_EQ(First.Value("exit.picture.1"), "SPLASH1-1.K7G");
  const long long T3 = std::stoll("0" + First.Value("exit.start.3")),
                  T2 = std::stoll("0" + First.Value("exit.start.2")),
                  T1 = std::stoll("0" + First.Value("exit.start.1"));
  EXPECT_NEAR(T2 - T3, 4000, 2 * O.FrameMs);
  EXPECT_NEAR(T1 - T2, 4000, 2 * O.FrameMs);
  EXPECT_GE(std::stoll("0" + First.Value("closed.at")) - T1, 6000);
  EXPECT_EQ(First.Value("machine"), "8") << "the last machine, the disc machine ZUCKERRAD, was chosen";
  EXPECT_TRUE(testsupport::Exists(Dir.Path + "/DATAS/FIRSTINT.CFG")) << "the settings were written";

  if (::testing::Test::HasFailure() || std::getenv("ZK_SHOW_RUNS"))
    for (const std::string &R : First.Records)
      std::printf("first run: %s\n", R.c_str());
  TRunOptions Again = O;
  for (const std::string &R : First.Records)
    if (R.compare(0, 12, "frame.saved=") == 0) ++Again.FirstFrameNumber;
  TRunResult Second = RunProgram(Dir.Path, SecondStart, Again);
  EXPECT_EQ(Second.Status, 0) << Second.Stderr;
  EXPECT_EQ(Second.Value("run2.page"), "1") << "no language page on the second start";
  EXPECT_EQ(Second.Value("run2.language"), "1");
  EXPECT_EQ(Second.Value("run2.credit"), First.Value("run1.credit")) << "the machine state was read";
  EXPECT_NE(First.Value("run1.credit"), "0");

  if (!O.Sdl) return;
  // One frame of each stage, numbered in order over both starts.
  std::vector<std::string> Saved;
  for (const TRunResult *R : {&First, &Second})
    for (const std::string &Line : R->Records)
      if (Line.compare(0, 12, "frame.saved=") == 0) Saved.push_back(Line.substr(12));
  ASSERT_EQ(Saved.size(), 13u);
  EXPECT_EQ(Saved.front(), "run-1-loading.png");
  EXPECT_EQ(Saved[9], "run-10-exit-3.png");
  EXPECT_EQ(Saved.back(), "run-13-main-again.png");
  for (const std::string &F : Saved)
    EXPECT_TRUE(fs::exists(FramesDir() / F)) << F;
}

TEST(WholeProgram, PlayedOnTheNullBackEnd) { RunBoth(TRunOptions{}); }

// The same on SDL's offscreen driver; every stage's frame is saved.
TEST(WholeProgram, PlayedOnSdlsOffscreenDriver) {
  TRunOptions O;
  O.Sdl = true;
  RunBoth(O);
}

} // namespace
