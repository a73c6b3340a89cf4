// Counting displays: the disc machines' credit and counter drums, the
// electronic digits of credit, special games, bet and jackpot, and the
// coin-insert sign. The game books into Credit and SpecialGames; the
// displays move DisplayedCredit and DisplayedSpecialGames toward them in
// real time, with their sounds, and a lever machine's credit display drops
// one coin into the tray per pay-out step. A target a display cannot show
// (a cent digit on drums, a value beyond its digits) is taken over at once,
// so that nothing waiting for the display ever hangs.
#include "engine/qv_engine.h"
#include "game/u_Machine.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "render/u_RenderHelpers.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cmath>
#include <cstdlib>

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;
constexpr int32_t SoundCount = 11, SoundPayout = 10;

// Credit steps of the drums (ms between steps, ms of each roll), of the
// lever credit display and of the disc digits.
constexpr uint32_t DrumStepMs = 270, DrumRollMs = 105;
constexpr uint32_t SingleDrumStepMs = 190;
constexpr uint32_t LeverStepMs = 80, LeverPayoutStepMs = 150;
constexpr uint32_t DiscDigitStepMs = 80, DiscDigitPayoutStepMs = 240;
constexpr uint32_t DiscCounterStepMs = 50;

// What each display can show.
constexpr int32_t DrumCreditMax = 9990;   // 99.90 in 10-cent steps
constexpr int32_t LeverCreditMax = 99999; // five digits
constexpr int32_t DiscCreditMax = 9990;   // four digits, the cent digit stays
constexpr uint16_t SingleDrumMax = 99;    // 100 positions
constexpr uint16_t DrumPairMax = 109;     // ten unit faces, eleven tens faces
constexpr uint16_t DiscCounterMax = 999;  // three digits


// A due time of 0 has already passed, so a first step starts at once.
bool Due(uint32_t Time) { return FrameTick >= Time; }

// Decimal digit of V at Divisor (1, 10, 100, ...), always 0..9.
int Digit(int64_t V, int64_t Divisor) { return int(std::llabs((V / Divisor) % 10)); }

// 1230 can be shown, 1235 cannot, because its last digit would need a cent drum.
bool ShowsTenCents(int32_t V, int32_t Max) { return V >= 0 && V <= Max && V % 10 == 0; }

// The electronic digit d on the digit atlas.
void DigitCell(int d) {
  // The atlas has sixteen columns, and digit d starts 5 pixels into column d.
  SetTextureCell(33.0f / 512.0f, 47.0f / 512.0f, float(d % 10) / 16.0f + 5.0f / 512.0f, 329.0f / 512.0f);
}

void DrawDigit(int Slot, int d, float X, float Y, float Z) {
  DigitCell(d);
  DrawSlotAt(Slot, X, Y, Z, false);
}

// A drum turned to Angle (degrees) about x, then by RotZ (radians).
void DrawDrum(int Slot, float X, float Y, float Z, float Angle, float RotZ = 0) {
  D3DMATRIX W;
  BuildWorldMatrix(W, X, Y, Z, Angle * DegToRad, 0, RotZ);
  DrawSlot(Slot, W, false);
}

// One step of an odometer digit: down 0 becomes 9, up 9 becomes 0.
int StepDigit(int d, bool Down) { return Down ? (d == 0 ? 9 : d - 1) : (d >= 9 ? 0 : d + 1); }

// The roll of a drum step: from one face back to the face itself over
// the roll time, turned by the direction of the count.
float RollAngle(uint32_t DueEnd, bool Down) {
  // The angle runs from 0 at the start of the roll to a full face of 36 degrees at its end: with
  // 35 ms left it is -24 going down and 24 going up. Call it only before DueEnd, since the
  // unsigned difference would wrap afterwards.
  float r = float(DueEnd - FrameTick);
  float A = r / float(DrumRollMs) * 36.0f - 36.0f;
  return Down ? A : -A;
}

} // namespace

// Runs one step over several frames: a due step arms the roll, the drums turn while it lasts, and
// the first frame after it stores the new digits in DisplayedCredit.
void TMainGame::RenderCreditDrums() {
  TMachine &M = Machine;
  if (M.DisplayedCredit != M.Credit &&
      (!ShowsTenCents(M.Credit, DrumCreditMax) || !ShowsTenCents(M.DisplayedCredit, DrumCreditMax))) {
    M.DisplayedCredit = M.Credit;
    M.CreditCounting = 0;
  }
  const bool Down = M.Credit < M.DisplayedCredit;
  // Index 0 is the 10-cent drum; the cent digit has no drum and is known to be 0 while counting.
  int Cur[3] = {Digit(M.DisplayedCredit, 10), Digit(M.DisplayedCredit, 100), Digit(M.DisplayedCredit, 1000)};
  int Tgt[3] = {Digit(M.Credit, 10), Digit(M.Credit, 100), Digit(M.Credit, 1000)};
  // Odometer carry: a drum that still has to roll over holds the drums
  // above it.
  const int Edge = Down ? 0 : 9;
  // From 170 up to 210 the first drum is at 7 and holds the second, giving 180 and 190. At 9 it
  // releases it, both roll together to 200, and the last step gives 210. If the lower digits
  // already match, the higher drum moves directly, in steps of 100 or 1000.
  if (Cur[0] != Edge && Cur[0] != Tgt[0]) {
    Tgt[1] = Cur[1];
    Tgt[2] = Cur[2];
  }
  if (Cur[1] != Edge && Cur[1] != Tgt[1]) Tgt[2] = Cur[2];
  if (M.DisplayedCredit != M.Credit && Due(M.DueTime[1])) {
    // The roll takes 105 of the 270 ms, so the drums rest for the remaining 165 before the next
    // step.
    M.DueTime[1] = FrameTick + DrumStepMs;
    M.DueTime[0] = FrameTick + DrumRollMs;
    PlayGameSound(SoundCount);
    if (M.PayingOut && M.Credit == 0) PlayGameSound(SoundPayout);
    // Marks a step in progress, so its digits are stored once and not again in each later frame.
    M.CreditCounting = 1;
  }
  float Roll = 0;
  if (!Due(M.DueTime[0])) {
    Roll = RollAngle(M.DueTime[0], Down);
  } else if (M.CreditCounting) {
    // The rolled angle has just reached the next face; stepping the digit now while Roll is 0
    // keeps the drum from jumping.
    for (int k = 0; k < 3; ++k)
      if (Cur[k] != Tgt[k]) Cur[k] = StepDigit(Cur[k], Down);
    M.DisplayedCredit = Cur[2] * 1000 + Cur[1] * 100 + Cur[0] * 10;
    M.CreditCounting = 0;
  }
  // Drum 2 sets no cell of its own and uses the one left from drum 1.
  for (int k = 0; k < 3; ++k) {
    if (k == 0)
      SetTextureCell(0.8984375f, 0.095703125f, 0.091796875f, 0.640625f);
    else if (k == 1)
      SetTextureCell(0.8984375f, 0.06640625f, 0.091796875f, 0.740234375f);
    // Faces are 36 degrees apart, and digit 2 stands at angle 0. A drum held by the carry has Cur
    // equal to Tgt and does not roll.
    const float Angle = float(Cur[k]) * 36.0f - 72.0f + (Cur[k] != Tgt[k] ? Roll : 0.0f);
    DrawDrum(SlotDrum, M.CreditDigitX[k], M.CreditDigitY[k], M.CreditDigitZ[0], Angle);
  }
}

// This drum carries whole numbers and jumps from one to the next without a roll. The lamps are
// updated after every change, since the displayed count has moved.
void TMainGame::RenderCounterDrum() {
  TMachine &M = Machine;
  if (M.DisplayedSpecialGames != M.SpecialGames) {
    if (M.SpecialGames > SingleDrumMax || M.DisplayedSpecialGames > SingleDrumMax) {
      M.DisplayedSpecialGames = M.SpecialGames;
      UpdateWinPlanLamps(false);
    } else if (Due(M.DueTime[3])) {
      M.DueTime[3] = FrameTick + SingleDrumStepMs;
      PlayGameSound(SoundCount);
      M.CounterCounting = 1;
      if (M.DisplayedSpecialGames < M.SpecialGames)
        ++M.DisplayedSpecialGames;
      else
        --M.DisplayedSpecialGames;
      UpdateWinPlanLamps(false);
    }
  }
  SetTextureCell(0.98828125f, 0.130859375f, 0.0f, 0.8125f);
  // A hundred positions of 3.6 degrees: 25 turns the drum by -90. The modulo folds a value beyond
  // 99 back onto it, so 120 stands at 20.
  DrawDrum(SlotDrum, M.CreditDigitX[3], M.CreditDigitY[3], M.CreditDigitZ[1],
           -3.6f * float(M.DisplayedSpecialGames % 100), 3.0f * 3.14159265358979f / 2.0f);
}

void TMainGame::RenderCounterDrumPair() {
  TMachine &M = Machine;
  if (M.DisplayedSpecialGames != M.SpecialGames &&
      (M.SpecialGames > DrumPairMax || M.DisplayedSpecialGames > DrumPairMax)) {
    M.DisplayedSpecialGames = M.SpecialGames;
    M.CounterCounting = 0;
  }
  const bool Down = M.SpecialGames < M.DisplayedSpecialGames;
  // Tens may reach 10, so 109 is the eleventh tens face with unit 9.
  int Unit = M.DisplayedSpecialGames % 10, Tens = M.DisplayedSpecialGames / 10;
  const int UnitTarget = M.SpecialGames % 10;
  int TensTarget = M.SpecialGames / 10;
  // The same carry as on the credit drums: from 18 to 21 the tens drum waits at 1 until the unit
  // shows 9, then both roll to 20.
  if (Unit != (Down ? 0 : 9) && Unit != UnitTarget) TensTarget = Tens;
  if (M.DisplayedSpecialGames != M.SpecialGames && Due(M.DueTime[3])) {
    M.DueTime[3] = FrameTick + DrumStepMs;
    M.DueTime[2] = FrameTick + DrumRollMs;
    // While the credit is still counting, its display makes the sound and this one stays silent.
    if (M.DisplayedCredit == M.Credit) PlayGameSound(SoundCount);
    M.CounterCounting = 1;
  }
  float Roll = 0;
  if (!Due(M.DueTime[2])) {
    Roll = RollAngle(M.DueTime[2], Down);
  } else if (M.CounterCounting) {
    if (Unit != UnitTarget) Unit = StepDigit(Unit, Down);
    // The tens drum wraps after 10, not after 9, because it has eleven faces.
    if (Tens != TensTarget) Tens = Down ? (Tens == 0 ? 10 : Tens - 1) : (Tens >= 10 ? 0 : Tens + 1);
    M.DisplayedSpecialGames = uint16_t(Tens * 10 + Unit);
    M.CounterCounting = 0;
  }
  const float UnitAngle = float(Unit) * 36.0f - 72.0f + (Unit != UnitTarget ? Roll : 0.0f);
  // A face spans 360 / 11 degrees, and the added third of a degree per digit makes it about 33.06;
  // tens 3 stands at about 25.2.
  const float TensAngle =
      float(Tens) * 360.0f / 11.0f - 74.0f + float(Tens) / 3.0f + (Tens != TensTarget ? Roll : 0.0f);
  SetTextureCell(0.8984375f, 0.06640625f, 0.091796875f, 0.740234375f);
  DrawDrum(SlotDrum, M.CreditDigitX[3], M.CreditDigitY[3], M.CreditDigitZ[1], UnitAngle);
  SetTextureCell(0.98046875f, 0.06640625f, 0.009765625f, 0.740234375f);
  if (M.HasBigCounterDrum)
    DrawDrum(SlotBigDrum, M.CreditDigitX[4], M.CreditDigitY[4], M.CreditDigitZ[1] + 2, TensAngle);
  else
    DrawDrum(SlotDrum, M.CreditDigitX[4], M.CreditDigitY[4], M.CreditDigitZ[1], TensAngle);
}

// Moves the number by powers of ten and not digit by digit, and drops a tray coin per pay-out step
// whatever the step's size.
void TMainGame::RenderLeverCreditDisplay() {
  TMachine &M = Machine;
  if (M.DisplayedCredit != M.Credit && (M.Credit < 0 || M.Credit > LeverCreditMax))
    M.DisplayedCredit = M.Credit;
  if (M.DisplayedCredit != M.Credit && Due(M.DueTime[1])) {
    M.DueTime[1] = FrameTick + (M.PayingOut ? LeverPayoutStepMs : LeverStepMs);
    if (M.PayingOut) {
      PlayGameSound(SoundPayout);
      // Stops at the largest 16-bit value, where one more coin would wrap the count to 0.
      if (M.TrayCoins < 0xFFFF) M.TrayCoins += 1;
    }
    // Computed in 64 bits, because the difference of two 32-bit amounts can overflow.
    const int64_t d = std::llabs(int64_t(M.DisplayedCredit) - M.Credit);
    int64_t Step;
    // Takes the largest power of ten that fits. Paying out 1230 to 0 goes 1000, 100, 100, 10, 10,
    // 10, so six coins fall. Going down, a difference of exactly 10000 is split into ten steps of
    // 1000; going up it is one step.
    if (M.Credit < M.DisplayedCredit)
      Step = d > 10000 ? 10000 : d >= 1000 ? 1000 : d >= 100 ? 100 : d >= 10 ? 10 : 0;
    else
      Step = d >= 10000 ? 10000 : d >= 1000 ? 1000 : d >= 100 ? 100 : d >= 10 ? 10 : 0;
    // A rest below 10 has no step size and is taken over at once, so the count ends.
    if (Step == 0)
      M.DisplayedCredit = M.Credit;
    else
      M.DisplayedCredit = int32_t(M.DisplayedCredit + (M.Credit < M.DisplayedCredit ? -Step : Step));
  }
  for (int i = 0; i < 5; ++i) {
    static const int64_t Divisors[5] = {1, 10, 100, 1000, 10000};
    DrawDigit(i < 2 ? SlotCentDigit : SlotDigit, Digit(M.DisplayedCredit, Divisors[i]), M.CreditDigitX[i],
              M.CreditDigitY[i], M.CreditDigitZ[0]);
  }
}

void TMainGame::RenderDiscDigits() {
  TMachine &M = Machine;
  // Credit: cents, 10 cents, units, tens.
  if (M.DisplayedCredit != M.Credit &&
      (!ShowsTenCents(M.Credit, DiscCreditMax) || !ShowsTenCents(M.DisplayedCredit, DiscCreditMax)))
    M.DisplayedCredit = M.Credit;
  // c holds the digits shown and t the ones aimed at; the carry rule below may hold a target at
  // its shown digit.
  int c[4] = {Digit(M.DisplayedCredit, 1), Digit(M.DisplayedCredit, 10), Digit(M.DisplayedCredit, 100),
              Digit(M.DisplayedCredit, 1000)};
  int t[4] = {Digit(M.Credit, 1), Digit(M.Credit, 10), Digit(M.Credit, 100), Digit(M.Credit, 1000)};
  const bool Down = M.Credit < M.DisplayedCredit;
  // A pay-out counts from the lowest digit: 1230 to 0 shows 1220, 1210, 1200, 1100, 1000 and 0.
  // Any other decrease copies the target digits and is finished in this call.
  if (Down && M.PayingOut) {
    c[0] = 0;
    if (c[1] != 0 && c[1] != t[1]) {
      t[2] = c[2];
      t[3] = c[3];
    }
    if (c[2] != 0 && c[2] != t[2]) t[3] = c[3];
  } else if (Down) {
    for (int k = 0; k < 4; ++k)
      c[k] = t[k];
  }
  if (M.DisplayedCredit != M.Credit) {
    if (Due(M.DueTime[1])) {
      M.DueTime[1] = FrameTick + (M.PayingOut ? DiscDigitPayoutStepMs : DiscDigitStepMs);
      if (M.PayingOut && M.Credit == 0) PlayGameSound(SoundPayout);
      M.CreditCounting = 1;
      // The highest differing digit moves first. From 150 up to 420 this gives 250, 350 and 450;
      // the shown value is then too high, so outside a pay-out the next call takes the other
      // branch and sets 420.
      int k = c[3] != t[3] ? 3 : c[2] != t[2] ? 2 : 1;
      if (c[k] != t[k]) c[k] = StepDigit(c[k], Down);
    }
    M.DisplayedCredit = c[3] * 1000 + c[2] * 100 + c[1] * 10 + c[0];
    // The block is skipped once both values agree, so this sound marks the arrival a single time.
    if (M.DisplayedCredit == M.Credit) PlayGameSound(SoundCount);
  }
  // Special games.
  if (M.DisplayedSpecialGames != M.SpecialGames &&
      (M.SpecialGames > DiscCounterMax || M.DisplayedSpecialGames > DiscCounterMax))
    M.DisplayedSpecialGames = M.SpecialGames;
  // The due time is armed only while a difference remains. Steps are audible except the last one
  // of a downward count.
  if (Due(M.DueTime[3])) {
    if (M.DisplayedSpecialGames < M.SpecialGames) {
      ++M.DisplayedSpecialGames;
      if (M.DisplayedSpecialGames == M.SpecialGames) PlayGameSound(SoundCount);
    } else if (M.DisplayedSpecialGames > M.SpecialGames) {
      --M.DisplayedSpecialGames;
    }
    if (M.DisplayedSpecialGames != M.SpecialGames) {
      M.DueTime[3] = FrameTick + DiscCounterStepMs;
      PlayGameSound(SoundCount);
    }
  }
  for (int i = 0; i < 4; ++i)
    DrawDigit(i < 2 ? SlotCentDigit : SlotDigit, c[i], M.CreditDigitX[i], M.CreditDigitY[i],
              M.CreditDigitZ[0]);
  static const int64_t Divisors[3] = {1, 10, 100};
  for (int i = 0; i < 3; ++i)
    DrawDigit(SlotDigit, Digit(M.DisplayedSpecialGames, Divisors[i]), M.CreditDigitX[4 + i],
              M.CreditDigitY[4 + i], M.CreditDigitZ[1]);
}

// Borrows the positions of the credit digits, shifted by entry 5. Each group is drawn only if the
// machine has bets of that size: with both, a bet of 150 shows 0, 5 and 1 from the right.
void TMainGame::RenderBetDigits() {
  TMachine &M = Machine;
  if (M.LowBetSteps) {
    for (int i = 0; i < 2; ++i)
      DrawDigit(SlotCentDigit, Digit(M.Bet, i == 0 ? 1 : 10), M.CreditDigitX[i] + M.CreditDigitX[5],
                M.CreditDigitY[i] + M.CreditDigitY[5], M.CreditDigitZ[1]);
  }
  if (M.HighBetSteps)
    DrawDigit(SlotDigit, Digit(M.Bet, 100), M.CreditDigitX[2] + M.CreditDigitX[5],
              M.CreditDigitY[2] + M.CreditDigitY[5], M.CreditDigitZ[1]);
}

void TMainGame::RenderJackpotDigits() {
  TMachine &M = Machine;
  int64_t Rest = M.Jackpot;
  // Takes off the lowest digit in each pass. The number of passes is fixed by JackpotDigits, so a
  // small jackpot shows leading zeros.
  for (int k = 1; k <= int(M.JackpotDigits); ++k) {
    const int d = Digit(Rest, 1);
    Rest /= 10;
    if (k <= 2)
      DrawDigit(SlotCentDigit, d, M.CreditDigitX[k - 1] + M.CreditDigitX[6],
                M.CreditDigitY[k - 1] + M.CreditDigitY[6], M.CreditDigitZ[2]);
    else
      DrawDigit(SlotDigit, d,
                M.CreditDigitX[2] + float(k - 3) * (M.CreditDigitX[2] - M.CreditDigitX[1]) +
                    M.CreditDigitX[6],
                M.CreditDigitY[2] + M.CreditDigitY[6], M.CreditDigitZ[2]);
  }
}

void TMainGame::RenderCoinInsert() {
  TMachine &M = Machine;
  // Paying out goes before stopped reels; the third cell is left for reels that are still turning.
  const float U = M.PayingOut ? 988.0f / 1024.0f : M.ReelsStopped ? 925.0f / 1024.0f : 946.0f / 1024.0f;
  SetTextureCell(19.0f / 1024.0f, 19.0f / 1024.0f, U, 1.0f / 1024.0f);
  DrawSlotAt(SlotCoinInsert, M.CoinInsertX[0], M.CoinInsertY[0], M.CoinInsertZ[0], true);
  if (std::fabs(M.CoinInsertZ[1]) > 1)
    DrawSlotAt(SlotCoinInsert, M.CoinInsertX[1], M.CoinInsertY[1], M.CoinInsertZ[1], true);
}
