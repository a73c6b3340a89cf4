// The menu fonts: FONTS.TXT, and per font its sheet FONTS\<name>.K7P (a PNG
// with alpha: white glyphs whose alpha is their coverage, each in a dark
// edge, so that the tinted menu lines read over bright pictures and the 3-D
// scene without any shadow drawn under them) and its metrics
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
#include "art_canvas.h"
#include "datagen.h"

const std::string &datagen::MenuFontCharacters() {
  static const std::string Characters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ !\"$%&()+,-./:<>?@_\xC4\xD6\xDC";
  return Characters;
}

namespace {

// The codes of glyphs 0..57 in glyph order (Windows-1252 codes, which are
// their Unicode code points).
std::vector<int> GlyphCodes() {
  std::vector<int> C;
  for (unsigned char c : datagen::MenuFontCharacters())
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

// The dark edge round every glyph: its width in pixels by variant and its
// opacity where it is full.
const float EdgeWidth[4] = {2.6f, 2.2f, 1.7f, 1.5f};
const float EdgeOpacity = 0.92f;
// The room the edge takes round the glyph: every cell is that much larger
// on each side, and the advance adjustment takes the two sides back off the
// pen's advance, so the letters keep their spacing.
int EdgeRoom(int Variant) { return int(std::ceil(EdgeWidth[Variant])); }

// A glyph cell's coverage (0..1, W x H) as sheet pixels: white where the
// glyph covers, dark in a soft edge of Width pixels around it, transparent
// elsewhere (colour and alpha not premultiplied).
void EdgedCell(const std::vector<float> &Cover, int W, int H, float Width, uint8_t *Sheet, size_t Stride) {
  const int R = int(std::ceil(Width));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float Edge = 0;
      for (int oy = -R; oy <= R; ++oy)
        for (int ox = -R; ox <= R; ++ox) {
          const int Nx = x + ox, Ny = y + oy;
          if (Nx < 0 || Ny < 0 || Nx >= W || Ny >= H) continue;
          const float Reach = std::min(1.f, std::max(0.f, Width + 0.5f - std::hypot(float(ox), float(oy))));
          Edge = std::max(Edge, Cover[size_t(Ny) * size_t(W) + size_t(Nx)] * Reach);
        }
      const float C = Cover[size_t(y) * size_t(W) + size_t(x)];
      const float A = C + EdgeOpacity * Edge * (1 - C);
      uint8_t *P = Sheet + size_t(y) * Stride + size_t(x) * 4;
      P[0] = P[1] = P[2] = uint8_t(std::lround(A > 0 ? 255.f * C / A : 255.f));
      P[3] = uint8_t(std::lround(255.f * A));
    }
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
  const art::Font Face(Spec.File);
  const std::vector<int> Codes = GlyphCodes();

  // Glyph boundaries of each variant.
  std::vector<int> X[4];
  std::vector<int> Rows[4];
  int RowPitch = 0, OriginY[4];
  size_t MaxRows = 1;
  for (int v = 0; v < 4; ++v) {
    const float Scale = Face.ScaleForHeight(float(VariantHeights[v]));
    X[v].push_back(0);
    for (int Code : Codes) {
      int Width = int(std::lround(float(Face.Advance(Code)) * Scale));
      X[v].push_back(X[v].back() + std::max(Width, 1) + 2 * EdgeRoom(v) + CellPadding);
    }
    Rows[v] = RowStarts(X[v]);
    if (X[v].back() - (Rows[v].empty() ? 0 : Rows[v].back()) > SheetWidth)
      throw std::runtime_error("the glyphs of a font variant do not fit five rows");
    MaxRows = std::max(MaxRows, Rows[v].size() + 1);
    OriginY[v] = RowPitch;
    RowPitch += VariantHeights[v] + 2 * EdgeRoom(v) + RowGap;
  }
  int SheetHeight = RowPitch * int(MaxRows);
  SheetHeight = (SheetHeight + 3) / 4 * 4;

  std::vector<uint8_t> Rgba(size_t(SheetWidth) * size_t(SheetHeight) * 4, 0);
  for (size_t p = 0; p < Rgba.size(); p += 4) Rgba[p] = Rgba[p + 1] = Rgba[p + 2] = 255;
  for (int v = 0; v < 4; ++v) {
    const int Room = EdgeRoom(v), H = VariantHeights[v] + 2 * Room;
    const float Scale = Face.ScaleForHeight(float(VariantHeights[v]));
    const int Baseline = Room + int(std::lround(float(Face.Ascent()) * Scale));
    for (size_t g = 0; g < Codes.size(); ++g) {
      const int Left = X[v][g], Right = X[v][g + 1];
      int r = 0, Start = 0;
      for (size_t k = 0; k < Rows[v].size(); ++k)
        if (Rows[v][k] < Right) r = int(k) + 1, Start = Rows[v][k];
      const int CellX = Left - Start, CellY = OriginY[v] + r * RowPitch;
      const int CellW = Right - Left - CellPadding;
      const art::Font::Glyph G = Face.Bitmap(Codes[g], Scale, Scale);
      std::vector<float> Cover(size_t(CellW) * size_t(H), 0.f);
      for (int y = 0; y < G.H; ++y)
        for (int x = 0; x < G.W; ++x) {
          const int Px = Room + G.X0 + x, Py = Baseline + G.Y0 + y;
          if (Px < 0 || Px >= CellW || Py < 0 || Py >= H) continue;
          Cover[size_t(Py) * size_t(CellW) + size_t(Px)] =
              float(G.Coverage[size_t(y) * size_t(G.W) + size_t(x)]) / 255.f;
        }
      EdgedCell(Cover, CellW, H, EdgeWidth[v], &Rgba[(size_t(CellY) * SheetWidth + size_t(CellX)) * 4],
                size_t(SheetWidth) * 4);
    }
  }
  W.WriteScrambled(std::string("FONTS\\") + Spec.Name + ".K7P",
                   art::EncodePng(SheetWidth, SheetHeight, 4, Rgba.data()));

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
    M.push_back(std::to_string(VariantHeights[v] + 2 * EdgeRoom(v)));
    M.push_back(std::to_string(OriginY[v]));
  }
  for (const TStyle &S : Spec.Styles)
    for (int Value : {S.MaxLevel, S.MinLevel, S.FadeIn, S.FadeOut, S.ColorAtMin, S.ColorAtMax})
      M.push_back(std::to_string(Value));
  for (int v = 0; v < 4; ++v)
    for (int Boundary : X[v]) M.push_back(std::to_string(Boundary));
  M.push_back(std::to_string(CellPadding));
  for (int v = 0; v < 4; ++v)
    M.push_back(std::to_string(-2 * EdgeRoom(v)));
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
