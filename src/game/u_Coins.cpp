// The player's direct inputs to a running machine: the start, stop and
// risk key with the machine's reaction delay, coins, the lever machine's
// bet step and the pay-out request.
#include <algorithm>
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_input.h"
#include "engine/u_random.h"
#include "frontend/kit/u_MenuLines.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr uint8_t KeySpace = 57, KeyReturn = 28, KeyF1 = 59, KeyF12 = 88;
constexpr int32_t CoinSound = 13, KeySound = 15;

// Bets per step 1..8 in cents.
constexpr int32_t CreditDisplayBets[9] = {0, 10, 25, 50, 100, 200, 300, 400, 500};
constexpr int32_t CoinMachineBets[9] = {0, 5, 10, 25, 50, 100, 500, 1000, 2000};

// Disc machine coins of F1..F5 in 10-cent units.
constexpr uint8_t DiscCoins[6] = {0, 1, 5, 10, 20, 50};
constexpr uint8_t CoinSlotDiscCoin = 20; // 2.00
constexpr uint8_t CoinSlotLeverBets = 4;
constexpr int32_t DiscCreditLimit = 9000; // 90.00


void Poll() {
  if (TQVInputEngine *In = EngineInput()) In->Update();
}

bool ClickEvent() { return Mouse.LeftClick || Mouse.RightClick; }


// The highest of F1 (1) .. F5 (5) held, 0 for none.
uint8_t HighestCoinKey() {
  for (uint8_t n = 5; n >= 1; --n)
    if (KeyHeld(uint8_t(KeyF1 + n - 1))) return n;
  return 0;
}

// A coin is accepted while the display shows the whole credit, the coin
// lock-out has passed and no pay-out runs.
bool CoinAccepted(int32_t Limit) {
  const TMachine &M = Machine;
  return M.DisplayedCredit < Limit && M.DisplayedCredit == M.Credit && M.DueTime[1] <= FrameTick &&
         !M.PayingOut;
}

// How often an accepted coin is credited: once (the soak may plant
// otherwise).
int32_t CoinsCredited() {
  return PlantedMoneyFault == TMoneyFault::CoinTwice ? 2 : PlantedMoneyFault == TMoneyFault::CoinSwallowed ? 0 : 1;
}

void EndCompetition() {
  if (CompetitionOn && CompetitionRunning) {
    CompetitionRunning = 0;
    CompetitionCredit = Machine.Credit;
  }
}

} // namespace

bool PlaysWithoutCredit() { return GameState == GameStateSimulation || GameState == GameStateLikelihood; }

void PayOutCredit() {
  TMachine &M = Machine;
  if (PlaysWithoutCredit()) return;
  // Only what the display shows is paid: a display still counting (a stake
  // going, a coin or a win coming) settles first, the request waits.
  if (M.DisplayedCredit != M.Credit) return;
  MoneyLedger.PaidOut += M.Credit;
  if (PlantedMoneyFault == TMoneyFault::PayoutKeepsCredit)
    M.DisplayedCredit = 0;
  else
    M.Credit = 0;
}

// A pay-out still counting down stops where the display stands: what it
// has not paid yet is credit again (the flow pays it out afterwards).
static void StopPayoutCount() {
  TMachine &M = Machine;
  if (!M.PayingOut || M.Credit >= M.DisplayedCredit) return;
  MoneyLedger.PaidOut -= int64_t(M.DisplayedCredit) - M.Credit;
  M.Credit = M.DisplayedCredit;
}

void BookOntoCredit(int64_t Amount, bool ShowAtOnce) {
  TMachine &M = Machine;
  if (PlaysWithoutCredit()) {
    if (GameState == GameStateSimulation) SimBalance = Wrap32(int64_t(SimBalance) + Amount);
    return;
  }
  StopPayoutCount();
  if (PlantedMoneyFault == TMoneyFault::WinAtHalf) Amount /= 2;
  M.Credit = Wrap32(int64_t(M.Credit) + Amount);
  if (ShowAtOnce) M.DisplayedCredit = Wrap32(int64_t(M.DisplayedCredit) + Amount);
  MoneyLedger.Won += Amount;
}

void TakeFromCredit(int64_t Amount) {
  TMachine &M = Machine;
  if (PlaysWithoutCredit()) {
    if (GameState == GameStateSimulation) SimBalance = Wrap32(int64_t(SimBalance) - Amount);
    return;
  }
  StopPayoutCount();
  M.Credit = Wrap32(int64_t(M.Credit) - Amount * (PlantedMoneyFault == TMoneyFault::StakeTwice ? 2 : 1));
  MoneyLedger.Staked += Amount;
}

int32_t BetOfStep(uint8_t Step, bool CreditDisplay) {
  uint8_t S = ValidBetStep(Step);
  return CreditDisplay ? CreditDisplayBets[S] : CoinMachineBets[S];
}

bool TMainGame::StartKeyPressed() {
  TMachine &M = Machine;
  Poll();
  bool Pressed = KeyHeld(KeySpace);
  if (ClickEvent()) {
    if (M.Phase == 102 && M.Hover[7]) Pressed = true;
    if (M.Phase == 105 && (M.Hover[5] || M.Hover[6])) Pressed = true;
    if (M.Phase != 105)
      for (int k = 0; k <= 2; ++k)
        if (M.Hover[k] && M.ReelStoppable[k]) Pressed = true;
  }
  // The reaction delay; on the risk ladder and at the respin decision a
  // press counts at once.
  if (M.Phase != 105 && M.Phase != 50) {
    if (M.StartKeyDelay > 0) {
      M.StartKeyDelay -= Engine ? Engine->FrameTime : 0.0f;
      Pressed = M.StartKeyDelay <= 0;
    } else if (Pressed) {
      // A maximum below the minimum gives the minimum.
      int32_t Range = std::max(int32_t(M.StartDelayMax) - int32_t(M.StartDelayMin), int32_t(0));
      M.StartKeyDelay = float(double(uint32_t(M.StartDelayMin) + Random(uint32_t(Range))) / 1000.0);
      if (M.StartKeyDelay > 0) Pressed = false;
    }
  }
  if (Pressed && M.Phase != 105) PlayGameSound(KeySound);
  return Pressed;
}

uint16_t TMainGame::InsertCoinLever() {
  TMachine &M = Machine;
  if (PlaysWithoutCredit() || !CoinAccepted(int32_t(M.CoinLimit) * 100)) return 0;
  Poll();
  uint8_t n = HighestCoinKey();
  if (ClickEvent() && M.HoverCoinSlot) n = CoinSlotLeverBets;
  if (n == 0) return 0;
  uint16_t Value = ClampWord(int64_t(n) * int64_t(M.Bet));
  PlayGameSound(CoinSound);
  bool Covered = M.Bet > M.DisplayedCredit;
  M.Credit = M.DisplayedCredit + Value * CoinsCredited();
  MoneyLedger.Inserted += Value;
  M.PlayCoinAnim = 1.0f;
  if (Covered && M.Bet <= M.Credit) UpdateStatistics();
  return Value;
}

uint8_t TMainGame::InsertCoinDisc() {
  TMachine &M = Machine;
  if (PlaysWithoutCredit() || !CoinAccepted(DiscCreditLimit)) return 0;
  Poll();
  uint8_t Coin = DiscCoins[HighestCoinKey()];
  if (ClickEvent() && M.HoverCoinSlot) Coin = CoinSlotDiscCoin;
  if (Coin == 0) return 0;
  PlayGameSound(CoinSound);
  M.Credit = M.DisplayedCredit + int32_t(Coin) * 10 * CoinsCredited();
  MoneyLedger.Inserted += int32_t(Coin) * 10;
  return Coin;
}

void TMainGame::SelectBet(bool Force) {
  TMachine &M = Machine;
  // The bet line of the game screen; both bounds scale with ScaleX.
  float X = float(Mouse.X), Y = float(Mouse.Y);
  M.BetLineHovered = X >= 0 && X < 131 * ScaleX && 479 * ScaleX < Y && Y < 506 * ScaleX;
  int32_t &Color = MenuLines[1].Color;
  if (Color == 0xBBBBFF || Color == 0xAAAAFF) Color = M.BetLineHovered ? 0xBBBBFF : 0xAAAAFF;

  bool ReturnHeld = KeyHeld(KeyReturn);
  bool Left = ButtonHeld(0), Right = ButtonHeld(1);
  bool Request = (ReturnHeld && !ReturnLatch) ||
                 ((Left || Right) && !MouseLatch && (M.HoverBetCoin || M.BetLineHovered)) || Force;
  if (!Request) return;

  int Current = M.BetStep;
  int Next = 0;
  if (Right) {
    for (int s = std::min(Current - 1, 8); s >= 1 && !Next; --s)
      if (M.BetStepAllowed[s]) Next = s;
    for (int s = 8; s >= 1 && !Next; --s)
      if (M.BetStepAllowed[s]) Next = s;
  } else {
    for (int s = std::max(Current + 1, 1); s <= 8 && !Next; ++s)
      if (M.BetStepAllowed[s]) Next = s;
    for (int s = 1; s <= 8 && !Next; ++s)
      if (M.BetStepAllowed[s]) Next = s;
  }
  // Without any allowed step the step stays.
  if (Next) M.BetStep = uint8_t(Next);
  if (M.HasCreditDisplay && (Left || Right)) PlayGameSound(KeySound);
  // A step outside 1..8 has no bet: the bet stays.
  if (ValidBetStep(M.BetStep)) M.Bet = BetOfStep(M.BetStep, M.HasCreditDisplay);
  UpdateStatistics();
  if (ReturnHeld) ReturnLatch = 1;
  if (Left || Right) MouseLatch = 1;
}

void TMainGame::CheckPayoutLever() {
  TMachine &M = Machine;
  if (KeyHeld(KeyF12) || M.PayingOut || (ClickEvent() && M.HoverCashout)) M.PayingOut = 1;
}

void TMainGame::CheckPayoutDisc(bool Apply) {
  TMachine &M = Machine;
  if (KeyHeld(KeyF12) || M.PayingOut) {
    M.PayingOut = 1;
    EndCompetition();
    if (Apply) PayOutCredit();
  } else if (ClickEvent() && M.HoverCashout) {
    M.PayingOut = 1;
    if (Apply) {
      EndCompetition();
      PayOutCredit();
    }
  }
}
