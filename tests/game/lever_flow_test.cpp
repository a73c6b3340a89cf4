// The lever machine's game flow driven frame by frame on a small machine:
// bet, lever, holds, reels, evaluation, nudges, the gamble ladder, the
// jackpot, the coin tray, the credit display and the pay-outs.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/u_random.h"
#include "game/play_fixture.h"

namespace {

constexpr uint8_t DikSpace = 57;

// The first seed from Start on whose next draw Random(N) satisfies Want.
template <class F> uint32_t SeedFor(uint32_t N, F Want, uint32_t Start = 1) {
  for (uint32_t s = Start;; ++s) {
    RandSeed = s;
    if (Want(int32_t(Random(N)))) return s;
  }
}

class LeverFlowTest : public gametest::PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    OpenScene();
    TMachine &M = Machine;
    M.IsLeverMachine = 1;
    M.ReelCount = 3;
    for (int k = 0; k < 5; ++k) {
      M.ReelSymbols[k] = 10;
      M.ReelStep[k] = 36;
    }
    M.RuleType = 3;
    M.ReelStartStagger = 100;
    M.WinPause = 500;
    M.RiskBlinkMs = 100;
    M.RiskBlinkLimit = 20;
    M.RiskStepPause = 2;
    M.SpecialGamesMax = 999;
    M.CreditCap = 1000;
    M.BetStep = M.PrevBetStep = 4;
    M.BetStepAllowed[4] = 1;
    UseCreditDisplay(1000, 100);
    M.Phase = 0;
    M.DueTime[4] = 0;
  }
  void UseCreditDisplay(int32_t Credit, int32_t Bet) {
    Machine.HasCreditDisplay = 1;
    Machine.Credit = Machine.DisplayedCredit = Credit;
    Machine.Bet = Bet;
  }
  void UseCoinTray(int32_t Bet) {
    Machine.HasCreditDisplay = 0;
    Machine.Credit = Machine.DisplayedCredit = 0;
    Machine.Bet = Bet;
  }
  // Every combination wins W (89 = the jackpot).
  void WinAlways(int32_t W) { Machine.WinTable[0] = W; }

  // One frame as the play frame driver runs it: the clock moves, the input
  // is polled, the flow steps, and the machine renderer counts the credit
  // display and turns the reels with their bounce.
  void Step(uint32_t Ms = 20) {
    Frame(Ms);
    Poll();
    Game.RunLeverMachine();
    Game.RenderMachine();
    MouseLatch = platform::Input().Buttons[0] || platform::Input().Buttons[1];
  }
  // Steps until Phase is P; false after Limit frames.
  bool RunUntil(uint8_t P, int Limit = 2000, uint32_t Ms = 20) {
    for (int i = 0; i < Limit && Machine.Phase != P; ++i) Step(Ms);
    return Machine.Phase == P;
  }
  // From idle into the game with SPACE; back at idle after it.
  void StartGame() {
    ASSERT_TRUE(RunUntil(5));
    Hold(DikSpace);
    Step();
    ReleaseAll();
    ASSERT_EQ(Machine.Phase, 6);
  }
};

TEST_F(LeverFlowTest, ACreditGameWithoutWinRunsThroughEveryPhaseOnce) {
  TMachine &M = Machine;
  ASSERT_TRUE(RunUntil(5));
  // No start without input.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(M.Phase, 5);
  EXPECT_EQ(M.ReelsStopped, 1);
  StartGame();
  Step();
  EXPECT_EQ(M.Credit, 900);
  EXPECT_EQ(M.Lost, 100);
  EXPECT_EQ(M.Balance, -100);
  EXPECT_EQ(M.ReelsStopped, 0);
  EXPECT_TRUE(Playing(12));
  EXPECT_EQ(M.Phase, 10);
  // The lever swings out (200 degrees a second) and back.
  Step(100);
  EXPECT_FLOAT_EQ(M.LeverAngle, 20.0f);
  ASSERT_TRUE(RunUntil(20));
  EXPECT_GT(M.LeverAngle, 60.0f);
  // The reels start one after the other, ReelStartStagger apart.
  Step(20);
  EXPECT_EQ(M.ReelSpinning[0], 1);
  EXPECT_EQ(M.ReelSpinning[1], 0);
  EXPECT_TRUE(Playing(9));
  EXPECT_TRUE(Playing(17));
  Step(50);
  EXPECT_EQ(M.ReelSpinning[1], 0);
  Step(60);
  EXPECT_EQ(M.ReelSpinning[1], 1);
  ASSERT_TRUE(RunUntil(30));
  EXPECT_EQ(M.LeverAngle, 0.0f);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(M.ReelSpinning[k], 1);
  // The stops: one reel every 400 ms after 2 s, at random positions.
  uint32_t Seed = RandSeed;
  Step(1990);
  EXPECT_EQ(M.ReelSpinning[0], 1);
  Step(20);
  EXPECT_EQ(M.ReelSpinning[0], 0);
  EXPECT_EQ(M.ReelSpinning[1], 1);
  ASSERT_TRUE(RunUntil(40));
  EXPECT_FALSE(Playing(9));
  RandSeed = Seed;
  for (int k = 0; k < 3; ++k) {
    uint8_t Expected = uint8_t(Random(10));
    EXPECT_EQ(M.ReelPosition[k], Expected);
    EXPECT_NEAR(M.ReelAngle[k], Expected * 36 * 3.14159265 / 180, 1e-5);
  }
  ASSERT_TRUE(RunUntil(48));
  EXPECT_EQ(M.LastWin, 0);
  ASSERT_TRUE(RunUntil(52));
  Step();
  EXPECT_EQ(M.Phase, 70);
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(M.PlayCoinAlpha, 255.0f);
  EXPECT_EQ(M.Credit, 900);
  EXPECT_EQ(M.Won, 0);
}

TEST_F(LeverFlowTest, StartNeedsTheBetOnTheDisplayAndTheRightInput) {
  TMachine &M = Machine;
  M.Credit = M.DisplayedCredit = 50;
  ASSERT_TRUE(RunUntil(5));
  Hold(DikSpace);
  Step();
  EXPECT_EQ(M.Phase, 5);
  ReleaseAll();
  M.Credit = M.DisplayedCredit = 100;
  struct Case {
    uint8_t Lever, StartKey, CoinSlot;
    int Button;
    bool Starts;
  } Cases[] = {{1, 0, 0, 0, true},  {0, 1, 0, 0, true},  {0, 0, 1, 1, true},
               {0, 0, 1, 0, false}, {1, 0, 0, 1, false}, {0, 0, 0, 0, false}};
  for (const Case &C : Cases) {
    M.Phase = 5;
    M.HoverLever = C.Lever;
    M.Hover[7] = C.StartKey;
    M.HoverCoinSlot = C.CoinSlot;
    ReleaseAll();
    HoldButton(C.Button);
    Step();
    EXPECT_EQ(M.Phase == 6, C.Starts) << int(C.Lever) << int(C.StartKey) << int(C.CoinSlot) << C.Button;
  }
}

TEST_F(LeverFlowTest, HeldReelsStayAndTheNextGameDecidesOnHolds) {
  TMachine &M = Machine;
  struct Case {
    uint8_t AfterUnheld, AllowedBefore;
    bool Held;
    uint8_t AllowedAfter;
  } Cases[] = {{1, 1, true, 0}, {1, 1, false, 1}, {1, 0, false, 1}, {0, 1, true, 0}, {0, 0, false, 1}};
  for (const Case &C : Cases) {
    M.Phase = 5;
    M.HoldsAfterUnheldGame = C.AfterUnheld;
    M.HoldsAllowed = C.AllowedBefore;
    M.ReelPosition[1] = 7;
    M.Hover[20] = C.Held;
    ReelMotion[1].SwingsMin = ReelMotion[1].SwingsMax = 3;
    ReelMotion[1].AmplitudeMin = ReelMotion[1].AmplitudeMax = 5;
    ReelMotion[1].DampingMin = ReelMotion[1].DampingMax = 150;
    StartGame();
    ASSERT_TRUE(RunUntil(30));
    EXPECT_EQ(M.ReelSpinning[1], C.Held ? 0 : 1);
    // A held reel does not bounce while holds are allowed.
    EXPECT_EQ(ReelMotion[1].SwingsLeft, C.Held && C.AllowedBefore ? 0 : 3);
    ASSERT_TRUE(RunUntil(40));
    if (C.Held) {
      EXPECT_EQ(M.ReelPosition[1], 7);
    }
    Step(300);
    EXPECT_EQ(M.HoldsAllowed, C.AllowedAfter) << int(C.AfterUnheld) << int(C.AllowedBefore) << C.Held;
    EXPECT_EQ(M.Hover[20], 0);
    ASSERT_TRUE(RunUntil(5));
  }
}

TEST_F(LeverFlowTest, AChangedBetStepWithdrawsTheHolds) {
  TMachine &M = Machine;
  for (uint8_t Survive : {0, 1}) {
    M.Phase = 5;
    M.HoldsSurviveBetChange = Survive;
    M.HoldsAllowed = 1;
    M.Hover[19] = 1;
    M.PrevBetStep = 3;
    StartGame();
    Step();
    EXPECT_EQ(M.HoldsAllowed, Survive);
    EXPECT_EQ(M.Hover[19], Survive);
    EXPECT_EQ(M.PrevBetStep, 4);
    ASSERT_TRUE(RunUntil(5));
  }
}

TEST_F(LeverFlowTest, ACoinMachinePaysFiftyCoinsIntoTheTrayAndBooksTheRest) {
  TMachine &M = Machine;
  UseCoinTray(10);
  WinAlways(80);
  StartGame();
  ASSERT_TRUE(RunUntil(48));
  EXPECT_EQ(M.LastWin, 80);
  EXPECT_TRUE(Playing(14));
  ASSERT_TRUE(RunUntil(50));
  EXPECT_EQ(M.LastWin, 50);
  EXPECT_EQ(M.Won, 300);
  StopSounds();
  // One coin every 150 ms.
  Step(250);
  EXPECT_EQ(M.TrayCoins, 1);
  EXPECT_TRUE(Playing(10));
  Step(100);
  EXPECT_EQ(M.TrayCoins, 1);
  Step(60);
  EXPECT_EQ(M.TrayCoins, 2);
  ASSERT_TRUE(RunUntil(60, 2000, 151));
  EXPECT_EQ(M.TrayCoins, 50);
  EXPECT_EQ(M.Won, 800);
  EXPECT_EQ(M.Balance, 790);
  // The tray pause fades the coins (500 a second) after 800 ms.
  Step(700);
  EXPECT_EQ(M.TrayCoinAlpha, 255.0f);
  Step(200);
  EXPECT_FLOAT_EQ(M.TrayCoinAlpha, 155.0f);
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(M.TrayCoinAlpha, 0.0f);
  EXPECT_EQ(M.LastWin, 0);
}

TEST_F(LeverFlowTest, HoldingSpaceCutsTheTrayPauseShortAndStartsTheNextGame) {
  TMachine &M = Machine;
  UseCoinTray(10);
  WinAlways(2);
  StartGame();
  ASSERT_TRUE(RunUntil(60));
  Hold(DikSpace);
  Step(900);
  EXPECT_EQ(M.Phase, 70);
  EXPECT_EQ(M.ReelsStopped, 1);
  Step();
  EXPECT_EQ(M.Phase, 6);
  Step();
  EXPECT_EQ(M.Lost, 20);
}

TEST_F(LeverFlowTest, TheJackpotIsPaidAtTheHighestBetStepOnly) {
  TMachine &M = Machine;
  for (bool Highest : {false, true}) {
    M.Phase = 5;
    UseCreditDisplay(1000, 100);
    M.Won = 0;
    M.HasJackpotSign = 1;
    M.JackpotMax = 5000;
    M.Jackpot = 3000;
    M.JackpotStart = 1000;
    M.JackpotCodeRange = 0;
    M.JackpotCodeMin = 7;
    M.BetStepAllowed[8] = Highest ? 0 : 1;
    WinAlways(89);
    StartGame();
    // Each game feeds the jackpot a fifth of the bet.
    EXPECT_EQ(M.Jackpot, 3020);
    ASSERT_TRUE(RunUntil(48));
    EXPECT_EQ(M.JackpotWon, 1);
    EXPECT_EQ(M.LastWin, 7);
    EXPECT_TRUE(Playing(16));
    EXPECT_FALSE(Playing(14));
    ASSERT_TRUE(RunUntil(52));
    EXPECT_EQ(M.Credit, Highest ? 900 + 3020 : 900 + 700);
    EXPECT_EQ(M.Won, Highest ? 3020 : 700);
    ASSERT_TRUE(RunUntil(70));
    EXPECT_EQ(M.JackpotWon, 0);
    EXPECT_FALSE(Playing(16));
    ASSERT_TRUE(RunUntil(0));
    EXPECT_EQ(M.Jackpot, Highest ? 1000 : 3020);
  }
}

TEST_F(LeverFlowTest, ACreditAboveTheCapIsPaidOutDownToTheRest) {
  TMachine &M = Machine;
  M.CreditCap = 10;
  M.ForcedPayoutRest = 5;
  UseCreditDisplay(950, 100);
  WinAlways(5);
  StartGame();
  ASSERT_TRUE(RunUntil(100));
  // The credit jumps to its new value at once.
  EXPECT_EQ(M.ForcedPayout, 1);
  EXPECT_EQ(M.PayingOut, 1);
  EXPECT_EQ(M.DisplayedCredit, 1350);
  EXPECT_EQ(M.Won, 500);
  Step(250);
  EXPECT_EQ(M.Credit, 500);
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(M.DisplayedCredit, 500);
  EXPECT_EQ(M.PayingOut, 0);
  EXPECT_EQ(M.ForcedPayout, 0);
}

TEST_F(LeverFlowTest, AForcedPayOutNeverRaisesTheCredit) {
  TMachine &M = Machine;
  M.CreditCap = 10;
  M.ForcedPayoutRest = 20; // more than the machine holds
  UseCreditDisplay(950, 100);
  WinAlways(5);
  StartGame();
  ASSERT_TRUE(RunUntil(100));
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(M.Credit, 1350);
  EXPECT_EQ(M.DisplayedCredit, 1350);
}

TEST_F(LeverFlowTest, APayOutRequestInIdlePaysTheWholeCredit) {
  TMachine &M = Machine;
  ASSERT_TRUE(RunUntil(5));
  Hold(88); // F12
  Step();
  ReleaseAll();
  EXPECT_EQ(M.Phase, 100);
  Step(600);
  EXPECT_EQ(M.Credit, 0);
  EXPECT_EQ(M.TrayCoinAlpha, 255.0f);
  EXPECT_EQ(M.Phase, 100);
  // The display counts down coin by coin; then the tray fades.
  EXPECT_EQ(M.DisplayedCredit, 0);
  EXPECT_EQ(M.TrayCoins, 1);
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(M.PayingOut, 0);
}

TEST_F(LeverFlowTest, DataOutOfRangeNeitherOverrunsNorHangs) {
  TMachine &M = Machine;
  M.ReelCount = 9;
  M.ReelSymbols[0] = 0;
  M.HasRiskLadder = 1;
  M.RiskSteps = 200;
  for (int i = 0; i < 24; ++i) M.RiskValue[i] = i < 6 ? 3 : 100 + i;
  M.RiskTone[25] = -5;
  NudgeSetup.NudgeMax = 40;
  for (int i = 0; i < 16; ++i) NudgeSetup.NudgeWeight[i] = -1;
  for (auto &R : ReelMotion) {
    R.SwingsMin = 5;
    R.SwingsMax = -3;
    R.AmplitudeMin = 1;
    R.AmplitudeMax = 1;
  }
  WinAlways(3);
  StartGame();
  ASSERT_TRUE(RunUntil(30));
  // Zero damping: no swing that would divide by it.
  for (const auto &R : ReelMotion) EXPECT_EQ(R.SwingsLeft, 0);
  // Nine reels are no combination of the win table: no win; every weight
  // is at most the draw, so the count gives the most nudges there are.
  ASSERT_TRUE(RunUntil(45, 5000)) << int(M.Phase);
  EXPECT_EQ(NudgeSetup.NudgesLeft, 15);
  M.Hover[9 + 4] = 1; // NUDGE UP of reel 5
  HoldButton(0);
  Step();
  ReleaseAll();
  M.Hover[9 + 4] = 0;
  EXPECT_EQ(NudgeSetup.NudgeMoving[4], 1);
  uint8_t Target = NudgeSetup.NudgeTarget[4];
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(M.ReelPosition[4], Target);
  EXPECT_EQ(NudgeSetup.NudgesLeft, 14);
  M.Hover[8] = 1; // END NUDGE
  HoldButton(0);
  Step();
  ReleaseAll();
  M.Hover[8] = 0;
  ASSERT_TRUE(RunUntil(48, 5000)) << int(M.Phase);
  ASSERT_TRUE(RunUntil(5, 5000)) << int(M.Phase);
  // And with five reels the win enters the ladder and is collected.
  M.ReelCount = 5;
  StartGame();
  ASSERT_TRUE(RunUntil(105)) << int(M.Phase);
  ASSERT_TRUE(RunUntil(5, 5000)) << int(M.Phase);
  EXPECT_EQ(M.Won, 300);
  EXPECT_LT(M.ReelPosition[0], 1);
}

class LeverNudgeTest : public LeverFlowTest {
protected:
  void SetUp() override {
    LeverFlowTest::SetUp();
    NudgeSetup.NudgeMax = 2;
    NudgeSetup.NudgeWeight[0] = 5;
    NudgeSetup.NudgeWeight[1] = 8;
    NudgeSetup.NudgeWeight[2] = 10;
    NudgeSetup.NudgeCountStepMs = 100;
    // Reel 1 at position 4 with symbol 1 on the others wins 5.
    for (int i = 0; i < 24; ++i) {
      Machine.Strip[0][i] = 200;
      Machine.Strip[1][i] = 1;
      Machine.Strip[2][i] = 100;
    }
    Machine.Strip[0][4] = 100;
    WinAlways(111005);
  }
  // Plays into the nudge count with reel 1 at position 3 and the count's
  // draw giving R.
  void IntoNudgeCount(int32_t R) {
    StartGame();
    ASSERT_TRUE(RunUntil(43));
    Machine.ReelPosition[0] = 3;
    RandSeed = SeedFor(11, [R](int32_t r) { return r == R; });
    Step(600);
    ASSERT_EQ(Machine.Phase, 44);
  }
  void Press(int HoverIndex) {
    Machine.Hover[HoverIndex] = 1;
    HoldButton(0);
    Step();
    ReleaseAll();
    Machine.Hover[HoverIndex] = 0;
    Step();
  }
};

TEST_F(LeverNudgeTest, TheCountFollowsTheCumulativeWeights) {
  TMachine &M = Machine;
  struct Case {
    int32_t R;
    uint8_t Nudges;
  } Cases[] = {{0, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 1}, {9, 1}, {10, 2}};
  for (const Case &C : Cases) {
    M.Phase = 5;
    IntoNudgeCount(C.R);
    EXPECT_EQ(NudgeSetup.NudgesLeft, C.Nudges) << C.R;
    // The count runs up; without nudges through every lamp.
    ASSERT_TRUE(RunUntil(C.Nudges ? 45 : 48, 100, 101));
    EXPECT_EQ(NudgeSetup.NudgesShown, C.Nudges ? C.Nudges : 3) << C.R;
    if (C.Nudges) {
      EXPECT_EQ(NudgeSetup.Nudging, 1);
      EXPECT_TRUE(Playing(21));
      NudgeSetup.NudgesLeft = 0;
    }
    ASSERT_TRUE(RunUntil(5));
  }
}

TEST_F(LeverNudgeTest, ANudgeMovesOneSymbolAndAPressWithoutNudgesChangesNothing) {
  TMachine &M = Machine;
  IntoNudgeCount(8); // one nudge
  ASSERT_TRUE(RunUntil(45, 100, 101));
  M.ReelPosition[1] = 0;
  Press(14 + 1); // NUDGE DOWN reel 2: 0 wraps to 9
  EXPECT_EQ(NudgeSetup.NudgeMoving[1], -1);
  EXPECT_EQ(NudgeSetup.NudgeTarget[1], 9);
  EXPECT_EQ(NudgeSetup.NudgesLeft, 0);
  Press(9); // NUDGE UP reel 1: no nudge left
  EXPECT_EQ(NudgeSetup.NudgeMoving[0], 0);
  // 36 degrees at 120 a second.
  ASSERT_TRUE(RunUntil(46, 100, 20));
  EXPECT_EQ(M.ReelPosition[1], 9);
  EXPECT_EQ(M.ReelPosition[0], 3);
  EXPECT_FALSE(Playing(21));
  ASSERT_TRUE(RunUntil(48));
  EXPECT_EQ(M.LastWin, 0);
}

TEST_F(LeverNudgeTest, EndNudgeGivesUpTheRest) {
  IntoNudgeCount(10);
  ASSERT_TRUE(RunUntil(45, 100, 101));
  Press(8);
  EXPECT_EQ(Machine.Phase, 46);
}

TEST_F(LeverNudgeTest, WithWinEndsNudgingAWinningNudgeEndsTheNudges) {
  TMachine &M = Machine;
  NudgeSetup.WinEndsNudging = true;
  IntoNudgeCount(10); // two nudges
  ASSERT_TRUE(RunUntil(45, 100, 101));
  Press(8); // END NUDGE does nothing here
  EXPECT_EQ(NudgeSetup.NudgesLeft, 2);
  EXPECT_EQ(M.Phase, 45);
  Press(9); // reel 1 up to the winning position 4
  EXPECT_EQ(NudgeSetup.NudgesLeft, 1);
  ASSERT_TRUE(RunUntil(46, 100, 20));
  EXPECT_EQ(M.ReelPosition[0], 4);
  ASSERT_TRUE(RunUntil(48));
  EXPECT_EQ(M.LastWin, 5);
  ASSERT_TRUE(RunUntil(52));
  EXPECT_EQ(M.Credit, 900 + 500);
}

class LeverLadderTest : public LeverFlowTest {
protected:
  void SetUp() override {
    LeverFlowTest::SetUp();
    Machine.HasRiskLadder = 1;
    Machine.RiskSteps = 8;
    const int32_t Values[8] = {1, 2, 4, 8, 16, 32, 64, 128};
    for (int i = 0; i < 8; ++i) Machine.RiskValue[i] = Values[i];
    for (int i = 0; i < 26; ++i) Machine.RiskTone[i] = 20000 + i * 1000;
  }
  // Into the ladder with a win W and blinking.
  void IntoLadder(int32_t W) {
    WinAlways(W);
    StartGame();
    ASSERT_TRUE(RunUntil(105));
    Step(120);
    ASSERT_GT(Machine.RiskBlinks, 0);
  }
  void Gamble(bool Win) {
    RandSeed = SeedFor(100, [Win](int32_t r) { return (r < 50) == Win; });
    Hold(DikSpace);
    Step(10);
    ReleaseAll();
  }
};

TEST_F(LeverLadderTest, AWonStepToTheTopOfTheHalfIsCollected) {
  TMachine &M = Machine;
  IntoLadder(4);
  EXPECT_EQ(std::abs(int(M.RiskPos)), 4);
  EXPECT_TRUE(Playing(18));
  Gamble(true);
  EXPECT_EQ(M.Phase, 47);
  EXPECT_EQ(M.LastWin, 8);
  EXPECT_EQ(M.RiskPos, 4);
  ASSERT_TRUE(RunUntil(52));
  EXPECT_EQ(M.Credit, 900 + 800);
}

TEST_F(LeverLadderTest, AWonStepBelowTheTopGoesOnBlinking) {
  TMachine &M = Machine;
  IntoLadder(1);
  Gamble(true);
  EXPECT_EQ(M.Phase, 105);
  EXPECT_EQ(M.RiskPos, 3);
  EXPECT_EQ(M.RiskPayout, 2);
  EXPECT_TRUE(Playing(23));
}

TEST_F(LeverLadderTest, ALostGambleWithdrawsTheHoldsAndPaysNothing) {
  TMachine &M = Machine;
  M.HoldsAllowed = 0; // toggled on by the evaluation
  IntoLadder(2);
  ASSERT_EQ(M.HoldsAllowed, 1);
  Gamble(false);
  EXPECT_EQ(M.Phase, 47);
  EXPECT_EQ(M.LastWin, 0);
  EXPECT_EQ(M.HoldsAllowed, 0);
  EXPECT_TRUE(Playing(20));
  ASSERT_TRUE(RunUntil(5));
  EXPECT_EQ(M.Credit, 900);
  EXPECT_EQ(M.Won, 0);
}

TEST_F(LeverLadderTest, TheBlinksRunOutIntoACollectAndAKeyClickCollectsAtOnce) {
  TMachine &M = Machine;
  IntoLadder(2);
  ASSERT_TRUE(RunUntil(47, 100, 101));
  EXPECT_EQ(M.LastWin, 2);
  EXPECT_TRUE(Playing(19));
  ASSERT_TRUE(RunUntil(5));
  IntoLadder(2);
  M.Hover[2] = 1;
  Mouse.LeftClick = true;
  Step();
  Mouse.LeftClick = false;
  EXPECT_EQ(M.Phase, 47);
  EXPECT_EQ(M.LastWin, 2);
}

TEST_F(LeverLadderTest, AWinOnNoStepOrAtTheTopIsPaidWithoutGamble) {
  TMachine &M = Machine;
  struct Case {
    int32_t Win;
    bool Collect;
  } Cases[] = {{3, true}, {16, false}, {128, false}};
  for (const Case &C : Cases) {
    M.Phase = 5;
    UseCreditDisplay(1000, 100);
    WinAlways(C.Win);
    StartGame();
    ASSERT_TRUE(RunUntil(48));
    EXPECT_EQ(M.LastWin, C.Win);
    EXPECT_EQ(M.RiskPos != 0, !C.Collect) << C.Win;
    ASSERT_TRUE(RunUntil(52));
    EXPECT_EQ(M.Credit, 900 + C.Win * 100) << C.Win;
    ASSERT_TRUE(RunUntil(5));
  }
}

} // namespace

namespace {

// Some hundred games on the generated lever machines, SPACE held
// throughout, each frame with the machine renderer (the credit display
// counting, the reels' bounce). The money adds up before every game: the
// credit is the start credit plus the wins minus the stakes and what was
// paid out.
class GeneratedLeverGames : public gametest::GeneratedMachineFixture {
protected:
  void Load(const std::string &Entry) {
    LoadDefinition(Entry);
    Game.NewSession();
    Machine.Bet = BetOfStep(Machine.BetStep, Machine.HasCreditDisplay);
    RandSeed = 12345;
  }
  void Step(int Frame, uint8_t Key = DikSpace) {
    TMachine &M = Machine;
    PlayFixture::Frame(30);
    ReleaseAll();
    Hold(Key);
    for (int i = 8; i <= 18; ++i) M.Hover[i] = 0;
    if (M.Phase == 45 && Frame % 2 == 0) {
      M.Hover[8] = 1;
      M.Hover[9 + (Frame / 2) % M.ReelCount] = 1;
      HoldButton(0);
    }
    Poll();
    const int32_t Before = M.Credit;
    Game.RunLeverMachine();
    if (M.Phase == 100 && M.Credit < Before) PaidOut += Before - M.Credit;
    const uint16_t Coins = M.TrayCoins;
    Game.RenderMachine();
    // The credit display drops one coin into the tray per pay-out step.
    if (M.HasCreditDisplay && M.PayingOut && M.TrayCoins != Coins) ++PayoutSteps;
    MouseLatch = platform::Input().Buttons[0] != 0;
  }
  // Plays Games games (SPACE held: each game starts from the end of the
  // last one); before each start the money of the games before adds up.
  void Play(int Games) {
    TMachine &M = Machine;
    int Started = 0, Frame = 0;
    uint8_t Prev = M.Phase;
    while (Started <= Games && Frame < 200000) {
      Step(Frame++);
      if (M.Phase == 6 && Prev != 6) {
        ++Started;
        EXPECT_EQ(M.Balance, M.Won - M.Lost);
        if (M.HasCreditDisplay) {
          EXPECT_EQ(M.Credit, StartCredit + M.Won - M.Lost - PaidOut);
          EXPECT_EQ(M.Credit, M.DisplayedCredit) << "a game starts only when the display has counted";
        }
      }
      Prev = M.Phase;
    }
    EXPECT_EQ(Started, Games + 1) << int(M.Phase) << " credit " << M.Credit << " shown " << M.DisplayedCredit;
    EXPECT_EQ(M.Lost, Games * M.Bet);
  }
  // F12 in idle pays out the whole credit; the display counts it down into
  // the tray, coin by coin, and the machine returns to idle.
  void PayOutAll() {
    TMachine &M = Machine;
    for (int Frame = 0; Frame < 20000; ++Frame) {
      Step(Frame, M.Phase == 5 && M.Credit > 0 ? 88 : 0);
      if (M.Phase == 5 && M.Credit == 0 && M.DisplayedCredit == 0) break;
    }
    EXPECT_EQ(M.Phase, 5) << "due " << M.DueTime[1] << " tick " << FrameTick << " paying " << int(M.PayingOut)
                          << " credit " << M.Credit << " display " << int(M.HasCreditDisplay);
    EXPECT_EQ(M.DisplayedCredit, 0);
  }
  int32_t StartCredit = 0, PaidOut = 0;
  int PayoutSteps = 0;
};

TEST_F(GeneratedLeverGames, CreditDisplayMachine) {
  Load("FUNKELFUCHS.txt");
  // The asset loading sets it when the machine brings its digit mesh.
  Machine.HasCreditDisplay = 1;
  Machine.Bet = BetOfStep(Machine.BetStep, true);
  Machine.Credit = Machine.DisplayedCredit = StartCredit = 5000;
  Play(300);
  EXPECT_GT(Machine.Won, 0);
  PayOutAll();
  EXPECT_EQ(PaidOut, StartCredit + Machine.Won - Machine.Lost);
  EXPECT_GT(PayoutSteps, 0);
  EXPECT_EQ(Machine.TrayCoins, PayoutSteps);
}

TEST_F(GeneratedLeverGames, CoinTrayMachine) {
  Load("MESSINGKRONE.txt");
  Play(300);
  EXPECT_GT(Machine.Won, 0);
}

} // namespace

// Whatever plays a lever machine in the simulation plays without the
// player's money: the bet and the win go to SimBalance, coins and the
// pay-out request leave the credit as it is.
TEST_F(LeverFlowTest, TheSimulationNeverTouchesTheCredit) {
  TMachine &M = Machine;
  GameState = GameStateSimulation;
  SimBalance = 0;
  WinAlways(3);
  StartGame();
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(SimBalance, -100 + 3 * 100);
  EXPECT_EQ(M.Credit, 1000);
  EXPECT_EQ(M.DisplayedCredit, 1000);
  // A coin and a pay-out request in the idle step.
  ASSERT_TRUE(RunUntil(5));
  Hold(DIK_F2);
  Step();
  ReleaseAll();
  EXPECT_EQ(M.Credit, 1000);
  Hold(DIK_F12);
  Step();
  ReleaseAll();
  ASSERT_TRUE(RunUntil(70));
  EXPECT_EQ(M.Credit, 1000);
  EXPECT_EQ(M.PayingOut, 0);
  GameState = GameStatePlay;
}
