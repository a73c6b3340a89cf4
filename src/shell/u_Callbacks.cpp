#include "shell/u_Callbacks.h"
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_error.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/signals.h"
#include "platform/win/timer.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"

void RunFrameStartup() { Menu->FrameStartup(); }
void RunFrameMenu() { Menu->FrameMenu(); }
void RunFramePlay() { MainGame->FramePlay(); }
void RunFrameLikelihood() { MainGame->FrameLikelihood(); }
void RunFrameSimulation() { MainGame->FrameSimulation(); }
void RunFrameExitPictures() { Menu->FrameExitPictures(); }

TFrameDriver FrameDriverOf(uint8_t State) {
  switch (State) {
  case GameStateStartup:
  case GameStateLoading: return RunFrameStartup;
  case GameStateMenus: return RunFrameMenu;
  case GameStatePlay: return RunFramePlay;
  case GameStateLikelihood: return RunFrameLikelihood;
  case GameStateSimulation: return RunFrameSimulation;
  case GameStateExitPictures: return RunFrameExitPictures;
  default: return nullptr;
  }
}

// The regular end: what ShutdownGame releases and saves, then the halt.
[[noreturn]] static void EndProgram() {
  ShutdownGame();
  if (Engine) Engine->RequestQuit();
  Halt(0);
}

void HandleFrame() {
  FrameTick = GetTickCount();
  if (Engine->FrameTime == 0.0f) Engine->FrameTime = 1.0E-8f;
  Menu->KeepMusicPlaying();
  if (TFrameDriver Driver = FrameDriverOf(GameState)) Driver();
  if (Gamma != 0) Engine->DrawFade();
  if (ShutdownPending == 1) EndProgram();
}

// A close during a game keeps what the player has, as Escape does: a win
// still counting up is booked, a pending hiscore is saved. A competition's
// credit and a simulation's lamps are not the player's: their state file
// stays as it was.
static void SaveWhatThePlayerHas() {
  Machine.DisplayedCredit = Machine.Credit;
  Machine.DisplayedSpecialGames = Machine.SpecialGames;
  if (GameState != GameStateSimulation && !CompetitionOn) MainGame->MachineStateFile(false);
  if (NewCompetitionHiscore || (Machine.IsLeverMachine && NewHiscore)) {
    std::string Text;
    MainGame->HiscoreFile(false, Text);
  }
}

void HandleCloseRequest(bool &CanClose) {
  CanClose = false;
  // The program already chose to end, but no frame came to carry it out
  // (frames that keep failing): it ends here.
  if (ShutdownPending == 1) EndProgram();
  if (GameState >= GameStatePlay) {
    SaveWhatThePlayerHas();
    GameState = GameStateMenus;
    PreviousMenuPage = MenuPage;
    ClickedLineFont = 0;
    MenuPage = 49;
    HoveredLine = 0;
  }
  // A signal asked the process to end (a service manager, `timeout`, a
  // logout or Ctrl+C send one, and end the process by force soon after):
  // the program keeps what a close keeps and ends at once, without the exit
  // pictures, whose last one would wait for a close that never comes.
  if (platform::EndRequested()) EndProgram();
  if (ExitPictureCount == 0) {
    ShutdownPending = 1;
  } else {
    ExitPictureDue = FrameTick;
    GameState = GameStateExitPictures;
    MenuText->BuildPage(true);
  }
  CloseRequested = true;
  StopMusicAndSounds(SoundOn);
  // The playlist starts no track again during the exit pictures.
  MusicTrack = 0;
}

// The display connection broke: no display call may follow. The program
// keeps what a close keeps, the machine's state and the settings, and ends
// with status 1.
void HandleDisplayLost() {
  if (GameState >= GameStatePlay) SaveWhatThePlayerHas();
  try {
    Menu->SaveSettings();
  } catch (const EFileError &) {
  }
  Halt(1);
}

void HandleButtonDown(int32_t Button, uint8_t, uint16_t, uint16_t) {
  if (Button == 0) Mouse.LeftClick = true;
  else if (Button == 1) Mouse.RightClick = true;
  else if (Button == 2) Mouse.MiddleClick = true;
}

void HandlePointerMove(uint8_t, uint16_t X, uint16_t Y) {
  Mouse.X = X;
  Mouse.Y = Y;
}

// A release changes nothing the program reads; it does not clear a click.
void HandleButtonUp(int32_t, uint8_t, uint16_t, uint16_t) {}
// The program has nothing to do when the window is created, a device is
// attached or suspended, or the engine shuts down: these handlers are set
// so that every engine callback has its owner, and do nothing.
void HandleWindowCreated() {}
void HandleDeviceAttached() {}
void HandleDeviceSuspended() {}
void HandleShutDown() {}
