// The disc machine's game flow, driven frame by frame with the scripted
// clock on a small machine set up in memory whose discs show the same
// symbols at every position. Each frame runs the machine renderer after the
// flow step, as the play frame driver does: the counting displays count
// the credit and the special games, the discs bounce when they stop.
#include <algorithm>
#include <vector>
#include "engine/u_random.h"
#include "play_fixture.h"

using namespace gametest;

namespace {

constexpr uint8_t KeySpace = 57;

class DiscFlow : public PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    OpenScene();
    Configure();
  }
  void Configure() {
    TMachine &M = Machine;
    M.IsLeverMachine = 0;
    M.Stake = 20;
    for (int k = 0; k < 3; ++k) {
      M.ReelSymbols[k] = 24;
      M.ReelStep[k] = 15.0f;
    }
    M.SpecialGamesMax = 100;
    M.RiskBlinkMs = 200;
    M.RiskBlinkLimit = 20;
    M.RunLightStepMs = 100;
    M.RunLightMaxSteps = 30;
    M.RiskStepPause = 5;
    Combo(0, 2, 9, 4, 5, 6); // no win
    RandSeed = 12345;
  }
  // Every position of disc 1 shows s1 above s4, of disc 3 s3 above s5, the
  // middle reel Mid.
  void Combo(uint8_t Rule, int s1, int s4, int Mid, int s3, int s5) {
    Machine.RuleType = Rule;
    for (int i = 0; i < 24; ++i) {
      Machine.Strip[0][i] = s1 * 100 + s4;
      Machine.Strip[1][i] = Mid;
      Machine.Strip[2][i] = s3 * 100 + s5;
    }
  }
  void SetCredit(int32_t C) { Machine.Credit = Machine.DisplayedCredit = C; }
  // One frame: time passes, one step of the flow, the renderer draws the
  // machine and its displays count.
  void Step(uint32_t Ms = 20) {
    Frame(Ms);
    Game.RunDiscMachine();
    Game.RenderMachine();
  }
  // Steps until Phase is reached; false after Limit frames.
  bool RunTo(uint8_t Phase, int Limit = 2000, uint32_t Ms = 20) {
    for (int i = 0; i < Limit; ++i) {
      if (Machine.Phase == Phase) return true;
      Step(Ms);
    }
    return Machine.Phase == Phase;
  }
  // Steps until the game that is running has ended and the machine is idle.
  bool PlayGame() {
    if (!RunTo(30)) return false;
    return RunTo(10);
  }
  // The next draw Random(N) without using it up.
  static uint32_t Peek(uint32_t N, int Skip = 0) {
    uint32_t Saved = RandSeed;
    for (int i = 0; i < Skip; ++i) Random(0);
    uint32_t V = Random(N);
    RandSeed = Saved;
    return V;
  }
  // A seed whose next Random(100) wins (true) or loses a risk step.
  static uint32_t SeedFor(bool Win) {
    for (uint32_t s = 1;; ++s) {
      RandSeed = s;
      if ((Random(100) < 50) == Win) return s;
    }
  }
  void StartSession() {
    Game.NewSession();
    ASSERT_TRUE(RunTo(10));
  }
};

} // namespace

TEST_F(DiscFlow, CreditStartsAGameAndTheReelsStopInTheOrderOneThreeMiddle) {
  SetCredit(20); // exactly the stake
  StartSession();
  std::vector<int> Order;
  uint8_t Was[3] = {0, 0, 0};
  ASSERT_TRUE(RunTo(30));
  EXPECT_TRUE(Playing(12));
  EXPECT_TRUE(Playing(9));
  EXPECT_EQ(Machine.ReelSpinning[0] + Machine.ReelSpinning[1] + Machine.ReelSpinning[2], 3);
  for (int i = 0; i < 2000 && Machine.Phase != 100; ++i) {
    for (int k = 0; k < 3; ++k) Was[k] = Machine.ReelSpinning[k];
    uint32_t Expected = Peek(24);
    Step();
    for (int k = 0; k < 3; ++k)
      if (Was[k] && !Machine.ReelSpinning[k]) {
        Order.push_back(k);
        // The position is the draw Random(24) of this step.
        EXPECT_EQ(Machine.ReelPosition[k], Expected);
        EXPECT_FLOAT_EQ(Machine.ReelAngle[k],
                        float(Machine.ReelPosition[k] * 15.0 * 3.14159265358979323846 / 180.0));
      }
  }
  EXPECT_EQ(Order, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_FALSE(Playing(9));
  ASSERT_TRUE(RunTo(10));
  // The credit no longer covers the stake.
  EXPECT_FALSE(Playing(12));
  EXPECT_TRUE(Playing(16));
  EXPECT_EQ(Machine.PayingOut, 0);
}

TEST_F(DiscFlow, ACreditStillCountingUpDoesNotStart) {
  StartSession();
  Machine.Credit = 100;
  Machine.DisplayedCredit = 10;
  // The drums count 0.10 up to 1.00 in nine steps 270 ms apart, each
  // shown at the end of its 105 ms roll; the game starts in the frame
  // after the last one.
  int Frames = 0;
  while (Machine.DisplayedCredit != Machine.Credit && Frames++ < 1000) {
    EXPECT_EQ(Machine.Phase, 10) << Machine.DisplayedCredit;
    Step();
  }
  EXPECT_EQ(Machine.DisplayedCredit, 100);
  EXPECT_GE(Frames * 20, 8 * 270 + 105);
  EXPECT_LE(Frames * 20, 8 * 280 + 120 + 20);
  Step();
  EXPECT_EQ(Machine.Phase, 30);
}

TEST_F(DiscFlow, StartOrderWithStaggeredStart) {
  struct Case {
    uint8_t Order;
    int First, Second;
  } Cases[] = {{0, 0, 2}, {1, 0, 1}, {2, 2, 1}, {7, 0, 1}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Order));
    Machine.ReelStartStagger = 300;
    Machine.ReelStartOrder = C.Order;
    SetCredit(100);
    StartSession();
    ASSERT_TRUE(RunTo(20));
    EXPECT_EQ(Machine.ReelSpinning[0] + Machine.ReelSpinning[1] + Machine.ReelSpinning[2], 1);
    EXPECT_EQ(Machine.ReelSpinning[C.First], 1);
    ASSERT_TRUE(RunTo(21));
    EXPECT_EQ(Machine.ReelSpinning[C.Second], 1);
    EXPECT_EQ(Machine.ReelSpinning[0] + Machine.ReelSpinning[1] + Machine.ReelSpinning[2], 2);
    ASSERT_TRUE(RunTo(30));
    EXPECT_EQ(Machine.ReelSpinning[0] + Machine.ReelSpinning[1] + Machine.ReelSpinning[2], 3);
    ASSERT_TRUE(RunTo(10));
    StopSounds();
  }
}

TEST_F(DiscFlow, WithoutStaggerAllReelsStartAndTheStakeFollows900msLater) {
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(RunTo(30, 2000, 10));
  uint32_t Start = FrameTick;
  while (Machine.Phase == 30) Step(10);
  EXPECT_GT(FrameTick - Start, 900u);
  EXPECT_LE(FrameTick - Start, 910u);
  EXPECT_EQ(Machine.Credit, 80);
}

TEST_F(DiscFlow, HoldingSpaceStopsEachReelAsSoonAsItsPhaseBegins) {
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(RunTo(55));
  Hold(KeySpace);
  Step();
  EXPECT_EQ(Machine.Phase, 60);
  EXPECT_EQ(Machine.ReelSpinning[0], 0);
  ASSERT_TRUE(RunTo(70));
  Step();
  EXPECT_EQ(Machine.Phase, 80);
  EXPECT_EQ(Machine.ReelSpinning[2], 0);
  ASSERT_TRUE(RunTo(90));
  Step();
  EXPECT_EQ(Machine.Phase, 100);
  EXPECT_EQ(Machine.ReelSpinning[1], 0);
}

TEST_F(DiscFlow, AWinGoesToTheCredit) {
  Combo(1, 20, 0, 20, 20, 0); // three 20: 6.00
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(RunTo(110));
  EXPECT_TRUE(Playing(14));
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.Credit, 100 - 20 + 600);
  EXPECT_EQ(Machine.GameWon, 1);
}

TEST_F(DiscFlow, ScriptedPositions) {
  Machine.PresetActive = 1;
  Machine.PresetScript = {"h", "h", "h", "h", "051213", "ab1299", "300102"};
  SetCredit(1000);
  StartSession();
  ASSERT_EQ(Machine.PresetCursor, 4);
  ASSERT_TRUE(PlayGame());
  EXPECT_EQ(Machine.ReelPosition[0], 5);
  EXPECT_EQ(Machine.ReelPosition[1], 12);
  EXPECT_EQ(Machine.ReelPosition[2], 13);
  EXPECT_EQ(Machine.PresetCursor, 5);
  // Characters that are no number and a position beyond the disc leave the
  // reel to chance; the line still counts as one game.
  ASSERT_TRUE(RunTo(55));
  while (Machine.Phase == 55) {
    uint32_t Expected = Peek(24);
    Step();
    if (Machine.Phase != 55) {
      EXPECT_EQ(Machine.ReelPosition[0], Expected);
    }
  }
  ASSERT_TRUE(RunTo(70));
  while (Machine.Phase == 70) {
    uint32_t Expected = Peek(24);
    Step();
    if (Machine.Phase != 70) {
      EXPECT_EQ(Machine.ReelPosition[2], Expected);
    }
  }
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.ReelPosition[1], 12);
  EXPECT_EQ(Machine.PresetCursor, 6);
  // In a competition reel 3 stops at random; "30" is beyond the disc.
  CompetitionOn = 1;
  ASSERT_TRUE(RunTo(55));
  while (Machine.Phase == 55) {
    uint32_t Expected = Peek(24);
    Step();
    if (Machine.Phase != 55) {
      EXPECT_EQ(Machine.ReelPosition[0], Expected);
    }
  }
  ASSERT_TRUE(RunTo(70));
  while (Machine.Phase == 70) {
    uint32_t Expected = Peek(24);
    Step();
    if (Machine.Phase != 70) {
      EXPECT_EQ(Machine.ReelPosition[2], Expected);
    }
  }
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.ReelPosition[1], 1);
  EXPECT_EQ(Machine.PresetCursor, 7);
  // The script is used up: every reel at random.
  ASSERT_TRUE(RunTo(90));
  uint32_t Expected = 0;
  while (Machine.Phase == 90) {
    Expected = Peek(24);
    Step();
  }
  EXPECT_EQ(Machine.ReelPosition[1], Expected);
  EXPECT_EQ(Machine.PresetCursor, 7);
}

TEST_F(DiscFlow, ACursorAtTheByteLimitEndsTheScript) {
  Machine.PresetActive = 1;
  Machine.PresetScript.assign(300, "010203");
  SetCredit(1000);
  StartSession();
  Machine.PresetCursor = 254;
  ASSERT_TRUE(PlayGame());
  EXPECT_EQ(Machine.ReelPosition[1], 2);
  EXPECT_EQ(Machine.PresetCursor, 255);
  ASSERT_TRUE(RunTo(90));
  uint32_t Expected = 0;
  while (Machine.Phase == 90) {
    Expected = Peek(24);
    Step();
  }
  EXPECT_EQ(Machine.ReelPosition[1], Expected);
  EXPECT_EQ(Machine.PresetCursor, 255);
}

TEST_F(DiscFlow, FirstReelRespinStopsAtRandomAfterReelThree) {
  Machine.FirstReelRespin = 1;
  Machine.PresetActive = 1;
  Machine.PresetScript = {"h", "h", "h", "h", "051213"};
  SetCredit(1000);
  StartSession();
  ASSERT_TRUE(RunTo(50));
  EXPECT_EQ(Machine.ReelPosition[0], 5);
  EXPECT_EQ(Machine.ReelSpinning[0], 0);
  Hold(KeySpace);
  Step();
  EXPECT_EQ(Machine.Phase, 60);
  EXPECT_EQ(Machine.ReelSpinning[0], 1);
  Hold(KeySpace, false);
  ASSERT_TRUE(RunTo(74));
  EXPECT_EQ(Machine.ReelPosition[2], 13);
  uint32_t Reel3 = FrameTick;
  ASSERT_TRUE(RunTo(76, 2000, 10));
  uint32_t Expected = 0;
  while (Machine.Phase == 76) {
    Expected = Peek(24);
    Step(10);
  }
  EXPECT_EQ(Machine.ReelSpinning[0], 0);
  EXPECT_EQ(Machine.ReelPosition[0], Expected);
  EXPECT_GT(FrameTick - Reel3, 2000u);
  EXPECT_LE(FrameTick - Reel3, 2030u);
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.ReelPosition[1], 12);
}

namespace {

// A ladder of six steps: 0.40, 0.80, 1.60 | 1 game, 2 games, 4 games. A
// win of 0.70 (three 7 in the upper line) enters at 0.40; 0.30 goes to the
// credit.
class RiskLadder : public DiscFlow {
protected:
  void SetUp() override {
    DiscFlow::SetUp();
    TMachine &M = Machine;
    M.HasRiskLadder = 1;
    M.RiskSteps = 6;
    int32_t Values[6] = {40, 80, 160, 1000, 2000, 4000};
    for (int i = 0; i < 6; ++i) M.RiskValue[i] = Values[i];
    for (int i = 0; i < 26; ++i) M.RiskTone[i] = 10000 + i * 1000;
    M.RiskEntryMaxCounter = 10;
    Combo(0, 7, 3, 7, 7, 3);
    SetCredit(100);
    StartSession();
    EXPECT_TRUE(RunTo(105));
    EXPECT_EQ(Machine.RiskPos, -2);
    EXPECT_EQ(Machine.RiskPayout, 40);
    EXPECT_EQ(Machine.Credit, 80 + 30);
  }
  // Runs until the lamp has blinked once.
  void FirstBlink() {
    while (Machine.RiskBlinks == 0) Step();
  }
};

} // namespace

TEST_F(RiskLadder, AGambleNeedsABlinkAndTheTopOfAHalfCollectsAtOnce) {
  Hold(KeySpace);
  Step();
  EXPECT_EQ(Machine.Phase, 105); // no blink yet
  EXPECT_EQ(Machine.RiskPos, -2);
  Hold(KeySpace, false);
  FirstBlink();
  EXPECT_EQ(Machine.RiskPos, 2);
  EXPECT_EQ(Machine.ReelStoppable[1], 1);
  Hold(KeySpace);
  RandSeed = SeedFor(true);
  Step();
  EXPECT_EQ(Machine.RiskPos, 3);
  EXPECT_EQ(Machine.RiskPayout, 80);
  EXPECT_TRUE(Playing(23));
  Hold(KeySpace, false);
  FirstBlink();
  Hold(KeySpace);
  RandSeed = SeedFor(true);
  Step();
  // Step 1.60 is the top of the lower half.
  EXPECT_EQ(Machine.Phase, 125);
  EXPECT_EQ(Machine.Credit, 110 + 160);
  EXPECT_TRUE(Playing(19));
  Hold(KeySpace, false);
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.RiskPos, 0);
  EXPECT_EQ(Machine.Credit, 270);
}

TEST_F(RiskLadder, ALostGambleKeepsOnlyThePartAboveTheEntryStep) {
  FirstBlink();
  Hold(KeySpace);
  RandSeed = SeedFor(false);
  Step();
  EXPECT_EQ(Machine.Phase, 125);
  EXPECT_EQ(Machine.RiskPos, -2);
  EXPECT_EQ(Machine.RiskPayout, 0);
  EXPECT_TRUE(Playing(20));
  Hold(KeySpace, false);
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.Credit, 110);
}

TEST_F(RiskLadder, CollectByTheMiddleStopKeyOrAfterTheBlinkLimit) {
  FirstBlink();
  Machine.Hover[1] = 1;
  Mouse.LeftClick = true;
  Step();
  Mouse.LeftClick = false;
  EXPECT_EQ(Machine.Phase, 125);
  EXPECT_EQ(Machine.Credit, 110 + 40);
  ASSERT_TRUE(RunTo(10));

  // The next game collects by itself after RiskBlinkLimit blinks.
  Machine.Hover[1] = 0;
  ASSERT_TRUE(RunTo(105));
  int Blinks = 0;
  while (Machine.Phase == 105) {
    uint8_t Before = Machine.RiskBlinks;
    Step();
    if (Machine.RiskBlinks != Before && Machine.Phase == 105) ++Blinks;
  }
  EXPECT_EQ(Blinks, Machine.RiskBlinkLimit - 1);
  EXPECT_EQ(Machine.Credit, 150 - 20 + 30 + 40);
}

TEST_F(RiskLadder, SpecialGamesOfAStepGoOnTheCounterUpToTheLimit) {
  // A running light lamp of 2 games leads to the step of 2 games.
  Machine.Phase = 103;
  Machine.RunLightCount = 2;
  Machine.RunLightValue[0] = 2;
  Machine.RunLightLit = 0;
  Machine.DueTime[4] = FrameTick - 1;
  Machine.DisplayedSpecialGames = Machine.SpecialGames = 0;
  Step();
  ASSERT_EQ(Machine.Phase, 105);
  EXPECT_EQ(Machine.RiskPos, 6);
  EXPECT_EQ(Machine.RiskPayout, 2000);
  EXPECT_EQ(Machine.RunLightLit, 255);
  // The next step (4 games) would exceed the maximum of 5 with 2 on the
  // counter: the step is collected at once without a sound.
  Machine.SpecialGamesMax = 5;
  Machine.SpecialGames = Machine.DisplayedSpecialGames = 2;
  StopSounds();
  Step();
  EXPECT_EQ(Machine.Phase, 125);
  EXPECT_EQ(Machine.SpecialGames, 4);
  EXPECT_FALSE(Playing(19));
}

TEST_F(DiscFlow, RunningLightFromTheEvaluation) {
  TMachine &M = Machine;
  M.HasSpecialGames = 1;
  M.HasRunningLights = 1;
  M.ExtraWin[0] = 700; // three 7: running light
  M.RunLightCount = 3;
  uint8_t Values[3] = {1, 3, 6};
  uint8_t Weights[3] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) M.RunLightValue[i] = Values[i], M.RunLightWeight[i] = Weights[i];
  Combo(0, 7, 3, 7, 7, 3);
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(RunTo(101));
  EXPECT_EQ(M.Credit, 80 + 70); // the win is booked by the evaluation
  EXPECT_TRUE(Playing(22));
  ASSERT_TRUE(RunTo(102));
  EXPECT_TRUE(Playing(21));
  // The light moves from lamp to lamp and never stays.
  uint8_t Prev = 255;
  int Moves = 0;
  for (int i = 0; i < 20; ++i) {
    Step(50);
    ASSERT_EQ(M.Phase, 102);
    if (M.RunLightLit != Prev) {
      if (Prev != 255) ++Moves;
      EXPECT_LT(M.RunLightLit, 3);
    }
    Prev = M.RunLightLit;
    EXPECT_EQ(M.RunLightRunning, 255);
  }
  EXPECT_GT(Moves, 5);
  // The start key stops it; the final lamp is drawn by weight.
  Hold(KeySpace);
  uint32_t r = Peek(30, 1); // after the reaction delay's draw
  Step();
  Hold(KeySpace, false);
  ASSERT_EQ(M.Phase, 103);
  EXPECT_EQ(M.RunLightLit, r <= 10 ? 0 : r <= 20 ? 1 : 2);
  EXPECT_EQ(M.RunLightRunning, 0);
  EXPECT_FALSE(Playing(21));
  uint8_t Games = Values[M.RunLightLit];
  ASSERT_TRUE(RunTo(125));
  EXPECT_EQ(M.SpecialGames, Games);
  EXPECT_TRUE(Playing(19));
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(M.SpecialGames, Games);
}

TEST_F(DiscFlow, PickRunLight) {
  TMachine &M = Machine;
  M.RunLightCount = 4;
  uint8_t Weights[4] = {5, 9, 9, 20};
  for (int i = 0; i < 4; ++i) M.RunLightWeight[i] = Weights[i];
  for (int i = 0; i < 200; ++i) {
    uint32_t r = Peek(20);
    Game.PickRunLight(true);
    int Lit = 0;
    while (Weights[Lit] < r) ++Lit;
    ASSERT_EQ(M.RunLightLit, Lit);
  }
  for (int i = 0; i < 200; ++i) {
    uint8_t Prev = M.RunLightLit;
    Game.PickRunLight(false);
    ASSERT_NE(M.RunLightLit, Prev);
    ASSERT_LT(M.RunLightLit, 4);
  }
  // One lamp stays lit; no lamps light none.
  M.RunLightCount = 1;
  M.RunLightLit = 0;
  Game.PickRunLight(false);
  EXPECT_EQ(M.RunLightLit, 0);
  M.RunLightCount = 0;
  Game.PickRunLight(true);
  EXPECT_EQ(M.RunLightLit, 255);
}

TEST_F(DiscFlow, CounterRules) {
  struct Case {
    uint16_t Games;
    uint8_t Rule1, Rule2;
    bool Win;
    int Mid;
    uint16_t After;
  } Cases[] = {
      {3, 0, 0, false, 4, 2}, {1, 0, 0, false, 4, 0}, {1, 1, 0, false, 4, 1}, {1, 1, 0, true, 7, 0},
      {1, 0, 1, true, 7, 1},  {1, 0, 1, true, 197, 0}, {0, 0, 0, false, 4, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Games << int(C.Rule1) << int(C.Rule2) << C.Win << C.Mid);
    ResetGame();
    Configure();
    StopSounds();
    Machine.CounterRule1 = C.Rule1;
    Machine.CounterRule2 = C.Rule2;
    Machine.SpecialGameWin = 5;
    Machine.HasSpecialGames = 1;
    if (C.Win)
      Combo(0, 7, 3, C.Mid, 7, 3);
    else
      Combo(0, 2, 9, C.Mid, 5, 6);
    // With games on the counter a winning game pays the special-game win;
    // 197 is a special position showing 97.
    Machine.SpecialGames = Machine.DisplayedSpecialGames = C.Games;
    SetCredit(100);
    StartSession();
    ASSERT_TRUE(PlayGame());
    EXPECT_EQ(Machine.SpecialGames, C.After);
  }
}

TEST_F(DiscFlow, WonSpecialGamesAreAddedUpToTheMaximum) {
  Machine.HasSpecialGames = 1;
  Machine.ExtraWin[0] = 705; // three 7: 5 special games
  Machine.SpecialGamesMax = 3;
  Combo(0, 7, 3, 7, 7, 3);
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(PlayGame());
  EXPECT_EQ(Machine.SpecialGames, 3);
  EXPECT_EQ(Machine.PendingSpecialGames, 0);
}

TEST_F(DiscFlow, AutomaticPayoutAt90) {
  Combo(1, 20, 0, 20, 20, 0); // 6.00
  SetCredit(8500);
  StartSession();
  ASSERT_TRUE(RunTo(140, 4000));
  ASSERT_TRUE(RunTo(255));
  int Frames = 0;
  while (Machine.PayingOut == 0 && Frames++ < 1000) Step();
  ASSERT_EQ(Machine.PayingOut, 1);
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.DisplayedCredit, 8500 - 20 + 600);
  // The phase waits until the drums have counted down: 90.80 to 90.00 and
  // 90.00 to 0.00 in 17 steps of 270 ms.
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_EQ(Machine.Phase, 255);
  EXPECT_GT(Machine.DisplayedCredit, 0);
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(Machine.DisplayedCredit, 0);
  EXPECT_EQ(Machine.PayingOut, 0);
  EXPECT_EQ(Machine.Credit, 0);
}

TEST_F(DiscFlow, AutomaticPayoutInACompetitionAddsPoints) {
  Combo(1, 20, 0, 20, 20, 0); // 6.00 and 60 points
  CompetitionOn = CompetitionRunning = 1;
  CompetitionGame = 10;
  SetCredit(8500);
  StartSession();
  ASSERT_TRUE(RunTo(255, 4000));
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(CompetitionGame, 11);
  EXPECT_EQ(CompetitionPoints, 60 + 9000 - 11);
  EXPECT_EQ(CompetitionRunning, 0);
  EXPECT_EQ(Machine.Credit, 0);
}

TEST_F(DiscFlow, Simulation) {
  GameState = GameStateSimulation;
  Combo(1, 20, 0, 20, 20, 0);
  SetCredit(9500); // not paid out in the simulation
  Machine.ReelStartStagger = 300;
  StartSession();
  for (int g = 0; g < 3; ++g) ASSERT_TRUE(PlayGame());
  EXPECT_EQ(SimGames, 3u);
  EXPECT_EQ(SimBalance, 3 * (600 - 20));
  EXPECT_EQ(Machine.Credit, 9500);
  for (int Slot : {8, 9, 12, 17}) EXPECT_FALSE(Playing(Slot)) << Slot;
  EXPECT_TRUE(Playing(14));
}

TEST_F(DiscFlow, IdleTakesCoinsAndPaysOutACreditBelowTheStake) {
  StartSession();
  // F2 is a coin of 0.50, unless a coin key was held at the previous poll.
  CoinKeysDown = 1;
  Hold(60);
  Step();
  EXPECT_EQ(Machine.Credit, 0);
  CoinKeysDown = 0;
  Step();
  ReleaseAll();
  EXPECT_EQ(Machine.Credit, 50);
  ASSERT_TRUE(PlayGame());
  ASSERT_TRUE(PlayGame());
  EXPECT_EQ(Machine.Credit, 10);
  // A rest below the stake is paid out on request (F12; the frame's game
  // keys poll the input before the flow runs).
  Hold(88);
  Poll();
  Step();
  ReleaseAll();
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.Phase, 10);
}

TEST_F(DiscFlow, TheMouseStopsOnlyAReelWhoseStopKeyIsUsable) {
  SetCredit(100);
  StartSession();
  ASSERT_TRUE(RunTo(55));
  Mouse.LeftClick = true;
  Machine.Hover[2] = 1; // reel 3 is not stoppable yet
  Step();
  EXPECT_EQ(Machine.Phase, 55);
  Machine.Hover[2] = 0;
  Machine.Hover[0] = 1;
  Step();
  EXPECT_EQ(Machine.Phase, 60);
  EXPECT_EQ(Machine.ReelSpinning[0], 0);
  Mouse.LeftClick = false;
}

TEST_F(DiscFlow, TheRunningLightStopsByItselfAfterItsSteps) {
  TMachine &M = Machine;
  M.RunLightCount = 2;
  M.RunLightWeight[0] = 1;
  M.RunLightWeight[1] = 2;
  M.RunLightMaxSteps = 10;
  M.RunLightStepMs = 50;
  M.SpecialGames = M.DisplayedSpecialGames = 4;
  M.Phase = 101;
  M.DueTime[4] = FrameTick - 1;
  Step(10);
  ASSERT_EQ(M.Phase, 102);
  // One special game is used up by the light.
  EXPECT_EQ(M.SpecialGames, 3);
  uint32_t Start = FrameTick;
  while (M.Phase == 102) Step(10);
  EXPECT_GT(FrameTick - Start, 500u);
  EXPECT_LE(FrameTick - Start, 510u);
  EXPECT_LT(M.RunLightLit, 2);
}

namespace {

// Some hundred games on the generated disc machine with the machine
// renderer each frame (the drums or digits count, the discs bounce), coins
// by key while the credit runs low, SPACE held now and then, F12 at any
// moment. Every change of the credit is a coin, a stake, a win, a pay-out
// request or a win that stops a pay-out: the credit is always the start
// credit plus coins and wins minus stakes and pay-outs, as the flows' money
// ledger says too, and after the last pay-out the display shows 0.
class GeneratedDiscGames : public GeneratedMachineFixture {
protected:
  void Load(const std::string &Entry) {
    LoadDefinition(Entry);
    ASSERT_EQ(Machine.IsLeverMachine, 0);
    RandSeed = 4242;
  }
  // One frame; Key, when given, is held instead of coins and SPACE.
  void Step(int Frame, uint8_t Key = 0) {
    TMachine &M = Machine;
    PlayFixture::Frame(20);
    ReleaseAll();
    const bool Coin = !Key && M.Phase == 10 && M.DisplayedCredit < 200 && Frame % 2 == 0;
    if (Coin) Hold(60); // F2: 0.50
    if (Key) Hold(Key);
    else if ((Frame / 500) % 2 == 1) Hold(KeySpace);
    Poll();
    const int32_t Before = M.Credit, ShownBefore = M.DisplayedCredit;
    const uint8_t Phase = M.Phase, PayingBefore = M.PayingOut;
    Game.RunDiscMachine();
    const int32_t d = M.Credit - Before;
    if (d != 0 && !PayingBefore && !M.PayingOut) {
      if (Phase == 30 && d == -int32_t(M.Stake)) {
        ++Stakes;
      } else if (d > 0 && Coin && Phase == 10) {
        Inserted += d;
      } else if (d > 0) {
        Won += d;
      } else {
        ADD_FAILURE() << "the credit fell by " << -d << " in phase " << int(Phase);
      }
    } else if (d != 0) {
      // During a pay-out: a request pays the credit out (it is 0 then); a
      // win stops the pay-out where the display stands, that part is
      // credit again, and the win goes on top.
      if (M.Credit == 0 && d < 0) {
        PaidOut -= d;
      } else if (d > 0) {
        const int32_t Unpaid = std::max(ShownBefore - Before, 0);
        PaidOut -= Unpaid;
        Won += d - Unpaid;
      } else {
        ADD_FAILURE() << "the credit fell by " << -d << " during a pay-out, phase " << int(Phase);
      }
    }
    Game.RenderMachine();
    CoinKeysDown = Coin ? 1 : 0;
  }
  int32_t Inserted = 0, Won = 0, PaidOut = 0, Stakes = 0;
};

TEST_F(GeneratedDiscGames, DiscMachine) {
  Load("TAUSENDSTERN.txt");
  TMachine &M = Machine;
  const int32_t Start = 2000;
  M.Credit = M.DisplayedCredit = Start;
  Game.NewSession();
  MoneyLedger = TMoneyLedger{};
  int Frame = 0;
  while (Stakes < 300 && Frame < 400000) {
    Step(Frame, Frame % 3000 < 3 ? 88 : 0);
    ++Frame;
  }
  EXPECT_EQ(Stakes, 300);
  // Let the last game end and the displays settle.
  for (int i = 0; i < 20000 && !(M.Phase == 10 && M.DisplayedCredit == M.Credit); ++i) Step(1);
  EXPECT_EQ(M.DisplayedCredit, M.Credit);
  EXPECT_EQ(M.DisplayedSpecialGames, M.SpecialGames);
  EXPECT_EQ(M.Credit, Start + Inserted + Won - Stakes * int32_t(M.Stake) - PaidOut);
  EXPECT_GT(Won, 0);
  EXPECT_GT(Inserted, 0);
  // F12 pays the credit out, whatever the display is counting (the game
  // that runs meanwhile may still win); the display counts it down.
  for (int i = 0; i < 20000 && !(M.Phase == 10 && M.Credit == 0 && M.DisplayedCredit == 0); ++i) Step(i, 88);
  EXPECT_EQ(M.DisplayedCredit, 0);
  EXPECT_GT(PaidOut, 0);
  EXPECT_EQ(0, Start + Inserted + Won - Stakes * int32_t(M.Stake) - PaidOut);
  // The flows' own ledger says the same.
  EXPECT_EQ(MoneyLedger.PaidOut, PaidOut);
  EXPECT_EQ(MoneyLedger.Inserted, Inserted);
  EXPECT_EQ(MoneyLedger.Won, Won);
  EXPECT_EQ(MoneyLedger.Staked, Stakes * int32_t(M.Stake));
}

} // namespace

TEST_F(DiscFlow, TheSimulationCollectsTheLadderOntoItsBalanceNotTheCredit) {
  TMachine &M = Machine;
  GameState = GameStateSimulation;
  M.HasSpecialGames = 1;
  M.HasRunningLights = 1;
  M.HasRiskLadder = 1;
  M.RiskSteps = 6;
  int32_t Values[6] = {40, 80, 160, 1040, 2000, 4000};
  for (int i = 0; i < 6; ++i) M.RiskValue[i] = Values[i];
  M.ExtraWin[0] = 700; // three 7: the running light, onto the step of 1 game and 0.40
  M.RunLightCount = 1;
  M.RunLightValue[0] = 1;
  M.RunLightWeight[0] = 10;
  Combo(0, 7, 3, 7, 7, 3);
  SetCredit(500);
  StartSession();
  ASSERT_TRUE(RunTo(105));
  ASSERT_TRUE(RunTo(125));
  EXPECT_EQ(SimBalance, -20 + 70 + 40);
  EXPECT_EQ(M.SpecialGames, 1);
  ASSERT_TRUE(RunTo(10));
  EXPECT_EQ(M.Credit, 500);
  EXPECT_EQ(M.DisplayedCredit, 500);
  GameState = GameStatePlay;
}

TEST_F(DiscFlow, ACounterWithoutADisplayTakesItsTargetAtOnce) {
  struct Case {
    uint8_t Digital, Special;
    bool Shown;
  } Cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, true}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Digital) * 10 + C.Special);
    TMachine &M = Machine;
    M.DigitalCounters = C.Digital;
    M.HasSpecialGames = C.Special;
    M.HasRiskLadder = 1;
    M.RiskSteps = 6;
    int32_t Values[6] = {40, 80, 160, 1000, 2000, 4000};
    for (int i = 0; i < 6; ++i) M.RiskValue[i] = Values[i];
    M.RiskBlinkLimit = 1;
    M.DisplayedSpecialGames = M.SpecialGames = 0;
    // A running light lamp of 2 games leads to the step of 2 games, which
    // is collected after its first blink.
    M.Phase = 103;
    M.RunLightCount = 1;
    M.RunLightValue[0] = 2;
    M.RunLightLit = 0;
    M.DueTime[4] = FrameTick - 1;
    Step();
    ASSERT_EQ(M.Phase, 105);
    ASSERT_TRUE(RunTo(125));
    EXPECT_EQ(M.SpecialGames, 2);
    Step();
    EXPECT_EQ(M.DisplayedSpecialGames == 2, !C.Shown);
    EXPECT_TRUE(RunTo(10));
    EXPECT_EQ(M.DisplayedSpecialGames, 2);
  }
}

TEST_F(DiscFlow, ACashoutClickWhileTheDisplayCountsIsPaidOnceItSettles) {
  TMachine &M = Machine;
  StartSession();
  // A coin of 0.50 counts up from 0.10; one click on the cash-out key.
  M.DisplayedCredit = 10;
  M.Credit = 60;
  M.HoverCashout = 1;
  Mouse.LeftClick = true;
  Step();
  Mouse.LeftClick = false;
  M.HoverCashout = 0;
  EXPECT_EQ(M.PayingOut, 1);
  for (int i = 0; i < 400 && !(M.Credit == 0 && M.DisplayedCredit == 0); ++i) {
    Step();
    ASSERT_EQ(M.Phase, 10) << "no game starts while the pay-out waits";
  }
  EXPECT_EQ(M.Credit, 0);
  EXPECT_EQ(M.DisplayedCredit, 0);
  Step();
  EXPECT_EQ(M.PayingOut, 0);
}
