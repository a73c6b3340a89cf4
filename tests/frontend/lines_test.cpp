// Menu lines and layout strings: placement, rows, behaviour, wrapping and
// hint lines as tables of layout strings, invalid items, and the clearing
// of lines and hints.
#include <string>
#include "frontend_fixture.h"

namespace {

// Feeds comma-separated layout strings to TMenu and compares the global MenuLines and HintBox with
// positions worked out by hand. The engine is 800 x 600 and has no device, so nothing is drawn and
// no font file is needed; SetUp fills FontVariants with simple glyph widths instead. Tests put
// texts and offsets into the lines first, because placement measures them, and then apply a
// string. Other tests cover invalid items, which stop a string midway, and what ClearLines and
// ResetHint keep.
class LayoutTest : public fronttest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartEngine(800, 600, false);
    // Variants 0..2: every glyph 10 wide but B (glyph 11), which is 11 wide;
    // variant 3: every glyph 20 wide. No spacing, glyphs 20 high.
    for (int v = 0; v < 4; ++v) {
      // The table holds start positions, so a glyph's width is the next start minus its own. Glyph
      // 11 runs from 110 to 121 and is 11 wide.
      for (int g = 0; g <= 60; ++g)
        FontVariants[v].GlyphX[g] = uint16_t(v == 3 ? g * 20 : g * 10 + (g > 11 ? 1 : 0));
      // Heights run from 20 to 23, so a line's height reveals which variant it was measured with.
      FontVariants[v].GlyphHeight = int16_t(20 + v);
    }
  }
  static TLine &L(int i) { return MenuLines[i]; }
};

TEST_F(LayoutTest, PlaceLinesAlignsOnTheColumnGrid) {
  struct Case {
    const char *Layout;
    int Line;
    const char *Text;
    int32_t OffsetX, ExtraSpacing;
    int32_t X, Width;
    uint8_t Font;
    bool Hint;
  } Cases[] = {
      {"3D11,", 3, "AAAAAAAAAA", 0, 0, 92, 100, 1, true},   // Rnd(800 / 26 x 3)
      {"4d11,", 4, "AAAAAAAAAA", 0, 0, 608, 100, 1, true},  // 800 - 92 - 100
      {"1A20,", 1, "AAAA", 0, 0, 0, 40, 2, false},
      {"20-21,", 20, "AAAAAAAAAB", 0, 0, 350, 101, 2, true}, // Rnd(349.5)
      {"2-01,", 2, "AAAAAAAAAAAB", 0, 0, 340, 121, 0, true}, // Rnd(339.5)
      {"1B30,", 1, "AAAAA", -20, -1, 11, 100, 3, false},    // Rnd(30.77 - 20)
      {"4b30,", 4, "AAAAA", -20, -1, 653, 100, 3, false},   // 800 - Rnd(30.77 + 16) - 100
      {"5-30,", 5, "AAAAA", -20, -1, 332, 100, 3, false},   // Rnd(-20 + 2 + 350)
      {"6Z0x,", 6, "", 0, 0, 769, 0, 0, false},             // Rnd(800 / 26 x 25)
      {"07z00,", 7, "A", 0, 0, 21, 10, 0, false},           // 800 - 769 - 10
      {"8*00,", 8, "AB", 0, 0, 390, 21, 0, false},          // any other character centres
  };
  for (const Case &C : Cases) {
    fronttest::ResetFontAndLines();
    SetUp();
    L(C.Line).Text = C.Text;
    // A negative offset moves the text left in all three alignments. Five characters have four
    // gaps, so a spacing of -1 takes 4 pixels: centring shifts by half of that, 350 - 20 + 2 =
    // 332, and the right margin becomes 30.77 + 20 - 4, rounded to 47. Width stays 100, without
    // the spacing.
    L(C.Line).OffsetX = C.OffsetX;
    L(C.Line).ExtraSpacing = C.ExtraSpacing;
    ASSERT_TRUE(M.PlaceLines(C.Layout)) << C.Layout;
    EXPECT_EQ(L(C.Line).X, C.X) << C.Layout;
    EXPECT_EQ(L(C.Line).Width, C.Width) << C.Layout;
    EXPECT_EQ(L(C.Line).Font, C.Font) << C.Layout;
    EXPECT_EQ(L(C.Line).HasHint, C.Hint) << C.Layout;
    EXPECT_EQ(L(C.Line).Length, int32_t(std::string(C.Text).size())) << C.Layout;
    EXPECT_EQ(L(C.Line).Height, 20 + C.Font) << C.Layout;
  }
}

TEST_F(LayoutTest, PlacedWidthTakesOffPaddingAndAddsTheAdjustment) {
  // Each gap loses the padding less the adjustment, 2 - (-1) = 3 pixels, and the number of gaps is
  // the length minus one. An empty text therefore counts -1 gaps and gets a width of +3.
  FontCellPadding = 2;
  FontAdvanceAdjust[0] = -1;
  L(1).Text = "AAA";
  L(2).Text = "";
  ASSERT_TRUE(M.PlaceLines("1A00,2A00,"));
  EXPECT_EQ(L(1).Width, 30 - 6); // (2 + 1) x 2 characters
  EXPECT_EQ(L(2).Length, 0);
  EXPECT_EQ(L(2).Width, 3); // Rnd((2 + 1) x 1.0) for an empty text
  // The text scale applies to glyphs and gaps alike: 3 x 15 less 2 x 4.5.
  TextScaleX = 1.5f, TextScaleY = 1.5f;
  ASSERT_TRUE(M.PlaceLines("1A00,"));
  EXPECT_EQ(L(1).Width, 45 - 9);
  EXPECT_EQ(L(1).Height, 30);
}

TEST_F(LayoutTest, RowsAreDesignUnitsScaled) {
  ASSERT_TRUE(M.SetLineRows("10105,4005,1200,"));
  EXPECT_EQ(L(10).Y, 105);
  EXPECT_EQ(L(4).Y, 5);
  EXPECT_EQ(L(1).Y, 200);
  ScaleY = 1.28f;
  ASSERT_TRUE(M.SetLineRows("1200,2999,"));
  EXPECT_EQ(L(1).Y, 256);
  EXPECT_EQ(L(2).Y, 1279); // Rnd(1278.72)
}

TEST_F(LayoutTest, BehaviourItems) {
  // Read from the right, an item has two digits of target page, two of option count, a pulse
  // letter, a style character and a kind; the rest is the line. A dash makes the style equal to
  // the kind. The letter counts steps of 30 from A = 0, so M is 360 and Z is 750.
  struct Case {
    const char *Layout;
    int Line;
    uint8_t Kind, Style;
    float Pulse;
    uint8_t Options, Target;
  } Cases[] = {
      {"63-A0000,", 6, 3, 3, 0, 0, 0},      {"103-M0000,", 10, 3, 3, 360, 0, 0},
      {"041-A2106,", 4, 1, 1, 0, 21, 6},    {"021-A0149,", 2, 1, 1, 0, 1, 49},
      {"0124B0307,", 1, 2, 4, 30, 3, 7},    {"250-A9999,", 25, 0, 0, 0, 99, 99},
      {"0135Z0000,", 1, 3, 5, 750, 0, 0},
  };
  for (const Case &C : Cases) {
    L(C.Line) = TLine{};
    ASSERT_TRUE(M.SetLineBehavior(C.Layout)) << C.Layout;
    const TLine &Line = L(C.Line);
    EXPECT_EQ(Line.Kind, C.Kind) << C.Layout;
    EXPECT_EQ(Line.Style, C.Style) << C.Layout;
    EXPECT_EQ(Line.PulseSpeed, C.Pulse) << C.Layout;
    EXPECT_EQ(Line.OptionCount, C.Options) << C.Layout;
    EXPECT_EQ(Line.TargetPage, C.Target) << C.Layout;
    EXPECT_EQ(Line.Color, -1) << C.Layout;
    // A line starts at the lowest level of its style.
    EXPECT_EQ(Line.Level, float(LineStyles[C.Style].MinLevel)) << C.Layout;
  }
}

TEST_F(LayoutTest, WrapAndTheCommaRules) {
  ASSERT_TRUE(M.SetWrapLines("5,08,"));
  EXPECT_TRUE(L(5).Wrap);
  EXPECT_TRUE(L(8).Wrap);
  EXPECT_FALSE(L(6).Wrap);
  // Without a comma nothing changes; characters after the last comma are ignored.
  ASSERT_TRUE(M.SetLineBehavior("012-A0152"));
  EXPECT_EQ(L(1).Kind, 0);
  ASSERT_TRUE(M.SetLineRows(""));
  ASSERT_TRUE(M.SetLineRows("1200,2260"));
  EXPECT_EQ(L(1).Y, 200);
  EXPECT_EQ(L(2).Y, 0);
  // A later item for the same line wins.
  ASSERT_TRUE(M.SetLineRows("3100,03300,"));
  EXPECT_EQ(L(3).Y, 300);
}

TEST_F(LayoutTest, AnInvalidItemStopsTheString) {
  // Lines run from 1 to 25, font variants from 0 to 3 and styles from 0 to 5. Line numbers may
  // have one leading zero but no sign, and fields of fixed width must be complete.
  struct Case {
    const char *Operation;
    const char *Layout; // line 1 is valid, then the invalid item, then line 3
  } Cases[] = {
      {"rows", "1200,26300,3400,"},       {"rows", "1200,0300,3400,"},    {"rows", "1200,2x00,3400,"},
      {"rows", "1200,,3400,"},            {"rows", "1200,00200,3400,"},   {"rows", "1200,300,3400,"},
      {"rows", "1200,-2300,3400,"},       {"place", "1-01,2-41,3-01,"},   {"place", "1-01,2-x1,3-01,"},
      {"place", "1-01,26-01,3-01,"},      {"place", "1-01,-01,3-01,"},    {"place", "1-01,002-01,3-01,"},
      {"behave", "011-A0101,026-A0101,031-A0101,"}, {"behave", "011-A0101,0216A0101,031-A0101,"},
      {"behave", "0111A0101,0216A0101,031-A0101,"}, {"behave", "011-A0101,02x-A0101,031-A0101,"},
      {"behave", "011-A0101,021-AX101,031-A0101,"}, {"behave", "011-A0101,021-A010Y,031-A0101,"},
      {"behave", "011-A0101,021-A010,031-A0101,"},  {"behave", "011-A0101,0217A0101,031-A0101,"},
      {"wrap", "1,26,3,"},                {"wrap", "1,0,3,"},             {"wrap", "1,x,3,"},
      {"wrap", "1,,3,"},
  };
  for (const Case &C : Cases) {
    for (TLine &Line : MenuLines) Line = TLine{};
    const std::string Op = C.Operation;
    bool Ok = Op == "rows"    ? M.SetLineRows(C.Layout)
              : Op == "place" ? M.PlaceLines(C.Layout)
              : Op == "wrap"  ? M.SetWrapLines(C.Layout)
                              : M.SetLineBehavior(C.Layout);
    // A false result does not mean that nothing changed: items before the bad one stay applied,
    // and those after it are not reached.
    EXPECT_FALSE(Ok) << C.Layout;
    if (Op == "rows") {
      EXPECT_TRUE(L(1).Y == 200 && L(3).Y == 0) << C.Layout;
    }
    if (Op == "place") {
      EXPECT_TRUE(L(1).Height == 20 && L(3).Height == 0) << C.Layout;
    }
    if (Op == "behave") {
      EXPECT_TRUE(L(1).Kind == 1 && L(3).Kind == 0) << C.Layout;
    }
    if (Op == "wrap") {
      EXPECT_TRUE(L(1).Wrap && !L(3).Wrap) << C.Layout;
    }
  }
  // A string longer than 255 characters is refused whole.
  std::string Long;
  while (Long.size() <= 255) Long += "1200,";
  EXPECT_FALSE(M.SetLineRows(Long));
  EXPECT_EQ(L(1).Y, 0);
}

TEST_F(LayoutTest, HintLinesStackUpFromTheBottom) {
  HintBox.Text[1] = "AAAAAAAAAB";
  HintBox.Text[2] = "AAAAAAAAAA";
  HintBox.Text[3] = "A";
  ASSERT_TRUE(M.PlaceHintLines("1-2,2d0,3D2,"));
  // Centring here drops the fraction: 349.5 becomes 349, where PlaceLines rounds the same width to
  // 350.
  EXPECT_EQ(HintBox.X[1], 349); // (800 - 101) div 2
  EXPECT_EQ(HintBox.X[2], 608); // 800 - 92 - 100
  EXPECT_EQ(HintBox.X[3], 92);
  EXPECT_EQ(HintBox.Width[1], 101);
  EXPECT_EQ(HintBox.Length[1], 10);
  EXPECT_EQ(HintBox.Font[2], 0);
  EXPECT_EQ(HintBox.Height[1], 22);
  EXPECT_EQ(HintBox.Height[2], 20);
  // 595 - 22, then 2 pixels between the lines.
  EXPECT_EQ(HintBox.Y[3], 595 - 22);
  EXPECT_EQ(HintBox.Y[2], 573 - 20 - 2);
  EXPECT_EQ(HintBox.Y[1], 551 - 22 - 2);
}

TEST_F(LayoutTest, HintRowsOfTwentyPixelLines) {
  // With equal heights the rows are 22 pixels apart, 20 for the glyphs and 2 for the gap.
  FontVariants[2].GlyphHeight = 20;
  ASSERT_TRUE(M.PlaceHintLines("1-2,2-2,3-2,"));
  EXPECT_EQ(HintBox.Y[3], 575);
  EXPECT_EQ(HintBox.Y[2], 553);
  EXPECT_EQ(HintBox.Y[1], 531);
  EXPECT_FALSE(M.PlaceHintLines("1-2,4-2,"));
  EXPECT_FALSE(M.PlaceHintLines("0-2,"));
  EXPECT_FALSE(M.PlaceHintLines("1-4,"));
}

TEST_F(LayoutTest, ClearLinesKeepsOptionsHoverAndLevels) {
  MenuPage = 6;
  L(1).OptionCount = 21, L(1).Option = 7, L(1).TargetPage = 6; // an option line
  L(2).Option = 3, L(2).TargetPage = 6;                        // no options, target = the page
  L(3).Option = 4, L(3).TargetPage = 2;                        // no options, another target
  for (int i = 1; i <= 25; ++i) {
    TLine &Line = L(i);
    Line.Text = "TEXT", Line.X = Line.Y = Line.Width = Line.Length = 5, Line.ExtraSpacing = Line.OffsetX = -1;
    Line.Height = 20, Line.Color = 0x123456, Line.Level = 99, Line.PulseSpeed = 30, Line.Style = 2, Line.Font = 1;
    Line.Hovered = Line.HasHint = Line.Wrap = true, Line.Kind = 1, Line.HoverSound = Line.ClickSound = 2;
  }
  // Values unlike the defaults, so that the checks at the end prove a reset.
  TransitionSetup = TTransitionSetup{1, 0, 9, 9};
  MenuLineCount = 3;
  M.ClearLines();
  EXPECT_EQ(L(1).Option, 7);
  EXPECT_EQ(L(2).Option, 0);
  EXPECT_EQ(L(3).Option, 4);
  for (int i = 1; i <= 25; ++i) {
    const TLine &Line = L(i);
    EXPECT_TRUE(Line.Text.empty() && Line.X == 0 && Line.Y == 0 && Line.Width == 0 && Line.Length == 0);
    EXPECT_TRUE(Line.ExtraSpacing == 0 && Line.OffsetX == 0 && Line.Kind == 0 && Line.OptionCount == 0);
    EXPECT_TRUE(Line.TargetPage == 0 && Line.HoverSound == 0 && Line.ClickSound == 0 && !Line.HasHint && !Line.Wrap);
    // These fields pass through unchanged, so a rebuilt page can carry on from the old hover state
    // and brightness.
    EXPECT_TRUE(Line.Height == 20 && Line.Color == 0x123456 && Line.Level == 99 && Line.PulseSpeed == 30);
    EXPECT_TRUE(Line.Style == 2 && Line.Font == 1 && Line.Hovered);
  }
  EXPECT_EQ(TransitionSetup.PageKind, 3);
  EXPECT_EQ(TransitionSetup.FadeKind, 4);
  EXPECT_EQ(TransitionSetup.PageDuration, 250);
  EXPECT_EQ(TransitionSetup.FadeDuration, 350);
  EXPECT_EQ(MenuLineCount, 25);
}

TEST_F(LayoutTest, ResetHintEmptiesTheBoxInTheColourOfItsStyle) {
  // Style is set before the call because the text colour is looked up through it. The colour is
  // the one for the highest level even though Level itself drops to 0.
  HintBox.Style = 4;
  HintBox.Line = 7, HintBox.Level = 255, HintBox.Font[1] = 2, HintBox.X[1] = 10;
  for (int k = 1; k <= 3; ++k) HintBox.Text[k] = "HINT", HintBox.Length[k] = 4, HintBox.Color[k] = 1;
  M.ResetHint();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(HintBox.Text[k].empty());
    EXPECT_EQ(HintBox.Length[k], 0);
    EXPECT_EQ(HintBox.Color[k], LineStyles[4].ColorAtMax);
  }
  EXPECT_EQ(HintBox.Level, 0);
  // Line, font and position are left alone, so code that runs afterwards still finds the old
  // values there.
  EXPECT_EQ(HintBox.Line, 7);
  EXPECT_EQ(HintBox.Font[1], 2);
  EXPECT_EQ(HintBox.X[1], 10);
}

} // namespace
