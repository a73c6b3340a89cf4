// Pictures on SDL's offscreen driver, read back pixel by pixel: the
// progress cover of the start-up picture where the loading places it, the
// cursor's hot spot, colour and scale, and the FPS line.
#include "engine/u_font.h"
#include "engine/u_surface.h"
#include "frame_fixture.h"
#include "platform/sdl/sdl_video.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace programtest;

class Pictures : public FrameFixture {
protected:
  platform::IVideoBackend *Backend() override { return &Sdl; }
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Sdl.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    FrameFixture::SetUp();
  }
  void TearDown() override {
    if (!E) return;
    FrameFixture::TearDown();
    delete MachineList;
    MachineList = nullptr;
  }
  void Read() {
    UINT W = 0, H = 0;
    ASSERT_TRUE(Sdl.Renderer()->ReadBackBuffer(Pixels, W, H));
    ASSERT_EQ(W, Width);
    ASSERT_EQ(H, Height);
  }
  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * Width + size_t(X)] & 0xFFFFFF; }
  static int R(uint32_t C) { return int(C >> 16 & 255); }
  static int G(uint32_t C) { return int(C >> 8 & 255); }
  static int B(uint32_t C) { return int(C & 255); }
  // One frame of a sprite batch drawn by Draw on black.
  template <class F> void DrawFrame(F Draw) {
    IDirect3DDevice8 *D = E->Device;
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(D->BeginScene(), S_OK);
    E->SpriteEngine->BeginDraw();
    Draw();
    E->SpriteEngine->EndDraw();
    D->EndScene();
    Read();
  }
  platform::SdlVideo Sdl;
  std::vector<uint32_t> Pixels;
};

// On 1024 x 768 with the 800 x 600 design size the cover at step 50 is 253
// pixels wide from x 716, 46 high from y 636: the bar is uncovered left of
// it and covered from there to its right end.
TEST_F(Pictures, TheCoverAtStepFiftyOnA1024By768Screen) {
  Width = 1024, Height = 768;
  FrameFixture::TearDown();
  FrameFixture::SetUp();
  GameState = GameStateStartup;
  while (LoadingStep < 50)
    Frame();
  Read();
  const int Y = 636 + 23;
  auto IsFill = [&](int X) { return G(At(X, Y)) > 120; };                              // green to gold
  auto IsCover = [&](int X) { return G(At(X, Y)) < 60 && B(At(X, Y)) > R(At(X, Y)); }; // the dark groove
  EXPECT_TRUE(IsFill(480)) << std::hex << At(480, Y);
  EXPECT_TRUE(IsFill(714)) << std::hex << At(714, Y);
  EXPECT_TRUE(IsCover(717)) << std::hex << At(717, Y);
  EXPECT_TRUE(IsCover(960)) << std::hex << At(960, Y);
  EXPECT_FALSE(IsCover(973)) << "the cover ends at 716 + 253";
  EXPECT_LT(G(At(800, 637)), 60) << "the cover's top row at y 636";
  EXPECT_LT(G(At(800, 680)), 60) << "its bottom row at y 681";
}

TEST_F(Pictures, TheCursorTipLiesOnTheMouseInItsColour) {
  M.LoadCursor();
  ASSERT_NE(CursorTexture.Texture, nullptr);
  Mouse.X = 100, Mouse.Y = 80;
  DrawFrame([&] { Cursor->Draw(Mouse.HotSpotX, Mouse.HotSpotY, 1.0f, 0xFFFF8000u); });
  // Inside the arrow just below right of its tip: the colour; above and
  // left of the tip: nothing.
  EXPECT_GT(R(At(102, 88)), 200) << std::hex << At(102, 88);
  EXPECT_NEAR(G(At(102, 88)), 128, 30) << std::hex << At(102, 88);
  EXPECT_LT(B(At(102, 88)), 30);
  EXPECT_EQ(At(98, 78), 0u) << "nothing above the tip";
  EXPECT_EQ(At(110, 81), 0u) << "nothing right of the tip's edge";
  // Scaled by 2 from the same corner: the arrow reaches twice as far.
  DrawFrame([&] { Cursor->Draw(Mouse.HotSpotX, Mouse.HotSpotY, 2.0f, 0xFFFFFFFFu); });
  EXPECT_GT(G(At(107, 111)), 200) << "the scaled arrow reaches twice as far down";
  DrawFrame([&] { Cursor->Draw(Mouse.HotSpotX, Mouse.HotSpotY, 1.0f, 0xFFFFFFFFu); });
  EXPECT_EQ(At(107, 111), 0u) << "the unscaled one does not";
  // A mouse at (3, 2) with a hot spot of (-8, -8) draws at (0, 0).
  Mouse.X = 3, Mouse.Y = 2;
  DrawFrame([&] { Cursor->Draw(-8, -8, 1.0f, 0xFFFFFFFFu); });
  EXPECT_GT(G(At(4, 10)), 200) << std::hex << At(4, 10);
}

TEST_F(Pictures, TheFpsLineIsRedOnADarkRedShadowAndCountsOncePerFrame) {
  ShowFps = true;
  const int32_t Frames = E->FpsFrames;
  E->Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(E->Device->BeginScene(), S_OK);
  M.DrawFps();
  E->Device->EndScene();
  Read();
  EXPECT_EQ(E->FpsFrames, Frames + 1) << "the value is drawn twice, the frame counted once";
  int Red = 0, Dark = 0;
  for (int Y = 8; Y < 30; ++Y)
    for (int X = 0; X < 60; ++X) {
      const uint32_t C = At(X, Y);
      if (R(C) > 180 && G(C) < 30 && B(C) < 30) ++Red;
      if (R(C) > 40 && R(C) < 90 && G(C) < 10 && B(C) < 10) ++Dark;
    }
  EXPECT_GT(Red, 20) << "the red line";
  EXPECT_GT(Dark, 5) << "its dark red shadow one pixel to the right";
}

} // namespace
