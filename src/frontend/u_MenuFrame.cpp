// The menu frame driver with the machine preview, the menu keys, and the
// exit pictures shown before the program ends.
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_input.h"
#include "engine/u_surface.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuPages.h"
#include "game/u_Machine.h"
#include "game/u_MainGame.h"
#include "platform/win/files.h"
#include "platform/win/timer.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cmath>
#include <string>

namespace {

constexpr uint8_t KeyEscape = 1, KeySpace = 57;

void DrawMenuCursor() {
  if (Cursor) Cursor->Draw(Mouse.HotSpotX, Mouse.HotSpotY, ScaleX, Mouse.CursorColor);
}

// The machine behind the machine page's picture, seen by a swaying camera.
// Closes the caller's sprite batch for the 3D drawing and opens a new one.
void DrawMachinePreview() {
  EndSpriteBatch();
  if (Camera && MainGame) {
    const double T = double(FrameTick);
    Camera->Eye =
        D3DVECTOR{float(150.0 * std::sin(T / 1000.0)), float(70.0 * std::sin(T / 2400.0) + 20.0), -350.0f};
    Camera->Target = D3DVECTOR{0.0f, float(Machine.MenuLookAtHeight), 0.0f};
    Camera->ApplyView();
    MainGame->RenderMachine();
  }
  BeginSpriteBatch();
  DrawFullScreen(BackgroundTexture, 0xAAFFFFFFu);
}

// Background, preview, lines and hint of a menu frame.
void DrawPage() {
  DrawFullScreen(BackgroundTexture, 0xFFFFFFFFu);
  if (MenuPage == PageMachine) DrawMachinePreview();
  Menu->DrawLines();
  if (ShowHints) Menu->DrawHint();
}

// Kind, duration and sound number of the transition that brings in exit
// picture N. Pictures above the third cross-fade in.
void ExitPictureTransition(uint32_t N, uint8_t &Kind, uint16_t &Duration, uint8_t &Sound) {
  Duration = 1500;
  switch (N) {
  case 1:
    Kind = 1, Sound = 2;
    break;
  case 2:
    Kind = 2, Sound = 5;
    break;
  case 3:
    Kind = CloseRequested ? 0 : 2, Sound = 4;
    break;
  default:
    Kind = 3, Sound = 4;
    break;
  }
}

} // namespace

void TMenu::ReadMenuKeys() {
  const bool Esc = KeyHeld(KeyEscape), Spc = KeyHeld(KeySpace);
  if (Engine && Engine->InputEngine) Engine->InputEngine->Update();
  KeyPressEdge[KeyEscape] = !Esc && KeyHeld(KeyEscape);
  KeyPressEdge[KeySpace] = !Spc && KeyHeld(KeySpace);
}

void TMenu::HandleMenuKeys() {
  UpdateFpsSwitch();
  if (KeyPressEdge[KeyEscape] && MenuPage != PageLanguage) {
    TransitionKind = 0;
    PreviousMenuPage = MenuPage;
    ClickedLineFont = 0;
    MenuPage = MenuPage == PageMain ? PageQuit : PageMain;
    if (MenuText) MenuText->BuildPage(true);
  }
}

void TMenu::WatchSkipInput() {
  if (TransitionKind != 0) return;
  if (Mouse.LeftClick || Mouse.MiddleClick || Mouse.RightClick ||
      (KeyHeld(KeyEscape) && !KeyPressEdge[KeyEscape]) || (KeyHeld(KeySpace) && !KeyPressEdge[KeySpace]))
    ExitPictureDue = FrameTick;
}

void TMenu::FrameMenu() {
  ReadMenuKeys();
  HandleMenuKeys();
  BeginSpriteBatch();
  if (TransitionKind == 0) {
    DrawPage();
    DrawMenuCursor();
    EndSpriteBatch();
    UpdateHover();
    HandleClicks();
    if (ShowFps) DrawFps();
  } else if (TransitionKind == 4) {
    // The old picture fades out over the new page; clicks wait.
    DrawPage();
    Effects->Render(255, true, true);
    DrawMenuCursor();
    EndSpriteBatch();
    UpdateHover();
  } else {
    Effects->Render(0, true, true);
    if (TransitionKind == 0) {
      if (TransitionSetup.FadeKind != 0)
        Effects->StartTransition("X", TransitionSetup.FadeKind, TransitionSetup.FadeDuration, 0, false);
      DrawFullScreen(BackgroundTexture, 0xFFFFFFFFu);
    }
    DrawMenuCursor();
    EndSpriteBatch();
  }
}

void TMenu::FrameExitPictures() {
  ReadMenuKeys();
  WatchSkipInput();
  BeginSpriteBatch();
  if (TransitionKind != 0) {
    if (ExitPictureCount == 2)
      Effects->Render(1, true, true);
    else
      Effects->Render(0, false, true);
    if (TransitionKind == 0) DrawFullScreen(BackgroundTexture, 0xFFFFFFFFu);
    EndSpriteBatch();
    // A click during a transition does not cut the next picture short.
    Mouse.LeftClick = Mouse.RightClick = Mouse.MiddleClick = false;
    return;
  }
  DrawFullScreen(BackgroundTexture, 0xFFFFFFFFu);
  if (FrameTick < ExitPictureDue) {
    EndSpriteBatch();
    return;
  }
  if (ExitPictureCount == 0) {
    // The last picture stays until the window is closed.
    Sleep(500);
    EndSpriteBatch();
    return;
  }
  const uint32_t N = ExitPictureCount;
  uint8_t Kind = 0, Sound = 0;
  uint16_t Duration = 0;
  ExitPictureTransition(N, Kind, Duration, Sound);
  const std::string Localised = "SPLASH" + std::to_string(N) + "-" + std::to_string(Language) + ".K7G";
  Effects->StartTransition(PictureOr(Localised, "SPLASH" + std::to_string(N) + ".K7G"), Kind, Duration, Sound,
                           false);
  if (SoundOn && TransitionKind != 0 && Sound > 1 && MusicEngine)
    MusicEngine->PlaySound(0x4080, int32_t(Sound) + 1, nullptr);
  ExitPictureCount = N - 1;
  if (ExitPictureCount == 0) ExitPictureSeconds = LastExitPictureSeconds;
  ExitPictureDue = FrameTick + uint32_t(ExitPictureSeconds) * 1000u;
  EndSpriteBatch();
}
