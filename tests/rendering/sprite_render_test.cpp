// Sprites drawn by the OpenGL renderer on SDL's offscreen driver, read back
// pixel by pixel: exact placement, the turning direction, colour
// modulation, alpha blending, and the 3D state after a batch.
#include "sprite_fixture.h"
#include <cstring>
#include <vector>

namespace {

TEST_F(SpriteRenderTest, UnscaledSpriteLandsOnExactPixels) {
  // 4 x 3 texels, each a colour of its own.
  std::vector<uint32_t> T;
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) T.push_back(D3DCOLOR_ARGB(255, 40 + 60 * x, 50 + 80 * y, 200));
  MakeTexture(Pattern, 4, 3, T);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  E->SpriteEngine->BeginDraw();
  E->SpriteEngine->Draw(10, 20, Pattern, 0xFFFFFFFFu);
  E->SpriteEngine->EndDraw();
  Finish();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) ExpectRgb(10 + x, 20 + y, 40 + 60 * x, 50 + 80 * y, 200, 1);
  for (int x = 9; x <= 14; ++x) {
    EXPECT_EQ(At(x, 19), 0u) << "above, x " << x;
    EXPECT_EQ(At(x, 23), 0u) << "below, x " << x;
  }
  for (int y = 20; y < 23; ++y) {
    EXPECT_EQ(At(9, y), 0u) << "left, y " << y;
    EXPECT_EQ(At(14, y), 0u) << "right, y " << y;
  }
}

TEST_F(SpriteRenderTest, ScaledPartCoversItsArea) {
  std::vector<uint32_t> T(16 * 16, D3DCOLOR_ARGB(255, 0, 0, 255));
  for (int y = 4; y < 8; ++y)
    for (int x = 8; x < 12; ++x) T[size_t(y) * 16 + x] = D3DCOLOR_ARGB(255, 255, 255, 0);
  MakeTexture(Pattern, 16, 16, T);
  RECT R;
  R.left = 8, R.top = 4, R.right = 12, R.bottom = 8;
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  E->SpriteEngine->DrawPartScaled(100, 50, 40, 20, R, Pattern, false, 0xFFFFFFFFu);
  Finish();
  // Inside (linear filtering mixes in the neighbours of the rectangle
  // within half a texel, 5 pixels, of its border, as Direct3D does).
  ExpectRgb(105, 55, 255, 255, 0, 4);
  ExpectRgb(134, 64, 255, 255, 0, 4);
  ExpectRgb(120, 60, 255, 255, 0, 4);
  EXPECT_NE(At(100, 50), 0u);
  EXPECT_NE(At(139, 69), 0u);
  EXPECT_EQ(At(99, 60), 0u);
  EXPECT_EQ(At(140, 60), 0u);
  EXPECT_EQ(At(120, 49), 0u);
  EXPECT_EQ(At(120, 70), 0u);
}

TEST_F(SpriteRenderTest, PositiveAngleTurnsCounterClockwiseOnScreen) {
  // An 8 x 2 bar; turned by 90 degrees about its top-left corner it stands
  // upwards from there.
  MakeTexture(White, 8, 2, std::vector<uint32_t>(16, 0xFFFFFFFFu));
  RECT R;
  R.left = 0, R.top = 0, R.right = 8, R.bottom = 2;
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  E->SpriteEngine->DrawPartRotated(100, 100, 1, 1, R, White, 90, 0, 0, true, 0xFFFFFFFFu);
  Finish();
  for (int y = 92; y < 100; ++y) {
    ExpectRgb(100, y, 255, 255, 255);
    ExpectRgb(101, y, 255, 255, 255);
  }
  EXPECT_EQ(At(100, 100), 0u);
  EXPECT_EQ(At(104, 100), 0u) << "not the unturned place";
  EXPECT_EQ(At(100, 91), 0u);
  EXPECT_EQ(At(99, 95), 0u);
  EXPECT_EQ(At(102, 95), 0u);
}

TEST_F(SpriteRenderTest, ColourModulatesAndAlphaBlends) {
  MakeTexture(White, 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  MakeTexture(Faint, 8, 8, std::vector<uint32_t>(64, D3DCOLOR_ARGB(64, 255, 255, 255)));
  Begin(D3DCOLOR_XRGB(0, 0, 200));
  E->SpriteEngine->BeginDraw();
  E->SpriteEngine->Draw(10, 10, White, D3DCOLOR_ARGB(255, 128, 64, 32));   // modulated, opaque
  E->SpriteEngine->Draw(30, 10, White, D3DCOLOR_ARGB(128, 255, 0, 0));     // half red over blue
  E->SpriteEngine->Draw(50, 10, Faint, D3DCOLOR_ARGB(255, 255, 255, 255)); // texel alpha a quarter
  E->SpriteEngine->Draw(70, 10, Faint, D3DCOLOR_ARGB(128, 0, 255, 0));     // both alphas multiply
  E->SpriteEngine->EndDraw();
  Finish();
  ExpectRgb(13, 13, 128, 64, 32);
  ExpectRgb(33, 13, 128, 0, 100, 3);
  ExpectRgb(53, 13, 64, 64, 64 + 150, 3);
  ExpectRgb(73, 13, 0, 32, 200 - 25, 3);
}

TEST_F(SpriteRenderTest, ThreeDStateIsAsBeforeAfterTheBatch) {
  MakeTexture(White, 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  struct V {
    float X, Y, Z, Rhw;
    D3DCOLOR C;
  };
  auto Quad = [&](float Z, D3DCOLOR C) {
    V Q[4] = {{50, 50, Z, 1, C}, {150, 50, Z, 1, C}, {50, 150, Z, 1, C}, {150, 150, Z, 1, C}};
    D->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    D->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof(V));
  };
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  D->SetTexture(0, nullptr);
  D->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  D->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  D->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  D->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Quad(0.3f, D3DCOLOR_XRGB(0, 0, 255));
  const platform::DrawState Before = D->State();
  E->SpriteEngine->BeginDraw();
  E->SpriteEngine->DrawScaled(60, 60, 10, 10, White, true, 0xFFFFFFFFu);
  E->SpriteEngine->EndDraw();
  const platform::DrawState &After = D->State();
  EXPECT_EQ(0, std::memcmp(Before.RenderState, After.RenderState, sizeof Before.RenderState));
  EXPECT_EQ(0, std::memcmp(Before.StageState, After.StageState, sizeof Before.StageState));
  EXPECT_EQ(Before.FVF, After.FVF);
  // The depth test works again: a farther quad stays behind the first.
  Quad(0.6f, D3DCOLOR_XRGB(255, 0, 0));
  Finish();
  ExpectRgb(55, 55, 0, 0, 255);
  ExpectRgb(145, 145, 0, 0, 255);
  // The sprite drew over the nearer quad: no depth test in the batch.
  ExpectRgb(65, 65, 255, 255, 255);
}

} // namespace
