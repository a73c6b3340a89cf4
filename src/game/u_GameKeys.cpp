// The game keys of the three game states and the orbit camera: the end of
// the competition intro, Escape back to the machine page (the machine put
// to rest, its state and hiscore saved), SHIFT+I for the frame-rate line,
// and the camera keys and wheel, scaled by the frame time.
#include <cmath>
#include <string>
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_input.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "frontend/kit/u_MenuPages.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr uint8_t DikEscape = 1, DikSpace = 57, DikF9 = 67,
                  DikUp = 200, DikPrior = 201, DikLeft = 203, DikRight = 205, DikDown = 208, DikNext = 209;
constexpr double DegToRad = 3.14159265358979323846 / 180.0;


// Moves V toward 0 by Step without passing it.
float TowardZero(float V, float Step) {
  if (V > 0) return V - Step > 0 ? V - Step : 0;
  if (V < 0) return V + Step < 0 ? V + Step : 0;
  return V;
}

float WrapAngle(float V) {
  if (V > 180) V -= 360;
  if (V < -180) V += 360;
  return V;
}

// The machine at rest: nothing spins, counts, pays or waits, and the
// displays show what is booked.
void PutMachineToRest() {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  for (int k = 0; k < 5; ++k) M.ReelSpinning[k] = 0;
  M.Phase = 0;
  M.ForcedPayout = 0;
  M.LastWin = 0;
  M.TrayCoins = 0;
  N.Nudging = N.NudgesLeft = N.NudgesShown = 0;
  for (int k = 0; k < 5; ++k) {
    N.NudgeMoving[k] = 0;
    N.NudgeAnimAngle[k] = 0;
    N.NudgeTarget[k] = 0;
  }
  if (M.IsLeverMachine) {
    M.LeverAngle = 0;
    M.PlayCoinAnim = 0;
    for (int Slot : {SlotLever, SlotPlayCoin})
      if (MachineModels[Slot]) MachineModels[Slot]->SetFrame(0);
  }
  for (int i = 19; i <= 24; ++i) M.Hover[i] = 0;
  M.JackpotWon = 0;
  M.HoldsAllowed = 0;
  M.DisplayedCredit = M.Credit;
  M.DisplayedSpecialGames = M.SpecialGames;
  M.PendingSpecialGames = 0;
  M.PayingOut = 0;
  for (int i = 0; i <= 3; ++i) M.ReelStoppable[i] = 0;
  M.RiskPos = 0;
  M.RiskPayout = 0;
}

} // namespace

void TMainGame::HandleGameKeys() {
  TMachine &M = Machine;
  // 1. The poll of this frame.
  if (TQVInputEngine *In = EngineInput()) In->Update();

  // 2. SPACE ends the competition intro: the page is rebuilt over the
  // running game.
  if (CompetitionIntro && KeyHeld(DikSpace)) {
    CompetitionIntro = 0;
    HoveredLine = 1;
    TransitionKind = 0;
    MenuLines[1].Font = 0;
    if (MenuText) MenuText->BuildPage(true);
    if (M.IsLeverMachine) UpdateStatistics();
  }

  // 3. ESCAPE: back to the machine page.
  if (KeyHeld(DikEscape)) {
    if (SoundOn && MusicEngine)
      for (uint32_t Slot = 8; Slot <= LastMachineSound + 8; ++Slot) MusicEngine->StopSound(int32_t(Slot));
    PutMachineToRest();
    if (GameState != GameStateSimulation) {
      // A competition's credit is not the player's: the saved state returns.
      MachineStateFile(CompetitionOn != 0);
      LoadPresetFile();
    } else {
      // The simulation played the machine's credit, lamps and counters: the
      // saved state returns, as on the page's back line (the preset follows
      // in the simulation's frame).
      MachineStateFile(true);
    }
    if (NewCompetitionHiscore || (M.IsLeverMachine && NewHiscore)) {
      std::string Text;
      HiscoreFile(false, Text);
    }
    for (int k = 0; k < 3; ++k) ReelMotion[k].SwingsLeft = 0;
    GameState = GameStateMenus;
    PreviousMenuPage = MenuPage;
    ClickedLineFont = 0;
    MenuPage = PageMachine;
    HoveredLine = 0;
    if (MenuText) MenuText->BuildPage(true);
    return;
  }

  // 4.1 The frame-rate line shows while SHIFT stays down after SHIFT+I.
  UpdateFpsSwitch();

  // 4.2 The camera keys, scaled by the frame time.
  float dt = Engine ? Engine->FrameTime : 0.0f;
  bool Changed = false;
  if (KeyHeld(DikF9)) {
    CameraYaw = TowardZero(CameraYaw, 150 * dt);
    if (M.IsLeverMachine) {
      if (CameraPitch < 17) CameraPitch = CameraPitch + 150 * dt < 17 ? CameraPitch + 150 * dt : 17;
    } else {
      CameraPitch = TowardZero(CameraPitch, 150 * dt);
    }
    CameraDistance += 290 * dt;
    if (CameraDistance > CameraDistanceMax) CameraDistance = CameraDistanceMax;
    Changed = true;
  }
  if (KeyHeld(DikRight)) {
    CameraYaw = WrapAngle(CameraYaw + 50 * dt);
    if (CameraYaw > CameraYawMax) CameraYaw = CameraYawMax;
    Changed = true;
  }
  if (KeyHeld(DikLeft)) {
    CameraYaw = WrapAngle(CameraYaw - 50 * dt);
    if (CameraYaw < CameraYawMin) CameraYaw = CameraYawMin;
    Changed = true;
  }
  if (KeyHeld(DikUp)) {
    CameraPitch = WrapAngle(CameraPitch + 50 * dt);
    if (CameraPitch > CameraPitchMax) CameraPitch = CameraPitchMax;
    Changed = true;
  }
  if (KeyHeld(DikDown)) {
    CameraPitch = WrapAngle(CameraPitch - 50 * dt);
    if (CameraPitch < CameraPitchMin) CameraPitch = CameraPitchMin;
    Changed = true;
  }
  float Wheel = EngineInput() ? EngineInput()->WheelDelta() : 0.0f;
  if (Wheel != 0) {
    CameraDistance += Wheel * 0.2f;
    if (CameraDistance < CameraDistanceMin) CameraDistance = CameraDistanceMin;
    if (CameraDistance > CameraDistanceMax) CameraDistance = CameraDistanceMax;
    Changed = true;
  }
  if (KeyHeld(DikPrior)) {
    CameraDistance -= 90 * dt;
    if (CameraDistance < CameraDistanceMin) CameraDistance = CameraDistanceMin;
    Changed = true;
  }
  if (KeyHeld(DikNext)) {
    CameraDistance += 90 * dt;
    if (CameraDistance > CameraDistanceMax) CameraDistance = CameraDistanceMax;
    Changed = true;
  }
  if (Changed) UpdateCamera();
}

void TMainGame::UpdateCamera() {
  if (!Camera) return;
  double p = double(CameraPitch) * DegToRad, y = double(CameraYaw) * DegToRad, d = CameraDistance;
  const D3DVECTOR &T = Camera->Target;
  Camera->Eye = D3DVECTOR{float(T.x + d * std::cos(p) * std::sin(y)), float(T.y + d * std::sin(p)),
                          float(T.z - d * std::cos(p) * std::cos(y))};
  Camera->ApplyView();
}
