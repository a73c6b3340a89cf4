// Menu lines and the hint box drawn by the OpenGL renderer on SDL's
// offscreen driver, read back pixel by pixel: where the glyphs land and
// which sheet cell they show, shadows, colours by level, the shift and
// extra spacing of a placed line, scaled text, and the hint box at the
// bottom of the screen. One frame with the generated font is written to
// tests/frames/menu-lines.png in the build folder.
#include "engine/u_Encrypt.h"
#include "frontend/frontend_fixture.h"
#include "frontend/kit/u_MenuPages.h"
#include "platform/win/files.h"
#include "sprite_fixture.h"
#include <string>
#include <sys/stat.h>
#include <vector>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// The lit height of glyph g on the test sheet: every glyph is 6 pixels wide
// (its 8-pixel cell less 2 of padding) and 4..10 pixels high by its number,
// so a glyph from the wrong cell shows.
int GlyphRows(int g) { return 4 + g % 7; }

class MenuLinesRenderTest : public SpriteRenderTest {
protected:
  void SetUp() override {
    SpriteRenderTest::SetUp();
    if (!E) return;
    fronttest::ResetFontAndLines();
    DisplaySetup.DesignWidth = 320, DisplaySetup.DesignHeight = 240;
    ShadowsEnabled = true;
    for (int s = 1; s <= 3; ++s)
      TextShadows[s].Enabled = false;
    // Variant 0: glyph g at strip x 8g; on a sheet 128 wide the strip
    // breaks into rows starting at 128, 256 and 384, 12 pixels apart.
    TFontVariant &F = FontVariants[0];
    for (int g = 0; g <= 60; ++g)
      F.GlyphX[g] = uint16_t(8 * g);
    F.GlyphHeight = 10, F.Spacing = 2;
    ComputeFontRowStarts(F, 59, 128, FontRowStarts[0]);
    FontRowPitch = 12, FontCellPadding = 2;
    std::vector<uint32_t> Texels(128 * 48, 0);
    for (int g = 0; g < 58; ++g) {
      int r = 0, Start = 0;
      for (int k = 0; k < 4; ++k)
        if (FontRowStarts[0][k] < F.GlyphX[g + 1]) r = k + 1, Start = FontRowStarts[0][k];
      for (int y = 0; y < GlyphRows(g); ++y)
        for (int x = 0; x < 6; ++x)
          Texels[size_t(r * 12 + y) * 128 + size_t(8 * g - Start + x)] = 0xFFFFFFFFu;
    }
    MakeTexture(FontTexture, 128, 48, Texels);
  }
  void TearDown() override {
    ReleaseTexture(FontTexture);
    FontTexture = TQVTexture{};
    fronttest::ResetFontAndLines();
    const TTextShadow Defaults[4] = {{}, {false, 2, 2, 2}, {false, 3, 3, 4}, {false, 4, 4, 6}};
    for (int s = 0; s <= 3; ++s)
      TextShadows[s] = Defaults[s];
    ShadowsEnabled = true;
    HoveredLine = 0;
    SpriteRenderTest::TearDown();
  }
  TLine &Line(int i, const std::string &Text, int32_t X, int32_t Y, int32_t Color) {
    TLine &L = MenuLines[i];
    L.Text = Text, L.Length = int32_t(Text.size()), L.X = X, L.Y = Y;
    L.Kind = 1, L.Style = 1, L.Color = Color, L.Level = 255;
    return L;
  }
  void DrawFrame(D3DCOLOR Background) {
    Begin(Background);
    E->SpriteEngine->BeginDraw();
    M.DrawLines();
    M.DrawHint();
    E->SpriteEngine->EndDraw();
    Finish();
  }
  // The box of the pixels in [X0, X1) x [Y0, Y1) that differ from Background.
  struct Box {
    int X0 = 100000, Y0 = 100000, X1 = -1, Y1 = -1, Lit = 0;
  };
  Box LitBox(int X0, int Y0, int X1, int Y1, uint32_t Background = 0) const {
    Box B;
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x)
        if (At(x, y) != Background) {
          ++B.Lit;
          B.X0 = std::min(B.X0, x), B.Y0 = std::min(B.Y0, y), B.X1 = std::max(B.X1, x),
          B.Y1 = std::max(B.Y1, y);
        }
    return B;
  }
  void ExpectGlyph(int X, int Y, int g, const char *What) {
    const Box B = LitBox(X - 1, Y - 1, X + 7, Y + 12);
    EXPECT_EQ(B.X0, X) << What;
    EXPECT_EQ(B.X1, X + 5) << What;
    EXPECT_EQ(B.Y0, Y) << What;
    EXPECT_EQ(B.Y1, Y + GlyphRows(g) - 1) << What;
    EXPECT_EQ(B.Lit, 6 * GlyphRows(g)) << What;
  }
  TMenu M;
};

TEST_F(MenuLinesRenderTest, GlyphsLandSideBySideFromTheirCells) {
  if (!E) return;
  // A (glyph 10, row 0), Z (35, row 2), umlaut O (56, row 3), a lower-case
  // letter that is skipped, and 5 (row 0); advance 8 + 2 - 2 = 8.
  Line(1, "AZ\xD6x5", 40, 30, 0xFF0000);
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  ExpectGlyph(40, 30, 10, "A");
  ExpectGlyph(48, 30, 35, "Z");
  ExpectGlyph(56, 30, 56, "umlaut O");
  ExpectGlyph(64, 30, 5, "5");
  EXPECT_EQ(LitBox(0, 0, 320, 240).Lit, 6 * (GlyphRows(10) + GlyphRows(35) + GlyphRows(56) + GlyphRows(5)));
  ExpectRgb(42, 32, 255, 0, 0, 0);
}

TEST_F(MenuLinesRenderTest, HiddenLinesAreNotDrawn) {
  if (!E) return;
  Line(1, "AAAA", 40, 30, 0xFFFFFF).Kind = 0;
  Line(2, "AAAA", 40, 60, 0xFFFFFF).Kind = 2;
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  EXPECT_EQ(LitBox(0, 0, 320, 50).Lit, 0);
  EXPECT_GT(LitBox(0, 50, 320, 80).Lit, 0);
}

TEST_F(MenuLinesRenderTest, ShadowsLieBelowAndRightOfTheGlyph) {
  if (!E) return;
  TextShadows[1].Enabled = true;              // (2, 2), alpha 255 / 2
  TextShadows[2] = {true, 4, 0, 1};           // black at full alpha
  Line(1, "A", 100, 100, 0x00FF00).Style = 3; // level as alpha
  DrawFrame(D3DCOLOR_XRGB(200, 200, 200));
  ExpectRgb(102, 102, 0, 255, 0, 1);                         // the glyph covers its shadows
  ExpectRgb(107, 101, 0, 0, 0, 1);                           // layer 2 only: opaque black
  ExpectRgb(103, 100 + GlyphRows(10) + 1, 100, 100, 100, 2); // layer 1 only: half dark
  ExpectRgb(109, 102, 0, 0, 0, 4);                           // layer 2 reaches x 109
  ExpectRgb(110, 102, 200, 200, 200, 0);
  ShadowsEnabled = false;
  DrawFrame(D3DCOLOR_XRGB(200, 200, 200));
  ExpectRgb(107, 101, 200, 200, 200, 0);
  ExpectRgb(103, 100 + GlyphRows(10) + 1, 200, 200, 200, 0);
}

TEST_F(MenuLinesRenderTest, ColoursFollowTheLevel) {
  if (!E) return;
  Line(1, "A", 20, 20, -1).Level = 212.5f; // style 1: E5CB00, opaque
  Line(2, "A", 20, 40, -1).Level = 170.0f; // CC9900
  TLine &Faded = Line(3, "A", 20, 60, -1);
  Faded.Style = 3, Faded.Level = -102; // style 3: green at alpha 102
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  ExpectRgb(22, 22, 0xE5, 0xCB, 0x00, 1);
  ExpectRgb(22, 42, 0xCC, 0x99, 0x00, 1);
  ExpectRgb(22, 62, 0, 102, 0, 2);
}

TEST_F(MenuLinesRenderTest, OffsetAndExtraSpacingShiftAPlacedLine) {
  if (!E) return;
  // Centred: width (3 x 10 - 2) - 2 x 2 = 24; x = Rnd(10 + 1 + (320 - 24) / 2)
  // = 159, glyphs 7 apart with extra spacing -1; without both x = 148, 8 apart.
  struct Case {
    int32_t Offset, Extra, X, Step;
  } Cases[] = {{10, -1, 159, 7}, {0, 0, 148, 8}, {0, 2, 146, 10}};
  for (const Case &C : Cases) {
    M.ClearLines();
    MenuLines[1].Text = "AAA";
    MenuLines[1].OffsetX = C.Offset, MenuLines[1].ExtraSpacing = C.Extra;
    ASSERT_TRUE(M.PlaceLines("1-00,"));
    ASSERT_TRUE(M.SetLineRows("1050,"));
    ASSERT_TRUE(M.SetLineBehavior("11-A0000,"));
    EXPECT_EQ(MenuLines[1].X, C.X) << C.Offset << ", " << C.Extra;
    DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
    for (int k = 0; k < 3; ++k)
      ExpectGlyph(C.X + k * C.Step, 50, 10,
                  ("glyph " + std::to_string(k) + " of offset " + std::to_string(C.Offset) + ", extra " +
                   std::to_string(C.Extra))
                      .c_str());
  }
}

TEST_F(MenuLinesRenderTest, ScaledTextCoversTheScaledCell) {
  if (!E) return;
  TextScaleX = TextScaleY = 2.0f;
  Line(1, "AA", 60, 60, 0xFFFFFF);
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  // Cells 12 x 14, advance Rnd(8 x 2) = 16; linear filtering blurs the
  // border by a pixel.
  for (int k = 0; k < 2; ++k) {
    const Box B = LitBox(60 + 16 * k - 2, 58, 60 + 16 * k + 14, 78);
    EXPECT_NEAR(B.X0, 60 + 16 * k, 1) << k;
    EXPECT_NEAR(B.X1, 60 + 16 * k + 11, 1) << k;
    EXPECT_NEAR(B.Y0, 60, 1) << k;
    EXPECT_NEAR(B.Y1, 60 + 2 * GlyphRows(10) - 1, 1) << k;
    ExpectRgb(60 + 16 * k + 5, 66, 255, 255, 255, 4);
  }
  ExpectRgb(60 + 13, 66, 0, 0, 0, 4); // the gap between them
}

TEST_F(MenuLinesRenderTest, HintBoxStacksUpFromTheBottom) {
  if (!E) return;
  M.ResetHint();
  HintBox.Text[1] = "AB", HintBox.Text[2] = "", HintBox.Text[3] = "5";
  ASSERT_TRUE(M.PlaceHintLines("1-0,2A0,3a0,"));
  // Rows: 235 - 10 = 225, 225 - 10 - 2 = 213, 213 - 10 - 2 = 201.
  ASSERT_EQ(HintBox.Y[3], 225);
  ASSERT_EQ(HintBox.Y[1], 201);
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  EXPECT_EQ(LitBox(0, 0, 320, 240).Lit, 0) << "a reset hint box has level 0";
  HintBox.Level = 255;
  DrawFrame(D3DCOLOR_XRGB(0, 0, 0));
  // Line 1 centred: width (2 x 10 - 2) - 2 = 16, x = 152; line 3 right
  // aligned at column 0: x = 320 - 0 - 8 = 312.
  ExpectGlyph(152, 201, 10, "hint A");
  ExpectGlyph(160, 201, 11, "hint B");
  ExpectGlyph(312, 225, 5, "hint 5");
  ExpectRgb(153, 202, 0x00, 0xFF, 0xFF, 1);
  EXPECT_EQ(LitBox(0, 211, 320, 224).Lit, 0) << "the empty middle line";
}

// A small page in the generated font for the eye: an active line at its
// hover colour, option lines, a disabled line, a pulsing title and a hint.
TEST_F(MenuLinesRenderTest, GeneratedFontPage) {
  if (!E) return;
  const std::string Old = platform::CurrentDir();
  const std::string Datas = platform::ExecutableDir() + "../DATAS";
  ASSERT_TRUE(platform::SetCurrentDir(Datas)) << Datas;
  TEncrypt Enc;
  TEncrypt *SavedEnc = Encryptor;
  Encryptor = &Enc;
  ScrambleBaseSeed = ProgramScrambleSeed;
  ReleaseTexture(FontTexture);
  FontCount = 3;
  const bool Loaded = M.LoadFont(0);
  platform::SetCurrentDir(Old);
  Encryptor = SavedEnc;
  ASSERT_TRUE(Loaded);
  DisplaySetup.DesignWidth = 800, DisplaySetup.DesignHeight = 600;
  ScaleX = ScaleY = 0.4f;
  TextScaleX = FontSizePercent * ScaleX / 100, TextScaleY = FontSizePercent * ScaleY / 100;
  M.ClearLines();
  const char *Texts[] = {"ZUFALLSKISTE", "SPIELEN", "EINSTELLUNGEN", "INFOS", "BEENDEN"};
  for (int i = 0; i < 5; ++i)
    MenuLines[i + 1].Text = Texts[i];
  ASSERT_TRUE(M.PlaceLines("1-00,2-11,3-11,4-11,5-01,"));
  ASSERT_TRUE(M.SetLineRows("1060,2200,3260,4320,5380,"));
  ASSERT_TRUE(M.SetLineBehavior("013-M0000,021-A0050,031-A0006,042-A0000,051-A0099,"));
  TextShadows[1].Enabled = true;
  MenuLines[2].Level = 255;
  Mouse.X = MenuLines[2].X + 2, Mouse.Y = MenuLines[2].Y + 2;
  HintBox.Style = 0;
  MenuText = nullptr;
  M.UpdateHover();
  HintBox.Text[1] = "EIN NEUES SPIEL";
  HintBox.Text[2] = "AM GEW\xC4HLTEN AUTOMATEN";
  HintBox.Text[3] = "BEGINNEN";
  ASSERT_TRUE(M.PlaceHintLines("1-1,2-1,3-1,"));
  HintBox.Level = 255;
  DrawFrame(D3DCOLOR_XRGB(20, 30, 60));
  EXPECT_GT(LitBox(0, MenuLines[2].Y, 320, MenuLines[2].Y + MenuLines[2].Height, 0x141E3C).Lit, 50);
  EXPECT_GT(LitBox(0, HintBox.Y[1], 320, 240, 0x141E3C).Lit, 100);
  const std::string Frames = platform::ExecutableDir() + "frames";
  mkdir(Frames.c_str(), 0755);
  std::vector<uint8_t> Rgba;
  for (uint32_t P : Pixels)
    Rgba.insert(Rgba.end(), {uint8_t(P >> 16), uint8_t(P >> 8), uint8_t(P), 255});
  EXPECT_NE(stbi_write_png((Frames + "/menu-lines.png").c_str(), 320, 240, 4, Rgba.data(), 320 * 4), 0);
  TextShadows[1].Enabled = false;
  Mouse = TMouseState{};
}

} // namespace
