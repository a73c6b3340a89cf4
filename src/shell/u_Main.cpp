/*
 * Takes the program from process entry to its end. MainProgram builds the global singletons, runs
 * the start-up checks, copies the loaded display settings into the engine and hooks the event
 * handlers before the window exists. After that the message loop drives everything through those
 * handlers. They share their state through globals such as DisplaySetup, AntiAliasing and
 * MachineLight, so the order of the set-up steps matters. A failed step ends the process through
 * Halt, and ShutdownGame releases what was loaded.
 */
#include "shell/u_Main.h"
#include <cstdio>
#include <cstring>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "engine/u_error.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "shell/u_Callbacks.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"
#include "game/u_MachineAssets.h"
#include "sound/u_music.h"

std::string ProgramFolder;

// Runs as the engine's OnDevicePrepared handler. A Direct3D reset drops lights and transforms, so
// both are set again here from the globals.
void HandleDeviceRestored() {
  const TMachineLight &L = MachineLight;
  D3DVECTOR Direction;
  Direction.x = L.LightDirection[0];
  Direction.y = L.LightDirection[1];
  Direction.z = L.LightDirection[2];
  Engine->SetDirectionalLight(
      MakeColorValue(L.LightDiffuse.R, L.LightDiffuse.G, L.LightDiffuse.B, L.LightDiffuse.A),
      MakeColorValue(L.LightAmbient.R, L.LightAmbient.G, L.LightAmbient.B, L.LightAmbient.A),
      MakeColorValue(0, 0, 0, 0), Direction, 0, 0);
  // A corrected full-screen picture takes the desktop's shape: 640x480 on a 1920x1080 desktop
  // gives 1.78 instead of 1.33. The casts matter, since 640 / 480 in integers is 1.
  float Aspect = (AspectCorrection && Engine->Fullscreen) ? float(DesktopWidth) / float(DesktopHeight)
                                                          : float(Engine->Width) / float(Engine->Height);
  // The device can be prepared while there is no camera yet.
  if (Camera) Camera->SetProjection(Camera->Fov, Aspect, 30.0f, 1700.0f);
}

void RunStartupChecks() {
  ShutdownPending = 0;
  GameTitle = "ZUFALLSKISTE 2";
  CloseRequested = false;
  // DATAS is appended without a separator, so a folder set in ProgramFolder must end with one.
  std::string Folder = (ProgramFolder.empty() ? platform::ExecutableDir() : ProgramFolder) + "DATAS";
  // Must come before the lock, which is taken on the current folder.
  if (!platform::SetCurrentDir(Folder)) {
    std::fprintf(stderr, "Cannot change to the data folder \"%s\".\n", Folder.c_str());
    Halt(1);
  }
  // Two copies on one folder would play the same credit twice and write
  // over each other's files: the second one leaves the first alone.
  if (platform::LockCurrentFolder() == platform::TFolderLock::InUse) {
    std::fprintf(stderr, "The data folder \"%s\" is in use by another copy of the program.\n", Folder.c_str());
    MessageBoxA(nullptr, "ZUFALLSKISTE 2 is already running\r\non this data folder.\r\n\r\nProgram terminates...",
                "Error", MB_OK | MB_ICONERROR);
    Halt(1);
  }
  ScrambleBaseSeed = ProgramScrambleSeed;
  CheckSystem->CheckDirectXVersion();
  // Only recorded: a machine without a sound device still starts.
  SoundDevicePresent = CheckSystem->SoundDeviceAvailable();
  CheckSystem->EnumerateDisplayModes(640, 480, 1600, 1200, 16, 32, true);
  if (!CheckSystem->CheckFileList("FILELIST.TXT")) {
    std::fprintf(stderr, "Data folder \"%s\" is incomplete: %s.\n", Folder.c_str(),
                 CheckSystem->FileListFault.c_str());
    MessageBoxA(nullptr, "some files are missing!   \r\nProgram terminates...", "Error", MB_OK | MB_ICONERROR);
    Halt(1);
  }
}

void ShutdownGame() {
  delete MachineList;
  MachineList = nullptr;
  Machine.PresetScript.clear();
  delete DisplayModes;
  DisplayModes = nullptr;
  if (MusicEngine) {
    MusicEngine->StopOgg(1);
    // Starts at 1 because StopSound(0) means every sound. With 5 machine sounds it runs to 13;
    // slots that hold nothing are ignored.
    for (uint32_t i = 1; i <= LastMachineSound + 8; ++i) MusicEngine->StopSound(i);
    delete MusicEngine;
    MusicEngine = nullptr;
  }
  // A settings file that cannot be written is lost as a machine file is:
  // the folder was reported once, and the program ends as it should.
  try {
    // Runs with both lists and MusicEngine already gone. Any exception other than EFileError would
    // skip the releases below.
    Menu->Shutdown();
  } catch (const EFileError &) {
  }
  MainGame->FreeResources();
  // By reference, so that the array entry itself is cleared.
  for (TQVModel *&M : MachineModels) {
    if (!M) continue;
    M->Destroy();
    M = nullptr;
  }
}

namespace {
// Once per run: the folder that cannot be written, and what that means.
void ReportUnwritableFolder(const std::string &Folder, const std::string &Name, int Error) {
  // Shared by all calls, so a later failure in a different folder is silent too.
  static bool Told = false;
  if (Told) return;
  Told = true;
  std::fprintf(stderr, "The folder \"%s\" cannot be written (%s: %s): progress will not be kept.\n",
               Folder.c_str(), Name.c_str(), std::strerror(Error));
}
} // namespace

void MainProgram(int argc, char **argv) {
  platform::InstallEndSignals();
  platform::SetDisplayLostHandler(HandleDisplayLost);
  platform::SetWriteFailureHandler(ReportUnwritableFolder);
  CommandLineParameter = argc > 1 ? argv[1] : "";
  // These constructors run before the desktop size is known and before the engine is created.
  Variables = new TVariables();
  Encryptor = new TEncrypt();
  CheckSystem = new TCheckSystem();
  Effects = new TEffects();
  Menu = new TMenu();
  MainGame = new TMainGame();
  MenuText = new TMenuText();
  Cursor = new TCursor();

  // Read before a full-screen mode can change the screen metrics.
  int Sw = GetSystemMetrics(SM_CXSCREEN), Sh = GetSystemMetrics(SM_CYSCREEN);
  DesktopWidth = uint16_t(Sw);
  DesktopHeight = uint16_t(Sh);
  // Defaults that stand where LoadStartupSettings leaves them unchanged.
  DisplaySetup.Width = 640;
  DisplaySetup.Height = 480;
  DisplaySetup.BitDepth = 16;
  DisplaySetup.FullScreen = true;

  RunStartupChecks();
  Menu->LoadStartupSettings();

  Engine = new TQVEngine();
  Engine->Caption = GameTitle;
  Engine->Width = DisplaySetup.Width;
  Engine->Height = DisplaySetup.Height;
  // A full-screen mode larger than the desktop would centre at a negative
  // position; the position has no effect there, so it stays at 0.
  int Left = (Sw - int(Engine->Width)) / 2, Top = (Sh - int(Engine->Height)) / 2;
  // An 800-wide window on a 1920 desktop starts at 560. A 1600 mode on 1280 gives -160, which
  // would wrap to 4294967136 when made unsigned.
  Engine->Left = uint32_t(Left > 0 ? Left : 0);
  Engine->Top = uint32_t(Top > 0 ? Top : 0);
  Engine->Bpp = DisplaySetup.BitDepth;
  Engine->Fullscreen = DisplaySetup.FullScreen;
  Engine->CursorVisible = false;

  // Hooked before Initialize, which creates the window; a handler set afterwards would miss that
  // event.
  Engine->OnWindowCreated = HandleWindowCreated;
  Engine->OnShutDown = HandleShutDown;
  Engine->OnCloseRequest = HandleCloseRequest;
  Engine->OnDrawFrame = HandleFrame;
  Engine->OnDeviceAttached = HandleDeviceAttached;
  Engine->OnDevicePrepared = HandleDeviceRestored;
  Engine->OnDeviceSuspended = HandleDeviceSuspended;
  Engine->OnButtonDown = HandleButtonDown;
  Engine->OnPointerMove = HandlePointerMove;
  Engine->OnButtonUp = HandleButtonUp;

  if (HRESULT Hr = Engine->Initialize(); Failed(Hr)) {
    std::fprintf(stderr, "Cannot start the display: the window or the Direct3D device could not be created "
                         "(0x%08X).\n", unsigned(Hr));
    Halt(1);
  }

  CheckSystem->ProbeMultiSampleTypes();
  // The tables have 17 entries, so 16 is the last valid index.
  uint8_t Level = AntiAliasing.Level <= 16 ? AntiAliasing.Level : 16;
  bool Usable = Engine->Fullscreen ? AntiAliasing.FullScreen[Level] : AntiAliasing.Windowed[Level];
  if (!Usable) CheckSystem->FitAntiAliasing();
  CheckSystem->ReadMaxTextureSize();

  MusicEngine = new TQVMusicEngine();
  // Needs the engine's window, which also carries the 200 ms timer that refills Ogg tracks. The
  // result is not checked, so the start goes on without sound.
  MusicEngine->Init(Engine->Wnd, 128, 8);

  Menu->ApplyDisplayMode("", true);

  Engine->RunMessageLoop();
  // The loop ends only on a quit message, which asks the program to
  // terminate without a regular shutdown.
  Halt(1);
}
