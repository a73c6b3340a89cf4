/*
 * Paints the machine's reel symbols, disc symbols, digits, keys, lamps, coins and background
 * textures, each into a new canvas that is returned by value. Pictures are built back to front: a
 * larger dark shape goes down first, the face is laid over it so that a rim stays visible, then
 * come glow, text and highlights, so the order of the drawing calls is part of the design. The
 * symbols are laid out on a fixed design grid (256 units for reels, 160 for discs) and scaled to
 * the requested size, while the other pictures take their measures mostly as fractions of their
 * own width or height. No state is kept between calls except the shared fonts.
 */
#include "art_symbols.h"
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

namespace artsym {

using art::Canvas;
using art::Hex;
using art::Pt;
using art::RGBA;

namespace {

const float Pi = 3.14159265358979f;

// A shiny ball: radial gradient with a highlight and a dark rim.
void Ball(Canvas &C, float X, float Y, float R, RGBA Light, RGBA Dark) {
  // The dark disc has to come first: the ball covers all but its outer 2 pixels, which become the
  // rim. That rim is in pixels, so it does not grow with R.
  C.Circle(X, Y, R + 2, Hex(0x1A0A05, 0.9f));
  C.CircleRadial(X, Y, R, Light, Dark, -0.35f, -0.4f);
  C.Ellipse(X - R * 0.35f, Y - R * 0.42f, R * 0.28f, R * 0.18f, Hex(0xFFFFFF, 0.75f));
}

// Walks up one side of the leaf and back down the other, with a sine giving the bulge: zero at
// both tips and Wd at the middle, so the leaf is 2 x Wd across at its widest. The two end points
// must differ, because the normal is divided by their distance.
void Leaf(Canvas &C, float X0, float Y0, float X1, float Y1, float Wd) {
  // A pointed leaf from (X0, Y0) to (X1, Y1).
  float Dx = X1 - X0, Dy = Y1 - Y0, L = std::hypot(Dx, Dy);
  float Nx = -Dy / L * Wd, Ny = Dx / L * Wd;
  std::vector<Pt> P;
  for (int k = 0; k <= 12; ++k) {
    float T = float(k) / 12, S = std::sin(T * Pi);
    P.push_back({X0 + Dx * T + Nx * S, Y0 + Dy * T + Ny * S});
  }
  // The way back runs from 11 to 1, since points 0 and 12 are the tips, which the first loop has
  // already added.
  for (int k = 11; k >= 1; --k) {
    float T = float(k) / 12, S = std::sin(T * Pi);
    P.push_back({X0 + Dx * T - Nx * S, Y0 + Dy * T - Ny * S});
  }
  C.Polygon(P, Hex(0x1E7A1E));
  C.Line(X0, Y0, X0 + Dx * 0.9f, Y0 + Dy * 0.9f, 2, Hex(0x0F4A0F));
}

// A quadratic Bezier curve drawn as 16 straight pieces. Ctl pulls the curve without lying on it:
// the first cherry stem runs from (92, 150) to (150, 40) with control (100, 70), and at T = 0.5 it
// passes through (110.5, 82.5).
void Curve(Canvas &C, Pt A, Pt B, Pt Ctl, float W, RGBA Col) {
  Pt Prev = A;
  for (int k = 1; k <= 16; ++k) {
    float T = float(k) / 16;
    Pt Q{(1 - T) * (1 - T) * A.X + 2 * (1 - T) * T * Ctl.X + T * T * B.X,
         (1 - T) * (1 - T) * A.Y + 2 * (1 - T) * T * Ctl.Y + T * T * B.Y};
    C.Line(Prev.X, Prev.Y, Q.X, Q.Y, W, Col);
    Prev = Q;
  }
}

} // namespace

// Crown matters for code 6 alone, where it chooses between the crown and the BAR plate. A code
// without a case returns the canvas still fully transparent.
Canvas ReelSymbol(int Code, bool Crown, int Size) {
  Canvas C(Size, Size);
  const float S = float(Size) / 256;
  // Turns design units into pixels for both axes and for lengths; at Size 128, X(92) is 46. Sizes
  // passed without it would stay fixed in pixels.
  auto X = [S](float V) { return V * S; };
  switch (Code) {
  case 1: { // cherries
    Curve(C, {X(92), X(150)}, {X(150), X(40)}, {X(100), X(70)}, X(8), Hex(0x2E6B12));
    Curve(C, {X(170), X(160)}, {X(150), X(40)}, {X(175), X(90)}, X(8), Hex(0x2E6B12));
    Leaf(C, X(150), X(42), X(200), X(60), X(16));
    Ball(C, X(88), X(178), X(44), Hex(0xFF4A3A), Hex(0x8A0010));
    Ball(C, X(168), X(186), X(44), Hex(0xFF4A3A), Hex(0x8A0010));
    break;
  }
  case 2: { // lemon
    C.Ellipse(X(128), X(134), X(100), X(70), Hex(0x6B5200));
    // The distance is the normalised radius minus 1, scaled to roughly pixels: exactly zero on the
    // ellipse, but only approximate away from it. The half axes of 96 and 66 are 4 less than those
    // of the ellipse beneath, which leaves a 4 unit outline.
    C.Shape(X(20), X(60), X(236), X(210),
            [&](float x, float y) {
              float Nx = (x - X(128)) / X(96), Ny = (y - X(134)) / X(66);
              return (std::sqrt(Nx * Nx + Ny * Ny) - 1) * X(60);
            },
            [&](float x, float y) {
              // The shading is centred up and left of the middle and reaches the dark tone 130
              // units away; the clamp keeps farther pixels at that tone.
              float D = std::hypot(x - X(95), y - X(105)) / X(130);
              return art::Mix(Hex(0xFFF57A), Hex(0xE0B400), std::min(1.0f, D));
            });
    C.Circle(X(30), X(134), X(12), Hex(0xE8C000));
    C.Circle(X(226), X(134), X(12), Hex(0xE8C000));
    C.Ellipse(X(95), X(105), X(30), X(14), Hex(0xFFFFFF, 0.6f));
    break;
  }
  case 3: { // orange
    Ball(C, X(128), X(140), X(92), Hex(0xFFB640), Hex(0xC24D00));
    // Pores on a sunflower spiral: the golden angle in radians between neighbours and a
    // square-root radius spread them evenly. The last one (k = 39) lies about 79 units out, inside
    // the ball's radius of 92.
    for (int k = 0; k < 40; ++k) {
      float A = float(k) * 2.39996f, R = X(80) * std::sqrt(float(k) / 40.0f);
      C.Circle(X(128) + R * std::cos(A), X(140) + R * std::sin(A), X(2.5f), Hex(0xB04000, 0.35f));
    }
    Leaf(C, X(128), X(52), X(190), X(30), X(16));
    C.Circle(X(128), X(52), X(7), Hex(0x4A3000));
    break;
  }
  case 4: { // plum
    C.Ellipse(X(128), X(142), X(84), X(96), Hex(0x1A0020));
    // Same approximate ellipse distance as the lemon, again 4 units inside the dark ellipse below
    // it.
    C.Shape(X(44), X(46), X(212), X(238),
            [&](float x, float y) {
              float Nx = (x - X(128)) / X(80), Ny = (y - X(142)) / X(92);
              return (std::sqrt(Nx * Nx + Ny * Ny) - 1) * X(70);
            },
            [&](float x, float y) {
              float D = std::hypot(x - X(100), y - X(110)) / X(130);
              return art::Mix(Hex(0xB45AE0), Hex(0x3C0A5A), std::min(1.0f, D));
            });
    Curve(C, {X(128), X(70)}, {X(130), X(230)}, {X(150), X(150)}, X(3), Hex(0x2A0838, 0.7f));
    C.Line(X(128), X(52), X(140), X(22), X(8), Hex(0x5A3A10));
    Leaf(C, X(136), X(34), X(196), X(46), X(14));
    C.Ellipse(X(96), X(100), X(18), X(28), Hex(0xFFFFFF, 0.5f));
    break;
  }
  case 5: { // bell
    std::vector<Pt> P;
    // Right-hand profile of the bell from top to bottom. The half width is 44 at T = 0, 62.5 at T
    // = 0.5 and 94 at T = 1, so the flare grows towards the lip.
    for (int k = 0; k <= 20; ++k) {
      float T = float(k) / 20;
      float Y = X(40) + T * X(160);
      float Hw = X(44) + X(50) * T * T + X(6) * std::sin(T * Pi);
      if (k == 0) P.push_back({X(128) - X(20), X(40)});
      P.push_back({X(128) + Hw, Y});
    }
    std::vector<Pt> Q = P;
    std::vector<Pt> Outline;
    for (const Pt &A : P) Outline.push_back(A);
    // Mirrors each point about x = 128 and takes them in reverse, so the outline runs down the
    // right side and back up the left as one closed loop.
    for (auto It = Q.rbegin(); It != Q.rend(); ++It) Outline.push_back({X(256) - It->X, It->Y});
    C.Circle(X(128), X(48), X(44), Hex(0x5A3A00));
    C.Polygon(Outline, Hex(0x5A3A00));
    // The smaller of the two distances joins body and dome into one shape. Adding 4 units shrinks
    // that shape on all sides, so the dark circle and polygon drawn before it show as an outline.
    C.Shape(X(20), X(0), X(236), X(210),
            [&](float x, float y) { return std::min(art::DistPolygon(x, y, Outline), std::hypot(x - X(128), y - X(48)) - X(44)) + X(4); },
            [&](float x, float) {
              float T = std::fabs(x - X(105)) / X(110);
              return art::Mix(Hex(0xFFF0A0), Hex(0xC88A00), std::min(1.0f, T));
            });
    C.RoundRect(X(22), X(196), X(234), X(218), X(10), Hex(0xB07800));
    C.Circle(X(128), X(226), X(18), Hex(0x8A5A00));
    C.Circle(X(10) + X(118), X(20), X(12), Hex(0xB07800));
    C.Ellipse(X(98), X(100), X(12), X(40), Hex(0xFFFFFF, 0.55f));
    break;
  }
  case 6: {
    if (Crown) {
      std::vector<Pt> P{{X(30), X(200)}, {X(20), X(80)}, {X(78), X(140)}, {X(128), X(50)},
                        {X(178), X(140)}, {X(236), X(80)}, {X(226), X(200)}};
      std::vector<Pt> O = P;
      C.Polygon(O, Hex(0x5A3A00));
      // O was copied before this loop and keeps the full outline. The face moves down 6 units and
      // narrows to 93 % about the centre line, e.g. (30, 200) becomes about (36.9, 206); the band
      // drawn later hides where it passes the outline's foot.
      for (Pt &Q : P) Q.Y += X(6), Q.X = X(128) + (Q.X - X(128)) * 0.93f;
      C.Shape(X(20), X(40), X(236), X(210), [&](float x, float y) { return art::DistPolygon(x, y, P); },
              [&](float, float y) { return art::Mix(Hex(0xFFF0A0), Hex(0xC88A00), (y - X(50)) / X(160)); });
      C.RoundRect(X(28), X(192), X(228), X(226), X(8), Hex(0xD9A000));
      C.RoundRect(X(28), X(192), X(228), X(204), X(6), Hex(0xFFE680));
      for (float Jx : {60.0f, 128.0f, 196.0f}) C.Circle(X(Jx), X(209), X(9), Hex(0xD01030));
      for (const Pt &T : {Pt{20, 80}, Pt{128, 50}, Pt{236, 80}}) C.Circle(X(T.X), X(T.Y), X(12), Hex(0xFFF4C0));
    } else { // BAR
      // Three nested plates, each covering the middle of the one before: 8 units of black stay
      // visible, then 6 units of white, then the dark panel.
      C.RoundRect(X(14), X(72), X(242), X(184), X(18), Hex(0x101010));
      C.RoundRect(X(22), X(80), X(234), X(176), X(12), Hex(0xFFFFFF));
      C.RoundRect(X(28), X(86), X(228), X(170), X(10), Hex(0x202020));
      art::Bold().Text(C, "BAR", X(128), X(128), X(86), Hex(0xFFFFFF), 0.5f, X(190));
    }
    break;
  }
  case 7: { // the red seven
    art::Serif().OutlinedText(C, "7", X(132), X(136), X(290), Hex(0xE8101A), Hex(0x4A0000), X(7), 0.5f);
    // A translucent lighter copy, 8 units up and to the left, gives the seven its sheen, so it
    // must follow the outlined one.
    art::Serif().Text(C, "7", X(124), X(128), X(290), Hex(0xFF6060, 0.45f), 0.5f);
    break;
  }
  default:
    break;
  }
  return C;
}

// A code counts steps of 10 cents. Below 100 cents the bare number is returned, otherwise a
// decimal comma and two digits: 8 gives "80", 12 gives "1,20" and 30 gives "3,00".
std::string AmountText(int Code) {
  int Cents = Code * 10;
  if (Cents < 100) return std::to_string(Cents);
  std::string S = std::to_string(Cents / 100) + ",";
  int R = Cents % 100;
  S += char('0' + R / 10);
  S += char('0' + R % 10);
  return S;
}

namespace {
// Keyed by the same code as AmountText; an amount without its own case is drawn in dark grey.
RGBA AmountColor(int Code) {
  switch (Code) {
  case 2: return Hex(0x1E8A2E);
  case 4: return Hex(0x1E50C8);
  case 6: return Hex(0xD06A00);
  case 8: return Hex(0x8A2AB0);
  case 12: return Hex(0xC81E1E);
  case 16: return Hex(0x0A6A8A);
  case 20: return Hex(0xB0101A);
  case 30: return Hex(0x7A4A00);
  default: return Hex(0x303030);
  }
}
} // namespace

// Code 0 is an empty field and stays transparent. The picture codes must be tested before the
// amount fallback, which would otherwise print 91 as "9,10".
Canvas DiscSymbol(int Code, int Size) {
  Canvas C(Size, Size);
  const float S = float(Size) / 160;
  auto X = [S](float V) { return V * S; };
  if (Code == 0) return C;
  if (Code == 91) {
    C.Circle(X(80), X(80), X(74), Hex(0x400040));
    C.CircleRadial(X(80), X(80), X(70), Hex(0xFF50C0), Hex(0x8A0050), -0.3f, -0.3f);
    C.Star(X(80), X(66), X(34), 0.45f, 0, Hex(0xFFE040));
    art::Bold().OutlinedText(C, "JOKER", X(80), X(122), X(34), Hex(0xFFFFFF), Hex(0x400030), X(3), 0.5f, X(120));
    return C;
  }
  if (Code == 95) {
    C.Star(X(80), X(84), X(78), 0.45f, 0, Hex(0x6A4000));
    C.Star(X(80), X(84), X(70), 0.45f, 0, Hex(0xFFD020));
    C.Star(X(76), X(78), X(40), 0.45f, 0, Hex(0xFFF4A0));
    return C;
  }
  if (Code == 99) {
    // Sixteen rays, one every Pi / 8; the even count lets the two colours alternate all the way
    // round. Their bases at radius 46 disappear under the disc of radius 50 drawn afterwards.
    for (int k = 0; k < 16; ++k) {
      float A = float(k) * Pi / 8;
      std::vector<Pt> Ray{{X(80) + X(46) * std::cos(A - 0.16f), X(80) + X(46) * std::sin(A - 0.16f)},
                          {X(80) + X(78) * std::cos(A), X(80) + X(78) * std::sin(A)},
                          {X(80) + X(46) * std::cos(A + 0.16f), X(80) + X(46) * std::sin(A + 0.16f)}};
      C.Polygon(Ray, k % 2 ? Hex(0xFF8A00) : Hex(0xFFD000));
    }
    C.CircleRadial(X(80), X(80), X(50), Hex(0xFFFFA0), Hex(0xFF9A00), -0.3f, -0.3f);
    art::Bold().Text(C, "SONNE", X(80), X(82), X(24), Hex(0x8A2A00), 0.5f, X(90));
    return C;
  }
  RGBA Col = AmountColor(Code);
  std::string T = AmountText(Code);
  // Two-character amounts such as "80" get the taller type; longer ones such as "1,20" start
  // smaller and are narrowed to 152 of the 160 units if still too wide.
  float H = T.size() > 2 ? X(86) : X(104);
  art::Bold().OutlinedText(C, T, X(80), X(82), H, Col, Hex(0xFFFFFF), X(5), 0.5f, X(152));
  return C;
}

Canvas SevenSegment(int Digit, int W, int H, RGBA On) {
  Canvas C(W, H);
  static const int Segs[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // A digit outside 0 to 9 gives an empty mask, so all segments are drawn unlit; this serves as a
  // blank.
  int Mask = Digit >= 0 && Digit <= 9 ? Segs[Digit] : 0;
  float Fw = float(W), Fh = float(H);
  float T = Fw * 0.13f;                 // segment thickness
  float L = Fw * 0.18f, R = Fw * 0.82f;  // horizontal extent
  float Top = Fh * 0.1f, Mid = Fh * 0.5f, Bot = Fh * 0.9f;
  float Sk = Fw * 0.06f; // slant
  // Slants the digit about its middle line: the top moves right by Sk, the bottom left by the same
  // amount. At W = 100 that is 6 pixels each way.
  auto Sl = [&](float X, float Y) { return Pt{X + Sk * (Mid - Y) / (Mid - Top), Y}; };
  // Draws a stroke as a six-cornered bar of thickness T with pointed ends. The tips stop 0.3 x G
  // short of A and B, so strokes meeting at a corner keep a gap: at W = 100, T is 13, G is 7.8 and
  // the tip stands back 2.34 pixels. A and B must differ, as their distance is a divisor.
  auto Seg = [&](Pt A, Pt B, RGBA Col) {
    float Dx = B.X - A.X, Dy = B.Y - A.Y, Len = std::hypot(Dx, Dy);
    float Ux = Dx / Len, Uy = Dy / Len, Nx = -Uy * T / 2, Ny = Ux * T / 2;
    float G = T * 0.6f;
    std::vector<Pt> P{{A.X + Ux * G * 0.3f, A.Y + Uy * G * 0.3f},
                      {A.X + Ux * G + Nx, A.Y + Uy * G + Ny},
                      {B.X - Ux * G + Nx, B.Y - Uy * G + Ny},
                      {B.X - Ux * G * 0.3f, B.Y - Uy * G * 0.3f},
                      {B.X - Ux * G - Nx, B.Y - Uy * G - Ny},
                      {A.X + Ux * G - Nx, A.Y + Uy * G - Ny}};
    C.Polygon(P, Col);
  };
  Pt A0 = Sl(L, Top), A1 = Sl(R, Top), B0 = Sl(L, Mid), B1 = Sl(R, Mid), C0 = Sl(L, Bot), C1 = Sl(R, Bot);
  // Row s is the stroke switched by bit s of the mask, so this order and Segs must change
  // together. Digit 1 has mask 0x06, bits 1 and 2, which light the two right-hand strokes.
  Pt Ends[7][2] = {{A0, A1}, {A1, B1}, {B1, C1}, {C0, C1}, {B0, C0}, {A0, B0}, {B0, B1}};
  RGBA Off = art::Mix(Hex(0x1A0505), On, 0.12f);
  for (int s = 0; s < 7; ++s)
    if (!(Mask & (1 << s))) Seg(Ends[s][0], Ends[s][1], Off);
  // The glows come after the unlit strokes, so light falls on them, and before the lit ones, so
  // the lit colour is not changed by overlapping glows.
  for (int s = 0; s < 7; ++s)
    if (Mask & (1 << s)) {
      Pt Mp{(Ends[s][0].X + Ends[s][1].X) / 2, (Ends[s][0].Y + Ends[s][1].Y) / 2};
      C.Glow(Mp.X, Mp.Y, Fw * 0.45f, On, 0.25f);
    }
  for (int s = 0; s < 7; ++s)
    if (Mask & (1 << s)) Seg(Ends[s][0], Ends[s][1], art::Mix(On, Hex(0xFFFFFF), 0.35f));
  return C;
}

Canvas Key(const std::string &Label, RGBA Color, bool Lit, float Aspect, int Height, const std::string &Small) {
  int W = int(std::lround(float(Height) * Aspect));
  Canvas C(W, Height, Hex(0x101010));
  // Borders and corner radii derive from the height, so keys of different widths share the same
  // frame. At Height 100, E is 6 and the two inner plates are inset by 3 and 9.6 pixels.
  float Fw = float(W), Fh = float(Height), E = Fh * 0.06f;
  RGBA Face = Lit ? art::Mix(Color, Hex(0xFFFFFF), 0.35f) : art::Scale(Color, 0.38f);
  RGBA Edge = Lit ? Color : art::Scale(Color, 0.22f);
  C.RoundRect(0, 0, Fw, Fh, Fh * 0.12f, Hex(0x2A2A2A));
  C.RoundRectV(E * 0.5f, E * 0.5f, Fw - E * 0.5f, Fh - E * 0.5f, Fh * 0.1f, art::Scale(Edge, 1.2f), art::Scale(Edge, 0.7f));
  C.RoundRectV(E * 1.6f, E * 1.6f, Fw - E * 1.6f, Fh - E * 1.6f, Fh * 0.08f, Face, art::Mix(Face, Edge, 0.5f));
  // The glow must precede the text, or it would lighten the ink as well.
  if (Lit) C.Glow(Fw / 2, Fh * 0.45f, std::max(Fw, Fh) * 0.6f, Hex(0xFFFFFF), 0.35f);
  RGBA Ink = Lit ? art::Scale(Color, 0.25f) : art::Scale(Color, 0.12f);
  if (!Lit) Ink = art::Mix(Ink, Hex(0x000000), 0.3f);
  // A second line makes the label smaller and lifts it from the middle to 0.42 of the height to
  // make room below.
  float Th = Fh * (Small.empty() ? 0.3f : 0.26f);
  art::Bold().Text(C, Label, Fw / 2, Small.empty() ? Fh / 2 : Fh * 0.42f, Th, Ink, 0.5f, Fw * 0.8f);
  if (!Small.empty()) art::Condensed().Text(C, Small, Fw / 2, Fh * 0.7f, Fh * 0.16f, Ink, 0.5f, Fw * 0.8f);
  C.Ellipse(Fw * 0.5f, Fh * 0.2f, Fw * 0.32f, Fh * 0.06f, Hex(0xFFFFFF, Lit ? 0.35f : 0.12f));
  return C;
}

Canvas ArrowKey(RGBA Color, bool Lit, int Size) {
  // The aspect of 1 makes the key Size pixels square, so F serves both axes; the empty label
  // leaves the face free for the arrow.
  Canvas C = Key("", Color, Lit, 1, Size);
  float F = float(Size);
  RGBA Ink = Lit ? art::Scale(Color, 0.2f) : art::Scale(Color, 0.1f);
  C.Polygon({{F * 0.5f, F * 0.2f}, {F * 0.8f, F * 0.55f}, {F * 0.62f, F * 0.55f}, {F * 0.62f, F * 0.8f},
             {F * 0.38f, F * 0.8f}, {F * 0.38f, F * 0.55f}, {F * 0.2f, F * 0.55f}},
            Ink);
  return C;
}

Canvas Lamp(const std::string &Label, RGBA Color, bool Lit, float Aspect, bool Round, int Height, const std::string &Small) {
  int W = int(std::lround(float(Height) * Aspect));
  Canvas C(W, Height, Hex(0x0A0A0A));
  float Fw = float(W), Fh = float(Height);
  RGBA Face = Lit ? art::Mix(Color, Hex(0xFFFFFF), 0.45f) : art::Scale(Color, 0.3f);
  RGBA Rim = Lit ? Color : art::Scale(Color, 0.18f);
  if (Round) {
    // The shorter side sets the radius, so the lamp fits whatever the aspect.
    float R = std::min(Fw, Fh) / 2;
    C.Circle(Fw / 2, Fh / 2, R, Hex(0x303030));
    C.CircleRadial(Fw / 2, Fh / 2, R * 0.9f, Face, Rim, -0.2f, -0.25f);
  } else {
    C.RoundRect(0, 0, Fw, Fh, Fh * 0.12f, Hex(0x303030));
    C.RoundRectV(Fh * 0.07f, Fh * 0.07f, Fw - Fh * 0.07f, Fh - Fh * 0.07f, Fh * 0.08f, Face, art::Mix(Face, Rim, 0.6f));
  }
  if (Lit) C.Glow(Fw / 2, Fh / 2, std::max(Fw, Fh) * 0.55f, Hex(0xFFFFFF), 0.45f);
  // Unlike on a key, the unlit label is brighter than its face (about 0.44 of the colour against
  // 0.3), which keeps it legible on a dark lamp.
  RGBA Ink = Lit ? art::Scale(Color, 0.2f) : art::Mix(art::Scale(Color, 0.55f), Hex(0x000000), 0.2f);
  float Th = Fh * (Small.empty() ? 0.46f : 0.4f);
  float Mw = Round ? Fw * 0.72f : Fw * 0.86f;
  art::Bold().Text(C, Label, Fw / 2, Small.empty() ? Fh / 2 : Fh * 0.4f, Th, Ink, 0.5f, Mw);
  if (!Small.empty()) art::Condensed().Text(C, Small, Fw / 2, Fh * 0.76f, Fh * 0.2f, Ink, 0.5f, Mw);
  return C;
}

Canvas Coin(const std::string &Value, const std::string &Unit, bool Gold, int Size) {
  Canvas C(Size, Size, Hex(0x000000, 0));
  float F = float(Size);
  RGBA Hi = Gold ? Hex(0xFFE9A0) : Hex(0xF4F4F4), Lo = Gold ? Hex(0xA8741A) : Hex(0x8A8A90);
  // Fills the corners too, so the result is an opaque square with the coin's disc touching its
  // sides, not a round cut-out.
  C.Fill(Gold ? Hex(0x8A5A10) : Hex(0x6A6A70));
  C.CircleRadial(F / 2, F / 2, F * 0.5f, Hi, Lo, -0.3f, -0.35f);
  C.Ring(F / 2, F / 2, F * 0.4f, F * 0.43f, art::Scale(Lo, 0.8f));
  RGBA Ink = Gold ? Hex(0x6A3A00) : Hex(0x3A3A40);
  art::Serif().Text(C, Value, F / 2, F * 0.44f, F * 0.36f, Ink, 0.5f, F * 0.62f);
  art::Bold().Text(C, Unit, F / 2, F * 0.72f, F * 0.13f, Ink, 0.5f, F * 0.5f);
  return C;
}

Canvas Wood(int W, int H, RGBA Light, RGBA Dark) {
  Canvas C(W, H);
  // Grain along y: fine lines of varying darkness, gently bent, with a
  // few broader streaks.
  auto Hash = [](int N) {
    // The product wraps in unsigned arithmetic, which is well defined, also for the negative line
    // numbers that occur at the left edge. Equal N gives an equal value from 0 to 1, so the grain
    // is the same on each run.
    uint32_t H = uint32_t(N) * 2654435761u;
    H ^= H >> 15;
    H *= 2246822519u;
    H ^= H >> 13;
    return float(H & 0xFFFF) / 65535.0f;
  };
  C.Map([&](int X, int Y, const RGBA &) {
    float Fx = float(X) / float(W), Fy = float(Y) / float(H);
    float Bend = 0.012f * std::sin(Fy * 9 + Fx * 4) + 0.004f * std::sin(Fy * 37);
    float P = (Fx + Bend) * 140;
    int I = int(std::floor(P));
    float T = P - float(I);
    float Line = Hash(I) * (1 - T) + Hash(I + 1) * T;
    float Streak = 0.5f + 0.5f * std::sin((Fx + Bend * 3) * 23 + Hash(int(Fx * 7)) * 6);
    // The weights add up to 1, so G stays within 0 to 1 and the mix between 0.25 and 0.85, never
    // reaching pure Dark or Light.
    float G = 0.45f * Line + 0.35f * Streak + 0.2f * (0.5f + 0.5f * std::sin(P * 3.1f));
    RGBA R = art::Mix(Dark, Light, 0.25f + 0.6f * G);
    R.A = 1;
    return R;
  });
  return C;
}

// Draws a tile with two by two figures. Shapes are sized from W on both axes, so they keep their
// form when H differs, but below H = 0.6 x W the two rows would overlap. The diamonds centred on
// the left and right edges are cut in half there and join up when tiles are laid side by side.
Canvas Damask(int W, int H, RGBA Ground, RGBA Figure) {
  Canvas C(W, H, Ground);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      float Cx = (float(i) + 0.5f) * float(W) / 2, Cy = (float(j) + 0.5f) * float(H) / 2;
      float S = float(W) / 8;
      C.Ellipse(Cx, Cy, S * 0.55f, S * 1.2f, Figure);
      // Painting the ground colour over the figure hollows it out to a ring, so this has to stand
      // between the outer ellipse and the centre dot.
      C.Ellipse(Cx, Cy, S * 0.35f, S * 0.9f, Ground);
      C.Circle(Cx, Cy, S * 0.22f, Figure);
      for (float Side : {-1.0f, 1.0f}) C.Ellipse(Cx + Side * S * 0.9f, Cy, S * 0.3f, S * 0.55f, Figure);
    }
  // Offset diamonds between the figures (the tile repeats at its edges).
  for (float Cx : {0.0f, float(W)})
    for (float Cy : {0.0f, float(H) / 2, float(H)}) C.Polygon({{Cx, Cy - 10}, {Cx + 10, Cy}, {Cx, Cy + 10}, {Cx - 10, Cy}}, Figure);
  return C;
}

} // namespace artsym
