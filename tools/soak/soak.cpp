// soak [--frames N] [--seed S] [--plant FAULT] [MACHINE ...]
//
// Plays each demo machine (all of them when none is named) on the null back
// end for N frames of a scripted clock with random input, in every mode the
// machine has: free play (coins by keys and clicks, starts, holds, stops,
// risk, nudges, pay-out, camera keys), the competition, the likelihood
// calculation and the simulation, each entered and left by the lines of
// the machine's pages or by Escape, and now and then the window closed
// during play. Every frame runs through the real dispatcher.
//
// A referee checks the money without any figure the game's money code
// writes: it counts the coins the soak inserted (valued from the
// definition), the stakes of the games it saw start, what the displays
// counted down while paying out and what the tray received, and the wins
// of the stopped reels as the win evaluation sees them, plus the ladder
// and gamble outcomes it watches. A coin counts when the credit grows in
// a step that takes coins; a fresh coin the machine's rules leave no
// choice but to take must arrive. Whenever the credit display has settled,
// the credit must be what the referee counts, also across leaving and
// re-entering play; in a competition the points and game numbers must be
// its count too, and the final screen shows them. The likelihood
// calculation changes no credit, lamp or counter; the simulation keeps
// its money on its balance (wins minus stakes) and leaves the credit,
// lamps and counters as they were.
//
// One line per machine; the exit status is not 0 when the referee found a
// fault on any machine. --plant switches on one money fault in the game
// (stake-twice, win-half, coin-twice, coin-swallowed, payout-keeps-credit)
// to show that the referee finds it.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "frontend/u_MenuText.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/input.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Callbacks.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr uint8_t DikEscape = 1, DikReturn = 28, DikSpace = 57, DikF1 = 59, DikF9 = 67, DikF12 = 88;
constexpr uint8_t CameraKeys[] = {200, 201, 203, 205, 208, 209, DikF9};
// The disc machine's coins of F1..F5 and of the coin slot, in cents.
constexpr int32_t DiscCoinCents[6] = {0, 10, 50, 100, 200, 500};
constexpr int32_t DiscSlotCoinCents = 200;
constexpr int32_t DiscCreditLimit = 9000; // no coin from 90.00 on
constexpr int LeverSlotCoinBets = 4;
// The longest a step of the flow may take: the ladder's and the running
// light's longest waits are about a minute.
constexpr uint32_t StuckMs = 180000;
// The machine page's lines into the modes, and the lines back.
constexpr uint8_t LineStartGame = 2, LineLikelihood = 17, LineSimulation = 18, LineCompetition = 19;
constexpr uint8_t LineLikelihoodStart = 1, LineLikelihoodBack = 7, LineLikelihoodStop = 1,
                  LineLikelihoodRestart = 14, LineSimulationBack = 1;

struct TOptions {
  uint64_t Frames = 20000;
  uint32_t Seed = 1;
  TMoneyFault Plant = TMoneyFault::None;
  std::vector<std::string> Machines;
};

bool ParseFault(const std::string &Name, TMoneyFault &F) {
  static const struct {
    const char *Name;
    TMoneyFault Fault;
  } Faults[] = {{"stake-twice", TMoneyFault::StakeTwice},
                {"win-half", TMoneyFault::WinAtHalf},
                {"coin-twice", TMoneyFault::CoinTwice},
                {"coin-swallowed", TMoneyFault::CoinSwallowed},
                {"payout-keeps-credit", TMoneyFault::PayoutKeepsCredit}};
  for (const auto &E : Faults)
    if (Name == E.Name) {
      F = E.Fault;
      return true;
    }
  return false;
}

bool ParseOptions(int Argc, char **Argv, TOptions &O) {
  for (int i = 1; i < Argc; ++i) {
    std::string A = Argv[i];
    auto Number = [&](uint64_t &V) {
      if (i + 1 >= Argc) return false;
      char *End = nullptr;
      const char *Text = Argv[++i];
      if (*Text < '0' || *Text > '9') return false;
      errno = 0;
      V = std::strtoull(Text, &End, 10);
      return errno == 0 && End && *End == 0;
    };
    uint64_t V = 0;
    if (A == "--frames") {
      if (!Number(V) || V == 0) return false;
      O.Frames = V;
    } else if (A == "--seed") {
      if (!Number(V) || V > UINT32_MAX) return false;
      O.Seed = uint32_t(V);
    } else if (A == "--plant") {
      if (i + 1 >= Argc || !ParseFault(Argv[++i], O.Plant)) return false;
    } else if (A.rfind("--", 0) == 0) {
      return false;
    } else {
      O.Machines.push_back(A);
    }
  }
  return true;
}

// The win the stopped reels show, as the win evaluation finds it: the
// evaluation runs outside play, so that it books nothing, and everything
// it touched is put back (the machine, the generator, the state).
int32_t WinOfTheReels() {
  const TMachine Saved = Machine;
  const uint32_t Seed = RandSeed;
  const uint8_t State = GameState;
  GameState = GameStateMenus;
  const int32_t Win = MainGame->EvaluateWin(false);
  GameState = State;
  RandSeed = Seed;
  Machine = Saved;
  return Win;
}

// What the player sees of the machine before a frame: the referee's view.
struct TSeen {
  uint8_t State = 0, Phase = 0, PayingOut = 0, JackpotWon = 0, CompetitionOn = 0, Transition = 0;
  int32_t Credit = 0, DisplayedCredit = 0, Jackpot = 0;
  int32_t Candidate = 0; // the evaluation of the stopped reels where a win is due
  int32_t Coin = 0;      // the coin the soak offers: cents on a disc machine, bets on a lever machine
  bool CoinTaken = false; // the machine's rules leave it no choice but to take that coin
};

// The things a mode other than play must leave as they were.
struct TKept {
  int32_t Credit = 0, DisplayedCredit = 0;
  uint16_t SpecialGames = 0, DisplayedSpecialGames = 0;
  uint8_t Series[12] = {}, WinPlan[40] = {};
  static TKept Now() {
    const TMachine &M = Machine;
    TKept K;
    K.Credit = M.Credit;
    K.DisplayedCredit = M.DisplayedCredit;
    K.SpecialGames = M.SpecialGames;
    K.DisplayedSpecialGames = M.DisplayedSpecialGames;
    std::memcpy(K.Series, M.SeriesLampLit, sizeof K.Series);
    std::memcpy(K.WinPlan, M.WinPlanLampLit, sizeof K.WinPlan);
    return K;
  }
  // What differs from O, empty when nothing does.
  std::string Differs(const TKept &O) const {
    if (Credit != O.Credit || DisplayedCredit != O.DisplayedCredit)
      return "the credit " + std::to_string(O.Credit) + " / " + std::to_string(O.DisplayedCredit) + " became " +
             std::to_string(Credit) + " / " + std::to_string(DisplayedCredit);
    if (SpecialGames != O.SpecialGames || DisplayedSpecialGames != O.DisplayedSpecialGames)
      return "the special games " + std::to_string(O.SpecialGames) + " / " + std::to_string(O.DisplayedSpecialGames) +
             " became " + std::to_string(SpecialGames) + " / " + std::to_string(DisplayedSpecialGames);
    if (std::memcmp(Series, O.Series, sizeof Series) != 0) return "a series lamp changed";
    if (std::memcmp(WinPlan, O.WinPlan, sizeof WinPlan) != 0) return "a win plan lamp changed";
    return "";
  }
};

// The referee's totals of one machine, in cents.
struct TTotals {
  int64_t Inserted = 0, Won = 0, Staked = 0, PaidOut = 0;
  uint64_t Games = 0;
};

enum class TMode { Play, Competition, Likelihood, Simulation };

class TSoak {
public:
  TSoak(const TOptions &O) : Options(O), Rng(O.Seed) {}

  // One machine of the list: the totals line; false on a fault.
  bool Run(uint8_t Index, const std::string &Entry);
  void SetClock(platform::ScriptedClock *C) { Clock = C; }

private:
  bool Enter(TMode Mode, bool Restart);
  void LeavePlay(bool ByClose);
  void ClickLine(uint8_t Line);
  void RandomInput();
  void LikelihoodInput();
  void Frame();
  TSeen Look();
  void Judge(const TSeen &B);
  void JudgeDisc(const TSeen &B, int64_t &Account);
  void JudgeLever(const TSeen &B, int64_t &Account);
  void Fault(const char *What, int64_t Want, int64_t Have);
  bool Chance(double P) { return std::uniform_real_distribution<double>(0, 1)(Rng) < P; }
  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Rng); }
  int32_t OfferedCoin();

  const TOptions &Options;
  std::mt19937 Rng;
  platform::ScriptedClock *Clock = nullptr;
  // The credit the referee counts: free play's, and a competition's own.
  int64_t Credit = 0, CompetitionCredit = 0;
  int64_t SimAccount = 0;
  uint32_t Points = 0, CompetitionGames = 0;
  bool FinalScreenSeen = false;
  // The lever machine's win of the running game in win-table units, and the
  // coins the tray of a coin machine is to receive.
  int32_t LeverWin = 0, TrayWanted = 0;
  TKept Before;
  TTotals Totals;
  uint64_t FrameNumber = 0;
  // The previous frame polled the keys in play, and held a coin key then.
  bool PolledInPlay = false, CoinKeysBefore = false;
  uint32_t PhaseSince = 0; // the frame tick when the flow's step began, 0: not yet
  std::string Problem;
  uint32_t MenuFrames = 0; // frames left in the menus before a mode again
  uint32_t Entries = 0;    // entries into a mode from the menus
  uint32_t ModeFrames = 0; // frames left in the likelihood calculation
  uint32_t HeldFrames[256] = {};
  uint32_t ButtonFrames[2] = {};
  uint64_t Escapes = 0, Closes = 0, Competitions = 0, FinalScreens = 0, Likelihoods = 0, Simulations = 0, SimulatedGames = 0;
  bool Restarted = false; // a close ended the program: the next entry starts it again
};

// A click on a line of the page shown, as the menus carry it out: the
// line's option handling, then its target page.
void TSoak::ClickLine(uint8_t Line) {
  const TLine &L = MenuLines[Line];
  HoveredLine = Line;
  MenuText->ApplyOption(Line);
  if (L.TargetPage != 0) {
    const bool Changed = L.TargetPage != MenuPage;
    PreviousMenuPage = MenuPage;
    ClickedLineFont = L.Font;
    MenuPage = L.TargetPage;
    MenuText->BuildPage(Changed);
  }
  Mouse.LeftClick = Mouse.RightClick = false;
}

// Into a mode from the machine page as the player gets there: after a close
// the program starts again and reads the machine's files; then the page's
// line of the mode is clicked.
bool TSoak::Enter(TMode Next, bool Restart) {
  if (Restart) {
    MainGame->MachineStateFile(true);
    MainGame->LoadPresetFile();
    Restarted = false;
  }
  GameState = GameStateMenus;
  MenuPage = PageMachine;
  MenuText->BuildPage(true);
  // Free play goes on from what the player had.
  if (Machine.Credit != Credit) {
    Fault("the credit on the machine page", Credit, Machine.Credit);
    return false;
  }
  Before = TKept::Now();
  const uint8_t Line = Next == TMode::Competition  ? LineCompetition
                       : Next == TMode::Likelihood ? LineLikelihood
                       : Next == TMode::Simulation ? LineSimulation
                                                   : LineStartGame;
  ClickLine(Line);
  const uint8_t Want = Next == TMode::Likelihood   ? GameStateLikelihood
                       : Next == TMode::Simulation ? GameStateSimulation
                                                   : GameStatePlay;
  if (GameState != Want) {
    Problem = "the machine page's line " + std::to_string(Line) + " did not start its mode";
    return false;
  }
  if (Next == TMode::Competition) {
    // A competition starts from its own credit, 25 stakes.
    ++Competitions;
    CompetitionCredit = int64_t(Machine.Stake) * 25;
    Points = CompetitionGames = 0;
    FinalScreenSeen = false;
  } else if (Next == TMode::Likelihood) {
    ++Likelihoods;
    ModeFrames = 20 + uint32_t(Pick(400));
  } else if (Next == TMode::Simulation) {
    ++Simulations;
    SimAccount = 0;
  }
  LeverWin = TrayWanted = 0;
  PhaseSince = 0; // from the first frame of the mode
  return true;
}

void TSoak::LeavePlay(bool ByClose) {
  platform::Input().ClearHeld();
  for (auto &F : HeldFrames) F = 0;
  ButtonFrames[0] = ButtonFrames[1] = 0;
  if (ByClose) {
    bool CanClose = true;
    HandleCloseRequest(CanClose);
    // The program would end here; the soak starts it again (Enter reads
    // the machine's files) and plays on.
    ShutdownPending = 0;
    CloseRequested = false;
    Restarted = true;
    ++Closes;
  } else {
    platform::Input().Keys[DikEscape] = 0x80;
    ++Escapes;
  }
  MenuFrames = 3 + uint32_t(Pick(20));
}

void TSoak::RandomInput() {
  platform::InputState &In = platform::Input();
  auto HoldKey = [&](uint8_t Key, uint32_t Frames) {
    In.Keys[Key] = 0x80;
    HeldFrames[Key] = Frames;
  };
  for (int k = 0; k < 256; ++k) {
    if (HeldFrames[k] > 0 && --HeldFrames[k] == 0) In.Keys[k] = 0;
  }
  for (int b = 0; b < 2; ++b)
    if (ButtonFrames[b] > 0 && --ButtonFrames[b] == 0) In.Buttons[b] = 0;
  const TMachine &M = Machine;
  // Coins: F1..F5, sometimes together with a start in the same step.
  if (Chance(0.02)) {
    HoldKey(uint8_t(DikF1 + Pick(5)), 1 + Pick(4));
    if (Chance(0.5)) HoldKey(DikSpace, 1 + Pick(3));
  }
  // The idle step of a machine that could start: a coin and the start
  // together, so that the coin still counts up while the bet is taken.
  const bool Idle = M.IsLeverMachine ? M.Phase == 5 : M.Phase == 10 || M.Phase == 255;
  if (Idle && M.DisplayedCredit == M.Credit && !In.Keys[DikF1] && Chance(0.05)) {
    HoldKey(uint8_t(DikF1 + Pick(5)), 1 + Pick(2));
    HoldKey(DikSpace, 1 + Pick(3));
  }
  // A pay-out request where the machine takes it (the lever machine in its
  // idle step only), and now and then a single click on the cash-out key.
  if (Idle && Chance(0.004)) HoldKey(DikF12, 1 + Pick(3));
  if (M.HoverCashout && Chance(0.2)) HandleButtonDown(0, 0, uint16_t(Mouse.X), uint16_t(Mouse.Y));
  if (Chance(0.08)) HoldKey(DikSpace, 1 + Pick(30));
  if (Chance(0.01)) HoldKey(DikReturn, 1 + Pick(3));
  if (Chance(0.0005)) HoldKey(DikF12, 1 + Pick(5));
  if (Chance(0.01)) HoldKey(CameraKeys[Pick(int(sizeof CameraKeys))], 1 + Pick(40));
  if (Chance(0.005)) In.Wheel += (Pick(2) ? 120 : -120);
  // The mouse: moves, presses and clicks on whatever lies under it.
  if (Chance(0.05))
    HandlePointerMove(0, uint16_t(Pick(int(Engine->Width))), uint16_t(Pick(int(Engine->Height))));
  if (Chance(0.03)) {
    int B = Pick(2);
    In.Buttons[B] = 0x80;
    ButtonFrames[B] = 1 + Pick(5);
    HandleButtonDown(B, 0, uint16_t(Mouse.X), uint16_t(Mouse.Y));
  }
}

// The likelihood pages: clicks on the reels, the start, stop and restart
// of the calculations.
void TSoak::LikelihoodInput() {
  if (Chance(0.1))
    HandlePointerMove(0, uint16_t(Pick(int(Engine->Width))), uint16_t(Pick(int(Engine->Height))));
  if (Chance(0.05)) HandleButtonDown(Pick(2), 0, uint16_t(Mouse.X), uint16_t(Mouse.Y));
  if (TransitionKind != 0 || !Chance(0.01)) return;
  if (MenuPage == PageLikelihoodSetup)
    ClickLine(LineLikelihoodStart);
  else if (MenuPage == PageLikelihoodRun)
    ClickLine(Chance(0.5) ? LineLikelihoodStop : LineLikelihoodRestart);
}

void TSoak::Frame() {
  Clock->Advance(8 + uint32_t(Pick(40)));
  Engine->RunFrame();
}

void TSoak::Fault(const char *What, int64_t Want, int64_t Have) {
  if (!Problem.empty()) return;
  char Text[200];
  std::snprintf(Text, sizeof Text, "%s: the referee counts %" PRId64 ", the machine has %" PRId64 " (phase %d)",
                What, Want, Have, int(Machine.Phase));
  Problem = Text;
}

// The coin the soak offers in the coming frame: a click on the coin slot,
// else the highest coin key held; cents on a disc machine, bets on a lever
// machine.
int32_t TSoak::OfferedCoin() {
  const TMachine &M = Machine;
  const platform::InputState &In = platform::Input();
  int n = 0;
  for (int k = 5; k >= 1 && !n; --k)
    if (In.Keys[DikF1 + k - 1]) n = k;
  const bool Slot = (Mouse.LeftClick || Mouse.RightClick) && M.HoverCoinSlot;
  if (!M.IsLeverMachine) return Slot ? DiscSlotCoinCents : DiscCoinCents[n];
  if (Slot) n = LeverSlotCoinBets;
  return n; // bets: the bet in force is taken after the frame
}

TSeen TSoak::Look() {
  const TMachine &M = Machine;
  TSeen S;
  S.State = GameState;
  S.Transition = TransitionKind;
  S.Phase = M.Phase;
  S.PayingOut = M.PayingOut;
  S.JackpotWon = M.JackpotWon;
  S.CompetitionOn = CompetitionOn;
  S.Credit = M.Credit;
  S.DisplayedCredit = M.DisplayedCredit;
  S.Jackpot = M.Jackpot;
  S.Coin = OfferedCoin();
  // A fresh coin (no coin key held at the previous frame's poll) offered
  // to a machine that waits for coins, with nothing else that frame that
  // could turn it away: no pay-out request, no key that leaves play.
  const platform::InputState &In = platform::Input();
  const bool Clicked = Mouse.LeftClick || Mouse.RightClick;
  const bool Waits = M.IsLeverMachine ? M.Phase == 5 && M.HasCreditDisplay
                                      : M.Phase == 10 || (M.Phase == 255 && M.DisplayedSpecialGames == M.SpecialGames);
  const int32_t Limit = M.IsLeverMachine ? int32_t(M.CoinLimit) * 100 : DiscCreditLimit;
  S.CoinTaken = S.Coin > 0 && Waits && GameState == GameStatePlay && TransitionKind == 0 && !CompetitionIntro &&
                !CompetitionOn && PolledInPlay && !CoinKeysBefore && !In.Keys[DikF12] && !In.Keys[DikEscape] &&
                !(Clicked && M.HoverCashout) && !M.PayingOut && M.DisplayedCredit == M.Credit &&
                M.DueTime[1] <= FrameTick && M.DisplayedCredit < Limit;
  const bool WinDue = M.IsLeverMachine ? M.Phase == 40 || M.Phase == 46 : M.Phase == 100 || M.Phase == 110;
  if (WinDue && (GameState == GameStatePlay || GameState == GameStateSimulation)) S.Candidate = WinOfTheReels();
  return S;
}

void TSoak::JudgeDisc(const TSeen &B, int64_t &Account) {
  const TMachine &M = Machine;
  const bool Sim = B.State == GameStateSimulation;
  const bool Competition = B.CompetitionOn && !Sim;
  auto Win = [&](int64_t Cents) {
    Account += Cents;
    if (!Sim) Totals.Won += Cents;
  };
  auto AddPoints = [&](int64_t P) { Points = uint32_t(std::min<int64_t>(Points + std::max<int64_t>(P, 0), 65535)); };
  // A game starts: its stake.
  if (B.Phase == 30 && (M.Phase == 40 || M.Phase == 55)) {
    Account -= M.Stake;
    if (!Sim) {
      Totals.Staked += M.Stake;
      ++Totals.Games;
    } else {
      ++SimulatedGames;
    }
    if (Competition) ++CompetitionGames;
  }
  // The evaluation after the middle reel: paid at once with a running
  // light, the part above the offered step with the ladder.
  if (B.Phase == 100 && M.Phase != 100) {
    if (M.Phase == 101) {
      Win(int64_t(B.Candidate) * 10);
      if (Competition) AddPoints(B.Candidate);
    } else if (M.Phase == 105) {
      Win(int64_t(B.Candidate) * 10 - M.RiskPayout);
      if (Competition) AddPoints(M.RiskPayout / 10);
    } else if (Competition) {
      AddPoints(B.Candidate);
    }
  }
  if (B.Phase == 110 && M.Phase == 120) Win(int64_t(B.Candidate) * 10);
  // The ladder ends: what its lamp held is collected (nothing when lost).
  if (B.Phase == 105 && M.Phase == 125) {
    const int32_t Held = std::max(M.RiskPayout, int32_t(0));
    Win(Held % 1000);
    if (Competition) AddPoints((Held % 1000) / 10);
  }
  // The automatic pay-out of a competition adds the end bonus.
  if (Competition && B.Phase == 255 && !B.PayingOut && M.PayingOut && B.DisplayedCredit >= 9000)
    AddPoints(std::max<int64_t>(9000 - int64_t(CompetitionGames), 0));
}

void TSoak::JudgeLever(const TSeen &B, int64_t &Account) {
  const TMachine &M = Machine;
  if (B.Phase == 6 && M.Phase == 10) {
    Totals.Staked += M.Bet;
    ++Totals.Games;
    if (M.HasCreditDisplay)
      Account -= M.Bet;
    else
      Totals.Inserted += M.Bet; // the coin that plays the game
    LeverWin = 0;
  }
  if ((B.Phase == 40 || B.Phase == 46) && M.Phase != B.Phase) {
    LeverWin = B.Candidate;
    // Jackpot symbols below the top bet pay a drawn number of bets. The
    // referee's evaluation cannot know the draw the game made, so it takes
    // the evaluation's result when it lies in the machine's range.
    if (M.JackpotWon && !(M.JackpotMax > 0 && HighestBetStep())) {
      const int32_t Lo = M.JackpotCodeMin, Hi = std::min<int32_t>(int32_t(M.JackpotCodeMin) + M.JackpotCodeRange - 1, 255);
      if (M.LastWin < Lo || M.LastWin > Hi)
        Fault("the bets of a jackpot below the top bet", Lo, M.LastWin);
      else
        LeverWin = M.LastWin;
    }
  }
  if (B.Phase == 105 && M.Phase == 47) LeverWin = std::max(M.RiskPayout, int32_t(0));
  // The win is paid when the flow leaves phase 48 in play; leaving play in
  // the win pause puts the machine to rest, and the win with it.
  if (B.Phase == 48 && M.Phase != 48 && GameState == B.State) {
    if (M.HasCreditDisplay) {
      const bool Jackpot = B.JackpotWon && M.JackpotMax > 0 && HighestBetStep();
      const int64_t W = Jackpot ? int64_t(B.Jackpot) : int64_t(LeverWin) * M.Bet;
      Account += W;
      Totals.Won += W;
    } else {
      // A coin machine pays into the tray, beyond 50 coins at once.
      const int64_t W = int64_t(std::max(LeverWin, 0)) * M.Bet;
      Totals.Won += W;
      Totals.PaidOut += W;
      TrayWanted = std::min(std::max(LeverWin, 0), 50);
    }
  }
  if (!M.HasCreditDisplay && B.Phase == 50 && (M.Phase == 60 || M.Phase == 70) && M.TrayCoins != TrayWanted)
    Fault("the coins in the tray", TrayWanted, M.TrayCoins);
}

// After a frame: what changed since B.
void TSoak::Judge(const TSeen &B) {
  const TMachine &M = Machine;
  const bool Lever = M.IsLeverMachine;
  const bool Money = !Lever || M.HasCreditDisplay;
  if (B.State == GameStateLikelihood || GameState == GameStateLikelihood) {
    const std::string D = TKept::Now().Differs(Before);
    if (!D.empty() && Problem.empty()) Problem = "in the likelihood calculation " + D;
    return;
  }
  if (B.State == GameStateSimulation) {
    if (GameState == GameStateSimulation) {
      JudgeDisc(B, SimAccount);
      if (SimAccount != SimBalance) Fault("the simulation's balance", SimAccount, SimBalance);
      if (M.Credit != Before.Credit) Fault("the credit in the simulation", Before.Credit, M.Credit);
    } else {
      const std::string D = TKept::Now().Differs(Before);
      if (!D.empty() && Problem.empty()) Problem = "after the simulation " + D;
    }
    return;
  }
  if (B.State != GameStatePlay) return;
  const bool Competition = B.CompetitionOn;
  int64_t &Account = Competition ? CompetitionCredit : Credit;
  // A coin the machine took: its value from the definition.
  if (Money && M.Credit > B.Credit && GameState == GameStatePlay &&
      (Lever ? B.Phase == 5 : B.Phase == 10 || B.Phase == 255)) {
    const int64_t Cents = Lever ? int64_t(B.Coin) * M.Bet : B.Coin;
    Account += Cents;
    Totals.Inserted += Cents;
  } else if (B.CoinTaken && GameState == GameStatePlay) {
    Fault("a coin the machine had to take went nowhere", Lever ? int64_t(B.Coin) * M.Bet : B.Coin, 0);
  }
  if (Lever)
    JudgeLever(B, Account);
  else
    JudgeDisc(B, Account);
  // A pay-out: the display counting down below what is booked.
  if (Money && (B.PayingOut || M.PayingOut)) {
    const int64_t From = std::min<int64_t>(B.DisplayedCredit, Account);
    if (M.DisplayedCredit < From) {
      Account -= From - M.DisplayedCredit;
      if (!Competition) Totals.PaidOut += From - M.DisplayedCredit;
    }
  }
  // Left play: a competition's credit is not the player's, free play's
  // counts on.
  if (GameState != GameStatePlay) return;
  if (Money && M.DisplayedCredit == M.Credit && M.Credit != Account) Fault("the credit", Account, M.Credit);
  // The flow never stands still in a step that waits for nothing the
  // player must do: the idle steps and the nudges wait for the player.
  const bool Waits = Lever ? M.Phase == 0 || M.Phase == 5 || M.Phase == 45 || M.Phase == 70 : M.Phase == 10;
  if (M.Phase != B.Phase || Waits || CompetitionIntro || PhaseSince == 0) {
    PhaseSince = FrameTick;
  } else if (FrameTick - PhaseSince > StuckMs) {
    Problem = "the flow stands still in phase " + std::to_string(M.Phase);
  }
  if (Competition && CompetitionOn) {
    if (CompetitionPoints != Points) Fault("the competition's points", Points, CompetitionPoints);
    if (CompetitionGame != CompetitionGames) Fault("the competition's game number", CompetitionGames, CompetitionGame);
    // The final screen shows the points.
    if (!CompetitionRunning && !CompetitionIntro && M.Phase == 10 && M.Stake > M.DisplayedCredit && !FinalScreenSeen &&
        (Language == 0 || Language == 1)) {
      FinalScreenSeen = true;
      ++FinalScreens;
      const std::string Want = (Language == 0 ? " POINTS: " : " PUNKTE: ") + std::to_string(Points);
      if (MenuLines[1].Text.rfind(Want, 0) != 0) Problem = "the final screen shows \"" + MenuLines[1].Text + "\"";
    }
  }
}

bool TSoak::Run(uint8_t Index, const std::string &Entry) {
  MachineIndex = Index;
  Totals = TTotals();
  Escapes = Closes = Competitions = FinalScreens = Likelihoods = Simulations = SimulatedGames = 0;
  Problem.clear();
  Entries = 0;
  MainGame->InitDefaults();
  MainGame->SwitchMachine();
  const bool Disc = !Machine.IsLeverMachine;
  MainGame->MachineStateFile(true);
  Credit = Machine.Credit;
  Restarted = false;
  std::string Name = Entry.size() > 4 ? Entry.substr(0, Entry.size() - 4) : Entry;
  if (!Enter(TMode::Play, true)) {
    std::printf("%-14s %s\n", Name.c_str(), Problem.c_str());
    return false;
  }
  platform::Input() = platform::InputState();
  for (auto &F : HeldFrames) F = 0;
  MenuFrames = 0;

  const auto Start = std::chrono::steady_clock::now();
  uint64_t f = 0;
  for (; f < Options.Frames && Problem.empty(); ++f) {
    FrameNumber = f + 1;
    if (GameState == GameStatePlay) {
      platform::Input().Keys[DikEscape] = 0;
      if (CompetitionIntro && Chance(0.02)) platform::Input().Keys[DikSpace] = 0x80;
      RandomInput();
      // Now and then leave play: Escape, or the window closed (not while
      // paying out: the player takes the money first), preferably while
      // the display still counts a win.
      bool Counting = Machine.Credit != Machine.DisplayedCredit;
      if (Chance(Counting ? 0.004 : 0.001)) LeavePlay(!Machine.PayingOut && Chance(0.5));
    } else if (GameState == GameStateLikelihood) {
      platform::Input().Keys[DikEscape] = 0;
      LikelihoodInput();
      if (ModeFrames > 0) --ModeFrames;
      if (ModeFrames == 0 && TransitionKind == 0) {
        // Back by the setup page's line, or by Escape (again a little
        // later should the page have been changing).
        if (MenuPage == PageLikelihoodSetup && Chance(0.5)) {
          ClickLine(LineLikelihoodBack);
          MenuFrames = 3 + uint32_t(Pick(20));
        } else {
          LeavePlay(false);
        }
        ModeFrames = 10;
      }
    } else if (GameState == GameStateSimulation) {
      platform::Input().Keys[DikEscape] = 0;
      // Back by the page's line or by Escape, before or after the 1000
      // games.
      if (TransitionKind == 0 && Chance(0.002)) {
        if (Chance(0.5)) {
          ClickLine(LineSimulationBack);
          MenuFrames = 3 + uint32_t(Pick(20));
        } else {
          LeavePlay(false);
        }
      }
    } else if (GameState == GameStateMenus) {
      platform::Input().ClearHeld();
      if (MenuFrames > 0) --MenuFrames;
      if (MenuFrames == 0) {
        // A disc machine's other modes first, each once, then at random.
        static const TMode Order[3] = {TMode::Likelihood, TMode::Simulation, TMode::Competition};
        TMode Next = TMode::Play;
        if (Disc && Entries < 3) {
          Next = Order[Entries];
        } else if (Disc) {
          const int r = Pick(10);
          Next = r == 0 ? TMode::Competition : r == 1 ? TMode::Likelihood : r == 2 ? TMode::Simulation : TMode::Play;
        }
        ++Entries;
        if (!Enter(Next, Restarted)) break;
      }
    }
    if (!Problem.empty()) break;
    const TSeen B = Look();
    Frame();
    Judge(B);
    // What the next frame's coin check knows of this frame's poll.
    PolledInPlay = B.State == GameStatePlay && B.Transition == 0;
    CoinKeysBefore = false;
    for (int k = 0; k < 5; ++k) CoinKeysBefore = CoinKeysBefore || platform::Input().Keys[DikF1 + k];
  }
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  std::printf("%-14s frames %" PRIu64 "  %.0f frames/s  inserted %" PRId64 "  won %" PRId64 "  staked %" PRId64
              "  paid out %" PRId64 "  credit %d  games %" PRIu64 "  escapes %" PRIu64 "  closes %" PRIu64
              "  competitions %" PRIu64 " (%" PRIu64 " to the end)  likelihood %" PRIu64 "  simulations %" PRIu64 " (%" PRIu64 " games)  ",
              Name.c_str(), f, Seconds > 0 ? double(f) / Seconds : 0.0, Totals.Inserted, Totals.Won, Totals.Staked,
              Totals.PaidOut, Machine.Credit, Totals.Games, Escapes, Closes, Competitions, FinalScreens, Likelihoods, Simulations,
              SimulatedGames);
  if (!Problem.empty()) {
    std::printf("money NOT conserved at frame %" PRIu64 ": %s\n", FrameNumber, Problem.c_str());
    return false;
  }
  std::printf("money conserved\n");
  return true;
}

} // namespace

int main(int Argc, char **Argv) {
  TOptions Options;
  if (!ParseOptions(Argc, Argv, Options)) {
    std::fprintf(stderr, "usage: soak [--frames N] [--seed S] [--plant FAULT] [MACHINE ...]\n");
    return 2;
  }
  // A copy of the data folder next to the program, so that the state and
  // hiscore files the run writes stay out of it.
  namespace fs = std::filesystem;
  const fs::path Datas = fs::path(platform::ExecutableDir()) / "DATAS";
  std::error_code Ec;
  const fs::path Work = fs::temp_directory_path(Ec) / ("zk-soak-" + std::to_string(::getpid()));
  // Removed on every way out, also after a copy that failed half-way.
  struct TCleanup {
    fs::path P;
    ~TCleanup() {
      std::error_code E;
      fs::remove_all(P, E);
    }
  } Cleanup{Work};
  fs::copy(Datas, Work, fs::copy_options::recursive, Ec);
  if (Ec || !platform::SetCurrentDir(Work.string())) {
    std::fprintf(stderr, "soak: cannot copy the data folder %s: %s\n", Datas.string().c_str(),
                 Ec.message().c_str());
    return 2;
  }

  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  Clock.DayMs = Options.Seed % 86400000u;
  platform::NullAudio Audio{22050};
  platform::ResetWindowSystem();
  platform::SetVideoBackend(&Video);
  platform::SetClock(&Clock);
  platform::SetAudioBackend(&Audio);
  SetHaltHandler([](int Code) { throw THaltSignal{Code}; });

  TEncrypt Enc;
  Encryptor = &Enc;
  ScrambleBaseSeed = ProgramScrambleSeed;
  TStringList List = platform::FindFiles("Machines\\*.txt");
  MachineList = &List;
  SoundOn = false;
  MusicChoice = 0;

  Engine = new TQVEngine();
  // A small back buffer: the null device clears it every frame.
  Engine->Width = 160;
  Engine->Height = 120;
  Engine->Fullscreen = false;
  Engine->OnDrawFrame = HandleFrame;
  Engine->OnCloseRequest = HandleCloseRequest;
  if (Engine->Initialize() != S_OK) {
    std::fprintf(stderr, "soak: the null device did not open\n");
    return 2;
  }
  MusicEngine = new TQVMusicEngine();
  MusicEngine->Init(nullptr, 128, 8);
  Effects = new TEffects();
  Menu = new TMenu();
  MenuText = new TMenuText();
  MainGame = new TMainGame();
  Cursor = new TCursor();

  std::vector<std::string> Names = Options.Machines;
  if (Names.empty()) Names = List;
  PlantedMoneyFault = Options.Plant;
  TSoak Soak(Options);
  Soak.SetClock(&Clock);
  int Faults = 0;
  try {
    for (const std::string &Want : Names) {
      int Found = -1;
      for (size_t i = 0; i < List.size() && i < 255; ++i) {
        const std::string &E = List[i];
        if (strcasecmp(E.c_str(), Want.c_str()) == 0 || strcasecmp(E.c_str(), (Want + ".txt").c_str()) == 0)
          Found = int(i);
      }
      if (Found < 0) {
        std::printf("%-14s no such machine\n", Want.c_str());
        ++Faults;
        continue;
      }
      if (!Soak.Run(uint8_t(Found), List[size_t(Found)])) ++Faults;
    }
  } catch (const THaltSignal &H) {
    std::fprintf(stderr, "soak: the program halted with status %d\n", H.ExitCode);
    return 2;
  } catch (const std::exception &E) {
    std::fprintf(stderr, "soak: %s\n", E.what());
    return 2;
  }
  std::fflush(stdout);
  return Faults == 0 ? 0 : 1;
}
