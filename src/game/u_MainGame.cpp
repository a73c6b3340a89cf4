/*
 * Prepares and resets the game's global state around a machine. SwitchMachine loads the entry that
 * MachineIndex selects, and NewSession then clears the play state in the shared Machine and
 * NudgeSetup records. The camera values travel from SavedCamera into the live camera variables.
 * The sound helpers do nothing while no MusicEngine exists.
 */
#include "game/u_MainGame.h"
#include "engine/u_camera.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_MenuLines.h"
#include "sound/u_music.h"
#include "engine/u_random.h"
#include "game/u_Machine.h"
#include "game/u_MachineDefinition.h"
#include "platform/win/files.h"
#include "game/u_MachineAssets.h"
#include "shell/variables/u_Variables.h"

TMainGame *MainGame = nullptr;

namespace {
constexpr double Pi = 3.14159265358979323846;
}

void TMainGame::InitDefaults() {
  // Thousandths: ApplySavedCamera turns 300000 into a distance of 300.0, which equals
  // CameraDistanceMax.
  SavedCamera[0] = 300000;
  SavedCamera[1] = SavedCamera[2] = SavedCamera[3] = 0;
  CameraPitchMax = 17.0f;
  CameraPitchMin = -17.0f;
  CameraYawMin = -33.0f;
  CameraYawMax = 33.0f;
  CameraDistanceMax = 300.0f;
  CameraDistanceMin = 150.0f;
  Machine.SpinAngle = 0;
  Machine.PresetScript.clear();
  MachineLight.LightDirection[0] = 2.3f;
  MachineLight.LightDirection[1] = -45.9f;
  MachineLight.LightDirection[2] = 6.0f;
  MachineLight.LightDiffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  MachineLight.LightAmbient = {0.5f, 0.5f, 0.5f, 0.0f};
}

void TMainGame::SwitchMachine() {
  size_t Count = MachineList ? MachineList->size() : 0;
  // An absent or empty list gives Count 0, so the index falls back to 0 there too.
  if (MachineIndex >= Count) MachineIndex = 0;
  std::string Name;
  // Runs first: a definition error thrown here leaves before any graphics or sounds are loaded.
  LoadMachineDefinition(Name);
  LoadMachineGraphics(true, true);
  LoadMachineSounds();
}

std::string WallPictureName() {
  if (Machine.NeutralWall) return "NEUTRAL.K7G";
  if (MachineList && MachineIndex < MachineList->size()) {
    const std::string &Entry = (*MachineList)[MachineIndex];
    // Four characters are cut off as the extension, so "ABCD.XYZ" asks for "ABCD.K7G"; an entry of
    // four or fewer would leave no name.
    if (Entry.size() > 4) {
      return PictureOr(Entry.substr(0, Entry.size() - 4) + ".K7G", "000WAL.K7G");
    }
  }
  return "000WAL.K7G";
}

void TMainGame::LoadWallPicture() {
  Effects->StartTransition(WallPictureName(), TransitionSetup.PageKind, TransitionSetup.PageDuration, 0, false);
}

void TMainGame::ApplySavedCamera() {
  CameraYaw = float(double(SavedCamera[1]) / 1000.0);
  CameraPitch = float(double(SavedCamera[2]) / 1000.0);
  CameraRoll = float(double(SavedCamera[3]) / 1000.0);
  CameraDistance = float(double(SavedCamera[0]) / 1000.0);
  // The target is set before UpdateCamera so that the eye is worked out with the new target in
  // place.
  if (Camera) Camera->Target = D3DVECTOR{0, Machine.LookAtHeight, 0};
  UpdateCamera();
}

void TMainGame::NewSession() {
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  // Seeds the generator before ScatterTrayCoins draws the coin places from it.
  Randomize();
  ScatterTrayCoins(true);
  M.TrayCoins = 0;
  M.HoverBetCoin = 0;
  M.BetLineHovered = 0;
  M.ForcedPayout = 0;
  N.Nudging = N.NudgesLeft = N.NudgesShown = 0;
  for (int k = 0; k < 5; ++k) {
    N.NudgeMoving[k] = 0;
    N.NudgeAnimAngle[k] = 0;
    N.NudgeTarget[k] = 0;
  }
  for (int i = 0; i <= 18; ++i) M.Hover[i] = 0;
  M.HoverCoinSlot = M.HoverCashout = M.HoverBetCoin = M.HoverLever = 0;
  if (M.IsLeverMachine) {
    M.LeverAngle = 0;
    M.PlayCoinAnim = 0;
    // The lever and the bet coin; a slot the asset loading left empty is
    // skipped.
    for (int Slot : {8, 14})
      if (MachineModels[Slot]) MachineModels[Slot]->SetFrame(0);
  }
  M.Lost = M.LastWin = M.Won = M.Balance = 0;
  M.JackpotWon = 0;
  NewHiscore = 0;
  M.HoldsAllowed = 0;
  for (int i = 19; i <= 24; ++i) M.Hover[i] = 0;
  M.RunLightLit = 255;
  M.RunLightRunning = 0;
  for (int i = 0; i <= 3; ++i) M.DueTime[i] = 0;
  M.PresetCursor = 4;
  M.Phase = 0;
  // Entry 4 is left out of the clearing loop above because it gets a time 1000 ticks ahead.
  M.DueTime[4] = FrameTick + 1000;
  M.ReelsStopped = 0;
  M.PayingOut = 0;
  // Passing true uses SpecialGames, which survives the reset: with 3 left, numbered lamps light
  // only where their number is 3.
  UpdateWinPlanLamps(true);
  for (int i = 0; i <= 3; ++i) M.ReelStoppable[i] = 0;
  // Positions are kept and only the angles rebuilt, in radians: position 3 with a step of 15
  // degrees gives 45 degrees, about 0.785.
  for (int k = 0; k < 3; ++k)
    M.ReelAngle[k] = float(double(M.ReelPosition[k]) * double(M.ReelStep[k]) * Pi / 180.0);
}

void TMainGame::FreeResources() { FreeMachineAssets(); }



void StopMusicAndSounds(bool StopAllFirst) {
  if (!MusicEngine) return;
  MusicEngine->StopOgg(1);
  if (!StopAllFirst) return;
  MusicEngine->StopSound(0);
  for (uint32_t i = 1; i <= LastMachineSound + 8; ++i) MusicEngine->StopSound(i);
}

void PlayGameSound(int32_t Slot) {
  // The secondary flag lets the sound play alongside the primary segment instead of replacing it.
  if (SoundOn && MusicEngine) MusicEngine->PlaySound(DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY, Slot, nullptr);
}

void LoopGameSound(int32_t Slot) {
  if (!SoundOn || !MusicEngine) return;
  // The repeat count is set before the start so that this playback uses it.
  MusicEngine->SetSoundRepeats(999999999, Slot);
  MusicEngine->PlaySound(DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY, Slot, nullptr);
}
