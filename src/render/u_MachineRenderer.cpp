/*
 * Draws a frame of the machine and supplies the helpers its part renderers share: texture cells,
 * lights, model slots and picking. RenderMachine follows either the lever or the disc sequence,
 * setting texture, light and cell mode before the calls that depend on them. This state lives in
 * the device and carries over from step to step, so moving a call changes what later parts are
 * drawn with. Parts are drawn through DrawSlot, which leaves its matrix on the model, and PickSlot
 * tests the mouse ray against that last placement.
 */
#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "render/u_RenderHelpers.h"
#include "shell/variables/u_Variables.h"

namespace {

IDirect3DDevice8 *Device() { return Engine ? Engine->Device : nullptr; }

D3DMATRIX MakeIdentity() {
  D3DXMATRIX M;
  D3DXMatrixIdentity(&M);
  return M;
}
// Built during static initialisation, so static initialisers in other source files must not rely
// on it.
const D3DMATRIX Identity = MakeIdentity();

// Takes ambient before diffuse, while the engine call wants diffuse first; mind the order when
// adding a light.
void SetLight(const D3DVECTOR &Direction, const D3DCOLORVALUE &Ambient, const D3DCOLORVALUE &Diffuse) {
  if (!Engine) return;
  Engine->SetDirectionalLight(Diffuse, Ambient, MakeColorValue(0, 0, 0, 0), Direction, 0, 0);
}

void Bind(const TQVTexture &T) {
  if (Engine) Engine->BindTexture(0, T);
}

// Stage 1 stays on for all later draws until SphereOff is called.
void SphereOn(const TQVTexture &T) {
  if (!Engine) return;
  Engine->BindTexture(1, T);
  Engine->SetSphereMapping(1, Identity, 1);
}

void SphereOff() {
  if (Engine) Engine->DisableTextureStage(1);
}

bool InMenus() { return GameState == GameStateMenus; }

// The cell of the bet coin: column and row of the coin atlas.
void BetCoinCell(uint8_t &Column, uint8_t &Row) {
  const TMachine &M = Machine;
  // This cell stands for machines with a credit display and for bet steps outside 1 to 8. Steps 1
  // to 4 fill row 0 and steps 5 to 8 row 1, so step 6 gives column 1, row 1.
  Column = 2, Row = 0;
  if (M.HasCreditDisplay) return;
  if (M.BetStep >= 1 && M.BetStep <= 4) {
    Column = uint8_t(M.BetStep - 1);
  } else if (M.BetStep >= 5 && M.BetStep <= 8) {
    Column = uint8_t(M.BetStep - 5);
    Row = 1;
  }
}

} // namespace

const D3DMATRIX &IdentityMatrix() { return Identity; }

void SetTextureCell(float ScaleU, float ScaleV, float OffsetU, float OffsetV) {
  IDirect3DDevice8 *D = Device();
  if (!D) return;
  D3DMATRIX M = Identity;
  M._11 = ScaleU;
  M._22 = ScaleV;
  // With two texture coordinates Direct3D takes the shift from the third row, not from the fourth
  // as for positions. The matrix has an effect only while SetTextureCells is on.
  M._31 = OffsetU;
  M._32 = OffsetV;
  D->SetTransform(D3DTS_TEXTURE0, &M);
}

void SetTextureCells(bool On) {
  if (IDirect3DDevice8 *D = Device())
    D->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, On ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
}

// Null stands for an index out of range, an empty slot and a model not yet loaded alike, so
// callers can use it as the test for "will be drawn".
TQVModel *SlotModel(int Slot) {
  if (Slot < 0 || Slot >= MachineModelSlots) return nullptr;
  TQVModel *M = MachineModels[Slot];
  return M && M->Loaded ? M : nullptr;
}

void DrawSlot(int Slot, const D3DMATRIX &Matrix, bool Blend) {
  TQVModel *M = SlotModel(Slot);
  if (!M) return;
  M->SetMatrix(Matrix);
  M->Draw(Blend);
}

void DrawSlotAt(int Slot, float X, float Y, float Z, bool Blend) {
  D3DMATRIX T = Identity;
  T._41 = X;
  T._42 = Y;
  T._43 = Z;
  DrawSlot(Slot, T, Blend);
}

namespace {

// False when the line of Ray misses every object's bounding sphere in the
// objects' current placement, so that no triangle can be hit.
bool MayHit(int Slot, const TQVModel &M, const TPickRay &Ray) {
  const std::vector<TObjectBounds> &Bounds = MachineModelBounds[Slot];
  // Without one sphere per object nothing can be ruled out, so the full pick decides.
  if (Bounds.size() != M.Objects.size()) return true;
  const D3DVECTOR &D = Ray.Direction;
  const double DD = double(D.x) * D.x + double(D.y) * D.y + double(D.z) * D.z;
  // A direction of length zero or with NaN gives no line to measure from; written this way the
  // test catches NaN as well.
  if (!(DD > 0) || !std::isfinite(DD)) return true;
  for (size_t i = 0; i < Bounds.size(); ++i) {
    const D3DMATRIX &W = M.Objects[i]->WorldMatrix;
    const D3DVECTOR &C = Bounds[i].Center;
    // The centre placed, and the radius by the longest axis of the placement.
    const double Cx = C.x * W._11 + C.y * W._21 + C.z * W._31 + W._41;
    const double Cy = C.x * W._12 + C.y * W._22 + C.z * W._32 + W._42;
    const double Cz = C.x * W._13 + C.y * W._23 + C.z * W._33 + W._43;
    double Scale = 0;
    for (int r = 0; r < 3; ++r)
      Scale = std::max(Scale, std::sqrt(double(W.m[r][0]) * W.m[r][0] + double(W.m[r][1]) * W.m[r][1] +
                                        double(W.m[r][2]) * W.m[r][2]));
    // The margin absorbs rounding: too large a sphere costs a needless full pick, too small a one
    // would lose a real hit. Radius 2 at scale 1 becomes 2.0021.
    const double R = Bounds[i].Radius * Scale * 1.001 + 1e-4;
    // Distance of the centre from the ray's line (both directions count).
    const double Px = Cx - Ray.Origin.x, Py = Cy - Ray.Origin.y, Pz = Cz - Ray.Origin.z;
    // Dividing by DD lets the direction have any length. From the origin along (0, 0, 2) to a
    // centre at (3, 0, 10), T = 20 / 4 = 5 and Dist2 = 9: radius 4 may be hit, radius 2 is missed.
    const double T = (Px * D.x + Py * D.y + Pz * D.z) / DD;
    const double Qx = Px - T * D.x, Qy = Py - T * D.y, Qz = Pz - T * D.z;
    const double Dist2 = Qx * Qx + Qy * Qy + Qz * Qz;
    if (!std::isfinite(Dist2) || Dist2 <= R * R) return true;
  }
  return false;
}

} // namespace

bool PickSlot(int Slot) {
  TQVModel *M = SlotModel(Slot);
  if (!M || !Engine) return false;
  // The sphere test comes first, so the triangles are tried only when a hit is possible.
  return MayHit(Slot, *M, Engine->PickRay) && M->Pick(Engine->PickRay);
}

// Same direction and diffuse as the fixed light, but with full instead of half ambient.
void SetReelLight() {
  SetLight(D3DVECTOR{2.3f, -45.9f, 30.2f}, MakeColorValue(1, 1, 1, 0), MakeColorValue(1, 1, 1, 0));
}

void SetFixedMachineLight() {
  SetLight(D3DVECTOR{2.3f, -45.9f, 30.2f}, MakeColorValue(0.5f, 0.5f, 0.5f, 0), MakeColorValue(1, 1, 1, 0));
}

void SetDefinitionMachineLight() {
  const TMachineLight &L = MachineLight;
  SetLight(D3DVECTOR{L.LightDirection[0], L.LightDirection[1], L.LightDirection[2]},
           MakeColorValue(L.LightAmbient.R, L.LightAmbient.G, L.LightAmbient.B, 0),
           MakeColorValue(L.LightDiffuse.R, L.LightDiffuse.G, L.LightDiffuse.B, 0));
}

void SetMachineLight() {
  if (InMenus())
    SetFixedMachineLight();
  else
    SetDefinitionMachineLight();
}

uint8_t AlphaByte(float Alpha) {
  // Infinity gives 0 here, not 255; finite values are rounded and clamped, so 300 gives 255.
  if (!std::isfinite(Alpha)) return 0;
  double R = std::nearbyint(double(Alpha));
  if (R < 0) return 0;
  if (R > 255) return 255;
  return uint8_t(R);
}

void TMainGame::SetBetCoinCell() {
  // Scale is Cell less twice Inset (0.22265625 - 0.005), which keeps a margin on both sides
  // against the neighbouring coins.
  constexpr float Cell = 57.0f / 256.0f, Scale = 0.21765625f, Inset = 0.0025f;
  uint8_t Column, Row;
  BetCoinCell(Column, Row);
  SetTextureCell(Scale, Scale, float(Column) * Cell + Inset, float(Row) * Cell + Inset);
}

void TMainGame::RenderMachine() {
  if (!Engine || !Engine->Device) return;
  TMachine &M = Machine;
  Engine->SetWorldMatrix(Identity);
  SetMaterialColor(255, 255, 255, 255);
  SetTextureCells(true);

  if (M.IsLeverMachine) {
    Bind(ReelStripTexture);
    SetReelLight();
    Engine->SetLighting(true);
    RenderLeverReels();

    SetMachineLight();
    Bind(LampTexture);
    if (M.KeyCount > 0) RenderLeverKeys();
    if (M.HasJackpotSign) RenderJackpot();
    if (NudgeSetup.NudgeMax > 0) RenderNudge();

    // The displays use the fixed light whatever the machine defines. Its own light is restored
    // afterwards, except in the menus, where the fixed one applies anyway.
    SetFixedMachineLight();
    if (M.HasCreditDisplay) {
      RenderLeverCreditDisplay();
      RenderBetDigits();
      if (M.JackpotMax > 0) RenderJackpotDigits();
    }
    if (!InMenus()) SetDefinitionMachineLight();
    // Room, back wall, body and glass are drawn with their plain texture coordinates; a cell left
    // on would shrink them to the last lamp's part of the texture.
    SetTextureCells(false);
    if (!InMenus()) {
      Bind(RoomTexture);
      RenderRoom();
    }
    if (M.HasBackWall) {
      SetFixedMachineLight();
      Bind(BackTexture);
      RenderBackWall();
      if (!InMenus()) SetDefinitionMachineLight();
    }
    if (M.HasEnvironmentMap) SphereOn(SphereTexture);
    Bind(GlassTexture);
    RenderLeverAndBody();
    if (M.HasEnvironmentMap) {
      // The second sphere texture stays bound past the glass, through the ladder and the coins,
      // until the SphereOff near the end of this branch.
      SphereOff();
      SphereOn(Sphere2Texture);
    }
    if (M.HasGlass) RenderGlass();
    SetTextureCells(true);
    if (M.HasCreditDisplay) RenderCoinInsert();
    if (M.HasRiskLadder) {
      Bind(RiskLampTexture);
      RenderRiskLadder();
    }
    Bind(LampTexture);
    // Must come after the ladder, which leaves the cell of its last lamp behind.
    SetBetCoinCell();
    SetFixedMachineLight();
    if (M.HasPlayCoin) RenderPlayCoin();
    if (M.HasTrayCoins) RenderTrayCoins();
    if (M.HasEnvironmentMap) SphereOff();
    if (!InMenus()) SetDefinitionMachineLight();
    SetTextureCells(false);
    return;
  }

  SetMachineLight();
  Engine->SetLighting(true);
  if (!M.DigitalCounters) {
    Bind(LampTexture);
    RenderCreditDrums();
    if (M.HasSpecialGames) {
      if (M.SingleCounterDrum)
        RenderCounterDrum();
      else
        RenderCounterDrumPair();
    }
  }
  Bind(ReelStripTexture);
  if (M.HasReels)
    RenderDiscReels();
  else
    RenderDiscs();
  // The reels or discs were drawn from the strip texture, so the lamp texture has to be bound
  // again for the keys.
  Bind(LampTexture);
  RenderDiscKeys();
  if (M.DigitalCounters) RenderDiscDigits();
  if (M.WinPlanLampCount > 0) RenderWinPlanPanel();
  Bind(GlassTexture);
  if (M.PanelLayout == 1) RenderRiskInfo();
  SetTextureCells(false);
  if (M.HasEnvironmentMap) SphereOn(SphereTexture);
  if (M.HasMoneyTray) RenderMoneyTray();
  RenderDiscBody();
  if (M.HasEnvironmentMap) SphereOff();
  Bind(BackTexture);
  RenderBackWall();
  Bind(GlassTexture);
  RenderGlass();
  SetTextureCells(true);
  RenderCoinInsert();
  // Series lamps and risk ladder share this texture; the running lights need another and are drawn
  // only along with a ladder.
  Bind(RiskLampTexture);
  RenderSeriesLamps();
  if (M.HasRiskLadder && M.RiskSteps > 0) {
    RenderRiskLadder();
    if (M.HasRunningLights) {
      Bind(RoomTexture);
      RenderRunLights();
    }
  }
  // Like the lever branch, this one ends with cells off, so later drawing starts from plain
  // coordinates.
  SetTextureCells(false);
  if (M.HasWallModel && MenuPage != PageMachine) RenderWallBackground();
}
