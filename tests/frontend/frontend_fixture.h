// Shared helpers of the front-end tests: an engine with window and device
// on the null back end (for textures) and a reset of the font and line
// globals.
#pragma once
#include <gtest/gtest.h>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "frontend/kit/u_Menu.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/variables/u_Variables.h"

namespace fronttest {

inline void ResetFontAndLines() {
  for (auto &V : FontVariants) V = TFontVariant{};
  for (auto &R : FontRowStarts)
    for (auto &S : R) S = NoFontRow;
  FontRowPitch = 0, FontCellPadding = 0, FontSizePercent = 100, FontCount = 1, FontIndex = 0;
  for (auto &A : FontAdvanceAdjust) A = 0;
  ReleaseTexture(FontTexture);
  FontTexture = TQVTexture{};
  for (auto &L : MenuLines) L = TLine{};
  HintBox = THint{};
  for (int s = 0; s < 6; ++s) LineStyles[s] = DefaultLineStyles[s];
  TransitionSetup = TTransitionSetup{};
  ScaleX = ScaleY = TextScaleX = TextScaleY = 1.0f;
  DisplaySetup = TDisplaySetup{};
  MenuPage = 0;
}

// An engine of the given back-buffer size; with a device when Device.
class EngineFixture : public ::testing::Test {
protected:
  void StartEngine(uint32_t Width, uint32_t Height, bool Device) {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    E = new TQVEngine();
    Engine = E;
    E->Width = Width;
    E->Height = Height;
    E->Fullscreen = false;
    if (Device) {
      ASSERT_EQ(E->Initialize(), S_OK);
      ASSERT_NE(E->Device, nullptr);
    }
  }
  void SetUp() override {
    SavedEncryptor = Encryptor;
    Encryptor = &Enc;
    ScrambleBaseSeed = ProgramScrambleSeed;
    ResetFontAndLines();
  }
  void TearDown() override {
    ReleaseTexture(FontTexture);
    if (E) {
      if (E->Device) E->CloseScene();
      delete E;
    }
    Engine = nullptr;
    delete Camera;
    Camera = nullptr;
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
    Encryptor = SavedEncryptor;
  }
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TQVEngine *E = nullptr;
  TEncrypt Enc;
  TMenu M;

private:
  TEncrypt *SavedEncryptor = nullptr;
};

} // namespace fronttest
