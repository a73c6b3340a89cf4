// The start key's reaction delay, coins, the bet step and the pay-out
// requests, driven by scripted keys, buttons and a scripted clock.
#include "game/play_fixture.h"
#include "engine/u_random.h"

namespace {

using gametest::PlayFixture;

// DirectInput numbers F1 to F10 consecutively, so adding to DIK_F1 reaches the next keys. F12 lies
// outside that run, so the pay-out tests use DIK_F12 by name.
constexpr uint8_t F1 = DIK_F1, F2 = DIK_F1 + 1, F3 = DIK_F1 + 2, F4 = DIK_F1 + 3, F5 = DIK_F1 + 4;

// Sets up a game in which Space goes through the reaction delay: a range of 200 to 600 ms, Phase
// 90 and one reel that can be stopped. Tests of undelayed presses overwrite the phase or the
// range.
class StartKeyTest : public PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Machine.StartDelayMin = 200;
    Machine.StartDelayMax = 600;
    Machine.Phase = 90;
    Machine.ReelStoppable[1] = 1;
  }
};

TEST_F(StartKeyTest, ATapFiresAfterTheDrawnDelayEvenWhenReleased) {
  // The test draws the delay itself to learn the number, then puts the seed back so that the game
  // draws the same one. The 400 is the width of the range, 600 - 200. Any other Random call before
  // the press would break the prediction.
  RandSeed = 4711;
  uint32_t Seed = RandSeed;
  uint32_t Expected = 200 + Random(400);
  RandSeed = Seed;

  Hold(DIK_SPACE);
  Frame(20);
  EXPECT_FALSE(Game.StartKeyPressed()) << "the press is delayed";
  // The delay is kept in seconds while the setup is in milliseconds. The full value is still there
  // after the 20 ms frame, so the frame that draws a delay takes nothing off it.
  EXPECT_FLOAT_EQ(Machine.StartKeyDelay, float(Expected / 1000.0));
  EXPECT_FALSE(Playing(15));
  ReleaseAll();
  // Elapsed starts after the drawing frame. The limit of 2000 ms ends the loop when the press does
  // not fire at all.
  uint32_t Elapsed = 0;
  bool Fired = false;
  while (!Fired && Elapsed < 2000) {
    Frame(10);
    Elapsed += 10;
    Fired = Game.StartKeyPressed();
  }
  ASSERT_TRUE(Fired);
  EXPECT_GE(Elapsed, Expected);
  // Allows two frames of 10 ms for rounding up: an Expected of 437 may fire at 440 or 450, but not
  // at 460.
  EXPECT_LT(Elapsed, Expected + 20);
  EXPECT_TRUE(Playing(15)) << "the key sound comes with the accepted press";
  // After it fired, the released key presses nothing.
  Frame(10);
  EXPECT_FALSE(Game.StartKeyPressed());
}

TEST_F(StartKeyTest, PressesDuringTheDelayAreIgnored) {
  Hold(DIK_SPACE);
  Frame(20);
  ASSERT_FALSE(Game.StartKeyPressed());
  // Both values are taken after the draw. The key stays held through the next 50 ms frame, which
  // must lower the delay by 0.05 s and leave the random seed alone.
  float Delay = Machine.StartKeyDelay;
  uint32_t Seed = RandSeed;
  Frame(50);
  EXPECT_FALSE(Game.StartKeyPressed());
  EXPECT_EQ(RandSeed, Seed) << "no new delay is drawn while one runs";
  EXPECT_NEAR(Machine.StartKeyDelay, Delay - 0.05f, 1e-5);
}

TEST_F(StartKeyTest, RiskLadderAndRespinDecisionCountAtOnce) {
  struct Case {
    uint8_t Phase;
    // Sound 15 tells the two undelayed phases apart: an accepted press is silent in phase 105 and
    // audible in phase 50.
    bool KeySound;
  } Cases[] = {{105, false}, {50, true}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Phase));
    StopSounds();
    Machine.Phase = C.Phase;
    // Clears any delay left from the previous case. The key is not released between cases, so the
    // second one also shows that a key still held counts.
    Machine.StartKeyDelay = 0;
    Hold(DIK_SPACE);
    uint32_t Seed = RandSeed;
    Frame(20);
    EXPECT_TRUE(Game.StartKeyPressed());
    EXPECT_EQ(RandSeed, Seed) << "no delay is drawn";
    EXPECT_EQ(Playing(15), C.KeySound);
  }
}

TEST_F(StartKeyTest, AMaximumBelowTheMinimumGivesTheMinimum) {
  // The range is 100 - 300 = -200 ms wide here. The result must be the plain minimum of 300 ms,
  // with no part of the negative width added.
  Machine.StartDelayMin = 300;
  Machine.StartDelayMax = 100;
  Hold(DIK_SPACE);
  Frame(20);
  EXPECT_FALSE(Game.StartKeyPressed());
  EXPECT_FLOAT_EQ(Machine.StartKeyDelay, 0.3f);
}

TEST_F(StartKeyTest, ClicksOnKeysByPhase) {
  Machine.StartDelayMin = Machine.StartDelayMax = 0; // no delay: a press counts at once
  struct Case {
    uint8_t Phase;
    // Index into Machine.Hover: in this table 0 and 1 are stop keys, 5 and 6 the risk keys and 7
    // the start key. Whether a click on one counts depends on the phase, and for a stop key also
    // on its reel.
    int HoverIndex;
    uint8_t Stoppable[3];
    bool Pressed;
  } Cases[] = {
      {90, 1, {0, 1, 0}, true},   // the stop key of the running reel
      {90, 0, {0, 1, 0}, false},  // a stop key whose reel cannot be stopped
      {102, 7, {0, 0, 0}, true},  // the start key stops the running light
      {90, 7, {0, 0, 0}, false},  // the start key elsewhere
      {105, 5, {0, 0, 0}, true},  // a risk key on the ladder
      {105, 6, {0, 0, 0}, true},  // the other risk key
      {105, 1, {0, 1, 0}, false}, // stop keys do not gamble
      {70, 5, {0, 0, 1}, false},  // a risk key off the ladder
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << int(C.Phase) << " hover " << C.HoverIndex);
    Machine.Phase = C.Phase;
    // Hover flags stay set until cleared, so without this the key of the previous case would still
    // be hovered and could accept the click.
    for (uint8_t &H : Machine.Hover) H = 0;
    Machine.Hover[C.HoverIndex] = 1;
    for (int k = 0; k < 3; ++k) Machine.ReelStoppable[k] = C.Stoppable[k];
    Mouse.LeftClick = true;
    Frame(20);
    EXPECT_EQ(Game.StartKeyPressed(), C.Pressed);
    Mouse.LeftClick = false;
    // No frame runs in between, so this shows that the click is read at the call and not
    // remembered from the accepted press.
    EXPECT_FALSE(Game.StartKeyPressed()) << "without the click event nothing presses";
  }
}

class DiscCoinTest : public PlayFixture {};

TEST_F(DiscCoinTest, TheHighestHeldKeyGivesTheCoin) {
  // Coin is in tenths of the credit unit: F2 gives 5, which adds 50 and takes the credit from 120
  // to 170. With F2 and F5 both held the larger coin, 50, is taken and the two are not added up.
  struct Case {
    std::vector<uint8_t> Keys;
    bool Click;
    uint8_t Coin;
  } Cases[] = {
      {{F1}, false, 1},      {{F2}, false, 5},  {{F3}, false, 10}, {{F4}, false, 20},
      {{F5}, false, 50},     {{F2, F5}, false, 50}, {{F1, F3}, false, 10},
      {{}, true, 20},        // a click on the coin slot is a 2.00 coin
      {{F5}, true, 20},      // the click decides
      {{}, false, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Coin));
    ReleaseAll();
    StopSounds();
    for (uint8_t K : C.Keys) Hold(K);
    Mouse.LeftClick = C.Click;
    Machine.HoverCoinSlot = 1;
    // Both values must be equal again before each case. A coin raises Credit alone, and a display
    // that lags behind the credit makes the machine refuse the next coin.
    Machine.Credit = Machine.DisplayedCredit = 120;
    EXPECT_EQ(Game.InsertCoinDisc(), C.Coin);
    EXPECT_EQ(Machine.Credit, 120 + 10 * C.Coin);
    EXPECT_EQ(Machine.DisplayedCredit, 120) << "the display counts up by itself";
    EXPECT_EQ(Playing(13), C.Coin != 0);
  }
}

TEST_F(DiscCoinTest, AcceptanceConditions) {
  struct Case {
    const char *Name;
    // The limit is tested on the credit before the coin, so 8990 still takes 500 and ends at 9490,
    // above the 9000 at which coins are refused.
    int32_t Displayed, Credit;
    uint32_t LockOut; // DueTime[1] relative to FrameTick
    uint8_t PayingOut;
    bool Accepted;
  } Cases[] = {
      {"89.90 takes a 5.00 coin", 8990, 8990, 0, 0, true},
      {"90.00 takes none", 9000, 9000, 0, 0, false},
      {"above the limit", 9490, 9490, 0, 0, false},
      {"display counting", 100, 300, 0, 0, false},
      {"coin locked out", 100, 100, 1, 0, false},
      {"paying out", 100, 100, 0, 1, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Hold(F5);
    Machine.DisplayedCredit = C.Displayed;
    Machine.Credit = C.Credit;
    // An offset of 0 means the lock-out ends exactly at this frame, which already accepts; one
    // tick later still refuses.
    Machine.DueTime[1] = FrameTick + C.LockOut;
    Machine.PayingOut = C.PayingOut;
    EXPECT_EQ(Game.InsertCoinDisc(), C.Accepted ? 50 : 0);
    EXPECT_EQ(Machine.Credit, C.Accepted ? C.Displayed + 500 : C.Credit);
  }
}

class LeverCoinTest : public PlayFixture {
protected:
  // A bet of 50 makes the coin values easy to follow, and a CoinLimit of 10 puts the refusal at a
  // credit of 1000.
  void SetUp() override {
    PlayFixture::SetUp();
    Machine.IsLeverMachine = 1;
    Machine.HasCreditDisplay = 1;
    Machine.CoinLimit = 10;
    Machine.Bet = 50;
  }
};

TEST_F(LeverCoinTest, ACoinIsWorthItsKeyTimesTheBet) {
  Hold(F3);
  Machine.Credit = Machine.DisplayedCredit = 200;
  // F3 is the third key, so it is worth 3 * 50 = 150. The return value is the amount added to the
  // credit, unlike the coin number that InsertCoinDisc returns.
  EXPECT_EQ(Game.InsertCoinLever(), 150);
  EXPECT_EQ(Machine.Credit, 350);
  EXPECT_FLOAT_EQ(Machine.PlayCoinAnim, 1.0f);
  EXPECT_TRUE(Playing(13));
  ReleaseAll();
  Mouse.RightClick = true;
  Machine.HoverCoinSlot = 1;
  // The display has to catch up with the 350 in Credit first, as the game would do by counting.
  Machine.DisplayedCredit = 350;
  EXPECT_EQ(Game.InsertCoinLever(), 200) << "a click on the coin slot is four bets";
}

TEST_F(LeverCoinTest, CoinsOnlyBelowTheCoinLimit) {
  Hold(F1);
  // The edge is at 1000: a credit of 999 still takes a coin and passes the limit.
  Machine.Credit = Machine.DisplayedCredit = 999;
  EXPECT_EQ(Game.InsertCoinLever(), 50);
  Machine.Credit = Machine.DisplayedCredit = 1000;
  EXPECT_EQ(Game.InsertCoinLever(), 0);
  EXPECT_EQ(Machine.Credit, 1000);
  // With the credit back at 0 the limit cannot be the reason for the refusal, which leaves
  // PayingOut.
  Machine.Credit = Machine.DisplayedCredit = 0;
  Machine.PayingOut = 1;
  EXPECT_EQ(Game.InsertCoinLever(), 0);
}

class BetTest : public PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Machine.IsLeverMachine = 1;
    // Leaving gaps at 1, 3 and 6 to 8 forces the search to skip steps and to wrap around the ends.
    Machine.BetStepAllowed[2] = Machine.BetStepAllowed[4] = Machine.BetStepAllowed[5] = 1;
    Machine.BetStep = 5;
    Machine.HoverBetCoin = 1;
  }
};

TEST_F(BetTest, LeftGoesUpAroundAndRightGoesDown) {
  struct Case {
    int Button;
    // From 5 upwards the search passes 6, 7, 8 and 1 and stops at 2. The starting step need not be
    // allowed itself: 3 goes up to 4. With a credit display the bet doubles, so step 4 is 50
    // without and 100 with it.
    uint8_t From, To;
    bool CreditDisplay;
    int32_t Bet;
  } Cases[] = {
      {0, 5, 2, false, 10}, {1, 5, 4, false, 50}, {0, 2, 4, true, 100},
      {1, 2, 5, true, 200}, {0, 3, 4, false, 50}, {1, 1, 5, false, 100},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Button << " from " << int(C.From));
    ReleaseAll();
    StopSounds();
    Machine.HasCreditDisplay = C.CreditDisplay;
    Machine.BetStep = C.From;
    // The latch is a global that the previous case left at 1; without the reset this button would
    // be ignored.
    MouseLatch = 0;
    HoldButton(C.Button);
    Poll();
    Game.SelectBet(false);
    EXPECT_EQ(Machine.BetStep, C.To);
    EXPECT_EQ(Machine.Bet, C.Bet);
    EXPECT_EQ(MouseLatch, 1);
    EXPECT_EQ(Playing(15), C.CreditDisplay);
  }
}

TEST_F(BetTest, AHeldInputChangesTheStepOnce) {
  HoldButton(0);
  Poll();
  Game.SelectBet(false);
  EXPECT_EQ(Machine.BetStep, 2);
  Game.SelectBet(false);
  EXPECT_EQ(Machine.BetStep, 2) << "the latch holds the button back";
  ReleaseAll();
  // Return has a latch of its own, so the earlier mouse press does not block it. The steps run 5,
  // 2, 4 and, by Force despite the set latch, 5.
  Hold(DIK_RETURN);
  Poll();
  Game.SelectBet(false);
  EXPECT_EQ(Machine.BetStep, 4);
  EXPECT_EQ(ReturnLatch, 1);
  Game.SelectBet(false);
  EXPECT_EQ(Machine.BetStep, 4);
  Game.SelectBet(true);
  EXPECT_EQ(Machine.BetStep, 5) << "Force always steps";
}

TEST_F(BetTest, AButtonOffTheCoinAndTheBetLineChangesNothing) {
  Machine.HoverBetCoin = 0;
  Mouse.X = 300;
  Mouse.Y = 490;
  HoldButton(0);
  Poll();
  Game.SelectBet(false);
  EXPECT_EQ(Machine.BetStep, 5);
  // A press that hits nothing must not take the latch.
  EXPECT_EQ(MouseLatch, 0);
}

TEST_F(BetTest, TheBetLineBoundsScaleWithScaleX) {
  // The two scales differ so that the table shows which one the Y bounds follow. The rows 959 to
  // 1011 belong to ScaleX; with ScaleY they would lie near 719 to 758. No button is pressed, so
  // the hover flag is updated by the call alone.
  ScaleX = 2.0f;
  ScaleY = 1.5f;
  struct Case {
    int32_t X, Y;
    uint8_t Hovered;
  } Cases[] = {{0, 959, 1}, {261, 1011, 1}, {262, 1000, 0}, {100, 958, 0}, {100, 1012, 0}, {-1, 1000, 0}};
  for (const Case &C : Cases) {
    Mouse.X = C.X;
    Mouse.Y = C.Y;
    Game.SelectBet(false);
    EXPECT_EQ(Machine.BetLineHovered, C.Hovered) << C.X << "," << C.Y;
  }
}

TEST_F(BetTest, WithoutAnAllowedStepTheStepAndBetStay) {
  for (uint8_t &A : Machine.BetStepAllowed) A = 0;
  // 77 is no regular bet, so it shows whether the bet was written. The search comes back to step 5
  // and the bet is computed anew, while step 0 leaves the 77 in place.
  Machine.Bet = 77;
  Game.SelectBet(true);
  EXPECT_EQ(Machine.BetStep, 5);
  EXPECT_EQ(Machine.Bet, BetOfStep(5, false));
  Machine.BetStep = 0;
  Machine.Bet = 77;
  Game.SelectBet(true);
  EXPECT_EQ(Machine.BetStep, 0);
  EXPECT_EQ(Machine.Bet, 77) << "a step outside 1..8 has no bet";
}

class PayoutTest : public PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    CompetitionOn = CompetitionRunning = 1;
    Machine.Credit = Machine.DisplayedCredit = 730;
    Machine.HoverCashout = 1;
  }
};

TEST_F(PayoutTest, DiscRequests) {
  struct Case {
    const char *Name;
    // Apply stands for an idle machine. Without it the call just notes the request in PayingOut;
    // with it the 730 moves to CompetitionCredit, the credit drops to 0 and the competition ends.
    bool F12, Click, Apply;
    uint8_t Running;
    int32_t Credit;
  } Cases[] = {
      {"click during a game", false, true, false, 1, 730},
      {"click when idle", false, true, true, 0, 0},
      {"F12 during a game", true, false, false, 0, 730},
      {"F12 when idle", true, false, true, 0, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    ReleaseAll();
    // The applied cases change all of these, so each case needs them restored.
    CompetitionRunning = 1;
    CompetitionCredit = 0;
    Machine.PayingOut = 0;
    Machine.Credit = 730;
    Hold(DIK_F12, C.F12);
    Poll();
    Mouse.LeftClick = C.Click;
    Game.CheckPayoutDisc(C.Apply);
    EXPECT_EQ(Machine.PayingOut, 1);
    EXPECT_EQ(CompetitionRunning, C.Running);
    EXPECT_EQ(CompetitionCredit, C.Running ? 0 : 730);
    EXPECT_EQ(Machine.Credit, C.Credit);
  }
}

TEST_F(PayoutTest, ARunningPayOutStaysAndNothingElseRequestsOne) {
  Machine.HoverCashout = 0;
  Mouse.LeftClick = true;
  Game.CheckPayoutDisc(true);
  Game.CheckPayoutLever();
  EXPECT_EQ(Machine.PayingOut, 0);
  EXPECT_EQ(Machine.Credit, 730);
  Machine.PayingOut = 1;
  // The click is still off the button here. Settling depends on PayingOut alone, so a request
  // noted during a game can be carried out by a later idle call.
  Game.CheckPayoutDisc(true);
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(CompetitionRunning, 0);
}

TEST_F(PayoutTest, LeverRequests) {
  // Hovering without a button or key is not a request.
  Game.CheckPayoutLever();
  EXPECT_EQ(Machine.PayingOut, 0);
  Mouse.RightClick = true;
  Game.CheckPayoutLever();
  EXPECT_EQ(Machine.PayingOut, 1);
  EXPECT_EQ(Machine.Credit, 730) << "the lever flow pays out itself";
  // CheckPayoutLever does not take back a request, so the flag is cleared by hand before F12 is
  // tried.
  Machine.PayingOut = 0;
  Mouse.RightClick = false;
  Hold(DIK_F12);
  Poll();
  Game.CheckPayoutLever();
  EXPECT_EQ(Machine.PayingOut, 1);
}

} // namespace
