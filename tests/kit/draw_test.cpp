// Line and hint drawing as the sprite sees it: the sheet cell of each
// glyph (rows, origin, padding), pen advance with spacing, adjustment,
// extra spacing and text scale, the draw call by text scale, colours and
// alpha by style and level, shadow layers, the hint box, the length of a
// text and positions that wrap at 16 bits.
#include "kit_fixture.h"

namespace {

using kittest::DrawCall;
using kittest::KitFixture;

// The font built here has round numbers, so cells and pen positions can be worked out by hand:
// glyphs are 10 wide on the strip and the pen also moves 10. A test fills MenuLines or HintBox,
// calls Draw and compares the recorded sprite calls.
class DrawTest : public KitFixture {
protected:
  // The base SetUp has to run first, because it provides the engine E whose device creates the
  // sheet.
  void SetUp() override {
    KitFixture::SetUp();
    ASSERT_EQ(
        E->Device->CreateTexture(256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &FontTexture.Texture),
        S_OK);
    // The texture comes straight from the device, so its size is entered by hand;
    // ComputeFontRowStarts needs the width to break the strip into rows.
    FontTexture.Width = 256, FontTexture.Height = 128;
    // Glyph g covers strip x 10g..10g+10; on a sheet 256 wide the strip
    // breaks before glyph 25 and glyph 50: rows start at 250 and 500.
    TFontVariant &F = FontVariants[0];
    F.OriginX = 3, F.OriginY = 4, F.Spacing = 2, F.GlyphHeight = 20;
    ComputeFontRowStarts(F, 59, FontTexture.Width, FontRowStarts[0]);
    // The rectangles expected in the tests rest on these row starts, so a different result stops
    // the setup here instead of showing up as wrong cells later.
    ASSERT_EQ(FontRowStarts[0][0], 250);
    ASSERT_EQ(FontRowStarts[0][1], 500);
    ASSERT_EQ(FontRowStarts[0][2], NoFontRow);
    FontRowPitch = 24;
    FontCellPadding = 1;
    FontAdvanceAdjust[0] = -1; // advance 10 + 2 - 1 - 1 = 10
    RecordDraws();
  }
  // Color -1 leaves the colour to the style. ExtraSpacing and Hovered are not reset, so a test
  // that reuses a line with other values must set them itself.
  TLine &Line(int i, const std::string &Text, int32_t X = 100, int32_t Y = 50) {
    TLine &L = MenuLines[i];
    L.Text = Text;
    L.Length = int32_t(Text.size());
    L.X = X, L.Y = Y;
    L.Kind = 3, L.Style = 3, L.Color = -1, L.Level = 240;
    return L;
  }
  // The result refers to the recorder's own list, which the next Draw clears and refills; copy it
  // to keep it. Hint calls come after those of the lines.
  const std::vector<DrawCall> &Draw() {
    Recorder.Calls.clear();
    M.DrawLines();
    M.DrawHint();
    return Recorder.Calls;
  }
  static std::vector<float> Xs(const std::vector<DrawCall> &C) {
    std::vector<float> V;
    for (const DrawCall &D : C)
      V.push_back(D.X);
    return V;
  }
  static void ExpectRect(const DrawCall &D, int32_t L, int32_t T, int32_t R, int32_t B) {
    EXPECT_EQ(D.Src.left, L);
    EXPECT_EQ(D.Src.top, T);
    EXPECT_EQ(D.Src.right, R);
    EXPECT_EQ(D.Src.bottom, B);
  }
};

// Left is strip x plus OriginX minus the row start; right is 10 further, less the padding; top is
// OriginY plus 24 per row. "Z" at strip 350 in row 1 gives left 103, right 112, top 28 and bottom
// 48.
TEST_F(DrawTest, GlyphsComeFromTheirRowOfTheSheet) {
  Line(1, "1Z\xC4");
  const auto &C = Draw();
  ASSERT_EQ(C.size(), 3u);
  ExpectRect(C[0], 10 + 3, 4, 20 + 3 - 1, 24);                    // "1", row 0
  ExpectRect(C[1], 350 + 3 - 250, 4 + 24, 360 + 3 - 250 - 1, 48); // "Z", row 1
  ExpectRect(C[2], 550 + 3 - 500, 4 + 48, 560 + 3 - 500 - 1, 72); // umlaut A, row 2
  EXPECT_EQ(Xs(C), (std::vector<float>{100, 110, 120}));
  for (const DrawCall &D : C) {
    EXPECT_EQ(D.Y, 50);
    EXPECT_FALSE(D.Scaled) << "drawn at sheet size while TextScaleY is 1";
  }
}

// The small b and the # neither draw nor move the pen, so A, B and C stand 10 apart as if
// adjacent.
TEST_F(DrawTest, CharactersOutsideTheFontAreSkippedWithoutAGap) {
  Line(1, "AbB#C");
  EXPECT_EQ(Xs(Draw()), (std::vector<float>{100, 110, 120}));
}

// The step is rounded to whole pixels before it is added, so no fraction builds up: at 1.25 three
// glyphs stand at 100, 112 and 124. Halves go to the even number. TextScaleX sets the step, while
// TextScaleY decides whether the scaled draw call is used.
TEST_F(DrawTest, AdvanceFollowsExtraSpacingAndTextScale) {
  struct Case {
    float ScaleX, ScaleY;
    int32_t Extra;
    std::vector<float> Xs;
    bool Scaled;
  } Cases[] = {
      {1.0f, 1.0f, 0, {100, 110, 120}, false},
      {1.0f, 1.0f, -1, {100, 109, 118}, false}, // one pixel closer each
      {1.0f, 1.0f, 3, {100, 113, 126}, false},
      {1.28f, 1.0f, 0, {100, 113, 126}, false}, // Rnd(12.8), unscaled glyphs
      {1.5f, 1.5f, 0, {100, 115, 130}, true},
      {1.25f, 1.25f, 0, {100, 112, 124}, true}, // Rnd(12.5) = 12
  };
  for (const Case &K : Cases) {
    TextScaleX = K.ScaleX, TextScaleY = K.ScaleY;
    Line(1, "ABC").ExtraSpacing = K.Extra;
    const auto &C = Draw();
    EXPECT_EQ(Xs(C), K.Xs) << K.ScaleX << " x " << K.ScaleY << ", extra " << K.Extra;
    for (const DrawCall &D : C) {
      EXPECT_EQ(D.Scaled, K.Scaled);
      if (!K.Scaled) continue;
      EXPECT_EQ(D.ScaleX, K.ScaleX);
      EXPECT_EQ(D.ScaleY, K.ScaleY);
      EXPECT_EQ(D.Rotation, 0.0f);
      EXPECT_EQ(D.CenterX, 0.0f);
      EXPECT_EQ(D.CenterY, 0.0f);
    }
  }
}

TEST_F(DrawTest, OnlyHiddenLinesAreLeftOutInLineOrder) {
  for (int i = 1; i <= 6; ++i) {
    Line(i, "A", 10 * i, 5 * i).Kind = uint8_t(i - 1);
    MenuLines[i].Hovered = i % 2 == 0;
  }
  const auto &C = Draw();
  ASSERT_EQ(C.size(), 5u);
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(C[k].X, 10.0f * float(k + 2));
}

// An explicit Color replaces the style's colour, including the one style 1 derives from the level.
// The sign of the level does not matter.
TEST_F(DrawTest, ColourAndAlphaFollowStyleAndLevel) {
  struct Case {
    uint8_t Style;
    int32_t Color;
    float Level;
    uint32_t Rgb, Alpha;
  } Cases[] = {
      {3, -1, -200, 0x00FF00, 200}, // the absolute level is the alpha
      {3, -1, 200, 0x00FF00, 200},
      {1, -1, -200, 0xDEBD00, 255}, // no level alpha: opaque; colour of |level|
      {1, -1, 212.5f, 0xE5CB00, 255},
      {1, 0x123456, 170, 0x123456, 255},
      {0, -1, 300, 0x00FFFF, 255}, // an alpha never passes 255
  };
  for (const Case &K : Cases) {
    TLine &L = Line(1, "A");
    L.Style = K.Style, L.Color = K.Color, L.Level = K.Level;
    const auto &C = Draw();
    ASSERT_EQ(C.size(), 1u);
    EXPECT_EQ(C[0].Rgb(), K.Rgb) << std::hex << "style " << unsigned(K.Style) << " level " << K.Level;
    EXPECT_EQ(C[0].Alpha(), K.Alpha) << "style " << unsigned(K.Style) << " level " << K.Level;
  }
}

TEST_F(DrawTest, ShadowLayersComeFirstScaledAndDivided) {
  TextScaleX = TextScaleY = 1.25f;
  TextShadows[1].Enabled = true; // (2, 2, 2)
  TextShadows[3].Enabled = true; // (4, 4, 6)
  Line(1, "AB").Level = 255;
  const auto &C = Draw();
  ASSERT_EQ(C.size(), 6u);
  // Per glyph: layer 1, layer 3, the glyph; offsets Rnd(2.5) = 2, Rnd(5) = 5.
  const float X[] = {102, 105, 100, 114, 117, 112}, Y[] = {52, 55, 50, 52, 55, 50};
  // The glyph's alpha is divided by the layer's third number and cut to a whole number: 255 / 2
  // gives 127 and 255 / 6 gives 42.
  const uint32_t A[] = {127, 42, 255, 127, 42, 255}, Rgb[] = {0, 0, 0x00FF00, 0, 0, 0x00FF00};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(C[k].X, X[k]) << k;
    EXPECT_EQ(C[k].Y, Y[k]) << k;
    EXPECT_EQ(C[k].Alpha(), A[k]) << k;
    EXPECT_EQ(C[k].Rgb(), Rgb[k]) << k;
    EXPECT_EQ(C[k].Src.left, C[k < 3 ? 2 : 5].Src.left) << "the shadow is the glyph's cell";
  }
  // The global switch overrides the layers, which are both still enabled, and leaves just the two
  // glyphs.
  ShadowsEnabled = false;
  EXPECT_EQ(Draw().size(), 2u);
}

// Unlike a line's shadow, the hint's keeps its offset unscaled and rounds its alpha instead of
// cutting it. The empty second text adds no calls, so "AB" and "C" with one layer make six.
TEST_F(DrawTest, HintLinesDrawWhileTheBoxHasALevel) {
  TextScaleX = TextScaleY = 1.25f;
  TextShadows[1].Enabled = true;
  THint &H = HintBox;
  H.Text[1] = "AB", H.Text[2] = "", H.Text[3] = "C";
  for (int k = 1; k <= 3; ++k)
    H.Length[k] = uint16_t(H.Text[k].size()), H.X[k] = 10 * k, H.Y[k] = 500 + 20 * k;
  H.Color[1] = 0x112233, H.Color[3] = 0x445566;
  H.Level = 0;
  EXPECT_TRUE(Draw().empty());
  H.Level = 255;
  const auto &C = Draw();
  ASSERT_EQ(C.size(), 6u);
  // The shadow sits exactly 2, 2 off and takes Rnd(255 / 2) = 128.
  EXPECT_EQ(C[0].X, 12.0f);
  EXPECT_EQ(C[0].Y, 522.0f);
  EXPECT_EQ(C[0].Alpha(), 128u);
  EXPECT_EQ(C[1].X, 10.0f);
  EXPECT_EQ(C[1].Rgb(), 0x112233u);
  EXPECT_EQ(C[1].Alpha(), 255u);
  EXPECT_EQ(C[3].X, 22.0f) << "hint advance Rnd(12.5)";
  EXPECT_EQ(C[5].X, 30.0f);
  EXPECT_EQ(C[5].Y, 560.0f);
  EXPECT_EQ(C[5].Rgb(), 0x445566u);
  EXPECT_TRUE(C[5].Scaled);
  H.Level = 100;
  EXPECT_EQ(Draw()[1].Alpha(), 100u) << "style 0 takes the level as alpha";
}

// The glyph is opaque because style 0 no longer uses the level as alpha, yet the shadow is still
// computed from the raw level. Without the limit, 64000 would spill out of the alpha byte into the
// rest of the colour.
TEST_F(DrawTest, AShownAtOnceHintIsOpaqueWithItsShadowHeldAt255) {
  LineStyles[0].LevelIsAlpha = false;
  TextShadows[2].Enabled = true; // (3, 3, 4): 255999 / 4 = 64000
  HintBox.Text[1] = "A", HintBox.Length[1] = 1;
  HintBox.Level = 255999.0f;
  const auto &C = Draw();
  ASSERT_EQ(C.size(), 2u);
  EXPECT_EQ(C[0].Alpha(), 255u);
  EXPECT_EQ(C[0].Rgb(), 0u);
  EXPECT_EQ(C[1].Alpha(), 255u);
}

// A length beyond the text is cut to it, and a negative one draws nothing.
TEST_F(DrawTest, TheLengthNeverReachesPastTheText) {
  struct Case {
    int32_t Length;
    size_t Draws;
  } Cases[] = {{10, 2}, {2, 2}, {1, 1}, {0, 0}, {-3, 0}};
  for (const Case &K : Cases) {
    Line(1, "AB").Length = K.Length;
    EXPECT_EQ(Draw().size(), K.Draws) << K.Length;
  }
  // Hiding the line leaves the hint's single glyph as the one call to count.
  MenuLines[1].Kind = 0;
  HintBox.Text[2] = "A", HintBox.Length[2] = 200, HintBox.Level = 255;
  EXPECT_EQ(Draw().size(), 1u);
}

// X and Y are kept modulo 65536, also after each pen step: -5 becomes 65531, and 65531 + 10 =
// 65541 becomes 5.
TEST_F(DrawTest, PositionsWrapAtSixteenBits) {
  Line(1, "AB", -5, -1);
  // A copy rather than a reference, since C is assigned again from a second Draw.
  auto C = Draw();
  ASSERT_EQ(C.size(), 2u);
  EXPECT_EQ(C[0].X, 65531.0f);
  EXPECT_EQ(C[0].Y, 65535.0f);
  EXPECT_EQ(C[1].X, 5.0f);
  Line(1, "AB", 65530, 10);
  C = Draw();
  EXPECT_EQ(C[1].X, 4.0f);
}

TEST_F(DrawTest, NothingIsDrawnWithoutASpriteEngineOrASheet) {
  Line(1, "AB");
  // Releasing the sheet affects no other test, as SetUp creates a new one each time.
  ReleaseTexture(FontTexture);
  FontTexture = TQVTexture{};
  EXPECT_TRUE(Draw().empty());
  TQVSpriteEngine *S = E->SpriteEngine;
  // Just the pointer is taken away; the sprite engine lives on in S and is put back before the
  // fixture is torn down.
  E->SpriteEngine = nullptr;
  EXPECT_TRUE(Draw().empty());
  E->SpriteEngine = S;
}

} // namespace
