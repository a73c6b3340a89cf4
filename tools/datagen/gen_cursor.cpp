// The mouse cursor: GRAPHICS\CURSOR.K7P, a 32 x 32 arrow with alpha, white
// inside (the program tints it) with a dark rim and a soft shadow, its tip
// at pixel (2, 2); CURSOR.TXT moves the picture by the tip's offset so the
// tip lies on the mouse position, and starts the menu colour at opaque
// white.
#include "art_canvas.h"
#include "datagen.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int Size = 32;
const int TipX = 2, TipY = 2;

// Signed distance (pixels, negative inside) to the arrow: a polygon from
// the tip down the left edge, in to the tail, down the tail and back up.
double ArrowDistance(double X, double Y) {
  static const double P[][2] = {{0, 0}, {0, 22}, {5.5, 17}, {9.5, 26}, {13, 24.5}, {9, 16}, {16, 16}};
  const int N = sizeof P / sizeof P[0];
  double Best = 1e9;
  bool Inside = false;
  for (int i = 0, j = N - 1; i < N; j = i++) {
    const double Ax = P[j][0] + TipX, Ay = P[j][1] + TipY, Bx = P[i][0] + TipX, By = P[i][1] + TipY;
    const double Dx = Bx - Ax, Dy = By - Ay;
    const double T = std::clamp(((X - Ax) * Dx + (Y - Ay) * Dy) / (Dx * Dx + Dy * Dy), 0.0, 1.0);
    const double Ex = X - (Ax + T * Dx), Ey = Y - (Ay + T * Dy);
    Best = std::min(Best, std::sqrt(Ex * Ex + Ey * Ey));
    if ((Ay > Y) != (By > Y) && X < Ax + (Y - Ay) * Dx / Dy) Inside = !Inside;
  }
  return Inside ? -Best : Best;
}

void Generate(datagen::DataWriter &W) {
  std::vector<uint8_t> Px(size_t(Size) * Size * 4);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      const double Cx = x + 0.5, Cy = y + 0.5;
      const double D = ArrowDistance(Cx, Cy);
      // White inside, a dark rim 1.5 px wide, a shadow 2 px below right.
      const double Fill = std::clamp(-D - 1.0, 0.0, 1.0);
      const double Body = std::clamp(0.5 - D, 0.0, 1.0);
      const double Shadow = 0.45 * std::clamp(1.5 - ArrowDistance(Cx - 2, Cy - 2), 0.0, 1.0);
      const double A = Body + Shadow * (1 - Body);
      const double Grey = A > 0 ? Fill * Body / A : 0;
      uint8_t *P = &Px[(size_t(y) * Size + x) * 4];
      const uint8_t V = uint8_t(std::lround(std::clamp(Grey, 0.0, 1.0) * 255));
      P[0] = P[1] = P[2] = V;
      P[3] = uint8_t(std::lround(std::clamp(A, 0.0, 1.0) * 255));
    }
  W.WriteScrambled("GRAPHICS\\CURSOR.K7P", art::EncodePng(Size, Size, 4, Px.data()));
  W.WriteTextList("CURSOR.TXT", {std::to_string(-TipX), std::to_string(-TipY), "4294967295"});
}

datagen::Registration Reg("cursor", 42, Generate);

} // namespace
