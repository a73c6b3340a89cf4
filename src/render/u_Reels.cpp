// Reels and discs: the lever machine's reels, the disc machine's three
// discs and the disc machine's reels in three or five windows. Every
// spinning carrier turns at one shared angle and shows the blurred cell of
// its strip; a standing one shows the sharp cell at its stop angle plus the
// damped swing of its stop. In the likelihood calculation the carriers are
// picked so that clicks can step them.
#include "engine/qv_engine.h"
#include "game/u_Machine.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "render/u_RenderHelpers.h"
#include "shell/variables/u_Variables.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float DegToRad = Pi / 180.0f;
// The shared spin angle starts again from 0 beyond this (radians).
constexpr float SpinAngleLimit = 25000.0f;
// A frame's swing step is taken in at most this many quarter turns.
constexpr int MaxSwingParts = 64;

float FrameSeconds() { return Engine ? Engine->FrameTime : 0.0f; }

// The shared spin of every running carrier; one renderer advances it once
// per frame.
void AdvanceSpin() {
  TMachine &M = Machine;
  M.SpinAngle += float(M.SpinSpeed) * FrameSeconds();
  if (M.SpinAngle > SpinAngleLimit || M.SpinAngle < -SpinAngleLimit || !std::isfinite(M.SpinAngle))
    M.SpinAngle = 0;
}

bool InLikelihood() { return GameState == GameStateLikelihood; }

void ClearCarrierHovers() {
  for (int i = 25; i <= 29; ++i)
    Machine.Hover[i] = 0;
}

// Draws one carrier of Slot and, in the likelihood calculation, sets its
// hover flag when the mouse ray hits it.
void DrawCarrier(int Slot, int Position, float RotX, float RotZ, int HoverId) {
  TMachine &M = Machine;
  if (!SlotModel(Slot)) return;
  D3DMATRIX W;
  BuildWorldMatrix(W, M.ReelX[Position], M.ReelY[Position], M.ReelZ[Position], RotX, 0, RotZ);
  DrawSlot(Slot, W, false);
  if (InLikelihood() && PickSlot(Slot)) M.Hover[HoverId] = 1;
}

bool Swinging(int Reel) { return ReelMotion[Reel].SwingsLeft >= 1; }

} // namespace

float TMainGame::ReelBounce(uint8_t Reel) {
  if (Reel > 4) return 0;
  TReelMotion &R = ReelMotion[Reel];
  // A swing that cannot be computed (no damping to divide by, an amplitude
  // of 0 to divide by, or values that are not finite) ends at once.
  if (!(R.SwingDamping > 0) || R.SwingAmplitude == 0 || !std::isfinite(R.SwingAmplitude) ||
      !std::isfinite(R.SwingSpeed) || !std::isfinite(R.SwingPhase)) {
    R.SwingsLeft = 0;
    R.SwingSine = 0;
    return 0;
  }
  // The phase advances by this frame's step. A step of a half turn or more
  // would jump over changes of side (a whole turn per frame would never
  // end the swing), so long steps are taken in parts of at most a quarter
  // turn; a swing too fast for that ends at once.
  const float Step = R.SwingSpeed / R.SwingAmplitude * FrameSeconds() * 100.0f;
  const float Parts = std::ceil(std::fabs(Step) / 90.0f);
  if (!std::isfinite(Step) || Parts > float(MaxSwingParts)) {
    R.SwingsLeft = 0;
    R.SwingSine = 0;
    return 0;
  }
  const int n = std::max(1, int(Parts));
  for (int k = 0; k < n && R.SwingsLeft >= 1; ++k) {
    R.SwingPhase += Step / float(n);
    if (R.SwingPhase > 360.0f) R.SwingPhase -= 360.0f;
    if (R.SwingPhase < -360.0f) R.SwingPhase += 360.0f;
    const float Old = R.SwingSine;
    R.SwingSine = std::sin(R.SwingPhase * DegToRad);
    if ((Old <= 0 && R.SwingSine > 0) || (Old >= 0 && R.SwingSine < 0)) {
      R.SwingAmplitude /= R.SwingDamping;
      R.SwingsLeft -= 1;
      if (R.StopThreshold >= R.SwingAmplitude || !std::isfinite(R.SwingAmplitude)) R.SwingsLeft = 0;
    }
  }
  if (R.SwingsLeft == 0) R.SwingSine = 0;
  float Result = R.SwingSine * R.SwingAmplitude * float(R.SwingDirection);
  if (!R.SignedSwing) {
    Result = R.StartPhase >= 0 ? std::fabs(Result) * float(R.SwingDirection)
                               : -std::fabs(Result) * float(R.SwingDirection);
  }
  return std::isfinite(Result) ? Result : 0.0f;
}

void TMainGame::RenderLeverReels() {
  TMachine &M = Machine;
  AdvanceSpin();
  if (InLikelihood()) ClearCarrierHovers();
  const int Count = M.ReelCount > 3 ? (M.ReelCount == 5 ? 5 : 4) : 3;
  for (int i = 0; i < Count; ++i) {
    float RotX;
    if (M.ReelSpinning[i]) {
      RotX = M.SpinAngle;
    } else if (Swinging(i)) {
      RotX = M.ReelAngle[i] - M.StopAngleOffset + ReelBounce(uint8_t(i)) * DegToRad;
    } else if (NudgeSetup.NudgeMoving[i] != 0) {
      RotX = M.ReelAngle[i] - M.StopAngleOffset + NudgeSetup.NudgeAnimAngle[i] * DegToRad;
    } else {
      RotX = M.ReelAngle[i] - M.StopAngleOffset;
    }
    const float Row = M.ReelSpinning[i] ? 255.0f / 512.0f : 0.0f;
    SetTextureCell(63.0f / 64.0f, 51.0f / 512.0f, 0.0f, Row + float(i) * 51.0f / 512.0f);
    DrawCarrier(SlotReel, i, RotX, M.ReelTilt, 25 + i);
  }
}

void TMainGame::RenderDiscs() {
  TMachine &M = Machine;
  AdvanceSpin();
  if (InLikelihood()) ClearCarrierHovers();
  // Sharp and blurred cells of the left, middle and right disc.
  struct TDiscCell {
    float Sharp[4], Blurred[4];
  };
  static const TDiscCell Cells[3] = {
      {{0.5f, 0.5f, 0.0f, 0.0f}, {255 / 1024.0f, 255 / 1024.0f, 513 / 1024.0f, 513 / 1024.0f}},
      {{0.5f, 0.5f, 0.0f, 0.5f}, {255 / 1024.0f, 257 / 1024.0f, 513 / 1024.0f, 767 / 1024.0f}},
      {{0.5f, 0.5f, 0.5f, 0.0f}, {257 / 1024.0f, 255 / 1024.0f, 767 / 1024.0f, 513 / 1024.0f}}};
  static const int Order[3] = {1, 0, 2};
  const int Count = M.ReelWindows >= 2 ? 3 : 1;
  for (int n = 0; n < Count; ++n) {
    const int r = Order[n];
    float RotZ;
    if (M.ReelSpinning[r]) {
      RotZ = -M.SpinAngle;
    } else if (Swinging(r) && M.Phase >= 50) {
      RotZ = M.ReelAngle[r] + ReelBounce(uint8_t(r)) * DegToRad;
    } else {
      RotZ = M.ReelAngle[r];
    }
    const float *C = M.ReelSpinning[r] ? Cells[r].Blurred : Cells[r].Sharp;
    SetTextureCell(C[0], C[1], C[2], C[3]);
    DrawCarrier(SlotDisc, r, 0.0f, RotZ, 25 + r);
  }
}

void TMainGame::RenderDiscReels() {
  TMachine &M = Machine;
  AdvanceSpin();
  if (InLikelihood()) ClearCarrierHovers();
  // Per window: its reel, and the offsets V of the sharp and the blurred
  // cell upright and tilted.
  struct TWindow {
    int Reel;
    float UprightSharp, UprightBlurred, TiltedSharp, TiltedBlurred;
  };
  static const TWindow Windows[5] = {{0, 1 / 512.0f, 0.5f, 0.0f, 155 / 256.0f},
                                     {0, 31 / 256.0f, 341 / 512.0f, 31 / 256.0f, 341 / 512.0f},
                                     {1, 43 / 256.0f, 341 / 512.0f, 31 / 128.0f, 93 / 128.0f},
                                     {2, 171 / 512.0f, 213 / 256.0f, 93 / 256.0f, 403 / 512.0f},
                                     {2, 31 / 64.0f, 217 / 256.0f, 31 / 64.0f, 217 / 256.0f}};
  const uint8_t W = M.ReelWindows;
  const bool Shown[5] = {true, W == 5, W > 2, W > 2, W == 5};
  const int HoverIds[5] = {25, 26, W == 3 ? 26 : 27, W == 3 ? 27 : 28, 29};
  for (int w = 0; w < 5; ++w) {
    if (!Shown[w]) continue;
    const TWindow &Win = Windows[w];
    const int r = Win.Reel;
    float RotX;
    if (M.ReelSpinning[r]) {
      RotX = M.SpinAngle;
    } else if (Swinging(r) && M.Phase >= 50) {
      RotX = M.ReelAngle[r] - M.StopAngleOffset + ReelBounce(uint8_t(r)) * DegToRad;
    } else {
      RotX = M.ReelAngle[r] - M.StopAngleOffset;
    }
    // Windows 2 and 5 exist only on tilted machines and always take the
    // tilted cells.
    const bool Tilted = M.ReelTilt != 0 || w == 1 || w == 4;
    const bool Blurred = M.ReelSpinning[r] != 0;
    if (!Tilted)
      SetTextureCell(63 / 64.0f, 83 / 512.0f, 0.0f, Blurred ? Win.UprightBlurred : Win.UprightSharp);
    else if (!Blurred)
      SetTextureCell(125 / 128.0f, 31 / 256.0f, 0.0f, Win.TiltedSharp);
    else
      SetTextureCell(125 / 256.0f, 31 / 512.0f, 0.0f, Win.TiltedBlurred);
    DrawCarrier(SlotReel, w, RotX, M.ReelTilt, HoverIds[w]);
  }
  // The two windows of reels 0 and 2 report as their reel. Only five
  // windows have ids to fold, and only the picking of this frame is folded
  // (outside the likelihood calculation the flags keep their values).
  if (M.PanelLayout == 2 && W == 5 && InLikelihood()) {
    uint8_t *H = M.Hover;
    if (H[26]) H[25] = 1;
    if (H[27]) {
      H[26] = 1;
      H[25] = H[27] = H[28] = H[29] = 0;
    } else {
      H[26] = 0;
    }
    H[27] = (H[28] || H[29]) ? 1 : 0;
    H[28] = 0;
    H[29] = 0;
  }
}
