// The bitmap font: glyph mapping, text measuring, the metrics file with bad
// input, the row starts of the glyph strip, and loading fonts from the
// font list (also the generated ones).
#include <string>
#include <vector>
#include "frontend_fixture.h"
#include "platform/win/files.h"
#include "support/temp_dir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using fronttest::EngineFixture;

TEST(GlyphIndex, MapsTheFontsCharactersAndNothingElse) {
  // Glyph order of the strip.
  const std::string Order = std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ !\"$%&()+,-./:<>?@_") + "\xC4\xD6\xDC";
  // The position of a character in this string is its glyph number: 0 is glyph 0, A is 10, the
  // space is 36, and the three umlauts, single bytes here, are 55 to 57.
  ASSERT_EQ(Order.size(), 58u);
  // Goes through all 256 byte values, so a character wrongly given a glyph is found as well as one
  // that lost its own.
  for (int c = 0; c < 256; ++c) {
    size_t Pos = Order.find(char(c));
    uint8_t Expected = c != 0 && Pos != std::string::npos ? uint8_t(Pos) : GlyphNone;
    EXPECT_EQ(TMenu::GlyphIndex(char(c)), Expected) << "character " << c;
  }
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the a would become part of it.
  for (char c : std::string("#'*;=\xDF" "az\xE4\xF6\xFC"))
    EXPECT_EQ(TMenu::GlyphIndex(c), GlyphNone) << int(uint8_t(c));
}

// Sets up variant 1 with simple widths, so that the expected sums can be worked out by hand. The
// tests therefore pass 1 as the variant.
class TextWidthTest : public ::testing::Test {
protected:
  void SetUp() override {
    fronttest::ResetFontAndLines();
    // Every glyph 10 wide, B (glyph 11) 12 wide.
    TFontVariant &V = FontVariants[1];
    // GlyphX holds boundaries, and a glyph is as wide as the gap to the next one. A runs from 100
    // to 110; B runs from 110 to 122, because the extra 2 starts at boundary 12.
    for (int g = 0; g <= 60; ++g) V.GlyphX[g] = uint16_t(g * 10 + (g > 11 ? 2 : 0));
    V.Spacing = 2;
  }
};

TEST_F(TextWidthTest, SumsScaledAdvancesLessTheLastSpacing) {
  struct Case {
    const char *Text;
    float Scale;
    int32_t Width;
  } Cases[] = {
      {"", 1.0f, 0},
      {"abc", 1.0f, 0},           // lower case is not in the font
      {"A", 1.0f, 10},            // (10 + 2) - 2
      {"AB", 1.0f, 24},           // (10 + 2) + (12 + 2) - 2
      {"AxB;", 1.0f, 24},         // skipped characters add nothing
      {"AB", 1.5f, 18 + 21 - 3},  // Rnd(18) + Rnd(21) - Rnd(3)
      {"AA", 1.25f, 15 + 15 - 2}, // Rnd(15) twice, Rnd(2.5) = 2
  };
  for (const Case &C : Cases) {
    // Each advance is scaled and rounded on its own before it is added, and the last spacing is
    // rounded separately. Scaling the finished sum instead could differ by a pixel or more.
    TextScaleX = C.Scale;
    EXPECT_EQ(TMenu::TextWidth(C.Text, 1), C.Width) << C.Text << " at " << C.Scale;
  }
}

// The last spacing comes off only if it is less than the sum. With -3 an empty text has the sum 0,
// and 0 - (-3) = 3; AB gives 7 + 9 = 16, and taking off -3 makes it 19.
TEST_F(TextWidthTest, NegativeSpacingIsTakenOffOnlyWhenBelowTheSum) {
  FontVariants[1].Spacing = -3;
  EXPECT_EQ(TMenu::TextWidth("", 1), 3); // -3 < 0: the last spacing is taken off
  EXPECT_EQ(TMenu::TextWidth("AB", 1), 7 + 9 + 3);
  FontVariants[1].Spacing = 30;
  EXPECT_EQ(TMenu::TextWidth("A", 1), 10); // 30 < 40: (10 + 30) - 30
  EXPECT_EQ(TMenu::TextWidth("a", 1), 0);  // 30 < 0 fails: nothing is taken off
}

TEST_F(TextWidthTest, HugeScalesDoNotOverflow) {
  TextScaleX = 1e6f;
  // A thousand advances of 12 at this scale make 12,000,000,000, beyond a 32-bit integer, so the
  // result stops at the largest value.
  EXPECT_EQ(TMenu::TextWidth(std::string(1000, 'A'), 1), INT32_MAX);
}

// A valid metrics file with N + 1 variants, M + 1 styles and K + 1
// boundaries per variant.
TStringList Metrics(int N, int M, int K) {
  // N, M and K are last indexes and not counts, so M = -1 means no styles at all.
  TStringList L;
  // The file has five origin lines whatever N is; those above N are filled with text that would
  // fail if it were parsed.
  for (int v = 0; v < 5; ++v) L.push_back(v <= N ? std::to_string(10 + v) : "not read");
  L.push_back("100");
  L.push_back("40");
  L.push_back(std::to_string(N));
  L.push_back(std::to_string(M));
  L.push_back(std::to_string(K));
  L.push_back("-5");
  // Four lines per variant: the spacing, a value these tests do not check, the glyph height and
  // the vertical origin.
  for (int v = 0; v <= N; ++v)
    for (int x : {2 + v, 77, 20 + v, 100 * v}) L.push_back(std::to_string(x));
  // Six lines per style: highest level, lowest level, fade-in rate, fade-out rate, colour at the
  // lowest level and colour at the highest.
  for (int s = 0; s <= M; ++s)
    for (int x : {200 + s, 10 + s, 500 + s, 600 + s, 0x010101 * s, 0x102030 + s}) L.push_back(std::to_string(x));
  // All boundaries of one variant come before those of the next. Adding v makes a value read from
  // the wrong variant show up.
  for (int v = 0; v <= N; ++v)
    for (int j = 0; j <= K; ++j) L.push_back(std::to_string(j * 10 + v));
  L.push_back("3");
  for (int v = 0; v <= N; ++v) L.push_back(std::to_string(-v));
  return L;
}

// Counts the lines independently of Metrics. For 1, 2, 58 it is 11 + 8 + 18 + 118 + 1 + 2 = 158.
size_t MetricsLength(int N, int M, int K) { return size_t(11 + 4 * (N + 1) + 6 * (M + 1) + (N + 1) * (K + 1) + 1 + (N + 1)); }

TEST(FontMetrics, ReadsEveryValueInItsPlace) {
  TFontMetrics Out;
  std::string Error;
  TStringList L = Metrics(1, 2, 58);
  ASSERT_EQ(L.size(), MetricsLength(1, 2, 58));
  // Extra lines at the end are accepted, while a single missing line is not.
  L.push_back("lines after the last are not read");
  ASSERT_TRUE(ParseFontMetrics(L, Out, Error)) << Error;
  EXPECT_EQ(Out.VariantCount, 2);
  EXPECT_EQ(Out.StyleCount, 3);
  EXPECT_EQ(Out.BoundaryCount, 59);
  EXPECT_EQ(Out.SizePercent, 100);
  EXPECT_EQ(Out.RowPitch, 40);
  for (int v = 0; v < 2; ++v) {
    EXPECT_EQ(Out.Variants[v].OriginX, 10 + v);
    EXPECT_EQ(Out.Variants[v].Spacing, 2 + v);
    EXPECT_EQ(Out.Variants[v].GlyphHeight, 20 + v);
    EXPECT_EQ(Out.Variants[v].OriginY, 100 * v);
    // Boundary 58 is the right edge of the last of the 58 glyphs: 58 * 10 + v.
    EXPECT_EQ(Out.Variants[v].GlyphX[58], 580 + v);
    EXPECT_EQ(Out.AdvanceAdjust[v], -v);
  }
  EXPECT_EQ(Out.Styles[2].MaxLevel, 202);
  EXPECT_EQ(Out.Styles[2].MinLevel, 12);
  EXPECT_EQ(Out.Styles[2].FadeInRate, 502);
  EXPECT_EQ(Out.Styles[2].FadeOutRate, 602);
  EXPECT_EQ(Out.Styles[2].ColorAtMin, 0x020202);
  EXPECT_EQ(Out.Styles[2].ColorAtMax, 0x102032);
  EXPECT_EQ(Out.CellPadding, 3);
}

TEST(FontMetrics, NoStylesAndFewBoundaries) {
  TFontMetrics Out;
  std::string Error;
  ASSERT_TRUE(ParseFontMetrics(Metrics(0, -1, 0), Out, Error)) << Error;
  EXPECT_EQ(Out.StyleCount, 0);
  EXPECT_EQ(Out.BoundaryCount, 1);
}

TEST(FontMetrics, EveryShortenedFileIsRefused) {
  // Uses the largest indexes the reader accepts, 3, 5 and 60, so each part of the file is cut at
  // every line.
  const TStringList Full = Metrics(3, 5, 60);
  for (size_t n = 0; n < Full.size(); ++n) {
    TFontMetrics Out;
    std::string Error;
    TStringList L(Full.begin(), Full.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(ParseFontMetrics(L, Out, Error)) << n << " lines";
  }
}

TEST(FontMetrics, LettersInTheSizeLineGiveOneHundredPercent) {
  TFontMetrics Out;
  std::string Error;
  TStringList L = Metrics(0, 0, 58);
  L[5] = "BIG";
  ASSERT_TRUE(ParseFontMetrics(L, Out, Error)) << Error;
  EXPECT_EQ(Out.SizePercent, 100);
  L[5] = " 50 ";
  ASSERT_TRUE(ParseFontMetrics(L, Out, Error)) << Error;
  EXPECT_EQ(Out.SizePercent, 50);
}

TEST(FontMetrics, BadValuesAreRefused) {
  // N = 1, M = 0, K = 2: the variant blocks start at 11, the style at 19,
  // the boundaries at 25, the padding at 31, the adjustments at 32.
  struct Case {
    size_t Line;
    const char *Value;
  } Cases[] = {
      {0, "32768"},  {1, "x"},   {5, "65536"}, {5, "-1"},     {6, "-1"},     {7, "4"},       {7, "-1"},
      {8, "6"},      {8, "-2"},  {9, "61"},    {9, "-1"},     {10, "abc"},   {11, "40000"},  {12, ""},
      {19, "256"},   {20, "-1"}, {21, "2147483648"}, {24, "-5"}, {25, "65536"}, {27, "1.5"}, {31, "256"},
      {32, "128"},   {33, "-129"}, {11, "99999999999999999999999"}, {13, "+"},
  };
  // Guards the line numbers in the table: 11 + 8 + 6 + 6 + 1 + 2 = 34. If Metrics changes its
  // layout, the cases would hit other lines than they mean to.
  ASSERT_EQ(Metrics(1, 0, 2).size(), 34u);
  for (const Case &C : Cases) {
    TStringList L = Metrics(1, 0, 2);
    // Each case spoils one line of an otherwise valid file, so the refusal can only come from that
    // value. Most are one step outside a range, such as 32768 or -129.
    L[C.Line] = C.Value;
    TFontMetrics Out;
    std::string Error;
    EXPECT_FALSE(ParseFontMetrics(L, Out, Error)) << "line " << C.Line << " = " << C.Value;
    EXPECT_FALSE(Error.empty());
  }
  // Lines above N of the origins are not read.
  TStringList L = Metrics(1, 0, 2);
  L[2] = "garbage";
  TFontMetrics Out;
  std::string Error;
  EXPECT_TRUE(ParseFontMetrics(L, Out, Error)) << Error;
}

TEST(FontRows, AGlyphNeverSpansTwoRows) {
  TFontVariant V;
  const uint16_t X[] = {0, 100, 200, 300, 400};
  for (int j = 0; j < 5; ++j) V.GlyphX[j] = X[j];
  uint16_t R[4];
  // Glyph 2 runs from 200 to 300 and does not fit into 256, so a row starts at its left edge, 200.
  // Measured from there glyph 3 ends at 200, which fits, and the unused entries get NoFontRow.
  ComputeFontRowStarts(V, 5, 256, R);
  EXPECT_EQ(R[0], 200);
  EXPECT_EQ(R[1], NoFontRow);
  EXPECT_EQ(R[2], NoFontRow);
  EXPECT_EQ(R[3], NoFontRow);
}

TEST(FontRows, AtMostFourRowStarts) {
  TFontVariant V;
  for (int j = 0; j <= 60; ++j) V.GlyphX[j] = uint16_t(j * 100);
  uint16_t R[4];
  // Each glyph fills the whole width, so every one after the first needs a new row. The list must
  // stop after four entries, since R has no room for more.
  ComputeFontRowStarts(V, 61, 100, R);
  EXPECT_EQ(R[0], 100);
  EXPECT_EQ(R[1], 200);
  EXPECT_EQ(R[2], 300);
  EXPECT_EQ(R[3], 400);
  // A sheet without width (a sheet that did not decode) still stops at four.
  ComputeFontRowStarts(V, 61, 0, R);
  EXPECT_EQ(R[0], 0);
  EXPECT_EQ(R[3], 300);
}

// Adds each piece of the PNG to the vector behind Ctx.
void AppendPng(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}

// An opaque white picture. Loading a font depends on the size of the sheet, so its content does
// not matter.
std::vector<uint8_t> Png(int W, int H) {
  std::vector<uint8_t> Px(size_t(W) * size_t(H) * 4, 255), Out;
  stbi_write_png_to_func(AppendPng, &Out, W, H, 4, Px.data(), W * 4);
  return Out;
}

// Writes a font list and fonts in the scrambled form LoadFont reads, into a directory made for the
// test.
class LoadFontTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartEngine(800, 600, true);
    platform::CreateDirectories("FONTS");
  }
  void WriteList(const TStringList &Names) { Enc.SaveStringList("FONTS.TXT", 0, Names, ScrambleBaseSeed, true); }
  // A font is two files with the same base name: the sheet as K7P and the metrics as OFS. The
  // sheet is scrambled with a seed made from its full relative name, so a renamed copy would not
  // decode.
  void WriteFont(const std::string &Name, const TStringList &Metric, int SheetWidth = 256) {
    std::vector<uint8_t> P = Png(SheetWidth, 64);
    std::string Sheet = "FONTS\\" + Name + ".K7P";
    Enc.CodeStream(P, 0, Enc.SeedFromName(Sheet, ScrambleBaseSeed, false));
    ASSERT_TRUE(platform::WriteFileAtomic(Sheet, P));
    Enc.SaveStringList("FONTS\\" + Name + ".OFS", 0, Metric, ScrambleBaseSeed, true);
  }
  testsupport::TempDir Dir;
};

TEST_F(LoadFontTest, AnIndexBeyondTheListLoadsTheLastFont) {
  WriteList({"ONE", "TWO", "THREE"});
  TStringList L = Metrics(0, 0, 58);
  // Only the third font gets files, so the load can succeed only if index 7 is brought down to the
  // last one.
  WriteFont("THREE", L);
  FontCount = 3;
  ASSERT_TRUE(M.LoadFont(7));
  EXPECT_EQ(FontIndex, 2);
  EXPECT_NE(FontTexture.Texture, nullptr);
  EXPECT_EQ(FontTexture.Width, 256);
  EXPECT_EQ(FontVariants[0].OriginX, 10);
  EXPECT_EQ(FontVariants[0].GlyphHeight, 20);
  EXPECT_EQ(FontVariants[0].GlyphX[58], 580);
  EXPECT_EQ(FontRowPitch, 40);
  EXPECT_EQ(FontCellPadding, 3);
  EXPECT_EQ(LineStyles[0].MaxLevel, 200);
  EXPECT_EQ(LineStyles[0].ColorAtMax, 0x102030);
  EXPECT_EQ(LineStyles[1].ColorAtMax, DefaultLineStyles[1].ColorAtMax) << "styles above M keep their values";
  EXPECT_EQ(LineStyles[0].PulseHigh, DefaultLineStyles[0].PulseHigh) << "pulse bounds are not in the file";
  // Boundaries 0, 10, ... 580 on a 256 wide sheet: rows from 250 and 500.
  EXPECT_EQ(FontRowStarts[0][0], 250);
  EXPECT_EQ(FontRowStarts[0][1], 500);
  EXPECT_EQ(FontRowStarts[0][2], NoFontRow);
  EXPECT_EQ(FontRowStarts[1][0], NoFontRow) << "variants above N keep theirs";
}

TEST_F(LoadFontTest, TheTextScaleFollowsTheSizeAndTheScreenScale) {
  WriteList({"HALF"});
  TStringList L = Metrics(0, -1, 58);
  L[5] = "50";
  WriteFont("HALF", L);
  // Set before the load, because LoadFont works out the text scale from these values.
  ScaleX = 1.28f, ScaleY = 2.0f;
  ASSERT_TRUE(M.LoadFont(0));
  EXPECT_EQ(FontSizePercent, 50);
  EXPECT_EQ(TextScaleY, 1.0f);
  // The expected value follows the same path, computed in double and rounded to float once,
  // because 1.28f is not exact and the comparison is. Vertically 50 * 2 / 100 is exactly 1.
  EXPECT_EQ(TextScaleX, float(50.0 * double(1.28f) / 100.0));
}

TEST_F(LoadFontTest, AMissingSheetOrEmptyNameKeepsTheFontInUse) {
  WriteList({"GOOD", "", "NOSHEET"});
  WriteFont("GOOD", Metrics(0, 0, 58));
  FontCount = 3;
  ASSERT_TRUE(M.LoadFont(0));
  IDirect3DTexture8 *Sheet = FontTexture.Texture;
  // FontIndex moves to the requested font even when the load fails, while the sheet and metrics
  // remain those of the font loaded before. The index alone does not tell which font is in use.
  EXPECT_FALSE(M.LoadFont(1));
  EXPECT_EQ(FontIndex, 1);
  EXPECT_FALSE(M.LoadFont(2));
  EXPECT_EQ(FontIndex, 2);
  EXPECT_EQ(FontTexture.Texture, Sheet);
  EXPECT_EQ(FontVariants[0].GlyphX[58], 580);
}

TEST_F(LoadFontTest, AnInvalidFontLeavesThePreviousOneWhole) {
  WriteList({"GOOD", "SHORT", "WORDS", "NOMETRICS"});
  WriteFont("GOOD", Metrics(0, 0, 58));
  TStringList Short = Metrics(0, 0, 58);
  // Drops the last adjustment line, so everything before it is readable and the fault shows only
  // at the very end.
  Short.pop_back();
  WriteFont("SHORT", Short);
  TStringList Words = Metrics(0, 0, 58);
  // The row pitch is no number. The padding is changed as well, so values taken over before the
  // whole file was checked would be noticed.
  Words[6] = "FORTY";
  for (std::string &S : Words)
    if (S == "3") S = "9"; // a different padding, had it been read
  WriteFont("WORDS", Words);
  WriteFont("NOMETRICS", Metrics(0, 0, 58));
  // Replaces the metrics just written with an empty file; the sheet next to it stays good.
  ASSERT_TRUE(platform::WriteFileAtomic("FONTS\\NOMETRICS.OFS", nullptr, 0));
  FontCount = 4;
  ASSERT_TRUE(M.LoadFont(0));
  IDirect3DTexture8 *Sheet = FontTexture.Texture;
  // All three fonts have a usable sheet, so the failure lies in the metrics. Texture, pitch,
  // padding and row starts must still be those of GOOD, which shows that nothing is replaced
  // before the metrics are accepted.
  for (uint8_t i : {1, 2, 3}) {
    EXPECT_FALSE(M.LoadFont(i)) << int(i);
    EXPECT_EQ(FontTexture.Texture, Sheet);
    EXPECT_EQ(FontRowPitch, 40);
    EXPECT_EQ(FontCellPadding, 3);
    EXPECT_EQ(FontRowStarts[0][0], 250);
  }
}

TEST_F(LoadFontTest, AMissingListIsAFailure) {
  EXPECT_FALSE(M.LoadFont(0));
  WriteList({"ONE"});
  // Index 1 is below FontCount and is not lowered, but the list has only one name, so the load
  // must fail and not read past its end.
  FontCount = 2; // more than the list has
  EXPECT_FALSE(M.LoadFont(1));
}

TEST_F(LoadFontTest, ASheetThatDoesNotDecodeStillTakesTheMetrics) {
  WriteList({"BROKEN"});
  Enc.SaveStringList("FONTS\\BROKEN.OFS", 0, Metrics(0, 0, 58), ScrambleBaseSeed, true);
  // The file exists and unscrambles, but what comes out is text. Unlike a missing sheet this does
  // not fail the load: the texture is null and the metrics are taken over.
  Enc.SaveStringList("FONTS\\BROKEN.K7P", 0, {"not a picture"}, ScrambleBaseSeed, true);
  ASSERT_TRUE(M.LoadFont(0));
  EXPECT_EQ(FontTexture.Texture, nullptr);
  EXPECT_EQ(FontVariants[0].GlyphX[58], 580);
}

// The fonts the generator writes: each loads, and every glyph of every
// variant lies on the sheet in one row.
class GeneratedFonts : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartEngine(800, 600, true);
    Old = platform::CurrentDir();
    std::string Datas = platform::ExecutableDir() + "../DATAS";
    // Changed after the engine has started; if the folder is not there, the test stops here.
    ASSERT_TRUE(platform::SetCurrentDir(Datas)) << "no generated data folder at " << Datas;
  }
  void TearDown() override {
    platform::SetCurrentDir(Old);
    EngineFixture::TearDown();
  }
  std::string Old;
};

TEST_F(GeneratedFonts, EveryFontLoadsAndItsGlyphsLieOnTheSheet) {
  TStringList List;
  Enc.LoadStringList("FONTS.TXT", 1, List, ScrambleBaseSeed, true);
  ASSERT_GE(List.size(), 2u);
  // LoadFont limits the index with FontCount, so it must match the list before the loop.
  FontCount = uint8_t(List.size());
  for (uint8_t i = 0; i < List.size(); ++i) {
    ASSERT_TRUE(M.LoadFont(i)) << List[i];
    ASSERT_NE(FontTexture.Texture, nullptr);
    for (int v = 0; v < 4; ++v) {
      const TFontVariant &F = FontVariants[v];
      EXPECT_GT(F.GlyphHeight, 0);
      for (int g = 0; g < 58; ++g) {
        // Boundaries must rise strictly, so no glyph has zero or negative width.
        ASSERT_LT(F.GlyphX[g], F.GlyphX[g + 1]) << List[i] << " variant " << v << " glyph " << g;
        // Row 0 starts at 0 and has no entry in FontRowStarts, so entry k describes row k + 1. The
        // loop keeps the last start that lies left of the glyph's right edge: with a start at 250,
        // a glyph from 240 to 250 stays in row 0 and one from 250 to 260 goes to row 1.
        int r = 0, Start = 0;
        for (int k = 0; k < 4; ++k)
          if (FontRowStarts[v][k] != NoFontRow && FontRowStarts[v][k] < F.GlyphX[g + 1]) r = k + 1, Start = FontRowStarts[v][k];
        // Turns strip positions into sheet positions: the start of the row is taken off and the
        // origin of the variant added.
        const int Left = F.GlyphX[g] - Start + F.OriginX, Right = F.GlyphX[g + 1] - Start + F.OriginX;
        const int Top = F.OriginY + r * FontRowPitch;
        EXPECT_GE(Left, 0);
        EXPECT_LE(Right, FontTexture.Width);
        EXPECT_LE(Top + F.GlyphHeight, FontTexture.Height);
      }
    }
    // Variant 0 must be wider than variant 2 for the same text, one that includes a space and an
    // umlaut.
    EXPECT_GT(TMenu::TextWidth("SPIELAUTOMAT W\xC4HLEN", 0), TMenu::TextWidth("SPIELAUTOMAT W\xC4HLEN", 2));
  }
}

} // namespace
