// The background pictures of the menu pages: GRAPHICS\DEFAULT.K7G (the
// fallback, also behind the info pages), G-1.K7G (main page), G-2.K7G
// (setup pages), G-49.K7G (machine choice), G-99.K7G (quit page) and
// LANGUAGE.K7G (language choice), PNG under the data scrambling.
//
// The look is a slot-machine arcade at night: pleated velvet walls, wooden
// pilasters at both sides holding reel windows (cherries, sevens, bells,
// bars) and lamp strips, a lamp marquee at the top and the glowing title
// where a page leaves room for it. The band in the middle where the menu
// lines stand and the hint box at the bottom stay dark and quiet.
//
// The pictures are 1024 x 1024 and stretched over the screen, so they are
// drawn in design units of the 800 x 600 screen: pixel (x, y) stands for
// the design point ((x + 0.5) x 800 / 1024, (y + 0.5) x 600 / 1024), and
// text is rasterised with the stretch the screen takes away again.
//
// The machine page's picture is drawn over the 3-D preview of the machine
// as well (at two thirds opacity); its middle is transparent so that the
// machine shows through, fading into the picture towards the sides.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "art_canvas.h"
#include "datagen.h"

namespace {

const int PictureSize = 1024;
constexpr float DesignW = 800, DesignH = 600;
const float Pi = 3.14159265f;

// ---------------------------------------------------------------------------
// Colours and noise

using TRgb = art::RGBA;
using TPicture = art::Canvas;
using art::Hex;
using art::Mix;
using art::Scale;
TRgb Faded(TRgb C, float A) { return C.A = A, C; }
float Clamp01(float V) { return std::min(1.f, std::max(0.f, V)); }
float SmoothStep(float E0, float E1, float X) {
  const float T = Clamp01((X - E0) / (E1 - E0));
  return T * T * (3 - 2 * T);
}

float Hash(int X, int Y, int Seed) {
  uint32_t H = uint32_t(X) * 374761393u + uint32_t(Y) * 668265263u + uint32_t(Seed) * 2246822519u;
  H = (H ^ (H >> 13)) * 1274126177u;
  H ^= H >> 16;
  return float(H & 0xFFFFFF) / float(0xFFFFFF);
}

// Smooth value noise in 0..1.
float Noise(float X, float Y, int Seed) {
  const float Fx = std::floor(X), Fy = std::floor(Y);
  const int Ix = int(Fx), Iy = int(Fy);
  float Tx = X - Fx, Ty = Y - Fy;
  Tx = Tx * Tx * (3 - 2 * Tx), Ty = Ty * Ty * (3 - 2 * Ty);
  const float A = Hash(Ix, Iy, Seed), B = Hash(Ix + 1, Iy, Seed), C = Hash(Ix, Iy + 1, Seed),
              D = Hash(Ix + 1, Iy + 1, Seed);
  return A + (B - A) * Tx + (C - A) * Ty + (A - B - C + D) * Tx * Ty;
}

float Fbm(float X, float Y, int Seed, int Octaves) {
  float Sum = 0, Amp = 0.5f, Norm = 0;
  for (int i = 0; i < Octaves; ++i) {
    Sum += Noise(X, Y, Seed + i * 17) * Amp;
    Norm += Amp;
    X *= 2.03f, Y *= 2.03f, Amp *= 0.5f;
  }
  return Sum / Norm;
}

// ---------------------------------------------------------------------------
// Drawing in design units

using art::Blur;
using art::DistCircle;
using art::DistEllipse;
using art::DistPolygon;
using art::DistRoundRect;
using art::DistSegment;
using art::Widen;
using TPt = art::Pt;

struct TFonts {
  const art::Font &Bold = art::Bold(), &Serif = art::Serif(), &Condensed = art::Condensed();
};

// Limits every drawing to a design box.
void ClipTo(TPicture &P, float X0, float Y0, float X1, float Y1) {
  P.Clip(int(std::floor(X0 * P.UnitX())), int(std::floor(Y0 * P.UnitY())), int(std::ceil(X1 * P.UnitX())),
         int(std::ceil(Y1 * P.UnitY())));
}

// A soft light added to the colour: C x Strength at the centre, falling
// off like a Gaussian with the radii Rx, Ry (design units).
void Light(TPicture &P, float Cx, float Cy, float Rx, float Ry, TRgb C, float Strength) {
  P.Each(Cx - 2.5f * Rx, Cy - 2.5f * Ry, Cx + 2.5f * Rx, Cy + 2.5f * Ry, [&](TRgb &Px, float X, float Y) {
    const float Dx = (X - Cx) / Rx, Dy = (Y - Cy) / Ry;
    const float K = Strength * std::exp(-(Dx * Dx + Dy * Dy) * 1.2f);
    Px.R += C.R * K, Px.G += C.G * K, Px.B += C.B * K;
  });
}

// Darkens towards Dark by Amount inside a soft-edged rounded box.
void Shade(TPicture &P, float X0, float Y0, float X1, float Y1, float Soft, TRgb Dark, float Amount) {
  P.Each(X0 - Soft, Y0 - Soft, X1 + Soft, Y1 + Soft, [&](TRgb &Px, float X, float Y) {
    const float D = DistRoundRect(X, Y, X0, Y0, X1, Y1, std::min(Soft, (X1 - X0) / 2));
    Px = Mix(Px, Dark, Amount * (1 - SmoothStep(-Soft, Soft, D)));
  });
}

// ---------------------------------------------------------------------------
// The colours of a page

struct TScheme {
  TRgb Velvet;   // the wall's colour in the light
  TRgb Deep;     // the wall's shadow colour
  TRgb WoodLight, WoodDark;
  TRgb Trim;     // brass of frames and rims
  TRgb Spot;     // the light that falls on the wall
};

const TRgb Gold = Hex(0xFFE27A), DeepGold = Hex(0xC8780F), Brass = Hex(0xD8A640);
const TRgb Ivory = Hex(0xF4ECD8), Ink = Hex(0x07040C);
const TRgb LampColours[3] = {Hex(0xFFC850), Hex(0xFF5A3C), Hex(0xFFF0B0)};

// ---------------------------------------------------------------------------
// Reel symbols, centred on (Cx, Cy), about S design units tall

void Cherries(TPicture &P, float Cx, float Cy, float S) {
  const TRgb Stem = Hex(0x3C8C28), Leaf = Hex(0x4CAF38);
  P.Line(Cx - 0.2f * S, Cy + 0.05f * S, Cx + 0.06f * S, Cy - 0.36f * S, 0.055f * S, Stem);
  P.Line(Cx + 0.22f * S, Cy + 0.1f * S, Cx + 0.06f * S, Cy - 0.36f * S, 0.055f * S, Stem);
  P.Shape(
      Cx - 0.05f * S, Cy - 0.48f * S, Cx + 0.45f * S, Cy - 0.24f * S,
      [=](float X, float Y) {
        // a leaf: an ellipse turned by 25 degrees
        const float C = 0.906f, Sn = 0.423f, Dx = X - (Cx + 0.2f * S), Dy = Y - (Cy - 0.36f * S);
        return DistEllipse(Dx * C + Dy * Sn, -Dx * Sn + Dy * C, 0, 0, 0.17f * S, 0.07f * S);
      },
      Leaf);
  const float R = 0.2f * S;
  const TPt Fruit[2] = {{Cx - 0.2f * S, Cy + 0.16f * S}, {Cx + 0.2f * S, Cy + 0.22f * S}};
  for (const TPt &F : Fruit) {
    P.Circle(F.X, F.Y, R + 0.02f * S, Hex(0x5A0010));
    P.Shape(F.X - R, F.Y - R, F.X + R, F.Y + R, [=](float X, float Y) { return DistCircle(X, Y, F.X, F.Y, R); },
            [=](float X, float Y) {
              const float D = std::hypot(X - (F.X - 0.35f * R), Y - (F.Y - 0.35f * R)) / (1.6f * R);
              return Mix(Hex(0xFF4A5A), Hex(0x9A0018), Clamp01(D));
            });
    P.Circle(F.X - 0.4f * R, F.Y - 0.4f * R, 0.22f * R, Hex(0xFFD8DC, 0.8f));
  }
}

void Bell(TPicture &P, float Cx, float Cy, float S) {
  const float Top = Cy - 0.38f * S, Rim = Cy + 0.22f * S;
  auto Body = [=](float X, float Y) {
    const float Dome = DistEllipse(X, Y, Cx, Cy - 0.14f * S, 0.25f * S, 0.25f * S);
    const std::vector<TPt> Skirt = {{Cx - 0.25f * S, Cy - 0.14f * S}, {Cx + 0.25f * S, Cy - 0.14f * S},
                                    {Cx + 0.40f * S, Rim}, {Cx - 0.40f * S, Rim}};
    const float Lip = DistRoundRect(X, Y, Cx - 0.44f * S, Rim - 0.04f * S, Cx + 0.44f * S, Rim + 0.09f * S, 0.05f * S);
    return std::min(std::min(Dome, DistPolygon(X, Y, Skirt)), Lip);
  };
  P.Circle(Cx, Rim + 0.14f * S, 0.09f * S, Hex(0x8A5A00));
  P.Circle(Cx, Top, 0.06f * S, Hex(0x8A5A00));
  P.Shape(
      Cx - 0.47f * S, Top, Cx + 0.47f * S, Rim + 0.12f * S,
      [&](float X, float Y) { return Body(X, Y) - 0.025f * S; }, Hex(0x7A4A00));
  P.Shape(Cx - 0.45f * S, Top, Cx + 0.45f * S, Rim + 0.1f * S, Body, [=](float X, float) {
    const float T = (X - (Cx - 0.12f * S)) / (0.5f * S);
    return Mix(Hex(0xFFF2A0), Hex(0xD08A10), Clamp01(std::fabs(T)));
  });
}

void Seven(TPicture &P, const TFonts &F, float Cx, float Cy, float S) {
  const art::Mask M = F.Serif.CapText(P, "7", Cx, Cy - 0.36f * S, 0.72f * S, 0.5f, 4);
  P.Paint(Widen(M, std::max(1, int(S * 0.05f))), Hex(0x4A0008));
  P.Paint(M, [=](float Y) { return Mix(Hex(0xFF6A50), Hex(0xB00010), Clamp01((Y - (Cy - 0.36f * S)) / (0.72f * S))); });
}

void Bar(TPicture &P, const TFonts &F, float Cx, float Cy, float S) {
  P.RoundRectV(Cx - 0.46f * S, Cy - 0.19f * S, Cx + 0.46f * S, Cy + 0.19f * S, 0.06f * S, Hex(0x303038),
               Hex(0x050508));
  P.RoundRectV(Cx - 0.42f * S, Cy - 0.15f * S, Cx + 0.42f * S, Cy + 0.15f * S, 0.04f * S, Hex(0x1A1A22),
               Hex(0x0A0A10));
  P.Paint(F.Bold.CapText(P, "BAR", Cx, Cy - 0.1f * S, 0.2f * S, 0.5f, 1),
          [](float) { return Hex(0xF4F0E8); });
}

enum TSymbol { SymCherries, SymSeven, SymBell, SymBar };

void Symbol(TPicture &P, const TFonts &F, TSymbol Sym, float Cx, float Cy, float S) {
  switch (Sym) {
  case SymCherries: Cherries(P, Cx, Cy, S); break;
  case SymSeven: Seven(P, F, Cx, Cy, S); break;
  case SymBell: Bell(P, Cx, Cy, S); break;
  case SymBar: Bar(P, F, Cx, Cy, S); break;
  }
}

// A reel window: brass frame, the curved ivory reel with one symbol in the
// middle and a little of the next ones above and below, under glass.
// Dim < 1 puts the reel in the shade.
void ReelWindow(TPicture &P, const TFonts &F, const TScheme &Sc, float X0, float Y0, float X1, float Y1, TSymbol Sym,
                TSymbol Above, TSymbol Below, float Dim) {
  P.RoundRectV(X0 - 5, Y0 - 5, X1 + 5, Y1 + 5, 9, Sc.Trim, Scale(Sc.Trim, 0.45f));
  P.RoundRectV(X0 - 2, Y0 - 2, X1 + 2, Y1 + 2, 6, Scale(Sc.Trim, 0.35f), Scale(Sc.Trim, 0.8f));
  P.RoundRectV(X0, Y0, X1, Y1, 4, Ivory, Ivory);
  const float Cx = (X0 + X1) / 2, Cy = (Y0 + Y1) / 2, H = Y1 - Y0, S = std::min(X1 - X0, H * 0.62f) * 0.82f;
  ClipTo(P, X0, Y0, X1, Y1);
  Symbol(P, F, Sym, Cx, Cy, S);
  Symbol(P, F, Above, Cx, Cy - H * 0.7f, S);
  Symbol(P, F, Below, Cx, Cy + H * 0.7f, S);
  // The reel's curvature and the glass.
  P.Each(X0, Y0, X1, Y1, [&](TRgb &C, float X, float Y) {
    const float T = (Y - Y0) / H;
    const float Curve = std::pow(std::sin(Pi * Clamp01(T)), 0.8f);
    const float Gloss = 0.10f * std::exp(-std::pow((T - 0.3f) * 7.f, 2.f));
    const float Side = 1 - 0.15f * std::pow(std::fabs((X - Cx) / ((X1 - X0) / 2)), 3.f);
    C = Scale(C, (0.18f + 0.82f * Curve) * Side * Dim);
    C = Mix(C, Hex(0xFFFFFF), Gloss * Dim);
  });
  P.NoClip();
}

// A lamp bulb with its socket and a soft halo.
void Bulb(TPicture &P, float Cx, float Cy, float R, TRgb C, float Lit) {
  P.Circle(Cx, Cy, R * 1.45f, Hex(0x140A04));
  P.Circle(Cx, Cy, R * 1.3f, Hex(0x5A4020));
  P.Shape(Cx - R, Cy - R, Cx + R, Cy + R, [=](float X, float Y) { return DistCircle(X, Y, Cx, Cy, R); },
          [=](float X, float Y) {
            const float D = Clamp01(std::hypot(X - (Cx - 0.3f * R), Y - (Cy - 0.3f * R)) / (1.5f * R));
            return Mix(Mix(Hex(0xFFFFF0), C, 0.3f + 0.7f * (1 - Lit)), Scale(C, 0.35f + 0.3f * Lit), D);
          });
  if (Lit > 0) Light(P, Cx, Cy, R * 2.6f, R * 2.6f, C, 0.22f * Lit);
}

// ---------------------------------------------------------------------------
// The room

// Pleated velvet over the whole picture, a spot of light from above and a
// dark, calm middle.
void Velvet(TPicture &P, const TScheme &Sc, int Seed) {
  P.Each(0, 0, DesignW, DesignH, [&](TRgb &C, float X, float Y) {
    const float Wave = X / 46.f + 0.35f * std::sin(X / 97.f + 1.3f) + 0.25f * (Noise(X / 60.f, Y / 260.f, Seed) - 0.5f);
    const float Fold = 0.5f + 0.5f * std::sin(Wave * 2 * Pi);
    const float Sheen = std::pow(Fold, 3.f);
    const float Fibre = (Noise(X * 0.9f, Y * 0.35f, Seed + 5) - 0.5f) * 0.06f;
    const float Vertical = 1 - 0.45f * SmoothStep(80, 600, Y);
    const float Light = (0.5f + 0.36f * Fold + 0.16f * Sheen + Fibre) * Vertical;
    C = Mix(Sc.Deep, Sc.Velvet, Clamp01(Light * 0.9f));
  });
}

// The wood of a pilaster or rail: vertical grain.
TRgb Wood(const TScheme &Sc, float X, float Y, int Seed) {
  const float Warp = Fbm(X / 40.f, Y / 160.f, Seed, 3);
  const float Grain = 0.5f + 0.5f * std::sin((X + Warp * 38.f) * 0.55f);
  const float Streak = Fbm(X / 6.f, Y / 90.f, Seed + 40, 2);
  return Mix(Sc.WoodDark, Sc.WoodLight, Clamp01(0.25f + 0.35f * Grain * Grain + 0.45f * (Streak - 0.3f)));
}

void WoodPanel(TPicture &P, const TScheme &Sc, float X0, float Y0, float X1, float Y1, int Seed) {
  P.Each(X0, Y0, X1, Y1, [&](TRgb &C, float X, float Y) {
    const float Edge = std::min(std::min(X - X0, X1 - X), std::min(Y - Y0, Y1 - Y));
    const float Bevel = Edge < 4 ? (X - X0 < 4 || Y - Y0 < 4 ? 1.35f : 0.55f) : 1.f;
    C = Scale(Wood(Sc, X, Y, Seed), Bevel);
  });
}

struct TWindow {
  float Y0, Y1;
  TSymbol Sym, Above, Below;
};

// A pilaster from X0 to X1 down to Y1: the panel, a sunk inner field with a
// brass line, reel windows and a lamp strip along the side that faces the
// middle (Inner: +1 to the right, -1 to the left). Lamps skip QuietY0..QuietY1.
void Pilaster(TPicture &P, const TFonts &F, const TScheme &Sc, float X0, float X1, float Y0, float Y1, int Inner,
              const std::vector<TWindow> &Windows, float QuietY0, float QuietY1, int Seed) {
  WoodPanel(P, Sc, X0, Y0, X1, Y1, Seed);
  const float Ix0 = X0 + 12, Ix1 = X1 - 12;
  Shade(P, Ix0, Y0 + 14, Ix1, Y1 - 14, 3, Hex(0x000000), 0.45f);
  P.Shape(
      Ix0 - 2, Y0 + 12, Ix1 + 2, Y1 - 12,
      [=](float X, float Y) { return std::fabs(DistRoundRect(X, Y, Ix0, Y0 + 14, Ix1, Y1 - 14, 5)) - 0.9f; },
      Faded(Sc.Trim, 0.85f));
  // Shadow the pilaster throws on the wall beside it.
  const float Sx0 = Inner > 0 ? X1 : X0 - 26, Sx1 = Inner > 0 ? X1 + 26 : X0;
  P.Each(Sx0, Y0, Sx1, Y1, [&](TRgb &C, float X, float) {
    const float D = Inner > 0 ? X - X1 : X0 - X;
    C = Scale(C, 0.45f + 0.55f * SmoothStep(0, 26, D));
  });
  const float Wx0 = Ix0 + 14, Wx1 = Ix1 - 14;
  for (const TWindow &W : Windows) ReelWindow(P, F, Sc, Wx0, W.Y0, Wx1, W.Y1, W.Sym, W.Above, W.Below, 0.82f);
  // The lamp strip on the edge towards the middle.
  const float Lx = Inner > 0 ? X1 - 6 : X0 + 6;
  int k = 0;
  for (float Y = Y0 + 20; Y < Y1 - 12; Y += 22, ++k) {
    if (Y > QuietY0 && Y < QuietY1) continue;
    Bulb(P, Lx, Y, 3.2f, LampColours[k % 2], k % 3 == 0 ? 0.35f : 1.f);
  }
}

// The marquee: a wooden rail along the top with a row of bulbs.
void Marquee(TPicture &P, const TScheme &Sc, float Y1, int Seed) {
  WoodPanel(P, Sc, 0, 0, DesignW, Y1, Seed);
  P.Rect(0, Y1 - 2, DesignW, Y1, Scale(Sc.Trim, 0.8f));
  P.Each(0, Y1, DesignW, Y1 + 18,
         [&](TRgb &C, float, float Y) { C = Scale(C, 0.5f + 0.5f * SmoothStep(Y1, Y1 + 18, Y)); });
  int k = 0;
  for (float X = 14; X < DesignW; X += 28, ++k) Bulb(P, X, Y1 / 2, 3.4f, LampColours[k % 3], k % 2 ? 1.f : 0.6f);
}

// The skirting: a dark rail behind the hint box, its brass edge along the
// top so that no hint line (up to three, from y 530) crosses it.
void Skirting(TPicture &P, const TScheme &Sc, float Y0, int Seed) {
  P.Each(0, Y0, DesignW, DesignH, [&](TRgb &C, float X, float Y) {
    const TRgb W = Scale(Wood(Sc, X, Y * 3.f, Seed), 0.2f);
    C = Mix(C, W, SmoothStep(Y0, Y0 + 14, Y));
  });
  P.Rect(0, Y0 - 1.5f, DesignW, Y0, Scale(Sc.Trim, 0.55f));
}

// The glowing title centred in the box X0..X1 with its cap line at Y, its
// cap height Cap or less so that it fits.
void Title(TPicture &P, const TFonts &F, float X0, float X1, float Y, float Cap, const TScheme &Sc) {
  const std::string Text = "ZUFALLSKISTE 2";
  Cap = std::min(Cap, Cap * (X1 - X0) / F.Bold.CapWidth(Text, Cap));
  const int Margin = int(Cap * 0.5f);
  const art::Mask M = F.Bold.CapText(P, Text, (X0 + X1) / 2, Y, Cap, 0.5f, Margin);
  art::Mask Halo = Widen(M, 3);
  Blur(Halo, int(Cap * 0.16f));
  P.Glow(Halo, Mix(Sc.Spot, Hex(0xFF9020), 0.6f), 0.85f);
  art::Mask Rim = Widen(M, std::max(2, int(Cap * 0.07f)));
  art::Mask Drop = Rim;
  Drop.X0 += int(Cap * 0.06f), Drop.Y0 += int(Cap * 0.08f);
  Blur(Drop, 2);
  P.Paint(Drop, Ink, 0.8f);
  P.Paint(Rim, [&](float Yd) { return Mix(Hex(0x6A1804), Hex(0x2A0800), Clamp01((Yd - Y) / Cap)); });
  P.Paint(M, [&](float Yd) {
    const float T = Clamp01((Yd - Y) / Cap);
    TRgb C = Mix(Gold, DeepGold, T);
    return Mix(C, Hex(0xFFFFF0), 0.55f * std::exp(-std::pow((T - 0.28f) * 6.f, 2.f)));
  });
}

// A lit sign with the title: a brass frame set with bulbs round a dark
// board, hung in front of the wall.
void Sign(TPicture &P, const TFonts &F, const TScheme &Sc, float X0, float Y0, float X1, float Y1) {
  Shade(P, X0 + 6, Y0 + 10, X1 + 6, Y1 + 10, 14, Ink, 0.7f);
  P.RoundRectV(X0, Y0, X1, Y1, 16, Mix(Sc.Trim, Hex(0xFFFFFF), 0.25f), Scale(Sc.Trim, 0.4f));
  P.RoundRectV(X0 + 4, Y0 + 4, X1 - 4, Y1 - 4, 13, Scale(Sc.Trim, 0.3f), Scale(Sc.Trim, 0.75f));
  P.RoundRectV(X0 + 14, Y0 + 14, X1 - 14, Y1 - 14, 8, Scale(Sc.Trim, 0.25f),
               Mix(Sc.Trim, Hex(0xFFFFFF), 0.2f));
  P.RoundRectV(X0 + 16, Y0 + 16, X1 - 16, Y1 - 16, 7, Mix(Sc.Deep, Sc.Velvet, 0.35f), Scale(Sc.Deep, 0.6f));
  // Bulbs along the frame, evenly spaced on its middle line.
  const float Bx0 = X0 + 9, By0 = Y0 + 9, Bx1 = X1 - 9, By1 = Y1 - 9;
  const float Along = 2 * (Bx1 - Bx0) + 2 * (By1 - By0);
  const int Count = int(Along / 21);
  for (int k = 0; k < Count; ++k) {
    float D = Along * float(k) / float(Count), X, Y;
    if (D < Bx1 - Bx0) X = Bx0 + D, Y = By0;
    else if ((D -= Bx1 - Bx0) < By1 - By0) X = Bx1, Y = By0 + D;
    else if ((D -= By1 - By0) < Bx1 - Bx0) X = Bx1 - D, Y = By1;
    else D -= Bx1 - Bx0, X = Bx0, Y = By1 - D;
    Bulb(P, X, Y, 3.0f, LampColours[k % 3 == 1 ? 1 : 0], k % 2 ? 1.f : 0.55f);
  }
  const float Inner = Y1 - Y0 - 32;
  Title(P, F, X0 + 40, X1 - 40, Y0 + 16 + Inner * 0.2f, Inner * 0.6f, Sc);
}

// A coin of two marks, seen from the front.
void Coin(TPicture &P, const TFonts &F, float Cx, float Cy, float R) {
  P.Circle(Cx + 1.5f, Cy + 2, R, Faded(Ink, 0.6f));
  P.Shape(Cx - R, Cy - R, Cx + R, Cy + R, [=](float X, float Y) { return DistCircle(X, Y, Cx, Cy, R); },
          [=](float X, float Y) {
            const float T = Clamp01(((X - Cx) + (Y - Cy)) / (2.8f * R) + 0.5f);
            return Mix(Hex(0xFFF0B0), Hex(0x8A5A10), T);
          });
  P.Shape(
      Cx - R, Cy - R, Cx + R, Cy + R,
      [=](float X, float Y) { return std::fabs(DistCircle(X, Y, Cx, Cy, R * 0.84f)) - R * 0.035f; },
      Hex(0x7A4A08, 0.8f));
  const art::Mask Two = F.Serif.CapText(P, "2", Cx, Cy - R * 0.5f, R * 0.72f, 0.5f, 2);
  art::Mask Shadow = Two;
  Shadow.X0 += 2, Shadow.Y0 += 2;
  P.Paint(Shadow, Hex(0x6A4008), 0.8f);
  P.Paint(Two, Hex(0xFFF6C8), 0.9f);
  P.Paint(F.Bold.CapText(P, "DM", Cx, Cy + R * 0.33f, R * 0.2f, 0.5f, 1), Hex(0x6A4008), 0.9f);
}

// ---------------------------------------------------------------------------
// The pages

const TScheme Burgundy{Hex(0x5A1424), Hex(0x12030A), Hex(0x6A3A1C), Hex(0x1E0C06), Brass, Hex(0xFFB060)};
const TScheme Navy{Hex(0x1C2A66), Hex(0x04060F), Hex(0x5A341C), Hex(0x1A0B06), Brass, Hex(0x80A8FF)};
const TScheme Plum{Hex(0x3C1A4A), Hex(0x07030C), Hex(0x4A2A1A), Hex(0x140805), Brass, Hex(0xC090FF)};
const TScheme Violet{Hex(0x3E1260), Hex(0x08030F), Hex(0x5E3620), Hex(0x1A0B06), Brass, Hex(0xE070FF)};
const TScheme Teal{Hex(0x0E3A4E), Hex(0x020A10), Hex(0x5E3A1E), Hex(0x1A0C06), Brass, Hex(0x70E0FF)};
const TScheme Umber{Hex(0x3C1C16), Hex(0x080403), Hex(0x5A361C), Hex(0x180A05), Brass, Hex(0xFFC080)};

const float PilasterW = 118;
const float MarqueeH = 18;
const float SkirtingY = 528;

struct TLayout {
  std::vector<TWindow> Left, Right;
  float QuietY0 = 0, QuietY1 = 0; // no lamps there (text reaches the sides)
  bool Coins = true;              // a coin at the top of each pilaster
};

// Reel windows at the given tops, 96 high, with their symbols.
void PlaceWindows(TLayout &L, const std::vector<float> &Tops) {
  static const TSymbol Left[4][3] = {{SymCherries, SymBar, SymSeven},
                                     {SymSeven, SymCherries, SymBell},
                                     {SymBell, SymSeven, SymBar},
                                     {SymBar, SymBell, SymCherries}};
  static const TSymbol Right[4][3] = {{SymBar, SymBell, SymSeven},
                                      {SymSeven, SymBar, SymCherries},
                                      {SymCherries, SymSeven, SymBell},
                                      {SymBell, SymCherries, SymBar}};
  for (size_t k = 0; k < Tops.size(); ++k) {
    const float Y = Tops[k];
    const size_t i = k % 4;
    L.Left.push_back({Y, Y + 96, Left[i][0], Left[i][1], Left[i][2]});
    L.Right.push_back({Y, Y + 96, Right[i][0], Right[i][1], Right[i][2]});
  }
}

// Walls, marquee, pilasters, skirting and the calm middle of every page.
void Room(TPicture &P, const TFonts &F, const TScheme &Sc, const TLayout &L, int Seed) {
  Velvet(P, Sc, Seed);
  // Light from above on the wall, strongest at the top.
  Light(P, DesignW / 2, 60, 330, 160, Scale(Sc.Spot, 0.35f), 0.32f);
  // The quiet middle where the menu lines stand.
  Shade(P, PilasterW + 40, 120, DesignW - PilasterW - 40, SkirtingY + 20, 70, Sc.Deep, 0.62f);
  Pilaster(P, F, Sc, 0, PilasterW, MarqueeH, SkirtingY, +1, L.Left, L.QuietY0, L.QuietY1, Seed + 1);
  Pilaster(P, F, Sc, DesignW - PilasterW, DesignW, MarqueeH, SkirtingY, -1, L.Right, L.QuietY0, L.QuietY1, Seed + 2);
  if (L.Coins) {
    Coin(P, F, PilasterW / 2 - 3, 70, 25);
    Coin(P, F, DesignW - PilasterW / 2 + 3, 70, 25);
  }
  Skirting(P, Sc, SkirtingY, Seed + 3);
  Marquee(P, Sc, MarqueeH, Seed + 4);
}

// The quit page: coins low on the pilasters and three sevens in a row
// under the sign, the jackpot before closing time.
void QuitExtras(TPicture &P, const TFonts &F) {
  Coin(P, F, PilasterW / 2 - 3, 470, 27);
  Coin(P, F, DesignW - PilasterW / 2 + 3, 470, 27);
  for (int i = 0; i < 3; ++i) {
    const float X0 = DesignW / 2 - 105 + float(i) * 74;
    ReelWindow(P, F, Violet, X0, 190, X0 + 62, 276, SymSeven, SymBar, SymCherries, 0.7f);
  }
}

// The machine page: a dim pool of light on the floor where the machine
// stands, and a transparent middle through which the machine shows,
// fading into the picture towards the pilasters and at top and bottom.
void MachineExtras(TPicture &P, const TFonts &) {
  Light(P, DesignW / 2, 470, 210, 34, Hex(0xFFE0B0), 0.10f);
  P.Each(0, 0, DesignW, DesignH, [](TRgb &C, float X, float Y) {
    const float D = DistEllipse(X, Y, DesignW / 2, 300, 250, 250);
    C.A = 0.12f + 0.88f * SmoothStep(-60, 40, D);
  });
}

struct TPage {
  const char *Name;
  const TScheme &Scheme;
  std::vector<float> WindowTops;
  bool Coins;           // coins at the tops of the pilasters
  float SignY0, SignY1; // the title sign (none when both are 0)
  float QuietY0, QuietY1;
  void (*Extras)(TPicture &, const TFonts &);
  bool Transparent;
  int Seed;
};

// The plates behind the info pages' "< PAGE" and "PAGE >" lines (y 480,
// from x 92 and up to x 708): dark glass in a brass rim over the foot of the
// pilasters, whose lamps leave that height free.
void PagePlates(TPicture &P, const TFonts &) {
  for (int Side = 0; Side < 2; ++Side) {
    const float X0 = Side == 0 ? 80 : DesignW - 238, X1 = Side == 0 ? 238 : DesignW - 80, Y0 = 470, Y1 = 516;
    Shade(P, X0 + 3, Y0 + 5, X1 + 3, Y1 + 5, 8, Ink, 0.6f);
    P.RoundRectV(X0, Y0, X1, Y1, 10, Mix(Brass, Hex(0xFFFFFF), 0.3f), Scale(Brass, 0.45f));
    P.RoundRectV(X0 + 3, Y0 + 3, X1 - 3, Y1 - 3, 8, Hex(0x0C0810), Hex(0x1A1220));
  }
}

// Where the lines of each page stand decides what goes where: the main
// page's lines run from y 200, the language page's from y 200 under its
// title at y 30, the quit page's at y 320 and 380 (YES and NO near the
// sides); the setup, info and machine pages start at y 40 to 80 and
// leave no room for the sign; the info pages turn their pages with lines
// at y 480 near the sides.
const TPage Pages[] = {
    {"DEFAULT.K7G", Umber, {112, 232, 352}, true, 0, 0, 462, 524, PagePlates, false, 31},
    {"G-1.K7G", Burgundy, {222, 364}, false, 30, 172, 0, 0, nullptr, false, 11},
    {"G-2.K7G", Navy, {124, 262, 400}, true, 0, 0, 0, 0, nullptr, false, 23},
    {"G-49.K7G", Plum, {124, 262, 400}, true, 0, 0, 0, 0, MachineExtras, true, 71},
    {"G-99.K7G", Violet, {196}, false, 30, 160, 360, 425, QuitExtras, false, 59},
    {"LANGUAGE.K7G", Teal, {222, 364}, false, 80, 186, 0, 0, nullptr, false, 47},
};

TPicture Draw(const TPage &Page, const TFonts &F) {
  TPicture P(PictureSize, PictureSize, Hex(0x000000));
  P.Units(PictureSize / DesignW, PictureSize / DesignH);
  TLayout L;
  PlaceWindows(L, Page.WindowTops);
  L.Coins = Page.Coins, L.QuietY0 = Page.QuietY0, L.QuietY1 = Page.QuietY1;
  Room(P, F, Page.Scheme, L, Page.Seed);
  if (Page.SignY1 > Page.SignY0) Sign(P, F, Page.Scheme, 34, Page.SignY0, DesignW - 34, Page.SignY1);
  if (Page.Extras) Page.Extras(P, F);
  return P;
}

void Generate(datagen::DataWriter &W) {
  const TFonts Fonts;
  // The pictures are drawn side by side.
  const size_t N = sizeof Pages / sizeof Pages[0];
  std::vector<std::vector<uint8_t>> Png(N);
  std::vector<std::string> Errors(N);
  std::vector<std::thread> Workers;
  for (size_t i = 0; i < N; ++i)
    Workers.emplace_back([&, i] {
      try {
        Png[i] = Draw(Pages[i], Fonts).Png(Pages[i].Transparent);
      } catch (const std::exception &Ex) {
        Errors[i] = Ex.what();
      }
    });
  for (std::thread &T : Workers) T.join();
  for (size_t i = 0; i < N; ++i) {
    if (!Errors[i].empty()) throw std::runtime_error(Errors[i]);
    W.WriteScrambled(std::string("GRAPHICS\\") + Pages[i].Name, Png[i]);
  }
}

datagen::Registration Reg("pictures", 40, Generate);

} // namespace
