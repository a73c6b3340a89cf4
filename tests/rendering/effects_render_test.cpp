#include <gtest/gtest.h>
#include "frontend/u_Effects.h"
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
  void Frame(uint32_t Tick) {
    FrameTick = Tick;
    Begin(0xFF000000);
    E->SpriteEngine->BeginDraw();
    Fx.Render(0, true, true);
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

} // namespace
