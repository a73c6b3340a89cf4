// Keys, lamp panels and hover flags on recorded draws: a ray through a key
// sets its flag and nothing else, holds toggle once per press, keys and
// lamps light and blink by the machine's state, and lamp counts beyond the
// panels' arrays are clamped.
#include "render/render_fixture.h"
#include <functional>

namespace {

constexpr float LitKeyU = 0.1953125f, DarkKeyU = 0.001953125f;

class KeysTest : public rendertest::RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    TMachine &M = Machine;
    for (int i = 0; i < 9; ++i) {
      M.KeyX[i] = 10.0f * float(i + 1);
      M.KeyY[i] = 0;
    }
    M.KeyZ = 0;
    TNudgeSetup &N = NudgeSetup;
    for (int i = 0; i < 16; ++i) {
      N.NudgeLampX[i] = 10.0f * float(i + 1);
      N.NudgeLampY[i] = 20;
    }
    for (int i = 0; i < 5; ++i) {
      N.NudgeUpX[i] = N.NudgeDownX[i] = 10.0f * float(i + 1);
      N.NudgeUpY[i] = 40;
      N.NudgeDownY[i] = -40;
    }
    FrameTick = 400; // the blink is on
  }
  void ClearFlags() {
    TMachine &M = Machine;
    for (auto &H : M.Hover)
      H = 0;
    M.HoverBetCoin = M.HoverCoinSlot = M.HoverLever = M.HoverCashout = 0;
  }
  // After one frame of Render with the ray at (X, Y), exactly the flag
  // Flag is set (-1: HoverBetCoin; -2: none).
  void ExpectOnly(const std::function<void()> &Render, float X, float Y, int Flag, const char *What) {
    ClearFlags();
    AimAt(X, Y);
    Render();
    TMachine &M = Machine;
    for (int i = 0; i < 30; ++i)
      EXPECT_EQ(M.Hover[i], i == Flag ? 1 : 0) << What << ": flag " << i;
    EXPECT_EQ(M.HoverBetCoin, Flag == -1 ? 1 : 0) << What;
    EXPECT_EQ(M.HoverCoinSlot + M.HoverLever + M.HoverCashout, 0) << What;
  }
  void SetUpLever() {
    TMachine &M = Machine;
    M.IsLeverMachine = 1;
    M.KeyCount = 3;
    M.ReelCount = 3;
    M.HasRiskLadder = 1;
    M.HasTwoRiskKeys = 1;
    M.HasStartKey = 1;
    M.HasCreditDisplay = 1;
    M.Phase = 30;
    NudgeSetup.NudgeMax = 2;
  }
  void Press(bool Down) {
    HoldButton(0, Down);
    Poll();
  }
};

TEST_F(KeysTest, ARayThroughALeverKeySetsItsFlagAndNothingElse) {
  SetUpLever();
  auto Render = [this] {
    Game.RenderLeverKeys();
    Game.RenderNudge();
  };
  for (int i = 0; i < 3; ++i)
    ExpectOnly(Render, Machine.KeyX[i], 0, i, "reel key");
  ExpectOnly(Render, Machine.KeyX[5], 0, 5, "first risk key");
  ExpectOnly(Render, Machine.KeyX[6], 0, 6, "second risk key");
  ExpectOnly(Render, Machine.KeyX[7], 0, 7, "start key");
  ExpectOnly(Render, Machine.KeyX[8], 0, -1, "bet key");
  ExpectOnly(Render, NudgeSetup.NudgeLampX[0], 20, 8, "END NUDGE");
  ExpectOnly(Render, NudgeSetup.NudgeLampX[1], 20, -2, "a nudge lamp");
  for (int i = 0; i < 3; ++i) {
    ExpectOnly(Render, NudgeSetup.NudgeUpX[i], 40, 9 + i, "NUDGE UP");
    ExpectOnly(Render, NudgeSetup.NudgeDownX[i], -40, 14 + i, "NUDGE DOWN");
  }
  ExpectOnly(Render, -500, 0, -2, "nothing");
}

TEST_F(KeysTest, ARayThroughADiscKeySetsItsFlagsAndNothingElse) {
  TMachine &M = Machine;
  M.HasRiskLadder = 1;
  M.HasRunningLights = 1;
  auto Render = [this] { Game.RenderDiscKeys(); };
  M.KeyCount = 3;
  for (int r = 0; r < 3; ++r)
    ExpectOnly(Render, M.KeyX[r], 0, r, "stop key of three");
  ExpectOnly(Render, M.KeyX[5], 0, 5, "risk key");
  ExpectOnly(Render, M.KeyX[6], 0, -2, "no second risk key");
  ExpectOnly(Render, M.KeyX[7], 0, 7, "extra key");
  // Two stop keys: the second one stops reels 2 and 3.
  M.KeyCount = 2;
  ExpectOnly(Render, M.KeyX[0], 0, 0, "first of two");
  ClearFlags();
  AimAt(M.KeyX[1], 0);
  Render();
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(M.Hover[i], i == 1 || i == 2 ? 1 : 0) << i;
  // One stop key reports every stoppable reel.
  M.KeyCount = 1;
  M.ReelStoppable[0] = 1;
  M.ReelStoppable[2] = 1;
  ClearFlags();
  AimAt(M.KeyX[0], 0);
  Render();
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(M.Hover[i], i == 0 || i == 2 ? 1 : 0) << i;
  ExpectCell(Draws().back(), 0.1875f, 0.1875f, 0.388671875f, 0.810546875f);
  M.KeyCount = 4; // no stop keys
  ExpectOnly(Render, M.KeyX[0], 0, -2, "four keys");
}

TEST_F(KeysTest, AClickTogglesAHoldOncePerPressAndOnlyBeforeTheGame) {
  SetUpLever();
  TMachine &M = Machine;
  M.Phase = 5;
  M.HoldKeys = 1;
  M.HoldsAllowed = 1;
  AimAt(M.KeyX[1], 0);
  Press(true);
  Game.RenderLeverKeys();
  EXPECT_EQ(M.Hover[20], 1);
  EXPECT_TRUE(Playing(15));
  StopSounds();
  MouseLatch = 1; // still held at the next frame
  Game.RenderLeverKeys();
  EXPECT_EQ(M.Hover[20], 1);
  EXPECT_FALSE(Playing(15));
  Press(false);
  MouseLatch = 0;
  Game.RenderLeverKeys();
  Press(true);
  Game.RenderLeverKeys();
  EXPECT_EQ(M.Hover[20], 0);
  // Not once the game runs, nor without holds.
  MouseLatch = 0;
  M.Phase = 10;
  Game.RenderLeverKeys();
  EXPECT_EQ(M.Hover[20], 0);
  M.Phase = 5;
  M.HoldsAllowed = 0;
  Game.RenderLeverKeys();
  EXPECT_EQ(M.Hover[20], 0);
  // Holding the last unheld reel releases every hold in the same frame.
  M.HoldsAllowed = 1;
  M.Hover[19] = M.Hover[21] = 1;
  Game.RenderLeverKeys();
  for (int i = 19; i <= 24; ++i)
    EXPECT_EQ(M.Hover[i], 0) << i;
  Press(false);
}

TEST_F(KeysTest, HoldKeysBlinkWhileHoldsMayBeChosen) {
  SetUpLever();
  TMachine &M = Machine;
  M.HasRiskLadder = M.HasStartKey = M.HasCreditDisplay = 0;
  M.HoldKeys = 1;
  M.HoldsAllowed = 1;
  M.Phase = 5;
  M.BetStep = M.PrevBetStep = 2;
  auto Lit = [this](int i) {
    ClearDraws();
    Game.RenderLeverKeys();
    return Draws()[size_t(i)].OffsetU() == LitKeyU;
  };
  FrameTick = 400;
  EXPECT_TRUE(Lit(0));
  FrameTick = 600;
  EXPECT_FALSE(Lit(0));
  FrameTick = 800;
  // One unheld key left: no blinking; the held keys stay lit.
  M.Hover[19] = M.Hover[20] = 1;
  EXPECT_TRUE(Lit(0));
  EXPECT_FALSE(Lit(2));
  // After a change of the bet step they stay dark unless holds survive it.
  M.PrevBetStep = 3;
  EXPECT_FALSE(Lit(0));
  M.HoldsSurviveBetChange = 1;
  EXPECT_TRUE(Lit(0));
  // From Phase 30 on only held keys are lit; in the gamble ladder all.
  M.HoldsSurviveBetChange = 0;
  M.PrevBetStep = 2;
  M.Hover[19] = M.Hover[20] = 0;
  M.Phase = 30;
  EXPECT_FALSE(Lit(0));
  M.Phase = 105;
  M.PrevBetStep = 3;
  EXPECT_TRUE(Lit(1));
  ExpectCell(Draws()[1], 0.1875f, 0.1875f, LitKeyU, 0.810546875f);
  EXPECT_FLOAT_EQ(Draws()[1].X(), M.KeyX[1]);
  EXPECT_EQ(DarkKeyU, 0.001953125f);
}

TEST_F(KeysTest, RiskStartAndBetKeysLightByState) {
  SetUpLever();
  TMachine &M = Machine;
  M.KeyCount = 1;
  M.RiskSteps = 10;
  M.Phase = 5;
  M.Bet = 20;
  M.DisplayedCredit = 20;
  M.RiskPos = -2; // lower half
  Game.RenderLeverKeys();
  ASSERT_EQ(Draws().size(), 5u);
  EXPECT_FLOAT_EQ(Draws()[1].OffsetU(), 0.58203125f);
  EXPECT_FLOAT_EQ(Draws()[2].OffsetU(), 0.388671875f);
  ExpectCell(Draws()[3], 0.18640625f, 0.18640625f, 0.19585937f, 0.06304687f);
  ExpectCell(Draws()[4], 0.18640625f, 0.18640625f, 0.19585937f, 0.25640625f);
  M.RiskPos = -7; // upper half
  M.DisplayedCredit = 0;
  ClearDraws();
  Game.RenderLeverKeys();
  EXPECT_FLOAT_EQ(Draws()[1].OffsetU(), 0.388671875f);
  EXPECT_FLOAT_EQ(Draws()[2].OffsetU(), 0.58203125f);
  EXPECT_FLOAT_EQ(Draws()[3].OffsetU(), 0.0025f);
  EXPECT_FLOAT_EQ(Draws()[4].OffsetU(), 0.0025f);
  // One risk key: lit on a positive position with RiskKeyOneSide, on any
  // position without.
  M.HasTwoRiskKeys = 0;
  M.RiskKeyOneSide = 1;
  ClearDraws();
  Game.RenderLeverKeys();
  EXPECT_FLOAT_EQ(Draws()[1].OffsetU(), 0.388671875f);
  M.RiskKeyOneSide = 0;
  ClearDraws();
  Game.RenderLeverKeys();
  EXPECT_FLOAT_EQ(Draws()[1].OffsetU(), 0.58203125f);
}

TEST_F(KeysTest, NudgeKeysAndLamps) {
  SetUpLever();
  TNudgeSetup &N = NudgeSetup;
  N.NudgeMax = 4;
  N.NudgesLeft = 2;
  N.NudgesShown = 3;
  N.Nudging = 1;
  Game.RenderNudge();
  // END NUDGE, four lamps, three reels with up and down keys.
  ASSERT_EQ(Draws().size(), 1u + 4u + 6u);
  ExpectCell(Draws()[0], 0.1875f, 0.1875f, 0.44921875f, 0.1953125f);
  for (int i = 1; i <= 4; ++i)
    ExpectCell(Draws()[size_t(i)], 0.08289062f, 0.08289062f, 0.8950781f, i <= 2 ? 0.09039062f : 0.0025f);
  ExpectCell(Draws()[5], 0.18640625f, 0.18640625f, 0.44976562f, 0.81109375f);
  Machine.Phase = 44; // the count runs up: NudgesShown
  FrameTick = 600;    // blink off
  ClearDraws();
  Game.RenderNudge();
  EXPECT_FLOAT_EQ(Draws()[3].OffsetV(), 0.09039062f);
  EXPECT_FLOAT_EQ(Draws()[4].OffsetV(), 0.0025f);
  EXPECT_FLOAT_EQ(Draws()[0].OffsetV(), 0.001953125f);
  EXPECT_FLOAT_EQ(Draws()[5].OffsetV(), 0.6196875f);
  // Without END NUDGE its flag is never written; a key without a place
  // is not drawn; lamps beyond the array are not drawn.
  N.WinEndsNudging = true;
  N.NudgeUpX[1] = 0.05f;
  N.NudgeMax = 40;
  Machine.Hover[8] = 5;
  AimAt(N.NudgeLampX[0], 20);
  ClearDraws();
  Game.RenderNudge();
  EXPECT_EQ(Machine.Hover[8], 5);
  EXPECT_EQ(Draws().size(), 15u + 5u);
}

TEST_F(KeysTest, WinPlanCellsBySizeAndClampedCounts) {
  TMachine &M = Machine;
  M.WinPlanLampLit[8] = 1;
  M.LampTextureAlpha = 1;
  M.WinPlanLampCount = 21;
  Game.RenderWinPlanPanel();
  ASSERT_EQ(Draws().size(), 21u);
  // Lamp 8: column 1, row 1.
  ExpectCell(Draws()[8], 0.10546875f, 0.10546875f, 0.23828125f + 0.10546875f, 0.10546875f + 0.3203125f);
  ExpectCell(Draws()[9], 0.10546875f, 0.10546875f, 0.23828125f + 2 * 0.10546875f, 0.10546875f + 0.001953125f);
  EXPECT_TRUE(Draws()[8].Blend);
  M.WinPlanLampCount = 22;
  ClearDraws();
  Game.RenderWinPlanPanel();
  ExpectCell(Draws()[8], 0.052734375f, 0.1015625f, 0.23828125f + 0.052734375f, 0.10546875f + 0.322265625f);
  ExpectCell(Draws()[9], 0.052734375f, 0.1015625f, 0.23828125f + 2 * 0.052734375f, 0.10546875f + 0.00390625f);
  M.WinPlanLampCount = 300;
  ClearDraws();
  Game.RenderWinPlanPanel();
  EXPECT_EQ(Draws().size(), 40u);
  // A shape beyond the three lamp meshes takes the last one.
  M.WinPlanLampCount = 1;
  M.WinPlanLampShape[0] = 9;
  EmptySlot(SlotWinPlan9);
  EmptySlot(SlotWinPlan2);
  ClearDraws();
  Game.RenderWinPlanPanel();
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(KeysTest, SeriesLampsAndRunningLights) {
  TMachine &M = Machine;
  M.SeriesLampCount = 12;
  Game.RenderSeriesLamps();
  EXPECT_TRUE(Draws().empty()) << "only with special games";
  M.HasSpecialGames = 1;
  M.SeriesLampLit[3] = 1;
  M.SeriesLampLit[10] = 1;
  Game.RenderSeriesLamps();
  ASSERT_EQ(Draws().size(), 12u);
  ExpectCell(Draws()[3], 0.10546875f, 0.10546875f, 0.595703125f, 338.0f / 1024);
  ExpectCell(Draws()[4], 0.10546875f, 0.10546875f, 0.814453125f, 450.0f / 1024);
  ExpectCell(Draws()[10], 0.10546875f, 0.10546875f, 0.705078125f, 0.220703125f);
  ExpectCell(Draws()[11], 0.10546875f, 0.10546875f, 0.705078125f, 0.548828125f);
  M.SeriesLampCount = 50;
  ClearDraws();
  Game.RenderSeriesLamps();
  EXPECT_EQ(Draws().size(), 12u);

  const float C[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.05f, 0.6f, 0.7f};
  for (int i = 0; i < 7; ++i)
    M.RunLightCells[i] = C[i];
  M.RunLightCount = 6;
  M.RunLightRowSplit = 4;
  M.RunLightLit = 5;
  M.RoomTextureAlpha = 1;
  ClearDraws();
  Game.RenderRunLights();
  ASSERT_EQ(Draws().size(), 6u);
  ExpectCell(Draws()[2], 0.1f, 0.2f, 0.4f, 0.3f + 2 * 0.05f);
  ExpectCell(Draws()[4], 0.1f, 0.2f, 0.7f, 0.3f);
  ExpectCell(Draws()[5], 0.1f, 0.2f, 0.6f, 0.3f + 0.05f);
  EXPECT_TRUE(Draws()[5].Blend);
  M.RunLightCount = 0;
  ClearDraws();
  Game.RenderRunLights();
  EXPECT_TRUE(Draws().empty());
  M.RunLightCount = 99;
  Game.RenderRunLights();
  EXPECT_EQ(Draws().size(), 14u);
}

TEST_F(KeysTest, RiskLadderLamps) {
  TMachine &M = Machine;
  const float C[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.05f, 0.6f, 0.7f};
  for (int i = 0; i < 7; ++i)
    M.RiskLampCells[i] = C[i];
  M.RiskSteps = 8; // halves of four
  auto LitLamps = [&] {
    ClearDraws();
    Game.RenderRiskLadder();
    std::vector<int> L;
    for (size_t i = 0; i < Draws().size(); ++i)
      if (Draws()[i].OffsetU() == (i < 4 ? 0.3f : 0.6f)) L.push_back(int(i));
    return L;
  };
  EXPECT_TRUE(LitLamps().empty());
  ASSERT_EQ(Draws().size(), 8u);
  ExpectCell(Draws()[1], 0.1f, 0.2f, 0.4f, 0.3f + 0.05f);
  ExpectCell(Draws()[5], 0.1f, 0.2f, 0.7f, 0.3f + 0.05f);
  // A win blinking on its step.
  M.RiskPayout = 100;
  M.RiskBlinks = 1;
  M.RiskPos = 3;
  EXPECT_EQ(LitLamps(), (std::vector<int>{2}));
  M.RiskPos = 6;
  EXPECT_EQ(LitLamps(), (std::vector<int>{5}));
  // The gamble: the step two above the position.
  M.RiskPayout = 0;
  M.Phase = 105;
  M.RiskPos = -4;
  M.RiskValue[0] = 50;
  EXPECT_EQ(LitLamps(), (std::vector<int>{2}));
  M.RiskValue[0] = 0;
  // No value on the ladder and a negative position: the first lamp of the
  // half holding the position.
  M.Phase = 0;
  M.RiskPos = -1;
  EXPECT_EQ(LitLamps(), (std::vector<int>{0}));
  M.RiskPos = -6;
  EXPECT_EQ(LitLamps(), (std::vector<int>{4}));
  M.RiskSteps = 0;
  EXPECT_TRUE(LitLamps().empty());
  EXPECT_TRUE(Draws().empty());
  M.RiskSteps = 60;
  LitLamps();
  EXPECT_EQ(Draws().size(), 24u);
}

TEST_F(KeysTest, AKeyWhoseSlotIsEmptyIsNeitherDrawnNorPicked) {
  SetUpLever();
  EmptySlot(SlotKey);
  EmptySlot(SlotRiskKey);
  EmptySlot(SlotNudgeUp);
  EmptySlot(SlotEndNudge);
  TMachine &M = Machine;
  for (auto &H : M.Hover)
    H = 3;
  M.HoverBetCoin = 3;
  AimAt(M.KeyX[0], 0);
  Game.RenderLeverKeys();
  AimAt(NudgeSetup.NudgeUpX[0], 40);
  Game.RenderNudge();
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(M.Hover[i], 3) << i;
  EXPECT_EQ(M.HoverBetCoin, 3);
  // The lamps and down keys still stand.
  EXPECT_EQ(Draws().size(), 2u + 3u);
}

} // namespace
