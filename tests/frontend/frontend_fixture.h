// Shared helpers of the front-end tests: an engine with window and device
// on the null back end (for textures) and a reset of the font and line
// globals.
#pragma once
#include <gtest/gtest.h>
#include "frontend/kit/u_Menu.h"
#include "shell/variables/u_Variables.h"
#include "support/engine_fixture.h"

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

// An engine of the given back-buffer size (StartEngine; with a device when
// Device) and the program's scrambler.
class EngineFixture : public testsupport::EngineTest<> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetFontAndLines();
  }
  void TearDown() override {
    ReleaseTexture(FontTexture);
    EngineTest::TearDown();
  }
  testsupport::ProgramScrambler Scrambler;
  TEncrypt &Enc = Scrambler.Enc;
  TMenu M;
};

} // namespace fronttest
