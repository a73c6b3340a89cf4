/*
 * Draws pictures in floating-point RGBA with straight (not premultiplied) alpha and encodes them
 * as PNG through the stb libraries. Most shapes are distance functions, negative inside, that
 * Canvas::Shape turns into edge coverage; the pixels then reach the canvas through Blend, which
 * paints over, or Add, which adds light, and both obey the clip. Shape coordinates are in units
 * that Units maps to pixels, while the clip and masks are in pixels. Text comes from DejaVu fonts,
 * either as a small canvas that Draw transforms or as a coverage Mask to be widened, blurred,
 * painted or glowed.
 */
#include "art_canvas.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace art {

namespace {
float Clamp01(float V) { return V < 0 ? 0 : (V > 1 ? 1 : V); }
const float Pi = 3.14159265358979f;
} // namespace

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 1, green 128/255 = 0.502 and blue 0.
RGBA Hex(uint32_t Rgb, float A) {
  RGBA C;
  C.R = float((Rgb >> 16) & 0xFF) / 255.0f;
  C.G = float((Rgb >> 8) & 0xFF) / 255.0f;
  C.B = float(Rgb & 0xFF) / 255.0f;
  C.A = A;
  return C;
}

// T is not clamped here, so the gradients clamp it before they call. Alpha is mixed like the
// colours.
RGBA Mix(const RGBA &X, const RGBA &Y, float T) {
  RGBA C;
  C.R = X.R + (Y.R - X.R) * T;
  C.G = X.G + (Y.G - X.G) * T;
  C.B = X.B + (Y.B - X.B) * T;
  C.A = X.A + (Y.A - X.A) * T;
  return C;
}

// A factor above 1 brightens until a channel reaches 1; alpha is kept.
RGBA Scale(const RGBA &C, float F) {
  RGBA D = C;
  D.R = Clamp01(C.R * F), D.G = Clamp01(C.G * F), D.B = Clamp01(C.B * F);
  return D;
}

Canvas::Canvas(int Width, int Height, RGBA Fill) : W(Width), H(Height), Px(size_t(Width) * size_t(Height), Fill) {
  NoClip();
}

// Whole pixels, with X1 and Y1 exclusive. Cutting to the canvas keeps the pixel loops in bounds,
// and a rectangle wholly outside leaves an empty range that they skip. A new clip replaces the old
// one instead of narrowing it.
void Canvas::Clip(int X0, int Y0, int X1, int Y1) {
  Cx0 = std::max(0, X0), Cy0 = std::max(0, Y0), Cx1 = std::min(W, X1), Cy1 = std::min(H, Y1);
}

void Canvas::NoClip() { Cx0 = 0, Cy0 = 0, Cx1 = W, Cy1 = H; }

// Pixels per unit on each axis. Both must be above zero, because Shape, Glow and Paint divide by
// them.
void Canvas::Units(float X, float Y) { Ux = X, Uy = Y; }

// Bilinear lookup in pixel coordinates where pixel n has its centre at n + 0.5: X = 2.5 gives Fx =
// 2 and Tx = 0, so pixel 2 alone. Positions outside repeat the border pixels.
RGBA Canvas::Sample(float X, float Y) const {
  float Fx = X - 0.5f, Fy = Y - 0.5f;
  int X0 = int(std::floor(Fx)), Y0 = int(std::floor(Fy));
  float Tx = Fx - float(X0), Ty = Fy - float(Y0);
  auto Get = [&](int Xi, int Yi) -> const RGBA & {
    Xi = std::min(std::max(Xi, 0), W - 1);
    Yi = std::min(std::max(Yi, 0), H - 1);
    return At(Xi, Yi);
  };
  const RGBA &A = Get(X0, Y0), &B = Get(X0 + 1, Y0), &C = Get(X0, Y0 + 1), &D = Get(X0 + 1, Y0 + 1);
  // Colours weighted by alpha so that transparent edges do not darken.
  float Wa = (1 - Tx) * (1 - Ty) * A.A, Wb = Tx * (1 - Ty) * B.A, Wc = (1 - Tx) * Ty * C.A, Wd = Tx * Ty * D.A;
  // Halfway between an opaque red and a transparent green pixel the weights are 0.5 and 0, so the
  // result is pure red at alpha 0.5.
  float Sum = Wa + Wb + Wc + Wd;
  RGBA R;
  R.A = (1 - Tx) * (1 - Ty) * A.A + Tx * (1 - Ty) * B.A + (1 - Tx) * Ty * C.A + Tx * Ty * D.A;
  // Four transparent pixels have no weight to divide by, so the colour is then left at its initial
  // value.
  if (Sum > 1e-6f) {
    R.R = (Wa * A.R + Wb * B.R + Wc * C.R + Wd * D.R) / Sum;
    R.G = (Wa * A.G + Wb * B.G + Wc * C.G + Wd * D.G) / Sum;
    R.B = (Wa * A.B + Wb * B.B + Wc * C.B + Wd * D.B) / Sum;
  }
  return R;
}

// Source-over for straight alpha; the division by Out takes the alpha back out of the colour.
// White at 0.5 over opaque black gives grey 0.5 at alpha 1; over a transparent pixel it gives
// white at alpha 0.5. The clip test lets callers pass pixels outside the canvas.
void Canvas::Blend(int X, int Y, const RGBA &C, float Coverage) {
  if (X < Cx0 || Y < Cy0 || X >= Cx1 || Y >= Cy1) return;
  float A = Clamp01(C.A * Coverage);
  if (A <= 0) return;
  RGBA &D = At(X, Y);
  float Out = A + D.A * (1 - A);
  if (Out <= 1e-6f) return;
  D.R = (C.R * A + D.R * D.A * (1 - A)) / Out;
  D.G = (C.G * A + D.G * D.A * (1 - A)) / Out;
  D.B = (C.B * A + D.B * D.A * (1 - A)) / Out;
  D.A = Out;
}

// Alpha is left as it is, so light added to a fully transparent pixel does not show. C.A has no
// effect either; Amount alone sets the strength.
void Canvas::Add(int X, int Y, const RGBA &C, float Amount) {
  if (X < Cx0 || Y < Cy0 || X >= Cx1 || Y >= Cy1 || Amount <= 0) return;
  RGBA &D = At(X, Y);
  D.R = Clamp01(D.R + C.R * Amount);
  D.G = Clamp01(D.G + C.G * Amount);
  D.B = Clamp01(D.B + C.B * Amount);
}

// Dist gives the signed distance to the edge in units, and the box must enclose the shape or it is
// cut off. The extra pixel around the box leaves room for the soft edge, which reaches half a
// pixel beyond the outline.
void Canvas::Shape(float X0, float Y0, float X1, float Y1, const std::function<float(float, float)> &Dist,
                   const std::function<RGBA(float, float)> &Color) {
  int Xa = std::max(Cx0, int(std::floor(X0 * Ux)) - 1), Ya = std::max(Cy0, int(std::floor(Y0 * Uy)) - 1);
  int Xb = std::min(Cx1, int(std::ceil(X1 * Ux)) + 1), Yb = std::min(Cy1, int(std::ceil(Y1 * Uy)) + 1);
  // An average, so with unequal units the edge is a little wider than a pixel on one axis and
  // narrower on the other.
  const float Aa = (Ux + Uy) / 2; // pixels per unit for the smooth edge
  for (int y = Ya; y < Yb; ++y)
    for (int x = Xa; x < Xb; ++x) {
      float Px0 = (float(x) + 0.5f) / Ux, Py0 = (float(y) + 0.5f) / Uy;
      // A pixel centre on the outline is half covered, and one half a pixel outside gets nothing:
      // at 2 pixels per unit a distance of 0.25 gives 0.5 - 0.5 = 0.
      float Cover = Clamp01(0.5f - Dist(Px0, Py0) * Aa);
      if (Cover > 0) Blend(x, y, Color(Px0, Py0), Cover);
    }
}

void Canvas::Shape(float X0, float Y0, float X1, float Y1, const std::function<float(float, float)> &Dist, RGBA C) {
  Shape(X0, Y0, X1, Y1, Dist, [C](float, float) { return C; });
}

// Overwrites colour and alpha without blending, but only within the clip.
void Canvas::Fill(RGBA C) {
  for (int y = Cy0; y < Cy1; ++y)
    for (int x = Cx0; x < Cx1; ++x) At(x, y) = C;
}

// Symmetry folds the point into one quadrant, where it is measured against the rectangle shrunk by
// R. For a 10 x 10 square with R = 2, the point (10, 5) gives Dx = 2 and Dy = -3, so 2 + 0 - 2 =
// 0: on the edge. The corner (10, 10) gives 2.83 - 2 = 0.83, outside.
float DistRoundRect(float X, float Y, float X0, float Y0, float X1, float Y1, float R) {
  float Cx = (X0 + X1) / 2, Cy = (Y0 + Y1) / 2;
  float Hx = (X1 - X0) / 2 - R, Hy = (Y1 - Y0) / 2 - R;
  float Dx = std::fabs(X - Cx) - Hx, Dy = std::fabs(Y - Cy) - Hy;
  float Ox = std::max(Dx, 0.0f), Oy = std::max(Dy, 0.0f);
  return std::sqrt(Ox * Ox + Oy * Oy) + std::min(std::max(Dx, Dy), 0.0f) - R;
}

float DistSegment(float X, float Y, float X0, float Y0, float X1, float Y1) {
  float Dx = X1 - X0, Dy = Y1 - Y0;
  float L = Dx * Dx + Dy * Dy;
  // Position of the nearest point along the segment, clamped to its ends. With both ends equal L
  // is 0, and the result is the distance to that point.
  float T = L > 0 ? ((X - X0) * Dx + (Y - Y0) * Dy) / L : 0;
  T = Clamp01(T);
  float Ex = X - (X0 + T * Dx), Ey = Y - (Y0 + T * Dy);
  return std::sqrt(Ex * Ex + Ey * Ey);
}

float DistCircle(float X, float Y, float Cx, float Cy, float R) { return std::hypot(X - Cx, Y - Cy) - R; }

// An estimate, the value divided by its slope, that is exact on the axes: for radii 4 and 2 the
// point (6, 0) has K = 1.5 and G = 0.375, giving 2. The slope vanishes at the centre, so the
// shorter radius is returned there.
float DistEllipse(float X, float Y, float Cx, float Cy, float Rx, float Ry) {
  const float Dx = (X - Cx) / Rx, Dy = (Y - Cy) / Ry;
  const float K = std::sqrt(Dx * Dx + Dy * Dy);
  const float G = std::sqrt(Dx * Dx / (Rx * Rx) + Dy * Dy / (Ry * Ry));
  return G > 1e-6f ? (K - 1) * K / G : -std::min(Rx, Ry);
}

// Distance to the nearest edge, negative when the point is inside by the even-odd rule. j starts
// at the last point, so the outline closes itself.
float DistPolygon(float X, float Y, const std::vector<Pt> &P) {
  float D = 1e9f;
  bool Inside = false;
  for (size_t i = 0, j = P.size() - 1; i < P.size(); j = i++) {
    D = std::min(D, DistSegment(X, Y, P[j].X, P[j].Y, P[i].X, P[i].Y));
    // Comparing with > on one side only counts a vertex shared by two edges once, and it skips
    // horizontal edges, whose height would be a zero divisor.
    if ((P[i].Y > Y) != (P[j].Y > Y) && X < (P[j].X - P[i].X) * (Y - P[i].Y) / (P[j].Y - P[i].Y) + P[i].X)
      Inside = !Inside;
  }
  return Inside ? -D : D;
}

void Canvas::Rect(float X0, float Y0, float X1, float Y1, RGBA C) {
  Shape(X0, Y0, X1, Y1, [=](float X, float Y) { return DistRoundRect(X, Y, X0, Y0, X1, Y1, 0); }, C);
}

void Canvas::RoundRect(float X0, float Y0, float X1, float Y1, float R, RGBA C) {
  Shape(X0, Y0, X1, Y1, [=](float X, float Y) { return DistRoundRect(X, Y, X0, Y0, X1, Y1, R); }, C);
}

void Canvas::RoundRectV(float X0, float Y0, float X1, float Y1, float R, RGBA Top, RGBA Bottom) {
  // The gradient's height counts as at least 1 unit, which avoids dividing by zero; a shape half a
  // unit high therefore gets only halfway to Bottom.
  Shape(
      X0, Y0, X1, Y1, [=](float X, float Y) { return DistRoundRect(X, Y, X0, Y0, X1, Y1, R); },
      [=](float, float Y) { return Mix(Top, Bottom, Clamp01((Y - Y0) / std::max(1.0f, Y1 - Y0))); });
}

void Canvas::Circle(float Cx, float Cy, float R, RGBA C) {
  Shape(Cx - R, Cy - R, Cx + R, Cy + R, [=](float X, float Y) { return std::hypot(X - Cx, Y - Cy) - R; }, C);
}

void Canvas::CircleRadial(float Cx, float Cy, float R, RGBA Centre, RGBA Edge, float Fx, float Fy) {
  // (Fx, Fy): the bright spot as a fraction of R from the centre.
  Shape(
      Cx - R, Cy - R, Cx + R, Cy + R, [=](float X, float Y) { return std::hypot(X - Cx, Y - Cy) - R; },
      [=](float X, float Y) {
        // The divisor is the distance from the bright spot to the farthest rim point, so only that
        // point reaches Edge fully. With R = 10 and the spot at (-0.3, -0.4) it is 15; the nearest
        // rim point, 5 away, is one third of the way.
        float D = std::hypot(X - (Cx + Fx * R), Y - (Cy + Fy * R)) / (R * (1 + std::hypot(Fx, Fy)));
        return Mix(Centre, Edge, Clamp01(D));
      });
}

void Canvas::Ring(float Cx, float Cy, float R0, float R1, RGBA C) {
  Shape(Cx - R1, Cy - R1, Cx + R1, Cy + R1,
        [=](float X, float Y) {
          float D = std::hypot(X - Cx, Y - Cy);
          // Negative only between the two radii: for 4 and 6 a point at 5 gives max(-1, -1) = -1.
          return std::max(R0 - D, D - R1);
        },
        C);
}

void Canvas::Ellipse(float Cx, float Cy, float Rx, float Ry, RGBA C) {
  Shape(Cx - Rx, Cy - Ry, Cx + Rx, Cy + Ry,
        [=](float X, float Y) {
          float Nx = (X - Cx) / Rx, Ny = (Y - Cy) / Ry;
          float K = std::sqrt(Nx * Nx + Ny * Ny);
          // A simpler measure than DistEllipse that is too small along the longer axis: for radii
          // 4 and 2 the point (6, 0) gives 1, not 2. The outline is the same, but the edge is
          // softer there.
          return (K - 1) * std::min(Rx, Ry);
        },
        C);
}

void Canvas::Polygon(const std::vector<Pt> &P, RGBA C) {
  if (P.size() < 3) return;
  float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
  for (const Pt &Q : P) X0 = std::min(X0, Q.X), Y0 = std::min(Y0, Q.Y), X1 = std::max(X1, Q.X), Y1 = std::max(Y1, Q.Y);
  // P can be captured by reference because Shape finishes calling the function before it returns.
  Shape(X0, Y0, X1, Y1, [&P](float X, float Y) { return DistPolygon(X, Y, P); }, C);
}

// Measuring from the segment rounds the ends, and a line of no length becomes a dot.
void Canvas::Line(float X0, float Y0, float X1, float Y1, float Width, RGBA C) {
  float R = Width / 2;
  Shape(std::min(X0, X1) - R, std::min(Y0, Y1) - R, std::max(X0, X1) + R, std::max(Y0, Y1) + R,
        [=](float X, float Y) { return DistSegment(X, Y, X0, Y0, X1, Y1) - R; }, C);
}

void Canvas::VGradient(float X0, float Y0, float X1, float Y1, RGBA Top, RGBA Bottom) {
  Shape(
      X0, Y0, X1, Y1, [=](float X, float Y) { return DistRoundRect(X, Y, X0, Y0, X1, Y1, 0); },
      [=](float, float Y) { return Mix(Top, Bottom, Clamp01((Y - Y0) / std::max(1.0f, Y1 - Y0))); });
}

void Canvas::HGradient(float X0, float Y0, float X1, float Y1, RGBA Left, RGBA Right) {
  Shape(
      X0, Y0, X1, Y1, [=](float X, float Y) { return DistRoundRect(X, Y, X0, Y0, X1, Y1, 0); },
      [=](float X, float) { return Mix(Left, Right, Clamp01((X - X0) / std::max(1.0f, X1 - X0))); });
}

// The falloff is squared: half of R away a quarter of Strength is added, and nothing at R, so no
// edge smoothing is needed.
void Canvas::Glow(float Cx, float Cy, float R, RGBA C, float Strength) {
  int Xa = std::max(Cx0, int((Cx - R) * Ux)), Xb = std::min(Cx1, int((Cx + R) * Ux) + 1);
  int Ya = std::max(Cy0, int((Cy - R) * Uy)), Yb = std::min(Cy1, int((Cy + R) * Uy) + 1);
  for (int y = Ya; y < Yb; ++y)
    for (int x = Xa; x < Xb; ++x) {
      float D = std::hypot((float(x) + 0.5f) / Ux - Cx, (float(y) + 0.5f) / Uy - Cy) / R;
      if (D < 1) Add(x, y, C, Strength * (1 - D) * (1 - D));
    }
}

// Ten points 36 degrees apart alternate between R and R * Inner. Y grows downwards, so the quarter
// turn back puts the first tip at the top when Turn is 0.
void Canvas::Star(float Cx, float Cy, float R, float Inner, float Turn, RGBA C) {
  std::vector<Pt> P;
  for (int k = 0; k < 10; ++k) {
    float A = Turn - Pi / 2 + float(k) * Pi / 5;
    float Rk = (k % 2 == 0) ? R : R * Inner;
    P.push_back({Cx + Rk * std::cos(A), Cy + Rk * std::sin(A)});
  }
  Polygon(P, C);
}

// O is where the source's top left corner lands; Ex and Ey are the steps on this canvas, in its
// units, for one source pixel to the right and one down. They may rotate, skew or mirror.
void Canvas::Draw(const Canvas &Src, Pt O, Pt Ex, Pt Ey, float Opacity) {
  O = {O.X * Ux, O.Y * Uy}, Ex = {Ex.X * Ux, Ex.Y * Uy}, Ey = {Ey.X * Ux, Ey.Y * Uy};
  float Det = Ex.X * Ey.Y - Ex.Y * Ey.X;
  // Parallel or zero steps flatten the picture to a line and cannot be inverted.
  if (std::fabs(Det) < 1e-9f) return;
  float Sw = float(Src.W), Sh = float(Src.H);
  Pt Corner[4] = {O,
                  {O.X + Ex.X * Sw, O.Y + Ex.Y * Sw},
                  {O.X + Ey.X * Sh, O.Y + Ey.Y * Sh},
                  {O.X + Ex.X * Sw + Ey.X * Sh, O.Y + Ex.Y * Sw + Ey.Y * Sh}};
  float X0 = 1e9f, Y0 = 1e9f, X1 = -1e9f, Y1 = -1e9f;
  for (const Pt &Q : Corner) X0 = std::min(X0, Q.X), Y0 = std::min(Y0, Q.Y), X1 = std::max(X1, Q.X), Y1 = std::max(Y1, Q.Y);
  int Xa = std::max(Cx0, int(std::floor(X0))), Xb = std::min(Cx1, int(std::ceil(X1)));
  int Ya = std::max(Cy0, int(std::floor(Y0))), Yb = std::min(Cy1, int(std::ceil(Y1)));
  for (int y = Ya; y < Yb; ++y)
    for (int x = Xa; x < Xb; ++x) {
      float Dx = float(x) + 0.5f - O.X, Dy = float(y) + 0.5f - O.Y;
      // Each target pixel is mapped back into the source, which leaves no holes when enlarging.
      // With Ex = (2, 0) and Ey = (0, 2) the offset (6, 4) gives U = 12 / 4 = 3 and V = 8 / 4 = 2.
      float U = (Dx * Ey.Y - Dy * Ey.X) / Det, V = (Ex.X * Dy - Ex.Y * Dx) / Det;
      if (U < -0.5f || V < -0.5f || U > Sw + 0.5f || V > Sh + 0.5f) continue;
      RGBA S = Src.Sample(U, V);
      // Fade the outermost half pixel so that edges stay smooth.
      float Edge = Clamp01(std::min(std::min(U + 0.5f, Sw + 0.5f - U), std::min(V + 0.5f, Sh + 0.5f - V)));
      Blend(x, y, S, Opacity * Edge);
    }
}

void Canvas::DrawInto(const Canvas &Src, float X0, float Y0, float X1, float Y1, float Opacity) {
  Draw(Src, {X0, Y0}, {(X1 - X0) / float(Src.W), 0}, {0, (Y1 - Y0) / float(Src.H)}, Opacity);
}

// Takes canvas pixels, not mask indices; everything outside the mask's box counts as uncovered.
float Mask::At(int X, int Y) const {
  X -= X0, Y -= Y0;
  return X < 0 || Y < 0 || X >= W || Y >= H ? 0.f : V[size_t(Y) * size_t(W) + size_t(X)];
}

// Three box blurs in a row come close to a Gaussian, and running sums keep the cost independent of
// R. The mask does not grow although coverage spreads up to 3 * R pixels, so its margin must allow
// for that.
void Blur(Mask &M, int R) {
  if (R < 1 || M.W == 0) return;
  std::vector<float> T(M.V.size());
  const size_t W = size_t(M.W);
  for (int Pass = 0; Pass < 3; ++Pass) {
    for (int y = 0; y < M.H; ++y) {
      const float *Src = &M.V[size_t(y) * W];
      float *Dst = &T[size_t(y) * W];
      float Sum = 0;
      for (int x = -R; x <= R; ++x)
        Sum += x >= 0 && x < M.W ? Src[x] : 0;
      for (int x = 0; x < M.W; ++x) {
        // The divisor stays 2 * R + 1 at the borders too, as the pixels beyond them count as 0.
        // Moving on by one pixel then drops the leftmost value and takes in the next on the right.
        Dst[x] = Sum / float(2 * R + 1);
        const int Out = x - R, In = x + R + 1;
        if (Out >= 0) Sum -= Src[Out];
        if (In < M.W) Sum += Src[In];
      }
    }
    for (int x = 0; x < M.W; ++x) {
      float Sum = 0;
      for (int y = -R; y <= R; ++y)
        Sum += y >= 0 && y < M.H ? T[size_t(y) * W + size_t(x)] : 0;
      for (int y = 0; y < M.H; ++y) {
        M.V[size_t(y) * W + size_t(x)] = Sum / float(2 * R + 1);
        const int Out = y - R, In = y + R + 1;
        if (Out >= 0) Sum -= T[size_t(Out) * W + size_t(x)];
        if (In < M.H) Sum += T[size_t(In) * W + size_t(x)];
      }
    }
  }
}

// Each pixel takes the highest coverage within a disc of radius R. The added R in the test rounds
// the disc out: R = 1 takes the diagonals (2 <= 2), R = 2 takes (2, 1) but not (2, 2). The box
// stays the same, so growth past it is lost.
Mask Widen(const Mask &M, int R) {
  Mask O = M;
  for (int y = 0; y < M.H; ++y)
    for (int x = 0; x < M.W; ++x) {
      float V = 0;
      for (int oy = -R; oy <= R && V < 1; ++oy)
        for (int ox = -R; ox <= R; ++ox)
          if (ox * ox + oy * oy <= R * R + R) V = std::max(V, M.At(M.X0 + x + ox, M.Y0 + y + oy));
      O.V[size_t(y) * size_t(M.W) + size_t(x)] = V;
    }
  return O;
}

void Canvas::Paint(const Mask &M, const std::function<RGBA(float)> &ColourAt, float Opacity) {
  for (int y = 0; y < M.H; ++y) {
    const int Ty = M.Y0 + y;
    if (Ty < Cy0 || Ty >= Cy1) continue;
    // The colour is asked for once per row, at the row's centre in units, so it can vary only from
    // top to bottom.
    const RGBA C = ColourAt((float(Ty) + 0.5f) / Uy);
    for (int x = 0; x < M.W; ++x) {
      const float V = M.V[size_t(y) * size_t(M.W) + size_t(x)] * Opacity;
      // An Opacity above 1 hardens soft coverage: 0.4 * 3 is capped at 1. Blend handles the clip
      // on the left and right.
      if (V > 0) Blend(M.X0 + x, Ty, C, std::min(1.f, V));
    }
  }
}

void Canvas::Paint(const Mask &M, RGBA C, float Opacity) {
  Paint(
      M, [C](float) { return C; }, Opacity);
}

void Canvas::Glow(const Mask &M, RGBA C, float Strength) {
  for (int y = 0; y < M.H; ++y)
    for (int x = 0; x < M.W; ++x)
      Add(M.X0 + x, M.Y0 + y, C, M.V[size_t(y) * size_t(M.W) + size_t(x)] * Strength);
}

// Covers the whole canvas and ignores the clip. Pixels change in place, row by row, so F must not
// rely on reading its neighbours from the same canvas.
void Canvas::Map(const std::function<RGBA(int, int, const RGBA &)> &F) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) At(x, y) = F(x, y, At(x, y));
}

// Averages blocks of 2 x 2; an odd last row or column is dropped, so 5 pixels become 2. Clip and
// units are not carried over.
Canvas Canvas::Half() const {
  Canvas C(W / 2, H / 2);
  for (int y = 0; y < C.H; ++y)
    for (int x = 0; x < C.W; ++x) {
      const RGBA *Q[4] = {&At(2 * x, 2 * y), &At(2 * x + 1, 2 * y), &At(2 * x, 2 * y + 1), &At(2 * x + 1, 2 * y + 1)};
      RGBA S;
      float Aw = 0;
      for (const RGBA *P : Q) {
        S.A += P->A / 4;
        // The small extra weight turns four transparent pixels into a plain average instead of 0 /
        // 0, so their colour survives.
        float Wt = P->A + 1e-4f;
        S.R += P->R * Wt, S.G += P->G * Wt, S.B += P->B * Wt;
        Aw += Wt;
      }
      S.R /= Aw, S.G /= Aw, S.B /= Aw;
      C.At(x, y) = S;
    }
  return C;
}

namespace {
void AppendBytes(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}
// Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128.
uint8_t Byte(float V) { return uint8_t(std::lround(Clamp01(V) * 255.0f)); }
} // namespace

std::vector<uint8_t> Canvas::Png(bool Alpha) const {
  const int N = Alpha ? 4 : 3;
  std::vector<uint8_t> Raw(size_t(W) * size_t(H) * size_t(N));
  for (size_t i = 0; i < Px.size(); ++i) {
    const RGBA &P = Px[i];
    uint8_t *D = &Raw[i * size_t(N)];
    if (Alpha) {
      D[0] = Byte(P.R), D[1] = Byte(P.G), D[2] = Byte(P.B), D[3] = Byte(P.A);
    } else {
      // An opaque picture: whatever is left transparent shows black.
      D[0] = Byte(P.R * P.A), D[1] = Byte(P.G * P.A), D[2] = Byte(P.B * P.A);
    }
  }
  return EncodePng(W, H, N, Raw.data());
}

// Pixels must be packed without padding, since the row stride is W * Channels. A failed encoding
// throws instead of returning a partial file.
std::vector<uint8_t> EncodePng(int W, int H, int Channels, const uint8_t *Pixels) {
  // The encoder's level is one setting for every caller, set before the
  // first picture (pictures are encoded side by side).
  static std::once_flag Level;
  std::call_once(Level, [] { stbi_write_png_compression_level = 6; });
  std::vector<uint8_t> Out;
  if (!stbi_write_png_to_func(AppendBytes, &Out, W, H, Channels, Pixels, W * Channels))
    throw std::runtime_error("cannot encode a picture");
  return Out;
}

// ------------------------------------------------------------------ fonts

struct Font::Impl {
  // Info points into these bytes, so they must stay unchanged in place for as long as the font is
  // used.
  std::vector<uint8_t> Ttf;
  stbtt_fontinfo Info;
};

namespace {
// Does no range check; callers make sure that At + Bytes lies within B.
uint32_t BigEndian(const std::vector<uint8_t> &B, size_t At, int Bytes) {
  uint32_t V = 0;
  for (int i = 0; i < Bytes; ++i)
    V = V << 8 | B[At + size_t(i)];
  return V;
}
} // namespace

// stb_truetype is never told the file's length, so the offsets are checked here before it follows
// them.
void CheckFontFile(const std::vector<uint8_t> &B, const std::string &Name) {
  // A single TrueType font: the offset table (12 bytes), then 16 bytes per
  // table naming its offset and length.
  const auto Bad = [&Name](const char *Why) {
    return std::runtime_error("not a usable font " + Name + ": " + Why);
  };
  if (B.size() < 12) throw Bad("shorter than its header");
  // Both tags are compared as four raw bytes because the first contains zeros. Collections (ttcf)
  // and CFF fonts (OTTO) start differently and are refused.
  if (std::memcmp(B.data(), "\0\1\0\0", 4) != 0 && std::memcmp(B.data(), "true", 4) != 0)
    throw Bad("not a single TrueType font");
  const size_t Tables = BigEndian(B, 4, 2);
  if (12 + 16 * Tables > B.size()) throw Bad("its table directory runs past the end");
  for (size_t t = 0; t < Tables; ++t) {
    const size_t Record = 12 + 16 * t;
    // 64 bits keep the sum of two 32-bit values from wrapping: 0xFFFFFFF0 + 0x20 would otherwise
    // come out as 0x10 and pass.
    const uint64_t Offset = BigEndian(B, Record + 8, 4), Length = BigEndian(B, Record + 12, 4);
    if (Offset + Length > B.size()) throw Bad("a table runs past the end");
  }
}

std::vector<uint8_t> ReadFontFile(const std::string &FileName) {
  const std::string Path = "/usr/share/fonts/truetype/dejavu/" + FileName;
  FILE *F = std::fopen(Path.c_str(), "rb");
  if (!F) throw std::runtime_error("cannot read the font " + Path + " (package fonts-dejavu-core)");
  std::vector<uint8_t> B;
  uint8_t Buf[65536];
  size_t N;
  const size_t MaxSize = 64u << 20;
  // Reading may go past the limit by at most one buffer, which is how the check below notices a
  // file that is too large; exactly 64 MiB is still accepted.
  while ((N = std::fread(Buf, 1, sizeof Buf, F)) > 0 && B.size() <= MaxSize)
    B.insert(B.end(), Buf, Buf + N);
  std::fclose(F);
  if (B.size() > MaxSize) throw std::runtime_error("not a usable font " + Path + ": larger than 64 MiB");
  CheckFontFile(B, Path);
  return B;
}

Font::Font(const std::string &FileName) : P(new Impl) {
  P->Ttf = ReadFontFile(FileName);
  if (!stbtt_InitFont(&P->Info, P->Ttf.data(), 0))
    throw std::runtime_error("cannot read the font " + FileName);
}

// Height spans ascent to descent here, while ScaleForEm measures the em square, so the same number
// gives different letter sizes in Render and CapText.
float Font::ScaleForHeight(float Height) const { return stbtt_ScaleForPixelHeight(&P->Info, Height); }
float Font::ScaleForEm(float EmPixels) const { return stbtt_ScaleForMappingEmToPixels(&P->Info, EmPixels); }

int Font::Ascent() const {
  int Ascent, Descent, Gap;
  stbtt_GetFontVMetrics(&P->Info, &Ascent, &Descent, &Gap);
  return Ascent;
}

int Font::Advance(int Code) const {
  int Adv, Lsb;
  stbtt_GetCodepointHMetrics(&P->Info, Code, &Adv, &Lsb);
  return Adv;
}

int Font::Kern(int Code, int Next) const { return stbtt_GetCodepointKernAdvance(&P->Info, Code, Next); }

// X0 and Y0 are offsets from the pen on the baseline, so Y0 is negative for ink above it. A glyph
// without ink, such as a space, returns an empty bitmap.
Font::Glyph Font::Bitmap(int Code, float ScaleX, float ScaleY, float ShiftX) const {
  Glyph G;
  int X1, Y1;
  stbtt_GetCodepointBitmapBoxSubpixel(&P->Info, Code, ScaleX, ScaleY, ShiftX, 0, &G.X0, &G.Y0, &X1, &Y1);
  G.W = std::max(0, X1 - G.X0), G.H = std::max(0, Y1 - G.Y0);
  G.Coverage.assign(size_t(G.W) * size_t(G.H), 0);
  if (G.W > 0 && G.H > 0)
    stbtt_MakeCodepointBitmapSubpixel(&P->Info, G.Coverage.data(), G.W, G.H, G.W, ScaleX, ScaleY, ShiftX, 0,
                                      Code);
  return G;
}

Font::~Font() = default;

namespace {
// Windows-1252 bytes as code points (the art uses Latin-1 letters only).
int CodeOf(char C) { return int(static_cast<unsigned char>(C)); }
} // namespace

// Sums advances and the kerning between neighbours. Render moves its pen by the same rule, so its
// box fits the text.
float Font::Width(const std::string &Text, float Height) const {
  float S = stbtt_ScaleForPixelHeight(&P->Info, Height);
  float X = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    int Adv, Lsb;
    stbtt_GetCodepointHMetrics(&P->Info, CodeOf(Text[i]), &Adv, &Lsb);
    X += float(Adv) * S;
    if (i + 1 < Text.size()) X += float(stbtt_GetCodepointKernAdvance(&P->Info, CodeOf(Text[i]), CodeOf(Text[i + 1]))) * S;
  }
  return X;
}

Canvas Font::Render(const std::string &Text, float Height, RGBA Color) const {
  float S = stbtt_ScaleForPixelHeight(&P->Info, Height);
  int Ascent, Descent, Gap;
  stbtt_GetFontVMetrics(&P->Info, &Ascent, &Descent, &Gap);
  // The box: cap height centred, so that digits and capitals sit in the middle.
  int Cx0, Cy0, Cx1, Cy1;
  stbtt_GetCodepointBox(&P->Info, 'H', &Cx0, &Cy0, &Cx1, &Cy1);
  float Cap = float(Cy1) * S;
  int Wd = int(std::ceil(Width(Text, Height))) + 4;
  int Ht = int(std::ceil(Height * 1.3f)) + 4;
  // Each pixel starts with the text colour at alpha 0, and the glyphs write alpha only. The 4
  // extra pixels leave 2 on each side, which Text subtracts again.
  Canvas C(Wd, Ht, RGBA{Color.R, Color.G, Color.B, 0});
  // In a box 56 high, capitals of 30 put the baseline at 28 + 15 = 43, leaving 13 pixels above and
  // below them.
  float Baseline = float(Ht) / 2 + Cap / 2;
  float X = 2;
  for (size_t i = 0; i < Text.size(); ++i) {
    int Code = CodeOf(Text[i]);
    int Adv, Lsb;
    stbtt_GetCodepointHMetrics(&P->Info, Code, &Adv, &Lsb);
    // The fraction of the pen position goes into the glyph's rendering and the whole part into its
    // place, so letter spacing is not rounded to pixels.
    float Fx = X - std::floor(X);
    int X0, Y0, X1, Y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&P->Info, Code, S, S, Fx, 0, &X0, &Y0, &X1, &Y1);
    int Bw = X1 - X0, Bh = Y1 - Y0;
    if (Bw > 0 && Bh > 0) {
      std::vector<uint8_t> Bm(size_t(Bw) * size_t(Bh));
      stbtt_MakeCodepointBitmapSubpixel(&P->Info, Bm.data(), Bw, Bh, Bw, S, S, Fx, 0, Code);
      int Ox = int(std::floor(X)) + X0, Oy = int(std::lround(Baseline)) + Y0;
      for (int y = 0; y < Bh; ++y)
        for (int x = 0; x < Bw; ++x) {
          int Tx = Ox + x, Ty = Oy + y;
          if (Tx < 0 || Ty < 0 || Tx >= Wd || Ty >= Ht) continue;
          RGBA &D = C.At(Tx, Ty);
          D.A = std::min(1.0f, D.A + float(Bm[size_t(y) * size_t(Bw) + size_t(x)]) / 255.0f);
        }
    }
    X += float(Adv) * S;
    if (i + 1 < Text.size()) X += float(stbtt_GetCodepointKernAdvance(&P->Info, Code, CodeOf(Text[i + 1]))) * S;
  }
  // Applied after all glyphs, so that letters which overlap merge before the text turns
  // translucent.
  for (RGBA &Q : C.Px) Q.A *= Color.A;
  return C;
}

namespace {
const float CapShare = 0.729f; // DejaVu capitals are 0.729 em high
} // namespace

float Font::CapWidth(const std::string &Text, float Cap) const {
  // Dividing by CapShare turns a capital height into an em size: capitals of 72.9 need an em of
  // 100.
  const float S = ScaleForEm(Cap / CapShare);
  float W = 0;
  for (size_t i = 0; i < Text.size(); ++i)
    W += (float(Advance(CodeOf(Text[i]))) +
          (i + 1 < Text.size() ? float(Kern(CodeOf(Text[i]), CodeOf(Text[i + 1]))) : 0.f)) *
         S;
  return W;
}

// Y is the top of the capitals and the baseline lies Cap below it. Align moves the text left by
// that share of its width: 0 starts at X, 0.5 centres, 1 ends there. Margin is room for Blur and
// Widen, which cannot enlarge the mask.
Mask Font::CapText(const Canvas &On, const std::string &Text, float X, float Y, float Cap, float Align,
                   int Margin) const {
  const float Ux = On.UnitX(), Uy = On.UnitY();
  // Separate scales let the text follow a canvas whose units are not square.
  const float Sx = ScaleForEm(Cap / CapShare * Ux), Sy = ScaleForEm(Cap / CapShare * Uy);
  const float Width = CapWidth(Text, Cap) * Ux;
  const float Left = X * Ux - Align * Width, Base = (Y + Cap) * Uy;
  Mask M;
  M.X0 = int(std::floor(Left)) - Margin;
  M.Y0 = int(std::floor((Y - Cap * 0.15f) * Uy)) - Margin;
  M.W = int(std::ceil(Width)) + 2 * Margin + 2;
  // The box starts 0.15 Cap above the capitals and is 1.45 Cap high, which leaves 0.3 Cap below
  // the baseline for descenders.
  M.H = int(std::ceil(Cap * 1.45f * Uy)) + 2 * Margin;
  M.V.assign(size_t(M.W) * size_t(M.H), 0.f);
  float Pen = Left;
  for (size_t i = 0; i < Text.size(); ++i) {
    const int Code = CodeOf(Text[i]);
    const Glyph G = Bitmap(Code, Sx, Sy, Pen - std::floor(Pen));
    const int Ox = int(std::floor(Pen)) + G.X0 - M.X0, Oy = int(std::lround(Base)) + G.Y0 - M.Y0;
    for (int y = 0; y < G.H; ++y)
      for (int x = 0; x < G.W; ++x) {
        const int Tx = Ox + x, Ty = Oy + y;
        if (Tx < 0 || Ty < 0 || Tx >= M.W || Ty >= M.H) continue;
        float &V = M.V[size_t(Ty) * size_t(M.W) + size_t(Tx)];
        V = std::min(1.f, V + float(G.Coverage[size_t(y) * size_t(G.W) + size_t(x)]) / 255.f);
      }
    Pen += (float(Advance(Code)) + (i + 1 < Text.size() ? float(Kern(Code, CodeOf(Text[i + 1]))) : 0.f)) * Sx;
  }
  return M;
}

void Font::Text(Canvas &C, const std::string &Text, float Cx, float Cy, float Height, RGBA Color, float Align,
                float MaxWidth) const {
  Canvas T = Render(Text, Height, Color);
  float Sx = 1;
  float Tw = float(T.W) - 4;
  // Text that is too wide is squeezed sideways only: 200 into 150 gives Sx = 0.75 at full height.
  if (MaxWidth > 0 && Tw > MaxWidth) Sx = MaxWidth / Tw;
  float Left = Cx - Align * Tw * Sx - 2 * Sx;
  C.Draw(T, {Left, Cy - float(T.H) / 2}, {Sx, 0}, {0, 1});
}

// Draws 16 copies on a circle, 22.5 degrees apart, and the text itself last so that it covers
// their inner parts. Copies overlap, so a translucent outline builds up.
void Font::OutlinedText(Canvas &C, const std::string &Text, float Cx, float Cy, float Height, RGBA Color,
                        RGBA Outline, float OutlineWidth, float Align, float MaxWidth) const {
  for (int k = 0; k < 16; ++k) {
    float A = float(k) * Pi / 8;
    this->Text(C, Text, Cx + OutlineWidth * std::cos(A), Cy + OutlineWidth * std::sin(A), Height, Outline, Align,
               MaxWidth);
  }
  this->Text(C, Text, Cx, Cy, Height, Color, Align, MaxWidth);
}

// Loaded on the first call, which C++ makes once even with several threads. If loading throws, the
// next call tries again.
const Font &Bold() {
  static Font F("DejaVuSans-Bold.ttf");
  return F;
}
const Font &Serif() {
  static Font F("DejaVuSerif-Bold.ttf");
  return F;
}
const Font &Condensed() {
  static Font F("DejaVuSansCondensed-Bold.ttf");
  return F;
}

} // namespace art
