// Keys, lamp panels and hover flags: the lever machine's hold, risk, start
// and bet keys and its nudge keys and lamps; the disc machine's stop, risk
// and extra keys, its win plan, series lamps and running lights; the risk
// ladder of both. Each lamp or key is one small mesh drawn with its lit or
// unlit cell; every clickable key is picked right after it is drawn, and
// its hover flag tells the game flows in the next frame that the mouse is
// over it. A flag is written only when its part is drawn.
#include "engine/qv_engine.h"
#include "engine/u_input.h"
#include "game/u_Machine.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "render/u_RenderHelpers.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t SoundHold = 15;
// Keys 0..4 are the lever machine's reel keys (hold flags Hover[19..23]).
constexpr int LeverKeysMax = 5;
// Indices into the KeyX and KeyY tables. Index 7 serves two families: the lever machine draws its
// start key there, the disc machine the key of its running lights.
constexpr int KeyRisk = 5, KeyRisk2 = 6, KeyStartOrExtra = 7, KeyBet = 8;

// The blink of keys and lamps: 200 ms on, 200 ms off.
bool BlinkOn() { return (FrameTick / 200) % 2 == 0; }

// A key whose X and Y both lie within 0.01 of zero counts as not placed. Z cannot tell, because
// all keys share the one KeyZ.
bool KeyPlaced(int i) { return std::fabs(Machine.KeyX[i]) > 0.01f || std::fabs(Machine.KeyY[i]) > 0.01f; }

// Draws key i of Slot in its cell; the pick result, false when the key is
// not placed or its slot is empty.
bool DrawKey(int Slot, int i, float ScaleU, float ScaleV, float OffsetU, float OffsetV, bool &Drawn) {
  // A false result can mean "not drawn" or "drawn but not hit". Drawn separates the two, so that
  // callers can leave a hover flag alone in the first case.
  Drawn = false;
  if (!KeyPlaced(i)) return false;
  SetTextureCell(ScaleU, ScaleV, OffsetU, OffsetV);
  Drawn = SlotModel(Slot) != nullptr;
  // The pick has to follow this draw directly: several keys share one mesh, and it is tested where
  // it was last placed.
  DrawSlotAt(Slot, Machine.KeyX[i], Machine.KeyY[i], Machine.KeyZ, false);
  return Drawn && PickSlot(Slot);
}

// A key whose hover flag is Flag: written only when the key is drawn.
void DrawHoverKey(int Slot, int i, float ScaleU, float ScaleV, float OffsetU, float OffsetV, uint8_t &Flag) {
  bool Drawn;
  const bool Hit = DrawKey(Slot, i, ScaleU, ScaleV, OffsetU, OffsetV, Drawn);
  if (Drawn) Flag = Hit ? 1 : 0;
}

// The risk key(s) of both families: lit by the position on the ladder.
void DrawRiskKeys(float LitU, float UnlitU, bool FirstLit, bool SecondLit) {
  TMachine &M = Machine;
  // Both risk keys use the same mesh and the same V; lit and unlit differ in U alone.
  DrawHoverKey(SlotRiskKey, KeyRisk, 0.1875f, 0.1875f, FirstLit ? LitU : UnlitU, 0.810546875f, M.Hover[5]);
  if (M.HasTwoRiskKeys)
    DrawHoverKey(SlotRiskKey, KeyRisk2, 0.1875f, 0.1875f, SecondLit ? LitU : UnlitU, 0.810546875f,
                 M.Hover[6]);
}

// The lower half of the ladder holds the position (two risk keys).
bool LowerHalf() { return std::abs(int(Machine.RiskPos)) <= int(Machine.RiskSteps) / 2; }

// Either of the buttons 0 and 1 counts; without an engine or its input no button is down.
bool MouseButtonDown() {
  TQVInputEngine *In = Engine ? Engine->InputEngine : nullptr;
  return In && (In->IsMouseButtonDown(0) || In->IsMouseButtonDown(1));
}

} // namespace

// Draws and picks the reel keys, toggles holds on a click, then adds the risk, start and bet keys
// where the machine has them. The hold count is taken before the loop, so a hold changed by a
// click affects the lamps from the next frame on.
void TMainGame::RenderLeverKeys() {
  TMachine &M = Machine;
  const int Count = std::min<int>(M.KeyCount, LeverKeysMax);
  bool q = false;
  if (M.HoldKeys) {
    int Unheld = 0;
    for (int i = 0; i < Count; ++i)
      if (M.Hover[19 + i] == 0) ++Unheld;
    // With exactly one reel unheld the invitation to hold stops blinking, because holding that
    // last one would clear the whole set below. Holds 1, 1, 0 give Unheld = 1 and q = false.
    // Without HoldKeys q stays false too.
    q = Unheld != 1;
  }
  const bool Blink = BlinkOn();
  for (int i = 0; i < Count; ++i) {
    // Phase 105 lights all reel keys. Otherwise a changed bet darkens them unless holds survive
    // the change; a held key is then lit steadily, and an unheld one blinks while holds are
    // allowed before phase 30.
    const bool Lit = M.Phase == 105 || ((M.BetStep == M.PrevBetStep || M.HoldsSurviveBetChange) &&
                                        (M.Hover[19 + i] || (Blink && M.HoldsAllowed && q && M.Phase < 30)));
    bool Drawn;
    const bool Hit =
        DrawKey(SlotKey, i, 0.1875f, 0.1875f, Lit ? 0.1953125f : 0.001953125f, 0.810546875f, Drawn);
    if (!Drawn) continue;
    M.Hover[i] = Hit ? 1 : 0;
    if (!Hit) continue;
    // A click counts in phases below 10 and while MouseLatch is clear; the latch is read here but
    // not set.
    if (!MouseLatch && M.Phase < 10 && M.HoldsAllowed && MouseButtonDown()) {
      M.Hover[19 + i] = M.Hover[19 + i] ? 0 : 1;
      PlayGameSound(SoundHold);
    }
  }
  // Holding all reels would leave nothing to spin, so a full set is dropped: with three keys, 1,
  // 1, 1 becomes 0, 0, 0.
  if (M.HoldKeys && Count > 0) {
    bool AllHeld = true;
    for (int i = 0; i < Count; ++i)
      if (M.Hover[19 + i] == 0) AllHeld = false;
    if (AllHeld)
      for (int i = 0; i < Count; ++i)
        M.Hover[19 + i] = 0;
  }
  if (M.HasRiskLadder) {
    if (M.HasTwoRiskKeys) {
      // Negative positions light one of the two keys, chosen by the half. With 10 steps, -5 lights
      // the first key and -6 the second.
      const bool q2 = LowerHalf();
      DrawRiskKeys(0.58203125f, 0.388671875f, M.RiskPos < 0 && q2, M.RiskPos < 0 && !q2);
    } else {
      DrawRiskKeys(0.58203125f, 0.388671875f, M.RiskKeyOneSide ? M.RiskPos > 0 : M.RiskPos != 0, false);
    }
  }
  if (M.HasStartKey) {
    // The test uses the credit on display, which must cover the whole bet; the bet key below needs
    // just some credit.
    const bool Lit = M.Phase == 5 && M.DisplayedCredit >= M.Bet;
    DrawHoverKey(SlotRiskKey, KeyStartOrExtra, 0.18640625f, 0.18640625f, Lit ? 0.19585937f : 0.0025f,
                 0.06304687f, M.Hover[7]);
  }
  if (M.HasCreditDisplay) {
    const bool Lit = M.Phase == 5 && M.DisplayedCredit > 0;
    DrawHoverKey(SlotRiskKey, KeyBet, 0.18640625f, 0.18640625f, Lit ? 0.19585937f : 0.0025f, 0.25640625f,
                 M.HoverBetCoin);
  }
}

void TMainGame::RenderNudge() {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  // The end key and the arrows share this state, so they blink in step.
  const bool Active = BlinkOn() && N.NudgesLeft > 0 && N.Nudging;
  if (!N.WinEndsNudging) {
    SetTextureCell(0.1875f, 0.1875f, 0.44921875f, Active ? 0.1953125f : 0.001953125f);
    // Entry 0 of the NudgeLamp tables places the end key. The counting lamps start at entry 1,
    // which is why the loop below runs from 1 to Lamps inclusive.
    DrawSlotAt(SlotEndNudge, N.NudgeLampX[0], N.NudgeLampY[0], N.NudgeLampZ[0], false);
    if (SlotModel(SlotEndNudge)) M.Hover[8] = PickSlot(SlotEndNudge) ? 1 : 0;
  }
  const int Lamps = std::min<int>(N.NudgeMax, 15);
  // Phase 44 shows its own counter instead of the nudges left. A count of 3 lights lamps 1 to 3.
  const int Shown = M.Phase == 44 ? N.NudgesShown : N.NudgesLeft;
  for (int i = 1; i <= Lamps; ++i) {
    SetTextureCell(0.08289062f, 0.08289062f, 0.8950781f, i <= Shown ? 0.09039062f : 0.0025f);
    DrawSlotAt(SlotNudgeLamp, N.NudgeLampX[i], N.NudgeLampY[i], N.NudgeLampZ[i], false);
  }
  const int Reels = std::min<int>(M.ReelCount, 5);
  for (int i = 0; i < Reels; ++i) {
    SetTextureCell(0.18640625f, 0.18640625f, 0.44976562f, Active ? 0.81109375f : 0.6196875f);
    // An X within 0.1 of zero means that this reel has no such arrow, and its flag keeps its
    // value. Up arrows report in Hover[9..13], down arrows in Hover[14..18].
    if (std::fabs(N.NudgeUpX[i]) > 0.1f && SlotModel(SlotNudgeUp)) {
      DrawSlotAt(SlotNudgeUp, N.NudgeUpX[i], N.NudgeUpY[i], N.NudgeUpZ[i], false);
      M.Hover[9 + i] = PickSlot(SlotNudgeUp) ? 1 : 0;
    }
    if (std::fabs(N.NudgeDownX[i]) > 0.1f && SlotModel(SlotNudgeDown)) {
      DrawSlotAt(SlotNudgeDown, N.NudgeDownX[i], N.NudgeDownY[i], N.NudgeDownZ[i], false);
      M.Hover[14 + i] = PickSlot(SlotNudgeDown) ? 1 : 0;
    }
  }
}

// Hover[0..2] stand for discs here, not for keys: KeyCount decides how the three discs are spread
// over the keys, and a shared key reports for several discs.
void TMainGame::RenderDiscKeys() {
  TMachine &M = Machine;
  const uint8_t *S = M.ReelStoppable;
  bool Drawn;
  switch (M.KeyCount) {
  case 1: {
    // The flags are cleared even if the key is not drawn, then set for the discs that can be
    // stopped. With S = 0, 1, 1 a hit gives Hover = 0, 1, 1.
    M.Hover[0] = M.Hover[1] = M.Hover[2] = 0;
    const bool Lit = S[0] || S[1] || S[2];
    if (DrawKey(SlotKey, 0, 0.23046875f, 0.15234375f, 0.001953125f, Lit ? 0.158203125f : 0.001953125f, Drawn))
      for (int r = 0; r < 3; ++r)
        if (S[r]) M.Hover[r] = 1;
    break;
  }
  case 2: {
    DrawHoverKey(SlotKey, 0, 0.23046875f, 0.15234375f, 0.001953125f, S[0] ? 0.158203125f : 0.001953125f,
                 M.Hover[0]);
    const bool Lit = S[1] || S[2];
    const bool Hit =
        DrawKey(SlotKey, 1, 0.23046875f, 0.15234375f, 0.001953125f, Lit ? 0.470703125f : 0.314453125f, Drawn);
    // The second key reports for discs 1 and 2 alike, whichever of them can still be stopped.
    if (Drawn) M.Hover[1] = M.Hover[2] = Hit ? 1 : 0;
    break;
  }
  case 3:
    DrawHoverKey(SlotKey, 0, 0.23046875f, 0.15234375f, 0.001953125f, S[0] ? 0.158203125f : 0.001953125f,
                 M.Hover[0]);
    for (int r = 1; r < 3; ++r)
      DrawHoverKey(SlotKey, r, 0.23046875f, 0.15234375f, 0.001953125f, S[r] ? 0.470703125f : 0.314453125f,
                   M.Hover[r]);
    break;
  default:
    break;
  }
  if (M.HasRiskLadder) {
    // The one-sided key lights on negative positions here, whereas on the lever machine it lights
    // on positive ones.
    const bool Side = M.RiskKeyOneSide ? M.RiskPos < 0 : M.RiskPos != 0;
    if (M.HasTwoRiskKeys) {
      const bool q = LowerHalf();
      DrawRiskKeys(0.1953125f, 0.001953125f, q && Side, !q && Side);
    } else {
      DrawRiskKeys(0.1953125f, 0.001953125f, Side, false);
    }
  }
  if (M.HasRunningLights) {
    const bool Lit = M.RunLightRunning == 255;
    DrawHoverKey(SlotRiskKey, KeyStartOrExtra, 0.1875f, 0.1875f, Lit ? 0.58203125f : 0.388671875f,
                 0.810546875f, M.Hover[7]);
  }
}

void TMainGame::RenderWinPlanPanel() {
  TMachine &M = Machine;
  const int Count = std::min<int>(M.WinPlanLampCount, 40);
  // From 22 lamps on, the cells are half as wide, still seven to a row. In the wide layout lamp 9
  // has c = 2 and r = 1, so its U is 0.23828125 + 2 * 0.10546875 = 0.44921875.
  const bool Narrow = M.WinPlanLampCount >= 22;
  for (int i = 0; i < Count; ++i) {
    const int c = i % 7, r = i / 7;
    const bool Lit = M.WinPlanLampLit[i] != 0;
    if (Narrow)
      SetTextureCell(0.052734375f, 0.1015625f, 0.23828125f + float(c) * 0.052734375f,
                     float(r) * 0.10546875f + (Lit ? 0.322265625f : 0.00390625f));
    else
      SetTextureCell(0.10546875f, 0.10546875f, 0.23828125f + float(c) * 0.10546875f,
                     float(r) * 0.10546875f + (Lit ? 0.3203125f : 0.001953125f));
    // Shapes above 2 fall back to 2, which keeps the slot within the three that start at
    // SlotWinPlan9.
    const int Shape = std::min<int>(M.WinPlanLampShape[i], 2);
    DrawSlotAt(SlotWinPlan9 + Shape, M.WinPlanLampX[i], M.WinPlanLampY[i], M.WinPlanLampZ,
               M.LampTextureAlpha != 0);
  }
}

void TMainGame::RenderSeriesLamps() {
  TMachine &M = Machine;
  if (!M.HasSpecialGames) return;
  // The limit of 12 also protects UpperV, which has rows for lamps 9 to 11 alone.
  const int Count = std::min<int>(M.SeriesLampCount, 12);
  static const float UpperV[3][2] = {
      {0.001953125f, 0.111328125f}, {0.220703125f, 0.330078125f}, {0.439453125f, 0.548828125f}};
  for (int i = 0; i < Count; ++i) {
    const bool Lit = M.SeriesLampLit[i] != 0;
    // The first nine lamps take their row from the index and their column from the lit state,
    // 112/1024 apart: lamp 2 starts at V = 226/1024. The last three share one column, where lit
    // and unlit differ in V.
    if (i < 9)
      SetTextureCell(0.10546875f, 0.10546875f, Lit ? 0.595703125f : 0.814453125f,
                     float(2 + 112 * i) / 1024.0f);
    else
      SetTextureCell(0.10546875f, 0.10546875f, 0.705078125f, UpperV[i - 9][Lit ? 0 : 1]);
    DrawSlotAt(SlotSeriesLamp, M.SeriesLampX[i], M.SeriesLampY[i], M.SeriesLampZ, false);
  }
}

void TMainGame::RenderRunLights() {
  TMachine &M = Machine;
  const float *C = M.RunLightCells;
  const int Count = std::min<int>(M.RunLightCount, 14);
  // Lamps from index s on use the second pair of columns and count rows from 0 again. With s = 7,
  // lamp 9 takes row 2, so V is C[2] + 2 * C[4]. C[2] serves both as the first lit U and as the V
  // of row 0.
  const int s = M.RunLightRowSplit;
  for (int i = 0; i < Count; ++i) {
    // One lamp at most is lit; an index outside the drawn range leaves all dark.
    const bool Lit = i == int(M.RunLightLit);
    if (i < s)
      SetTextureCell(C[0], C[1], Lit ? C[2] : C[3], C[2] + float(i) * C[4]);
    else
      SetTextureCell(C[0], C[1], Lit ? C[5] : C[6], C[2] + float(i - s) * C[4]);
    DrawSlotAt(SlotRunLight, M.RunLightX[i], M.RunLightY[i], M.RunLightZ, M.RoomTextureAlpha != 0);
  }
}

void TMainGame::RenderRiskLadder() {
  TMachine &M = Machine;
  const float *C = M.RiskLampCells;
  const int Count = std::min<int>(M.RiskSteps, 24);
  // The half is taken from the full RiskSteps, not from the capped Count, so it agrees with
  // LowerHalf.
  const int h = M.RiskSteps / 2;
  const int Pos = M.RiskPos, AbsPos = std::abs(Pos);
  const bool q = AbsPos <= h;
  for (int i = 0; i < Count; ++i) {
    // Lamp i stands for position i + 1 here, but for i + 2 while gambling in phase 105. Position 4
    // thus lights lamp 3 in the first case and lamp 2, one step below, in the second.
    const bool Blinking = M.RiskPayout > 0 && Pos == i + 1 && M.RiskBlinks > 0;
    const bool Gambling = AbsPos == i + 2 && M.Phase == 105;
    if (i < h) {
      const bool Lit = Blinking || (q && M.RiskValue[0] == 0 && Pos < 0 && i == 0) || Gambling;
      SetTextureCell(C[0], C[1], Lit ? C[2] : C[3], C[2] + float(i) * C[4]);
    } else {
      // When RiskValue[0] is 0, a negative position lights the first lamp of its half. With 10
      // steps, -3 lights lamp 0 and -7 lights lamp 5.
      const bool Lit = Blinking || (!q && M.RiskValue[0] == 0 && Pos < 0 && i == h) || Gambling;
      SetTextureCell(C[0], C[1], Lit ? C[5] : C[6], C[2] + float(i - h) * C[4]);
    }
    DrawSlotAt(SlotRiskLamp, M.RiskLampX[i], M.RiskLampY[i], M.RiskLampZ[i], M.RiskLampTextureAlpha != 0);
  }
}
