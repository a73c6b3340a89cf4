// The machine definition reader: the generated demo machines, the forms of
// the lines, the derived values, broken files and what a second load keeps.
#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include "game_fixture.h"
#include "support/generated_data.h"

using namespace gametest;

namespace {

// Radians per degree, for angles that the definition gives in degrees and Machine holds in
// radians.
constexpr float Rad = float(3.14159265358979323846 / 180.0);

// Writes the lines out as the test machine's file and reads them into the globals Machine,
// NudgeSetup, MachineLight and the camera distances. These are not reset between calls, so values
// the new file does not write remain from the load before; several tests rely on that. A refused
// definition leaves through the exception and fails the test.
std::string Load(DataFolder &F, const TStringList &L) {
  F.WriteDefinition(L);
  std::string Name;
  LoadMachineDefinition(Name);
  return Name;
}

// The 0-based line of the error a broken definition raises (-2: none).
int32_t ErrorLine(DataFolder &F, const TStringList &L, std::string *Message = nullptr) {
  // The result is the line the exception carries, and -2 cannot be mistaken for a line index.
  // Message is only written when the definition is refused.
  F.WriteDefinition(L);
  std::string Name;
  try {
    LoadMachineDefinition(Name);
  } catch (const EMachineDefinitionError &E) {
    if (Message) *Message = E.what();
    return E.Line;
  }
  return -2;
}

// The data folder the build generated: build-*/DATAS next to build-*/tests.
class GeneratedMachines : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Data.Entered) << "no generated data folder at " << testsupport::GeneratedData::Folder();
    ResetGame();
    List = platform::FindFiles("Machines\\*.txt");
    // The reader finds its file through MachineList and MachineIndex. The list is a member of the
    // fixture, so TearDown has to clear the pointer before the member is gone.
    MachineList = &List;
  }
  void TearDown() override { MachineList = nullptr; }
  void LoadMachine(const std::string &Entry, std::string &Name) {
    // 255 marks "not found", so the assertion below catches a missing entry before the reader is
    // called with a bad index. The comparison is exact, including case and the .txt ending.
    MachineIndex = 255;
    for (size_t i = 0; i < List.size(); ++i)
      if (List[i] == Entry) MachineIndex = uint8_t(i);
    ASSERT_NE(MachineIndex, 255) << Entry << " was not generated";
    LoadMachineDefinition(Name);
  }
  testsupport::GeneratedData Data;
  TStringList List;
};

} // namespace

TEST_F(GeneratedMachines, LeverMachineWithCreditDisplay) {
  std::string Name;
  LoadMachine("FUNKELFUCHS.txt", Name);
  const TMachine &M = Machine;
  EXPECT_EQ(Name, "FUNKELFUCHS");
  EXPECT_EQ(M.IsLeverMachine, 1);
  EXPECT_EQ(M.RuleType, 3);
  EXPECT_EQ(M.HasRiskLadder, 1);
  EXPECT_EQ(M.HasSpecialGames, 0);
  // The step is the full turn divided by the symbols on the reel: 360 / 20 = 18 degrees.
  for (int r = 0; r < 5; ++r) EXPECT_FLOAT_EQ(M.ReelStep[r], 18.0f);
  EXPECT_EQ(M.ReelStartStagger, 200);
  EXPECT_EQ(M.ReelStartOrder, 1);
  EXPECT_EQ(M.JackpotMax, 50000);
  EXPECT_EQ(M.JackpotDigits, 5);
  EXPECT_EQ(M.JackpotStart, 10000);
  // The tray: x -38..38, z -31..-23 in front of the cabinet (tenths), the
  // coins piling up from its floor at y -99.
  EXPECT_EQ(M.TrayCoinArea[0], -380);
  // The area is held as start and extent, not as two edges: (38 - -38) * 10 = 760 in x and (-23 -
  // -31) * 10 = 80 in z.
  EXPECT_EQ(M.TrayCoinArea[1], 760);
  EXPECT_EQ(M.TrayCoinArea[2], -310);
  EXPECT_EQ(M.TrayCoinArea[3], 80);
  EXPECT_EQ(M.TrayCoinZBase, -99);
  EXPECT_GT(M.TrayCoinZMax, M.TrayCoinZBase);
  // Bet steps count from 1, so index 0 is left out; steps 1 to 4 are allowed and 5 to 8 are not.
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(M.BetStepAllowed[s], s <= 4) << s;
  EXPECT_EQ(M.LowBetSteps, 1);
  EXPECT_EQ(M.HighBetSteps, 1);
  EXPECT_EQ(M.BetStep, 1);
  EXPECT_EQ(M.PrevBetStep, 1);
  EXPECT_EQ(M.HoldKeys, 1);
  EXPECT_EQ(M.WinClearsHolds, 1);
  EXPECT_EQ(M.HoldsAfterUnheldGame, 1);
  EXPECT_EQ(M.HoldsSurviveBetChange, 0);
  EXPECT_EQ(M.NeutralWall, 0);
  EXPECT_EQ(M.StartDelayMin, 0);
  EXPECT_EQ(M.StartDelayMax, 0);
  // Nine degrees, half of this machine's 18 degree reel step, held in radians.
  EXPECT_NEAR(M.StopAngleOffset, 9 * Rad, 1e-6);
  EXPECT_EQ(M.RiskSteps, 12);
  EXPECT_EQ(M.HasTwoRiskKeys, 1);
  EXPECT_EQ(M.HasStartKey, 1);
  EXPECT_EQ(M.ReelCount, 3);
  EXPECT_EQ(M.KeyCount, 3);
  EXPECT_EQ(M.RunLightCount, 0);
  EXPECT_EQ(NudgeSetup.NudgeMax, 0);
  EXPECT_FLOAT_EQ(CameraDistanceMin, 160);
  EXPECT_FLOAT_EQ(CameraDistanceMax, 320);
  EXPECT_FLOAT_EQ(CameraDistance, 300);
  EXPECT_EQ(M.HasEnvironmentMap, 1);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.G, 0.85f);
  EXPECT_FLOAT_EQ(MachineLight.LightAmbient.B, 0.45f);
  EXPECT_EQ(MachineMipLevels[1], 1);
  // Reels 3 and 4 share the motion values of reels 0 and 1.
  EXPECT_EQ(ReelMotion[3].SwingsMax, ReelMotion[0].SwingsMax);
  EXPECT_EQ(ReelMotion[4].DampingMax, ReelMotion[1].DampingMax);
  // Each half of the gamble ladder rises.
  for (int i = 1; i < M.RiskSteps; ++i) {
    // With 12 steps the halves are 0..5 and 6..11. Step 6 starts the second half and may lie below
    // step 5, so that one pair is not compared.
    if (i != M.RiskSteps / 2) {
      EXPECT_GT(M.RiskValue[i], M.RiskValue[i - 1]);
    }
  }
  for (int j = 1; j < 26; ++j) EXPECT_GT(M.RiskTone[j], M.RiskTone[j - 1]);
}

TEST_F(GeneratedMachines, LeverMachineWithCoinTray) {
  std::string Name;
  LoadMachine("MESSINGKRONE.txt", Name);
  const TMachine &M = Machine;
  EXPECT_EQ(Name, "MESSINGKRONE 4");
  EXPECT_EQ(M.IsLeverMachine, 1);
  EXPECT_EQ(M.HasRiskLadder, 0);
  // 16 symbols to a turn: 360 / 16 = 22.5 degrees.
  EXPECT_FLOAT_EQ(M.ReelStep[0], 22.5f);
  EXPECT_EQ(M.ReelStartStagger, 300);
  EXPECT_EQ(M.ReelStartOrder, 3);
  EXPECT_EQ(M.JackpotDigits, 0);
  EXPECT_EQ(M.TrayCoinArea[1], 760);
  EXPECT_EQ(M.LowBetSteps, 1);
  EXPECT_EQ(M.HighBetSteps, 1);
  EXPECT_EQ(M.BetStep, 2);
  EXPECT_EQ(M.HoldsSurviveBetChange, 1);
  EXPECT_EQ(M.WinClearsHolds, 0);
  EXPECT_EQ(M.RiskSteps, 0);
  EXPECT_EQ(M.HasTwoRiskKeys, 0);
  EXPECT_EQ(M.HasStartKey, 0);
  EXPECT_EQ(M.ReelCount, 4);
  EXPECT_EQ(M.KeyCount, 4);
  EXPECT_EQ(NudgeSetup.NudgeMax, 3);
  // The weights are running sums, not single shares: 60, 85, 95 and 100 stand for shares of 60,
  // 25, 10 and 5.
  EXPECT_EQ(NudgeSetup.NudgeWeight[0], 60);
  EXPECT_EQ(NudgeSetup.NudgeWeight[1], 85);
  EXPECT_EQ(NudgeSetup.NudgeWeight[2], 95);
  EXPECT_EQ(NudgeSetup.NudgeWeight[3], 100);
  EXPECT_EQ(NudgeSetup.NudgeCountStepMs, 120);
  EXPECT_FALSE(NudgeSetup.WinEndsNudging);
  // The nudge keys of every reel are placed (the renderer draws a key
  // whose x is off 0).
  for (int r = 0; r < M.ReelCount; ++r) {
    EXPECT_GT(std::fabs(NudgeSetup.NudgeUpX[r]), 0.1f) << r;
    EXPECT_GT(std::fabs(NudgeSetup.NudgeDownX[r]), 0.1f) << r;
  }
  EXPECT_FLOAT_EQ(CameraDistanceMax, 300);
}

TEST_F(GeneratedMachines, DiscMachine) {
  std::string Name;
  LoadMachine("TAUSENDSTERN.txt", Name);
  const TMachine &M = Machine;
  EXPECT_EQ(Name, "TAUSENDSTERN");
  EXPECT_EQ(M.IsLeverMachine, 0);
  EXPECT_EQ(M.RuleType, 0);
  EXPECT_EQ(M.HasRiskLadder, 1);
  EXPECT_EQ(M.PanelLayout, 1);
  EXPECT_EQ(M.HasReels, 0);
  EXPECT_EQ(M.ReelWindows, 3);
  EXPECT_EQ(M.FirstReelRespin, 0);
  EXPECT_EQ(M.HasSpecialGames, 1);
  EXPECT_EQ(M.CounterRule1, 1);
  EXPECT_EQ(M.CounterRule2, 0);
  EXPECT_EQ(M.KeyCount, 3);
  // The outer and the middle discs have their own symbol counts: 360 / 24 = 15 and 360 / 20 = 18
  // degrees.
  EXPECT_FLOAT_EQ(M.ReelStep[0], 15.0f);
  EXPECT_FLOAT_EQ(M.ReelStep[1], 18.0f);
  EXPECT_EQ(M.StartDelayMin, 150);
  EXPECT_EQ(M.StartDelayMax, 450);
  EXPECT_EQ(M.Stake, 20);
  EXPECT_EQ(M.SeriesLampCount, 9);
  EXPECT_EQ(M.SeriesGroupEnd[3], 99);
  EXPECT_EQ(M.RiskSteps, 14);
  EXPECT_EQ(M.WinPlanLampCount, 21);
  EXPECT_EQ(M.HasTwoRiskKeys, 1);
  EXPECT_EQ(M.HasRunningLights, 1);
  EXPECT_EQ(M.ReelCount, 0);
  EXPECT_EQ(M.RunLightCount, 10);
  EXPECT_EQ(M.SpecialGamesMax, 100);
  // The tall cabinet is seen from 400 at the nearest, so the start
  // distance 300 is raised to it.
  EXPECT_FLOAT_EQ(CameraDistanceMin, 400);
  EXPECT_FLOAT_EQ(CameraDistance, 400);
  // Each ladder value has to be a whole multiple of the stake of 20.
  for (int i = 0; i < M.RiskSteps; ++i) EXPECT_EQ(M.RiskValue[i] % M.Stake, 0) << i;
  // A collected step pays its value mod 1000 in cents and its thousands as
  // special games: the first half holds money only, the second games only.
  for (int i = 0; i < M.RiskSteps / 2; ++i) EXPECT_LT(M.RiskValue[i], 1000) << i;
  for (int i = M.RiskSteps / 2; i < M.RiskSteps; ++i) EXPECT_EQ(M.RiskValue[i] % 1000, 0) << i;
  for (int k = 1; k < M.RunLightCount; ++k) EXPECT_GT(M.RunLightWeight[k], M.RunLightWeight[k - 1]);
  // Every running-light value has a special-game step on the ladder.
  for (int k = 0; k < M.RunLightCount; ++k) {
    bool Found = false;
    // The whole division takes the special games out of a step: 5000 / 1000 gives 5, while a money
    // step below 1000 gives 0.
    for (int i = 0; i < M.RiskSteps; ++i) Found |= M.RiskValue[i] / 1000 == M.RunLightValue[k];
    EXPECT_TRUE(Found) << M.RunLightValue[k];
  }
}

// Indices into L count from 0, as the line numbers in these tests do. L is changed step by step
// and loaded again, so each edit stays in force for the loads after it.
TEST(MachineDefinition, LineForms) {
  DataFolder F;
  struct Case {
    size_t Line;
    const char *Text;
  };
  // Line 3.
  TStringList L = MinimalDefinition(true);
  // Each digit is a field of its own: "12" sets the risk ladder flag to 1 and the panel layout to
  // 2, "01" sets them to 0 and 1.
  L[3] = "12";
  Load(F, L);
  EXPECT_EQ(Machine.HasRiskLadder, 1);
  EXPECT_EQ(Machine.PanelLayout, 2);
  L[3] = "01";
  Load(F, L);
  EXPECT_EQ(Machine.HasRiskLadder, 0);
  EXPECT_EQ(Machine.PanelLayout, 1);
  // Line 4: display code 5 alone, then an unknown code.
  L[4] = "5";
  Load(F, L);
  EXPECT_EQ(Machine.HasReels, 1);
  EXPECT_EQ(Machine.ReelWindows, 5);
  EXPECT_FLOAT_EQ(Machine.ReelTilt, float(3 * 3.14159265358979323846 / 2));
  EXPECT_EQ(Machine.FirstReelRespin, 1);
  // An unknown display code leaves the window count from the load before, here the 5 set by code
  // 5. FirstReelRespin still changes: it was 1 for the lone "5" and is 0 with the second digit 0.
  L[4] = "70";
  Load(F, L);
  EXPECT_EQ(Machine.ReelWindows, 5);
  EXPECT_EQ(Machine.FirstReelRespin, 0);
  // Line 5 and 6.
  L[5] = "02";
  // The first digit decides about special games and the counter drum, the second selects the
  // counter rule. "21" gives both flags and rule 1; "02" below gives neither flag and rule 2.
  L[6] = "21";
  Load(F, L);
  EXPECT_EQ(Machine.IsLeverMachine, 0);
  EXPECT_EQ(Machine.HasSpecialGames, 1);
  EXPECT_EQ(Machine.SingleCounterDrum, 1);
  EXPECT_EQ(Machine.CounterRule1, 1);
  L[6] = "02";
  Load(F, L);
  EXPECT_EQ(Machine.HasSpecialGames, 0);
  EXPECT_EQ(Machine.SingleCounterDrum, 0);
  EXPECT_EQ(Machine.CounterRule1, 0);
  EXPECT_EQ(Machine.CounterRule2, 1);
  // Line 8.
  L[8] = "41231";
  Load(F, L);
  EXPECT_EQ(Machine.KeyCount, 4); // a disc machine keeps it
  EXPECT_EQ(Machine.ReelStartStagger, 240);
  EXPECT_EQ(Machine.ReelStartOrder, 3);
  EXPECT_EQ(Machine.RiskKeyOneSide, 1);
  // Lines 9, 10; jackpot digits; coin tray.
  L[9] = "24";
  L[10] = "20";
  // JackpotDigits follows the length of the written number, minus sign included, so "-40" gives 3
  // and "12000" below gives 5.
  L[20] = "-40";
  // Two pairs of edges become start and extent in tenths: 12 and 20 give 120 and (20 - 12) * 10 =
  // 80, 3 and 9 give 30 and 60.
  L[23] = "12", L[24] = "20", L[25] = "3", L[26] = "9";
  Load(F, L);
  EXPECT_FLOAT_EQ(Machine.ReelStep[0], 15);
  EXPECT_FLOAT_EQ(Machine.ReelStep[4], 15);
  EXPECT_FLOAT_EQ(Machine.ReelStep[1], 18);
  EXPECT_EQ(Machine.JackpotDigits, 3);
  EXPECT_EQ(Machine.TrayCoinArea[0], 120);
  EXPECT_EQ(Machine.TrayCoinArea[1], 80);
  EXPECT_EQ(Machine.TrayCoinArea[2], 30);
  EXPECT_EQ(Machine.TrayCoinArea[3], 60);
  L[20] = "12000";
  Load(F, L);
  EXPECT_EQ(Machine.JackpotDigits, 5);
}

TEST(MachineDefinition, BetLineCorrectsTheBetStep) {
  DataFolder F;
  TStringList L = MinimalDefinition(true);
  // Allows steps 6 to 8 first. The shorter line loaded next writes only steps 1 to 5, so these
  // three must survive it.
  L[93] = "00000111";
  Load(F, L);
  // Step 2 is not allowed by the next line, so the load moves it to the lowest allowed step, 3.
  // PrevBetStep follows to 3 although its own value 7 is still allowed.
  Machine.BetStep = 2;
  Machine.PrevBetStep = 7;
  L[93] = "00110";
  Load(F, L);
  EXPECT_EQ(Machine.BetStepAllowed[3], 1);
  EXPECT_EQ(Machine.BetStepAllowed[4], 1);
  EXPECT_EQ(Machine.BetStepAllowed[5], 0);
  for (int s = 6; s <= 8; ++s) EXPECT_EQ(Machine.BetStepAllowed[s], 1) << "unchanged beyond the line";
  EXPECT_EQ(Machine.LowBetSteps, 1);
  EXPECT_EQ(Machine.BetStep, 3);
  EXPECT_EQ(Machine.PrevBetStep, 3);
  // Step 4 is allowed, so the load leaves both it and the previous step alone.
  Machine.BetStep = 4;
  Machine.PrevBetStep = 7;
  Load(F, L);
  EXPECT_EQ(Machine.BetStep, 4);
  EXPECT_EQ(Machine.PrevBetStep, 7);
  // A bet step out of 1..8 (a damaged state file) counts as none.
  Machine.BetStep = 200;
  Load(F, L);
  EXPECT_EQ(Machine.BetStep, 3);
}

TEST(MachineDefinition, RiskLampLayoutsAndKeys) {
  DataFolder F;
  TStringList L = MinimalDefinition(true);
  L[134] = "0"; // 16 lamps of three lines
  // With three lines to a lamp, this is z of lamp 2 and the line below is x of lamp 15. A lamp
  // counts as a step once one of its coordinates is off 0, which makes two steps.
  L[135 + 3 * 2 + 2] = "4";
  L[135 + 3 * 15] = "-1";
  Load(F, L);
  EXPECT_EQ(Machine.RiskSteps, 2);
  EXPECT_FLOAT_EQ(Machine.RiskLampZ[2], 4);
  L[134] = "0.0"; // 24 lamps of two lines at z = 0
  Load(F, L);
  EXPECT_FLOAT_EQ(Machine.RiskLampX[4], 4);  // line 143
  EXPECT_FLOAT_EQ(Machine.RiskLampY[22], -1); // line 180
  EXPECT_FLOAT_EQ(Machine.RiskLampZ[4], 0);
  EXPECT_EQ(Machine.RiskSteps, 2);
  // Keys: 1..3 placed, 4 and 5 just off 0; key 7 exactly 0.1 is absent.
  L = MinimalDefinition(true);
  for (int i = 0; i < 3; ++i) L[308 + 2 * i] = "5";
  L[308 + 2 * 3] = "0.005";
  L[308 + 2 * 6] = "0.1";
  L[309 + 2 * 7] = "-0.2";
  Load(F, L);
  EXPECT_EQ(Machine.KeyCount, 3);
  EXPECT_EQ(Machine.HasTwoRiskKeys, 0);
  EXPECT_EQ(Machine.HasStartKey, 1);
  // Reels: only placed reels count on a lever machine.
  L[373] = "1", L[377] = "0.2", L[384] = "0.1";
  Load(F, L);
  EXPECT_EQ(Machine.ReelCount, 2);
}

// The nudge block grows with NudgeMax and pushes the last block down. From NudgeMax 1 on, the last
// block starts at 778 + 4 * NudgeMax, so at 786 for 2; with NudgeMax 0 the nudge lines are absent
// and it starts at 775.
TEST(MachineDefinition, NudgeBlockMovesTheLastBlock) {
  DataFolder F;
  TStringList L = MinimalDefinition(true);
  // NudgeMax 2: lamps 770..778, WinEndsNudging 780, weights 781..783,
  // step 784, the last block from 786.
  L.assign(L.begin(), L.begin() + 769);
  // The last block has 35 lines: ten for light, camera and other values, then 25 risk tones.
  L.resize(786 + 35, "0");
  L[769] = "2";
  L[770] = "7", L[778] = "9";
  L[779] = "label";
  L[780] = "true";
  // The file holds single weights, and the reader adds them up: 5, 5 + 3 = 8, 8 + 2 = 10.
  L[781] = "5", L[782] = "3", L[783] = "2";
  L[784] = "-40";
  L[785] = "label";
  // One number serves red, green and blue alike; alpha is not part of it and is 0.
  L[786 + 3] = "0.8";
  L[786 + 4] = "0.25";
  L[786 + 5] = "FALSE";
  L[786 + 6] = "150", L[786 + 7] = "300";
  L[786 + 10] = "22050"; // tone of position 0
  // Outside the file's range of 150 to 300, so the load pulls it down to 300. The second load
  // further down starts from 100 and raises it to 150.
  CameraDistance = 320;
  Load(F, L);
  EXPECT_FLOAT_EQ(NudgeSetup.NudgeLampX[0], 7);
  EXPECT_FLOAT_EQ(NudgeSetup.NudgeLampZ[2], 9);
  EXPECT_TRUE(NudgeSetup.WinEndsNudging);
  EXPECT_EQ(NudgeSetup.NudgeWeight[0], 5);
  EXPECT_EQ(NudgeSetup.NudgeWeight[1], 8);
  EXPECT_EQ(NudgeSetup.NudgeWeight[2], 10);
  EXPECT_EQ(NudgeSetup.NudgeCountStepMs, -40);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.R, 0.8f);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.B, 0.8f);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.A, 0.0f);
  EXPECT_FLOAT_EQ(MachineLight.LightAmbient.G, 0.25f);
  // Position 0 is stored at index 1, so the 25 tones fill RiskTone[1] to RiskTone[25].
  EXPECT_EQ(Machine.RiskTone[1], 22050);
  EXPECT_FLOAT_EQ(CameraDistance, 300);
  CameraDistance = 100;
  Load(F, L);
  EXPECT_FLOAT_EQ(CameraDistance, 150);
}

TEST(MachineDefinition, BrokenDefinitionsAreRefusedAtTheirLine) {
  DataFolder F;
  struct Case {
    const char *What;
    size_t Line;
    const char *Text;
    int32_t Expected;
  };
  // Each row damages a single line of an otherwise valid definition, and the reader has to report
  // that very line. Limits apply to the stored value, not only to the text: a coin tray of 4000 is
  // a valid number, but 40000 in tenths does not fit a SmallInt.
  const Case Cases[] = {
      {"empty line for a ShortInt", 11, "", 11},
      {"a word for a Word", 12, "twelve", 12},
      {"missing digit 2 on line 3", 3, "1", 3},
      {"missing digit 4 on line 8", 8, "301", 8},
      {"a Byte of 256", 38, "256", 38},
      {"a Word of 65536", 12, "65536", 12},
      {"an Integer beyond 32 bits", 20, "2147483648", 20},
      {"a Count below 0", 128, "-1", 128},
      {"a bet line of 9 characters", 93, "111111111", 93},
      {"a hold line of 4 characters", 94, "1111", 94},
      {"NudgeMax 16", 769, "16", 769},
      {"ReelSymbols 0", 9, "0", 9},
      {"ReelSymbols 25", 10, "25", 10},
      {"a reel start stagger below 0", 8, "3-500", 8},
      {"a coin tray beyond SmallInt in tenths", 23, "4000", 23},
      {"a Number beyond Single", 96, "1e39", 96},
      {"nan", 96, "nan", 96},
      {"inf", 96, "inf", 96},
      {"a hexadecimal float", 96, "0x1p3", 96},
      {"a decimal comma", 96, "0,5", 96},
      {"a win-plan lamp shape of 3", 188, "3", 188},
      {"a series group end of 12", 124, "12", 124},
      {"an outer strip value of 25600", 433, "25600", 433},
      {"a middle strip value of 256", 457, "256", 457},
      {"a word for a Bool", 67, "yes", 67},
  };
  for (const Case &C : Cases) {
    // Built anew for each row, so that damage from one case cannot hide the next.
    TStringList L = MinimalDefinition(true);
    L[C.Line] = C.Text;
    std::string Msg;
    EXPECT_EQ(ErrorLine(F, L, &Msg), C.Expected) << C.What;
    EXPECT_NE(Msg.find("Machines\\TEST.txt"), std::string::npos) << Msg;
    EXPECT_NE(Msg.find("line " + std::to_string(C.Expected + 1) + ":"), std::string::npos) << Msg;
  }
  // The quoted text of a damaged line is shown escaped.
  TStringList L = MinimalDefinition(true);
  // Holds a real escape character, which could act on a terminal if the message were printed raw.
  // The message must spell it out as the four characters \x1B.
  L[12] = "1\x1B[2J2";
  std::string Msg;
  EXPECT_EQ(ErrorLine(F, L, &Msg), 12);
  EXPECT_NE(Msg.find("\"1\\x1B[2J2\" is not a whole number"), std::string::npos) << Msg;
  // One line short: the last tone is missing.
  L = MinimalDefinition(true);
  // With NudgeMax 0 the definition has 810 lines, 0 to 809, so the missing line is reported at
  // index 809.
  L.resize(809);
  EXPECT_EQ(ErrorLine(F, L), 809);
  // A cumulative nudge weight beyond an Integer (NudgeMax 1: weights at
  // lines 778 and 779).
  L = MinimalDefinition(true);
  L[769] = "1";
  // Each weight fits an Integer, only their sum does not, so the error belongs to the second
  // weight. The list is also too short for NudgeMax 1, which needs 817 lines; the sum must be
  // refused before the reader gets to that end.
  L[778] = "2147483647";
  L[779] = "1";
  EXPECT_EQ(ErrorLine(F, L), 779);
  // Values that stay within their limits load.
  L = MinimalDefinition(true);
  // The highest accepted values next to the refused ones above, together with blanks around a
  // number, a plus sign and an exponent.
  L[124] = "99", L[433] = "25599", L[457] = "255", L[188] = "2", L[12] = " 65535 ", L[96] = "+1.5E-2";
  EXPECT_EQ(ErrorLine(F, L), -2);
  EXPECT_NEAR(Machine.StopAngleOffset, 0.015 * Rad, 1e-9);
  // A missing file names the file.
  MachineIndex = 0;
  // Only the list entry changes, no file is written. TryLoadMachineDefinition reports the failure
  // through its result and Error, where LoadMachineDefinition would throw.
  F.List[0] = "MISSING.txt";
  std::string Name, Error;
  EXPECT_FALSE(TryLoadMachineDefinition(Name, Error));
  EXPECT_NE(Error.find("Machines\\MISSING.txt"), std::string::npos);
}

TEST(MachineDefinition, RefusedDefinitionChangesNothing) {
  DataFolder F;
  TStringList Good = MinimalDefinition(true);
  Good[15] = "77";
  Good[93] = "0101";
  Load(F, Good);
  TStringList Bad = MinimalDefinition(false);
  Bad[15] = "12";
  // The damage sits almost at the end, after the changed coin limit and machine kind have been
  // read. The old values can only survive if the reader stores nothing in the globals before the
  // whole file has been accepted.
  Bad[800] = "x"; // a risk tone
  EXPECT_EQ(ErrorLine(F, Bad), 800);
  EXPECT_EQ(Machine.CoinLimit, 77);
  EXPECT_EQ(Machine.IsLeverMachine, 1);
  // Comes from "0101" in the good file, whose lowest allowed step is 2.
  EXPECT_EQ(Machine.BetStep, 2);
}

TEST(MachineDefinition, SecondLoadKeepsWhatTheFileDoesNotWrite) {
  DataFolder F;
  TStringList A = MinimalDefinition(true);
  A[4] = "2";
  A[93] = "11111111";
  A[94] = "11111";
  A[134] = "-3";
  A[135 + 2 * 20] = "5"; // risk lamp 20 x
  A[308 + 2 * 7] = "9";  // key 8: the lever's start key
  A.assign(A.begin(), A.begin() + 769);
  // Room for NudgeMax 1: the last block starts at 782 and takes 35 lines, 817 in total.
  A.resize(778 + 4 + 35, "0");
  A[769] = "1";
  A[777] = "1";    // WinEndsNudging
  A[778] = "4";    // weights
  A[779] = "6";
  A[780] = "50";   // step ms
  A[782 + 6] = "150", A[782 + 7] = "300";
  Load(F, A);
  // The checks after the second load only mean something if the first one stored 4 + 6 = 10, so
  // the test stops here otherwise.
  ASSERT_EQ(NudgeSetup.NudgeWeight[1], 10);
  // Stands for a game in progress. The definition has no line for these two, so a load must not
  // reset them.
  Machine.SpinAngle = 1.25f; // play state
  Machine.Credit = 450;

  TStringList B = MinimalDefinition(false); // a disc machine, NudgeMax 0
  B[4] = "9";
  // Selects the layout with 16 lamps, which does not reach lamp 20, so its x of 5 stays from the
  // first file. In the same way NudgeMax 0 leaves the nudge values alone, and the unknown display
  // code 9 keeps the five windows.
  B[134] = "0";
  Load(F, B);
  EXPECT_EQ(Machine.ReelWindows, 5);
  EXPECT_EQ(Machine.HasReels, 1);
  EXPECT_FLOAT_EQ(Machine.RiskLampX[20], 5);
  EXPECT_EQ(Machine.HoldKeys, 1);
  EXPECT_EQ(Machine.BetStepAllowed[8], 1);
  EXPECT_EQ(Machine.HasStartKey, 1);
  EXPECT_EQ(Machine.NeutralWall, 0);
  EXPECT_TRUE(NudgeSetup.WinEndsNudging);
  EXPECT_EQ(NudgeSetup.NudgeWeight[1], 10);
  EXPECT_EQ(NudgeSetup.NudgeCountStepMs, 50);
  EXPECT_FLOAT_EQ(Machine.SpinAngle, 1.25f);
  EXPECT_EQ(Machine.Credit, 450);
  // A disc machine's key 8 is its running-light key; a lever keeps the flag.
  B[308 + 2 * 7] = "9";
  Load(F, B);
  EXPECT_EQ(Machine.HasRunningLights, 1);
  B = MinimalDefinition(true);
  Load(F, B);
  EXPECT_EQ(Machine.HasRunningLights, 1);
  EXPECT_EQ(Machine.HasStartKey, 0);
}

TEST(MachineDefinition, NumbersIgnoreTheLocale) {
  DataFolder F;
  // A German locale writes decimal numbers with a comma; build one in the
  // temporary folder when the system has none.
  const char *Set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!Set) {
    std::string Cmd = "localedef -i de_DE -f UTF-8 '" + F.Dir.Path + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(Cmd.c_str()) == 0) {
      // LOCPATH makes the C library look for locales in the temporary folder, so it has to be set
      // before setlocale is tried again.
      setenv("LOCPATH", F.Dir.Path.c_str(), 1);
      Set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
  }
  if (!Set) GTEST_SKIP() << "no German locale";
  // Proves that the comma is really in force; without it the checks below would pass under any
  // locale.
  EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
  double V = 0;
  EXPECT_EQ(ParseNumberText("0.5", V), TNumberResult::Ok);
  EXPECT_DOUBLE_EQ(V, 0.5);
  EXPECT_EQ(ParseNumberText("0,5", V), TNumberResult::NotANumber);
  TStringList L = MinimalDefinition(true);
  L[98] = "-2.5e1";
  L[782] = "300.25";
  Load(F, L);
  EXPECT_FLOAT_EQ(Machine.SeriesLampZ, -25.0f);
  EXPECT_FLOAT_EQ(CameraDistanceMax, 300.25f);
  // The locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

TEST(MachineDefinition, NumberForms) {
  double D = 0;
  int64_t I = 0;
  for (const char *Bad : {"", " ", "nan", "NaN", "inf", "-Infinity", "0x10", "1e", ".", "1.2.3", "1 2", "e5"})
    EXPECT_EQ(ParseNumberText(Bad, D), TNumberResult::NotANumber) << Bad;
  // "1e-50" is too small for a Single but still accepted: the range check refuses large values,
  // not tiny ones.
  for (const char *Good : {"1", "1.", ".5", "+3", " 7 ", "1e-50", "3.4e38"})
    EXPECT_EQ(ParseNumberText(Good, D), TNumberResult::Ok) << Good;
  EXPECT_EQ(ParseNumberText("3.5e38", D), TNumberResult::OutOfRange);
  // The largest Single as it is usually written rounds to it.
  EXPECT_EQ(ParseNumberText("-3.4028235e38", D), TNumberResult::Ok);
  // The text lies slightly above the largest Single, so the limit has to apply after rounding. One
  // more in the last digit, 3.4028236e38, is past the rounding point and is refused.
  EXPECT_EQ(float(D), -FLT_MAX);
  EXPECT_EQ(ParseNumberText("3.4028236e38", D), TNumberResult::OutOfRange);
  // Too large even for a double, and still reported as out of range, not as a malformed number.
  EXPECT_EQ(ParseNumberText("1e400", D), TNumberResult::OutOfRange);
  for (const char *Bad : {"", "-", "1.0", "0x10", "1e3", "12a"})
    EXPECT_EQ(ParseIntegerText(Bad, I), TNumberResult::NotANumber) << Bad;
  EXPECT_EQ(ParseIntegerText(" -42 ", I), TNumberResult::Ok);
  EXPECT_EQ(I, -42);
  EXPECT_EQ(ParseIntegerText("99999999999999999999999", I), TNumberResult::OutOfRange);
}
