// A demo machine of the generated data folder on screen, for the machine
// pictures and the frame benchmark: loads the machine with the game's own
// switch, places the camera in front of it and draws frames with the real
// renderer in three moments (idle; reels or discs turning; after a win
// with lamps lit and the credit still counting). Every moment starts from
// the same state, so the pictures do not depend on the clock or on what
// was drawn before.
#pragma once
#include <unistd.h>
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_Encrypt.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_MenuFont.h"
#include "game/u_MachineAssets.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/video.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "shell/variables/u_Variables.h"
#include "../support/engine_setup.h"

namespace machinescene {

// The build folder's data folder: ZK_DATA_DIR, else DATAS next to the
// folder of the running executable (build/tests, build/bench).
inline std::string DataFolder() {
  if (const char *Env = std::getenv("ZK_DATA_DIR")) return Env;
  std::string Exe = platform::ExecutableDir(); // ends with '/'
  if (!Exe.empty() && Exe.back() == '/') Exe.pop_back();
  const size_t Cut = Exe.rfind('/');
  return (Cut == std::string::npos ? std::string(".") : Exe.substr(0, Cut)) + "/DATAS";
}

// The build folder (the parent of the executable's folder).
inline std::string BuildFolder() {
  std::string Data = DataFolder();
  return Data.substr(0, Data.rfind('/'));
}

// The demo machines' definition files, in the data folder's order.
inline std::vector<std::string> DemoMachines() {
  return {"FUNKELFUCHS.txt", "HONIGWALZE.txt",  "KLEEBLATT.txt",   "MESSINGKRONE.txt",
          "RAUSCHGOLD.txt",  "SILBERTALER.txt", "TAUSENDSTERN.txt", "ZINNKRUG.txt", "ZUCKERRAD.txt"};
}

// An engine of Width x Height in a window of Video (which becomes the video
// back end); nullptr when window or device fail.
inline TQVEngine *StartEngine(platform::IVideoBackend &Video, int Width, int Height) {
  testsupport::OpenPlatform(&Video);
  TQVEngine *E = testsupport::StartEngine(uint32_t(Width), uint32_t(Height));
  if (!E) testsupport::ClosePlatform();
  return E;
}

// Ends and frees what StartEngine made.
inline void StopEngine(TQVEngine *&E) {
  testsupport::DeleteEngine(E);
  testsupport::ClosePlatform();
}

// Frees what a menu scene loaded: the machine's assets, the pictures, the
// font and the cursor, and the machine list.
inline void ReleaseMenuScene() {
  FreeMachineAssets();
  for (TQVTexture *T : {&BackgroundTexture, &NextBackgroundTexture, &FontTexture, &CursorTexture}) {
    ReleaseTexture(*T);
    *T = TQVTexture{};
  }
  BackgroundName.clear();
  TransitionKind = 0;
  delete MachineList;
  MachineList = nullptr;
}

enum class TMoment { Idle, Turning, Win };

// A camera straight in front of the machine, raised by PitchDegrees.
struct TView {
  float PitchDegrees, Distance;
};
inline const char *MomentName(TMoment M) {
  return M == TMoment::Idle ? "idle" : M == TMoment::Turning ? "turning" : "win";
}

class TMachineScene {
public:
  // Changes into the data folder and loads Entry; false with Error set
  // when the folder or the machine cannot be used. Needs the engine with
  // its device.
  bool Load(const std::string &Entry, std::string &Error) {
    char Buf[4096];
    OldDir = getcwd(Buf, sizeof Buf) ? Buf : ".";
    if (chdir(DataFolder().c_str()) != 0) {
      Error = "no data folder at " + DataFolder();
      return false;
    }
    Changed = true;
    Machines.emplace(TStringList{Entry});
    SavedGame = MainGame;
    MainGame = &Game;
    MaxTextureWidth = 2048;
    TextureQuality = 0;
    GameState = GameStatePlay;
    MenuPage = 50;
    if (!platform::FileExists("Machines\\" + Entry)) {
      Error = "no definition Machines\\" + Entry;
      return false;
    }
    // The records as a fresh start has them, so that nothing an earlier
    // test left in them shows.
    Machine = TMachine{};
    for (TReelMotion &R : ReelMotion) R = TReelMotion{};
    NudgeSetup = TNudgeSetup{};
    try {
      Game.InitDefaults();
      Game.SwitchMachine();
    } catch (const std::exception &X) {
      Error = X.what();
      return false;
    }
    LoadPicture(WallPictureName(), BackgroundTexture);
    Name = Entry.substr(0, Entry.size() - 4);
    return true;
  }

  ~TMachineScene() {
    FreeMachineAssets();
    ReleaseTexture(BackgroundTexture);
    if (!Changed) return;
    Machines.reset();
    MainGame = SavedGame;
    if (chdir(OldDir.c_str()) != 0) {
    }
  }

  // The machine at rest in a new session, then the moment's state.
  void Prepare(TMoment Moment) {
    TMachine &M = Machine;
    FrameTick = 100000;
    for (int k = 0; k < 5; ++k) M.ReelPosition[k] = uint8_t(3 * k + 1);
    Game.NewSession();
    RandSeed = 12345;
    Game.ScatterTrayCoins(true);
    M.DueTime[4] = FrameTick + 100000;
    M.Credit = M.DisplayedCredit = M.IsLeverMachine ? 500 : 200;
    M.DisplayedSpecialGames = M.SpecialGames = 0;
    M.TrayCoins = M.HasCreditDisplay ? 0 : 12;
    M.TrayCoinAlpha = 255;
    M.SpinAngle = 0.7f;
    // The lowest bet the machine allows.
    M.BetStep = 1;
    while (M.IsLeverMachine && M.BetStep < 8 && !M.BetStepAllowed[M.BetStep]) ++M.BetStep;
    M.PrevBetStep = M.BetStep;
    M.Bet = BetOfStep(M.BetStep, M.HasCreditDisplay != 0);
    // Reels standing (or, turning, all running) without a swing.
    const int Reels = M.ReelCount >= 3 && M.ReelCount <= 5 ? M.ReelCount : 3;
    for (int k = 0; k < 5; ++k) {
      M.ReelSpinning[k] = Moment == TMoment::Turning && k < Reels ? 1 : 0;
      ReelMotion[k].SwingsLeft = 0;
    }
    if (Moment == TMoment::Win) {
      M.LastWin = M.IsLeverMachine ? 200 : 20;
      M.Credit = M.DisplayedCredit + (M.IsLeverMachine ? 400 : 200);
      M.JackpotWon = 1;
      M.Won = 400;
      M.Balance = 400;
      for (int i = 0; i < 12; ++i) M.SeriesLampLit[i] = uint8_t(i % 2 == 0);
      for (int i = 0; i < 40; ++i) M.WinPlanLampLit[i] = uint8_t(i % 3 == 0);
      M.SpecialGames = 5;
      M.RiskPos = 3;
      M.RiskPayout = 100;
      M.RiskBlinks = 3;
      M.RunLightLit = 2;
      M.HoldsAllowed = 1;
      if (M.IsLeverMachine) {
        M.Phase = 5;
        // Two reels held, nudges won for the next game and the coin of the
        // next game ready.
        if (M.HoldKeys) M.Hover[19] = M.Hover[21] = 1;
        TNudgeSetup &N = NudgeSetup;
        N.NudgesLeft = N.NudgesShown = N.NudgeMax > 1 ? uint8_t(N.NudgeMax - 1) : N.NudgeMax;
        N.Nudging = N.NudgeMax > 0 ? 1 : 0;
        M.PlayCoinAlpha = 255;
      }
    }
  }

  // Draws one frame of Width x Height: clears, places the camera and
  // renders the machine; FrameTime and FrameTick advance by Ms.
  void DrawFrame(uint32_t Ms) { DrawFrame(Ms, PictureView()); }
  void DrawFrame(uint32_t Ms, const TView &View) {
    TMachine &M = Machine;
    Engine->FrameTime = float(Ms) / 1000.0f;
    FrameTick += Ms;
    IDirect3DDevice8 *D = Engine->Device;
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ClearColor, 1.0f, 0);
    D->BeginScene();
    if (Camera) {
      const float Pitch = View.PitchDegrees * 3.14159265f / 180.0f, Yaw = 0;
      const float Dist = View.Distance;
      Camera->Target = D3DVECTOR{0, M.LookAtHeight, 0};
      Camera->Eye = D3DVECTOR{Camera->Target.x + Dist * std::cos(Pitch) * std::sin(Yaw),
                              Camera->Target.y + Dist * std::sin(Pitch),
                              Camera->Target.z - Dist * std::cos(Pitch) * std::cos(Yaw)};
      Camera->SetProjection(Camera->Fov, float(Engine->Width) / float(Engine->Height), 30.0f, 1700.0f);
      Camera->ApplyView();
    }
    Game.RenderMachine();
    D->EndScene();
  }

  // A moment as a picture: prepared, then a few frames so that the
  // displays move.
  void DrawMoment(TMoment Moment) { DrawMoment(Moment, PictureView()); }
  void DrawMoment(TMoment Moment, const TView &View) {
    Prepare(Moment);
    for (int i = 0; i < 6; ++i) DrawFrame(40, View);
  }

  // The views of the camera: the machine pictures' (slightly from above,
  // at the start distance); the one a new player starts with (the state
  // file's defaults: distance 300 within the machine's limits, pitch 17 on
  // lever machines); and where F9 glides to (front, the largest distance).
  TView PictureView() const { return {Machine.IsLeverMachine ? 8.0f : 4.0f, DefaultView().Distance}; }
  TView DefaultView() const {
    float D = 300.0f;
    if (D > CameraDistanceMax) D = CameraDistanceMax;
    if (D < CameraDistanceMin) D = CameraDistanceMin;
    return {Machine.IsLeverMachine ? 17.0f : 0.0f, D};
  }
  TView HomeView() const { return {Machine.IsLeverMachine ? 17.0f : 0.0f, CameraDistanceMax}; }

  std::string Name;
  TMainGame Game;
  D3DCOLOR ClearColor = D3DCOLOR_ARGB(255, 24, 20, 28);

private:
  std::optional<testsupport::MachineData> Machines;
  TMainGame *SavedGame = nullptr;
  std::string OldDir;
  bool Changed = false;
};

} // namespace machinescene
