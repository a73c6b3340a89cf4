// The win evaluation on small machines set up in memory.
#include "engine/u_random.h"
#include "game_fixture.h"

using namespace gametest;

namespace {

class Win : public ::testing::Test {
protected:
  void SetUp() override {
    ResetGame();
    Machine.ReelSymbols[0] = Machine.ReelSymbols[1] = Machine.ReelSymbols[2] = 24;
  }
  // Disc machine at positions 0: disc 1 shows s1 above s4, disc 3 s3 above
  // s5, the middle reel the value Mid.
  void Disc(uint8_t Rule, int s1, int s4, int Mid, int s3, int s5) {
    Machine.IsLeverMachine = 0;
    Machine.RuleType = Rule;
    Machine.Strip[0][0] = s1 * 100 + s4;
    Machine.Strip[1][0] = Mid;
    Machine.Strip[2][0] = s3 * 100 + s5;
  }
  uint8_t Eval(bool Features = true) { return TMainGame().EvaluateWin(Features); }
};

} // namespace

TEST_F(Win, RuleTypeZeroWithJokerAndSeriesLamps) {
  Disc(0, 7, 3, 91, 12, 7);
  Machine.HasSpecialGames = 1;
  Machine.SeriesLampCount = 1;
  Machine.SeriesLampSymbol[0] = -7;
  EXPECT_EQ(Eval(), 7);
  EXPECT_EQ(Machine.SeriesLampLit[0], 0); // a joker win does not count for -7
  EXPECT_EQ(Machine.GameWon, 1);
  Machine.SeriesLampSymbol[0] = 7;
  EXPECT_EQ(Eval(), 7);
  EXPECT_EQ(Machine.SeriesLampLit[0], 1);
  Machine.SeriesLampCount = 2;
  Machine.SeriesLampSymbol[1] = 7;
  // The lower line: s4 on disc 3 and on the middle reel, no joker.
  Machine.SeriesLampLit[1] = 0;
  Disc(0, 2, 9, 9, 9, 1);
  Machine.SeriesLampSymbol[0] = -9;
  EXPECT_EQ(Eval(), 9);
  EXPECT_EQ(Machine.SeriesLampLit[0], 1);
  // No match.
  Disc(0, 2, 9, 4, 5, 6);
  EXPECT_EQ(Eval(), 0);
  EXPECT_EQ(Machine.GameWon, 0);
}

TEST_F(Win, RuleTypesOneTwoAndTheJoker) {
  Disc(1, 20, 0, 20, 20, 0);
  EXPECT_EQ(Eval(), 60);
  Disc(1, 20, 0, 5, 20, 0);
  EXPECT_EQ(Eval(), 20);
  Disc(1, 5, 0, 20, 20, 0);
  EXPECT_EQ(Eval(), 20);
  // Rule type 2: the best matching entry; a 0 digit accepts any symbol.
  Disc(2, 3, 0, 4, 5, 0);
  Machine.WinTable[0] = 30000 + 4000 + 500 + 12; // 3 4 5 -> 12
  Machine.WinTable[1] = 30000 + 0 + 0 + 8;       // 3 - - -> 8
  Machine.WinTable[2] = 30000 + 4000 + 600 + 40; // 3 4 6 -> 40, no match
  EXPECT_EQ(Eval(), 12);
  // The joker alone on the middle reel pays its special win (rule types 0
  // and 2); rule type 1 clears it.
  Machine.SpecialSymbolWin[0] = 2;
  for (uint8_t Rule : {uint8_t(0), uint8_t(2)}) {
    Disc(Rule, 3, 4, 91, 5, 6);
    Machine.WinTable[0] = Machine.WinTable[1] = Machine.WinTable[2] = 0;
    EXPECT_EQ(Eval(), 2) << int(Rule);
  }
  Disc(1, 3, 4, 91, 5, 6);
  EXPECT_EQ(Eval(), 0);
  // A special symbol on the line pays from its table; codes above 99 are
  // plain wins.
  Machine.SpecialSymbolWin[4] = 25;
  Disc(0, 95, 0, 95, 95, 0);
  EXPECT_EQ(Eval(), 25);
  Disc(1, 40, 0, 40, 40, 0);
  EXPECT_EQ(Eval(), 120);
}

TEST_F(Win, RuleTypeThreeJackpotAndFourReels) {
  Machine.IsLeverMachine = 1;
  Machine.RuleType = 3;
  Machine.ReelCount = 3;
  Machine.Strip[0][0] = 100;
  Machine.Strip[1][0] = 1;
  Machine.Strip[2][0] = 100;
  Machine.WinTable[0] = 111020;
  Machine.WinTable[1] = 100089;
  Machine.JackpotCodeMin = 20;
  Machine.JackpotCodeRange = 11;
  RandSeed = 4711;
  uint32_t Expected = Random(11) + 20;
  RandSeed = 4711;
  EXPECT_EQ(Eval(), Expected);
  EXPECT_EQ(Machine.JackpotWon, 1);
  Machine.WinTable[1] = 0;
  EXPECT_EQ(Eval(), 20);
  EXPECT_EQ(Machine.JackpotWon, 0);
  // Four reels: reel 4 reads the lower part of strip 1 at its own position.
  Machine.ReelCount = 4;
  Machine.Strip[0][5] = 9 * 100 + 2;
  Machine.ReelPosition[3] = 5;
  Machine.WinTable[0] = 1112015; // 1 1 1 2 -> 15
  Machine.WinTable[1] = 1110004; // 1 1 1 - -> 4
  EXPECT_EQ(Eval(), 15);
  Machine.Strip[0][5] = 9 * 100 + 3;
  EXPECT_EQ(Eval(), 4);
  Machine.ReelCount = 6; // no rule for six reels
  EXPECT_EQ(Eval(), 0);
}

TEST_F(Win, ScatterPaysOnce) {
  Disc(0, 95, 2, 4, 95, 6);
  Machine.ScatterWin[3] = 10;
  Machine.ScatterWin[7] = 30;
  EXPECT_EQ(Eval(), 10);
  Disc(0, 95, 99, 4, 95, 6);
  EXPECT_EQ(Eval(), 30);
}

TEST_F(Win, SpecialGamesPayTheirFixedWin) {
  Machine.SpecialGameWin = 10;
  Disc(0, 2, 0, 102, 4, 0); // special position, no win
  EXPECT_EQ(Eval(), 0);
  Machine.DisplayedSpecialGames = 3;
  EXPECT_EQ(Eval(), 10);
  Disc(0, 2, 0, 2, 2, 0);
  EXPECT_EQ(Eval(), 10);
  Disc(0, 2, 0, 3, 4, 0);
  EXPECT_EQ(Eval(), 0);
}

TEST_F(Win, SeriesGroupsAndTheirClearing) {
  Disc(0, 16, 0, 16, 16, 0);
  Machine.HasSpecialGames = 1;
  Machine.SeriesLampCount = 6;
  int Symbols[6] = {8, 12, 16, 20, 30, 40};
  for (int i = 0; i < 6; ++i) Machine.SeriesLampSymbol[i] = int8_t(Symbols[i]);
  Machine.SeriesGroupEnd[0] = 2;
  Machine.SeriesGroupEnd[1] = 5;
  Machine.SeriesGroupEnd[2] = Machine.SeriesGroupEnd[3] = 99;
  Machine.SeriesGroupPayout[0] = 5 * 100000 + 10 * 100 + 16;
  Machine.SeriesGroupPayout[1] = 7 * 100000 + 20 * 100 + 30;
  Machine.SeriesLampLit[0] = Machine.SeriesLampLit[1] = 1;
  Eval(); // a 16 completes group 0
  EXPECT_EQ(Machine.SeriesLampLit[2], 1);
  EXPECT_EQ(Machine.PendingSpecialGames, 10);
  Machine.PendingSpecialGames = 0;
  Disc(0, 20, 0, 20, 20, 0);
  Machine.SeriesLampLit[4] = Machine.SeriesLampLit[5] = 1;
  Eval(); // a 20 completes group 1 (not with its own symbol); group 0 stays complete
  EXPECT_EQ(Machine.PendingSpecialGames, 7);
  // Without feature updates nothing is lit or booked.
  Machine.SeriesLampLit[3] = 0;
  Machine.PendingSpecialGames = 0;
  Eval(false);
  EXPECT_EQ(Machine.SeriesLampLit[3], 0);
  EXPECT_EQ(Machine.PendingSpecialGames, 0);
  // Clearing puts out complete groups only.
  TMainGame().ClearCompletedSeries();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Machine.SeriesLampLit[i], 0) << i;
  EXPECT_EQ(Machine.SeriesLampLit[4], 1);
  EXPECT_EQ(Machine.SeriesLampLit[5], 1);
  // More lamps than the panel holds are clamped.
  Machine.SeriesLampCount = 200;
  Eval();
}

TEST_F(Win, WinPlanExtraWinsAndTheRunningLight) {
  Disc(0, 20, 0, 20, 20, 0);
  Machine.HasSpecialGames = 1;
  Machine.SeriesLampCount = 1;
  Machine.SeriesLampSymbol[0] = 20;
  Machine.DisplayedSpecialGames = 3;
  Machine.WinPlanEntry[4] = 3 * 100000 + 15 * 100 + 20;
  Machine.WinPlanEntry[5] = 2 * 100000 + 40 * 100 + 20; // another level
  Eval();
  EXPECT_EQ(Machine.WinPlanLampLit[4], 1);
  EXPECT_EQ(Machine.WinPlanLampLit[5], 0);
  EXPECT_EQ(Machine.PendingSpecialGames, 15);
  // A win of 0 special games starts the running light in phase 100.
  Machine.WinPlanEntry[4] = 3 * 100000 + 0 * 100 + 20;
  Machine.SpecialGameWin = 10;
  Machine.HasRunningLights = 1;
  Machine.Phase = 100;
  Machine.Credit = Machine.DisplayedCredit = 100;
  EXPECT_EQ(Eval(), 10); // the special-game win
  EXPECT_EQ(Machine.Phase, 101);
  EXPECT_EQ(Machine.DisplayedCredit, 200); // booked at once
  EXPECT_EQ(Machine.Credit, 200);
  EXPECT_EQ(Machine.RiskPos, 0);
  // Extra wins of rule types other than 2: signed entries.
  Machine.DisplayedSpecialGames = 0;
  Machine.Phase = 0;
  Machine.PendingSpecialGames = 0;
  Machine.ExtraWin[0] = 20 * 100 + 5;
  Machine.ExtraWin[1] = -(20 * 100 + 3);
  Eval();
  EXPECT_EQ(Machine.PendingSpecialGames, 8);
  Machine.PendingSpecialGames = 0;
  Disc(0, 20, 0, 91, 20, 0); // with the joker the negative entry is out
  Eval();
  EXPECT_EQ(Machine.PendingSpecialGames, 5);
  // Rule type 2 extra wins: digits a b c and the games.
  Machine.PendingSpecialGames = 0;
  Machine.ExtraWin[0] = 200000 + 91 * 0 + 7;
  Machine.ExtraWin[1] = 0;
  Disc(2, 2, 0, 5, 3, 0);
  Eval();
  EXPECT_EQ(Machine.PendingSpecialGames, 7);
  for (int i = 0; i < 15; ++i) Machine.ExtraWin[i] = 999;
  Eval();
  EXPECT_EQ(Machine.PendingSpecialGames, 15 * 999);
}

TEST_F(Win, RiskEntryOnlyInPlay) {
  Disc(0, 12, 0, 12, 12, 0);
  Machine.HasRiskLadder = 1;
  Machine.RiskSteps = 4;
  int32_t Steps[4] = {20, 40, 80, 160};
  for (int i = 0; i < 4; ++i) Machine.RiskValue[i] = Steps[i];
  Machine.Credit = Machine.DisplayedCredit = 500;
  EXPECT_EQ(Eval(), 8);
  EXPECT_EQ(Machine.DisplayedCredit, 540);
  EXPECT_EQ(Machine.Credit, 540);
  EXPECT_EQ(Machine.RiskPos, -4);
  EXPECT_EQ(Machine.RiskPayout, 80);
  // Half of step 0 is offered below it (position -1); half of the first
  // step of the second half below that one.
  int32_t Low[4] = {40, 80, 20, 160};
  for (int i = 0; i < 4; ++i) Machine.RiskValue[i] = Low[i];
  Disc(0, 2, 0, 2, 2, 0);
  EXPECT_EQ(Eval(), 2);
  EXPECT_EQ(Machine.RiskPos, -1);
  EXPECT_EQ(Machine.RiskPayout, 20);
  int32_t Mixed[4] = {20, 40, 160, 80};
  for (int i = 0; i < 4; ++i) Machine.RiskValue[i] = Mixed[i];
  Disc(0, 8, 0, 8, 8, 0);
  EXPECT_EQ(Eval(), 8);
  EXPECT_EQ(Machine.RiskPos, -3);
  EXPECT_EQ(Machine.RiskPayout, 80);
  // A win below every step stays off the ladder.
  int32_t High[4] = {30, 40, 80, 160};
  for (int i = 0; i < 4; ++i) Machine.RiskValue[i] = High[i];
  Disc(0, 2, 0, 2, 2, 0);
  Machine.Credit = Machine.DisplayedCredit = 500;
  EXPECT_EQ(Eval(), 2);
  EXPECT_EQ(Machine.RiskPos, 0);
  EXPECT_EQ(Machine.RiskPayout, 0);
  EXPECT_EQ(Machine.Credit, 500);
  // Outside play no credit changes and the full win is returned.
  Disc(0, 12, 0, 12, 12, 0);
  for (uint8_t State : {GameStateSimulation, GameStateLikelihood, GameStateMenus}) {
    GameState = State;
    EXPECT_EQ(Eval(false), 12) << int(State);
    EXPECT_EQ(Machine.RiskPos, 0);
    EXPECT_EQ(Machine.Credit, 500);
    EXPECT_EQ(Machine.DisplayedCredit, 500);
  }
  // Nor is a running-light win booked outside play (the simulation keeps
  // its own balance).
  Machine.Phase = 101;
  GameState = GameStateMenus;
  Eval(false);
  EXPECT_EQ(Machine.Credit, 500);
  GameState = GameStateSimulation;
  Eval(false);
  EXPECT_EQ(SimBalance, 120);
  EXPECT_EQ(Machine.Credit, 500);
}

TEST_F(Win, LikelihoodCodesAndCompetitionPoints) {
  GameState = GameStateLikelihood;
  Disc(0, 5, 7, 7, 3, 7); // lower line 7, no upper win
  EXPECT_EQ(Eval(false), 7);
  EXPECT_EQ(Likelihood.TargetCode, 7);
  EXPECT_EQ(Likelihood.TargetProfit, 7);
  Likelihood.Running = 1;
  Disc(0, 5, 6, 91, 3, 2); // only the joker: the code is 91
  Machine.SpecialSymbolWin[0] = 2;
  EXPECT_EQ(Eval(false), 2);
  EXPECT_EQ(Likelihood.TrialCode, 91);
  EXPECT_EQ(Likelihood.TrialProfit, 2);
  EXPECT_EQ(Likelihood.TargetCode, 7);
  EXPECT_EQ(LikelihoodProfitText(12), std::string(9, ' ') + "120 ");
  EXPECT_EQ(LikelihoodProfitText(0), std::string(9, ' ') + "0   ");
  // Competition points come only with feature updates.
  GameState = GameStatePlay;
  CompetitionOn = 1;
  CompetitionPoints = 65530;
  Disc(0, 20, 0, 20, 20, 0);
  Eval(false);
  EXPECT_EQ(CompetitionPoints, 65530);
  Eval(true);
  EXPECT_EQ(CompetitionPoints, 65535);
}

TEST_F(Win, RiskStepLimitAndWinPlanLamps) {
  TMainGame G;
  Machine.SpecialGamesMax = 200;
  Machine.SpecialGames = 196;
  Machine.RiskValue[2] = 5000;
  Machine.RiskValue[23] = 100000;
  Machine.RiskPos = -3;
  EXPECT_TRUE(G.RiskStepExceedsLimit());
  Machine.SpecialGames = 195;
  EXPECT_FALSE(G.RiskStepExceedsLimit());
  Machine.RiskPos = 24;
  Machine.SpecialGames = 100;
  EXPECT_FALSE(G.RiskStepExceedsLimit());
  Machine.SpecialGames = 101;
  EXPECT_TRUE(G.RiskStepExceedsLimit());
  for (int8_t P : {int8_t(0), int8_t(25), int8_t(-25), int8_t(127), int8_t(-128)}) {
    Machine.RiskPos = P;
    EXPECT_FALSE(G.RiskStepExceedsLimit()) << int(P);
  }
  // Win-plan lamps: counter lamps follow the counter, win lamps go out at 0.
  Machine.WinPlanLampNumber[0] = 3;
  Machine.WinPlanLampNumber[1] = 4;
  Machine.WinPlanEntry[2] = 300000 + 1020;
  Machine.WinPlanLampLit[2] = 1;
  Machine.SpecialGames = 3;
  Machine.DisplayedSpecialGames = 4;
  G.UpdateWinPlanLamps(true);
  EXPECT_EQ(Machine.WinPlanLampLit[0], 1);
  EXPECT_EQ(Machine.WinPlanLampLit[1], 0);
  EXPECT_EQ(Machine.WinPlanLampLit[2], 1);
  G.UpdateWinPlanLamps(false);
  EXPECT_EQ(Machine.WinPlanLampLit[0], 0);
  EXPECT_EQ(Machine.WinPlanLampLit[1], 1);
  Machine.SpecialGames = 0;
  G.UpdateWinPlanLamps(true);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Machine.WinPlanLampLit[i], 0) << i;
}
