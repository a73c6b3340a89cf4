// The generated menu page pictures keep the menu lines legible: the middle
// band where a page's lines stand and the hint box at the bottom are dark,
// and the machine page's picture lets the 3-D preview show through its
// middle while its sides stay opaque.
#include <gtest/gtest.h>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct TPicture {
  int W = 0, H = 0;
  std::vector<uint8_t> Rgba;
  // The pixel under the design point (800 x 600 design units).
  const uint8_t *At(double X, double Y) const {
    const int Px = std::min(W - 1, int(X * W / 800)), Py = std::min(H - 1, int(Y * H / 600));
    return &Rgba[(size_t(Py) * size_t(W) + size_t(Px)) * 4];
  }
  double Luma(double X, double Y) const {
    const uint8_t *P = At(X, Y);
    return (0.299 * P[0] + 0.587 * P[1] + 0.114 * P[2]) / 255.0;
  }
  double Alpha(double X, double Y) const { return At(X, Y)[3] / 255.0; }
};

// <Folder>\<Name> of the generated data folder, unscrambled and decoded.
bool LoadGenerated(const std::string &Name, TPicture &Out, const std::string &Folder = "GRAPHICS") {
  const std::string Old = platform::CurrentDir();
  if (!platform::SetCurrentDir(platform::ExecutableDir() + "../DATAS")) return false;
  std::vector<uint8_t> Bytes;
  const std::string File = Folder + "\\" + Name;
  const bool Read = platform::ReadFileBytes(File, Bytes);
  platform::SetCurrentDir(Old);
  if (!Read) return false;
  TEncrypt E;
  E.CodeStream(Bytes, 1, E.SeedFromName(File, ProgramScrambleSeed, false));
  int Channels = 0;
  stbi_uc *Px = stbi_load_from_memory(Bytes.data(), int(Bytes.size()), &Out.W, &Out.H, &Channels, 4);
  if (!Px) return false;
  std::unique_ptr<stbi_uc, void (*)(void *)> Hold(Px, stbi_image_free);
  Out.Rgba.assign(Px, Px + size_t(Out.W) * size_t(Out.H) * 4);
  return true;
}

struct TBand {
  double Mean = 0, BrightShare = 0;
};

// Mean brightness and the share of bright pixels (where yellow, green or
// cyan text would lose its contrast) in a design box.
TBand Measure(const TPicture &P, double X0, double Y0, double X1, double Y1) {
  TBand B;
  int N = 0;
  for (double Y = Y0; Y < Y1; Y += 2)
    for (double X = X0; X < X1; X += 2, ++N) {
      const double L = P.Luma(X, Y);
      B.Mean += L;
      if (L > 0.4) B.BrightShare += 1;
    }
  B.Mean /= N, B.BrightShare /= N;
  return B;
}

struct TCase {
  const char *Name;
  double LinesY0, LinesY1; // the rows the page's menu lines take
};

class PagePicturesTest : public ::testing::TestWithParam<TCase> {};

TEST_P(PagePicturesTest, MiddleAndHintBoxStayDark) {
  const TCase &C = GetParam();
  TPicture P;
  ASSERT_TRUE(LoadGenerated(C.Name, P)) << C.Name;
  // Power-of-two pictures, stretched over the screen.
  EXPECT_EQ(P.W & (P.W - 1), 0);
  EXPECT_EQ(P.H & (P.H - 1), 0);
  EXPECT_GE(P.W, 512);
  const TBand Lines = Measure(P, 160, C.LinesY0, 640, C.LinesY1);
  EXPECT_LT(Lines.Mean, 0.16) << "the middle band behind the menu lines";
  EXPECT_LT(Lines.BrightShare, 0.01) << "the middle band behind the menu lines";
  const TBand Hint = Measure(P, 0, 560, 800, 598);
  EXPECT_LT(Hint.Mean, 0.1) << "the hint box";
  EXPECT_LT(Hint.BrightShare, 0.005) << "the hint box";
  if (std::string(C.Name) != "G-49.K7G") {
    EXPECT_EQ(P.Alpha(400, 300), 1.0) << "an opaque picture";
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, PagePicturesTest,
                         ::testing::Values(TCase{"G-1.K7G", 200, 470}, TCase{"G-2.K7G", 80, 500},
                                           TCase{"G-99.K7G", 300, 420}, TCase{"LANGUAGE.K7G", 200, 520},
                                           TCase{"DEFAULT.K7G", 80, 520}, TCase{"G-49.K7G", 430, 560}),
                         [](const ::testing::TestParamInfo<TCase> &I) {
                           std::string N;
                           for (const char *c = I.param.Name; *c && *c != '.'; ++c)
                             if (std::isalnum(uint8_t(*c))) N += *c;
                           return N;
                         });

// The machine page is drawn over the preview of the machine: the middle
// is (nearly) clear, the pilasters, the marquee and the hint box are not.
TEST(PagePicturesMachine, MiddleIsClearSidesOpaque) {
  TPicture P;
  ASSERT_TRUE(LoadGenerated("G-49.K7G", P));
  for (double Y : {200.0, 300.0, 400.0}) EXPECT_LT(P.Alpha(400, Y), 0.2) << Y;
  EXPECT_LT(P.Alpha(260, 300), 0.5);
  for (double Y : {10.0, 100.0, 300.0, 500.0, 590.0}) {
    EXPECT_EQ(P.Alpha(40, Y), 1.0) << Y;
    EXPECT_EQ(P.Alpha(760, Y), 1.0) << Y;
  }
  EXPECT_EQ(P.Alpha(400, 590), 1.0);
}

// The menu lines are drawn without shadows, so the font sheets carry their
// contrast: the white ink of a glyph never meets the transparent sheet, a
// dark edge lies between them.
TEST(FontSheets, EveryGlyphHasADarkEdge) {
  for (const char *Name : {"SANS.K7P", "SERIF.K7P", "CONDENSED.K7P"}) {
    SCOPED_TRACE(Name);
    TPicture P;
    ASSERT_TRUE(LoadGenerated(Name, P, "FONTS"));
    auto At = [&P](int X, int Y) { return &P.Rgba[(size_t(Y) * size_t(P.W) + size_t(X)) * 4]; };
    size_t Ink = 0, Bare = 0, Dark = 0;
    for (int y = 1; y + 1 < P.H; ++y)
      for (int x = 1; x + 1 < P.W; ++x) {
        const uint8_t *Q = At(x, y);
        if (Q[3] > 60 && Q[0] < 80) ++Dark;
        if (Q[3] < 230 || Q[0] < 200) continue;
        ++Ink;
        for (const uint8_t *N : {At(x - 1, y), At(x + 1, y), At(x, y - 1), At(x, y + 1)})
          Bare += N[3] < 60;
      }
    EXPECT_GT(Ink, 5000u);
    EXPECT_GT(Dark, Ink / 2);
    EXPECT_EQ(Bare, 0u) << "ink next to a transparent pixel";
  }
}

} // namespace
