// The game's defaults, the machine switch, the wall picture, the saved
// camera pose and the reset of the play state when play starts.
#include <cmath>
#include "engine/u_random.h"
#include "game/play_fixture.h"

namespace {

using gametest::DataFolder;
using gametest::MinimalDefinition;
using gametest::PlayFixture;

// Index 7 lies past the five list entries, so SwitchMachine falls back to entry 0, the only one
// whose definition is written here. MachineIndex itself is corrected to 0, not just the file that
// gets read.
TEST(MachineSwitch, AnIndexBeyondTheListLoadsTheFirstMachine) {
  DataFolder F("A.txt");
  F.List = {"A.txt", "B.txt", "C.txt", "D.txt", "E.txt"};
  TStringList L = MinimalDefinition(false);
  L[2] = "Erster Automat";
  F.WriteDefinition(L, 0);
  MachineIndex = 7;
  TMainGame Game;
  Game.SwitchMachine();
  EXPECT_EQ(MachineIndex, 0);
  EXPECT_EQ(Machine.IsLeverMachine, 0);
  EXPECT_FLOAT_EQ(CameraDistanceMax, 300.0f);
}

// The first switch loads a lever machine, which gives IsLeverMachine a value that can be seen to
// survive. The failed switch throws before the loaded machine is touched, but MachineIndex keeps
// the requested 1 and is not rolled back, so after the exception index and machine data no longer
// belong together.
TEST(MachineSwitch, AMissingDefinitionIsRaisedAndChangesNothing) {
  DataFolder F("A.txt");
  F.List = {"A.txt", "B.txt"};
  F.WriteDefinition(MinimalDefinition(true), 0);
  MachineIndex = 0;
  TMainGame Game;
  Game.SwitchMachine();
  ASSERT_EQ(Machine.IsLeverMachine, 1);
  MachineIndex = 1;
  EXPECT_THROW(Game.SwitchMachine(), EMachineDefinitionError);
  EXPECT_EQ(MachineIndex, 1);
  EXPECT_EQ(Machine.IsLeverMachine, 1);
}

// The name comes from the current machine list entry: TEST.txt gives TEST.K7G if such a picture
// exists, otherwise 000WAL.K7G. NeutralWall is decided before either of them.
TEST(WallPicture, OwnPictureDefaultAndNeutralWall) {
  DataFolder F("TEST.txt");
  Machine.NeutralWall = 0;
  EXPECT_EQ(WallPictureName(), "000WAL.K7G") << "no picture of its own";
  Machine.NeutralWall = 1;
  EXPECT_EQ(WallPictureName(), "NEUTRAL.K7G");
  // The graphics folder is found whatever the case of its name.
  ASSERT_TRUE(platform::CreateDirectories("graphics"));
  // One byte of content is enough, since only the presence of the picture counts. The lower-case
  // name on disk must still match the upper-case name that is returned.
  ASSERT_TRUE(platform::WriteFileAtomic("graphics/test.k7g", "x", 1));
  EXPECT_EQ(WallPictureName(), "NEUTRAL.K7G") << "a neutral wall whether or not it has one";
  Machine.NeutralWall = 0;
  EXPECT_EQ(WallPictureName(), "TEST.K7G");
  // Entries too short to have a name, or no entry at all.
  F.List = {".txt"};
  EXPECT_EQ(WallPictureName(), "000WAL.K7G");
  // The list has one entry, so index 3 points past its end and must yield the default picture
  // rather than read there.
  MachineIndex = 3;
  EXPECT_EQ(WallPictureName(), "000WAL.K7G");
}

TEST(Defaults, InitDefaultsSetsCameraLimitsLightAndScript) {
  gametest::ResetGame();
  // Every value is first set to something other than its default, so that each check below proves
  // a write by InitDefaults.
  CameraYawMin = CameraYawMax = CameraPitchMin = CameraPitchMax = 1;
  CameraDistanceMin = CameraDistanceMax = 1;
  SavedCamera[0] = SavedCamera[1] = 5;
  Machine.SpinAngle = 2.5f;
  Machine.PresetScript = {"1", "2"};
  MachineLight = TMachineLight{};
  TMainGame Game;
  Game.InitDefaults();
  // Saved poses are whole thousandths: 300000 / 1000 gives the distance of 300 that
  // ApplySavedCamera sets below.
  EXPECT_EQ(SavedCamera[0], 300000);
  EXPECT_EQ(SavedCamera[1], 0);
  EXPECT_FLOAT_EQ(CameraYawMin, -33);
  EXPECT_FLOAT_EQ(CameraYawMax, 33);
  EXPECT_FLOAT_EQ(CameraPitchMax, 17);
  EXPECT_FLOAT_EQ(CameraPitchMin, -17);
  EXPECT_FLOAT_EQ(CameraDistanceMax, 300);
  EXPECT_FLOAT_EQ(CameraDistanceMin, 150);
  EXPECT_EQ(Machine.SpinAngle, 0);
  EXPECT_TRUE(Machine.PresetScript.empty());
  EXPECT_FLOAT_EQ(MachineLight.LightDirection[1], -45.9f);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.G, 1.0f);
  EXPECT_FLOAT_EQ(MachineLight.LightDiffuse.A, 0.0f);
  EXPECT_FLOAT_EQ(MachineLight.LightAmbient.B, 0.5f);
  Game.ApplySavedCamera();
  EXPECT_FLOAT_EQ(CameraDistance, 300);
  EXPECT_FLOAT_EQ(CameraYaw, 0);
}

TEST(Defaults, SavedCameraPoseIsDividedWithoutClamping) {
  SavedCamera[0] = 250000;
  SavedCamera[1] = -12000;
  SavedCamera[2] = 5500;
  SavedCamera[3] = 1;
  TMainGame Game;
  Game.ApplySavedCamera();
  EXPECT_FLOAT_EQ(CameraDistance, 250.0f);
  EXPECT_FLOAT_EQ(CameraYaw, -12.0f);
  EXPECT_FLOAT_EQ(CameraPitch, 5.5f);
  EXPECT_FLOAT_EQ(CameraRoll, 0.001f);
  // 90000 / 1000 = 90 is far outside the default yaw limits of -33 to 33 and is still taken over
  // as it is.
  SavedCamera[1] = 90000;
  Game.ApplySavedCamera();
  EXPECT_FLOAT_EQ(CameraYaw, 90.0f) << "the limits are kept by the camera keys, not here";
  // The pose lives in globals, so the defaults are put back for the tests that run after this one.
  Game.InitDefaults();
  Game.ApplySavedCamera();
}

class SessionTest : public PlayFixture {};

TEST_F(SessionTest, NewSessionResetsThePlayStateOnly) {
  TMachine &M = Machine;
  // Position times step, in degrees, gives the angle expected below in radians: 5 * 15 = 75 for
  // reel 0 and 3 * 22.5 = 67.5 for reel 2.
  M.ReelPosition[0] = 5;
  M.ReelStep[0] = 15;
  M.ReelPosition[2] = 3;
  M.ReelStep[2] = 22.5f;
  M.Credit = M.DisplayedCredit = 1230;
  M.SpecialGames = M.DisplayedSpecialGames = 12;
  M.Jackpot = 999;
  M.BetStep = 3;
  M.SeriesLampLit[4] = 1;
  for (uint8_t &H : M.Hover) H = 1;
  M.HoverCoinSlot = M.HoverCashout = M.HoverBetCoin = M.HoverLever = M.BetLineHovered = 1;
  M.Phase = 120;
  M.PayingOut = M.ReelsStopped = M.JackpotWon = M.HoldsAllowed = 1;
  M.Lost = M.Won = M.Balance = M.LastWin = 40;
  M.RunLightLit = 3;
  M.RunLightRunning = 255;
  M.PresetCursor = 9;
  M.TrayCoins = 17;
  M.ForcedPayout = 1;
  for (uint32_t &D : M.DueTime) D = 77;
  for (uint8_t &S : M.ReelStoppable) S = 1;
  NudgeSetup.Nudging = NudgeSetup.NudgesLeft = NudgeSetup.NudgesShown = 2;
  NudgeSetup.NudgeMoving[4] = 1;
  NudgeSetup.NudgeAnimAngle[4] = 3;
  NudgeSetup.NudgeTarget[4] = 2;
  NewHiscore = 1;
  // The win plan follows the special-game counter.
  M.WinPlanEntry[0] = 1;
  // With SpecialGames at 12, the lamp numbered 12 must light and the one numbered 11, lit
  // beforehand, must go out.
  M.WinPlanLampNumber[0] = 12;
  M.WinPlanEntry[1] = 1;
  M.WinPlanLampNumber[1] = 11;
  M.WinPlanLampLit[1] = 1;
  Clock.DayMs = 5 * 3600 * 1000 + 1234;
  // Sets FrameTick from the scripted clock, which the due time checked below is counted from.
  Frame(16);

  Game.NewSession();

  // Reseeded from the time of day, then all 255 tray coins scattered with
  // three draws each.
  const uint32_t SeedAfter = RandSeed;
  // SeedAfter has to be saved before this line overwrites the seed. The replay makes 255 * 3 = 765
  // draws, so one Random call more or less in NewSession breaks the comparison.
  RandSeed = Clock.DayMs;
  for (int i = 0; i < 255 * 3; ++i) Random(1);
  EXPECT_EQ(SeedAfter, RandSeed) << "reseeded from the time of day";
  EXPECT_FLOAT_EQ(M.ReelAngle[0], float(75.0 * 3.14159265358979323846 / 180.0));
  EXPECT_FLOAT_EQ(M.ReelAngle[2], float(67.5 * 3.14159265358979323846 / 180.0));
  EXPECT_EQ(M.Phase, 0);
  // Of the due times, entries 0 to 3 are cleared, entry 4 is set one second ahead of the current
  // frame, and entry 5 keeps its 77.
  EXPECT_EQ(M.DueTime[4], FrameTick + 1000);
  EXPECT_EQ(M.DueTime[5], 77u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(M.DueTime[i], 0u);
  for (int i = 0; i <= 24; ++i) EXPECT_EQ(M.Hover[i], 0) << i;
  EXPECT_EQ(M.Hover[25], 1) << "the reel hovers of the likelihood calculation stay";
  // Each of these flags was set to 1 above, so one left uncleared would make the sum differ from
  // 0.
  EXPECT_EQ(M.HoverCoinSlot + M.HoverCashout + M.HoverBetCoin + M.HoverLever + M.BetLineHovered, 0);
  EXPECT_EQ(M.PayingOut + M.ReelsStopped + M.JackpotWon + M.HoldsAllowed + M.ForcedPayout, 0);
  EXPECT_EQ(M.Lost + M.Won + M.Balance + M.LastWin, 0);
  // The two running-light fields have different idle values: 255 for the lit position, 0 for the
  // running flag.
  EXPECT_EQ(M.RunLightLit, 255);
  EXPECT_EQ(M.RunLightRunning, 0);
  // The cursor restarts at 4, not at 0.
  EXPECT_EQ(M.PresetCursor, 4);
  EXPECT_EQ(M.TrayCoins, 0);
  for (uint8_t S : M.ReelStoppable) EXPECT_EQ(S, 0);
  EXPECT_EQ(NudgeSetup.Nudging + NudgeSetup.NudgesLeft + NudgeSetup.NudgesShown, 0);
  EXPECT_EQ(NudgeSetup.NudgeMoving[4], 0);
  EXPECT_EQ(NudgeSetup.NudgeAnimAngle[4], 0);
  EXPECT_EQ(NudgeSetup.NudgeTarget[4], 0);
  EXPECT_EQ(NewHiscore, 0);
  EXPECT_EQ(M.WinPlanLampLit[0], 1);
  EXPECT_EQ(M.WinPlanLampLit[1], 0);
  // What the state file and the preset gave stays.
  EXPECT_EQ(M.Credit, 1230);
  EXPECT_EQ(M.DisplayedCredit, 1230);
  EXPECT_EQ(M.SpecialGames, 12);
  EXPECT_EQ(M.Jackpot, 999);
  EXPECT_EQ(M.BetStep, 3);
  EXPECT_EQ(M.SeriesLampLit[4], 1);
}

// The fixture loads no models, so NewSession has to get through its lever branch without them and
// still return the lever and the coin animation to rest.
TEST_F(SessionTest, ALeverSessionWithEmptyModelSlots) {
  Machine.IsLeverMachine = 1;
  Machine.LeverAngle = 40;
  Machine.PlayCoinAnim = 0.5f;
  Game.NewSession();
  EXPECT_EQ(Machine.LeverAngle, 0);
  EXPECT_EQ(Machine.PlayCoinAnim, 0);
}

} // namespace
