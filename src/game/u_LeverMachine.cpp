// The lever machine's game flow: bet, lever pull, reels starting and
// stopping, evaluation, nudges, the gamble ladder, pay-out into the tray or
// onto the credit display, the progressive jackpot and the forced pay-out.
// One step of the state machine on Machine.Phase per call.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "engine/qv_engine.h"
#include "engine/u_input.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Menu.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr uint8_t KeySpace = 57;
constexpr int LeverModelSlot = 8;
constexpr double Pi = 3.14159265358979323846;

enum : int32_t {
  SoundReelStop = 8,
  SoundReelsRunning = 9,
  SoundTrayCoin = 10,
  SoundNudgeDone = 11,
  SoundBet = 12,
  SoundWin = 14,
  SoundNudgeKey = 15,
  SoundJackpot = 16,
  SoundReelStart = 17,
  SoundRiskTone = 18,
  SoundCollect = 19,
  SoundRiskLost = 20,
  SoundNudging = 21,
  SoundNudgeCount = 22,
  SoundRiskWon = 23
};


void StopSlot(int32_t Slot) {
  if (MusicEngine) MusicEngine->StopSound(Slot);
}

bool SlotPlaying(int32_t Slot) { return MusicEngine && MusicEngine->IsSoundPlaying(Slot); }


float FrameTime() { return Engine ? Engine->FrameTime : 0.0f; }

bool Due() { return Machine.DueTime[4] < FrameTick; }
void DueIn(uint32_t Ms) { Machine.DueTime[4] = FrameTick + Ms; }

// Random(n) for a range that may be 0 or negative in the data: such a range
// draws 0 (and still advances the generator, as Random(0) does).
int32_t RandomRange(int64_t N) {
  if (N <= 0 || N > int64_t(UINT32_MAX)) return int32_t(Random(0));
  return int32_t(Random(uint32_t(N)));
}

int ReelCount() { return std::min<int>(std::max<int>(Machine.ReelCount, 0), 5); }

// Reels 1..3 always exist; 4 and 5 with ReelCount above 3, resp. 4.
int ExistingReels() { return std::max(3, ReelCount()); }

bool ReelHeld(int Index) { return Machine.Hover[19 + Index] != 0; }

uint8_t Symbols(int Index) { return std::max<uint8_t>(Machine.ReelSymbols[Index], 1); }

void SetReelAngle(int Index) {
  Machine.ReelAngle[Index] = float(double(Machine.ReelPosition[Index]) * Machine.ReelStep[Index] * Pi / 180.0);
}

void SetLeverFrame() {
  if (TQVModel *Lever = MachineModels[LeverModelSlot]) Lever->SetFrame(Machine.LeverAngle);
}

// SPACE, or a mouse button on the coin slot.
bool StartInput() {
  return KeyHeld(KeySpace) || (Machine.HoverCoinSlot && (ButtonHeld(0) || ButtonHeld(1)));
}

void EndJackpot() {
  TMachine &M = Machine;
  if (M.JackpotWon) {
    M.JackpotWon = 0;
    if (M.HasJackpotSign) StopSlot(SoundJackpot);
  }
}

void ClearHoldFlags() {
  for (int i = 19; i <= 24; ++i) Machine.Hover[i] = 0;
}

void ClearNudgeMotion() {
  TNudgeSetup &N = NudgeSetup;
  for (int k = 0; k < 5; ++k) {
    N.NudgeMoving[k] = 0;
    N.NudgeAnimAngle[k] = 0;
    N.NudgeTarget[k] = 0;
  }
}

// The ladder's steps: at most 24.
int LadderSteps() { return std::min<int>(Machine.RiskSteps, 24); }

// RiskPos at the top of one of the ladder's two halves (or beyond the
// ladder): no gamble from there.
bool AtLadderTop(int Pos) {
  int Steps = LadderSteps();
  return Pos == Steps / 2 + 1 || Pos >= Steps + 1;
}

int32_t LadderValue(int Pos) {
  int i = Pos - 2;
  if (i < 0 || i >= LadderSteps()) return 0;
  return Machine.RiskValue[i];
}

// The tone of a ladder position -1..24 (stored one up).
int32_t LadderTone(int Pos) {
  int i = std::min(std::max(Pos, -1), 24) + 1;
  return std::max(Machine.RiskTone[i], 0);
}


bool ReelsAtRest() {
  for (int k = 0; k < ExistingReels(); ++k)
    if (ReelMotion[k].SwingsLeft != 0) return false;
  return true;
}

// The evaluation of the stopped reels and the phase after it.
void Evaluate(TMainGame &G, bool AfterNudging) {
  TMachine &M = Machine;
  M.PlayCoinAlpha = 0;
  M.LastWin = G.EvaluateWin(true);
  if (M.LastWin > 0 && !M.JackpotWon) PlayGameSound(SoundWin);
  DueIn(uint32_t(M.WinPause) + (M.JackpotWon ? 1000u : 0u));
  if (M.JackpotWon) {
    M.Phase = 48;
    if (M.HasJackpotSign) LoopGameSound(SoundJackpot);
  } else if (M.HasRiskLadder && M.LastWin > 0) {
    M.Phase = 42;
  } else if (!AfterNudging && NudgeSetup.NudgeMax > 0) {
    ClearNudgeMotion();
    M.Phase = 43;
  } else {
    M.Phase = 48;
  }
}

void Idle(TMainGame &G) {
  TMachine &M = Machine;
  G.CheckPayoutLever();
  if (M.PayingOut) M.Phase = 100;
  M.ReelsStopped = 1;
  G.SelectBet(false);
  if (M.HasCreditDisplay && !CoinKeysDown) G.InsertCoinLever();
  bool Start = (ButtonHeld(0) && (M.HoverLever || M.Hover[7])) || (ButtonHeld(1) && M.HoverCoinSlot) ||
               KeyHeld(KeySpace);
  if (M.HasCreditDisplay && M.DisplayedCredit < M.Bet) Start = false;
  if (!Start) return;
  if (M.JackpotMax > 0) M.Jackpot = std::min<int32_t>(Wrap32(int64_t(M.Jackpot) + M.Bet / 5), M.JackpotMax);
  M.Phase = 6;
}

void TakeBet(TMainGame &G) {
  TMachine &M = Machine;
  M.ReelsStopped = 0;
  // The bet comes off the booked credit: a coin inserted in the idle step
  // that started this game may still be counting up on the display.
  if (M.HasCreditDisplay) {
    TakeFromCredit(M.Bet);
  } else {
    // A coin machine has no credit: the coin that plays this game.
    MoneyLedger.Inserted += M.Bet;
    MoneyLedger.Staked += M.Bet;
  }
  PlayGameSound(SoundBet);
  if (!MenuLines[1].Text.empty()) {
    for (uint8_t i = 1; i <= 4; ++i) MenuLines[i].Text.clear();
    if (Menu) {
      Menu->PlaceLines("1-20,2-20,3-20,4-20,");
      Menu->SetLineBehavior("011-A0000,021-A0000,031-A0000,041-A0000,");
    }
  }
  G.ScatterTrayCoins(false);
  M.Phase = 10;
  M.LeverAngle = 0;
  M.Lost = Wrap32(int64_t(M.Lost) + M.Bet);
  M.Balance = Wrap32(int64_t(M.Balance) - M.Bet);
  G.UpdateStatistics();
  if (M.BetStep != M.PrevBetStep && !M.HoldsSurviveBetChange) {
    M.HoldsAllowed = 0;
    ClearHoldFlags();
  }
  M.PrevBetStep = M.BetStep;
}

void PullLever(TMainGame &G) {
  TMachine &M = Machine;
  M.LeverAngle += FrameTime() * 200;
  if (M.LeverAngle > 60) M.Phase = 20;
  SetLeverFrame();
  G.UpdateStatistics();
}

void StartReels() {
  TMachine &M = Machine;
  if (M.LeverAngle > 1) {
    M.LeverAngle += FrameTime() * 200;
    if (M.LeverAngle > 100) M.LeverAngle = 0;
    SetLeverFrame();
  }
  int Reels = ExistingReels();
  if (Due()) {
    for (int k = 0; k < Reels; ++k) {
      if (M.ReelSpinning[k] || ReelHeld(k)) continue;
      PlayGameSound(SoundReelStart);
      // One running loop: a held reel before this one leaves it playing.
      if ((k == 0 || !M.ReelSpinning[k - 1]) && !SlotPlaying(SoundReelsRunning)) LoopGameSound(SoundReelsRunning);
      M.ReelSpinning[k] = 1;
      break;
    }
    DueIn(M.ReelStartStagger);
  }
  if (M.LeverAngle < 1) {
    bool AnySpins = false;
    for (int k = 0; k < Reels; ++k) {
      if (!M.ReelSpinning[k] && !ReelHeld(k)) return;
      AnySpins = AnySpins || M.ReelSpinning[k];
    }
    M.Phase = 30;
    DueIn(AnySpins ? 2000 : 200);
    for (int k = 0; k < 5; ++k) {
      if (M.HoldsAllowed && ReelHeld(k) && !M.ReelSpinning[k])
        ReelMotion[k].SwingsLeft = 0;
      else
        DrawReelBounce(ReelMotion[k]);
    }
  }
}

void StopReels() {
  TMachine &M = Machine;
  int Reels = ExistingReels();
  for (int k = 0; k < Reels; ++k) {
    if (!M.ReelSpinning[k]) continue;
    PlayGameSound(SoundReelStop);
    M.ReelPosition[k] = uint8_t(Random(M.ReelSymbols[k]));
    SetReelAngle(k);
    M.ReelSpinning[k] = 0;
    break;
  }
  bool AnySpins = false;
  for (int k = 0; k < 5; ++k) AnySpins = AnySpins || M.ReelSpinning[k];
  if (!AnySpins) {
    M.Phase = 40;
    DueIn(200);
    StopSlot(SoundReelsRunning);
  } else {
    DueIn(400);
  }
}

void EvaluateGame(TMainGame &G) {
  TMachine &M = Machine;
  M.RiskPos = 0;
  if (M.HoldsAfterUnheldGame) {
    bool AnyHeld = false;
    for (int i = 19; i <= 24; ++i) AnyHeld = AnyHeld || M.Hover[i];
    M.HoldsAllowed = AnyHeld ? 0 : 1;
  } else {
    M.HoldsAllowed = M.HoldsAllowed ? 0 : 1;
  }
  ClearHoldFlags();
  Evaluate(G, false);
}

void GambleEntry() {
  TMachine &M = Machine;
  // Only the ladder's own steps (those with a lamp) count: a value beyond
  // them would put the win outside the ladder and its halves.
  int Found = -1;
  for (int i = 0; i < LadderSteps(); ++i)
    if (M.RiskValue[i] == M.LastWin) Found = i;
  M.ReelStoppable[1] = 0;
  if (Found < 0) {
    M.RiskPos = 0;
    M.Phase = 48;
    StopSlot(SoundNudging);
    PlayGameSound(SoundCollect);
    return;
  }
  StopSlot(SoundNudging);
  M.RiskPos = int8_t(Found + 2);
  M.RiskBlinks = 0;
  M.RiskPayout = M.RiskValue[Found];
  if (AtLadderTop(M.RiskPos)) {
    M.RiskBlinks = 255;
    M.Phase = 48;
  } else {
    M.Phase = 103;
  }
  DueIn(300);
}

void GambleLadder(TMainGame &G) {
  TMachine &M = Machine;
  int p = std::abs(int(M.RiskPos));
  // 1. Gamble.
  if (G.StartKeyPressed() && M.RiskBlinks > 0) {
    if (RandomRange(100) < 50) {
      M.ReelStoppable[1] = 0;
      M.RiskPos = int8_t(p + 1);
      M.RiskBlinks = 0;
      M.RiskPayout = LadderValue(M.RiskPos);
      DueIn(uint32_t(M.RiskStepPause) * 100);
      if (AtLadderTop(M.RiskPos)) {
        DueIn(500);
        M.RiskBlinks = 255;
      } else {
        PlayGameSound(SoundRiskWon);
      }
    } else {
      M.HoldsAllowed = 0;
      M.ReelStoppable[1] = 0;
      M.RiskPos = int8_t(-p);
      M.RiskPayout = 0;
      M.LastWin = 0;
      DueIn(500);
      M.Phase = 47;
      StopSlot(SoundRiskTone);
      PlayGameSound(SoundRiskLost);
      return;
    }
  }
  // 2. Blink.
  if (Due()) {
    if (MusicEngine) MusicEngine->SetSoundFrequency(LadderTone(M.RiskPos > 0 ? M.RiskPos : 0), SoundRiskTone);
    PlayGameSound(SoundRiskTone);
    DueIn(M.RiskBlinkMs);
    M.RiskPos = int8_t(-M.RiskPos);
    if (M.RiskBlinks < 255) M.RiskBlinks += 1;
  }
  // 3. A won step would exceed the special-game limit.
  bool Forced = false;
  if (G.RiskStepExceedsLimit()) {
    M.RiskBlinks = 255;
    Forced = true;
  }
  // 4. A click on one of the five keys collects.
  if (M.RiskBlinks > 0) {
    M.ReelStoppable[1] = M.RiskPos != 0;
    if ((Mouse.LeftClick || Mouse.RightClick) &&
        (M.Hover[0] || M.Hover[1] || M.Hover[2] || M.Hover[3] || M.Hover[4]))
      M.RiskBlinks = 255;
  }
  // 5. Collect.
  if (M.RiskBlinks >= M.RiskBlinkLimit) {
    M.ReelStoppable[1] = 0;
    p = std::abs(int(M.RiskPos));
    if (p > 0) {
      M.RiskPos = int8_t(p - 1);
      if (M.RiskPos == 9) M.RiskPos = 0;
    }
    M.Phase = 47;
    M.LastWin = M.RiskPayout;
    if (!Forced) {
      StopSlot(SoundRiskTone);
      PlayGameSound(SoundCollect);
    }
  }
}

void NudgeCount() {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  int Max = std::min<int>(N.NudgeMax, 15);
  int32_t r = RandomRange(int64_t(N.NudgeWeight[Max]) + 1);
  N.NudgesLeft = 0;
  for (int k = 0; k <= Max; ++k)
    if (N.NudgeWeight[k] <= r) N.NudgesLeft = uint8_t(k);
  M.Phase = 44;
  N.NudgesShown = 0;
  DueIn(uint32_t(std::abs(int(N.NudgeCountStepMs))));
  PlayGameSound(SoundNudgeCount);
}

void NudgeCountRuns() {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  int Max = std::min<int>(N.NudgeMax, 15);
  N.NudgesShown += 1;
  DueIn(uint32_t(std::abs(int(N.NudgeCountStepMs))));
  if (N.NudgesShown == N.NudgesLeft || (N.NudgesLeft == 0 && N.NudgesShown >= Max + 1)) {
    if (N.NudgesLeft == 0) {
      M.Phase = 48;
    } else {
      N.Nudging = 1;
      M.Phase = 45;
      LoopGameSound(SoundNudging);
    }
  }
  if (!N.Nudging && N.NudgeCountStepMs > 0 && N.NudgesShown <= Max) PlayGameSound(SoundNudgeCount);
}

void Nudge(TMainGame &G) {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  int Reels = ReelCount();
  bool StepDone = false;
  // 1. Moving reels.
  for (int k = 0; k < Reels; ++k) {
    if (N.NudgeMoving[k] == 0) continue;
    N.NudgeAnimAngle[k] += float(N.NudgeMoving[k]) * FrameTime() * 120;
    if (std::fabs(N.NudgeAnimAngle[k]) > 360.0f / float(Symbols(k))) {
      PlayGameSound(SoundNudgeDone);
      N.NudgeAnimAngle[k] = 0;
      N.NudgeMoving[k] = 0;
      M.ReelPosition[k] = N.NudgeTarget[k];
      SetReelAngle(k);
      StepDone = true;
    }
  }
  // 2. A fresh press on END NUDGE or a nudge key.
  if (!MouseLatch && (ButtonHeld(0) || ButtonHeld(1))) {
    if (M.Hover[8] && !N.WinEndsNudging) {
      N.NudgesLeft = 0;
      PlayGameSound(SoundNudgeKey);
    }
    for (int k = 0; k < Reels; ++k) {
      if (N.NudgeMoving[k] != 0 || N.NudgesLeft == 0) continue;
      uint8_t Count = Symbols(k);
      uint8_t Pos = std::min<uint8_t>(M.ReelPosition[k], uint8_t(Count - 1));
      if (M.Hover[9 + k]) {
        N.NudgeTarget[k] = Pos + 1 >= Count ? 0 : uint8_t(Pos + 1);
        N.NudgeMoving[k] = 1;
      } else if (M.Hover[14 + k]) {
        N.NudgeTarget[k] = Pos == 0 ? uint8_t(Count - 1) : uint8_t(Pos - 1);
        N.NudgeMoving[k] = -1;
      } else {
        continue;
      }
      N.NudgesLeft -= 1;
      PlayGameSound(SoundNudgeKey);
    }
  }
  // 3. A winning combination ends the nudges on such machines.
  if (N.WinEndsNudging && StepDone && N.NudgeMoving[0] == 0 && G.EvaluateWin(true) > 0) N.NudgesLeft = 0;
  // 4. The end of nudging.
  bool Moving = false;
  for (int k = 0; k < 5; ++k) Moving = Moving || N.NudgeMoving[k] != 0;
  if (N.NudgesLeft == 0 && !Moving) {
    M.Phase = 46;
    DueIn(300);
    StopSlot(SoundNudging);
  }
}

void EvaluateAfterNudging(TMainGame &G) {
  TNudgeSetup &N = NudgeSetup;
  N.Nudging = 0;
  N.NudgesLeft = 0;
  N.NudgesShown = 0;
  ClearNudgeMotion();
  Evaluate(G, true);
}

// What a forced pay-out leaves in the machine.
int32_t ForcedPayoutTarget = 0;

// A credit above the cap: the display jumps to the credit (it shows at most
// 99999) and the pay-out pays down to ForcedPayoutRest x 100 (never more
// than is shown); what the display cannot show stays as credit on top of
// that rest.
void ForcePayout(TMainGame &G) {
  TMachine &M = Machine;
  const int32_t Shown = std::min<int32_t>(M.Credit, 99999);
  ForcedPayoutTarget = std::min<int32_t>(int32_t(M.ForcedPayoutRest) * 100, Shown) + (M.Credit - Shown);
  M.DisplayedCredit = Shown;
  M.PayingOut = 1;
  M.ForcedPayout = 1;
  G.UpdateStatistics();
}

void PayWin(TMainGame &G) {
  TMachine &M = Machine;
  M.TrayCoins = 0;
  M.TrayCoinAlpha = 255;
  if (M.HasCreditDisplay) {
    // Wins are booked onto the credit as it stands, whatever the display
    // still counts.
    int64_t w = int64_t(M.LastWin) * M.Bet;
    if (M.JackpotWon && M.JackpotMax > 0 && HighestBetStep()) {
      w = M.Jackpot;
      M.Jackpot = 0;
    }
    BookOntoCredit(w);
    M.Won = Wrap32(int64_t(M.Won) + w);
    M.Balance = Wrap32(int64_t(M.Balance) + w);
    if (int64_t(M.Credit) > int64_t(M.CreditCap) * 100 && !PlaysWithoutCredit()) ForcePayout(G);
  } else if (M.LastWin > 50) {
    // The coins beyond the tray's 50 are paid at once.
    int64_t Rest = int64_t(M.LastWin - 50) * M.Bet;
    M.Won = Wrap32(int64_t(M.Won) + Rest);
    M.Balance = Wrap32(int64_t(M.Balance) + Rest);
    MoneyLedger.Won += Rest;
    MoneyLedger.PaidOut += Rest;
    M.LastWin = 50;
  }
  if (M.LastWin > 0 && M.WinClearsHolds) M.HoldsAllowed = 0;
  DueIn(200);
  if (!M.HasCreditDisplay) {
    M.Phase = 50;
  } else if (M.PayingOut) {
    M.Phase = 100;
    M.LastWin = 0;
  } else {
    M.Phase = 52;
  }
}

void CoinsIntoTray(TMainGame &G) {
  TMachine &M = Machine;
  if (int32_t(M.TrayCoins) < M.LastWin) {
    DueIn(150);
    M.Won = Wrap32(int64_t(M.Won) + M.Bet);
    M.Balance = Wrap32(int64_t(M.Balance) + M.Bet);
    MoneyLedger.Won += M.Bet;
    MoneyLedger.PaidOut += M.Bet;
    M.TrayCoins += 1;
    PlayGameSound(SoundTrayCoin);
    G.UpdateStatistics();
  } else if (M.LastWin <= 0) {
    DueIn(200);
    M.Phase = 70;
    M.LastWin = 0;
    EndJackpot();
  } else {
    DueIn(800);
    M.Phase = 60;
  }
}

void TrayPause() {
  TMachine &M = Machine;
  EndJackpot();
  if (StartInput()) {
    M.TrayCoinAlpha = -0.5f;
    M.LastWin = 0;
    M.ReelsStopped = 1;
    M.RiskPos = 0;
    M.RiskPayout = 0;
  }
  M.TrayCoinAlpha -= FrameTime() * 500;
  if (M.TrayCoinAlpha <= 0) {
    M.TrayCoinAlpha = 0;
    M.DueTime[4] = 0;
    M.Phase = 70;
    M.LastWin = 0;
  }
}

void EndOfGame(TMainGame &G) {
  TMachine &M = Machine;
  M.RiskPos = 0;
  M.RiskPayout = 0;
  if (StartInput() && (!M.HasCreditDisplay || M.DisplayedCredit >= M.Bet)) {
    M.TrayCoinAlpha = -0.5f;
    M.DueTime[4] = 0;
    M.Phase = 6;
    M.LastWin = 0;
    M.ReelsStopped = 1;
  }
  M.PlayCoinAlpha += FrameTime() * 1300;
  if (M.PlayCoinAlpha > 255) {
    M.PlayCoinAlpha = 255;
    M.Phase = 0;
  }
  if (M.Phase != 70) {
    if (M.HasCreditDisplay && M.DisplayedCredit < M.Bet) G.ShowLeverHelpLines();
    if (M.JackpotMax > 0 && M.Jackpot < M.JackpotStart) M.Jackpot = M.JackpotStart;
  }
}

void PayOut() {
  TMachine &M = Machine;
  if (PlaysWithoutCredit()) {
    // Nothing of the player's is paid out there: the request ends.
    M.PayingOut = M.ForcedPayout = 0;
    M.Phase = 70;
    return;
  }
  // What stays in the machine: after a forced pay-out the credit it kept,
  // else nothing.
  const int32_t Target = M.ForcedPayout ? ForcedPayoutTarget : 0;
  if (M.DisplayedCredit != Target) {
    // What the display shows is paid: a display still counting settles
    // first.
    if (M.Credit != Target && M.DisplayedCredit != M.Credit) return;
    M.PayingOut = 1;
    MoneyLedger.PaidOut += int64_t(M.Credit) - Target;
    if (PlantedMoneyFault == TMoneyFault::PayoutKeepsCredit)
      M.DisplayedCredit = Target;
    else
      M.Credit = Target;
    M.TrayCoinAlpha = 255;
    DueIn(500);
    return;
  }
  M.RiskPos = 0;
  EndJackpot();
  M.TrayCoinAlpha -= FrameTime() * 500;
  if (M.TrayCoinAlpha <= 0) {
    M.ForcedPayout = 0;
    M.Phase = 70;
    M.TrayCoinAlpha = 0;
    M.PayingOut = 0;
  }
}

} // namespace

bool HighestBetStep() {
  const TMachine &M = Machine;
  if (M.BetStep >= 8) return true;
  for (int s = M.BetStep + 1; s <= 8; ++s)
    if (M.BetStepAllowed[s]) return false;
  return true;
}

void TMainGame::RunLeverMachine() {
  TMachine &M = Machine;
  switch (M.Phase) {
  case 0:
    if (Due()) {
      M.Phase = 5;
      DueIn(500);
      M.PayingOut = 0;
    }
    break;
  case 5: Idle(*this); break;
  case 6: TakeBet(*this); break;
  case 10: PullLever(*this); break;
  case 20: StartReels(); break;
  case 30:
    if (Due()) StopReels();
    break;
  case 40:
    if (Due()) EvaluateGame(*this);
    break;
  case 42:
    if (Due()) GambleEntry();
    break;
  case 103:
    if (Due()) M.Phase = 105;
    break;
  case 105: GambleLadder(*this); break;
  case 43:
    if (Due() && ReelsAtRest()) NudgeCount();
    break;
  case 44:
    if (Due()) NudgeCountRuns();
    break;
  case 45: Nudge(*this); break;
  case 46:
    if (Due()) EvaluateAfterNudging(*this);
    break;
  case 47:
    if (Due()) M.Phase = 48;
    break;
  case 48:
    if (Due()) PayWin(*this);
    break;
  case 50:
    if (Due()) CoinsIntoTray(*this);
    break;
  case 52:
    if (M.DisplayedCredit == M.Credit) {
      DueIn(200);
      M.Phase = 70;
      M.LastWin = 0;
      EndJackpot();
      UpdateStatistics();
    }
    break;
  case 60:
    if (Due()) TrayPause();
    break;
  case 70: EndOfGame(*this); break;
  case 100:
    if (Due()) PayOut();
    break;
  default: break;
  }
}

