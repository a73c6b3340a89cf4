// The frame-rate font drawn by the OpenGL renderer: where the glyphs land,
// their height at a 12-pixel character height, their colour, and the state
// after the text.
#include <cstring>
#include "engine/u_font.h"
#include "sprite_fixture.h"

namespace {

using FontRenderTest = SpriteRenderTest;

struct Box {
  int X0 = 100000, Y0 = 100000, X1 = -1, Y1 = -1, Lit = 0;
};

TEST_F(FontRenderTest, TextLandsRightOfAndBelowItsCorner) {
  ASSERT_NE(E->Font, nullptr);
  ASSERT_NE(E->Font->Font, nullptr) << "the font file of fonts-dejavu-core is there";
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  const platform::DrawState Before = D->State();
  E->Font->DrawText(20, 30, "FPS: 60", D3DCOLOR_XRGB(255, 0, 0));
  const platform::DrawState After = D->State();
  Finish();
  EXPECT_EQ(0, std::memcmp(Before.RenderState, After.RenderState, sizeof Before.RenderState));
  EXPECT_EQ(0, std::memcmp(Before.StageState, After.StageState, sizeof Before.StageState));
  Box B;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint32_t C = At(x, y);
      if (!C) continue;
      ++B.Lit;
      B.X0 = std::min(B.X0, x), B.Y0 = std::min(B.Y0, y), B.X1 = std::max(B.X1, x), B.Y1 = std::max(B.Y1, y);
      EXPECT_EQ(C & 0x00FFFF, 0u) << "red text only, at " << x << "," << y;
    }
  ASSERT_GT(B.Lit, 40);
  EXPECT_GE(B.X0, 20);
  EXPECT_LE(B.X0, 22);
  EXPECT_GE(B.Y0, 30);
  // Capitals and digits of a 12-pixel character height are about 9 pixels
  // high and sit on a baseline about 11 pixels below the top.
  EXPECT_GE(B.Y1 - B.Y0 + 1, 8);
  EXPECT_LE(B.Y1 - B.Y0 + 1, 11);
  EXPECT_LE(B.Y1, 30 + 12);
  EXPECT_GT(B.X1, 20 + 30);
  EXPECT_LT(B.X1, 20 + 70);
}

TEST_F(FontRenderTest, LineFeedStartsANewLineAtTheLeftEdge) {
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  E->Font->DrawText(100, 100, "I\nI", 0xFFFFFFFFu);
  Finish();
  int Rows = 0;
  Box B;
  for (int y = 95; y < 140; ++y) {
    bool Any = false;
    for (int x = 95; x < 120; ++x)
      if (At(x, y)) {
        Any = true;
        B.X0 = std::min(B.X0, x), B.X1 = std::max(B.X1, x);
      }
    if (Any) ++Rows;
  }
  EXPECT_GE(Rows, 16) << "two lines of a capital I";
  EXPECT_LE(B.X1 - B.X0, 3) << "both lines start at the same left edge";
}

} // namespace
