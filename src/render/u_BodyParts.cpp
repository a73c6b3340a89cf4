/*
 * Draws the machine's body, its coins and the room around it from the global Machine state, and
 * writes the mouse hover flags back into it. PickSlot is given a slot but no position, so it is
 * called right after the draw of the copy it asks about. Texture cells and material colours are
 * set just before the draws that use them.
 */
#include <cmath>
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "frontend/kit/u_Effects.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "render/u_RenderHelpers.h"
#include "shell/variables/u_Variables.h"

namespace {

// The cash-out keys answer the mouse only with the camera turned far
// enough to the side.
bool CashoutFacing() { return std::fabs(CameraYaw) >= float(Machine.CashoutYawLimit); }

// Coin slot 0, and coin slot 1 when it exists; either hit sets
// HoverCoinSlot.
void CoinSlots() {
  TMachine &M = Machine;
  M.HoverCoinSlot = 0;
  for (int j = 0; j < 2; ++j) {
    // A z within 1 of zero means there is no second slot. The negated comparison also stops on
    // NaN.
    if (j == 1 && !(std::fabs(M.CoinSlotZ[1]) > 1)) break;
    DrawSlotAt(SlotCoinSlot, M.CoinSlotX[j], M.CoinSlotY[j], M.CoinSlotZ[j], false);
    if (PickSlot(SlotCoinSlot)) M.HoverCoinSlot = 1;
  }
}

// Cash-out key 0, and key 1 when its z is above 0. FirstPickable: key 0
// may be hovered.
void CashoutKeys(bool FirstPickable) {
  TMachine &M = Machine;
  M.HoverCashout = 0;
  for (int j = 0; j < 2; ++j) {
    if (j == 1 && !(M.CashoutZ[1] > 0)) break;
    DrawSlotAt(SlotCashout, M.CashoutX[j], M.CashoutY[j], M.CashoutZ[j], false);
    // FirstPickable holds back key 0 only. The flag is set but never cleared in the loop, so a
    // miss on key 1 keeps a hit on key 0.
    if ((j == 1 || FirstPickable) && CashoutFacing() && PickSlot(SlotCashout)) M.HoverCashout = 1;
  }
}

} // namespace

void TMainGame::RenderLeverAndBody() {
  TMachine &M = Machine;
  M.HoverLever = 0;
  DrawSlot(SlotLever, IdentityMatrix(), false);
  if (PickSlot(SlotLever)) M.HoverLever = 1;
  DrawSlot(SlotCabinet, IdentityMatrix(), false);
  if (!M.HasCreditDisplay) return;
  CoinSlots();
  // With no credit shown, key 0 is still drawn but does not react to the mouse.
  CashoutKeys(M.DisplayedCredit > 0);
}

void TMainGame::RenderDiscBody() {
  CoinSlots();
  CashoutKeys(true);
  DrawSlot(SlotCabinet, IdentityMatrix(), false);
}

void TMainGame::RenderMoneyTray() {
  const TMachine &M = Machine;
  DrawSlotAt(SlotMoneyTray, M.TrayX, M.TrayY, M.TrayZ, false);
  // A tray off the centre gets a mirrored twin: x 40 is drawn at 40 and -40. Within 1 of the
  // centre the two would overlap, so one is drawn.
  if (std::fabs(M.TrayX) > 1) DrawSlotAt(SlotMoneyTray, -M.TrayX, M.TrayY, M.TrayZ, false);
}

void TMainGame::RenderRoom() { DrawSlot(SlotRoom, IdentityMatrix(), false); }

void TMainGame::RenderWallBackground() {
  if (!SlotModel(SlotWall)) return;
  if (Engine) Engine->BindTexture(0, BackgroundTexture);
  DrawSlot(SlotWall, IdentityMatrix(), false);
}

void TMainGame::RenderBackWall() {
  DrawSlotAt(SlotBackWall, 0, 0, Machine.BackWallZ, Machine.BackTextureAlpha != 0);
}

void TMainGame::RenderGlass() { DrawSlotAt(SlotGlass, 0, 0, Machine.GlassZ, Machine.GlassTextureAlpha != 0); }

void TMainGame::RenderRiskInfo() {
  const TMachine &M = Machine;
  // The width is 86/512, so the two panels use neighbouring cells: the left one starts at 265 and
  // the right one at 265 + 86 = 351.
  SetTextureCell(0.16796875f, 1.0f, 265.0f / 512.0f, 0.0f);
  DrawSlotAt(SlotRiskInfo, -56, 22, M.RiskInfoLeftZ, false);
  SetTextureCell(0.16796875f, 1.0f, 351.0f / 512.0f, 0.0f);
  DrawSlotAt(SlotRiskInfo, 56, 22, M.RiskInfoRightZ, false);
}

void TMainGame::RenderJackpot() {
  const TMachine &M = Machine;
  // Alternates every 150 ticks: lit for 0 to 149, unlit for 150 to 299. Unlit always shows the
  // basic cell, and a won jackpot goes before a new high score.
  const bool Lit = (FrameTick / 150) % 2 == 0;
  float V = 0.2446875f;
  if (M.JackpotWon && Lit)
    V = 0.3775f;
  else if (NewHiscore && M.Balance >= Hiscore && Lit)
    V = 0.31109375f;
  SetTextureCell(0.08289062f, 0.06140625f, 0.8950781f, V);
  DrawSlot(SlotJackpot, IdentityMatrix(), false);
}

void TMainGame::RenderPlayCoin() {
  TMachine &M = Machine;
  TQVModel *Coin = SlotModel(SlotPlayCoin);
  if (M.HasCreditDisplay) {
    // A value above 0.5 means the animation is running. It goes back to 0 after passing 100; the
    // isfinite test catches a NaN, which the comparison would miss.
    if (M.PlayCoinAnim > 0.5f) {
      M.PlayCoinAnim += (Engine ? Engine->FrameTime : 0) * 250.0f;
      if (M.PlayCoinAnim > 100 || !std::isfinite(M.PlayCoinAnim)) M.PlayCoinAnim = 0;
    } else {
      M.PlayCoinAnim = 0;
    }
    if (Coin) Coin->SetFrame(M.PlayCoinAnim);
    DrawSlot(SlotPlayCoin, IdentityMatrix(), false);
    return;
  }
  // Without a credit display the coin follows the lever in phases below 20, fades by PlayCoinAlpha
  // in phase 70 and is not drawn in the others.
  if (M.Phase < 20) {
    if (Coin) Coin->SetFrame(M.LeverAngle);
    DrawSlot(SlotPlayCoin, IdentityMatrix(), false);
  } else if (M.Phase == 70) {
    if (Coin) Coin->SetFrame(0);
    SetMaterialColor(255, 255, 255, AlphaByte(M.PlayCoinAlpha));
    DrawSlot(SlotPlayCoin, IdentityMatrix(), true);
    // Back to opaque white, so that the fade does not carry over to later draws.
    SetMaterialColor(255, 255, 255, 255);
  }
  if (M.Phase == 5)
    M.HoverBetCoin = PickSlot(SlotPlayCoin) ? 1 : 0;
  else
    M.HoverBetCoin = 0;
}

void TMainGame::RenderTrayCoins() {
  const TMachine &M = Machine;
  if (M.TrayCoins == 0) return;
  SetMaterialColor(255, 255, 255, AlphaByte(M.TrayCoinAlpha));
  if (M.HasCreditDisplay) SetTextureCell(0.21765625f, 0.21765625f, 0.67046875f, 0.0025f);
  const int Count = ClampByte(M.TrayCoins);
  D3DMATRIX W;
  for (int i = 1; i <= Count; ++i) {
    // Coins are numbered from 1 and stacked 0.5 apart: with a base of 10, coin 3 lies at 11.5.
    const float H = float(M.TrayCoinZBase) + 0.5f * float(i);
    if (!(H < float(M.TrayCoinZMax))) break; // every later coin lies higher
    BuildWorldMatrix(W, M.TrayCoinX[i], H, M.TrayCoinY[i], 0, M.TrayCoinAngle[i], 0);
    DrawSlot(SlotTrayCoin, W, true);
  }
}
