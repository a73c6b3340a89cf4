// The game states frame by frame through the dispatcher: Escape and a close
// of the window with the state-file and preset rules, the three paths of a
// frame while transitions run, the credit-display veil and band, the
// competition from its intro to the final screen, the likelihood
// calculation and the simulation's texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_MenuFont.h"
#include "frames_fixture.h"
#include "platform/win/files.h"

using namespace playtest;

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

// A disc machine whose discs show the same symbols everywhere: 0 on every
// place, so that every combination is the same event (code 0).
void SetUpDisc() {
  TMachine &M = Machine;
  M.IsLeverMachine = 0;
  M.HasCreditDisplay = 0;
  M.Stake = 20;
  M.RuleType = 1;
  for (int k = 0; k < 3; ++k) {
    M.ReelSymbols[k] = 24;
    M.ReelStep[k] = 15.0f;
  }
  M.SpecialGamesMax = 100;
  M.Phase = 10;
  M.DueTime[4] = UINT32_MAX; // the idle step waits
}

void SetUpLever(bool CreditDisplay) {
  TMachine &M = Machine;
  M.IsLeverMachine = 1;
  M.HasCreditDisplay = CreditDisplay;
  M.RuleType = 3;
  M.ReelCount = 3;
  M.BetStep = 4;
  M.BetStepAllowed[4] = 1;
  M.Bet = CreditDisplay ? 100 : 50;
  M.CoinLimit = 100;
  for (int k = 0; k < 3; ++k) {
    M.ReelSymbols[k] = 20;
    M.ReelStep[k] = 18.0f;
  }
  M.Phase = 5;
}

void WriteFileText(const std::string &Name, const std::string &Text) {
  ASSERT_TRUE(platform::WriteFileAtomic(Name, Text.data(), Text.size()));
}

// ---------------------------------------------------------------- Escape

TEST_F(FramesTest, EscapeLeavesForTheMachinePageWithTheStateFileRules) {
  struct Case {
    const char *Name;
    uint8_t State, Page;
    bool Competition;
    int32_t Saved;      // credit in the state file before, -1: none
    int32_t Preset;     // credit of a preset file, -1: none
    int32_t WantCredit; // credit afterwards
    std::string WantLine0; // the state file's line 0 afterwards ("?" none)
  } Cases[] = {
      // Free play saves the booked credit, a win still counting included.
      {"free play", GameStatePlay, PagePlay, false, -1, -1, 1500, "1500"},
      // A competition's credit goes; the saved state returns.
      {"competition", GameStatePlay, PagePlay, true, 700, -1, 700, "700"},
      // The simulation touches no file but reads the preset again.
      {"simulation", GameStateSimulation, PageSimulation, false, -1, 333, 333, "?"},
      // Without a preset the simulation's end brings the saved state back.
      {"simulation without preset", GameStateSimulation, PageSimulation, false, 700, -1, 700, "700"},
      // The likelihood calculation saves like play.
      {"likelihood", GameStateLikelihood, PageLikelihoodRun, false, -1, -1, 1500, "1500"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::remove(platform::ResolvePath("Machines\\TEST.CFG").c_str());
    std::remove(platform::ResolvePath("Machines\\TEST.cht").c_str());
    SetUpDisc();
    Machine.PresetActive = 0;
    if (C.Saved >= 0) {
      Machine.Credit = Machine.DisplayedCredit = C.Saved;
      MainGame->MachineStateFile(false);
    }
    if (C.Preset >= 0) WriteFileText("Machines\\TEST.cht", std::to_string(C.Preset) + "\n0\n\n\n");
    GameState = C.State;
    MenuPage = C.Page;
    CompetitionOn = CompetitionRunning = C.Competition;
    SimGames = 10; // the simulation left before its 1000 games
    Machine.Credit = 1500;
    Machine.DisplayedCredit = 1000;
    Machine.Phase = 120;
    Machine.PayingOut = 1;
    Pages.Calls.clear();
    Hold(DikEscape);
    Frame();
    ReleaseAll();
    EXPECT_EQ(GameState, GameStateMenus);
    EXPECT_EQ(MenuPage, PageMachine);
    EXPECT_EQ(PreviousMenuPage, C.Page);
    ASSERT_FALSE(Pages.Calls.empty());
    EXPECT_TRUE(Pages.Calls.back().PageChanged);
    EXPECT_EQ(Pages.Calls.back().Page, PageMachine);
    EXPECT_EQ(Pages.Calls.back().Hovered, 0);
    EXPECT_EQ(Pages.Calls.back().State, GameStateMenus);
    EXPECT_EQ(Machine.Credit, C.WantCredit);
    EXPECT_EQ(Machine.DisplayedCredit, C.WantCredit);
    EXPECT_EQ(Machine.Phase, 0);
    EXPECT_EQ(Machine.PayingOut, 0);
    EXPECT_EQ(StateLine(0), C.WantLine0);
  }
}

TEST_F(FramesTest, EscapeFromTheSimulationBringsBackTheLampsAndCountersOfFreePlay) {
  std::remove(platform::ResolvePath("Machines\\TEST.cht").c_str());
  SetUpDisc();
  TMachine &M = Machine;
  M.HasSpecialGames = 1;
  M.SeriesLampCount = 4;
  M.PresetActive = 0;
  M.Credit = M.DisplayedCredit = 420;
  M.SpecialGames = M.DisplayedSpecialGames = 3;
  for (int i = 0; i < 12; ++i) M.SeriesLampLit[i] = i == 1;
  MainGame->MachineStateFile(false);
  // What the simulation played: lamps, counters and a running game.
  GameState = GameStateSimulation;
  MenuPage = PageSimulation;
  SimGames = 10;
  M.SpecialGames = M.DisplayedSpecialGames = 9;
  for (int i = 0; i < 12; ++i) M.SeriesLampLit[i] = i != 1;
  M.Phase = 100;
  Hold(DikEscape);
  Frame();
  ReleaseAll();
  ASSERT_EQ(GameState, GameStateMenus);
  EXPECT_EQ(M.Credit, 420);
  EXPECT_EQ(M.SpecialGames, 3);
  EXPECT_EQ(M.DisplayedSpecialGames, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(M.SeriesLampLit[i], i == 1) << i;
  // Free play goes on from there and saves it unchanged.
  EXPECT_EQ(StateLine(0), "420");
}

TEST_F(FramesTest, EscapePutsTheMachineToRestAndSavesAPendingHiscore) {
  SetUpLever(true);
  TMachine &M = Machine;
  M.Phase = 105;
  M.ReelSpinning[1] = 1;
  M.RiskPos = -4;
  M.RiskPayout = 80;
  M.Hover[20] = 1;
  M.HoldsAllowed = 1;
  M.SpecialGames = 3;
  NudgeSetup.NudgesLeft = 2;
  ReelMotion[0].SwingsLeft = 4;
  Hiscore = 250;
  NewHiscore = 1;
  Hold(DikEscape);
  Frame();
  EXPECT_EQ(M.ReelSpinning[1], 0);
  EXPECT_EQ(M.RiskPos, 0);
  EXPECT_EQ(M.RiskPayout, 0);
  EXPECT_EQ(M.Hover[20], 0);
  EXPECT_EQ(M.HoldsAllowed, 0);
  EXPECT_EQ(M.DisplayedSpecialGames, 3);
  EXPECT_EQ(NudgeSetup.NudgesLeft, 0);
  EXPECT_EQ(ReelMotion[0].SwingsLeft, 0);
  TStringList L;
  Data->Enc.LoadStringList("Machines\\TEST.SHI", 1, L, ScrambleBaseSeed, true);
  ASSERT_EQ(L.size(), 2u);
  EXPECT_EQ(L[0], "250");
}

// A close of the window during a game keeps what the player has.
TEST_F(FramesTest, ACloseDuringAGameSavesTheBookedCreditAndAPendingHiscore) {
  SetUpLever(true);
  Machine.Credit = 1500;
  Machine.DisplayedCredit = 1000; // a win still counting up
  Hiscore = 900;
  NewHiscore = 1;
  bool CanClose = true;
  HandleCloseRequest(CanClose);
  EXPECT_FALSE(CanClose);
  EXPECT_EQ(StateLine(0), "1500");
  TStringList L;
  Data->Enc.LoadStringList("Machines\\TEST.SHI", 1, L, ScrambleBaseSeed, true);
  ASSERT_FALSE(L.empty());
  EXPECT_EQ(L[0], "900");

  // A competition's credit and a simulation's lamps are not saved.
  for (bool Competition : {true, false}) {
    SetUpDisc();
    Machine.Credit = Machine.DisplayedCredit = 400;
    MainGame->MachineStateFile(false);
    GameState = Competition ? GameStatePlay : GameStateSimulation;
    CompetitionOn = Competition;
    Machine.Credit = Machine.DisplayedCredit = 123;
    ShutdownPending = 0;
    HandleCloseRequest(CanClose);
    EXPECT_EQ(StateLine(0), "400") << Competition;
    CompetitionOn = 0;
  }
  ShutdownPending = 0;
}

// ---------------------------------------------------------------- paths

TEST_F(FramesTest, TransitionsHoldKeysFlowAndClicksUntilTheGameFrame) {
  SetUpLever(false);
  TMachine &M = Machine;
  M.DueTime[4] = 0;
  TransitionKind = 3;
  TransitionDuration = 100;
  TransitionProgress = 0;
  TransitionSetup.FadeKind = 4;
  TransitionSetup.FadeDuration = 100;
  Hold(DikSpace);
  Mouse.LeftClick = true;
  // B: only the transition; SPACE does not start the game, the click
  // stays pending.
  Frame();
  EXPECT_EQ(M.Phase, 5);
  EXPECT_TRUE(Mouse.LeftClick);
  int Frames = 0;
  while (TransitionKind == 3 && Frames++ < 50) Frame(30);
  // The end of the page transition starts the follow-up fade.
  ASSERT_EQ(TransitionKind, 4);
  EXPECT_EQ(M.Phase, 5);
  // A: the machine stands still, the click still waits.
  Frame(30);
  EXPECT_EQ(M.Phase, 5);
  EXPECT_TRUE(Mouse.LeftClick);
  EXPECT_EQ(GameState, GameStatePlay);
  Frames = 0;
  while (TransitionKind == 4 && Frames++ < 50) Frame(30);
  ASSERT_EQ(TransitionKind, 0);
  // C: the game frame reads SPACE, starts, and clears the click.
  if (M.Phase == 5) Frame(30);
  EXPECT_EQ(M.Phase, 6);
  EXPECT_FALSE(Mouse.LeftClick);
}

TEST_F(FramesTest, EscapeDuringATransitionWaitsForTheGameFrame) {
  SetUpLever(false);
  TransitionKind = 1;
  TransitionDuration = 1000;
  TransitionProgress = 0;
  Hold(DikEscape);
  Frame();
  Frame();
  EXPECT_EQ(GameState, GameStatePlay);
}

TEST_F(FramesTest, TheCreditDisplayVeilAndBand) {
  BackTexture = MakeTexture(64, 64);
  TextScaleY = 1.5f;
  struct Case {
    bool CreditDisplay;
    int32_t Credit;
    uint8_t Phase;
    int Want; // 0 nothing, 1 veil, 2 band
  } Cases[] = {
      {true, 50, 5, 1},   // not enough credit for the bet before it is taken
      {true, 100, 5, 2},  // enough: the band behind the top line
      {true, 50, 10, 2},  // the bet is taken: the band
      {false, 50, 5, 0},  // no credit display: neither
  };
  for (const Case &C : Cases) {
    SetUpLever(C.CreditDisplay);
    Machine.Credit = Machine.DisplayedCredit = C.Credit;
    Machine.Phase = C.Phase;
    Machine.DueTime[4] = UINT32_MAX;
    Frame();
    int Found = 0;
    for (const TQuad &Q : Video.Rec.Quads) {
      if (Q.Texture != BackTexture.Texture->Handle) continue;
      EXPECT_NEAR(Q.X1 - Q.X0, 800, 1);
      if (Q.Color == 0x55000000u && std::fabs(Q.Y1 - Q.Y0 - 600) < 1) Found = 1;
      if (Q.Color == 0xAA000000u && std::fabs(Q.Y1 - Q.Y0 - 35 * 1.5f) < 1) Found = 2;
    }
    EXPECT_EQ(Found, C.Want) << C.Credit << " " << int(C.Phase);
  }
  TextScaleY = 1.0f;
  BackTexture.Texture->Release();
  BackTexture = TQVTexture();
}

TEST_F(FramesTest, ThePageBackgroundOnlyWithoutAWallModel) {
  BackgroundTexture = MakeTexture(32, 32);
  for (uint8_t Wall : {0, 1}) {
    SetUpDisc();
    Machine.HasWallModel = Wall;
    Frame();
    bool Drawn = false;
    for (const TQuad &Q : Video.Rec.Quads) Drawn = Drawn || Q.Texture == BackgroundTexture.Texture->Handle;
    EXPECT_EQ(Drawn, Wall == 0);
  }
  BackgroundTexture.Texture->Release();
  BackgroundTexture = TQVTexture();
}

// The play frame's cursor: the hover colour over a key, the coin slot, the
// cash-out key, the bet coin or the lever, and over the nudge keys only on
// a machine with nudges.
TEST_F(FramesTest, TheCursorTakesTheHoverColourOverWhatThePlayerCanUse) {
  CursorTexture = MakeTexture(16, 16);
  Cursor = new TCursor();
  GameCursorColor = 0xFF112233u;
  GameCursorHoverColor = 0xFF445566u;
  struct Case {
    const char *Name;
    int Hover;        // a Hover index, -3 the bet coin, -9 none (the coin slot, the cash-out
                      // key and the lever are the renderer's picks of the frame)
    uint8_t NudgeMax;
    bool Want;
  } Cases[] = {
      {"nothing", -9, 0, false},       {"a reel key", 0, 0, true},      {"the start key", 7, 0, true},
      {"the bet coin", -3, 0, true},   {"a nudge key without nudges", 9, 0, false},
      {"a nudge key", 9, 3, true},     {"end nudge", 8, 3, true},       {"the last nudge key", 18, 3, true},
      {"a hold flag", 19, 3, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    SetUpLever(true);
    TMachine &M = Machine;
    M.KeyCount = 0; // no key meshes: the hover flags stay the test's
    M.Credit = M.DisplayedCredit = 500;
    for (uint8_t &H : M.Hover) H = 0;
    M.HoverCoinSlot = M.HoverCashout = M.HoverBetCoin = M.HoverLever = 0;
    NudgeSetup.NudgeMax = C.NudgeMax;
    if (C.Hover >= 0) M.Hover[C.Hover] = 1;
    if (C.Hover == -3) M.HoverBetCoin = 1;
    Frame();
    uint32_t Seen = 0;
    for (const TQuad &Q : Video.Rec.Quads)
      if (Q.Texture == CursorTexture.Texture->Handle) Seen = Q.Color;
    EXPECT_EQ(Seen, C.Want ? GameCursorHoverColor : GameCursorColor);
  }
  NudgeSetup.NudgeMax = 0;
  delete Cursor;
  Cursor = nullptr;
  CursorTexture.Texture->Release();
  CursorTexture = TQVTexture();
}

// The page lines of a disc machine show while it stands idle without
// enough credit for a game; a lever machine always shows its lines.
TEST_F(FramesTest, TheDiscMachineShowsItsLinesOnlyWhenIdleWithoutAStake) {
  FontTexture = MakeTexture(256, 256);
  struct Case {
    uint8_t Phase;
    int32_t Credit, Displayed;
    bool Lever, Want;
  } Cases[] = {
      {10, 0, 0, false, true},    // nothing on the machine
      {10, 10, 10, false, true},  // a rest below the stake
      {10, 50, 10, false, true},  // a coin still counting up from below the stake
      {10, 20, 20, false, false}, // exactly the stake: no lines
      {10, 0, 40, false, false},  // a pay-out counting down from above the stake
      {30, 0, 0, false, false},   // a game runs
      {255, 0, 0, false, false},  // a game ends
      {30, 500, 500, true, true}, // the lever machine
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Phase) * 1000000 + C.Credit * 1000 + C.Displayed);
    if (C.Lever)
      SetUpLever(true);
    else
      SetUpDisc();
    TMachine &M = Machine;
    M.Phase = C.Phase;
    M.DueTime[4] = UINT32_MAX;
    M.Credit = C.Credit;
    M.DisplayedCredit = C.Displayed;
    M.PayingOut = C.Credit < C.Displayed;
    MenuLineCount = 1;
    MenuLines[1] = TLine();
    MenuLines[1].Kind = 3;
    MenuLines[1].Text = "AB";
    MenuLines[1].Length = 2;
    MenuLines[1].Color = 0xFFFFFF;
    Frame();
    int Glyphs = 0;
    for (const TQuad &Q : Video.Rec.Quads) Glyphs += Q.Texture == FontTexture.Texture->Handle;
    EXPECT_EQ(Glyphs > 0, C.Want) << Glyphs;
  }
  MenuLineCount = MaxMenuLines;
  FontTexture.Texture->Release();
  FontTexture = TQVTexture();
}

// ---------------------------------------------------------------- competition

TEST_F(FramesTest, TheCompetitionFromItsIntroToTheFinalScreen) {
  SetUpDisc();
  TMachine &M = Machine;
  CompetitionOn = CompetitionRunning = CompetitionIntro = 1;
  M.Credit = M.DisplayedCredit = 500;
  M.Phase = 0;
  M.DueTime[4] = 0;
  MenuLines[1].Text = "INTRO";
  MenuLines[1].Font = 2;
  // The intro: the machine stands still.
  Frame();
  Frame();
  EXPECT_EQ(M.Phase, 0);
  EXPECT_EQ(MenuLines[1].Text, "INTRO");
  // SPACE ends it: the page is rebuilt over the running game.
  Pages.Calls.clear();
  Hold(DikSpace);
  Frame();
  ReleaseAll();
  EXPECT_EQ(CompetitionIntro, 0);
  ASSERT_EQ(Pages.Calls.size(), 1u);
  EXPECT_EQ(Pages.Calls[0].Hovered, 1);
  EXPECT_EQ(MenuLines[1].Font, 0);
  EXPECT_EQ(M.Phase, 10);
  // Running.
  CompetitionGame = 7;
  CompetitionPoints = 42;
  Frame();
  EXPECT_EQ(MenuLines[1].Text, " GAME NO: 7" + std::string(24, ' '));
  EXPECT_EQ(MenuLines[2].Text, " POINTS: 42" + std::string(24, ' '));
  // Exactly the stake keeps it running.
  M.Credit = M.DisplayedCredit = 20;
  Frame();
  EXPECT_EQ(CompetitionRunning, 1);
  // Below the stake at idle it is over.
  M.Credit = M.DisplayedCredit = 10;
  Frame();
  EXPECT_EQ(CompetitionRunning, 0);
  EXPECT_EQ(M.PayingOut, 1);
  EXPECT_EQ(CompetitionCredit, 10);
  // The last games while the machine pays out.
  M.Credit = M.DisplayedCredit = 100;
  M.Phase = 255;
  M.DueTime[4] = UINT32_MAX;
  Language = 1;
  Frame();
  EXPECT_EQ(MenuLines[1].Text, " SPIEL NR: 7 (LETZES SPIEL).....   ");
  Language = 0;
  Frame();
  EXPECT_EQ(MenuLines[1].Text, " GAME NO: 7 (LAST GAME).....       ");
  // The final screen with a new record: its sound once.
  M.Credit = M.DisplayedCredit = 0;
  M.Phase = 10;
  M.PayingOut = 0;
  CompetitionHiscore = 40;
  Music->StopSound(0);
  Frame();
  EXPECT_TRUE(Playing(1));
  EXPECT_EQ(NewCompetitionHiscore, 1);
  EXPECT_EQ(MenuLines[1].Text, " POINTS: 42" + std::string(24, ' '));
  EXPECT_EQ(MenuLines[2].Text, " HISCORE POINTS: 40" + std::string(24, ' '));
  EXPECT_EQ(MenuLines[3].Text, " CONGRATULATIONS! NEW HISCORE!!                      ");
  Music->StopSound(0);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(Playing(1));
  // No record: no sound, the flag goes.
  CompetitionHiscore = 42;
  Frame();
  EXPECT_EQ(NewCompetitionHiscore, 0);
  EXPECT_EQ(MenuLines[3].Text, " NO NEW HISCORE...                                    ");
  EXPECT_FALSE(Playing(1));
}

// The final screen in German, with and without a new record.
TEST_F(FramesTest, TheCompetitionsFinalScreenInGerman) {
  SetUpDisc();
  TMachine &M = Machine;
  CompetitionOn = 1;
  CompetitionRunning = CompetitionIntro = 0;
  CompetitionPoints = 42;
  M.Credit = M.DisplayedCredit = 0;
  M.Phase = 10;
  Language = 1;
  struct Case {
    uint16_t Hiscore;
    const char *Line3;
  } Cases[] = {{40, " GRATULATION! NEUER REKORD!!                      "},
               {42, " KEIN NEUER REKORD...                              "}};
  for (const Case &C : Cases) {
    CompetitionHiscore = C.Hiscore;
    Frame();
    EXPECT_EQ(MenuLines[1].Text, " PUNKTE: 42" + std::string(24, ' '));
    EXPECT_EQ(MenuLines[2].Text, " REKORD-PUNKTE: " + std::to_string(C.Hiscore) + std::string(24, ' '));
    EXPECT_EQ(MenuLines[3].Text, C.Line3);
  }
  Language = 0;
  CompetitionOn = 0;
}

TEST_F(FramesTest, TheCompetitionEndBonusIsNeverNegative) {
  SetUpDisc();
  TMachine &M = Machine;
  CompetitionOn = 1;
  for (uint16_t Game : {uint16_t(100), uint16_t(9000), uint16_t(9500)}) {
    CompetitionGame = Game;
    CompetitionPoints = 300;
    M.Credit = M.DisplayedCredit = 9000;
    M.PayingOut = 0;
    M.Phase = 255;
    MainGame->RunDiscMachine();
    EXPECT_EQ(CompetitionPoints, 300 + (Game < 9000 ? 9000 - Game : 0)) << Game;
    EXPECT_EQ(M.Credit, 0);
  }
}

// ---------------------------------------------------------------- likelihood

TEST_F(FramesTest, LikelihoodRunsAndTheirMean) {
  SetUpDisc();
  GameState = GameStateLikelihood;
  Likelihood = TLikelihood();
  Likelihood.Running = 1;
  for (int k = 1; k <= 10; ++k) MenuLines[k + 2].Text = "RESULT " + std::to_string(k) + ":" + std::string(14, ' ');
  MenuLines[13].Text = "RESULT ALL IN ONE:" + std::string(14, ' ');
  // Every trial hits; the trials before the hit are counted in advance.
  const uint32_t Trials[3] = {10, 20, 31};
  for (int r = 0; r < 3; ++r) {
    Likelihood.Trials[r + 1] = Trials[r] - 1;
    MainGame->LikelihoodStep();
    EXPECT_EQ(Likelihood.RunsDone, r + 1);
  }
  EXPECT_EQ(MenuLines[3].Text, "RESULT 1: 1:10" + std::string(13, ' '));
  EXPECT_EQ(MenuLines[5].Text, "RESULT 3: 1:31" + std::string(13, ' '));
  EXPECT_EQ(MenuLines[13].Text, "RESULT ALL IN ONE: 1:20" + std::string(14, ' '));
  // A text shorter than the cut loses what it has, no more.
  MenuLines[6].Text = "AB";
  Language = 1;
  MainGame->LikelihoodStep();
  EXPECT_EQ(MenuLines[6].Text, "1:1" + std::string(13, ' '));
  EXPECT_EQ(MenuLines[13].Text, "ERGEBNIS GESAMT: 1:15" + std::string(14, ' '));
  // Another language appends the number to the old text.
  Language = 2;
  MenuLines[13].Text = "X";
  MainGame->LikelihoodStep();
  EXPECT_EQ(MenuLines[13].Text, "X1:12" + std::string(14, ' '));
  Language = 0;
}

TEST_F(FramesTest, TheRunningCalculationKeepsTheReelsAndTheCredit) {
  SetUpDisc();
  TMachine &M = Machine;
  GameState = GameStateLikelihood;
  MenuPage = PageLikelihoodRun;
  Likelihood = TLikelihood();
  Likelihood.Running = 1;
  M.ReelPosition[0] = 3, M.ReelPosition[1] = 4, M.ReelPosition[2] = 5;
  M.ReelAngle[0] = 1.25f;
  M.Credit = M.DisplayedCredit = 700;
  Frame();
  // 100 trials per frame, every one a hit: ten runs of one trial.
  EXPECT_EQ(Likelihood.RunsDone, 10);
  EXPECT_EQ(Likelihood.Trials[10], 1u);
  EXPECT_EQ(MenuLines[2].Text, "CALCULATIONS FINISHED      ");
  EXPECT_EQ(M.ReelPosition[0], 3);
  EXPECT_EQ(M.ReelPosition[1], 4);
  EXPECT_EQ(M.ReelPosition[2], 5);
  EXPECT_FLOAT_EQ(M.ReelAngle[0], 1.25f);
  EXPECT_EQ(M.Credit, 700);
  EXPECT_EQ(M.DisplayedCredit, 700);
}

TEST_F(FramesTest, SettingTheReelsByMouse) {
  SetUpDisc();
  TMachine &M = Machine;
  GameState = GameStateLikelihood;
  MenuPage = PageLikelihoodSetup;
  Likelihood = TLikelihood();
  M.ReelPosition[0] = 0;
  M.ReelPosition[2] = 23;
  M.Hover[25] = 1;
  Mouse.LeftClick = true;
  Frame();
  EXPECT_EQ(M.ReelPosition[0], 23);
  EXPECT_NEAR(M.ReelAngle[0], 23 * 15 * DegToRad, 1e-5);
  EXPECT_EQ(MenuLines[6].Text, LikelihoodProfitText(0));
  EXPECT_FALSE(Mouse.LeftClick);
  M.Hover[25] = 0;
  M.Hover[27] = 1;
  Mouse.RightClick = true;
  Frame();
  EXPECT_EQ(M.ReelPosition[2], 0);
  // Both buttons in one frame: back and forth.
  M.Hover[27] = 1;
  Mouse.LeftClick = Mouse.RightClick = true;
  Frame();
  EXPECT_EQ(M.ReelPosition[2], 0);
  // The middle reel gives way to an outer reel it overlaps.
  M.Hover[25] = M.Hover[26] = 1;
  Frame();
  EXPECT_EQ(M.Hover[26], 0);
}

// ---------------------------------------------------------------- simulation

TEST_F(FramesTest, TheSimulationsMoneyTexts) {
  SetUpDisc();
  GameState = GameStateSimulation;
  MenuPage = PageSimulation;
  SimGames = 1000;
  struct Case {
    int32_t Balance;
    uint8_t Lang;
    std::string Line4;
  } Cases[] = {
      {-1230, 0, "WON MONEY: -12.30" + std::string(13, ' ')},
      {0, 0, "WON MONEY: 0.00" + std::string(12, ' ')},
      {-50, 0, "WON MONEY: -0.50" + std::string(13, ' ')},
      {1205, 1, "GEWONNENES GELD: 12.05" + std::string(12, ' ')},
  };
  for (const Case &C : Cases) {
    SimBalance = C.Balance;
    Language = C.Lang;
    Frame();
    EXPECT_EQ(MenuLines[4].Text, C.Line4);
    EXPECT_EQ(MenuLines[3].Text, std::string(C.Lang ? "SPIEL NR: " : "GAME NO: ") + "1000     ");
  }
  Language = 0;
}

// The simulation on a demo machine: scripted games, one a win in special
// games that starts the running light and collects its ladder step, one
// without a win. Every stake and win goes to SimBalance, to the cent; the
// credit stays.
TEST_F(FramesTest, TheSimulationPlaysWithoutTouchingTheCredit) {
  TStringList Definition;
  const std::string Here = platform::CurrentDir();
  ASSERT_TRUE(platform::SetCurrentDir(platform::ExecutableDir() + "../DATAS")) << "no generated data folder";
  if (platform::FileExists("Machines\\TAUSENDSTERN.txt"))
    Data->Enc.LoadStringList("Machines\\TAUSENDSTERN.txt", 1, Definition, ScrambleBaseSeed, true);
  ASSERT_TRUE(platform::SetCurrentDir(Here));
  ASSERT_GT(Definition.size(), 100u) << "no generated TAUSENDSTERN";
  Data->WriteDefinition(Definition);
  std::string Name;
  LoadMachineDefinition(Name);
  TMachine &M = Machine;
  ASSERT_EQ(M.IsLeverMachine, 0);
  ASSERT_TRUE(M.HasRunningLights && M.HasRiskLadder);
  GameState = GameStateSimulation;
  MenuPage = PageSimulation;
  CompetitionOn = 0;
  SimGames = 0;
  SimBalance = 0;
  M.Credit = M.DisplayedCredit = 350;
  // Seven special games: a 30 on the upper line then wins the special
  // game's 1.00 and, by the win plan's seventh row, starts the running
  // light, whose every lamp leads onto a ladder step of special games.
  M.SpecialGames = M.DisplayedSpecialGames = 7;
  M.PresetActive = 1;
  M.PresetCursor = 4;
  M.PresetScript = {"350", "7", "", "", "121414", "000000"};
  M.Phase = 0;
  M.DueTime[4] = 0;
  bool Collected = false;
  uint16_t GamesBefore = 0, LadderGames = 0;
  for (int i = 0; i < 3000 && SimGames < 1; ++i) {
    const uint8_t Phase = M.Phase;
    if (Phase == 105) GamesBefore = M.DisplayedSpecialGames, LadderGames = uint16_t(M.RiskPayout / 1000);
    Frame();
    if (Phase == 105 && M.Phase == 125) Collected = true;
    ASSERT_EQ(M.Credit, 350);
  }
  ASSERT_EQ(SimGames, 1u);
  EXPECT_TRUE(Collected);
  EXPECT_GT(LadderGames, 0);
  EXPECT_EQ(SimBalance, -20 + 100);
  EXPECT_GE(M.SpecialGames, GamesBefore + LadderGames - 1); // the counter rule may take one
  // Blanks on both lines: the stake alone.
  for (int i = 0; i < 3000 && SimGames < 2; ++i) Frame();
  ASSERT_EQ(SimGames, 2u);
  EXPECT_EQ(SimBalance, -20 + 100 - 20);
  EXPECT_EQ(M.Credit, 350);
  EXPECT_EQ(M.DisplayedCredit, 350);
  M.PresetActive = 0;
  M.PresetScript.clear();
  GameState = GameStatePlay;
}

// ---------------------------------------------------------------- keys

TEST_F(FramesTest, CameraKeysAndTheFrameRateLine) {
  SetUpDisc();
  Machine.LookAtHeight = 40;
  CameraYaw = 30;
  CameraPitch = 10;
  CameraDistance = 200;
  CameraDistanceMax = 220;
  Camera->Target = D3DVECTOR{0, 40, 0};
  // F9 glides home at 150 degrees per second of frame time.
  Hold(DikF9);
  Frame(100);
  float dt = Engine->FrameTime;
  ASSERT_GT(dt, 0.0f);
  EXPECT_NEAR(CameraYaw, 30 - 150 * dt, 0.01);
  EXPECT_NEAR(CameraPitch, std::max(0.0f, 10 - 150 * dt), 0.01);
  EXPECT_NEAR(CameraDistance, std::min(220.0f, 200 + 290 * dt), 0.01);
  for (int i = 0; i < 100; ++i) Frame(100);
  EXPECT_NEAR(CameraYaw, 0, 0.01); // without passing 0
  EXPECT_NEAR(CameraPitch, 0, 0.01); // a disc machine's pitch stops at 0
  EXPECT_NEAR(CameraDistance, 220, 0.01);
  ReleaseAll();
  // RIGHT turns at 50 degrees per second, clamped at the yaw maximum.
  Hold(DikRight);
  Frame(100);
  EXPECT_NEAR(CameraYaw, 50 * Engine->FrameTime, 0.01);
  for (int i = 0; i < 100; ++i) Frame(100);
  EXPECT_NEAR(CameraYaw, CameraYawMax, 0.01);
  ReleaseAll();
  // The eye follows the angles.
  CameraYaw = 90;
  CameraPitch = 0;
  CameraDistance = 200;
  MainGame->UpdateCamera();
  EXPECT_NEAR(Camera->Eye.x, 200, 1e-3);
  EXPECT_NEAR(Camera->Eye.y, 40, 1e-3);
  EXPECT_NEAR(Camera->Eye.z, 0, 1e-3);
  CameraYaw = 0;
  MainGame->UpdateCamera();
  EXPECT_NEAR(Camera->Eye.z, -200, 1e-3);
  // A lever machine's camera above 17 degrees is not lowered by F9.
  SetUpLever(false);
  CameraPitch = 25;
  Hold(DikF9);
  Frame(100);
  EXPECT_NEAR(CameraPitch, 25, 0.01);
  CameraPitch = 10;
  for (int i = 0; i < 100; ++i) Frame(100);
  EXPECT_NEAR(CameraPitch, 17, 0.01);
  ReleaseAll();
  // SHIFT+I: the line shows while SHIFT stays down.
  Hold(DikLShift);
  Hold(DikI);
  Frame();
  EXPECT_TRUE(ShowFps);
  Hold(DikI, false);
  Frame();
  EXPECT_TRUE(ShowFps);
  ReleaseAll();
  Frame();
  EXPECT_FALSE(ShowFps);
}

// Every camera key at its rate per second of frame time, in its direction,
// up to its limit; ten short frames move the camera as far as one long one.
TEST_F(FramesTest, EveryCameraKeyMovesByItsRateUpToItsLimit) {
  constexpr uint8_t DikUp = 200, DikDown = 208, DikNext = 209;
  struct Case {
    const char *Name;
    uint8_t Key;
    float *Value;
    float Rate;  // per second
    float Limit; // where the key stops
  } Cases[] = {
      {"left", DikLeft, &CameraYaw, -50, -33},      {"right", DikRight, &CameraYaw, 50, 33},
      {"up", DikUp, &CameraPitch, 50, 17},          {"down", DikDown, &CameraPitch, -50, -17},
      {"page up", DikPrior, &CameraDistance, -90, 150}, {"page down", DikNext, &CameraDistance, 90, 300},
  };
  SetUpDisc();
  Camera->Target = D3DVECTOR{0, 40, 0};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    CameraYawMin = -33, CameraYawMax = 33, CameraPitchMin = -17, CameraPitchMax = 17;
    CameraDistanceMin = 150, CameraDistanceMax = 300;
    auto Reset = [] {
      CameraYaw = 0, CameraPitch = 0, CameraDistance = 200;
    };
    // The frame time is an average: a steady rate first.
    const float Start = C.Value == &CameraDistance ? 200.0f : 0.0f;
    for (int i = 0; i < 200; ++i) Frame(100);
    Reset();
    Hold(C.Key);
    Frame(100);
    const float Long = *C.Value;
    EXPECT_NEAR(Long - Start, C.Rate * Engine->FrameTime, 0.01);
    EXPECT_NEAR(Long - Start, C.Rate * 0.1f, 0.01) << "a frame of 100 ms";
    ReleaseAll();
    for (int i = 0; i < 200; ++i) Frame(10);
    Reset();
    Hold(C.Key);
    for (int i = 0; i < 10; ++i) Frame(10);
    EXPECT_NEAR(*C.Value, Long, 0.01) << "ten frames of 10 ms";
    for (int i = 0; i < 100; ++i) Frame(100);
    EXPECT_NEAR(*C.Value, C.Limit, 1e-4);
    ReleaseAll();
    Frame();
  }
  // The wheel moves 0.2 per step of its delta, within the distance limits.
  CameraDistance = 200;
  platform::Input().Wheel += 120;
  Frame();
  EXPECT_NEAR(CameraDistance, 224, 1e-3);
  platform::Input().Wheel += 600;
  Frame();
  EXPECT_NEAR(CameraDistance, 300, 1e-3);
  platform::Input().Wheel -= 2400;
  Frame();
  EXPECT_NEAR(CameraDistance, 150, 1e-3);
  // Angles wrap around at 180 degrees before the limits apply.
  CameraYawMin = -360, CameraYawMax = 360;
  CameraYaw = 179;
  Hold(DikRight);
  Frame(100);
  ReleaseAll();
  EXPECT_NEAR(CameraYaw, 179 + 50 * Engine->FrameTime - 360, 0.01);
  CameraPitchMin = -360, CameraPitchMax = 360;
  CameraPitch = -179;
  Hold(DikDown);
  Frame(100);
  ReleaseAll();
  EXPECT_NEAR(CameraPitch, -179 - 50 * Engine->FrameTime + 360, 0.01);
  CameraYawMin = -33, CameraYawMax = 33, CameraPitchMin = -17, CameraPitchMax = 17;
}

// ---------------------------------------------------------------- money

// A coin inserted in the idle step that also starts the game is not
// swallowed: the bet comes off the booked credit.
TEST_F(FramesTest, ACoinInsertedWithTheStartIsKept) {
  SetUpLever(true);
  TMachine &M = Machine;
  M.Credit = M.DisplayedCredit = 100;
  Hold(DikF1);
  Hold(DikSpace);
  Frame();
  EXPECT_EQ(M.Credit, 200);
  EXPECT_EQ(M.Phase, 6);
  Frame();
  EXPECT_EQ(M.Credit, 100);
  EXPECT_EQ(MoneyLedger.Inserted, 100);
  EXPECT_EQ(MoneyLedger.Staked, 100);
}

TEST_F(FramesTest, WinsAreBookedOntoTheCreditAsItStands) {
  SetUpDisc();
  TMachine &M = Machine;
  // Phase 110 while the display still counts: the win adds to the booked
  // credit.
  for (int i = 0; i < 24; ++i) M.Strip[0][i] = M.Strip[1][i] = M.Strip[2][i] = 0;
  M.Strip[1][0] = 5;
  M.RuleType = 1;
  for (int i = 0; i < 24; ++i) M.Strip[0][i] = M.Strip[2][i] = 500;
  M.ReelPosition[0] = M.ReelPosition[1] = M.ReelPosition[2] = 0;
  M.Credit = 500;
  M.DisplayedCredit = 300;
  M.Phase = 110;
  M.DueTime[4] = 0;
  FrameTick = 10;
  MainGame->RunDiscMachine();
  EXPECT_EQ(M.Phase, 120);
  EXPECT_EQ(M.Credit, 500 + 150); // three fives: 15 x 10 cents
  EXPECT_EQ(MoneyLedger.Won, 150);
}

// A pay-out pays what the display shows: requested while the display
// still counts a stake, it waits until the display has settled.
TEST_F(FramesTest, APayOutWaitsForTheDisplayToSettle) {
  SetUpDisc();
  TMachine &M = Machine;
  M.Credit = 160;
  M.DisplayedCredit = 180; // the stake still counting down
  M.Phase = 55;
  M.DueTime[4] = UINT32_MAX;
  Hold(88); // F12
  Engine->InputEngine->Update();
  MainGame->RunDiscMachine();
  EXPECT_EQ(M.PayingOut, 1);
  EXPECT_EQ(M.Credit, 160);
  EXPECT_EQ(MoneyLedger.PaidOut, 0);
  M.DisplayedCredit = 160; // the display has caught up
  ReleaseAll();
  MainGame->RunDiscMachine();
  EXPECT_EQ(M.Credit, 0);
  EXPECT_EQ(MoneyLedger.PaidOut, 160);
}

// A win booked while a pay-out still counts down stops the pay-out where the
// display stands; what it had not paid yet is credit again.
TEST_F(FramesTest, AWinDuringAPayOutKeepsWhatIsNotPaidYet) {
  SetUpDisc();
  TMachine &M = Machine;
  for (int i = 0; i < 24; ++i) M.Strip[0][i] = M.Strip[2][i] = 500, M.Strip[1][i] = 5;
  M.PayingOut = 1;
  M.Credit = 0;
  M.DisplayedCredit = 120; // 0.60 of 1.80 paid so far
  MoneyLedger.PaidOut = 180;
  M.Phase = 110;
  M.DueTime[4] = 0;
  FrameTick = 10;
  MainGame->RunDiscMachine();
  EXPECT_EQ(M.Credit, 120 + 150);
  EXPECT_EQ(MoneyLedger.PaidOut, 60);
  EXPECT_EQ(M.Credit + MoneyLedger.PaidOut, 180 + MoneyLedger.Won);
}

TEST_F(FramesTest, TheRiskEntryBooksExactlyWhatItTakes) {
  SetUpDisc();
  TMachine &M = Machine;
  M.HasRiskLadder = 1;
  M.RiskEntryMaxCounter = 10;
  M.RiskSteps = 4;
  M.RuleType = 1;
  // s1 = s3 = 4, middle 0: a win of 4 (0.40)... the win is set by the
  // symbol code: 12 on both outer discs and the middle reel of 0 gives 12.
  for (int i = 0; i < 24; ++i) M.Strip[0][i] = M.Strip[2][i] = 1200, M.Strip[1][i] = 0;
  struct Case {
    int32_t Steps[4];
    int32_t WantResult, WantBooked, WantPos, WantPayout;
  } Cases[] = {
      {{20, 40, 80, 160}, 8, 40, -4, 80},  // 0.40 to the credit, 0.80 offered below step 2
      {{25, 45, 85, 165}, 12, 0, 0, 0},    // no position: nothing moves, the whole win is booked later
  };
  for (const Case &C : Cases) {
    for (int i = 0; i < 4; ++i) M.RiskValue[i] = C.Steps[i];
    M.Credit = 500;
    M.DisplayedCredit = 300;
    M.Phase = 100;
    MoneyLedger = TMoneyLedger();
    uint8_t R = MainGame->EvaluateWin(true);
    EXPECT_EQ(R, C.WantResult);
    EXPECT_EQ(M.Credit, 500 + C.WantBooked);
    EXPECT_EQ(M.DisplayedCredit, 300 + C.WantBooked);
    EXPECT_EQ(M.RiskPos, C.WantPos);
    EXPECT_EQ(M.RiskPayout, C.WantPayout);
    EXPECT_EQ(MoneyLedger.Won, C.WantBooked);
    // What is booked plus what stays offered is the win.
    EXPECT_EQ(C.WantBooked + R * 10, 120);
  }
}

TEST_F(FramesTest, AForcedPayOutKeepsWhatTheDisplayCannotShow) {
  SetUpLever(true);
  TMachine &M = Machine;
  M.CreditCap = 500;
  M.ForcedPayoutRest = 10;
  M.Credit = M.DisplayedCredit = 99000;
  M.Bet = 1000;
  M.LastWin = 20;
  M.Phase = 48;
  M.DueTime[4] = 0;
  FrameTick = 10;
  MainGame->RunLeverMachine();
  EXPECT_EQ(M.Phase, 100);
  EXPECT_EQ(M.DisplayedCredit, 99999);
  // The pay-out waits for the display, which jumps to a credit above what
  // it can show.
  FrameTick = 1000;
  MainGame->RunLeverMachine();
  EXPECT_EQ(M.Credit, 119000);
  M.DisplayedCredit = M.Credit;
  FrameTick = 2000;
  MainGame->RunLeverMachine();
  // Paid down to the rest; the 190.01 the display could not show stay.
  EXPECT_EQ(M.Credit, 1000 + 119000 - 99999);
  EXPECT_EQ(M.Credit + MoneyLedger.PaidOut - MoneyLedger.Won, 99000);
}

// ---------------------------------------------------------------- lines

TEST_F(FramesTest, StatisticsAndHiscore) {
  SetUpLever(false);
  TMachine &M = Machine;
  M.Bet = 100, M.Lost = 500, M.Won = 0, M.Balance = -500;
  Hiscore = 0;
  NewHiscore = 0;
  Music->StopSound(0);
  MainGame->UpdateStatistics();
  EXPECT_EQ(MenuLines[1].Text, "BET: $1.00");
  EXPECT_EQ(MenuLines[2].Text, "LOST: $5.00");
  EXPECT_EQ(MenuLines[3].Text, "WON: $0.00");
  EXPECT_EQ(MenuLines[4].Text, "BALANCE: -$5.00");
  EXPECT_EQ(MenuLines[5].Text, "");
  EXPECT_EQ(MenuLines[6].Text, "");
  EXPECT_FALSE(Playing(1));
  EXPECT_EQ(MenuLines[1].Color, 0xAAAAFF);
  EXPECT_EQ(MenuLines[1].OffsetX, -20);
  EXPECT_EQ(MenuLines[1].ExtraSpacing, -1);
  M.Balance = 50;
  MainGame->UpdateStatistics();
  EXPECT_EQ(Hiscore, 50);
  EXPECT_EQ(MenuLines[5].Text, "HISCORE: $0.50");
  EXPECT_EQ(MenuLines[6].Text, "NEW HISCORE!");
  EXPECT_EQ(NewHiscore, 1);
  EXPECT_TRUE(Playing(1));
  Music->StopSound(0);
  MainGame->UpdateStatistics();
  EXPECT_FALSE(Playing(1));
  EXPECT_EQ(MenuLines[6].Text, "");
  // A third language: German labels.
  Language = 2;
  MainGame->UpdateStatistics();
  EXPECT_EQ(MenuLines[1].Text, "EINSATZ: $1.00");
  EXPECT_EQ(MenuLines[4].Text, "INSGESAMT: $0.50");
  // With a credit display the display shows bet, lost and won.
  Language = 0;
  M.HasCreditDisplay = 1;
  MainGame->UpdateStatistics();
  EXPECT_EQ(MenuLines[1].Text, "");
  EXPECT_EQ(MenuLines[4].OffsetX, 24);
}

// The new hiscore's lines: on a machine with a credit display the
// announcement stands centred on the hiscore's row, on a coin machine below
// the hiscore at its left; without a new hiscore line 6 is back on its row.
TEST_F(FramesTest, TheNewHiscoreLayoutsAndTheirGermanTexts) {
  ScaleX = ScaleY = 1.0f;
  for (uint8_t CreditDisplay : {0, 1})
    for (uint8_t Lang : {0, 1}) {
      SCOPED_TRACE(int(CreditDisplay) * 10 + Lang);
      SetUpLever(CreditDisplay);
      TMachine &M = Machine;
      Language = Lang;
      Hiscore = 100;
      M.Balance = 250;
      MainGame->UpdateStatistics();
      EXPECT_EQ(MenuLines[5].Text, "HISCORE: $2.50");
      EXPECT_EQ(MenuLines[6].Text, Lang == 0 ? "NEW HISCORE!" : "NEUE HISCORE!");
      EXPECT_EQ(MenuLines[4].Text, std::string(Lang == 0 ? "BALANCE: " : "INSGESAMT: ") + "$2.50");
      const TLine &L5 = MenuLines[5], &L6 = MenuLines[6];
      EXPECT_EQ(L5.Y, 5);
      if (CreditDisplay) {
        EXPECT_EQ(L6.Y, 5);
        // Centred, the tighter spacing of its letters taken into account.
        EXPECT_NEAR(L6.X + L6.Width / 2.0,
                    Engine->Width / 2.0 + L6.OffsetX - L6.ExtraSpacing * (L6.Length - 1) / 2.0, 1.0);
      } else {
        EXPECT_EQ(L6.Y, 35);
        EXPECT_EQ(L6.X, L5.X);
      }
      EXPECT_EQ(L5.X, int32_t(std::lround(Engine->Width / 26.0 + L5.OffsetX)));
      // The next statistics without a new hiscore.
      MainGame->UpdateStatistics();
      EXPECT_EQ(MenuLines[6].Text, "");
      EXPECT_EQ(MenuLines[6].Y, 35);
    }
  Language = 0;
  Hiscore = 0;
}

TEST_F(FramesTest, HelpLines) {
  SetUpLever(true);
  MainGame->ShowLeverHelpLines();
  EXPECT_EQ(MenuLines[1].Text, "F1 - F5: INSERT MONEY");
  EXPECT_EQ(MenuLines[6].Text, "ESC: RETURN TO MAIN MENU");
  EXPECT_EQ(MenuLines[1].Y, 135);
  Machine.HasCreditDisplay = 0;
  Language = 1;
  MainGame->ShowLeverHelpLines();
  EXPECT_EQ(MenuLines[1].Text, "RETURN ODER AUF M\xDCNZE KLICKEN: EINSATZ \xC4NDERN");
  EXPECT_EQ(MenuLines[5].Text, "F9: KAMERA ZUR\xDC"
                               "CKSETZEN");
  EXPECT_EQ(MenuLines[1].Y, 335);
  // Another language keeps the texts.
  Language = 2;
  MenuLines[2].Text = "KEPT";
  MainGame->ShowLeverHelpLines();
  EXPECT_EQ(MenuLines[2].Text, "KEPT");
  Language = 0;
}

// A damaged pitch line of a state file reads as 0 (the missing file's
// raised view is for a missing file); a damaged jackpot line gives the
// jackpot's start value.
TEST_F(FramesTest, DamagedStateLinesOfALeverMachine) {
  SetUpLever(true);
  Machine.JackpotStart = 900;
  MainGame->MachineStateFile(true);
  EXPECT_EQ(SavedCamera[2], 17000);
  TStringList L(60, "0");
  L[56] = "steep";
  L[59] = "lots";
  Data->Enc.SaveStringList("Machines\\TEST.CFG", 0, L, ScrambleBaseSeed, true);
  MainGame->MachineStateFile(true);
  EXPECT_EQ(SavedCamera[2], 0);
  EXPECT_EQ(Machine.Jackpot, 900);
}

} // namespace
