/*
 * Draws the frame rate line and decides from the held keys whether it is to show.
 */
#include "frontend/kit/u_Menu.h"
#include <string>
#include "engine/qv_engine.h"
#include "engine/u_font.h"
#include "frontend/kit/u_MenuPages.h"
#include "shell/variables/u_Variables.h"

TMenu *Menu = nullptr;
TMenuPages *MenuText = nullptr;

uint8_t ExitPictureSeconds = 5, LastExitPictureSeconds = 5;

void UpdateFpsSwitch() {
  constexpr uint8_t KeyLeftShift = 42, KeyRightShift = 54, KeyI = 23;
  if (!KeyHeld(KeyLeftShift) && !KeyHeld(KeyRightShift))
    ShowFps = false;
  else if (KeyHeld(KeyI))
    ShowFps = true;
}

void TMenu::DrawFps() {
  if (!Engine) return;
  // The frame is counted once; the same value is drawn twice.
  const std::string Text = "FPS: " + std::to_string(Engine->CountFPS());
  // Tested after the count, so frames are counted even without a font.
  if (!Engine->Font) return;
  Engine->Font->DrawText(2, 10, Text, 0xFF400000u);
  Engine->Font->DrawText(1, 10, Text, 0xFFFF0000u);
}
