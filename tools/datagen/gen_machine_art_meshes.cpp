// The meshes of the demo machines under MESHES\<machine>\ and the shared
// wall MESHES\WAND.K7M. Parts that show a texture cell map 0..1 over the
// face that shows it (the renderer picks the cell with the texture matrix);
// body parts map their regions of the body atlas directly (machine_art.h).
// Parts drawn at a definition position are built around their own origin,
// the back of a key or lamp at z 0 and its face towards -z; parts drawn
// with the identity (cabinet, lever, jackpot sign, play coin) stand where
// the definition's positions want them.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "datagen.h"
#include "machine_art.h"
#include "mesh3ds.h"

namespace {

using namespace mesh3ds;
using machineart::Region;
using demo::TDemoMachine;

const float Pi = 3.14159265358979f;

uint16_t Vertex(Object &O, Vec3 P, float U, float V) {
  if (O.Vertices.size() >= 65535) throw std::runtime_error("3DS object too large: " + O.Name);
  O.Vertices.push_back(P);
  TexCoord T;
  T.Tu = U, T.Tv = V;
  O.TexCoords.push_back(T);
  return uint16_t(O.Vertices.size() - 1);
}

// A quad from its corners (top left, top right, bottom right, bottom left
// as seen from its front) with the texture rectangle R over it.
void Quad4(Object &O, Vec3 TL, Vec3 TR, Vec3 BR, Vec3 BL, const Region &R, Vec3 Out) {
  uint16_t A = Vertex(O, TL, R.U0, R.V0), B = Vertex(O, TR, R.U1, R.V0);
  uint16_t C = Vertex(O, BR, R.U1, R.V1), D = Vertex(O, BL, R.U0, R.V1);
  AddFaceOutward(O, A, B, C, Out);
  AddFaceOutward(O, A, C, D, Out);
}

const Region Whole{0, 0, 1, 1};

// A rectangle facing -z at depth Z.
void FrontRect(Object &O, float X0, float Y0, float X1, float Y1, float Z, const Region &R) {
  Quad4(O, V3(X0, Y1, Z), V3(X1, Y1, Z), V3(X1, Y0, Z), V3(X0, Y0, Z), R, V3(0, 0, -1));
}

// A plate: its face (X0..X1, Y0..Y1) at z -Depth shows R; its four sides
// show the outermost strip of R next to each edge.
void Plate(Object &O, float X0, float Y0, float X1, float Y1, float Depth, const Region &R, float Z0 = 0) {
  float Zf = Z0 - Depth;
  FrontRect(O, X0, Y0, X1, Y1, Zf, R);
  float Eu = (R.U1 - R.U0) * 0.04f, Ev = (R.V1 - R.V0) * 0.04f;
  Region Top{R.U0, R.V0, R.U1, R.V0 + Ev}, Bottom{R.U0, R.V1 - Ev, R.U1, R.V1};
  Region Left{R.U0, R.V0, R.U0 + Eu, R.V1}, Right{R.U1 - Eu, R.V0, R.U1, R.V1};
  Quad4(O, V3(X0, Y1, Z0), V3(X1, Y1, Z0), V3(X1, Y1, Zf), V3(X0, Y1, Zf), Top, V3(0, 1, 0));
  Quad4(O, V3(X0, Y0, Zf), V3(X1, Y0, Zf), V3(X1, Y0, Z0), V3(X0, Y0, Z0), Bottom, V3(0, -1, 0));
  Quad4(O, V3(X0, Y1, Z0), V3(X0, Y1, Zf), V3(X0, Y0, Zf), V3(X0, Y0, Z0), Left, V3(-1, 0, 0));
  Quad4(O, V3(X1, Y1, Zf), V3(X1, Y1, Z0), V3(X1, Y0, Z0), V3(X1, Y0, Zf), Right, V3(1, 0, 0));
}

// A round lamp or button: a face (the inscribed circle of R) at z -Depth
// and a rim, around (Cx, Cy).
void RoundPlate(Object &O, float Cx, float Cy, float Radius, float Depth, const Region &R, int Segments = 32) {
  float Zf = -Depth;
  float Mu = (R.U0 + R.U1) / 2, Mv = (R.V0 + R.V1) / 2, Hu = (R.U1 - R.U0) / 2, Hv = (R.V1 - R.V0) / 2;
  uint16_t Centre = Vertex(O, V3(Cx, Cy, Zf), Mu, Mv);
  uint16_t First = 0;
  for (int s = 0; s <= Segments; ++s) {
    float A = 2 * Pi * float(s) / float(Segments);
    float C = std::cos(A), S = std::sin(A);
    uint16_t I = Vertex(O, V3(Cx + Radius * C, Cy + Radius * S, Zf), Mu + Hu * C, Mv - Hv * S);
    if (s == 0) First = I;
  }
  for (int s = 0; s < Segments; ++s) AddFaceOutward(O, Centre, uint16_t(First + s), uint16_t(First + s + 1), V3(0, 0, -1));
  if (Depth <= 0) return;
  for (int s = 0; s < Segments; ++s) {
    float A0 = 2 * Pi * float(s) / float(Segments), A1 = 2 * Pi * float(s + 1) / float(Segments);
    float Am = (A0 + A1) / 2;
    Vec3 P0 = V3(Cx + Radius * std::cos(A0), Cy + Radius * std::sin(A0), Zf);
    Vec3 P1 = V3(Cx + Radius * std::cos(A1), Cy + Radius * std::sin(A1), Zf);
    Vec3 Q0 = V3(P0.X, P0.Y, 0), Q1 = V3(P1.X, P1.Y, 0);
    float U = Mu + Hu * 0.96f * std::cos(Am), V = Mv - Hv * 0.96f * std::sin(Am);
    uint16_t a = Vertex(O, P0, U, V), b = Vertex(O, P1, U, V), c = Vertex(O, Q1, U, V), d = Vertex(O, Q0, U, V);
    Vec3 Out = V3(std::cos(Am), std::sin(Am), 0);
    AddFaceOutward(O, a, b, c, Out);
    AddFaceOutward(O, a, c, d, Out);
  }
}

Object Named(const std::string &Name) {
  Object O;
  O.Name = Name;
  return O;
}

std::vector<uint8_t> One(Object O) {
  SetRestKeys(O);
  Model M;
  M.Objects.push_back(O);
  return Write(M);
}

std::vector<uint8_t> Many(std::vector<Object> Objects) {
  Model M;
  for (Object &O : Objects) {
    if (O.PosKeys.empty()) SetRestKeys(O);
    M.Objects.push_back(O);
  }
  return Write(M);
}

// ---------------------------------------------------------------- cabinet

struct Hole {
  float X0, Y0, X1, Y1;
  float Depth; // recess walls going back from the front
};

// The cabinet: a front with holes (its picture the Front region, placed by
// position), the recess walls of the holes, wooden sides, top and bottom.
Object Cabinet(const machineart::Cabinet &K, const std::vector<Hole> &Holes) {
  Object O = Named("CABINET");
  const float X0 = -K.HalfWidth, X1 = K.HalfWidth, Y0 = K.Bottom, Y1 = K.Top, Z = K.FrontZ;
  auto UV = [&](float X, float Y) {
    const Region &F = machineart::Front;
    return TexCoord{F.U0 + (F.U1 - F.U0) * (X - X0) / (X1 - X0), F.V0 + (F.V1 - F.V0) * (Y1 - Y) / (Y1 - Y0)};
  };
  std::vector<float> Xs{X0, X1}, Ys{Y0, Y1};
  for (const Hole &H : Holes) Xs.push_back(H.X0), Xs.push_back(H.X1), Ys.push_back(H.Y0), Ys.push_back(H.Y1);
  std::sort(Xs.begin(), Xs.end());
  std::sort(Ys.begin(), Ys.end());
  Xs.erase(std::unique(Xs.begin(), Xs.end()), Xs.end());
  Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
  for (size_t j = 0; j + 1 < Ys.size(); ++j)
    for (size_t i = 0; i + 1 < Xs.size(); ++i) {
      float Mx = (Xs[i] + Xs[i + 1]) / 2, My = (Ys[j] + Ys[j + 1]) / 2;
      bool InHole = false;
      for (const Hole &H : Holes) InHole |= Mx > H.X0 && Mx < H.X1 && My > H.Y0 && My < H.Y1;
      if (InHole) continue;
      float a = Xs[i], b = Xs[i + 1], c = Ys[j], d = Ys[j + 1];
      TexCoord Ta = UV(a, d), Tb = UV(b, d), Tc = UV(b, c), Td = UV(a, c);
      uint16_t A = Vertex(O, V3(a, d, Z), Ta.Tu, Ta.Tv), B = Vertex(O, V3(b, d, Z), Tb.Tu, Tb.Tv);
      uint16_t C = Vertex(O, V3(b, c, Z), Tc.Tu, Tc.Tv), D = Vertex(O, V3(a, c, Z), Td.Tu, Td.Tv);
      AddFaceOutward(O, A, B, C, V3(0, 0, -1));
      AddFaceOutward(O, A, C, D, V3(0, 0, -1));
    }
  // Recess walls, seen from the front through the hole.
  for (const Hole &H : Holes) {
    float Zb = Z + H.Depth;
    const Region &D = machineart::Dark;
    Quad4(O, V3(H.X0, H.Y1, Zb), V3(H.X1, H.Y1, Zb), V3(H.X1, H.Y1, Z), V3(H.X0, H.Y1, Z), D, V3(0, -1, 0));
    Quad4(O, V3(H.X0, H.Y0, Z), V3(H.X1, H.Y0, Z), V3(H.X1, H.Y0, Zb), V3(H.X0, H.Y0, Zb), D, V3(0, 1, 0));
    Quad4(O, V3(H.X0, H.Y1, Zb), V3(H.X0, H.Y1, Z), V3(H.X0, H.Y0, Z), V3(H.X0, H.Y0, Zb), D, V3(1, 0, 0));
    Quad4(O, V3(H.X1, H.Y1, Z), V3(H.X1, H.Y1, Zb), V3(H.X1, H.Y0, Zb), V3(H.X1, H.Y0, Z), D, V3(-1, 0, 0));
  }
  const Region &W = machineart::Wood;
  const float Zb = K.BackZ;
  Quad4(O, V3(X0, Y1, Zb), V3(X0, Y1, Z), V3(X0, Y0, Z), V3(X0, Y0, Zb), W, V3(-1, 0, 0));
  Quad4(O, V3(X1, Y1, Z), V3(X1, Y1, Zb), V3(X1, Y0, Zb), V3(X1, Y0, Z), W, V3(1, 0, 0));
  Quad4(O, V3(X0, Y1, Zb), V3(X1, Y1, Zb), V3(X1, Y1, Z), V3(X0, Y1, Z), W, V3(0, 1, 0));
  Quad4(O, V3(X0, Y0, Z), V3(X1, Y0, Z), V3(X1, Y0, Zb), V3(X0, Y0, Zb), W, V3(0, -1, 0));
  // A chrome frame around the front.
  const Region &Cr = machineart::Chrome;
  const float F = 2.2f;
  Plate(O, X0 - 0.5f, Y1 - F, X1 + 0.5f, Y1 + 0.5f, 0.6f, Cr, Z);
  Plate(O, X0 - 0.5f, Y0 - 0.5f, X1 + 0.5f, Y0 + F, 0.6f, Cr, Z);
  Plate(O, X0 - 0.5f, Y0 + F, X0 + F, Y1 - F, 0.6f, Cr, Z);
  Plate(O, X1 - F, Y0 + F, X1 + 0.5f, Y1 - F, 0.6f, Cr, Z);
  return O;
}

// A chrome bezel around a window in the front.
void Bezel(Object &O, const Hole &H, float Width, float Z) {
  const Region &Cr = machineart::Chrome;
  Plate(O, H.X0 - Width, H.Y1, H.X1 + Width, H.Y1 + Width, 0.8f, Cr, Z);
  Plate(O, H.X0 - Width, H.Y0 - Width, H.X1 + Width, H.Y0, 0.8f, Cr, Z);
  Plate(O, H.X0 - Width, H.Y0, H.X0, H.Y1, 0.8f, Cr, Z);
  Plate(O, H.X1, H.Y0, H.X1 + Width, H.Y1, 0.8f, Cr, Z);
}

// The lever machine's coin tray under the front: a chrome trough whose
// floor lies at the tray coins' base height.
Object LeverTray(const TDemoMachine &M, const machineart::Cabinet &K) {
  Object O = Named("TRAY");
  float X0 = float(M.TrayXMin) - 6, X1 = float(M.TrayXMax) + 6;
  float Yf = float(M.TrayZBase) - 1, Yt = Yf + 14;
  float Z0 = float(M.TrayYMin) - 4, Z1 = K.FrontZ;
  const Region &Cr = machineart::Chrome, &Dk = machineart::Dark;
  // Floor (seen from above), inner back, front lip outside and inside, ends.
  Quad4(O, V3(X0, Yf, Z1), V3(X1, Yf, Z1), V3(X1, Yf, Z0), V3(X0, Yf, Z0), Dk, V3(0, 1, 0));
  Quad4(O, V3(X0, Yf + 6, Z0), V3(X1, Yf + 6, Z0), V3(X1, Yf - 2, Z0), V3(X0, Yf - 2, Z0), Cr, V3(0, 0, -1));
  Quad4(O, V3(X1, Yf + 6, Z0), V3(X0, Yf + 6, Z0), V3(X0, Yf, Z0 + 0.5f), V3(X1, Yf, Z0 + 0.5f), Dk, V3(0, 0, 1));
  Quad4(O, V3(X0, Yf + 6, Z0 - 0.1f), V3(X1, Yf + 6, Z0 - 0.1f), V3(X1, Yf + 6, Z0 + 0.5f), V3(X0, Yf + 6, Z0 + 0.5f), Cr,
        V3(0, 1, 0));
  Quad4(O, V3(X0, Yt, Z0), V3(X0, Yt, Z1), V3(X0, Yf - 2, Z1), V3(X0, Yf - 2, Z0), Cr, V3(-1, 0, 0));
  Quad4(O, V3(X1, Yt, Z1), V3(X1, Yt, Z0), V3(X1, Yf - 2, Z0), V3(X1, Yf - 2, Z1), Cr, V3(1, 0, 0));
  Quad4(O, V3(X0, Yt, Z1 - 0.01f), V3(X1, Yt, Z1 - 0.01f), V3(X1, Yf, Z1 - 0.01f), V3(X0, Yf, Z1 - 0.01f), Dk, V3(0, 0, -1));
  // Bottom, seen from below.
  Quad4(O, V3(X0, Yf - 2, Z0), V3(X1, Yf - 2, Z0), V3(X1, Yf - 2, Z1), V3(X0, Yf - 2, Z1), Cr, V3(0, -1, 0));
  return O;
}

// ------------------------------------------------------------ carriers

// A lever reel: a drum about x whose mantle maps u once around and v from
// its left edge to its right. The point at angle a above the front (the
// reel's own coordinates) shows u = (Offset - a) / 360, so that with the
// renderer's angle (stop position x step - Offset) symbol p stands at
// u = p / symbols in front, and the strip runs downwards with u.
Object Reel(float Radius, float Width, float OffsetDeg, int Segments) {
  Object O = Named("REEL");
  float H = Width / 2;
  for (int k = 0; k <= Segments; ++k) {
    float U = float(k) / float(Segments);
    float A = (OffsetDeg - 360 * U) * Pi / 180;
    float Y = Radius * std::sin(A), Z = -Radius * std::cos(A);
    Vertex(O, V3(-H, Y, Z), U, 0);
    Vertex(O, V3(H, Y, Z), U, 1);
  }
  for (int k = 0; k < Segments; ++k) {
    uint16_t L0 = uint16_t(2 * k), R0 = uint16_t(2 * k + 1), L1 = uint16_t(2 * k + 2), R1 = uint16_t(2 * k + 3);
    float A = (OffsetDeg - 360 * (float(k) + 0.5f) / float(Segments)) * Pi / 180;
    Vec3 Out = V3(0, std::sin(A), -std::cos(A));
    AddFaceOutward(O, L0, R0, R1, Out);
    AddFaceOutward(O, L0, R1, L1, Out);
  }
  return O;
}

// A counting drum about x from faces given by their centre angles (the
// drum's own angle above the front, degrees, decreasing) and the u range
// of the strip each one shows; v runs from V0 to V1 across the width.
struct DrumFace {
  float Angle, U0, U1;
};
Object Drum(const std::string &Name, float Radius, float Width, const std::vector<DrumFace> &Faces, int Steps,
            float V0 = 0, float V1 = 1) {
  Object O = Named(Name);
  float H = Width / 2;
  size_t N = Faces.size();
  for (size_t f = 0; f < N; ++f) {
    const DrumFace &F = Faces[f];
    float Prev = Faces[(f + N - 1) % N].Angle, Next = Faces[(f + 1) % N].Angle;
    // Angles fall from one face to the next; the faces meet halfway.
    float Up = Prev - F.Angle, Down = F.Angle - Next;
    if (Up <= 0) Up += 360;
    if (Down <= 0) Down += 360;
    float A0 = F.Angle + Up / 2, A1 = F.Angle - Down / 2;
    uint16_t Base = uint16_t(O.Vertices.size());
    for (int s = 0; s <= Steps; ++s) {
      float T = float(s) / float(Steps);
      float A = (A0 + (A1 - A0) * T) * Pi / 180;
      float U = F.U0 + (F.U1 - F.U0) * T;
      Vertex(O, V3(-H, Radius * std::sin(A), -Radius * std::cos(A)), U, V0);
      Vertex(O, V3(H, Radius * std::sin(A), -Radius * std::cos(A)), U, V1);
    }
    for (int s = 0; s < Steps; ++s) {
      uint16_t L0 = uint16_t(Base + 2 * s), R0 = uint16_t(L0 + 1), L1 = uint16_t(L0 + 2), R1 = uint16_t(L0 + 3);
      float A = (A0 + (A1 - A0) * (float(s) + 0.5f) / float(Steps)) * Pi / 180;
      Vec3 Out = V3(0, std::sin(A), -std::cos(A));
      AddFaceOutward(O, L0, R0, R1, Out);
      AddFaceOutward(O, L0, R1, L1, Out);
    }
  }
  return O;
}

// The unit drum: digit d shows at the drum angle d x 36 - 72, so its face
// lies 72 - 36 d above the front, and it fills the tenth d of the strip.
// The same mesh turns the single drum's 100 numbers 3.6 degrees apart
// (u = 0.25 - n / 100): a large drum is finer divided, so that it stays
// round.
Object UnitDrum(const machineart::DrumShape &D) {
  std::vector<DrumFace> F;
  for (int d = 0; d < 10; ++d) F.push_back({72.0f - 36.0f * float(d), float(d) / 10, float(d + 1) / 10});
  const int Steps = std::max(4, int(std::ceil(D.Radius / 6)));
  return Drum("DRUM", D.Radius, D.Width, F, Steps, D.V0, D.V1);
}

// The big tens drum with eleven faces at t x 360/11 - 74 + t/3: faces 0..9
// show the unit drum's digits 0..9 of the shared strip, face 10 the "10" in
// the strip's left end (its cell starts 0.082 left of the digits').
Object TensDrum() {
  const float CellOffset = 0.009765625f, CellScale = 0.98046875f;
  const float DigitOffset = 0.091796875f, DigitScale = 0.8984375f;
  std::vector<DrumFace> F;
  for (int t = 0; t <= 10; ++t) {
    float A = 74.0f - float(t) * 360.0f / 11.0f - float(t) / 3.0f;
    float U0, U1;
    if (t < 10) {
      U0 = (DigitOffset + DigitScale * float(t) / 10 - CellOffset) / CellScale;
      U1 = (DigitOffset + DigitScale * float(t + 1) / 10 - CellOffset) / CellScale;
    } else {
      U0 = 0, U1 = (DigitOffset - CellOffset) / CellScale;
    }
    F.push_back({A, U0, U1});
  }
  return Drum("BIGDRUM", machineart::DrumRadius + 2, machineart::DrumWidth + 1, F, 4);
}

// --------------------------------------------------------------- parts

Object KeyMesh(const std::string &Name, float W, float H, float Depth) {
  Object O = Named(Name);
  Plate(O, -W / 2, -H / 2, W / 2, H / 2, Depth, Whole);
  return O;
}

Object RoundMesh(const std::string &Name, float R, float Depth) {
  Object O = Named(Name);
  RoundPlate(O, 0, 0, R, Depth, Whole);
  return O;
}

// A flat quad facing -z (digits).
Object FlatQuad(const std::string &Name, float W, float H) {
  Object O = Named(Name);
  FrontRect(O, -W / 2, -H / 2, W / 2, H / 2, 0, Whole);
  return O;
}

// A coin lying flat: its top face the cell, its edge the cell's rim.
Object LyingCoin(float R, float Thick) {
  Object O = Named("COIN");
  const int Segs = 24;
  uint16_t Centre = Vertex(O, V3(0, Thick, 0), 0.5f, 0.5f);
  for (int s = 0; s <= Segs; ++s) {
    float A = 2 * Pi * float(s) / float(Segs);
    Vertex(O, V3(R * std::cos(A), Thick, R * std::sin(A)), 0.5f + 0.5f * std::cos(A), 0.5f - 0.5f * std::sin(A));
  }
  for (int s = 0; s < Segs; ++s) AddFaceOutward(O, Centre, uint16_t(1 + s), uint16_t(2 + s), V3(0, 1, 0));
  for (int s = 0; s < Segs; ++s) {
    float A0 = 2 * Pi * float(s) / float(Segs), A1 = 2 * Pi * float(s + 1) / float(Segs), Am = (A0 + A1) / 2;
    float U = 0.5f + 0.47f * std::cos(Am), V = 0.5f - 0.47f * std::sin(Am);
    uint16_t a = Vertex(O, V3(R * std::cos(A0), Thick, R * std::sin(A0)), U, V);
    uint16_t b = Vertex(O, V3(R * std::cos(A1), Thick, R * std::sin(A1)), U, V);
    uint16_t c = Vertex(O, V3(R * std::cos(A1), 0, R * std::sin(A1)), U, V);
    uint16_t d = Vertex(O, V3(R * std::cos(A0), 0, R * std::sin(A0)), U, V);
    Vec3 Out = V3(std::cos(Am), 0, std::sin(Am));
    AddFaceOutward(O, a, b, c, Out);
    AddFaceOutward(O, a, c, d, Out);
  }
  return O;
}

// A sphere of a region (the lever knob).
void Sphere(Object &O, Vec3 C, float R, const Region &Rg) {
  const int Rings = 10, Segs = 16;
  uint16_t Base = uint16_t(O.Vertices.size());
  for (int r = 0; r <= Rings; ++r) {
    float Th = Pi * float(r) / float(Rings);
    for (int s = 0; s <= Segs; ++s) {
      float Ph = 2 * Pi * float(s) / float(Segs);
      Vec3 P = V3(C.X + R * std::sin(Th) * std::cos(Ph), C.Y + R * std::cos(Th), C.Z + R * std::sin(Th) * std::sin(Ph));
      Vertex(O, P, Rg.U0 + (Rg.U1 - Rg.U0) * (0.5f + 0.45f * std::sin(Th) * std::cos(Ph)),
             Rg.V0 + (Rg.V1 - Rg.V0) * (float(r) / float(Rings)));
    }
  }
  for (int r = 0; r < Rings; ++r)
    for (int s = 0; s < Segs; ++s) {
      uint16_t a = uint16_t(Base + r * (Segs + 1) + s), b = uint16_t(a + 1), c = uint16_t(a + Segs + 2),
               d = uint16_t(a + Segs + 1);
      float Th = Pi * (float(r) + 0.5f) / float(Rings), Ph = 2 * Pi * (float(s) + 0.5f) / float(Segs);
      Vec3 Out = V3(std::sin(Th) * std::cos(Ph), std::cos(Th), std::sin(Th) * std::sin(Ph));
      if (r > 0) AddFaceOutward(O, a, b, c, Out);
      if (r < Rings - 1) AddFaceOutward(O, a, c, d, Out);
    }
}

// A box of a region on every side.
void Block(Object &O, float X0, float Y0, float Z0, float X1, float Y1, float Z1, const Region &R) {
  Quad4(O, V3(X0, Y1, Z0), V3(X1, Y1, Z0), V3(X1, Y0, Z0), V3(X0, Y0, Z0), R, V3(0, 0, -1));
  Quad4(O, V3(X1, Y1, Z1), V3(X0, Y1, Z1), V3(X0, Y0, Z1), V3(X1, Y0, Z1), R, V3(0, 0, 1));
  Quad4(O, V3(X0, Y1, Z1), V3(X0, Y1, Z0), V3(X0, Y0, Z0), V3(X0, Y0, Z1), R, V3(-1, 0, 0));
  Quad4(O, V3(X1, Y1, Z0), V3(X1, Y1, Z1), V3(X1, Y0, Z1), V3(X1, Y0, Z0), R, V3(1, 0, 0));
  Quad4(O, V3(X0, Y1, Z1), V3(X1, Y1, Z1), V3(X1, Y1, Z0), V3(X0, Y1, Z0), R, V3(0, 1, 0));
  Quad4(O, V3(X0, Y0, Z0), V3(X1, Y0, Z0), V3(X1, Y0, Z1), V3(X0, Y0, Z1), R, V3(0, -1, 0));
}

// The lever on the cabinet's right side: hub, arm and knob turning about
// x around the hub; frame 60 is the full pull (the knob comes forward and
// down), frame 100 the rest again.
std::vector<uint8_t> Lever(const machineart::Cabinet &K) {
  float X = K.HalfWidth + 7, Yp = -4, Zp = 4;
  Object Hub = Named("HUB");
  Block(Hub, K.HalfWidth, Yp - 7, Zp - 7, K.HalfWidth + 5, Yp + 7, Zp + 7, machineart::Chrome);
  Block(Hub, K.HalfWidth + 5, Yp - 4, Zp - 4, X + 1, Yp + 4, Zp + 4, machineart::Chrome);
  Object Arm = Named("ARM");
  Block(Arm, X - 1.6f, Yp, Zp - 1.6f, X + 1.6f, Yp + 58, Zp + 1.6f, machineart::Chrome);
  Block(Arm, X - 3, Yp - 3, Zp - 3, X + 3, Yp + 3, Zp + 3, machineart::Chrome);
  Sphere(Arm, V3(X, Yp + 64, Zp), 8, machineart::Red);
  SetRestKeys(Hub);
  SetRestKeys(Arm);
  // The reader takes the mesh into the node's space at the first keys: the
  // node's position is the point it turns about, the pivot stays 0.
  Arm.PosKeys[0].Value = V3(X, Yp, Zp);
  RotationKey Pull, Back;
  Pull.Frame = 60, Pull.Angle = -0.95f, Pull.Axis = V3(1, 0, 0);
  Back.Frame = 100, Back.Angle = 0.95f, Back.Axis = V3(1, 0, 0);
  Arm.RotKeys.push_back(Pull);
  Arm.RotKeys.push_back(Back);
  Model M;
  M.StartFrame = 0, M.EndFrame = 100;
  M.Objects = {Hub, Arm};
  return Write(M);
}

// An upright coin (its face the cell) moving by keys: Rest, then through
// the given points; the keys hold the position of the coin's centre.
std::vector<uint8_t> PlayCoin(Vec3 Rest, const std::vector<std::pair<uint16_t, Vec3>> &Path, float TurnAt, uint16_t TurnFrame) {
  Object O = Named("PLAYCOIN");
  RoundPlate(O, Rest.X, Rest.Y, 4.6f, 0.9f, Whole);
  for (Vec3 &V : O.Vertices) V.Z += Rest.Z + 0.45f;
  SetRestKeys(O);
  O.PosKeys[0].Value = Rest;
  for (const auto &P : Path) {
    VectorKey K;
    K.Frame = P.first, K.Value = P.second;
    O.PosKeys.push_back(K);
  }
  if (TurnFrame > 0) {
    RotationKey T;
    T.Frame = TurnFrame, T.Angle = TurnAt, T.Axis = V3(0, 1, 0);
    O.RotKeys.push_back(T);
    T.Frame = 100, T.Angle = 0; // and no further turn up to the end
    O.RotKeys.push_back(T);
  }
  Model M;
  M.StartFrame = 0, M.EndFrame = 100;
  M.Objects = {O};
  return Write(M);
}

// The coin slot: a chrome plate with the slot picture.
Object CoinSlot() {
  Object O = Named("SLOT");
  Plate(O, -6, -10, 6, 10, 1.4f, machineart::SlotPlate);
  return O;
}

// The cash-out key: a red round button on a chrome ring, facing -z or, on
// the cabinet's side, +x.
Object Cashout(bool Side) {
  Object O = Named("CASHOUT");
  RoundPlate(O, 0, 0, 6.5f, 0.8f, machineart::Chrome, 24);
  Object B = Named("B");
  RoundPlate(B, 0, 0, 4.6f, 2.6f, machineart::CashoutFace, 24);
  Append(O, B);
  if (Side)
    for (Vec3 &V : O.Vertices) {
      float X = V.X, Z = V.Z;
      V.X = -Z, V.Z = X; // face towards +x
    }
  return O;
}

// The disc machine's money tray.
Object MoneyTray() {
  Object O = Named("TRAY");
  const Region &Cr = machineart::Chrome, &Dk = machineart::Dark;
  float X0 = -42, X1 = 42, Yf = -6, Yt = 6, Z0 = -16, Z1 = 0;
  Quad4(O, V3(X0, Yf, Z1), V3(X1, Yf, Z1), V3(X1, Yf, Z0), V3(X0, Yf, Z0), Dk, V3(0, 1, 0));
  Quad4(O, V3(X0, Yf + 5, Z0), V3(X1, Yf + 5, Z0), V3(X1, Yf - 2, Z0), V3(X0, Yf - 2, Z0), Cr, V3(0, 0, -1));
  Quad4(O, V3(X1, Yf + 5, Z0), V3(X0, Yf + 5, Z0), V3(X0, Yf, Z0 + 0.5f), V3(X1, Yf, Z0 + 0.5f), Dk, V3(0, 0, 1));
  Quad4(O, V3(X0, Yf + 5, Z0 - 0.1f), V3(X1, Yf + 5, Z0 - 0.1f), V3(X1, Yf + 5, Z0 + 0.5f), V3(X0, Yf + 5, Z0 + 0.5f), Cr,
        V3(0, 1, 0));
  Quad4(O, V3(X0, Yt, Z0), V3(X0, Yt, Z1), V3(X0, Yf - 2, Z1), V3(X0, Yf - 2, Z0), Cr, V3(-1, 0, 0));
  Quad4(O, V3(X1, Yt, Z1), V3(X1, Yt, Z0), V3(X1, Yf - 2, Z0), V3(X1, Yf - 2, Z1), Cr, V3(1, 0, 0));
  Quad4(O, V3(X0, Yt, Z1 - 0.01f), V3(X1, Yt, Z1 - 0.01f), V3(X1, Yf, Z1 - 0.01f), V3(X0, Yf, Z1 - 0.01f), Dk,
        V3(0, 0, -1));
  Quad4(O, V3(X0, Yf - 2, Z0), V3(X1, Yf - 2, Z0), V3(X1, Yf - 2, Z1), V3(X0, Yf - 2, Z1), Cr, V3(0, -1, 0));
  return O;
}

// The lever machine's room, seen from inside: the wall the machine hangs
// on (wallpaper over panelling), side walls, floor and ceiling, each tiled
// with its region.
Object Room(float WallZ) {
  Object O = Named("ROOM");
  const float X0 = -520, X1 = 520, Yf = -300, Ys = -45, Yc = 380, Zn = -1100;
  const float T = 110;
  auto Tiles = [&](float A0, float A1, float B0, float B1, const Region &R, auto Corner, Vec3 In) {
    int Na = std::max(1, int(std::lround((A1 - A0) / T))), Nb = std::max(1, int(std::lround((B1 - B0) / T)));
    for (int i = 0; i < Na; ++i)
      for (int j = 0; j < Nb; ++j) {
        float a0 = A0 + (A1 - A0) * float(i) / float(Na), a1 = A0 + (A1 - A0) * float(i + 1) / float(Na);
        float b0 = B0 + (B1 - B0) * float(j) / float(Nb), b1 = B0 + (B1 - B0) * float(j + 1) / float(Nb);
        Quad4(O, Corner(a0, b1), Corner(a1, b1), Corner(a1, b0), Corner(a0, b0), R, In);
      }
  };
  // The wall behind the machine (a = x, b = y), facing -z.
  Tiles(X0, X1, Ys, Yc, machineart::Wallpaper, [&](float a, float b) { return V3(a, b, WallZ); }, V3(0, 0, -1));
  Tiles(X0, X1, Yf, Ys, machineart::Panelling, [&](float a, float b) { return V3(a, b, WallZ); }, V3(0, 0, -1));
  // Left wall (a = z from the front to the back), facing +x; right wall.
  Tiles(Zn, WallZ, Ys, Yc, machineart::Wallpaper, [&](float a, float b) { return V3(X0, b, a); }, V3(1, 0, 0));
  Tiles(Zn, WallZ, Yf, Ys, machineart::Panelling, [&](float a, float b) { return V3(X0, b, a); }, V3(1, 0, 0));
  Tiles(WallZ, Zn, Ys, Yc, machineart::Wallpaper, [&](float a, float b) { return V3(X1, b, a); }, V3(-1, 0, 0));
  Tiles(WallZ, Zn, Yf, Ys, machineart::Panelling, [&](float a, float b) { return V3(X1, b, a); }, V3(-1, 0, 0));
  // Floor (a = x, b = z), facing up; ceiling facing down.
  Tiles(X0, X1, Zn, WallZ, machineart::Floor, [&](float a, float b) { return V3(a, Yf, b); }, V3(0, 1, 0));
  Tiles(X0, X1, WallZ, Zn, machineart::Ceiling, [&](float a, float b) { return V3(a, Yc, b); }, V3(0, -1, 0));
  return O;
}

// The wall behind a disc machine (and the shared fallback): one large quad
// showing the whole wall picture.
Object Wall() {
  Object O = Named("WALL");
  FrontRect(O, -720, -540, 720, 540, 27, Whole);
  return O;
}

// ------------------------------------------------------------ machines

void LeverMeshes(datagen::DataWriter &W, const TDemoMachine &M) {
  const std::string Dir = "MESHES\\" + machineart::FolderOf(M) + "\\";
  const machineart::Cabinet &K = machineart::LeverCabinet;
  const float ReelW = machineart::ReelWidth(M);
  const float Line = float(M.Reels[0].Y);
  const float HalfW = float(machineart::LeverWindowHalfWidth(M));
  Hole Window{-HalfW, Line - machineart::ReelWindowHalfHeight, HalfW, Line + machineart::ReelWindowHalfHeight, 3};
  Object Body = Cabinet(K, {Window});
  Bezel(Body, Window, 2.5f, K.FrontZ);
  Object Tray = LeverTray(M, K);
  W.WriteScrambled(Dir + "AUTOMAT.K7M", Many({Body, Tray}));
  W.WriteScrambled(Dir + "ROOM.K7M", One(Room(K.BackZ + 1)));
  // Glass over the reel window (drawn at z GlassZ).
  Object G = Named("GLASS");
  FrontRect(G, Window.X0 - 2.5f, Window.Y0 - 2.5f, Window.X1 + 2.5f, Window.Y1 + 2.5f, 0, machineart::Glass);
  W.WriteScrambled(Dir + "GLAS.K7M", One(G));
  // The back wall behind the reels (drawn at z BackWallZ).
  Object Back = Named("BACK");
  FrontRect(Back, Window.X0, Window.Y0, Window.X1, Window.Y1, 0, Whole);
  W.WriteScrambled(Dir + "RUCKWAND.K7M", One(Back));
  W.WriteScrambled(Dir + "HEBEL.K7M", Lever(K));
  W.WriteScrambled(Dir + "SPWALZE.K7M", One(Reel(machineart::ReelRadius, ReelW, float(M.StopAngleOffset), 48)));
  W.WriteScrambled(Dir + "TASTER.K7M", One(KeyMesh("KEY", 13, 13, 2.4f)));
  W.WriteScrambled(Dir + "COIN.K7M", One(LyingCoin(3.4f, 0.45f)));
  bool CreditDisplay = M.JackpotMax > 0; // the credit-display machine carries the jackpot
  bool Ladder = M.RiskAndPanel[0] == '1';
  if (Ladder) W.WriteScrambled(Dir + "ZRISIKO.K7M", One(KeyMesh("LAMP", 18, 7.7f, 0.7f)));
  if (Ladder || CreditDisplay) W.WriteScrambled(Dir + "RISIKO.K7M", One(KeyMesh("KEY", 12.5f, 12.5f, 2.4f)));
  if (CreditDisplay) {
    // The jackpot sign left of its digits in the header.
    float Y = float(M.CreditDigits[0].Y + M.CreditDigits[6].Y);
    Object J = Named("JACKPOT");
    Plate(J, -56, Y - 5, -20, Y + 5, 0.8f, Whole, K.FrontZ);
    W.WriteScrambled(Dir + "JACKPOT.K7M", One(J));
    W.WriteScrambled(Dir + "ElDM.K7M", One(FlatQuad("DIGIT", 6, 9)));
    W.WriteScrambled(Dir + "ELPF.K7M", One(FlatQuad("DIGIT", 5.4f, 8.1f)));
    W.WriteScrambled(Dir + "MUNZAEIN.K7M", One(RoundMesh("LAMP", 4, 0.6f)));
    W.WriteScrambled(Dir + "EINWURF.K7M", One(CoinSlot()));
    W.WriteScrambled(Dir + "CASHOUT.K7M", One(Cashout(false)));
    // The bet coin stands under the coin slot; a coin inserted rises to
    // the slot, turns edge-on and disappears into it.
    Vec3 S = V3(float(M.CoinSlot[0].X), float(M.CoinSlot[0].Y), K.FrontZ - 3);
    Vec3 Rest = V3(S.X, S.Y - 15, S.Z);
    W.WriteScrambled(Dir + "PLAYCOIN.K7M",
                     PlayCoin(Rest, {{35, V3(S.X, S.Y, S.Z)}, {70, V3(S.X, S.Y, S.Z + 14)}, {100, V3(S.X, S.Y, S.Z + 14)}},
                              Pi / 2, 35));
  } else {
    // The coin for the next game stands in a small window right of the
    // reels and drops into the machine as the lever is pulled.
    Vec3 Rest = V3(float(machineart::LeverCoinWindowX(M)), Line, K.FrontZ - 2.5f);
    W.WriteScrambled(Dir + "PLAYCOIN.K7M", PlayCoin(Rest,
                                                    {{30, V3(Rest.X, Rest.Y - 8, Rest.Z)},
                                                     {60, V3(Rest.X, Rest.Y - 14, Rest.Z + 16)},
                                                     {100, V3(Rest.X, Rest.Y - 14, Rest.Z + 16)}},
                                                    0, 0));
  }
  if (M.NudgeMax > 0) {
    W.WriteScrambled(Dir + "NUDGE.K7M", One(RoundMesh("LAMP", 4, 0.6f)));
    W.WriteScrambled(Dir + "ENDNUDGE.K7M", One(KeyMesh("KEY", 12.5f, 12.5f, 2.4f)));
    W.WriteScrambled(Dir + "NUDGEUP.K7M", One(KeyMesh("KEY", 10, 10, 2)));
    // The down key shows the same cell upside down: its arrow points down.
    Object Dn = KeyMesh("KEY", 10, 10, 2);
    for (TexCoord &T : Dn.TexCoords) T.Tv = 1 - T.Tv, T.Tu = 1 - T.Tu;
    W.WriteScrambled(Dir + "NUDGEDN.K7M", One(Dn));
  }
}

void DiscMeshes(datagen::DataWriter &W, const TDemoMachine &M) {
  const std::string Dir = "MESHES\\" + machineart::FolderOf(M) + "\\";
  const machineart::Cabinet &K = machineart::DiscCabinet;
  const float R = machineart::DiscRadius;
  const bool Reels = machineart::DiscHasReels(M);
  std::vector<Hole> Holes;
  if (Reels) {
    for (int w : machineart::DiscWindowsShown(M)) {
      machineart::WindowBox B = machineart::DiscReelWindow(M, w);
      Holes.push_back({B.X0, B.Y0, B.X1, B.Y1, 2.5f});
    }
  } else {
    for (int r : machineart::DiscsShown(M)) {
      float Cx = float(M.Reels[r].X), Cy = float(M.Reels[r].Y);
      Holes.push_back({Cx - machineart::DiscWindowHalfWidth, Cy + R * machineart::DiscWindowLow,
                       Cx + machineart::DiscWindowHalfWidth, Cy + R * machineart::DiscWindowHigh,
                       float(M.Reels[r].Z) - K.FrontZ + 0.5f});
    }
  }
  std::vector<Hole> Windows = Holes;
  const machineart::DrumShape Drums = machineart::DrumsOf(M);
  const bool SingleDrum = machineart::SingleCounterDrum(M);
  if (!machineart::DigitalCounters(M)) {
    for (int i = 0; i < (SingleDrum ? 3 : 5); ++i) {
      float Cx = float(M.CreditDigits[i].X), Cy = float(M.CreditDigits[i].Y);
      float Hw = Drums.Width / 2 + (i == 4 ? 0.5f : 0);
      Holes.push_back({Cx - Hw, Cy - Drums.WindowHalfHeight, Cx + Hw, Cy + Drums.WindowHalfHeight, 0.4f});
    }
    if (SingleDrum) {
      // The single drum stands upright (the renderer turns it a quarter
      // about z): its window is one number wide.
      float Cx = float(M.CreditDigits[3].X), Cy = float(M.CreditDigits[3].Y);
      float Hw = machineart::SingleDrumWindowHalfWidth(Drums), Hh = machineart::SingleDrumWindowHalfHeight(Drums);
      Holes.push_back({Cx - Hw, Cy - Hh, Cx + Hw, Cy + Hh, 0.4f});
    }
  }
  Object Body = Cabinet(K, Holes);
  for (const Hole &H : Windows) Bezel(Body, H, 2, K.FrontZ);
  W.WriteScrambled(Dir + "AUTOMAT.K7M", One(Body));
  W.WriteScrambled(Dir + "WAND.K7M", One(Wall()));
  // The glass over the windows.
  float Gx0 = 1e9f, Gy0 = 1e9f, Gx1 = -1e9f, Gy1 = -1e9f;
  for (const Hole &H : Windows)
    Gx0 = std::min(Gx0, H.X0), Gy0 = std::min(Gy0, H.Y0), Gx1 = std::max(Gx1, H.X1), Gy1 = std::max(Gy1, H.Y1);
  Object G = Named("GLASS");
  // One window has its own pane; several share one at least 100 wide.
  const float Least = Windows.size() == 1 ? 0.0f : 50.0f;
  FrontRect(G, std::min(-Least, Gx0 - 3), Gy0 - 3, std::max(Least, Gx1 + 3), Gy1 + 3, 0, machineart::Glass);
  W.WriteScrambled(Dir + "GLAS.K7M", One(G));
  if (Reels) {
    W.WriteScrambled(Dir + "SPWALZE.K7M", One(Reel(machineart::DiscReelRadius, machineart::DiscReelWidth(M),
                                                   float(M.StopAngleOffset), 48)));
  }
  if (machineart::DigitalCounters(M)) {
    W.WriteScrambled(Dir + "ElDM.K7M", One(FlatQuad("DIGIT", 6, 9)));
    W.WriteScrambled(Dir + "ELPF.K7M", One(FlatQuad("DIGIT", 5.4f, 8.1f)));
  }
  // The risk-info panels behind the ladder lamps.
  W.WriteScrambled(Dir + "RISKINFO.K7M", One(KeyMesh("PANEL", 17, 100, 0.3f)));
  W.WriteScrambled(Dir + "GELDFACH.K7M", One(MoneyTray()));
  W.WriteScrambled(Dir + "RISIKO.K7M", One(KeyMesh("KEY", 12.5f, 12.5f, 2.4f)));
  W.WriteScrambled(Dir + "TASTER.K7M", One(KeyMesh("KEY", 20, 13.2f, 2.4f)));
  W.WriteScrambled(Dir + "SCHEIBE.K7M", One(Disc("DISC", R, 72)));
  // The lit sign on top of the cabinet (drawn at z BackWallZ).
  Object Sign = Named("SIGN");
  Plate(Sign, -62, K.Top + 1, 62, K.Top + 25, 22, Whole, 6);
  Block(Sign, -64, K.Top, -14, 64, K.Top + 1.5f, 6, machineart::Chrome);
  W.WriteScrambled(Dir + "RUCKWAND.K7M", One(Sign));
  W.WriteScrambled(Dir + "CASHOUT.K7M", One(Cashout(true)));
  W.WriteScrambled(Dir + "EINWURF.K7M", One(CoinSlot()));
  W.WriteScrambled(Dir + "MUNZAEIN.K7M", One(RoundMesh("LAMP", 4, 0.6f)));
  W.WriteScrambled(Dir + "WALZE.K7M", One(UnitDrum(Drums)));
  if (!SingleDrum) W.WriteScrambled(Dir + "WALZEBIG.K7M", One(TensDrum()));
  W.WriteScrambled(Dir + "Z100.K7M", One(KeyMesh("LAMP", 11.5f, 9, 0.9f)));
  W.WriteScrambled(Dir + "Z9.K7M", One(RoundMesh("LAMP", 4.8f, 0.9f)));
  W.WriteScrambled(Dir + "Z2.K7M", One(KeyMesh("LAMP", 11.5f, 9, 0.6f)));
  W.WriteScrambled(Dir + "ZRISIKO.K7M", One(KeyMesh("LAMP", 15, 6.4f, 0.6f)));
  W.WriteScrambled(Dir + "ZRISKRN.K7M", One(KeyMesh("LAMP", 15, 7.5f, 0.6f)));
  W.WriteScrambled(Dir + "ZGOLD.K7M", One(RoundMesh("LAMP", 5.2f, 0.8f)));
}

void Generate(datagen::DataWriter &W) {
  for (const TDemoMachine &M : demo::Machines()) {
    if (machineart::IsLever(M))
      LeverMeshes(W, M);
    else
      DiscMeshes(W, M);
  }
  W.WriteScrambled("MESHES\\WAND.K7M", One(Wall()));
}

datagen::Registration Reg("machine meshes", 60, Generate);

} // namespace
