// The counting displays on a scripted clock: what each display shows step
// by step, how fast it counts, its sounds, the tray coins of a lever
// machine's pay-out, the jump to a target a display cannot show, and the
// digits and cells it draws.
#include "engine/u_random.h"
#include "render/render_fixture.h"
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int32_t SoundCount = 11, SoundPayout = 10;

// One entry for each change of the shown value. At is measured from the tick before the first
// Render call, so 0 means the value changed in the very first frame.
struct TStep {
  uint32_t At; // ms since the count began
  int32_t Value;
  bool Counted, PaidOut; // sounds 11 and 10 played in this frame
};

class DisplaysTest : public rendertest::RenderFixture {
protected:
  // Gives each digit place a distinct position, so that a position check tells which array entry
  // the renderer used. X runs 0, 3, 6 up to 18, Y runs 0 to 6, and the three depths are 1, 2 and
  // 3.
  void SetUp() override {
    RenderFixture::SetUp();
    for (int i = 0; i < 7; ++i) {
      Machine.CreditDigitX[i] = float(i) * 3;
      Machine.CreditDigitY[i] = float(i);
    }
    Machine.CreditDigitZ[0] = 1, Machine.CreditDigitZ[1] = 2, Machine.CreditDigitZ[2] = 3;
  }
  // Runs Render every Ms until Shown() equals Target() (at most Limit
  // frames) and returns each change of the shown value.
  std::vector<TStep> Count(void (TMainGame::*Render)(), const std::function<int32_t()> &Shown,
                           const std::function<int32_t()> &Target, uint32_t Ms = 5, int Limit = 40000) {
    std::vector<TStep> Steps;
    uint32_t Start = FrameTick;
    bool Counted = false, PaidOut = false;
    // The comparison comes before each frame, so a count that starts on its target returns no
    // steps. Running into Limit is not reported here; the caller notices it by the missing values.
    // With 5 ms frames the limit is 200 seconds of scripted time.
    for (int i = 0; i < Limit && Shown() != Target(); ++i) {
      // Silences everything before the frame, so Playing can only report a sound that this Render
      // call started.
      StopSounds();
      int32_t Before = Shown();
      (Game.*Render)();
      // The flags gather over all frames since the last recorded step. A sound that starts while a
      // drum is still rolling, before the value changes, is therefore credited to the step it
      // belongs to.
      Counted = Counted || Playing(SoundCount);
      PaidOut = PaidOut || Playing(SoundPayout);
      if (Shown() != Before) {
        Steps.push_back({FrameTick - Start, Shown(), Counted, PaidOut});
        Counted = PaidOut = false;
      }
      // The clock moves only after the step is recorded, so At is the tick the renderer itself
      // saw. Times are therefore multiples of Ms.
      Frame(Ms);
    }
    return Steps;
  }
  // Sets the shown value and its target but leaves DueTime alone. A test that runs several counts
  // has to let the wait of the last step run out with Frame, or clear DueTime, before it relies on
  // the time of the first step.
  std::vector<TStep> CountCredit(void (TMainGame::*Render)(), int32_t From, int32_t To, uint32_t Ms = 5) {
    Machine.DisplayedCredit = From;
    Machine.Credit = To;
    return Count(
        Render, [] { return Machine.DisplayedCredit; }, [] { return Machine.Credit; }, Ms);
  }
  // The game counters are 16 bits wide; they are widened to int32_t so that Count can serve them
  // and the credit alike.
  std::vector<TStep> CountGames(void (TMainGame::*Render)(), uint16_t From, uint16_t To, uint32_t Ms = 5) {
    Machine.DisplayedSpecialGames = From;
    Machine.SpecialGames = To;
    return Count(
        Render, [] { return int32_t(Machine.DisplayedSpecialGames); },
        [] { return int32_t(Machine.SpecialGames); }, Ms);
  }
  static std::vector<int32_t> Values(const std::vector<TStep> &S) {
    std::vector<int32_t> V;
    for (const TStep &s : S)
      V.push_back(s.Value);
    return V;
  }
  // Every step after the first comes Ms after the one before.
  static void ExpectEvery(const std::vector<TStep> &S, uint32_t Ms) {
    // With fewer than two steps there is nothing to compare and the check passes, so the tests
    // compare the values or the number of steps as well.
    for (size_t i = 1; i < S.size(); ++i)
      EXPECT_EQ(S[i].At - S[i - 1].At, Ms) << "step " << i;
  }
  // The angle about x of a drawn drum is Degrees (modulo a turn).
  static void ExpectDrumAngle(const rendertest::TDrawRecord &D, float Degrees) {
    // A turn about x leaves the cosine in _22 and the sine in _23. A common positive scale of both
    // cancels out in atan2.
    float A = std::atan2(D.World._23, D.World._22) * 180.0f / 3.14159265358979f;
    // The remainder brings the difference into -180 to 180 degrees, so equal angles a full turn
    // apart match: 216 expected and -144 measured differ by -360, which becomes 0.
    EXPECT_NEAR(std::remainder(A - Degrees, 360.0f), 0.0f, 1e-3);
  }
};

using V = std::vector<int32_t>;

TEST_F(DisplaysTest, CreditDrumsCountLikeAnOdometer) {
  // The lowest drum turns first until its digit fits the target, carrying on its way, then the
  // next one follows. From 150 to 230 the ten-cent drum goes 6, 7, 8, 9, 0, 1, 2, 3, and its carry
  // already brings the unit to 2. From 0 to 1230 nothing carries, so the steps are three of 10,
  // two of 100 and one of 1000.
  struct Case {
    int32_t From, To;
    uint8_t PayingOut;
    V Shown;
  } Cases[] = {
      {80, 120, 0, {90, 100, 110, 120}},
      {0, 1230, 0, {10, 20, 30, 130, 230, 1230}},
      {1230, 0, 1, {1220, 1210, 1200, 1100, 1000, 0}},
      {150, 230, 0, {160, 170, 180, 190, 200, 210, 220, 230}},
  };
  for (const Case &C : Cases) {
    Machine.PayingOut = C.PayingOut;
    // Clears the waits left by the case before, so the first step of each case starts in its first
    // frame and the 105 ms below hold.
    Machine.DueTime[0] = Machine.DueTime[1] = 0;
    auto S = CountCredit(&TMainGame::RenderCreditDrums, C.From, C.To);
    EXPECT_EQ(Values(S), C.Shown) << C.From << " -> " << C.To;
    ASSERT_FALSE(S.empty());
    // The value changes at the end of the roll, not at its start: 105 ms pass before the first new
    // value, and later values follow every 270 ms.
    EXPECT_EQ(S[0].At, 105u);
    ExpectEvery(S, 270);
    for (const TStep &s : S)
      EXPECT_TRUE(s.Counted);
    // The pay-out sound goes with the steps of a pay-out down to 0.
    for (const TStep &s : S)
      EXPECT_EQ(s.PaidOut, C.PayingOut == 1);
    Frame(300);
  }
}

TEST_F(DisplaysTest, TheDrumsThatChangeRollDuringTheStep) {
  TMachine &M = Machine;
  M.DisplayedCredit = 80;
  M.Credit = 120;
  Game.RenderCreditDrums(); // the step begins, the roll is at 0
  Frame(50);
  // Drops the draws of the frame that began the step, so only the frame 50 ms into the roll is
  // examined.
  ClearDraws();
  Game.RenderCreditDrums();
  ASSERT_EQ(Draws().size(), 3u);
  // Counting up: 55 ms of 105 left, the roll is -(55/105 x 36 - 36).
  const float Roll = -(55.0f / 105.0f * 36.0f - 36.0f);
  // A resting digit d stands at d x 36 - 72 degrees. The ten-cent drum still carries its old digit
  // 8, so it rests at 216, and the roll adds about 17.1 degrees (36 - 18.9). The two other drums
  // do not change in this step and get no roll.
  ExpectDrumAngle(Draws()[0], 8 * 36.0f - 72.0f + Roll);
  ExpectDrumAngle(Draws()[1], 0 * 36.0f - 72.0f);
  ExpectDrumAngle(Draws()[2], -72.0f);
  // The rolling drum uses a different texture cell from the two drums at rest.
  ExpectCell(Draws()[0], 0.8984375f, 0.095703125f, 0.091796875f, 0.640625f);
  ExpectCell(Draws()[1], 0.8984375f, 0.06640625f, 0.091796875f, 0.740234375f);
  ExpectCell(Draws()[2], 0.8984375f, 0.06640625f, 0.091796875f, 0.740234375f);
  EXPECT_FLOAT_EQ(Draws()[1].X(), M.CreditDigitX[1]);
  // The credit drums share the first depth entry, while their X comes from the entry of their own
  // place.
  EXPECT_FLOAT_EQ(Draws()[1].Z(), M.CreditDigitZ[0]);
  EXPECT_EQ(M.CreditCounting, 1);
}

TEST_F(DisplaysTest, LeverCreditDisplayPaysOutCoinByCoin) {
  TMachine &M = Machine;
  M.PayingOut = 1;
  auto S = CountCredit(&TMainGame::RenderLeverCreditDisplay, 12340, 0);
  // The largest part goes first: one step of 10000, two of 1000, three of 100 and four of 10. That
  // makes ten steps, and with one coin for each step the tray holds 10.
  EXPECT_EQ(Values(S), (V{2340, 1340, 340, 240, 140, 40, 30, 20, 10, 0}));
  ExpectEvery(S, 150);
  for (const TStep &s : S)
    EXPECT_TRUE(s.PaidOut);
  EXPECT_EQ(M.TrayCoins, 10);
  // Counting without a pay-out: 80 ms a step, no coins; exactly 10000
  // counts up in one step and down in steps of 1000.
  M.PayingOut = 0;
  M.TrayCoins = 0;
  // Longer than the 150 ms between pay-out steps, so the next count does not inherit a wait.
  Frame(200);
  S = CountCredit(&TMainGame::RenderLeverCreditDisplay, 500, 10500);
  EXPECT_EQ(Values(S), (V{10500}));
  Frame(200);
  S = CountCredit(&TMainGame::RenderLeverCreditDisplay, 10500, 500);
  EXPECT_EQ(S.size(), 10u);
  ExpectEvery(S, 80);
  EXPECT_EQ(M.TrayCoins, 0);
  Frame(200);
  // A rest below ten is taken in one last step, here from 30 to 37.
  S = CountCredit(&TMainGame::RenderLeverCreditDisplay, 0, 37);
  EXPECT_EQ(Values(S), (V{10, 20, 30, 37}));
}

TEST_F(DisplaysTest, DiscDigitsTakeAStakeAtOnceAndPayOutTenCentsFirst) {
  TMachine &M = Machine;
  // A credit that falls while nothing is paid out is a stake: it appears in the first frame, at 0
  // ms, instead of being counted down.
  auto S = CountCredit(&TMainGame::RenderDiscDigits, 500, 480);
  EXPECT_EQ(Values(S), (V{480}));
  EXPECT_EQ(S[0].At, 0u);
  EXPECT_TRUE(S[0].Counted);
  Frame(300);
  M.PayingOut = 1;
  S = CountCredit(&TMainGame::RenderDiscDigits, 1230, 0);
  EXPECT_EQ(Values(S), (V{1220, 1210, 1200, 1100, 1000, 0}));
  ExpectEvery(S, 240);
  for (const TStep &s : S)
    EXPECT_TRUE(s.PaidOut);
  EXPECT_TRUE(S.back().Counted);
  // Counting up fills the tens first, then the units, then the 10 cents.
  M.PayingOut = 0;
  Frame(300);
  S = CountCredit(&TMainGame::RenderDiscDigits, 0, 1230);
  // The opposite order to the credit drums, which go through 10, 20, 30, 130 and 230 on the way to
  // the same target.
  EXPECT_EQ(Values(S), (V{1000, 1100, 1200, 1210, 1220, 1230}));
  ExpectEvery(S, 80);
}

TEST_F(DisplaysTest, DiscDigitsCountSpecialGamesEveryFiftyMilliseconds) {
  auto S = CountGames(&TMainGame::RenderDiscDigits, 3, 7);
  EXPECT_EQ(Values(S), (V{4, 5, 6, 7}));
  ExpectEvery(S, 50);
  for (const TStep &s : S)
    EXPECT_TRUE(s.Counted);
  Frame(100);
  S = CountGames(&TMainGame::RenderDiscDigits, 7, 5);
  EXPECT_EQ(Values(S), (V{6, 5}));
}

TEST_F(DisplaysTest, CounterDrumPairCountsLikeAnOdometerAndIsSilentWhileTheCreditCounts) {
  TMachine &M = Machine;
  auto S = CountGames(&TMainGame::RenderCounterDrumPair, 5, 23);
  // The unit drum runs from 5 over 9 to 3 and carries once, giving 13; only then does the tens
  // drum make its step to 23. Downwards the same happens with a borrow, through 15 to 5.
  EXPECT_EQ(Values(S), (V{6, 7, 8, 9, 10, 11, 12, 13, 23}));
  ExpectEvery(S, 270);
  for (const TStep &s : S)
    EXPECT_TRUE(s.Counted);
  Frame(300);
  S = CountGames(&TMainGame::RenderCounterDrumPair, 23, 5);
  EXPECT_EQ(Values(S), (V{22, 21, 20, 19, 18, 17, 16, 15, 5}));
  // Up to the eleventh face of the tens drum.
  Frame(300);
  // The tens drum has eleven faces, so 100 to 109 show as ten and a unit digit, and 109 is the
  // highest value the pair can show.
  S = CountGames(&TMainGame::RenderCounterDrumPair, 98, 101);
  EXPECT_EQ(Values(S), (V{99, 100, 101}));
  Frame(300);
  // Only the target moves and no credit display is drawn in this count, so shown and real credit
  // stay unequal throughout and the drum pair keeps silent.
  M.Credit = 100; // the credit display is counting
  S = CountGames(&TMainGame::RenderCounterDrumPair, 1, 3);
  EXPECT_EQ(Values(S), (V{2, 3}));
  for (const TStep &s : S)
    EXPECT_FALSE(s.Counted);
}

TEST_F(DisplaysTest, CounterDrumPairAnglesAndTheBigTensDrum) {
  TMachine &M = Machine;
  // Shown value and target are equal, so no step begins and the angles are those of drums at rest.
  M.DisplayedSpecialGames = M.SpecialGames = 47;
  M.HasBigCounterDrum = 1;
  Game.RenderCounterDrumPair();
  ASSERT_EQ(Draws().size(), 2u);
  ExpectDrumAngle(Draws()[0], 7 * 36.0f - 72.0f);
  // The tens drum divides the turn into eleven faces instead of ten. Digit 4 gives 130.9 - 74 +
  // 1.33, about 58.2 degrees, while the unit digit 7 stands at 180.
  ExpectDrumAngle(Draws()[1], 4 * 360.0f / 11.0f - 74.0f + 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(Draws()[1].Z(), M.CreditDigitZ[1] + 2);
  ExpectCell(Draws()[1], 0.98046875f, 0.06640625f, 0.009765625f, 0.740234375f);
  // Without the big drum the tens drum stands at the unit drum's depth
  // (on slot 11: with slot 12 empty it is still drawn).
  M.HasBigCounterDrum = 0;
  EmptySlot(SlotBigDrum);
  ClearDraws();
  Game.RenderCounterDrumPair();
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_FLOAT_EQ(Draws()[1].Z(), M.CreditDigitZ[1]);
}

TEST_F(DisplaysTest, SingleCounterDrumStepsAndTheWinPlanFollows) {
  TMachine &M = Machine;
  // The first win plan lamp belongs to 3 special games, so it has to be lit once the drum shows 3.
  M.WinPlanLampNumber[0] = 3;
  auto S = CountGames(&TMainGame::RenderCounterDrum, 0, 3);
  EXPECT_EQ(Values(S), (V{1, 2, 3}));
  ExpectEvery(S, 190);
  EXPECT_EQ(S[0].At, 0u);
  for (const TStep &s : S)
    EXPECT_TRUE(s.Counted);
  EXPECT_EQ(M.WinPlanLampLit[0], 1);
  // Count stops as soon as the value fits and does not render again, so the flag is still the one
  // set by the frame of the last step.
  EXPECT_EQ(M.CounterCounting, 1);
  ClearDraws();
  Game.RenderCounterDrum();
  ASSERT_EQ(Draws().size(), 1u);
  // The single drum turns 3.6 degrees for each game, a hundred places to the turn, so 3 games
  // stand at -10.8 degrees.
  ExpectMatrixNear(Draws()[0].World, World(M.CreditDigitX[3], M.CreditDigitY[3], M.CreditDigitZ[1],
                                           -3.6f * 3 * 3.14159265f / 180, 0, 3 * 3.14159265f / 2));
  ExpectCell(Draws()[0], 0.98828125f, 0.130859375f, 0, 0.8125f);
}

TEST_F(DisplaysTest, ATargetTheDisplayCannotShowIsTakenAtOnce) {
  struct Case {
    const char *Name;
    void (TMainGame::*Render)();
    bool Games;
    int32_t From, To;
  } Cases[] = {
      {"drums, cent digit", &TMainGame::RenderCreditDrums, false, 500, 1235},
      {"drums, beyond 99.90", &TMainGame::RenderCreditDrums, false, 9900, 10000},
      {"drums, from a cent digit", &TMainGame::RenderCreditDrums, false, 1235, 500},
      {"drums, negative", &TMainGame::RenderCreditDrums, false, 100, -10},
      {"lever display, six digits", &TMainGame::RenderLeverCreditDisplay, false, 500, 100000},
      {"disc digits, ten digit of 10", &TMainGame::RenderDiscDigits, false, 9000, 10000},
      {"disc digits, cent digit", &TMainGame::RenderDiscDigits, false, 100, 1235},
      {"disc digits, special games beyond 999", &TMainGame::RenderDiscDigits, true, 990, 1000},
      {"counter pair beyond 109", &TMainGame::RenderCounterDrumPair, true, 100, 110},
      {"single drum beyond 99", &TMainGame::RenderCounterDrum, true, 90, 100},
  };
  for (const Case &C : Cases) {
    // With the next step 10 seconds away, an ordinary count would leave the value unchanged in
    // this frame. Reaching the target after a single Render therefore proves the jump.
    Machine.DueTime[1] = Machine.DueTime[3] = FrameTick + 10000; // a step would have to wait
    if (C.Games) {
      Machine.DisplayedSpecialGames = uint16_t(C.From);
      Machine.SpecialGames = uint16_t(C.To);
    } else {
      Machine.DisplayedCredit = C.From;
      Machine.Credit = C.To;
    }
    (Game.*C.Render)();
    if (C.Games)
      EXPECT_EQ(Machine.DisplayedSpecialGames, C.To) << C.Name;
    else
      EXPECT_EQ(Machine.DisplayedCredit, C.To) << C.Name;
    Machine.DueTime[1] = Machine.DueTime[3] = 0;
  }
}

TEST_F(DisplaysTest, EveryCountReachesItsTarget) {
  // A fixed seed gives the same pairs of values in each run, so a failure can be repeated.
  RandSeed = 4711;
  // Max is the highest value the display can count to and Unit its smallest step; a target outside
  // these would be taken at once and test no counting.
  struct Display {
    void (TMainGame::*Render)();
    bool Games;
    int32_t Max, Unit;
  } Displays[] = {{&TMainGame::RenderCreditDrums, false, 9990, 10},
                  {&TMainGame::RenderLeverCreditDisplay, false, 99999, 1},
                  {&TMainGame::RenderDiscDigits, false, 9990, 10},
                  {&TMainGame::RenderDiscDigits, true, 999, 1},
                  {&TMainGame::RenderCounterDrumPair, true, 109, 1},
                  {&TMainGame::RenderCounterDrum, true, 99, 1}};
  for (const Display &D : Displays) {
    for (int n = 0; n < 60; ++n) {
      // Alternates independently of the direction, so counts upwards also run with the pay-out
      // flag set.
      Machine.PayingOut = uint8_t(n % 2);
      // Drawing in units and multiplying afterwards keeps both ends on values the display can
      // show, such as multiples of 10 for the credit drums.
      int32_t From = int32_t(Random(uint32_t(D.Max / D.Unit + 1))) * D.Unit;
      int32_t To = int32_t(Random(uint32_t(D.Max / D.Unit + 1))) * D.Unit;
      Frame(1000);
      if (D.Games)
        CountGames(D.Render, uint16_t(From), uint16_t(To), 20);
      else
        CountCredit(D.Render, From, To, 20);
      // The steps themselves are ignored. A count that stalls or swings around its target ends at
      // the frame limit and shows up here as a wrong value.
      const int32_t Shown = D.Games ? Machine.DisplayedSpecialGames : Machine.DisplayedCredit;
      EXPECT_EQ(Shown, To) << "from " << From << " paying out " << int(Machine.PayingOut);
    }
  }
}

TEST_F(DisplaysTest, DigitsAreDrawnFromTheirValueModuloTen) {
  TMachine &M = Machine;
  auto DigitOf = [](const rendertest::TDrawRecord &D) {
    // Reverses the cell offset digit / 16 + 5 / 512: an offset of 0.197265625 gives 3. Rounding
    // absorbs the float error.
    return int(std::lround((D.OffsetU() - 5.0f / 512.0f) * 16.0f));
  };
  M.DisplayedCredit = M.Credit = 12345;
  Game.RenderLeverCreditDisplay();
  ASSERT_EQ(Draws().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The lowest digit is drawn first, so 12345 comes out as 5, 4, 3, 2, 1.
    EXPECT_EQ(DigitOf(Draws()[size_t(i)]), 5 - i);
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].ScaleU(), 33.0f / 512.0f);
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].OffsetV(), 329.0f / 512.0f);
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].X(), M.CreditDigitX[i]);
  }
  // The cent digits are the ELPF part, the others ElDM.
  EmptySlot(SlotDigit);
  ClearDraws();
  Game.RenderLeverCreditDisplay();
  EXPECT_EQ(Draws().size(), 2u);
}

TEST_F(DisplaysTest, BetAndJackpotDigits) {
  TMachine &M = Machine;
  M.Bet = 250;
  // Both kinds of bet step are needed for all three digits; without the low steps only one digit
  // is drawn.
  M.LowBetSteps = M.HighBetSteps = 1;
  Game.RenderBetDigits();
  ASSERT_EQ(Draws().size(), 3u);
  const float U[3] = {0, 5, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].OffsetU(), U[i] / 16 + 5.0f / 512);
    // Entry 5 shifts the whole bet display: the middle digit stands at 3 + 15 = 18. The jackpot
    // uses entry 6 in the same way.
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].X(), M.CreditDigitX[i] + M.CreditDigitX[5]);
    EXPECT_FLOAT_EQ(Draws()[size_t(i)].Z(), M.CreditDigitZ[1]);
  }
  M.LowBetSteps = 0;
  ClearDraws();
  Game.RenderBetDigits();
  EXPECT_EQ(Draws().size(), 1u);

  M.Jackpot = 98765;
  // Only the lowest four digits of 98765 are drawn, so the leading 9 is dropped.
  M.JackpotDigits = 4;
  ClearDraws();
  Game.RenderJackpotDigits();
  ASSERT_EQ(Draws().size(), 4u);
  const float JU[4] = {5, 6, 7, 8};
  // The fourth digit continues the spacing of the second and third: 6 + 3, shifted by 18, gives
  // 27.
  const float JX[4] = {M.CreditDigitX[0] + M.CreditDigitX[6], M.CreditDigitX[1] + M.CreditDigitX[6],
                       M.CreditDigitX[2] + M.CreditDigitX[6],
                       M.CreditDigitX[2] + (M.CreditDigitX[2] - M.CreditDigitX[1]) + M.CreditDigitX[6]};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(Draws()[size_t(k)].OffsetU(), JU[k] / 16 + 5.0f / 512);
    EXPECT_FLOAT_EQ(Draws()[size_t(k)].X(), JX[k]);
    EXPECT_FLOAT_EQ(Draws()[size_t(k)].Z(), M.CreditDigitZ[2]);
  }
  M.JackpotDigits = 0;
  ClearDraws();
  Game.RenderJackpotDigits();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(DisplaysTest, CoinInsertSignShowsTheMachineState) {
  TMachine &M = Machine;
  // The pay-out cell is expected although the reels are stopped too, so the pay-out takes
  // precedence over the stopped reels.
  struct Case {
    uint8_t PayingOut, ReelsStopped;
    float U;
  } Cases[] = {{1, 1, 988.0f / 1024}, {0, 1, 925.0f / 1024}, {0, 0, 946.0f / 1024}};
  M.CoinInsertZ[1] = 0.5f;
  for (const Case &C : Cases) {
    M.PayingOut = C.PayingOut;
    M.ReelsStopped = C.ReelsStopped;
    ClearDraws();
    Game.RenderCoinInsert();
    ASSERT_EQ(Draws().size(), 1u);
    ExpectCell(Draws()[0], 19.0f / 1024, 19.0f / 1024, C.U, 1.0f / 1024);
    EXPECT_TRUE(Draws()[0].Blend);
  }
  // At a depth of -1.5 a second draw joins the sign, which stood alone at 0.5.
  M.CoinInsertZ[1] = -1.5f;
  ClearDraws();
  Game.RenderCoinInsert();
  EXPECT_EQ(Draws().size(), 2u);
}

} // namespace
