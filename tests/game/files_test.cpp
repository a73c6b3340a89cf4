// The per-machine state, hiscore and preset files.
#include <regex>
#include "game/u_MachineFiles.h"
#include "game_fixture.h"

using namespace gametest;

namespace {

// Runs the state, hiscore and preset routines against a temporary folder and checks both the files
// and the globals they fill. The routines share global state such as Machine, SavedCamera and
// Hiscore, so SetUp first builds a DataFolder, which installs the scrambler, the seed and a
// one-entry machine list and resets the game. The file names follow that entry: TEST.txt leads to
// TEST.CFG, TEST.SHI or TEST.HI, and TEST.cht. For state and hiscore calls, false is the saving
// direction and true the loading one.
class Files : public ::testing::Test {
protected:
  void SetUp() override {
    F = std::make_unique<DataFolder>("TEST.txt");
    // The path is relative, so this has to come after DataFolder has made its temporary folder the
    // current one.
    platform::CreateDirectories("MACHINES");
  }
  // Destroying the folder puts back the Encryptor and MachineList pointers that were in place
  // before the test.
  void TearDown() override { F.reset(); }
  // Steps needs at least eight characters, and character s - 1 decides bet step s: "01010100"
  // allows steps 2, 4 and 6.
  void Lever(const char *Steps, int32_t JackpotStart) {
    Machine.IsLeverMachine = 1;
    for (int s = 1; s <= 8; ++s) Machine.BetStepAllowed[s] = Steps[s - 1] == '1';
    Machine.JackpotStart = JackpotStart;
  }
  // Uses the same seed and flag as ReadState, so a test can plant or inspect a state file without
  // going through MachineStateFile.
  void WriteState(const TStringList &L) { F->Enc.SaveStringList("MACHINES\\TEST.CFG", 0, L, ScrambleBaseSeed, true); }
  TStringList ReadState() {
    TStringList L;
    F->Enc.LoadStringList("MACHINES\\TEST.CFG", 1, L, ScrambleBaseSeed, true);
    return L;
  }
  // A valid state file of 60 lines.
  static TStringList State() {
    // Line layout: 0 credit, 1 special games, 2 to 13 series lamps, 14 to 53 win-plan lamps, 54 to
    // 57 camera values in thousandths, 58 bet step, 59 jackpot.
    TStringList L(60, "F");
    L[0] = "1230";
    L[1] = "17";
    for (int i = 54; i < 60; ++i) L[i] = "0";
    L[54] = "200000";
    L[58] = "3";
    return L;
  }
  std::unique_ptr<DataFolder> F;
  TMainGame G;
};

} // namespace

TEST_F(Files, StateRoundTrip) {
  Machine.Credit = 1000;
  Machine.DisplayedCredit = 800; // the display still counts: the shown value is saved
  Machine.DisplayedSpecialGames = 12;
  Machine.SpecialGames = 15;
  Machine.SeriesLampLit[3] = 1;
  Machine.WinPlanLampLit[39] = 1;
  Machine.BetStep = 5;
  Machine.Jackpot = 4321;
  CameraDistance = 210.4f;
  CameraYaw = -12.5f;
  CameraPitch = 5.5f;
  G.MachineStateFile(false);
  TStringList L = ReadState();
  ASSERT_EQ(L.size(), 60u);
  EXPECT_EQ(L[0], "800");
  EXPECT_EQ(L[1], "12");
  EXPECT_EQ(L[2 + 3], "T");
  EXPECT_EQ(L[2], "F");
  EXPECT_EQ(L[14 + 39], "T");
  EXPECT_EQ(L[54], "210400");
  EXPECT_EQ(L[55], "-12500");
  EXPECT_EQ(L[56], "5500");
  EXPECT_EQ(L[57], "0");
  EXPECT_EQ(L[58], "5");
  EXPECT_EQ(L[59], "4321");

  // Clears Machine, so the credit, lamps and jackpot checked below can only come from the file.
  ResetGame();
  // Lit beforehand to show that an "F" line switches a lamp off and is not merely skipped.
  Machine.WinPlanLampLit[0] = 1;
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.Credit, 800);
  EXPECT_EQ(Machine.DisplayedCredit, 800);
  EXPECT_EQ(Machine.SpecialGames, 12);
  EXPECT_EQ(Machine.DisplayedSpecialGames, 12);
  EXPECT_EQ(Machine.SeriesLampLit[3], 1);
  EXPECT_EQ(Machine.WinPlanLampLit[39], 1);
  EXPECT_EQ(Machine.WinPlanLampLit[0], 0);
  EXPECT_EQ(SavedCamera[0], 210400);
  EXPECT_EQ(SavedCamera[1], -12500);
  EXPECT_EQ(SavedCamera[2], 5500);
  EXPECT_EQ(Machine.BetStep, 5); // a disc machine keeps the saved step
  EXPECT_EQ(Machine.PrevBetStep, 5);
  EXPECT_EQ(Machine.Jackpot, 4321);

  // A camera nearer than 150 is saved as 150; a preset blocks the write.
  CameraDistance = 120;
  G.MachineStateFile(false);
  EXPECT_EQ(ReadState()[54], "150000");
  // Saving also updates SavedCamera with the raised distance; it held 210400 from the load above.
  EXPECT_EQ(SavedCamera[0], 150000);
  Machine.PresetActive = 1;
  // Differs from the 800 on file, so a write that slipped through would show.
  Machine.DisplayedCredit = 5;
  G.MachineStateFile(false);
  EXPECT_EQ(ReadState()[0], "800");
}

TEST_F(Files, MissingStateFileDefaults) {
  Lever("01010100", 0);
  Machine.Credit = Machine.DisplayedCredit = 77;
  Machine.SeriesLampLit[0] = 1;
  Machine.WinPlanLampLit[5] = 1;
  // A missing file takes its distance from this maximum: 280 becomes 280000 thousandths.
  CameraDistanceMax = 280;
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.DisplayedCredit, 0);
  EXPECT_EQ(Machine.SpecialGames, 0);
  EXPECT_EQ(Machine.SeriesLampLit[0], 0);
  EXPECT_EQ(Machine.WinPlanLampLit[5], 1); // win-plan lamps stay
  EXPECT_EQ(SavedCamera[0], 280000);
  EXPECT_EQ(SavedCamera[1], 0);
  EXPECT_EQ(SavedCamera[2], 17000);
  EXPECT_EQ(SavedCamera[3], 0);
  // Without a progressive jackpot the lever falls back to its lowest allowed step, here 2 out of
  // 2, 4 and 6.
  EXPECT_EQ(Machine.BetStep, 2);
  EXPECT_EQ(Machine.PrevBetStep, 2);
  EXPECT_EQ(Machine.Jackpot, 0);
  // With a progressive jackpot the lever starts at its highest bet,
  // whatever the file says.
  Lever("01010100", 500);
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.BetStep, 6);
  EXPECT_EQ(Machine.Jackpot, 500);
  // This file holds bet step 3, but the lever still ends up at 6.
  WriteState(State());
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.BetStep, 6);
  // A disc machine without a file: pitch 0, bet step 1.
  Machine.IsLeverMachine = 0;
  // Renaming the list entry changes the file name looked for, so TEST.CFG stays on disk and is not
  // found.
  F->List[0] = "OTHER.txt";
  G.MachineStateFile(true);
  EXPECT_EQ(SavedCamera[2], 0);
  EXPECT_EQ(Machine.BetStep, 1);
}

TEST_F(Files, StateClampsAndDamage) {
  // Camera distance clamps.
  TStringList L = State();
  L[54] = "90000";
  WriteState(L);
  G.MachineStateFile(true);
  EXPECT_EQ(SavedCamera[0], 150000);
  L[54] = "400000";
  WriteState(L);
  G.MachineStateFile(true);
  EXPECT_EQ(SavedCamera[0], 300000);
  // Only "T" lights a lamp in the state file.
  L[2] = "t";
  // The trailing blank counts: the line is compared as it stands, not trimmed.
  L[3] = "T ";
  L[4] = "T";
  WriteState(L);
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.SeriesLampLit[0], 0);
  EXPECT_EQ(Machine.SeriesLampLit[1], 0);
  EXPECT_EQ(Machine.SeriesLampLit[2], 1);
  // Out of range and not a number: clamped, or the value of a missing file.
  Machine.JackpotStart = 900;
  L = State();
  // Numbers beyond a field's range stop at its limit: 70000 gives 65535, 99999999999 gives
  // INT32_MAX and 300 gives 255. Words fall back instead: "far" gives the maximum distance 300 and
  // "lots" gives JackpotStart, 900.
  L[0] = "credit";
  L[1] = "70000";
  L[54] = "far";
  L[55] = "99999999999";
  L[56] = "";
  L[58] = "300";
  L[59] = "lots";
  WriteState(L);
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.SpecialGames, 65535);
  EXPECT_EQ(SavedCamera[0], 300000);
  EXPECT_EQ(SavedCamera[1], INT32_MAX);
  EXPECT_EQ(SavedCamera[2], 0);
  EXPECT_EQ(Machine.BetStep, 255);
  EXPECT_EQ(Machine.Jackpot, 900);
  // A short file, an empty one and plain garbage never stop the program.
  WriteState({"450", "2"});
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.Credit, 450);
  EXPECT_EQ(Machine.SpecialGames, 2);
  EXPECT_EQ(Machine.BetStep, 1);
  EXPECT_EQ(Machine.Jackpot, 900);
  WriteState({});
  G.MachineStateFile(true);
  EXPECT_EQ(Machine.Credit, 0);
  std::vector<uint8_t> Junk(5000);
  // A fixed pattern keeps the test repeatable; 37 is odd, so all 256 byte values occur. It
  // bypasses the scrambler, and only the return of the load is tested, not the values it leaves.
  for (size_t i = 0; i < Junk.size(); ++i) Junk[i] = uint8_t(i * 37 + 11);
  ASSERT_TRUE(platform::WriteFileAtomic("MACHINES\\TEST.CFG", Junk));
  G.MachineStateFile(true);
}

// A damaged state file is named with its line on standard error, and a copy
// of it as it stands is kept in TEST.CFG.bad before a save replaces it.
TEST_F(Files, ADamagedStateFileIsReportedAndKept) {
  auto With = [](size_t Line, const std::string &Text) {
    TStringList L = State();
    L[Line] = Text;
    return L;
  };
  TStringList Cut = State(), Long = State();
  Cut.resize(30);
  Long.push_back("0");
  struct Case {
    TStringList Lines;
    std::string Said;
    int32_t Credit;
  } Cases[] = {
      {With(0, "12a4"), "MACHINES\\TEST.CFG line 1 (credit) \"12a4\" is not a number\n", 0},
      {With(0, "1\x01"), "MACHINES\\TEST.CFG line 1 (credit) \"1\\x01\" is not a number\n", 0},
      {With(1, "70000"), "line 2 (special-game counter) \"70000\" is outside 0..65535\n", 1230},
      {With(2, "t"), "line 3 (series lamp) \"t\" is neither T nor F\n", 1230},
      {With(58, "300"), "line 59 (bet step) \"300\" is outside 0..255\n", 1230},
      {With(59, "9999999999"), "line 60 (jackpot) \"9999999999\" is outside -2147483648..2147483647\n", 1230},
      {Cut, "line 31 (win-plan lamp) is missing: the file has 30 of 60 lines\n", 1230},
      {Long, "line 61 is one too many: the file has 61 lines, not 60\n", 1230},
      {{}, "line 1 (credit) is missing: the file has 0 of 60 lines\n", 0},
  };
  for (const Case &C : Cases) {
    WriteState(C.Lines);
    std::vector<uint8_t> Damaged, Kept;
    ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\TEST.CFG", Damaged));
    platform::WriteFileAtomic("MACHINES\\TEST.CFG.bad", "old", 3);
    testing::internal::CaptureStderr();
    G.MachineStateFile(true);
    std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Machine.Credit, C.Credit) << C.Said;
    EXPECT_NE(Err.find(C.Said), std::string::npos) << Err;
    EXPECT_NE(Err.find("MACHINES\\TEST.CFG is damaged; it is kept as MACHINES\\TEST.CFG.bad\n"),
              std::string::npos)
        << Err;
    // Read again and saved: the copy stays the damaged file, said once.
    testing::internal::CaptureStderr();
    G.MachineStateFile(true);
    G.MachineStateFile(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << C.Said;
    ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\TEST.CFG.bad", Kept));
    EXPECT_EQ(Kept, Damaged) << C.Said;
    EXPECT_EQ(ReadState().size(), 60u) << "the save writes the file whole again";
  }
  // A sound file says nothing and keeps no copy.
  platform::WriteFileAtomic("MACHINES\\TEST.CFG.bad", "old", 3);
  WriteState(State());
  testing::internal::CaptureStderr();
  G.MachineStateFile(true);
  G.MachineStateFile(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::vector<uint8_t> Kept;
  ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\TEST.CFG.bad", Kept));
  EXPECT_EQ(std::string(Kept.begin(), Kept.end()), "old");
}

// Many damaged lines: the first few are named, the rest counted.
TEST_F(Files, ManyDamagedLinesAreCounted) {
  TStringList L(60, "x");
  WriteState(L);
  testing::internal::CaptureStderr();
  G.MachineStateFile(true);
  std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find("line 5 (series lamp)"), std::string::npos) << Err;
  EXPECT_EQ(Err.find("line 6 "), std::string::npos) << Err;
  EXPECT_NE(Err.find("MACHINES\\TEST.CFG has 55 more damaged lines\n"), std::string::npos) << Err;
}

// A damaged hiscore file that was never read is kept before a new hiscore
// replaces it; the hiscore lines of both kinds are checked.
TEST_F(Files, ADamagedHiscoreFileIsKeptBeforeItIsReplaced) {
  Machine.IsLeverMachine = 1;
  F->Enc.SaveStringList("MACHINES\\TEST.SHI", 0, {"12x0", "01.02.03"}, ScrambleBaseSeed, true);
  std::vector<uint8_t> Damaged, Kept;
  ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\TEST.SHI", Damaged));
  Hiscore = 500;
  NewHiscore = 1;
  std::string Text;
  testing::internal::CaptureStderr();
  G.HiscoreFile(false, Text);
  std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find("MACHINES\\TEST.SHI line 1 (hiscore) \"12x0\" is not a number\n"), std::string::npos)
      << Err;
  ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\TEST.SHI.bad", Kept));
  EXPECT_EQ(Kept, Damaged);
  G.HiscoreFile(true, Text);
  EXPECT_EQ(Hiscore, 500) << "the new hiscore was written";

  Machine.IsLeverMachine = 0;
  F->Enc.SaveStringList("MACHINES\\TEST.HI", 0, {"1", "2", "70000", "01.02.03"}, ScrambleBaseSeed, true);
  testing::internal::CaptureStderr();
  G.HiscoreFile(true, Text);
  Err = testing::internal::GetCapturedStderr();
  EXPECT_NE(Err.find("MACHINES\\TEST.HI line 3 (points) \"70000\" is outside 0..65535\n"), std::string::npos)
      << Err;
  EXPECT_TRUE(platform::FileExists("MACHINES\\TEST.HI.bad"));
}

// Each failed write reaches the file layer's report (the program tells
// the folder once per run); the game itself prints nothing and goes on.
TEST_F(Files, FailedWriteIsReportedAndPlayGoesOn) {
  static std::string Reported;
  Reported.clear();
  platform::SetWriteFailureHandler(
      [](const std::string &, const std::string &Name, int) { Reported += Name + ";"; });
  platform::CreateDirectories("MACHINES\\TEST.CFG"); // a folder where the file should be
  testing::internal::CaptureStderr();
  G.MachineStateFile(false);
  NewHiscore = 1;
  std::string Text;
  Machine.IsLeverMachine = 1;
  platform::CreateDirectories("MACHINES\\TEST.SHI");
  G.HiscoreFile(false, Text);
  std::string Err = testing::internal::GetCapturedStderr();
  platform::SetWriteFailureHandler(nullptr);
  EXPECT_EQ(Reported, "MACHINES\\TEST.CFG;MACHINES\\TEST.SHI;");
  EXPECT_EQ(Err, "");
}

TEST_F(Files, LeverHiscore) {
  Machine.IsLeverMachine = 1;
  std::string Text;
  G.HiscoreFile(true, Text);
  EXPECT_EQ(Hiscore, 0);
  EXPECT_EQ(Text, "$0.00 / --.--.--");
  // The amount is in hundredths, so 1250 reads $12.50.
  Hiscore = 1250;
  G.HiscoreFile(false, Text); // nothing pending: nothing written
  EXPECT_EQ(Text, "$12.50 / --.--.--");
  EXPECT_FALSE(platform::FileExists("MACHINES\\TEST.SHI"));
  NewHiscore = 1;
  G.HiscoreFile(false, Text);
  const std::string Today = TodayDateText();
  EXPECT_TRUE(std::regex_match(Today, std::regex("[0-3][0-9]\\.[01][0-9]\\.[0-9][0-9]"))) << Today;
  EXPECT_EQ(Text, "$12.50 / " + Today);
  Hiscore = 0;
  G.HiscoreFile(true, Text);
  EXPECT_EQ(Hiscore, 1250);
  EXPECT_EQ(Text, "$12.50 / " + Today);
  // The sign is dropped and the hundredths are padded to two digits. INT32_MIN is the edge case,
  // as its magnitude 2147483648 does not fit an int32_t.
  for (auto [Value, Shown] : {std::pair<int32_t, const char *>{7, "$0.07"}, {-1250, "$12.50"}, {5, "$0.05"},
                              {INT32_MIN, "$21474836.48"}}) {
    Hiscore = Value;
    // With nothing pending the call only formats the text, and shows dashes although the file
    // holds a date.
    NewHiscore = 0;
    G.HiscoreFile(false, Text);
    EXPECT_EQ(Text, std::string(Shown) + " / --.--.--");
  }
  // A damaged file: a word for the amount, no date line.
  F->Enc.SaveStringList("MACHINES\\TEST.SHI", 0, {"much"}, ScrambleBaseSeed, true);
  G.HiscoreFile(true, Text);
  EXPECT_EQ(Hiscore, 0);
  EXPECT_EQ(Text, "$0.00 / --.--.--");
}

TEST_F(Files, DiscHiscore) {
  std::string Text;
  G.HiscoreFile(true, Text);
  EXPECT_EQ(CompetitionHiscore, 0);
  EXPECT_EQ(Text, "0 / --.--.--");
  CompetitionGame = 412;
  CompetitionCredit = 9340;
  CompetitionPoints = 1234;
  NewCompetitionHiscore = 1;
  G.HiscoreFile(false, Text);
  // Saving changes the global itself as well as the file: 9340 becomes 9000.
  EXPECT_EQ(CompetitionCredit, 9000);
  TStringList L;
  F->Enc.LoadStringList("MACHINES\\TEST.HI", 1, L, ScrambleBaseSeed, true);
  ASSERT_EQ(L.size(), 4u);
  EXPECT_EQ(L[0], "412");
  EXPECT_EQ(L[1], "9000");
  EXPECT_EQ(L[2], "1234");
  EXPECT_EQ(L[3], TodayDateText());
  G.HiscoreFile(true, Text);
  EXPECT_EQ(CompetitionHiscore, 1234);
  EXPECT_EQ(Text, "1234 / " + TodayDateText());
  // The hiscore is read from the third line, so the first two cannot spoil it; 70000 stops at
  // 65535, and the absent fourth line gives the dashes.
  F->Enc.SaveStringList("MACHINES\\TEST.HI", 0, {"99999999", "x", "70000"}, ScrambleBaseSeed, true);
  G.HiscoreFile(true, Text);
  EXPECT_EQ(CompetitionHiscore, 65535);
  EXPECT_EQ(Text, "65535 / --.--.--");
}

TEST_F(Files, Preset) {
  G.LoadPresetFile();
  EXPECT_EQ(Machine.PresetActive, 0);
  // Presets are plain text, not scrambled: credit, special games, series lamps, win-plan lamps,
  // then the script lines. Here a small "t" lights a lamp too, unlike in the state file.
  std::string Text = "1500\r\n3\r\nTtxTT\r\n" + std::string(39, 'F') + "t\r\n050113\r\n001122\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic("MACHINES\\TEST.cht", Text.data(), Text.size()));
  // A stale cursor, to show that loading sets it to 4, the index of the first line after the four
  // header lines.
  Machine.PresetCursor = 9;
  G.LoadPresetFile();
  EXPECT_EQ(Machine.PresetActive, 1);
  EXPECT_EQ(Machine.PresetCursor, 4);
  EXPECT_EQ(Machine.Credit, 1500);
  EXPECT_EQ(Machine.DisplayedCredit, 1500);
  EXPECT_EQ(Machine.SpecialGames, 3);
  EXPECT_EQ(Machine.DisplayedSpecialGames, 3);
  uint8_t Series[12] = {1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}; // a short line: the rest are off
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Machine.SeriesLampLit[i], Series[i]) << i;
  EXPECT_EQ(Machine.WinPlanLampLit[0], 0);
  EXPECT_EQ(Machine.WinPlanLampLit[39], 1);
  // The script keeps the whole file, header included, which is why the cursor starts at 4 and not
  // at 0.
  ASSERT_EQ(Machine.PresetScript.size(), 6u);
  EXPECT_EQ(Machine.PresetScript[4], "050113");
  // A state file is not written while the preset is active.
  G.MachineStateFile(false);
  EXPECT_FALSE(platform::FileExists("MACHINES\\TEST.CFG"));
  // Damaged presets: words and short files count as empty lines.
  Text = "lots\r\n99999999\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic("MACHINES\\TEST.cht", Text.data(), Text.size()));
  G.LoadPresetFile();
  EXPECT_EQ(Machine.PresetActive, 1);
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.SpecialGames, 65535);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Machine.SeriesLampLit[i], 0);
  // An empty file still exists, so it switches the preset on with an empty script; only a missing
  // one switches it off.
  ASSERT_TRUE(platform::WriteFileAtomic("MACHINES\\TEST.cht", "", 0));
  G.LoadPresetFile();
  EXPECT_EQ(Machine.PresetActive, 1);
  EXPECT_TRUE(Machine.PresetScript.empty());
  // A missing preset switches it off and keeps the old script.
  F->List[0] = "NONE.txt";
  Machine.PresetScript = {"a"};
  G.LoadPresetFile();
  EXPECT_EQ(Machine.PresetActive, 0);
  EXPECT_EQ(Machine.PresetScript.size(), 1u);
}
