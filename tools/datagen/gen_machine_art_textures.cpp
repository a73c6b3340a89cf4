// The texture atlases of the demo machines under TEXTURES\<machine>\ (and
// at half size under TEXTURES\<machine>.LOW\), and the shared fallbacks
// directly in TEXTURES\. Every cell the renderer selects through the
// texture matrix is drawn where its scale and offset put it; the body atlas
// GLAS.K7P holds the regions the body meshes map (machine_art.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <map>
#include <string>
#include "art_canvas.h"
#include "art_symbols.h"
#include "datagen.h"
#include "machine_art.h"

namespace {

using art::Canvas;
using art::Hex;
using art::Pt;
using art::RGBA;
using demo::TDemoMachine;
using machineart::Region;

const float Pi = 3.14159265358979f;

// Writes a texture in full size and, unless Shared, at half size into the
// .LOW folder.
// The .LOW copy is at most 512 wide, for the devices that need it.
void Save(datagen::DataWriter &W, const std::string &Folder, const std::string &Name, const Canvas &C, bool Alpha) {
  W.WriteScrambled("TEXTURES\\" + Folder + "\\" + Name, C.Png(Alpha));
  Canvas Low = C.Half();
  while (Low.W > 512) Low = Low.Half();
  W.WriteScrambled("TEXTURES\\" + Folder + ".LOW\\" + Name, Low.Png(Alpha));
}

// A cell (scale U, scale V, offset U, offset V) in pixels of the atlas.
struct Cell {
  // Edges stay fractional, because many cells do not end on whole pixels: a scale of 0.18640625 is
  // 190.88 pixels on a 1024 atlas.
  float X0, Y0, X1, Y1;
};
// The far edge is offset plus scale, worked out in double and narrowed to float at the end. On a
// 1024 atlas, scale 0.1875 with offsets 0.001953125 and 0.810546875 gives x from 2 to 194 and y
// from 830 to 1022.
Cell CellOf(const Canvas &A, double Su, double Sv, double Ou, double Ov) {
  return {float(Ou * A.W), float(Ov * A.H), float((Ou + Su) * A.W), float((Ov + Sv) * A.H)};
}
// Content is stretched to the cell whatever its own size, so a picture may be drawn at a handier
// resolution or in the proportions it has on the machine and be squeezed here.
void Put(Canvas &A, double Su, double Sv, double Ou, double Ov, const Canvas &Content) {
  Cell C = CellOf(A, Su, Sv, Ou, Ov);
  A.DrawInto(Content, C.X0, C.Y0, C.X1, C.Y1);
}
// Unlike a cell, a region holds its two corners directly, so the far edge is U1 and V1 and not a
// sum of offset and scale.
void PutRegion(Canvas &A, const Region &R, const Canvas &Content) {
  A.DrawInto(Content, R.U0 * float(A.W), R.V0 * float(A.H), R.U1 * float(A.W), R.V1 * float(A.H));
}

// ------------------------------------------------------------ the reels

// The strip of a lever reel: symbol p centred at u = p / n, drawn so that
// it stands upright on the reel (the strip runs downwards with u, the
// reel's width with v).
void LeverStrip(Canvas &A, float Top, float Height, const std::vector<int> &Symbols, bool Crown, float ArcWorld,
                float WidthWorld) {
  const float StripW = float(A.W) * 0.984375f;
  const int N = int(Symbols.size());
  const float Slot = StripW / float(N);
  A.Clip(0, int(std::floor(Top)), A.W, int(std::ceil(Top + Height)));
  A.VGradient(0, Top, float(A.W), Top + Height, Hex(0xFFFDF4), Hex(0xFFF4DC));
  const float Tu = Slot / ArcWorld, Tv = Height / WidthWorld; // texels per unit
  const float Side = std::min(ArcWorld * 0.9f, WidthWorld * 0.82f);
  std::map<int, Canvas> Drawn;
  for (int p = 0; p < N; ++p) {
    const int Code = Symbols[size_t(p)];
    if (!Drawn.count(Code)) Drawn[Code] = artsym::ReelSymbol(Code, Crown, 192);
    const Canvas &S = Drawn[Code];
    float Cu = Slot * float(p), Cv = Top + Height / 2;
    float Ey = Side * Tu / float(S.H), Ex = Side * Tv / float(S.W);
    for (float Shift : {-StripW, 0.0f, StripW}) {
      Pt O{Cu + Shift - Ey * float(S.H) / 2, Cv - Ex * float(S.W) / 2};
      A.Draw(S, O, {0, Ex}, {Ey, 0});
    }
    // A fine line between the symbols.
    float Lu = Cu + Slot / 2;
    A.Rect(Lu - 0.6f, Top + Height * 0.06f, Lu + 0.6f, Top + Height * 0.94f, Hex(0xD8CDB0, 0.6f));
  }
  // The reel's rims.
  A.Rect(0, Top, float(A.W), Top + Height * 0.045f, Hex(0xB89A50));
  A.Rect(0, Top + Height * 0.955f, float(A.W), Top + Height, Hex(0xB89A50));
  A.NoClip();
}

// The spinning strip: the sharp one smeared along u (wrapping).
void BlurStrip(Canvas &A, float SrcTop, float DstTop, float Height, float Length) {
  const int StripW = int(std::lround(float(A.W) * 0.984375f));
  // One sample is taken per texel of smear, with at least three so that a short length still
  // blurs. LeverReelAtlas passes 1.4 symbol pitches: with 20 symbols that is 71.68, hence 71 taps.
  const int Taps = std::max(3, int(Length));
  for (int y = int(DstTop); y < int(DstTop + Height) && y < A.H; ++y) {
    int Sy = int(SrcTop) + (y - int(DstTop));
    // The row is completed in this buffer before anything is written to the atlas, so the smear
    // never averages texels it has already blurred.
    std::vector<RGBA> Row(static_cast<size_t>(StripW));
    for (int x = 0; x < StripW; ++x) {
      RGBA S;
      for (int k = 0; k < Taps; ++k) {
        // The second addition is needed because % keeps the sign in C++. With 71 taps, x = 0 and k
        // = 0 give -35, which becomes 973 of 1008, so the smear runs across the seam.
        int Sx = ((x + k - Taps / 2) % StripW + StripW) % StripW;
        const RGBA &P = A.At(Sx, Sy);
        S.R += P.R, S.G += P.G, S.B += P.B;
      }
      S.R /= float(Taps), S.G /= float(Taps), S.B /= float(Taps), S.A = 1;
      Row[size_t(x)] = S;
    }
    for (int x = 0; x < StripW; ++x) A.At(x, y) = Row[size_t(x)];
    // Repeats the start of the strip in the spare columns, as the sharp strip has it; without this
    // the seam would show while the reel spins.
    for (int x = StripW; x < A.W; ++x) A.At(x, y) = Row[size_t(x - StripW)];
  }
}

Canvas LeverReelAtlas(const TDemoMachine &M, bool Crown) {
  Canvas A(1024, 1024, Hex(0xFFF8E8));
  const int Reels = machineart::LeverReelCount(M);
  // A row is 51/512 of the height, 102 pixels here. Sharp rows start at the top, row r at 102 x r,
  // and the blurred ones at 510 + 102 x r.
  const float Row = float(A.H) * 51.0f / 512.0f;
  for (int r = 0; r < Reels; ++r) {
    int N = r == 1 ? M.SymbolsMiddle : M.SymbolsOuter;
    std::vector<int> S;
    for (int p = 0; p < N; ++p) {
      // Three strips feed all the reels: the middle reel uses strip 1, reels 0 and 3 share strip
      // 0, and the others share strip 2.
      long V = r == 1 ? M.Strip[1][p] : M.Strip[r == 0 || r == 3 ? 0 : 2][p];
      // An entry of an outer strip packs two symbols, the hundreds for reels 0 and 2 and the last
      // two digits for the reels from 3 on. An entry of 705 puts symbol 7 on reel 0 and symbol 5
      // on reel 3. On the middle strip the hundreds are not part of the symbol and are dropped.
      S.push_back(int(r == 1 ? V % 100 : (r < 3 ? V / 100 : V % 100)));
    }
    // The length of reel surface one symbol takes up, the circumference divided by the symbols.
    // LeverStrip needs it to undo the distortion of the texture.
    float Arc = 2 * Pi * machineart::ReelRadius / float(N);
    LeverStrip(A, Row * float(r), Row, S, Crown, Arc, machineart::ReelWidth(M));
    // This must follow LeverStrip, because the blur reads the finished sharp row out of the atlas.
    BlurStrip(A, Row * float(r), float(A.H) * 255.0f / 512.0f + Row * float(r), Row, float(A.W) / float(N) * 1.4f);
  }
  return A;
}

// A band of the atlas smeared along u, wrapping within [X0, X0 + W).
void BlurBand(Canvas &A, int X0, int Y0, int W, int H, int Taps) {
  for (int y = Y0; y < Y0 + H && y < A.H; ++y) {
    std::vector<RGBA> Row(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) {
      RGBA S;
      for (int k = 0; k < Taps; ++k) {
        int Sx = ((x + k - Taps / 2) % W + W) % W;
        const RGBA &P = A.At(X0 + Sx, y);
        S.R += P.R, S.G += P.G, S.B += P.B;
      }
      S.R /= float(Taps), S.G /= float(Taps), S.B /= float(Taps), S.A = 1;
      Row[size_t(x)] = S;
    }
    for (int x = 0; x < W; ++x) A.At(X0 + x, y) = Row[size_t(x)];
  }
}

// The strip of one window of a disc machine's reels into the band
// (X0, Y0, W, H) of the atlas: symbol p centred at u = p / n of the band,
// upright as the window shows it. An upright reel's strip runs downwards
// with u and its width with v; a tilted reel (turned about an upright
// axis) shows the strip running to the left with u and its width
// downwards with v.
void DiscReelStrip(Canvas &A, float X0, float Y0, float W, float H, const std::vector<int> &Symbols, bool Tilted,
                   bool Fruit, float ArcWorld, float WidthWorld) {
  const int N = int(Symbols.size());
  const float Slot = W / float(N);
  A.Clip(int(std::floor(X0)), int(std::floor(Y0)), int(std::ceil(X0 + W)), int(std::ceil(Y0 + H)));
  A.VGradient(X0, Y0, X0 + W, Y0 + H, Hex(0xF4F6FF), Hex(0xE4E8F4));
  const float Tu = Slot / ArcWorld, Tv = H / WidthWorld; // texels per unit
  const float Side = std::min(ArcWorld * 0.86f, WidthWorld * 0.86f);
  std::map<int, Canvas> Drawn;
  for (int p = 0; p < N; ++p) {
    const int Code = Symbols[size_t(p)];
    float Cu = X0 + Slot * float(p), Cv = Y0 + H / 2;
    for (float Shift : {-W, 0.0f, W}) {
      if (Code == 0) break;
      if (!Drawn.count(Code)) Drawn[Code] = Fruit ? artsym::ReelSymbol(Code, false, 160) : artsym::DiscSymbol(Code, 160);
      const Canvas &S = Drawn[Code];
      if (Tilted) {
        float Kx = Side * Tu / float(S.W), Ky = Side * Tv / float(S.H);
        A.Draw(S, {Cu + Shift + Kx * float(S.W) / 2, Cv - Ky * float(S.H) / 2}, {-Kx, 0}, {0, Ky});
      } else {
        float Ey = Side * Tu / float(S.H), Ex = Side * Tv / float(S.W);
        A.Draw(S, {Cu + Shift - Ey * float(S.H) / 2, Cv - Ex * float(S.W) / 2}, {0, Ex}, {Ey, 0});
      }
    }
    float Lu = Cu + Slot / 2;
    A.Rect(Lu - 0.6f, Y0 + H * 0.06f, Lu + 0.6f, Y0 + H * 0.94f, Hex(0xB8C0D8, 0.6f));
  }
  A.Rect(X0, Y0, X0 + W, Y0 + H * 0.05f, Hex(0x8A93B0));
  A.Rect(X0, Y0 + H * 0.95f, X0 + W, Y0 + H, Hex(0x8A93B0));
  A.NoClip();
}

// The reel-strip atlas of a disc machine with reels: per window a sharp
// and a blurred band where the renderer's cells take them (tilted: sharp
// bands 31/256 high and 125/128 wide from v 0 on, blurred ones half as
// large from v 155/256 on; upright: bands 83/512 by 63/64).
Canvas DiscReelAtlas(const TDemoMachine &M) {
  Canvas A(1024, 1024, Hex(0x202020));
  const bool Tilted = machineart::DiscReelsTilted(M);
  const float F = float(A.W);
  const float Width = machineart::DiscReelWidth(M);
  for (int w : machineart::DiscWindowsShown(M)) {
    const int r = machineart::DiscWindowReel(w);
    const int N = r == 1 ? M.SymbolsMiddle : M.SymbolsOuter;
    std::vector<int> S;
    for (int p = 0; p < N; ++p) {
      long V = M.Strip[r][p];
      // The outer reels: upper symbols in the first (or only) window,
      // lower symbols in the second.
      S.push_back(int(r == 1 ? V % 100 : (w == 1 || w == 4 ? V % 100 : V / 100)));
    }
    const float Arc = 2 * Pi * machineart::DiscReelRadius / float(N);
    float SharpV, BlurV, SharpW, SharpH, BlurW, BlurH;
    if (Tilted) {
      static const float Sv[5] = {0, 31 / 256.0f, 62 / 256.0f, 93 / 256.0f, 124 / 256.0f};
      static const float Bv[5] = {155 / 256.0f, 341 / 512.0f, 93 / 128.0f, 403 / 512.0f, 217 / 256.0f};
      SharpV = Sv[w], BlurV = Bv[w], SharpW = 125 / 128.0f, SharpH = 31 / 256.0f, BlurW = 125 / 256.0f, BlurH = 31 / 512.0f;
    } else {
      static const float Sv[5] = {1 / 512.0f, 0, 43 / 256.0f, 171 / 512.0f, 0};
      static const float Bv[5] = {0.5f, 0, 341 / 512.0f, 213 / 256.0f, 0};
      SharpV = Sv[w], BlurV = Bv[w], SharpW = BlurW = 63 / 64.0f, SharpH = BlurH = 83 / 512.0f;
    }
    DiscReelStrip(A, 0, SharpV * F, SharpW * F, SharpH * F, S, Tilted, M.CountersAndRules[1] == '2', Arc, Width);
    // The blurred band: the sharp one scaled into place and smeared by
    // about a symbol.
    Canvas Band(int(std::lround(SharpW * F)), int(std::lround(SharpH * F)));
    for (int y = 0; y < Band.H; ++y)
      for (int x = 0; x < Band.W; ++x) Band.At(x, y) = A.At(x, std::min(A.H - 1, int(SharpV * F) + y));
    const int Bx1 = int(std::lround(BlurW * F)), By0 = int(std::lround(BlurV * F)), By1 = int(std::lround((BlurV + BlurH) * F));
    A.DrawInto(Band, 0, float(By0), float(Bx1), float(By1));
    BlurBand(A, 0, By0, Bx1, By1 - By0, std::max(3, int(float(Bx1) / float(N) * 1.4f)));
  }
  return A;
}

// A disc: 24 (or 20) positions, symbol p at the angle 90 - p x step (it
// stands at the top when the disc has turned by p steps); the outer ring
// carries the upper symbols, the inner one the lower symbols.
Canvas DiscPicture(const TDemoMachine &M, int Disc, int Size) {
  Canvas C(Size, Size, Hex(0x000000, 0));
  const float F = float(Size), Cx = F / 2, Cy = F / 2, R = F / 2;
  const bool Middle = Disc == 1;
  const int N = Middle ? M.SymbolsMiddle : M.SymbolsOuter;
  const float Step = 2 * Pi / float(N);
  // Face: alternating segment colours, rings and hub.
  RGBA SegA = Middle ? Hex(0xFFF6D8) : Hex(0xFFFBEA), SegB = Middle ? Hex(0xFFE9B0) : Hex(0xF4ECD0);
  C.Circle(Cx, Cy, R, Hex(0x7A1010));
  C.Shape(0, 0, F, F, [&](float X, float Y) { return std::hypot(X - Cx, Y - Cy) - R * 0.985f; },
          [&](float X, float Y) {
            float A = std::atan2(-(Y - Cy), X - Cx);
            float K = (Pi / 2 - A) / Step + 0.5f;
            int Seg = (int(std::floor(K)) % N + N) % N;
            RGBA Base = Seg % 2 ? SegB : SegA;
            if (Middle) {
              long V = M.Strip[1][Seg];
              if (V >= 100) Base = Hex(0xFFC040);
            }
            float D = std::hypot(X - Cx, Y - Cy) / R;
            if (D < machineart::LowerRing0 - 0.02f) return Hex(0x1A2A6A);
            return Base;
          });
  // Segment borders.
  for (int p = 0; p < N; ++p) {
    float A = Pi / 2 - (float(p) + 0.5f) * Step;
    C.Line(Cx + R * 0.45f * std::cos(A), Cy - R * 0.45f * std::sin(A), Cx + R * 0.985f * std::cos(A),
           Cy - R * 0.985f * std::sin(A), F * 0.004f, Hex(0x9A7A40));
  }
  if (!Middle) C.Ring(Cx, Cy, R * 0.725f, R * 0.738f, Hex(0x9A7A40));
  C.Ring(Cx, Cy, R * 0.44f, R * 0.46f, Hex(0xD0A040));
  // Hub: the name around a star.
  C.CircleRadial(Cx, Cy, R * 0.44f, Hex(0x3A5AC0), Hex(0x0A1440), -0.2f, -0.3f);
  C.Star(Cx, Cy, R * 0.2f, 0.42f, 0, Hex(0xFFD020));
  for (int k = 0; k < 8; ++k) {
    float A = float(k) * Pi / 4 + Pi / 8;
    C.Star(Cx + R * 0.33f * std::cos(A), Cy + R * 0.33f * std::sin(A), R * 0.045f, 0.45f, 0, Hex(0xFFF0A0));
  }
  // Symbols.
  std::map<int, Canvas> Drawn;
  for (int p = 0; p < N; ++p) {
    float A = Pi / 2 - float(p) * Step;
    Pt Out{std::cos(A), -std::sin(A)}, Right{std::sin(A), std::cos(A)};
    auto Place = [&](int Code, float R0, float R1, float Width) {
      if (Code == 0) return;
      if (!Drawn.count(Code)) Drawn[Code] = artsym::DiscSymbol(Code, 128);
      const Canvas &S = Drawn[Code];
      float Rm = (R0 + R1) / 2 * R, Hs = (R1 - R0) * R;
      float K = std::min(Hs, Width) / float(S.W);
      Pt Mid{Cx + Out.X * Rm, Cy + Out.Y * Rm};
      Pt Ex{Right.X * K, Right.Y * K}, Ey{-Out.X * K, -Out.Y * K};
      Pt O{Mid.X - Ex.X * float(S.W) / 2 - Ey.X * float(S.H) / 2, Mid.Y - Ex.Y * float(S.W) / 2 - Ey.Y * float(S.H) / 2};
      C.Draw(S, O, Ex, Ey);
    };
    if (Middle) {
      long V = M.Strip[1][p];
      Place(int(V % 100), 0.5f, 0.97f, 2 * Pi * R * 0.72f / float(N) * 0.98f);
    } else {
      long V = M.Strip[Disc == 0 ? 0 : 2][p];
      Place(int(V / 100), machineart::UpperRing0, machineart::UpperRing1, 2 * Pi * R * 0.86f / float(N) * 0.98f);
      Place(int(V % 100), machineart::LowerRing0, machineart::LowerRing1, 2 * Pi * R * 0.59f / float(N) * 1.05f);
    }
  }
  return C;
}

// A turning disc: the sharp picture averaged over a turn of about a step.
Canvas BlurDisc(const Canvas &Sharp, int W, int H, float Turn) {
  Canvas C(W, H);
  const int Taps = 16;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The rotation works in coordinates from -0.5 to 0.5, independent of the pixel size. A
      // target of 255 x 257 therefore holds a slightly stretched disc that becomes round again
      // when mapped onto a square.
      float U = (float(x) + 0.5f) / float(W) - 0.5f, V = (float(y) + 0.5f) / float(H) - 0.5f;
      RGBA S;
      for (int k = 0; k < Taps; ++k) {
        // The angles are spread evenly from -Turn/2 to +Turn/2, so the blur is centred on the
        // sharp picture. A Turn of 0.5 runs from -0.25 to +0.25 radians.
        float A = Turn * (float(k) / float(Taps - 1) - 0.5f);
        float Ru = U * std::cos(A) - V * std::sin(A), Rv = U * std::sin(A) + V * std::cos(A);
        RGBA P = Sharp.Sample((Ru + 0.5f) * float(Sharp.W), (Rv + 0.5f) * float(Sharp.H));
        // Colours are weighted by alpha, so that the transparent corners do not darken the rim.
        S.R += P.R * P.A, S.G += P.G * P.A, S.B += P.B * P.A, S.A += P.A;
      }
      // Where no sample hit the disc the alpha sum is 0, and the division has to be skipped.
      if (S.A > 0) S.R /= S.A, S.G /= S.A, S.B /= S.A;
      S.A /= float(Taps);
      C.At(x, y) = S;
    }
  return C;
}

Canvas DiscAtlas(const TDemoMachine &M) {
  Canvas A(1024, 1024, Hex(0x202020));
  Canvas D[3];
  // The discs are drawn at exactly the size of a quadrant and go into the atlas without being
  // rescaled.
  for (int d = 0; d < 3; ++d) D[d] = DiscPicture(M, d, 512);
  A.DrawInto(D[0], 0, 0, 512, 512);
  A.DrawInto(D[1], 0, 512, 512, 1024);
  A.DrawInto(D[2], 512, 0, 1024, 512);
  // The blurred discs share the last quadrant. Each is computed at the size of its target, 255 or
  // 257 pixels a side. The second and third overlap the first by one row or column at 767, and the
  // later draw wins there.
  A.DrawInto(BlurDisc(D[0], 255, 255, 0.5f), 513, 513, 768, 768);
  A.DrawInto(BlurDisc(D[1], 255, 257, 0.5f), 513, 767, 768, 1024);
  A.DrawInto(BlurDisc(D[2], 257, 255, 0.5f), 767, 513, 1024, 768);
  return A;
}

// ----------------------------------------------------------- lamp atlas

// Digit cells of the electronic displays: 33/512 wide, 1/16 apart from
// 5/512 on, so that neighbours share their edge column, which stays blank.
void Digits(Canvas &A, RGBA On) {
  // On the 1024 atlas a cell is 66 pixels wide but the pitch is 64: digit 0 covers 10 to 76 and
  // digit 1 covers 74 to 140, which makes the shared edge 2 pixels wide.
  const double Su = 33.0 / 512, Sv = 47.0 / 512, Ov = 329.0 / 512;
  Cell Band = CellOf(A, 1.0, Sv, 0, Ov);
  A.Rect(0, Band.Y0 - 2, float(A.W) * 0.66f, Band.Y1 + 2, Hex(0x120404));
  for (int d = 0; d < 10; ++d) {
    Cell C = CellOf(A, Su, Sv, d / 16.0 + 5.0 / 512, Ov);
    // The glyph keeps off the last column, which the next cell shares.
    float Blank = float(A.W) / 512.0f;
    Canvas G = artsym::SevenSegment(d, 120, 170, On);
    A.DrawInto(G, C.X0 + Blank, C.Y0, C.X1 - Blank, C.Y1);
    // Repaints the shared edge in the background colour, so no light from this digit shows at the
    // left edge of the next one.
    A.Rect(C.X1 - Blank, C.Y0, C.X1, C.Y1, Hex(0x120404));
  }
}

// Keys of the lever machines: hold keys, risk keys, start and bet key.
Canvas LeverLamps(const TDemoMachine &M) {
  Canvas A(1024, 1024, Hex(0x181818));
  // A jackpot decides between two layouts, credit displays with START and EINSATZ keys or a board
  // of bet coins. LeverFront applies the same test, and the two have to agree.
  const bool CreditDisplay = M.JackpotMax > 0;
  for (bool Lit : {false, true}) {
    Put(A, 0.1875, 0.1875, Lit ? 0.1953125 : 0.001953125, 0.810546875,
        artsym::Key("HALTEN", Hex(0xFFD21A), Lit, 1, 192, "STOP"));
    // Generate writes the risk-lamp atlas under the same condition, so a machine without the risk
    // game gets neither the key nor that file.
    if (M.RiskAndPanel[0] == '1')
      Put(A, 0.1875, 0.1875, Lit ? 0.58203125 : 0.388671875, 0.810546875,
          artsym::Key("RISIKO", Hex(0xFF3A2A), Lit, 1, 192));
  }
  if (CreditDisplay) {
    for (bool Lit : {false, true}) {
      Put(A, 0.18640625, 0.18640625, Lit ? 0.19585937 : 0.0025, 0.06304687, artsym::Key("START", Hex(0x3AE05A), Lit, 1, 192));
      Put(A, 0.18640625, 0.18640625, Lit ? 0.19585937 : 0.0025, 0.25640625,
          artsym::Key("EINSATZ", Hex(0x3AA0FF), Lit, 1, 192));
    }
    // The jackpot sign (36 x 10 on the cabinet): idle, hiscore, jackpot.
    const double Ju = 0.8950781, Js = 0.08289062, Jv = 0.06140625;
    // The lamp is drawn 3.6 times as wide as high and squeezed into a cell of about 85 x 63
    // pixels; the sign's real proportions stretch it back.
    Put(A, Js, Jv, Ju, 0.2446875, artsym::Lamp("JACKPOT", Hex(0xFF9A1A), false, 3.6f, false, 100));
    Put(A, Js, Jv, Ju, 0.31109375, artsym::Lamp("HISCORE", Hex(0x3AE0FF), true, 3.6f, false, 100));
    Put(A, Js, Jv, Ju, 0.3775, artsym::Lamp("JACKPOT", Hex(0xFFB020), true, 3.6f, false, 100));
    Digits(A, Hex(0xFF2A1A));
    // Bet coin (2, 0) and tray coin (3, 0).
    Put(A, 0.21765625, 0.21765625, 2 * 0.22265625 + 0.0025, 0.0025, artsym::Coin("1", "DM", false));
    Put(A, 0.21765625, 0.21765625, 3 * 0.22265625 + 0.0025, 0.0025, artsym::Coin("1", "DM", false));
  } else {
    // Bet coins of the steps (columns 0..3, rows 0..1); column 2 is the
    // END NUDGE key's when the machine nudges.
    const char *Value[8] = {"5", "10", "25", "50", "1", "5", "10", "20"};
    const char *Unit[8] = {"PFENNIG", "PFENNIG", "PFENNIG", "PFENNIG", "DM", "DM", "DM", "DM"};
    for (int s = 0; s < 8; ++s) {
      int Col = s % 4, Row = s / 4;
      // Skipping the column leaves out the coins for 25 PFENNIG and 10 DM, whose cells would lie
      // under the key drawn further down.
      if (Col == 2 && M.NudgeMax > 0) continue;
      Put(A, 0.21765625, 0.21765625, Col * 0.22265625 + 0.0025, Row * 0.22265625 + 0.0025,
          artsym::Coin(Value[s], Unit[s], s < 4));
    }
  }
  if (M.NudgeMax > 0) {
    for (bool Lit : {false, true}) {
      Put(A, 0.1875, 0.1875, 0.44921875, Lit ? 0.1953125 : 0.001953125, artsym::Key("ENDE", Hex(0xFF6A1A), Lit, 1, 192, "TIPPEN"));
      Put(A, 0.08289062, 0.08289062, 0.8950781, Lit ? 0.09039062 : 0.0025, artsym::Lamp("T", Hex(0xFFC21A), Lit, 1, true, 96));
      Put(A, 0.18640625, 0.18640625, 0.44976562, Lit ? 0.81109375 : 0.6196875, artsym::ArrowKey(Hex(0x3AE0FF), Lit, 192));
    }
  }
  return A;
}

// The counting drums' strips: digits standing upright on the drum (the
// strip runs downwards with u); the 10-cent drum shows "00".."90". The
// drum's mesh samples the cell's v range V0..V1 (machine_art.h).
void DrumStrip(Canvas &A, double Su, double Sv, double Ou, double Ov, int Faces, const std::vector<std::string> &Labels,
               const machineart::DrumShape &D) {
  Cell B = CellOf(A, Su, Sv, Ou, Ov);
  const float Y0 = B.Y0 + (B.Y1 - B.Y0) * D.V0, Y1 = B.Y0 + (B.Y1 - B.Y0) * D.V1;
  A.VGradient(B.X0, Y0, B.X1, Y1, Hex(0xF8F8F0), Hex(0xE8E8DC));
  float Slot = (B.X1 - B.X0) / float(Faces);
  // Each face drawn in the drum's proportions (its width x the arc of one
  // face, 20 pixels a unit).
  const float Arc = 2 * 3.14159265f * D.Radius / float(Faces);
  const int Gw = int(std::lround(D.Width * 20)), Gh = Faces == 1 ? 126 : int(std::lround(std::max(6.3f, Arc) * 20));
  for (int d = 0; d < Faces; ++d) {
    Canvas G(Gw, Gh, Hex(0xFFFFFF, 0));
    art::Bold().Text(G, Labels[size_t(d)], float(Gw) / 2, float(Gh) / 2 + 1, D.DigitHeight * 20, Hex(0x101010), 0.5f,
                     float(Gw) - 10);
    float X0 = B.X0 + Slot * float(d);
    A.Draw(G, {X0, Y0}, {0, (Y1 - Y0) / float(Gw)}, {Slot / float(Gh), 0});
    A.Rect(X0, Y0, X0 + 1, Y1, Hex(0xB0B0A0));
  }
}

// The single special-game drum's strip of 100 numbers. The renderer turns
// the drum a quarter about z, so that it stands upright: its width runs
// down the window with v, its turn across with u to the left. Number n
// stands at u = 0.25 - n / 100 (mod 1), drawn mirrored in u so that it
// reads from left to right; 25 straddles the strip's ends and is drawn at
// both. The strip runs on to the atlas's right edge, so that the texels
// sampled beside both ends (the sampler wraps at u 0) belong to it.
void SingleDrumStrip(Canvas &A, const machineart::DrumShape &D) {
  Cell B = CellOf(A, 0.98828125, 0.130859375, 0, 0.8125);
  const float Y0 = B.Y0 + (B.Y1 - B.Y0) * D.V0, Y1 = B.Y0 + (B.Y1 - B.Y0) * D.V1;
  A.Clip(0, int(std::floor(Y0)), A.W, int(std::ceil(Y1)));
  A.VGradient(0, Y0, float(A.W), Y1, Hex(0xF8F8F0), Hex(0xE8E8DC));
  const float Slot = (B.X1 - B.X0) / 100;
  // A number in the drum's proportions (one arc x the width, 40 pixels a
  // unit), in the narrow face so that two digits fit the arc.
  const float Pitch = machineart::SingleDrumPitch(D);
  const int Gw = int(std::lround(Pitch * 40)), Gh = int(std::lround(D.Width * 40));
  for (int n = 0; n < 100; ++n) {
    Canvas G(Gw, Gh, Hex(0xFFFFFF, 0));
    art::Condensed().Text(G, std::to_string(n), float(Gw) / 2, float(Gh) / 2 + 2,
                          (2 * machineart::SingleDrumWindowHalfHeight(D) - 1.4f) * 40, Hex(0x101010), 0.5f,
                          float(Gw) * 0.9f);
    float U = 0.25f - float(n) / 100;
    if (U < 0) U += 1;
    for (float Uc : {U, U + 1}) {
      const float Xc = B.X0 + (B.X1 - B.X0) * Uc;
      if (Xc - Slot / 2 > float(A.W)) continue;
      A.Draw(G, {Xc + Slot / 2, Y0}, {-Slot / float(Gw), 0}, {0, (Y1 - Y0) / float(Gh)});
      A.Rect(Xc + Slot / 2 - 0.5f, Y0, Xc + Slot / 2 + 0.5f, Y1, Hex(0xC8C8B8));
    }
  }
  A.NoClip();
}

Canvas DiscLamps(const TDemoMachine &M) {
  // The single drum's 100 numbers want the finer atlas.
  const bool SingleDrum = machineart::SingleCounterDrum(M) && !machineart::DigitalCounters(M);
  const int Size = SingleDrum ? 2048 : 1024;
  Canvas A(Size, Size, Hex(0x181818));
  // The stop keys: the first key's cell and the one the second and third
  // key share (with three keys the front names the carrier under each);
  // with two keys the second stops the middle and the right carrier, with
  // one key it stops them all.
  const bool Reels = machineart::DiscHasReels(M);
  const std::string Carrier = Reels ? "WALZE" : "SCHEIBE", Carriers = Reels ? "WALZEN" : "SCHEIBEN";
  const int Keys = M.KeysAndStart[0] - '0';
  const std::string First = Keys == 1 ? "ALLE " + Carriers : Keys == 2 ? Carrier + " 1" : Carrier;
  const std::string Second = Keys == 2 ? Carriers + " 2 + 3" : Carrier;
  for (bool Lit : {false, true}) {
    Put(A, 0.23046875, 0.15234375, 0.001953125, Lit ? 0.158203125 : 0.001953125,
        artsym::Key("STOP", Hex(0xFFD21A), Lit, 1.5f, 160, First));
    // With one key the second cell is not drawn (the single drum's credit
    // strips may lie there).
    if (Keys > 1)
      Put(A, 0.23046875, 0.15234375, 0.001953125, Lit ? 0.470703125 : 0.314453125,
          artsym::Key("STOP", Hex(0xFFD21A), Lit, 1.5f, 160, Second));
    Put(A, 0.1875, 0.1875, Lit ? 0.1953125 : 0.001953125, 0.810546875, artsym::Key("RISIKO", Hex(0xFF3A2A), Lit, 1, 192));
    Put(A, 0.1875, 0.1875, Lit ? 0.58203125 : 0.388671875, 0.810546875,
        artsym::Key("HALT", Hex(0x3AE05A), Lit, 1, 192, "LAUFLICHT"));
  }
  // Win plan: 7 columns, lit and unlit rows.
  for (int i = 0; i < std::min(21, M.WinPlanLampCount); ++i) {
    int c = i % 7, r = i / 7;
    std::string Label, Small;
    RGBA Col;
    bool Round = M.WinPlanShape[i] == 0;
    float Aspect = Round ? 1.0f : 11.5f / 9.0f;
    long E = M.WinPlanEntry[i];
    if (E == 0) {
      Label = std::to_string(M.WinPlanNumber[i]), Small = "STUFE", Col = Hex(0x3AC0FF);
    } else {
      long Won = (E % 100000) / 100;
      Label = Won == 0 ? "LAUF" : std::to_string(Won);
      Small = Won == 0 ? "LICHT" : "SP.";
      Col = (E % 100) == 30 ? Hex(0xFF7A1A) : Hex(0xFFD21A);
    }
    for (bool Lit : {false, true})
      Put(A, 0.10546875, 0.10546875, 0.23828125 + c * 0.10546875, r * 0.10546875 + (Lit ? 0.3203125 : 0.001953125),
          artsym::Lamp(Label, Col, Lit, Aspect, Round, 128, Small));
  }
  if (machineart::DigitalCounters(M)) {
    Digits(A, Hex(0xFF2A1A));
    return A;
  }
  // Drums: the 10-cent band and the unit band with the "10" of the big
  // tens drum at its left end, or the single drum's numbers.
  std::vector<std::string> Tens, Units;
  for (int d = 0; d < 10; ++d) Tens.push_back(std::to_string(d) + "0"), Units.push_back(std::to_string(d));
  const machineart::DrumShape D = machineart::DrumsOf(M);
  DrumStrip(A, 0.8984375, 0.095703125, 0.091796875, 0.640625, 10, Tens, D);
  DrumStrip(A, 0.8984375, 0.06640625, 0.091796875, 0.740234375, 10, Units, D);
  if (SingleDrum)
    SingleDrumStrip(A, D);
  else
    DrumStrip(A, 0.08203125, 0.06640625, 0.009765625, 0.740234375, 1, {"10"}, D);
  return A;
}

// ------------------------------------------------------ risk-lamp atlas

std::string RiskLabel(const TDemoMachine &M, long V) {
  // The \xD7 is the multiplication sign in Latin-1, so a lever machine's step of 5 reads as "times
  // 5".
  if (machineart::IsLever(M)) return "\xD7" + std::to_string(V);
  // On the disc machine values from 1000 up count special games and smaller ones are money: 5000
  // becomes "5 SP", while 200 is handed to AmountText as 20.
  if (V >= 1000) return std::to_string(V / 1000) + " SP";
  return artsym::AmountText(int(V / 10));
}

// C describes two ladders: 0 and 1 are the scales, 2 and 3 the lit and unlit columns of the first
// ladder, 4 the distance between rows, and 5 and 6 the lit and unlit columns of the second. C[2]
// is also the top offset of row 0, so the first lit column and the first row share one margin.
void LadderCells(Canvas &A, const TDemoMachine &M, const double C[7], int Steps, float Aspect, RGBA Color) {
  // With an odd count the second ladder gets the extra step: 5 steps split into rows 0 to 1 and
  // rows 0 to 2.
  int H = Steps / 2;
  for (int i = 0; i < Steps; ++i) {
    bool First = i < H;
    int Row = First ? i : i - H;
    for (bool Lit : {false, true}) {
      double Ou = First ? (Lit ? C[2] : C[3]) : (Lit ? C[5] : C[6]);
      Put(A, C[0], C[1], Ou, C[2] + Row * C[4], artsym::Lamp(RiskLabel(M, M.RiskValue[i]), Color, Lit, Aspect, false, 96));
    }
  }
}

Canvas RiskLamps(const TDemoMachine &M) {
  Canvas A(1024, 1024, Hex(0x181818));
  // A lamp counts as present when its position is not zero. Only the number is kept and the labels
  // are then read from the start of RiskValue, so the lamps in use have to come first in the table
  // without gaps.
  int Steps = 0;
  for (int i = 0; i < 24; ++i)
    if (M.SixteenRiskLamps ? (i < 16 && (M.RiskLamps[i].X != 0 || M.RiskLamps[i].Y != 0 || M.RiskLamps[i].Z != 0))
                           : (M.RiskLamps[i].X != 0 || M.RiskLamps[i].Y != 0))
      ++Steps;
  LadderCells(A, M, M.RiskLampCells, Steps, machineart::IsLever(M) ? 18 / 7.7f : 15 / 6.4f, Hex(0xFF4A2A));
  // Series lamps (disc machine).
  for (int i = 0; i < M.SeriesLampCount && i < 9; ++i) {
    // The sign says whether the series must come without a joker and the size names the symbol:
    // -40 shows the amount for 40 with "OHNE JOKER". Nine rows are the limit, since the ninth ends
    // at pixel 1006 and a tenth, starting at 1010, would not fit.
    int S = M.SeriesLampSymbol[i], Code = std::abs(S);
    std::string L = Code == 91 ? "JOKER" : Code == 95 ? "STERN" : Code == 99 ? "SONNE" : artsym::AmountText(Code);
    std::string Small = S < 0 ? "OHNE JOKER" : "SERIE";
    for (bool Lit : {false, true})
      Put(A, 0.10546875, 0.10546875, Lit ? 0.595703125 : 0.814453125, (2 + 112 * i) / 1024.0,
          artsym::Lamp(L, Hex(0xFFC21A), Lit, 1, true, 128, Small));
  }
  return A;
}

// A risk-lamp atlas for any machine: every cell a plain red lamp.
Canvas SharedRiskLamps() {
  Canvas A(512, 512, Hex(0x181818));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Lit and unlit cells alternate like a chessboard, and the labels stay empty because the
      // picture is not tied to one machine's risk values.
      bool Lit = (x + y) % 2 == 0;
      A.DrawInto(artsym::Lamp("", Hex(0xFF4A2A), Lit, 1, false, 64), float(x * 64), float(y * 64), float(x * 64 + 64),
                 float(y * 64 + 64));
    }
  return A;
}

Canvas RunLights(const TDemoMachine &M) {
  Canvas A(512, 512, Hex(0x181818));
  const double *C = M.RunLightCells;
  int Split = M.RunLightRowSplit, Idx = 0;
  for (int k = 0; k < 14; ++k) {
    if (M.RunLightValue[k] <= 0) continue;
    // Idx counts only the values in use, so unused entries leave no gaps in the atlas: values 0,
    // 5, 10 put 5 in row 0 and 10 in row 1. The columns and rows of C are read as in LadderCells.
    int i = Idx++;
    bool First = i < Split;
    int Row = First ? i : i - Split;
    for (bool Lit : {false, true}) {
      double Ou = First ? (Lit ? C[2] : C[3]) : (Lit ? C[5] : C[6]);
      Put(A, C[0], C[1], Ou, C[2] + Row * C[4],
          artsym::Lamp(std::to_string(M.RunLightValue[k]), Hex(0x3AE05A), Lit, 2, false, 96, "SONDERSPIELE"));
    }
  }
  return A;
}

// --------------------------------------------------------- body atlas

struct Theme {
  RGBA Top, Bottom, Accent, Ink, Light;
};

Theme ThemeOf(const TDemoMachine &M) {
  if (M.Name == "FUNKELFUCHS") return {Hex(0xA8101E), Hex(0x2A0308), Hex(0xFFC23A), Hex(0xFFFFFF), Hex(0xFF8A3A)};
  if (M.Name == "MESSINGKRONE 4") return {Hex(0x1A4E8A), Hex(0x060E24), Hex(0xE8B84A), Hex(0xFFF4D0), Hex(0x6AC8FF)};
  if (M.Name == "RAUSCHGOLD") return {Hex(0x0E5A3A), Hex(0x021A10), Hex(0xFFD24A), Hex(0xFFFFFF), Hex(0xFFE680)};
  if (M.Name == "HONIGWALZE") return {Hex(0x7A3A08), Hex(0x1E0A02), Hex(0xFFC84A), Hex(0xFFF4E0), Hex(0xFFA030)};
  if (M.Name == "KLEEBLATT") return {Hex(0x0A5A2A), Hex(0x02160A), Hex(0xFFE05A), Hex(0xFFFFFF), Hex(0x8AFF8A)};
  if (M.Name == "SILBERTALER") return {Hex(0x5A1A5A), Hex(0x120418), Hex(0xE8ECF8), Hex(0xFFFFFF), Hex(0xFF8AE0)};
  if (M.Name == "ZUCKERRAD") return {Hex(0x9A1A5A), Hex(0x2A0418), Hex(0xFFE0F0), Hex(0xFFFFFF), Hex(0xFF9AD0)};
  if (M.Name == "ZINNKRUG") return {Hex(0x8A2A12), Hex(0x240804), Hex(0xDCE2E8), Hex(0xFFF8E8), Hex(0xFFB060)};
  return {Hex(0x16247A), Hex(0x040818), Hex(0xFFD23A), Hex(0xFFFFFF), Hex(0x9A6AFF)};
}

using machineart::Box;
using machineart::FrontLayout;

// World to pixels of the front picture; what is printed is recorded into
// the layout L, and the sparkles keep off the labels of Avoid.
struct FrontMap {
  const machineart::Cabinet &K;
  float W, H;
  FrontLayout *L = nullptr;
  const FrontLayout *Avoid = nullptr;
  float X(double Wx) const { return float((Wx + K.HalfWidth) / (2 * K.HalfWidth)) * W; }
  float Y(double Wy) const { return float((K.Top - Wy) / (K.Top - K.Bottom)) * H; }
  float S(double L) const { return float(L) * W / (2 * K.HalfWidth); }
  double Wx(float Px) const { return double(Px) / W * (2 * K.HalfWidth) - K.HalfWidth; }
  double Wy(float Py) const { return K.Top - double(Py) / H * (K.Top - K.Bottom); }
};

// A part in front of the picture: a box around its centre, or a round one.
void Part(const FrontMap &F, double Cx, double Cy, double W, double H, const std::string &What) {
  if (F.L) F.L->Parts.push_back({Cx - W / 2, Cy - H / 2, Cx + W / 2, Cy + H / 2, What});
}

bool Overlap(const Box &A, const Box &B, double Gap = 0) {
  return A.X0 < B.X1 + Gap && B.X0 < A.X1 + Gap && A.Y0 < B.Y1 + Gap && B.Y0 < A.Y1 + Gap;
}

void Sparkles(Canvas &C, const FrontMap &F, int N, uint32_t Seed, RGBA Col) {
  uint32_t S = Seed;
  auto Next = [&S]() {
    S = S * 1664525u + 1013904223u;
    return float(S >> 8) / float(1 << 24);
  };
  for (int k = 0; k < N; ++k) {
    float X = Next() * float(C.W), Y = Next() * float(C.H), R = 1 + Next() * 3;
    float Turn = Next(), Tint = Next();
    if (F.Avoid) {
      double Rw = double(R * 2.2f) / double(F.S(1));
      Box Star{F.Wx(X) - Rw, F.Wy(Y) - Rw, F.Wx(X) + Rw, F.Wy(Y) + Rw, ""};
      bool Near = false;
      for (const Box &B : F.Avoid->Labels) Near |= Overlap(Star, B, 0.5);
      if (Near) continue;
    }
    C.Star(X, Y, R * 2.2f, 0.4f, Turn, art::Mix(Col, Hex(0xFFFFFF), Tint * 0.5f));
    C.Glow(X, Y, R * 5, Col, 0.25f);
  }
}

// A painted label plate (a panel labels may stand on).
void Plate(Canvas &C, const FrontMap &F, double X0, double Y0, double X1, double Y1, RGBA Fill, RGBA Edge,
           const char *What = "panel") {
  float A = F.X(X0), B = F.Y(Y1), Cx = F.X(X1), D = F.Y(Y0), R = F.S(1.3);
  C.RoundRect(A, B, Cx, D, R, Fill);
  C.Shape(A - 2, B - 2, Cx + 2, D + 2, [=](float X, float Y) { return std::fabs(art::DistRoundRect(X, Y, A, B, Cx, D, R)) - 1.5f; },
          Edge);
  if (F.L) F.L->Panels.push_back({X0, Y0, X1, Y1, What});
}

// A window's painted frame: a part no label may touch.
void WindowFrame(Canvas &C, const FrontMap &F, double X0, double Y0, double X1, double Y1, RGBA Fill, RGBA Edge) {
  float A = F.X(X0), B = F.Y(Y1), Cx = F.X(X1), D = F.Y(Y0), R = F.S(1.3);
  C.RoundRect(A, B, Cx, D, R, Fill);
  C.Shape(A - 2, B - 2, Cx + 2, D + 2, [=](float X, float Y) { return std::fabs(art::DistRoundRect(X, Y, A, B, Cx, D, R)) - 1.5f; },
          Edge);
  if (F.L) F.L->Parts.push_back({X0, Y0, X1, Y1, "window frame"});
}

// A printed text centred on (X, Y) (left-aligned from X when Align is 0),
// at most MaxW wide.
void Label(Canvas &C, const FrontMap &F, const std::string &T, double X, double Y, double Height, RGBA Col,
           double MaxW = 0, const art::Font *Fo = nullptr, float Align = 0.5f) {
  const art::Font &Font = Fo ? *Fo : art::Bold();
  Font.Text(C, T, F.X(X), F.Y(Y), F.S(Height), Col, Align, F.S(MaxW));
  if (!F.L || T.empty()) return;
  double Wd = double(Font.Width(T, F.S(Height))) / double(F.S(1));
  if (MaxW > 0) Wd = std::min(Wd, MaxW);
  double X0 = X - Wd * double(Align);
  F.L->Labels.push_back({X0, Y - Height / 2, X0 + Wd, Y + Height / 2, T});
}

// The painted win plan of a lever machine: rows of symbols and their win,
// in one or two columns.
void LeverWinPlan(Canvas &C, const FrontMap &F, const TDemoMachine &M, bool Crown, double X0, double X1, double Y0,
                  double Y1) {
  const int Reels = machineart::LeverReelCount(M);
  Plate(C, F, X0, Y0, X1, Y1, Hex(0x000000, 0.55f), ThemeOf(M).Accent, "win plan");
  Label(C, F, "GEWINNPLAN  (\xD7 EINSATZ)", (X0 + X1) / 2, Y1 - 4.5, 5, ThemeOf(M).Accent, X1 - X0 - 8);
  std::vector<long> Rows;
  for (long E : M.WinTable)
    if (E > 0) Rows.push_back(E);
  int Shown = std::min<int>(int(Rows.size()), 10);
  int Cols = Shown > 5 ? 2 : 1;
  int PerCol = (Shown + Cols - 1) / Cols;
  // Rows between the title and 2 above the border.
  double RowH = (Y1 - Y0 - 12) / double(PerCol);
  double ColW = (X1 - X0 - 6) / double(Cols);
  double Icon = std::min({RowH * 0.86, 7.0, (ColW * 0.62) / Reels - 1});
  for (int k = 0; k < Shown; ++k) {
    long E = Rows[size_t(k)];
    int Col = k / PerCol, Row = k % PerCol;
    double Start = X0 + 3 + ColW * Col + (Cols == 1 ? ColW * 0.2 : 1);
    double Cy = Y1 - 10 - RowH * (Row + 0.5);
    long Digits = E / 1000;
    for (int r = 0; r < Reels; ++r) {
      long Pw = 1;
      for (int q = r + 1; q < Reels; ++q) Pw *= 10;
      int Sym = int((Digits / Pw) % 10);
      double X = Start + r * (Icon + 1) + Icon / 2;
      if (Sym == 0) {
        Label(C, F, "-", X, Cy, Icon * 0.8, Hex(0xCCCCCC));
        continue;
      }
      Canvas S = artsym::ReelSymbol(Sym, Crown, 96);
      C.DrawInto(S, F.X(X - Icon / 2), F.Y(Cy + Icon / 2), F.X(X + Icon / 2), F.Y(Cy - Icon / 2));
      if (F.L) F.L->Labels.push_back({X - Icon / 2, Cy - Icon / 2, X + Icon / 2, Cy + Icon / 2, "symbol"});
    }
    long Win = E % 1000;
    std::string T = Win == 89 ? "JACKPOT" : "\xD7" + std::to_string(Win);
    double Tx = Start + Reels * (Icon + 1) + 1;
    double Room = X0 + 3 + ColW * (Col + 1) - 2 - Tx;
    Label(C, F, T, Tx, Cy, Icon * 0.7, Hex(0xFFFFFF), Room, nullptr, 0);
  }
}

// The crown stands for symbol 6 on the machine named after it.
bool CrownSymbols(const TDemoMachine &M) { return M.Name == "MESSINGKRONE 4"; }

// The front picture of a lever machine.
void LeverFront(Canvas &C, const FrontMap &F, const TDemoMachine &M) {
  Theme T = ThemeOf(M);
  const bool Crown = CrownSymbols(M);
  const bool CreditDisplay = M.JackpotMax > 0;
  C.VGradient(0, 0, float(C.W), float(C.H), T.Top, T.Bottom);
  // Rays from behind the header and a scatter of sparkles.
  for (int k = 0; k < 24; ++k) {
    float A = float(k) * Pi / 12;
    Pt O{F.X(0), F.Y(96)};
    C.Polygon({O, {O.X + 900 * std::cos(A - 0.05f), O.Y + 900 * std::sin(A - 0.05f)},
               {O.X + 900 * std::cos(A + 0.05f), O.Y + 900 * std::sin(A + 0.05f)}},
              Hex(0xFFFFFF, 0.05f));
  }
  Sparkles(C, F, 70, uint32_t(M.Name.size()) * 7919u, T.Accent);
  // Header: the name.
  const int Reels = machineart::LeverReelCount(M);
  const double HalfW = machineart::LeverWindowHalfWidth(M);
  const double Line = M.Reels[0].Y;
  double NameY = CreditDisplay ? 104 : 100;
  C.Glow(F.X(0), F.Y(NameY), F.S(80), T.Light, 0.6f);
  art::Serif().OutlinedText(C, M.Name, F.X(0), F.Y(NameY), F.S(CreditDisplay ? 12 : 15), T.Accent, Hex(0x200000),
                            F.S(0.9), 0.5f, F.S(136));
  if (F.L) {
    double Wd = std::min(136.0, double(art::Serif().Width(M.Name, F.S(CreditDisplay ? 12 : 15))) / double(F.S(1)));
    double Hh = CreditDisplay ? 12 : 15;
    F.L->Labels.push_back({-Wd / 2, NameY - Hh / 2, Wd / 2, NameY + Hh / 2, M.Name});
  }
  // Around the reel window: a gold frame and the win line.
  const double Frame = machineart::LeverWindowFrame(M);
  WindowFrame(C, F, -HalfW - Frame, Line - 29, HalfW + Frame, Line + 29, Hex(0x000000), T.Accent);
  for (double Side : {-1.0, 1.0}) {
    float X = F.X(Side * (HalfW + Frame - 1.5)), Y = F.Y(Line);
    float D = F.S(3.2) * float(Side);
    C.Polygon({{X - D, Y - F.S(3)}, {X + D * 0.3f, Y}, {X - D, Y + F.S(3)}}, Hex(0xFF2A1A));
  }
  // The keys under the window.
  for (int i = 0; i < 5; ++i)
    if (M.Keys[i].X != 0 || M.Keys[i].Y != 0) Part(F, M.Keys[i].X, M.Keys[i].Y, 13, 13, "hold key");
  for (int i = 5; i < 9; ++i)
    if (M.Keys[i].X != 0 || M.Keys[i].Y != 0) Part(F, M.Keys[i].X, M.Keys[i].Y, 12.5, 12.5, "key");
  if (CreditDisplay) {
    // Jackpot digits' window (its digits stand where the renderer puts
    // them), the credit and bet displays.
    const demo::XY *D = M.CreditDigits;
    double Jy = D[0].Y + D[6].Y;
    const int JackpotDigits = int(std::to_string(M.JackpotMax).size());
    double Left = D[2].X + double(JackpotDigits - 3) * (D[2].X - D[1].X);
    double Jx0 = Left + D[6].X - 5, Jx1 = D[0].X + D[6].X + 5;
    Plate(C, F, Jx0, Jy - 6.5, Jx1, Jy + 6.5, Hex(0x100404), T.Accent, "jackpot display");
    Part(F, -38, Jy, 36, 10, "jackpot sign");
    double Cy = D[0].Y;
    Plate(C, F, D[4].X - 5, Cy - 6.5, D[0].X + 5, Cy + 6.5, Hex(0x100404), T.Accent, "credit display");
    double Bx0 = D[2].X + D[5].X - 5, Bx1 = D[0].X + D[5].X + 5;
    Plate(C, F, Bx0, Cy - 6.5, Bx1, Cy + 6.5, Hex(0x100404), T.Accent, "bet display");
    // A machine of whole bets shows their cents printed.
    if (M.Line93.substr(0, 3).find('1') == std::string::npos) {
      Canvas Zero = artsym::SevenSegment(0, 120, 170, Hex(0xFF2A1A));
      for (int i = 0; i < 2; ++i) {
        double X = D[i].X + D[5].X, Y = D[i].Y + D[5].Y;
        C.DrawInto(Zero, F.X(X - 2.7), F.Y(Y + 4.05), F.X(X + 2.7), F.Y(Y - 4.05));
      }
    }
    // Decimal commas between units and 10 cents.
    for (double Ox : {0.0, D[5].X}) {
      double X = (D[1].X + D[2].X) / 2 + Ox;
      C.Circle(F.X(X), F.Y(Cy - 3.6), F.S(0.8), Hex(0xFF2A1A));
    }
    {
      double X = (D[1].X + D[2].X) / 2 + D[6].X;
      C.Circle(F.X(X), F.Y(Jy - 3.6), F.S(0.8), Hex(0xFF2A1A));
    }
    Part(F, M.CoinInsert[0].X, M.CoinInsert[0].Y, 8, 8, "coin lamp");
    Part(F, M.CoinSlot[0].X, M.CoinSlot[0].Y, 12, 20, "coin slot");
    Part(F, M.CoinSlot[0].X, M.CoinSlot[0].Y - 15, 10, 10, "bet coin");
    Part(F, M.Cashout[0].X, M.Cashout[0].Y, 13, 13, "cash-out key");
    Label(C, F, "KREDIT", (D[4].X + D[0].X) / 2, Cy + 9, 4.2, T.Accent);
    Label(C, F, "EINSATZ", (Bx0 + Bx1) / 2, Cy + 9, 4.2, T.Accent);
    Label(C, F, "EINWURF", M.CoinSlot[0].X, M.CoinSlot[0].Y + 14, 4, T.Accent, 15);
    Label(C, F, "AUSZAHLUNG", M.Cashout[0].X, M.Cashout[0].Y + 10, 3.6, T.Accent, 19);
    // Ladder backing columns with their lamps, the titles above.
    if (M.RiskAndPanel[0] == '1')
      for (double X : {-62.0, 62.0}) Plate(C, F, X - 10.5, 15, X + 10.5, 74, Hex(0x000000, 0.5f), T.Accent, "ladder");
    for (int i = 0; i < 24; ++i)
      if (M.RiskLamps[i].X != 0 || M.RiskLamps[i].Y != 0) Part(F, M.RiskLamps[i].X, M.RiskLamps[i].Y, 18, 7.7, "ladder lamp");
    if (M.RiskAndPanel[0] == '1') {
      Label(C, F, "RISIKO", -62, 77.5, 4.2, T.Accent, 19);
      Label(C, F, "RISIKO", 62, 77.5, 4.2, T.Accent, 19);
    }
    LeverWinPlan(C, F, M, Crown, -47, 47, -85, -37);
  } else {
    // The coin window right of the reels and the nudge labels.
    double Cx = machineart::LeverCoinWindowX(M);
    C.Circle(F.X(Cx), F.Y(Line), F.S(5.6), T.Accent);
    C.Circle(F.X(Cx), F.Y(Line), F.S(4.9), Hex(0x050505));
    Part(F, Cx, Line, 11.2, 11.2, "coin window");
    Label(C, F, "M\xDCNZE", Cx, Line + 9.5, 3.0, T.Accent, 10);
    for (int r = 0; r < Reels; ++r) {
      Part(F, M.NudgeUp[r].X, M.NudgeUp[r].Y, 10, 10, "nudge key");
      Part(F, M.NudgeDown[r].X, M.NudgeDown[r].Y, 10, 10, "nudge key");
    }
    for (int i = 1; i <= M.NudgeMax; ++i) Part(F, M.NudgeLamps[i].X, M.NudgeLamps[i].Y, 8, 8, "nudge lamp");
    if (M.NudgeMax > 0 && !M.WinEndsNudging) Part(F, M.NudgeLamps[0].X, M.NudgeLamps[0].Y, 12.5, 12.5, "end nudge key");
    Label(C, F, "TIPPS", -50, -4, 4.4, T.Accent);
    Plate(C, F, -24, -9, 24, 1, Hex(0x000000, 0.6f), T.Accent, "nudge lamps");
    // "TIPP" over the middle, above an up key that stands there.
    double TippY = 84.5;
    for (int r = 0; r < Reels; ++r)
      if (std::abs(M.NudgeUp[r].X) < 8) TippY = std::max(TippY, M.NudgeUp[r].Y + 8.2);
    Label(C, F, "TIPP", 0, TippY, 3.6, T.Accent);
    LeverWinPlan(C, F, M, Crown, -66, 66, -85, -37);
  }
  if (M.Keys[0].X != 0 || M.Keys[0].Y != 0) Label(C, F, "HALTEN", 0, -33, 3.2, Hex(0xFFFFFF, 0.8f));
  Label(C, F, "M\xDCNZEN", 0, -105.2, 3.6, T.Accent);
  Part(F, 0, -94, 88, 16, "coin tray");
}

// The front picture of a disc machine.
void DiscFront(Canvas &C, const FrontMap &F, const TDemoMachine &M) {
  Theme T = ThemeOf(M);
  const bool Reels = machineart::DiscHasReels(M), Ladder = M.RiskAndPanel[0] == '1';
  const bool Digital = machineart::DigitalCounters(M);
  C.VGradient(0, 0, float(C.W), float(C.H), T.Top, T.Bottom);
  Sparkles(C, F, 120, 4711u + uint32_t(M.Name.size()), T.Accent);
  // Header and series strip.
  C.Glow(F.X(0), F.Y(114), F.S(70), T.Light, 0.6f);
  art::Serif().OutlinedText(C, M.Name, F.X(0), F.Y(114), F.S(12), T.Accent, Hex(0x100020), F.S(0.9), 0.5f, F.S(130));
  if (F.L) {
    double Wd = std::min(130.0, double(art::Serif().Width(M.Name, F.S(12))) / double(F.S(1)));
    F.L->Labels.push_back({-Wd / 2, 108, Wd / 2, 120, M.Name});
  }
  if (M.SeriesLampCount > 0) {
    Plate(C, F, -60, 91.5, 60, 104.5, Hex(0x000000, 0.55f), T.Accent, "series");
    for (int i = 0; i < M.SeriesLampCount; ++i) Part(F, M.SeriesLamps[i].X, M.SeriesLamps[i].Y, 10.4, 10.4, "series lamp");
    Label(C, F, "SERIE", -68, 98, 3.4, T.Accent, 11);
  }
  // Win plan.
  if (M.WinPlanLampCount > 0) {
    Plate(C, F, -47, 55, 47, 90, Hex(0x000000, 0.5f), T.Accent, "win plan");
    for (int i = 0; i < M.WinPlanLampCount; ++i) {
      bool Round = M.WinPlanShape[i] == 0;
      Part(F, M.WinPlanLamps[i].X, M.WinPlanLamps[i].Y, Round ? 9.6 : 11.5, Round ? 9.6 : 9, "win plan lamp");
    }
    Label(C, F, "GEWINNPLAN  -  SONDERSPIELE", 0, 53, 3.0, T.Ink, 80);
  }
  if (M.CountersAndRules[1] == '1' && M.WinPlanLampCount == 0) {
    // The rule of two or three equal symbols, and the extra games.
    Plate(C, F, -44, 62, 44, 96, Hex(0x000000, 0.5f), T.Accent, "rules");
    Label(C, F, "GEWINNE", 0, 91, 4.2, T.Accent, 60);
    Label(C, F, "ZWEI GLEICHE ZAHLEN:  DER WERT", 0, 83, 3.4, T.Ink, 80);
    Label(C, F, "DREI GLEICHE ZAHLEN:  DREIFACH", 0, 76.5, 3.4, T.Ink, 80);
    for (long E : M.ExtraWin)
      if (E > 0) {
        char T2[64];
        std::snprintf(T2, sizeof T2, "%ld,%02ld IM GEWINN:  +%ld SONDERSPIELE", E / 100 * 10 / 100, E / 100 * 10 % 100,
                      E % 100);
        Label(C, F, T2, 0, 70, 3.0, T.Accent, 80);
        break;
      }
  }
  if (M.CountersAndRules[1] == '2' && M.WinPlanLampCount == 0) {
    // The win table: the symbols each reel must show (a dash: any) and
    // the win.
    Plate(C, F, -44, 54, 44, 100, Hex(0x000000, 0.5f), T.Accent, "win table");
    Label(C, F, "GEWINNE", 0, 95.5, 4.0, T.Accent, 60);
    std::vector<long> Rows;
    for (long E : M.WinTable)
      if (E > 0) Rows.push_back(E);
    const int PerCol = (int(Rows.size()) + 1) / 2;
    const double RowH = 34.0 / PerCol, Icon = std::min(RowH * 0.82, 6.0);
    for (size_t k = 0; k < Rows.size(); ++k) {
      long E = Rows[k];
      int Col = int(k) / PerCol, Row = int(k) % PerCol;
      double X0 = Col == 0 ? -40 : 3, Y = 91 - RowH * (Row + 0.5);
      int Sym[3] = {int(E / 10000), int(E / 1000 % 10), int(E / 100 % 10)};
      for (int r = 0; r < 3; ++r) {
        double X = X0 + r * (Icon + 1) + Icon / 2;
        if (Sym[r] == 0) {
          Label(C, F, "-", X, Y, Icon * 0.8, Hex(0xCCCCCC));
          continue;
        }
        C.DrawInto(Reels ? artsym::ReelSymbol(Sym[r], false, 96) : artsym::DiscSymbol(Sym[r], 96), F.X(X - Icon / 2),
                   F.Y(Y + Icon / 2), F.X(X + Icon / 2), F.Y(Y - Icon / 2));
        if (F.L) F.L->Labels.push_back({X - Icon / 2, Y - Icon / 2, X + Icon / 2, Y + Icon / 2, "symbol"});
      }
      char T2[32];
      std::snprintf(T2, sizeof T2, "%ld,%02ld", E % 100 * 10 / 100, E % 100 * 10 % 100);
      Label(C, F, T2, X0 + 3 * (Icon + 1) + 2, Y, Icon * 0.75, Hex(0xFFFFFF), 36 - 3 * (Icon + 1) - 4, nullptr, 0);
    }
  }
  if (Reels && machineart::DiscReelWindows(M) == 5) {
    Plate(C, F, -40, -4, 40, 8, Hex(0x000000, 0.45f), T.Accent, "lines");
    Label(C, F, "ZWEI GEWINNLINIEN", 0, 3.6, 3.6, T.Ink, 70);
    Label(C, F, "JOKER IN DER MITTE Z\xC4HLT F\xDCR BEIDE", 0, -0.6, 2.6, T.Accent, 72);
  }
  if (Reels) {
    // Reel windows with the marks of the lines: the upper line through the
    // first windows of the outer reels, the lower one through their second
    // windows, the middle reel serving both.
    for (int w : machineart::DiscWindowsShown(M)) {
      machineart::WindowBox B = machineart::DiscReelWindow(M, w);
      WindowFrame(C, F, B.X0 - 4, B.Y0 - 4, B.X1 + 4, B.Y1 + 4, Hex(0x000000), T.Accent);
      if (machineart::DiscReelWindows(M) == 1 && machineart::DiscReelsTilted(M)) {
        // A single reel turning sideways: its symbols stand side by side,
        // and the marks above and below point at the middle one.
        for (double Side : {-1.0, 1.0}) {
          float X = F.X((B.X0 + B.X1) / 2), Y = F.Y((B.Y0 + B.Y1) / 2 + Side * ((B.Y1 - B.Y0) / 2 + 2.6));
          float D = F.S(2.2) * float(Side);
          C.Polygon({{X - F.S(2.2), Y - D}, {X, Y + D * 0.3f}, {X + F.S(2.2), Y - D}}, Hex(0xFF2A1A));
        }
        continue;
      }
      for (double Side : {-1.0, 1.0}) {
        float X = F.X((B.X0 + B.X1) / 2 + Side * ((B.X1 - B.X0) / 2 + 2.6)), Y = F.Y((B.Y0 + B.Y1) / 2);
        float D = F.S(2.2) * float(Side);
        C.Polygon({{X - D, Y - F.S(2.2)}, {X + D * 0.3f, Y}, {X - D, Y + F.S(2.2)}}, Hex(0xFF2A1A));
      }
    }
  } else {
    if (machineart::DiscsShown(M).size() == 1) {
      // The disc alone: what it pays, under its window.
      Plate(C, F, -34, -22, 34, -6, Hex(0x000000, 0.5f), T.Accent, "rule");
      Label(C, F, "DER BETRAG IM FENSTER", 0, -11, 3.6, T.Ink, 64);
      Label(C, F, "WIRD GEWONNEN", 0, -17, 3.6, T.Accent, 64);
    }
    // Disc windows: frames and the marks of the two lines.
    for (int r : machineart::DiscsShown(M)) {
      double Cx = M.Reels[r].X, Cy = M.Reels[r].Y, R = machineart::DiscRadius;
      double Y0 = Cy + R * machineart::DiscWindowLow, Y1 = Cy + R * machineart::DiscWindowHigh;
      WindowFrame(C, F, Cx - machineart::DiscWindowHalfWidth - 4, Y0 - 4, Cx + machineart::DiscWindowHalfWidth + 4, Y1 + 4,
                  Hex(0x000000), T.Accent);
      std::vector<double> Lines = r == 1 ? std::vector<double>{(0.5 + 0.97) / 2}
                                         : std::vector<double>{(machineart::UpperRing0 + machineart::UpperRing1) / 2,
                                                               (machineart::LowerRing0 + machineart::LowerRing1) / 2};
      for (double L : Lines)
        for (double Side : {-1.0, 1.0}) {
          float X = F.X(Cx + Side * (machineart::DiscWindowHalfWidth + 2.6)), Y = F.Y(Cy + R * L);
          float D = F.S(2.2) * float(Side);
          C.Polygon({{X - D, Y - F.S(2.2)}, {X + D * 0.3f, Y}, {X - D, Y + F.S(2.2)}}, Hex(0xFF2A1A));
        }
    }
  }
  // The panels beside the carriers, and the risk ladder on them.
  if (M.RiskAndPanel[1] == '1')
    for (double X : {-56.0, 56.0}) Part(F, X, 22, 17, 100, "information panel");
  const int LadderLamps = M.SixteenRiskLamps ? 16 : 24;
  double Lx0[2] = {1e9, 1e9}, Lx1[2] = {-1e9, -1e9}, Ly0[2] = {1e9, 1e9}, Ly1[2] = {-1e9, -1e9};
  for (int i = 0; i < LadderLamps; ++i)
    if (M.RiskLamps[i].X != 0 || M.RiskLamps[i].Y != 0) {
      Part(F, M.RiskLamps[i].X, M.RiskLamps[i].Y, 15, 6.4, "ladder lamp");
      int Side = M.RiskLamps[i].X < 0 ? 0 : 1;
      Lx0[Side] = std::min(Lx0[Side], M.RiskLamps[i].X - 9.5), Lx1[Side] = std::max(Lx1[Side], M.RiskLamps[i].X + 9.5);
      Ly0[Side] = std::min(Ly0[Side], M.RiskLamps[i].Y - 6), Ly1[Side] = std::max(Ly1[Side], M.RiskLamps[i].Y + 10);
    }
  // Without the panels the ladder stands on painted columns.
  if (Ladder && M.RiskAndPanel[1] != '1')
    for (int Side = 0; Side < 2; ++Side)
      if (Lx0[Side] < Lx1[Side]) {
        Plate(C, F, Lx0[Side], Ly0[Side], Lx1[Side], Ly1[Side], Hex(0x000000, 0.5f), T.Accent, "ladder");
        Label(C, F, "RISIKO", (Lx0[Side] + Lx1[Side]) / 2, Ly1[Side] - 3, 3.0, T.Accent, 16);
      }
  // Running light.
  bool RunLight = false;
  for (int k = 0; k < 14; ++k)
    if (M.RunLightValue[k] > 0) {
      RunLight = true;
      Part(F, M.RunLights[k].X, M.RunLights[k].Y, 15, 7.5, "running light lamp");
    }
  if (RunLight) {
    Plate(C, F, -46, -32, 46, -8, Hex(0x000000, 0.45f), T.Accent, "running light");
    Label(C, F, "LAUFLICHT", 0, -5, 3.2, T.Accent, 30);
  }
  // Credit and special games: behind drum windows or on digits.
  const demo::XY *D = M.CreditDigits;
  const int CreditDigits = Digital ? 4 : 3, GameDigits = Digital ? 3 : 2;
  double Cx0 = 1e9, Cx1 = -1e9, Gx0 = 1e9, Gx1 = -1e9;
  for (int i = 0; i < CreditDigits; ++i) Cx0 = std::min(Cx0, D[i].X), Cx1 = std::max(Cx1, D[i].X);
  for (int i = 0; i < GameDigits; ++i) Gx0 = std::min(Gx0, D[CreditDigits == 4 ? 4 + i : 3 + i].X),
                                        Gx1 = std::max(Gx1, D[CreditDigits == 4 ? 4 + i : 3 + i].X);
  const double Cy = D[0].Y;
  // The single drum has a window of its own, one number wide, wherever
  // its large drum fits; the other displays stand in one row.
  const bool SingleDrum = !Digital && machineart::SingleCounterDrum(M);
  const machineart::DrumShape Drums = machineart::DrumsOf(M);
  const double Hh = Drums.WindowHalfHeight, Edge = Digital ? 7 : Hh + 2.8; // window and plate half heights
  double Gy = Cy, GEdge = Edge;
  if (SingleDrum) {
    Gx0 = Gx1 = D[3].X, Gy = D[3].Y;
    GEdge = machineart::SingleDrumWindowHalfHeight(Drums) + 2.8;
  }
  Plate(C, F, Cx0 - 7, Cy - Edge, Cx1 + 7, Cy + Edge, Hex(0x000000), T.Accent, "credit display");
  if (M.SpecialAndCounterRule[0] != '0')
    Plate(C, F, Gx0 - 7, Gy - GEdge, Gx1 + 7, Gy + GEdge, Hex(0x000000), T.Accent, "special-game display");
  if (Digital) {
    for (int i = 0; i < 7; ++i) Part(F, D[i].X, D[i].Y, 6, 9, "digit");
    // The comma between units and 10 cents.
    C.Circle(F.X((D[1].X + D[2].X) / 2), F.Y(Cy - 3.6), F.S(0.8), Hex(0xFF2A1A));
  } else {
    for (int i = 0; i < (SingleDrum ? 3 : 5); ++i)
      Part(F, D[i].X, D[i].Y, Drums.Width + 1, 2 * Drums.WindowHalfHeight, "drum window");
    if (SingleDrum)
      Part(F, D[3].X, D[3].Y, 2 * machineart::SingleDrumWindowHalfWidth(Drums) + 1,
           2 * machineart::SingleDrumWindowHalfHeight(Drums), "drum window");
    C.Circle(F.X((D[0].X + D[1].X) / 2 + (SingleDrum ? 0 : 0.6)), F.Y(Cy - Hh + 1.2), F.S(SingleDrum ? 1.1 : 0.9),
             Hex(0xFFFFFF));
  }
  Label(C, F, "KREDIT  DM", (Cx0 + Cx1) / 2, Cy + Edge + 2.4, 3.0, T.Accent, 36);
  if (M.SpecialAndCounterRule[0] != '0')
    Label(C, F, "SONDERSPIELE", (Gx0 + Gx1) / 2, Gy + GEdge + 2.4, 3.0, T.Accent, 24);
  // Keys: with three stop keys the front names the carrier under each.
  const int Keys = M.KeysAndStart[0] - '0';
  for (int i = 0; i < Keys; ++i) Part(F, M.Keys[i].X, M.Keys[i].Y, 20, 13.2, "stop key");
  if (Keys == 3) {
    static const char *const Names[3] = {"LINKS", "MITTE", "RECHTS"};
    for (int i = 0; i < 3; ++i) Label(C, F, Names[i], M.Keys[i].X, M.Keys[i].Y - 9.2, 3.0, T.Accent, 18);
  }
  for (int i = 5; i < 8; ++i)
    if (M.Keys[i].X != 0 || M.Keys[i].Y != 0) Part(F, M.Keys[i].X, M.Keys[i].Y, 12.5, 12.5, "key");
  if (Ladder)
    for (int i = 5; i < 7; ++i)
      if (M.Keys[i].X != 0 || M.Keys[i].Y != 0) Label(C, F, "RISIKO", M.Keys[i].X, M.Keys[i].Y - 9.6, 3.0, T.Accent, 14);
  Part(F, M.CoinInsert[0].X, M.CoinInsert[0].Y, 8, 8, "coin lamp");
  Part(F, M.CoinSlot[0].X, M.CoinSlot[0].Y, 12, 20, "coin slot");
  Label(C, F, "EINWURF", M.CoinSlot[0].X, M.CoinSlot[0].Y - 13.5, 3.0, T.Accent, 14);
  {
    char Stake[32];
    std::snprintf(Stake, sizeof Stake, "SPIEL %d,%02d DM", M.Stake / 100, M.Stake % 100);
    Label(C, F, Stake, 16, -88, 4.0, T.Ink, 40);
  }
  Part(F, M.Tray.X, M.Tray.Y - 1, 84, 14, "money tray");
  Label(C, F, "GELDR\xDC" "CKGABE", 0, -101, 3.4, T.Accent, 40);
}

// The front picture of a machine: drawn once to find where its labels
// are, then again with the sparkles kept off them.
Canvas FrontPicture(const TDemoMachine &M, int W, int H, FrontLayout *Layout = nullptr) {
  const bool Lever = machineart::IsLever(M);
  const machineart::Cabinet &K = Lever ? machineart::LeverCabinet : machineart::DiscCabinet;
  FrontLayout L;
  const double Chrome = 2.2;
  L.Front = {-K.HalfWidth + Chrome, K.Bottom + Chrome, K.HalfWidth - Chrome, K.Top - Chrome, "front"};
  Canvas C(W, H);
  {
    FrontMap F{K, float(W), float(H), &L, nullptr};
    Lever ? LeverFront(C, F, M) : DiscFront(C, F, M);
  }
  FrontMap F{K, float(W), float(H), nullptr, &L};
  Lever ? LeverFront(C, F, M) : DiscFront(C, F, M);
  if (Layout) *Layout = L;
  return C;
}

// An information panel of a disc machine without a ladder: the wins of
// the symbols on the left, the special games on the right.
void InfoPanel(Canvas &P, const TDemoMachine &M, int Side) {
  const RGBA Gold = Hex(0xFFD23A), Ink = Hex(0xFFFFFF);
  std::vector<std::string> Lines;
  if (Side == 0) {
    art::Bold().Text(P, "GEWINN", 86, 44, 30, Gold, 0.5f, 150);
    art::Bold().Text(P, "JE LINIE", 86, 80, 24, Gold, 0.5f, 150);
    // Rule type 0: the symbol of the left reel again on the right, the
    // middle the same or the joker, wins its value.
    const char *Rule[4] = {"LINKS UND", "RECHTS GLEICH,", "MITTE GLEICH", "ODER JOKER:"};
    for (int i = 0; i < 4; ++i) art::Bold().Text(P, Rule[i], 86, 120 + 24 * float(i), 18, Ink, 0.5f, 156);
    std::vector<int> Codes;
    for (int S : {0, 2})
      for (int p = 0; p < M.SymbolsOuter; ++p)
        for (long V : {M.Strip[S][p] / 100, M.Strip[S][p] % 100})
          if (V > 0 && V < 91 && std::find(Codes.begin(), Codes.end(), int(V)) == Codes.end()) Codes.push_back(int(V));
    std::sort(Codes.rbegin(), Codes.rend());
    float Y = 250;
    for (int Code : Codes) {
      P.DrawInto(artsym::DiscSymbol(Code, 160), 36, Y - 46, 136, Y + 46);
      Y += 92;
    }
  } else {
    art::Bold().Text(P, "SONDER-", 86, 44, 30, Gold, 0.5f, 150);
    art::Bold().Text(P, "SPIELE", 86, 84, 30, Gold, 0.5f, 150);
    float Y = 170;
    for (long E : M.ExtraWin) {
      if (E == 0) continue;
      long A = std::labs(E);
      P.DrawInto(artsym::DiscSymbol(int(A / 100), 160), 14, Y - 34, 82, Y + 34);
      art::Bold().Text(P, "+" + std::to_string(A % 100), 158, Y, 34, Ink, 1.0f, 76);
      if (E < 0) art::Bold().Text(P, "OHNE JOKER", 86, Y + 50, 20, Gold, 0.5f, 150);
      Y += 130;
    }
    for (int Code : {91, 99})
      if (int Win = M.SpecialSymbolWin[Code - 91]) {
        P.DrawInto(artsym::DiscSymbol(Code, 160), 46, Y - 40, 126, Y + 40);
        char T[32];
        std::snprintf(T, sizeof T, "%s %d,%02d", Code == 91 ? "ALLEIN" : "MITTE", Win * 10 / 100, Win * 10 % 100);
        art::Bold().Text(P, T, 86, Y + 62, 22, Ink, 0.5f, 150);
        Y += 150;
      }
    char T[32];
    std::snprintf(T, sizeof T, "GEWINN %d,%02d", M.SpecialGameWin * 10 / 100, M.SpecialGameWin * 10 % 100);
    art::Bold().Text(P, "IM SONDERSPIEL", 86, Y, 20, Gold, 0.5f, 150);
    art::Bold().Text(P, T, 86, Y + 34, 24, Ink, 0.5f, 150);
    if (M.SpecialAndCounterRule[1] == '2') {
      art::Bold().Text(P, "DAS LETZTE", 86, Y + 84, 20, Gold, 0.5f, 150);
      art::Bold().Text(P, "ENDET MIT", 86, Y + 108, 20, Gold, 0.5f, 150);
      art::Bold().Text(P, "DER SONNE", 86, Y + 132, 20, Gold, 0.5f, 150);
    }
  }
}

Canvas Body(const TDemoMachine &M) {
  const bool Lever = machineart::IsLever(M);
  Canvas A(1024, 1024, Hex(0x101010));
  Canvas Fr = FrontPicture(M, 512, 800);
  PutRegion(A, machineart::Front, Fr);
  PutRegion(A, machineart::Wood, artsym::Wood(256, 215, Hex(0x9A5A2A), Hex(0x4A2410)));
  {
    Canvas Cr(64, 64);
    Cr.Map([](int, int Y, const RGBA &) {
      float T = float(Y) / 63;
      RGBA R = art::Mix(Hex(0xF4F4FA), Hex(0x5A5A66), T);
      R = art::Mix(R, Hex(0xFFFFFF), 0.5f * std::exp(-std::pow((T - 0.3f) * 8, 2.0f)));
      R.A = 1;
      return R;
    });
    PutRegion(A, machineart::Chrome, Cr);
  }
  {
    Canvas D(64, 64);
    D.VGradient(0, 0, 64, 64, Hex(0x2A2A30), Hex(0x050505));
    PutRegion(A, machineart::Dark, D);
    Canvas R(64, 64);
    R.VGradient(0, 0, 64, 64, Hex(0xFF5A4A), Hex(0x6A0006));
    PutRegion(A, machineart::Red, R);
    Canvas B(64, 64);
    B.VGradient(0, 0, 64, 64, Hex(0x3A3A3A), Hex(0x0A0A0A));
    PutRegion(A, machineart::Black, B);
  }
  {
    // Glass: nearly clear, with faint diagonal reflections.
    Canvas G(144, 768);
    G.Map([](int X, int Y, const RGBA &) {
      float D = float(X) * 3.2f + float(Y) * 0.6f;
      float S = std::exp(-std::pow(std::fmod(D, 700.0f) - 250, 2.0f) / 4000) * 0.22f +
                std::exp(-std::pow(std::fmod(D + 330, 700.0f) - 250, 2.0f) / 900) * 0.16f;
      RGBA R = Hex(0xE8F0FF, 0.05f + S);
      return R;
    });
    if (Lever) {
      // Over the reels: their curve darkening to the window's edges, and
      // the red win line across the middle.
      G.Map([](int, int Y, const RGBA &Q) {
        float T = std::fabs(float(Y) / 767.0f - 0.5f) * 2; // 0 middle, 1 edge
        float Shade = std::max(0.0f, T - 0.45f) / 0.55f;
        RGBA R = art::Mix(Q, Hex(0x000000, 0.75f), Shade * Shade * 0.8f);
        return R;
      });
      G.Rect(0, 381, 144, 387, Hex(0xFF2010, 0.55f));
    }
    // Copied onto a clear region, so that the glass keeps its own alpha.
    const Region &R = machineart::Glass;
    A.Clip(int(R.U0 * float(A.W)), int(R.V0 * float(A.H)), int(R.U1 * float(A.W)) + 1, int(R.V1 * float(A.H)) + 1);
    A.Fill(Hex(0xE8F0FF, 0));
    A.NoClip();
    PutRegion(A, R, G);
  }
  {
    // The coin slot plate and the cash-out button's face.
    Canvas S(72, 216);
    S.VGradient(0, 0, 72, 216, Hex(0xF0F0F4), Hex(0x70707A));
    S.RoundRect(30, 40, 42, 150, 5, Hex(0x050505));
    S.RoundRect(31, 41, 41, 60, 4, Hex(0x404048));
    art::Bold().Text(S, "DM", 36, 180, 26, Hex(0x303038), 0.5f);
    PutRegion(A, machineart::SlotPlate, S);
    Canvas B(68, 68);
    B.CircleRadial(34, 34, 34, Hex(0xFF7A5A), Hex(0x8A0008), -0.3f, -0.3f);
    art::Bold().Text(B, "AUS", 34, 35, 20, Hex(0xFFFFFF), 0.5f);
    PutRegion(A, machineart::CashoutFace, B);
  }
  // Coin-insert sign cells: reels stopped (green), running (amber),
  // paying out (red).
  const double Cu[3] = {925.0 / 1024, 946.0 / 1024, 988.0 / 1024};
  const RGBA Cc[3] = {Hex(0x3AFF5A), Hex(0xFFB01A), Hex(0xFF2A1A)};
  for (int k = 0; k < 3; ++k) {
    Canvas L(40, 40, Hex(0x101010));
    L.CircleRadial(20, 20, 19, art::Mix(Cc[k], Hex(0xFFFFFF), 0.5f), Cc[k], -0.2f, -0.2f);
    L.Glow(20, 20, 20, Hex(0xFFFFFF), 0.4f);
    Put(A, 19.0 / 1024, 19.0 / 1024, Cu[k], 1.0 / 1024, L);
  }
  if (!Lever) {
    // Risk-info panels: full-height strips behind the ladder lamps.
    for (int Side = 0; Side < 2; ++Side) {
      Canvas P(172, 1024);
      P.VGradient(0, 0, 172, 1024, Hex(0x5A0A0A), Hex(0x1A0202));
      P.RoundRect(6, 6, 166, 1018, 16, Hex(0xFFD23A, 0.0f));
      P.Rect(0, 0, 172, 8, Hex(0xFFD23A));
      P.Rect(0, 1016, 172, 1024, Hex(0xFFD23A));
      P.Rect(0, 0, 8, 1024, Hex(0xFFD23A));
      P.Rect(164, 0, 172, 1024, Hex(0xFFD23A));
      if (M.RiskAndPanel[0] == '1') {
        art::Bold().Text(P, Side == 0 ? "GELD" : "SPIELE", 86, 40, 34, Hex(0xFFD23A), 0.5f, 150);
        art::Bold().Text(P, "RISIKO", 86, 985, 34, Hex(0xFFD23A), 0.5f, 150);
      } else {
        InfoPanel(P, M, Side);
      }
      P.Map([](int, int, const RGBA &Q) {
        RGBA R = Q;
        R.A = 1;
        return R;
      });
      Put(A, 0.16796875, 1, Side == 0 ? 265.0 / 512 : 351.0 / 512, 0, P);
    }
  }
  // Everything but the glass is opaque.
  A.Map([&](int X, int Y, const RGBA &Q) {
    float U = (float(X) + 0.5f) / float(A.W), V = (float(Y) + 0.5f) / float(A.H);
    const Region &G = machineart::Glass;
    if (U >= G.U0 && U <= G.U1 && V >= G.V0 && V <= G.V1) return Q;
    RGBA R = Q;
    R.A = 1;
    return R;
  });
  return A;
}

// ----------------------------------------------- room, back, spheres

Canvas RoomAtlas(RGBA Paper, RGBA PaperFig, RGBA WoodL, RGBA WoodD) {
  Canvas A(1024, 1024);
  PutRegion(A, machineart::Wallpaper, artsym::Damask(512, 512, Paper, PaperFig));
  {
    Canvas P = artsym::Wood(512, 512, WoodL, WoodD);
    // The first and last posts are centred on the picture's edges and half cut off, so repeating
    // the panelling joins the halves into a whole post.
    for (int k = 0; k <= 4; ++k) P.Rect(float(k) * 128 - 3, 0, float(k) * 128 + 3, 512, art::Scale(WoodD, 0.6f));
    P.Rect(0, 0, 512, 22, art::Scale(WoodL, 1.1f));
    P.Rect(0, 22, 512, 30, art::Scale(WoodD, 0.5f));
    PutRegion(A, machineart::Panelling, P);
  }
  {
    Canvas F = artsym::Wood(512, 512, Hex(0x8A5A30), Hex(0x3A2010));
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 4; ++i) {
        // Odd rows are shifted by half a board, so the joints do not line up from one row to the
        // next.
        float X = float(i) * 128 + (j % 2) * 64, Y = float(j) * 64;
        F.Rect(X - 1.5f, Y, X + 1.5f, Y + 64, Hex(0x20100A));
        F.Rect(X, Y - 1, X + 128, Y + 1, Hex(0x20100A));
      }
    PutRegion(A, machineart::Floor, F);
  }
  {
    Canvas Ce(512, 512, Hex(0xD8D0C0));
    for (int k = 0; k < 8; ++k) Ce.Rect(0, float(k) * 64, 512, float(k) * 64 + 3, Hex(0xB8B0A0));
    PutRegion(A, machineart::Ceiling, Ce);
  }
  return A;
}

// Lever machines store this plain glow as BACK.K7G; the disc machine stores its illuminated name
// sign under the same file name.
Canvas LeverBack(const TDemoMachine &M) {
  Canvas C(256, 256);
  Theme T = ThemeOf(M);
  C.VGradient(0, 0, 256, 256, art::Scale(T.Top, 0.6f), Hex(0x050505));
  C.Glow(128, 0, 220, T.Light, 0.35f);
  return C;
}

Canvas DiscSign(const TDemoMachine &M) {
  Canvas C(1024, 256);
  Theme T = ThemeOf(M);
  C.VGradient(0, 0, 1024, 256, art::Mix(T.Top, Hex(0xFFFFFF), 0.12f), art::Scale(T.Top, 0.45f));
  Sparkles(C, FrontMap{machineart::DiscCabinet, 1024, 256}, 40, 99u, T.Accent);
  C.Glow(512, 128, 420, T.Light, 0.5f);
  for (float X : {90.0f, 934.0f}) {
    C.Star(X, 128, 70, 0.42f, 0, Hex(0x6A4000));
    C.Star(X, 128, 62, 0.42f, 0, Hex(0xFFD020));
  }
  art::Serif().OutlinedText(C, M.Name, 512, 122, 128, Hex(0xFFE680), Hex(0x3A1A00), 6, 0.5f, 700);
  C.Rect(0, 0, 1024, 10, Hex(0xE8E8F0));
  C.Rect(0, 246, 1024, 256, Hex(0xE8E8F0));
  return C;
}

// An environment map for sphere mapping (modulated twice: mid grey keeps
// the colour, lighter parts shine).
Canvas SphereMap(float Strength) {
  Canvas C(256, 256);
  C.Map([&](int X, int Y, const RGBA &) {
    float U = (float(X) + 0.5f) / 128 - 1, V = (float(Y) + 0.5f) / 128 - 1;
    // The base stays close to mid grey, from about 0.53 at the top to 0.41 at the bottom, so the
    // object's own colour is nearly unchanged away from the highlights.
    float L = 0.47f + 0.06f * (-V);
    // A round highlight at the upper left. With Strength 0.35 it peaks near 0.85; with 0.55 the
    // sum passes 1 and is cut by the limit below, which gives a larger white core.
    L += Strength * std::exp(-((U + 0.35f) * (U + 0.35f) + (V + 0.45f) * (V + 0.45f)) * 14);
    // A weaker second reflection on the right. The steeper falloff in U than in V draws it out
    // into an upright streak.
    L += Strength * 0.5f * std::exp(-((U - 0.5f) * (U - 0.5f) * 30 + (V + 0.2f) * (V + 0.2f) * 6));
    L = std::min(1.0f, L);
    RGBA R{L, L, L * 1.02f, 1};
    return R;
  });
  return C;
}

void Generate(datagen::DataWriter &W) {
  for (const TDemoMachine &M : demo::Machines()) {
    std::vector<std::string> Faults = machineart::LayoutFaults(machineart::LayoutOf(M));
    if (!Faults.empty()) {
      std::string All;
      for (const std::string &F : Faults) All += "\n  " + F;
      throw std::runtime_error("the front of " + M.Name + ":" + All);
    }
    const std::string Dir = machineart::FolderOf(M);
    const bool Lever = machineart::IsLever(M);
    Save(W, Dir, "SCHEIBEN.K7G",
         Lever ? LeverReelAtlas(M, CrownSymbols(M)) : machineart::DiscHasReels(M) ? DiscReelAtlas(M) : DiscAtlas(M),
         false);
    Save(W, Dir, "GLAS.K7P", Body(M), true);
    Save(W, Dir, "LICHTER.K7G", Lever ? LeverLamps(M) : DiscLamps(M), false);
    if (M.RiskAndPanel[0] == '1') Save(W, Dir, "RLICHTER.K7G", RiskLamps(M), false);
    Save(W, Dir, "SPHERE.K7G", SphereMap(0.35f), false);
    if (Lever) {
      Save(W, Dir, "SPHERE2.K7G", SphereMap(0.55f), false);
      Save(W, Dir, "BACK.K7G", LeverBack(M), false);
      if (M.Name == "FUNKELFUCHS")
        Save(W, Dir, "ROOM.K7G", RoomAtlas(Hex(0x1E4A2A), Hex(0x2E6A3A), Hex(0x8A5A2A), Hex(0x3A200A)), false);
      else if (M.Name == "RAUSCHGOLD")
        Save(W, Dir, "ROOM.K7G", RoomAtlas(Hex(0x1A3A2A), Hex(0x2A4E3A), Hex(0x7A5A2A), Hex(0x32200A)), false);
      else if (M.Name == "ZINNKRUG")
        Save(W, Dir, "ROOM.K7G", RoomAtlas(Hex(0x4A3A22), Hex(0x5E4A2E), Hex(0x6A4A2A), Hex(0x2A1A0A)), false);
      else
        Save(W, Dir, "ROOM.K7G", RoomAtlas(Hex(0x5A1A14), Hex(0x7A2A1E), Hex(0x9A6A3A), Hex(0x4A2A12)), false);
    } else {
      Save(W, Dir, "BACK.K7G", DiscSign(M), false);
      Save(W, Dir, "RLichtRn.K7G", RunLights(M), false);
    }
  }
  // The shared fallbacks.
  W.WriteScrambled("TEXTURES\\RLICHTER.K7G", SharedRiskLamps().Png(false));
  W.WriteScrambled("TEXTURES\\ROOM.K7G", RoomAtlas(Hex(0xC8B890), Hex(0xB8A880), Hex(0x8A5A2A), Hex(0x3A200A)).Half().Png(false));
  {
    Canvas B(128, 128);
    B.VGradient(0, 0, 128, 128, Hex(0x303038), Hex(0x08080A));
    W.WriteScrambled("TEXTURES\\BACK.K7G", B.Png(false));
  }
  W.WriteScrambled("TEXTURES\\SPHERE.K7G", SphereMap(0.35f).Png(false));
  W.WriteScrambled("TEXTURES\\SPHERE2.K7G", SphereMap(0.55f).Png(false));
}

// Constructing this object at program start hands Generate to the data generator. Nothing else
// here calls it, so without the object none of these textures would be written.
datagen::Registration Reg("machine textures", 61, Generate);

} // namespace

namespace machineart {

FrontLayout LayoutOf(const demo::TDemoMachine &M) {
  FrontLayout L;
  FrontPicture(M, 256, 400, &L);
  return L;
}

std::vector<std::string> LayoutFaults(const FrontLayout &L) {
  // Labels keep this much (cabinet units) from each other and from parts;
  // a panel's border is 0.6 wide.
  const double Gap = 0.3, Border = 0.6;
  std::vector<std::string> Out;
  auto Name = [](const Box &B) { return "\"" + B.What + "\""; };
  auto Inside = [](const Box &A, const Box &B, double In) {
    return A.X0 >= B.X0 + In && A.X1 <= B.X1 - In && A.Y0 >= B.Y0 + In && A.Y1 <= B.Y1 - In;
  };
  for (size_t i = 0; i < L.Labels.size(); ++i) {
    const Box &A = L.Labels[i];
    if (!Inside(A, L.Front, 0)) Out.push_back(Name(A) + " leaves the front");
    // The panel it stands on: the smallest one holding its centre.
    const double Cx = (A.X0 + A.X1) / 2, Cy = (A.Y0 + A.Y1) / 2;
    const Box *On = nullptr;
    for (const Box &P : L.Panels)
      if (Cx > P.X0 && Cx < P.X1 && Cy > P.Y0 && Cy < P.Y1 &&
          (!On || (P.X1 - P.X0) * (P.Y1 - P.Y0) < (On->X1 - On->X0) * (On->Y1 - On->Y0)))
        On = &P;
    if (On && !Inside(A, *On, Border)) Out.push_back(Name(A) + " leaves its panel " + Name(*On));
    for (const Box &P : L.Panels)
      if (&P != On && Overlap(A, P) && !(On && Inside(*On, P, 0)))
        Out.push_back(Name(A) + " runs onto the panel " + Name(P));
    for (size_t j = i + 1; j < L.Labels.size(); ++j)
      if (Overlap(A, L.Labels[j], Gap)) Out.push_back(Name(A) + " overlaps " + Name(L.Labels[j]));
    for (const Box &P : L.Parts)
      if (Overlap(A, P, Gap)) Out.push_back(Name(A) + " lies under the " + P.What);
  }
  return Out;
}

} // namespace machineart
