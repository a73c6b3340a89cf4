#include <gtest/gtest.h>
#include "frontend/kit/u_Effects.h"
#include "shell/variables/u_Variables.h"
#include "sprite_fixture.h"

namespace {

class EffectsRenderTest : public SpriteRenderTest {
protected:
  void TearDown() override {
    ReleaseTexture(BackgroundTexture);
    ReleaseTexture(NextBackgroundTexture);
    BackgroundTexture = NextBackgroundTexture = TQVTexture{};
    TransitionKind = 0;
    SpriteRenderTest::TearDown();
  }
  void Frame(uint32_t Tick, uint8_t A = 0, bool B = true, bool C = true) {
    FrameTick = Tick;
    Begin(0xFF000000);
    E->SpriteEngine->BeginDraw();
    Fx.Render(A, B, C);
    E->SpriteEngine->EndDraw();
    Finish();
  }
  TEffects Fx;
};

// Old picture red, new picture blue: half-way through a 500 ms cross-fade
// the old one lies over the new one with alpha 255 - 128.
TEST_F(EffectsRenderTest, CrossFadeMidpointBlendsBothPictures) {
  if (!E) return;
  MakeTexture(BackgroundTexture, 4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
  MakeTexture(NextBackgroundTexture, 4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
  TransitionKind = 3, TransitionDuration = 500, TransitionProgress = 0;

  Frame(10000);
  ExpectRgb(160, 120, 255, 0, 0);
  Frame(10250);
  ExpectRgb(10, 10, 127, 0, 128, 3);
  ExpectRgb(310, 230, 127, 0, 128, 3);
  Frame(10500);
  EXPECT_EQ(TransitionKind, 0);
  ExpectRgb(160, 120, 0, 0, 0);
  EXPECT_EQ(BackgroundTexture.Texture, NextBackgroundTexture.Texture);
}

// The wipe uncovers the new picture from the bottom: half-way, the top
// half is the band of the picture's middle row, the bottom half the
// picture itself.
TEST_F(EffectsRenderTest, WipeHalfWayShowsTheEdgeRowAbove) {
  if (!E) return;
  DisplaySetup.DesignWidth = 320, DisplaySetup.DesignHeight = 240;
  ScaleX = ScaleY = 1.0f;
  // Rows 0..1 red, rows 2..3 green.
  std::vector<uint32_t> T(16, 0xFFFF0000);
  for (int i = 8; i < 16; ++i) T[size_t(i)] = 0xFF00FF00;
  MakeTexture(BackgroundTexture, 4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
  MakeTexture(NextBackgroundTexture, 4, 4, T);
  TransitionKind = 1, TransitionDuration = 1000, TransitionProgress = 0;
  Frame(0);
  ExpectRgb(160, 120, 0, 0, 0); // the first frame draws nothing
  Frame(500);                   // v = 120, r = 2: row 1 (red) streaked over the top half
  ExpectRgb(160, 20, 255, 0, 0);
  ExpectRgb(160, 60, 255, 0, 0);
  ExpectRgb(160, 230, 0, 255, 0);
  DisplaySetup = TDisplaySetup{};
}

// Swinging the old picture away about the top-left corner without fading:
// at 45 degrees the corner opposite the pivot shows the new picture, a
// point near the pivot still the old one.
TEST_F(EffectsRenderTest, RotateSwingsTheOldPictureAway) {
  if (!E) return;
  MakeTexture(BackgroundTexture, 4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
  MakeTexture(NextBackgroundTexture, 4, 4, std::vector<uint32_t>(16, 0xFF0000FF));
  TransitionKind = 2, TransitionDuration = 900, TransitionProgress = 0;
  Frame(0, 0, true, false);
  ExpectRgb(300, 220, 255, 0, 0);
  Frame(450, 0, true, false);
  ExpectRgb(300, 220, 0, 0, 255);
  EXPECT_EQ(TransitionKind, 2);
}

} // namespace
