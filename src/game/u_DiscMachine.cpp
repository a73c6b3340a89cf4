// The game flow of a disc machine: one step of the phase machine per call
// (stake, reel start and stop order 1, 3, middle, evaluation, risk ladder,
// running light, special-game counter, automatic pay-out) and the choice of
// the running light's lamp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "engine/u_helperfunctions.h"
#include "engine/u_random.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t LoopRepeats = 999999999;
constexpr int32_t AutoPayoutCredit = 9000; // 90.00

enum : int32_t {
  SoundReelStop = 8,
  SoundReelsRunning = 9,
  SoundMachineRunning = 12,
  SoundWin = 14,
  SoundCreditEnd = 16,
  SoundReelStart = 17,
  SoundRiskTone = 18,
  SoundCollect = 19,
  SoundRiskLost = 20,
  SoundRunLight = 21,
  SoundRunLightBegins = 22,
  SoundRiskWon = 23,
};

bool Sim() { return GameState == GameStateSimulation; }

void Stop(int32_t Slot) {
  if (MusicEngine) MusicEngine->StopSound(Slot);
}
bool SoundPlaying(int32_t Slot) { return MusicEngine && MusicEngine->IsSoundPlaying(Slot); }

// The comparison is strict, so DueIn(0) falls due only once FrameTick has moved on, while a time
// of FrameTick - 1 is due at once. DueTime[4] is the one step timer shared by the phases, and each
// DueIn overwrites the wait set before it.
bool Due() { return Machine.DueTime[4] < FrameTick; }
void DueIn(uint32_t Ms) { Machine.DueTime[4] = FrameTick + Ms; }
// The simulation leaves the timer as it is. A phase is left only after its time has passed, so the
// next one finds it due already and the simulation takes one phase per call without the waits.
void DueInNotSim(uint32_t Ms) {
  if (!Sim()) DueIn(Ms);
}

// The special-game counter has a display: the digits, or a drum with
// special games.
bool CounterShown() { return Machine.DigitalCounters || Machine.HasSpecialGames; }

// Credit and SpecialGames are the booked targets, and the Displayed values follow them. Phases
// that pay out or end a game wait for this, because PayOutCredit refuses while the shown and the
// booked credit differ.
bool Settled() {
  return Machine.DisplayedCredit == Machine.Credit && Machine.DisplayedSpecialGames == Machine.SpecialGames;
}

// Sums of games are formed in 64 bits and fitted into the counter's 16 bits only here, so callers
// can add first without wrapping.
uint16_t Games(int64_t G) { return ClampWord(G); }



// The scripted stop position of reel k from the current script line, or
// -1 when the script has none for it. Script lines are read up to index
// 254; a cursor of 255 means the script is used up. Two characters that are
// not both decimal digits, or a value beyond the reel's symbols, leave the
// reel to chance.
int32_t ScriptedPosition(int k) {
  const TMachine &M = Machine;
  if (!M.PresetActive || M.PresetCursor == 255 || M.PresetScript.size() <= M.PresetCursor) return -1;
  const std::string &Line = M.PresetScript[M.PresetCursor];
  // Each line holds two digits per reel in reel order, not stop order. "051207" gives reel 0
  // position 5, reel 1 position 12 and reel 2 position 7. On a reel of 12 symbols the 12 is out of
  // range (0..11) and that reel is drawn by chance.
  size_t At = k == 0 ? 0 : k == 1 ? 2 : 4;
  if (Line.size() < At + 2) return -1;
  char A = Line[At], B = Line[At + 1];
  if (A < '0' || A > '9' || B < '0' || B > '9') return -1;
  int32_t V = (A - '0') * 10 + (B - '0');
  if (V >= M.ReelSymbols[k]) return -1;
  return V;
}

// Tests only that a current line exists, not that its digits are usable, so a line that left a
// reel to chance is still used up.
bool ScriptRunning() {
  const TMachine &M = Machine;
  return M.PresetActive && M.PresetCursor != 255 && M.PresetScript.size() > M.PresetCursor;
}

// Stops reel k; Scripted: the preset script may choose the position.
void StopReel(int k, bool Scripted) {
  TMachine &M = Machine;
  if (!Sim()) PlayGameSound(SoundReelStop);
  M.ReelSpinning[k] = 0;
  int32_t P = -1;
  // In a competition reel 2 ignores the script and is drawn by chance.
  if (Scripted && !(k == 2 && CompetitionOn)) P = ScriptedPosition(k);
  if (P < 0) P = int32_t(Random(M.ReelSymbols[k]));
  M.ReelPosition[k] = uint8_t(P);
  // ReelStep is in degrees and the angle in radians: position 5 with a step of 15 gives 75
  // degrees, about 1.309.
  M.ReelAngle[k] = float(double(M.ReelPosition[k]) * double(M.ReelStep[k]) * Pi / 180.0);
  // Reel 1 is the last to stop (order 0, 2, 1), so the cursor moves on only here. Moving it
  // earlier would make the reels of one game read different script lines.
  if (k == 1 && Scripted && ScriptRunning()) ++M.PresetCursor;
}

// The special-game counter after a game (phases 120 and 125).
void CounterRule() {
  // Above one the counter drops after each game it is asked about. The last special game is
  // special: without a rule flag it goes too, with CounterRule1 it stays until a game is won, and
  // with CounterRule2 the win also needs a middle-reel symbol above 96. The simulation sets
  // display and target together, since it does not wait for counting.
  TMachine &M = Machine;
  uint16_t n = M.DisplayedSpecialGames;
  if (n == 0) return;
  bool Down = n > 1;
  if (n == 1) {
    uint8_t Pos = std::min<uint8_t>(M.ReelPosition[1], 23);
    Down = (!M.CounterRule1 && !M.CounterRule2) || (M.CounterRule2 && M.GameWon && M.Strip[1][Pos] > 96) ||
           (M.CounterRule1 && M.GameWon);
  }
  if (!Down) return;
  if (Sim())
    M.DisplayedSpecialGames = M.SpecialGames = uint16_t(n - 1);
  else
    M.SpecialGames = uint16_t(n - 1);
}

// The usable steps of the ladder array.
int LadderSteps() { return std::min<int>(Machine.RiskSteps, 24); }

// Positions lie two above their index in RiskValue. With 20 steps the tops are positions 11 and
// 21, which are entries 9 and 19, the last of each half.
bool TopOfHalf(int Pos) { return Pos == Machine.RiskSteps / 2 + 1 || Pos == Machine.RiskSteps + 1; }

} // namespace

// Weighted draws the lamp that counts. Otherwise the next lamp of the moving light is chosen,
// which is only for show. At most 14 lamps are used, and 255 means none is lit.
void TMainGame::PickRunLight(bool Weighted) {
  TMachine &M = Machine;
  int Count = std::min<int>(M.RunLightCount, 14);
  if (Count <= 0) {
    M.RunLightLit = 255;
    return;
  }
  if (Weighted) {
    // The weights are read as running totals, the last one being the bound of the draw, so they
    // must not decrease. With 10, 30, 60 a draw of 25 passes lamp 0 and lights lamp 1.
    uint32_t r = Random(M.RunLightWeight[Count - 1]);
    int Lit = Count - 1;
    for (int i = 0; i < Count; ++i)
      if (M.RunLightWeight[i] >= r) {
        Lit = i;
        break;
      }
    M.RunLightLit = uint8_t(Lit);
    return;
  }
  uint8_t Prev = M.RunLightLit;
  if (Count == 1) {
    M.RunLightLit = 0;
    return;
  }
  M.RunLightLit = uint8_t(Random(uint32_t(Count)));
  // One repeat draw, then a fixed choice, so the light visibly moves on each step. If lamp 3 is
  // lit and both draws give 3, lamp 0 follows; if lamp 0 is lit, lamp 1 does.
  if (M.RunLightLit == Prev) M.RunLightLit = uint8_t(Random(uint32_t(Count)));
  if (M.RunLightLit == Prev) M.RunLightLit = Prev == 0 ? 1 : 0;
}

void TMainGame::RunDiscMachine() {
  TMachine &M = Machine;
  const bool S = Sim();
  // With Apply false a request is only noted in PayingOut and the credit stays until a later phase
  // pays it. The phases from the evaluation on use this, so that a win still to be booked is not
  // cut off from the pay-out.
  auto PayCheck = [this, S](bool Apply) {
    if (!S) CheckPayoutDisc(Apply);
  };

  // A counter no display shows takes its target at once: nothing would
  // count it there, and the flow waits for it.
  if (!CounterShown()) M.DisplayedSpecialGames = M.SpecialGames;

  switch (M.Phase) {
  case 0:
    if (Due()) {
      M.Phase = 10;
      DueIn(500);
      M.ReelsStopped = 1;
    }
    break;

  case 10: {
    // A pay-out request made while the display still counts waits for it
    // and is paid then; no game starts meanwhile.
    if (!S) {
      // In this phase a pay-out is looked for only when the rest cannot buy a game or a request is
      // already running.
      if ((M.DisplayedCredit > 0 && M.DisplayedCredit < M.Stake) || M.PayingOut) CheckPayoutDisc(true);
      if (!CompetitionOn && !CoinKeysDown) InsertCoinDisc();
    }
    // A display still counting up holds the start: with 300 shown and 450 booked the game waits
    // until 450 is shown. The simulation starts regardless of credit.
    bool Start = S || (!M.PayingOut && Due() && M.DisplayedCredit >= M.Stake && M.DisplayedCredit >= M.Credit);
    if (!Start) {
      // The request ends once everything is paid and the display shows it.
      if (M.Credit == 0 && M.DisplayedCredit == 0) M.PayingOut = 0;
      break;
    }
    if (!S && !SoundPlaying(SoundMachineRunning)) {
      if (SoundOn && MusicEngine) MusicEngine->SetSoundRepeats(LoopRepeats, SoundMachineRunning);
      PlayGameSound(SoundReelStart);
      PlayGameSound(SoundMachineRunning);
    }
    M.ReelsStopped = 0;
    M.SpinAngle = 0;
    for (int k = 0; k < 3; ++k) DrawReelBounce(ReelMotion[k]);
    // Staggered starts take phases 20 and 21. ReelStartOrder 0 starts the reels as 0, 2, 1, order
    // 2 as 2, 1, 0, and other values as 0, 1, 2.
    if (M.ReelStartStagger != 0 && !S) {
      if (M.ReelStartOrder == 2)
        M.ReelSpinning[2] = 1;
      else
        M.ReelSpinning[0] = 1;
      M.Phase = 20;
      // Cleared in both branches, because StartKeyPressed reports a press when a running delay
      // ends. A delay left from the last game would otherwise stop a reel of this one.
      M.StartKeyDelay = 0;
      DueIn(M.ReelStartStagger);
    } else {
      M.ReelSpinning[0] = M.ReelSpinning[1] = M.ReelSpinning[2] = 1;
      M.Phase = 30;
      M.StartKeyDelay = 0;
      DueIn(S ? 200 : 900);
    }
    if (!S) {
      PlayGameSound(SoundReelStart);
      if (!SoundPlaying(SoundReelsRunning)) LoopGameSound(SoundReelsRunning);
    }
    break;
  }

  case 20:
    if (Due()) {
      if (!S) PlayGameSound(SoundReelStart);
      if (M.ReelStartOrder == 0)
        M.ReelSpinning[2] = 1;
      else
        M.ReelSpinning[1] = 1;
      DueIn(S ? 0 : M.ReelStartStagger);
      M.Phase = 21;
    }
    break;

  case 21:
    if (Due()) {
      if (!S) PlayGameSound(SoundReelStart);
      // Setting all three starts whichever reel is still standing, so the last step needs no look
      // at the order.
      M.ReelSpinning[0] = M.ReelSpinning[1] = M.ReelSpinning[2] = 1;
      DueIn(S ? 0 : 200);
      M.Phase = 30;
    }
    break;

  case 30:
    // Noted before the game changes the counter. Phase 125 uses it to tell games played as special
    // games from the one that has just won them.
    M.InSpecialGames = M.DisplayedSpecialGames > 0;
    if (Due()) {
      if (CompetitionOn && CompetitionRunning) ++CompetitionGame;
      // Off the booked credit, whatever the display still counts (in the
      // simulation off its balance).
      TakeFromCredit(M.Stake);
      if (M.FirstReelRespin) {
        M.Phase = 40;
      } else {
        M.Phase = 55;
        M.ReelStoppable[0] = 1;
      }
      DueInNotSim(1600);
    }
    break;

  case 40:
    PayCheck(true);
    // The first reel stops only after the display has finished counting off the stake.
    if (Due() && M.Credit == M.DisplayedCredit) {
      M.Phase = 50;
      StopReel(0, true);
      M.ReelStoppable[0] = 1;
      DueInNotSim(2000);
    }
    break;

  case 50:
    PayCheck(true);
    // A press at the respin decision sends reel 0 spinning again. Without one the time runs out
    // and the reel keeps its position; the phase test below keeps both from happening in one call.
    if (StartKeyPressed()) {
      M.ReelSpinning[0] = 1;
      DrawReelBounce(ReelMotion[0]);
      M.Phase = 60;
      DueInNotSim(500);
      M.ReelStoppable[0] = 0;
    }
    if (M.Phase == 50 && Due()) {
      M.Phase = 60;
      DueInNotSim(500);
      M.ReelStoppable[0] = 0;
    }
    break;

  case 55:
    PayCheck(true);
    if (Due() || StartKeyPressed()) {
      M.Phase = 60;
      StopReel(0, true);
      M.ReelStoppable[0] = 0;
      DueInNotSim(500);
    }
    break;

  case 60:
    PayCheck(true);
    if (Due()) {
      M.Phase = 70;
      DueInNotSim(2000);
      M.ReelStoppable[2] = 1;
    }
    break;

  case 70:
    PayCheck(true);
    if (Due() || StartKeyPressed()) {
      // Reel 0 still spins here only after a respin, and phases 74 and 76 then stop it before the
      // middle reel gets its turn.
      M.Phase = M.ReelSpinning[0] ? 74 : 80;
      StopReel(2, true);
      M.ReelStoppable[2] = 0;
      DueInNotSim(500);
    }
    break;

  case 74:
    PayCheck(true);
    if (Due()) {
      M.Phase = 76;
      DueInNotSim(1500);
    }
    break;

  case 76:
    PayCheck(true);
    if (Due()) {
      M.Phase = 80;
      // Not scripted: the script's digits for reel 0 were already used at its first stop in phase
      // 40.
      StopReel(0, false);
      DueInNotSim(500);
    }
    break;

  case 80:
    PayCheck(true);
    if (Due()) {
      M.Phase = 90;
      DueInNotSim(2000);
      M.ReelStoppable[1] = 1;
      M.ReelsStopped = 0;
    }
    break;

  case 90:
    PayCheck(true);
    if (Due() || StartKeyPressed()) {
      M.Phase = 100;
      if (!S) Stop(SoundReelsRunning);
      StopReel(1, true);
      M.ReelStoppable[1] = 0;
      DueInNotSim(2000);
    }
    break;

  case 100:
    PayCheck(false);
    if (Due()) {
      // EvaluateWin(true) may itself move the phase to 101, the running light, so the phase must
      // be read again after the call.
      uint8_t r = EvaluateWin(true);
      if (r > 0 && M.Phase != 101) PlayGameSound(SoundWin);
      if (M.Phase == 101) {
        if (S) {
          M.DueTime[4] = FrameTick - 1;
        } else {
          DueIn(1500);
          PlayGameSound(SoundRunLightBegins);
        }
      } else if (S) {
        M.Phase = 110;
      } else {
        DueIn(1000);
        if (M.HasRiskLadder && M.RiskPos != 0) {
          M.Phase = 105;
          DueIn(2000);
        } else {
          M.Phase = 110;
        }
      }
    }
    break;

  case 101:
    if (Due()) {
      // Display and target drop together, so the game used up here causes no wait for counting.
      if (M.DisplayedSpecialGames > 0) {
        --M.DisplayedSpecialGames;
        if (M.SpecialGames > 0) --M.SpecialGames;
      }
      if (S) {
        PickRunLight(true);
        M.DueTime[4] = FrameTick - 1;
        M.Phase = 103;
      } else {
        Stop(SoundRunLightBegins);
        LoopGameSound(SoundRunLight);
        // The light's whole running time: 40 steps of 100 ms give 4000 ms. DueTime[5] times the
        // single steps and starts in the past, so the first lamp lights at the next call.
        DueIn(uint32_t(M.RunLightMaxSteps) * M.RunLightStepMs);
        M.DueTime[5] = FrameTick - 1;
        M.Phase = 102;
      }
    }
    break;

  case 102:
    if (Due() || StartKeyPressed()) {
      M.RunLightRunning = 0;
      // The key ends the run but does not choose the lamp: this weighted draw replaces whatever
      // lamp was showing.
      PickRunLight(true);
      M.Phase = 103;
      DueIn(1000);
      Stop(SoundRunLight);
    } else if (M.DueTime[5] < FrameTick) {
      M.RunLightRunning = 255;
      PickRunLight(false);
      M.DueTime[5] = FrameTick + M.RunLightStepMs;
    }
    break;

  case 103:
    if (Due()) {
      // A lamp outside the light's lamps wins nothing.
      bool Lamp = M.RunLightLit < std::min<int>(M.RunLightCount, 14);
      int v = Lamp ? M.RunLightValue[M.RunLightLit] : 0;
      int Step = -1;
      // Only the ladder's own steps count: a machine without a ladder has
      // none.
      if (Lamp)
        for (int i = 0; i < LadderSteps(); ++i)
          if (M.RiskValue[i] / 1000 == v) Step = i;
      M.ReelStoppable[1] = 0;
      Stop(SoundRunLight);
      // Without a matching step the games are credited directly and the ladder is skipped.
      // Otherwise the ladder starts at that step's position, index plus 2.
      if (Step < 0) {
        M.RiskPos = 0;
        M.Phase = 125;
        DueIn(1000);
        M.SpecialGames = Games(int64_t(M.DisplayedSpecialGames) + v);
        PlayGameSound(SoundCollect);
      } else {
        M.RiskPos = int8_t(Step + 2);
        M.RiskBlinks = 0;
        M.RiskPayout = M.RiskValue[Step];
        DueIn(1000);
        if (S || TopOfHalf(M.RiskPos)) M.RiskBlinks = 255;
        M.Phase = 105;
      }
      M.RunLightLit = 255;
    }
    break;

  case 105: {
    // The sign of RiskPos is the blink state, so the position itself is its absolute value.
    int p = std::abs(int(M.RiskPos));
    // 1. Gamble.
    if (StartKeyPressed() && M.RiskBlinks > 0) {
      M.ReelStoppable[1] = 0;
      uint32_t r = Random(100);
      if (r < 50) {
        // A step beyond the ladder cannot be reached: the win is collected.
        if (p + 1 - 2 > LadderSteps() - 1) {
          M.RiskBlinks = 255;
        } else {
          M.RiskPos = int8_t(p + 1);
          M.RiskBlinks = 0;
          M.RiskPayout = M.RiskValue[M.RiskPos - 2];
          DueIn(uint32_t(M.RiskStepPause) * 100);
          if (TopOfHalf(M.RiskPos))
            M.RiskBlinks = 255;
          else
            PlayGameSound(SoundRiskWon);
        }
      } else {
        // The lost position stays, negative, until phase 125 clears it. The break leaves the whole
        // phase, so neither the blinking nor the collecting below runs for a lost win.
        M.RiskPos = int8_t(-p);
        M.RiskPayout = 0;
        DueIn(1000);
        M.Phase = 125;
        Stop(SoundRiskTone);
        PlayGameSound(SoundRiskLost);
        break;
      }
    }
    // 2. Blink.
    if (Due()) {
      int Tone = M.RiskPos > 0 ? M.RiskTone[std::min(int(M.RiskPos), 24) + 1] : M.RiskTone[1];
      if (MusicEngine) MusicEngine->SetSoundFrequency(std::max(Tone, 0), SoundRiskTone);
      PlayGameSound(SoundRiskTone);
      DueIn(M.RiskBlinkMs);
      M.RiskPos = int8_t(-M.RiskPos);
      // The count stops at 255, since wrapping to 0 would undo a forced collect.
      if (M.RiskBlinks < 255) ++M.RiskBlinks;
    }
    // 3. Limit.
    bool Silent = false;
    if (RiskStepExceedsLimit()) {
      M.RiskBlinks = 255;
      Silent = true;
    }
    // 4. Collect key.
    if (M.RiskBlinks > 0) {
      // While the ladder runs, the middle reel's key collects. StartKeyPressed leaves the reel
      // keys out in this phase, so a click on it does not gamble as well.
      M.ReelStoppable[1] = M.RiskPos != 0;
      if ((Mouse.LeftClick || Mouse.RightClick) && M.Hover[1]) M.RiskBlinks = 255;
    }
    // 5. Collect.
    if (M.RiskBlinks >= M.RiskBlinkLimit) {
      M.ReelStoppable[1] = 0;
      int q = std::abs(int(M.RiskPos));
      if (q > 0) {
        M.RiskPos = int8_t(q - 1);
        if (M.RiskPos == 9) M.RiskPos = 0;
      }
      M.Phase = 125;
      DueIn(1000);
      // The payout joins both kinds of win: the part below 1000 is cents, the thousands are
      // special games. 240 books 2.40 and 24 competition points, while 5000 books no money and 5
      // games.
      int32_t Payout = std::max(M.RiskPayout, int32_t(0));
      BookOntoCredit(Payout % 1000);
      M.SpecialGames = Games(int64_t(M.DisplayedSpecialGames) + Payout / 1000);
      if (CompetitionOn) CompetitionPoints = Games(int64_t(CompetitionPoints) + (Payout % 1000) / 10);
      if (!Silent) {
        Stop(SoundRiskTone);
        PlayGameSound(SoundCollect);
      }
    }
    break;
  }

  case 110:
    PayCheck(false);
    if (Due()) {
      M.Phase = 120;
      // The win first, in its own statement, then onto the credit (in the
      // simulation onto its balance).
      const int32_t Win = int32_t(EvaluateWin(false)) * 10;
      BookOntoCredit(Win);
      DueInNotSim(1000);
    }
    break;

  case 120:
    PayCheck(false);
    if (Due() && Settled()) {
      // A pay-out takes two passes. The first books the credit out and stays in this phase;
      // Settled then fails until the display has counted down to 0, and the next pass goes on to
      // 130.
      if (!S && M.PayingOut == 1 && M.DisplayedCredit > 0) {
        PayOutCredit();
      } else {
        M.Phase = 130;
        M.ReelsStopped = 1;
        CounterRule();
      }
    }
    break;

  case 125:
    PayCheck(false);
    // A counter above the maximum gets the maximum as its target, and Settled below holds the
    // phase until the display has come back to it.
    if (M.DisplayedSpecialGames > M.SpecialGamesMax) {
      M.PendingSpecialGames = 0;
      M.SpecialGames = M.SpecialGamesMax;
    }
    if (Due() && Settled()) {
      if (!S && M.PayingOut == 1 && M.DisplayedCredit > 0) {
        PayOutCredit();
      } else {
        M.Phase = 130;
        M.ReelsStopped = 1;
        M.RiskPos = 0;
        // Games won from a normal game are not reduced by that same game.
        if (M.InSpecialGames) CounterRule();
      }
    }
    break;

  case 130:
    PayCheck(false);
    if (M.SpecialGames == M.DisplayedSpecialGames) {
      // Pending games are added up to the maximum: 95 with 10 pending and a maximum of 99 gives
      // 99. Outside the simulation only the target is set, and phase 140 waits for the display.
      if (M.PendingSpecialGames > 0) {
        if (!S) {
          M.SpecialGames =
              std::min<uint16_t>(Games(int64_t(M.SpecialGames) + M.PendingSpecialGames), M.SpecialGamesMax);
        } else {
          M.DisplayedSpecialGames = std::min<uint16_t>(
              Games(int64_t(M.DisplayedSpecialGames) + M.PendingSpecialGames), M.SpecialGamesMax);
          M.SpecialGames = M.DisplayedSpecialGames;
        }
      }
      M.Phase = 140;
    }
    break;

  case 140:
    if (M.DisplayedSpecialGames == M.SpecialGames) {
      M.Phase = 255;
      DueInNotSim(3000);
    }
    break;

  case 255:
    PayCheck(false);
    // Pays a request that the earlier phases only noted. The Settled test that follows then holds
    // the phase until the display reaches the new credit.
    if (!S && M.PayingOut && M.Credit > 0) PayOutCredit();
    if (!Settled()) break;
    if (!S && !CompetitionOn && !CoinKeysDown) InsertCoinDisc();
    ClearCompletedSeries();
    UpdateWinPlanLamps(true);
    if (S) ++SimGames;
    // The simulation books its money on SimBalance: the credit is not paid
    // out there, and a game is counted once.
    if (!S && M.DisplayedCredit >= AutoPayoutCredit) {
      PayOutCredit();
      // The end bonus is never negative: nothing after 9000 games.
      if (CompetitionOn && !M.PayingOut)
        CompetitionPoints = Games(int64_t(CompetitionPoints) + std::max<int64_t>(9000 - int64_t(CompetitionGame), 0));
      M.PayingOut = 1;
    } else if (Due()) {
      M.Phase = 10;
      M.PendingSpecialGames = 0;
      M.ReelSpinning[0] = M.ReelSpinning[1] = M.ReelSpinning[2] = 0;
      for (int i = 0; i <= 3; ++i) M.ReelStoppable[i] = 0;
      M.PayingOut = 0;
      // Too little credit for another game ends the running sound; phase 10 then waits for coins
      // or pays out the rest on request.
      if (!S && M.DisplayedCredit < M.Stake) {
        Stop(SoundMachineRunning);
        PlayGameSound(SoundCreditEnd);
      }
    }
    break;

  default:
    break;
  }
}
