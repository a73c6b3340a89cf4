// The menu fonts: FONTS.TXT, and per font its sheet FONTS\<name>.K7P (a PNG
// with alpha: white glyphs whose alpha is their coverage) and its metrics
// FONTS\<name>.OFS. Each sheet holds four variants (sizes) of the 58 glyphs
// of the menu texts, rendered from the DejaVu fonts of fonts-dejavu-core.
// The glyph strip of a variant is cut into rows the way the program cuts
// it; row r of every variant lies r row pitches below its first row.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>
#include "datagen.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

const char *const FontFolder = "/usr/share/fonts/truetype/dejavu/";

// The characters of glyphs 0..57 in glyph order (Windows-1252 codes, which
// are their Unicode code points).
std::vector<int> GlyphCodes() {
  std::vector<int> C;
  for (int c = '0'; c <= '9'; ++c) C.push_back(c);
  for (int c = 'A'; c <= 'Z'; ++c) C.push_back(c);
  for (int c : std::initializer_list<int>{' ', '!', '"', '$', '%', '&', '(', ')', '+', ',', '-', '.', '/', ':', '<', '>', '?', '@', '_',
                0xC4, 0xD6, 0xDC})
    C.push_back(c);
  return C;
}

struct TStyle {
  int MaxLevel, MinLevel, FadeIn, FadeOut, ColorAtMin, ColorAtMax;
};

struct TFontSpec {
  const char *Name;
  const char *File;
  TStyle Styles[2];
};

const TFontSpec Fonts[] = {
    {"SANS", "DejaVuSans-Bold.ttf",
     {{255, 0, 850, 1250, 0x00FF00, 0x00FFFF}, {255, 170, 650, 650, 0xCC9900, 0xFFFF00}}},
    {"SERIF", "DejaVuSerif-Bold.ttf",
     {{255, 0, 850, 1250, 0x0099FF, 0x66FFFF}, {255, 170, 650, 650, 0x996633, 0xFFCC66}}},
    {"CONDENSED", "DejaVuSansCondensed-Bold.ttf",
     {{255, 0, 850, 1250, 0x00FF00, 0x00FFFF}, {255, 170, 650, 650, 0xCC3300, 0xFF9933}}},
};

const int SheetWidth = 512;
const int VariantHeights[4] = {36, 26, 17, 14};
const int CellPadding = 2; // cut off every cell's right side when drawn
const int Spacing = 1;
const int RowGap = 2;

std::vector<uint8_t> ReadFontFile(const std::string &Path) {
  FILE *F = std::fopen(Path.c_str(), "rb");
  if (!F) throw std::runtime_error("cannot read the font " + Path + " (package fonts-dejavu-core)");
  std::vector<uint8_t> B;
  uint8_t Buf[65536];
  size_t N;
  while ((N = std::fread(Buf, 1, sizeof Buf, F)) > 0) B.insert(B.end(), Buf, Buf + N);
  std::fclose(F);
  return B;
}

void AppendBytes(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}

// The row starts of a strip, by the program's rule (at most four).
std::vector<int> RowStarts(const std::vector<int> &X) {
  std::vector<int> R;
  int Start = 0;
  for (size_t j = 0; j + 1 < X.size() && R.size() < 4; ++j)
    if (X[j + 1] > SheetWidth + Start) {
      Start = X[j];
      R.push_back(Start);
    }
  return R;
}

void MakeFont(datagen::DataWriter &W, const TFontSpec &Spec) {
  const std::vector<uint8_t> Ttf = ReadFontFile(std::string(FontFolder) + Spec.File);
  stbtt_fontinfo Info;
  if (!stbtt_InitFont(&Info, Ttf.data(), stbtt_GetFontOffsetForIndex(Ttf.data(), 0)))
    throw std::runtime_error(std::string("cannot read the font ") + Spec.File);
  const std::vector<int> Codes = GlyphCodes();

  // Glyph boundaries of each variant.
  std::vector<int> X[4];
  std::vector<int> Rows[4];
  int RowPitch = 0, OriginY[4];
  size_t MaxRows = 1;
  for (int v = 0; v < 4; ++v) {
    const float Scale = stbtt_ScaleForPixelHeight(&Info, float(VariantHeights[v]));
    X[v].push_back(0);
    for (int Code : Codes) {
      int Advance, Lsb;
      stbtt_GetCodepointHMetrics(&Info, Code, &Advance, &Lsb);
      int Width = int(std::lround(Advance * Scale));
      X[v].push_back(X[v].back() + std::max(Width, 1) + CellPadding);
    }
    Rows[v] = RowStarts(X[v]);
    if (X[v].back() - (Rows[v].empty() ? 0 : Rows[v].back()) > SheetWidth)
      throw std::runtime_error("the glyphs of a font variant do not fit five rows");
    MaxRows = std::max(MaxRows, Rows[v].size() + 1);
    OriginY[v] = RowPitch;
    RowPitch += VariantHeights[v] + RowGap;
  }
  int SheetHeight = RowPitch * int(MaxRows);
  SheetHeight = (SheetHeight + 3) / 4 * 4;

  std::vector<uint8_t> Rgba(size_t(SheetWidth) * size_t(SheetHeight) * 4, 0);
  for (size_t p = 0; p < Rgba.size(); p += 4) Rgba[p] = Rgba[p + 1] = Rgba[p + 2] = 255;
  for (int v = 0; v < 4; ++v) {
    const int H = VariantHeights[v];
    const float Scale = stbtt_ScaleForPixelHeight(&Info, float(H));
    int Ascent, Descent, LineGap;
    stbtt_GetFontVMetrics(&Info, &Ascent, &Descent, &LineGap);
    const int Baseline = int(std::lround(Ascent * Scale));
    for (size_t g = 0; g < Codes.size(); ++g) {
      const int Left = X[v][g], Right = X[v][g + 1];
      int r = 0, Start = 0;
      for (size_t k = 0; k < Rows[v].size(); ++k)
        if (Rows[v][k] < Right) r = int(k) + 1, Start = Rows[v][k];
      const int CellX = Left - Start, CellY = OriginY[v] + r * RowPitch;
      const int CellW = Right - Left - CellPadding;
      int X0, Y0, X1, Y1;
      stbtt_GetCodepointBitmapBox(&Info, Codes[g], Scale, Scale, &X0, &Y0, &X1, &Y1);
      const int BW = X1 - X0, BH = Y1 - Y0;
      if (BW <= 0 || BH <= 0) continue;
      std::vector<uint8_t> Bitmap(size_t(BW) * size_t(BH));
      stbtt_MakeCodepointBitmap(&Info, Bitmap.data(), BW, BH, BW, Scale, Scale, Codes[g]);
      int Lsb, Advance;
      stbtt_GetCodepointHMetrics(&Info, Codes[g], &Advance, &Lsb);
      for (int y = 0; y < BH; ++y)
        for (int x = 0; x < BW; ++x) {
          const int Px = X0 + x, Py = Baseline + Y0 + y;
          if (Px < 0 || Px >= CellW || Py < 0 || Py >= H) continue;
          const size_t At = (size_t(CellY + Py) * SheetWidth + size_t(CellX + Px)) * 4;
          Rgba[At + 3] = std::max(Rgba[At + 3], Bitmap[size_t(y) * BW + x]);
        }
    }
  }
  std::vector<uint8_t> Png;
  if (!stbi_write_png_to_func(AppendBytes, &Png, SheetWidth, SheetHeight, 4, Rgba.data(), SheetWidth * 4))
    throw std::runtime_error("cannot encode a font sheet");
  W.WriteScrambled(std::string("FONTS\\") + Spec.Name + ".K7P", Png);

  // The metrics: origins, size, row pitch, counts, then the variant blocks,
  // the styles, the glyph boundaries, the cell padding and the advance
  // adjustments.
  TStringList M;
  for (int v = 0; v < 4; ++v) M.push_back("0");
  M.push_back("0");
  M.push_back("100");
  M.push_back(std::to_string(RowPitch));
  M.push_back("3");
  M.push_back("1");
  M.push_back(std::to_string(Codes.size()));
  M.push_back("0");
  for (int v = 0; v < 4; ++v) {
    M.push_back(std::to_string(Spacing));
    M.push_back("0");
    M.push_back(std::to_string(VariantHeights[v]));
    M.push_back(std::to_string(OriginY[v]));
  }
  for (const TStyle &S : Spec.Styles)
    for (int Value : {S.MaxLevel, S.MinLevel, S.FadeIn, S.FadeOut, S.ColorAtMin, S.ColorAtMax})
      M.push_back(std::to_string(Value));
  for (int v = 0; v < 4; ++v)
    for (int Boundary : X[v]) M.push_back(std::to_string(Boundary));
  M.push_back(std::to_string(CellPadding));
  for (int v = 0; v < 4; ++v) M.push_back("0");
  W.WriteTextList(std::string("FONTS\\") + Spec.Name + ".OFS", M);
}

void Generate(datagen::DataWriter &W) {
  TStringList List;
  for (const TFontSpec &F : Fonts) {
    MakeFont(W, F);
    List.push_back(F.Name);
  }
  W.WriteTextList("FONTS.TXT", List);
}

datagen::Registration Reg("fonts", 30, Generate);

} // namespace
