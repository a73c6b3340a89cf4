/*
 * Turns described meshes into 3DS bytes and builds simple shapes to describe. Writing goes through
 * one growing buffer of nested chunks: each chunk is opened with an empty length, filled, and
 * closed innermost first, which fills the length in. The shape builders add vertices before the
 * faces that index them and let AddFaceOutward settle each triangle's corner order. Shapes can
 * then be moved and merged before the whole model is written.
 */
#include "mesh3ds.h"
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace mesh3ds {
namespace {

// Numbers go out low byte first. Begin and End must pair like brackets, because a chunk's length
// covers the chunks nested in it.
class ChunkWriter {
public:
  std::vector<uint8_t> Out;
  void U8(uint8_t V) { Out.push_back(V); }
  void U16(uint16_t V) {
    U8(uint8_t(V));
    U8(uint8_t(V >> 8));
  }
  void U32(uint32_t V) {
    U16(uint16_t(V));
    U16(uint16_t(V >> 16));
  }
  void F32(float F) {
    uint32_t U;
    std::memcpy(&U, &F, 4);
    U32(U);
  }
  // File axes: (X, Z, Y) of the program's vector.
  void Vector(const Vec3 &V) {
    F32(V.X);
    F32(V.Z);
    F32(V.Y);
  }
  void Name(const std::string &S) {
    // The name is stored with a closing zero, so a zero inside it would cut it short for a reader
    // and shift everything after it.
    if (S.size() > 254 || S.find('\0') != std::string::npos) throw std::runtime_error("bad 3DS name: " + S);
    Out.insert(Out.end(), S.begin(), S.end());
    U8(0);
  }
  size_t Begin(uint16_t Id) {
    // The chunk is remembered by offset, not by pointer, since Out may move in memory as it grows.
    size_t At = Out.size();
    U16(Id);
    U32(0);
    return At;
  }
  void End(size_t At) {
    // The length counts the chunk's own 6 header bytes: a chunk holding one float is 2 + 4 + 4 =
    // 10 bytes long. It goes to At + 2, just behind the id.
    uint32_t Length = uint32_t(Out.size() - At);
    for (int i = 0; i < 4; ++i)
      Out[At + 2 + size_t(i)] = uint8_t(Length >> (8 * i));
  }
};

void TrackHeader(ChunkWriter &W, size_t Keys) {
  W.U16(0); // track flags
  W.U32(0); // two unused words
  W.U32(0);
  W.U32(uint32_t(Keys));
}

void KeyHeader(ChunkWriter &W, uint16_t Frame) {
  W.U32(Frame);
  W.U16(0); // no spline parameters
}

void VectorTrack(ChunkWriter &W, uint16_t Id, const std::vector<VectorKey> &Keys) {
  // A track without keys is left out altogether, not written with a count of 0.
  if (Keys.empty()) return;
  size_t C = W.Begin(Id);
  TrackHeader(W, Keys.size());
  for (const VectorKey &K : Keys) {
    KeyHeader(W, K.Frame);
    W.Vector(K.Value);
  }
  W.End(C);
}

void WriteObject(ChunkWriter &W, const Object &O) {
  // The counts and the corner indices are 16-bit fields in the file, so a larger list would be cut
  // to a wrong count.
  if (O.Vertices.size() > 65535 || O.Faces.size() > 65535 || O.TexCoords.size() > 65535)
    throw std::runtime_error("3DS object too large: " + O.Name);
  size_t Obj = W.Begin(0x4000);
  W.Name(O.Name);
  size_t Mesh = W.Begin(0x4100);
  size_t C = W.Begin(0x4110);
  W.U16(uint16_t(O.Vertices.size()));
  for (const Vec3 &V : O.Vertices)
    W.Vector(V);
  W.End(C);
  if (!O.TexCoords.empty()) {
    C = W.Begin(0x4140);
    W.U16(uint16_t(O.TexCoords.size()));
    for (const TexCoord &T : O.TexCoords) {
      W.F32(T.Tu);
      W.F32(1.0f - T.Tv);
    }
    W.End(C);
  }
  // Local axes: identity rotation, origin.
  C = W.Begin(0x4160);
  // Rows 0 to 2 are the unit axes. Row 3 is the origin and comes out as zeros, because c never
  // reaches 3.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      W.F32(r == c ? 1.0f : 0.0f);
  W.End(C);
  C = W.Begin(0x4120);
  W.U16(uint16_t(O.Faces.size()));
  for (const Face &F : O.Faces) {
    // Exchanging Y and Z in Vector mirrors the mesh, which would turn each triangle's front to the
    // back. The reversed corner order undoes that, so the two must be changed together.
    W.U16(F.C);
    W.U16(F.B);
    W.U16(F.A);
    W.U16(7); // edge visibility flags
  }
  // One smoothing group for every face.
  size_t S = W.Begin(0x4150);
  for (size_t i = 0; i < O.Faces.size(); ++i)
    W.U32(1);
  // The smoothing list lies inside the face chunk, so it is closed before C.
  W.End(S);
  W.End(C);
  W.End(Mesh);
  W.End(Obj);
}

void WriteNode(ChunkWriter &W, const Object &O, size_t Index) {
  size_t Node = W.Begin(0xB002);
  size_t C = W.Begin(0xB030);
  W.U16(uint16_t(Index));
  W.End(C);
  C = W.Begin(0xB010);
  W.Name(O.Name);
  W.U16(0x4000);
  W.U16(0);
  // Parents use the same numbering as the node ids, the position in M.Objects. Reordering the
  // objects therefore means renumbering each ParentIndex.
  W.U16(O.ParentIndex < 0 ? uint16_t(0xFFFF) : uint16_t(O.ParentIndex));
  W.End(C);
  C = W.Begin(0xB013);
  W.Vector(O.Pivot);
  W.End(C);
  VectorTrack(W, 0xB020, O.PosKeys);
  if (!O.RotKeys.empty()) {
    C = W.Begin(0xB021);
    TrackHeader(W, O.RotKeys.size());
    for (const RotationKey &K : O.RotKeys) {
      KeyHeader(W, K.Frame);
      // The angle goes before the axis and is stored unchanged; the axis takes the same Y and Z
      // exchange as the vertices.
      W.F32(K.Angle);
      W.Vector(K.Axis);
    }
    W.End(C);
  }
  VectorTrack(W, 0xB022, O.ScaleKeys);
  W.End(Node);
}

} // namespace

std::vector<uint8_t> Write(const Model &M) {
  ChunkWriter W;
  size_t Main = W.Begin(0x4D4D);
  size_t C = W.Begin(0x0002);
  W.U32(3);
  W.End(C);
  size_t Editor = W.Begin(0x3D3D);
  C = W.Begin(0x3D3E);
  W.U32(3);
  W.End(C);
  C = W.Begin(0x0100); // master scale
  W.F32(1.0f);
  W.End(C);
  for (const Object &O : M.Objects)
    WriteObject(W, O);
  W.End(Editor);
  if (M.Keyframer) {
    size_t Kf = W.Begin(0xB000);
    C = W.Begin(0xB00A);
    W.U16(5);
    W.Name("MAXSCENE");
    W.U32(M.EndFrame);
    W.End(C);
    C = W.Begin(0xB008);
    W.U32(M.StartFrame);
    W.U32(M.EndFrame);
    W.End(C);
    C = W.Begin(0xB009);
    W.U32(M.StartFrame);
    W.End(C);
    for (size_t i = 0; i < M.Objects.size(); ++i)
      WriteNode(W, M.Objects[i], i);
    W.End(Kf);
  }
  W.End(Main);
  return W.Out;
}

// ------------------------------------------------------------- building

void SetRestKeys(Object &O) {
  // assign replaces whatever keys the object had, so animation keys are to be set after this call.
  O.PosKeys.assign(1, VectorKey());
  O.RotKeys.assign(1, RotationKey());
  O.RotKeys[0].Axis = V3(0, 1, 0);
  O.ScaleKeys.assign(1, VectorKey());
  O.ScaleKeys[0].Value = V3(1, 1, 1);
}

void AddFaceOutward(Object &O, uint16_t A, uint16_t B, uint16_t C, const Vec3 &Outward) {
  const Vec3 &P0 = O.Vertices.at(A), &P1 = O.Vertices.at(B), &P2 = O.Vertices.at(C);
  // The program's face normal: (p2 - p1) x (p0 - p1).
  float Ax = P2.X - P1.X, Ay = P2.Y - P1.Y, Az = P2.Z - P1.Z;
  float Bx = P0.X - P1.X, By = P0.Y - P1.Y, Bz = P0.Z - P1.Z;
  float Nx = Ay * Bz - Az * By, Ny = Az * Bx - Ax * Bz, Nz = Ax * By - Ay * Bx;
  Face F;
  F.A = A, F.B = B, F.C = C;
  // A negative dot product means the normal points away from Outward, and swapping two corners
  // flips it. Corners (-1,1,0), (1,1,0), (1,-1,0) give the normal (0,0,-4); with Outward (0,0,-1)
  // the product is 4 and the order stays.
  if (Nx * Outward.X + Ny * Outward.Y + Nz * Outward.Z < 0) std::swap(F.B, F.C);
  O.Faces.push_back(F);
}

// Pivot and keys stay as they are, so this places a part within its object and does not animate
// it.
void Translate(Object &O, const Vec3 &By) {
  for (Vec3 &V : O.Vertices)
    V.X += By.X, V.Y += By.Y, V.Z += By.Z;
}

void Append(Object &O, const Object &Part) {
  // Base is taken before the insertion, because it is the shift for Part's face indices: with 24
  // vertices in O, Part's corner 0 becomes 24. Part must be a different object from O, and its
  // name, pivot, parent and keys are not taken over.
  size_t Base = O.Vertices.size();
  if (Base + Part.Vertices.size() > 65535) throw std::runtime_error("3DS object too large: " + O.Name);
  // Keep the mapping list aligned with the vertices.
  O.TexCoords.resize(Base);
  O.Vertices.insert(O.Vertices.end(), Part.Vertices.begin(), Part.Vertices.end());
  for (size_t i = 0; i < Part.Vertices.size(); ++i)
    O.TexCoords.push_back(i < Part.TexCoords.size() ? Part.TexCoords[i] : TexCoord());
  for (Face F : Part.Faces) {
    F.A = uint16_t(F.A + Base), F.B = uint16_t(F.B + Base), F.C = uint16_t(F.C + Base);
    O.Faces.push_back(F);
  }
}

namespace {

uint16_t AddVertex(Object &O, const Vec3 &P, float Tu, float Tv) {
  O.Vertices.push_back(P);
  TexCoord T;
  T.Tu = Tu, T.Tv = Tv;
  O.TexCoords.push_back(T);
  return uint16_t(O.Vertices.size() - 1);
}

// A rectangle from its centre, the direction of its picture's right edge
// (half width) and up edge (half height); it faces Right x Up turned to the
// outside, which for these sides is given as Outward.
void AddSide(Object &O, const Vec3 &Centre, const Vec3 &Right, const Vec3 &Up, const Vec3 &Outward) {
  auto At = [&](float R, float U) {
    return V3(Centre.X + Right.X * R + Up.X * U, Centre.Y + Right.Y * R + Up.Y * U,
              Centre.Z + Right.Z * R + Up.Z * U);
  };
  // Each side gets four vertices of its own, since corners shared with a neighbouring side would
  // need different texture coordinates.
  uint16_t TL = AddVertex(O, At(-1, 1), 0, 0), TR = AddVertex(O, At(1, 1), 1, 0);
  uint16_t BR = AddVertex(O, At(1, -1), 1, 1), BL = AddVertex(O, At(-1, -1), 0, 1);
  AddFaceOutward(O, TL, TR, BR, Outward);
  AddFaceOutward(O, TL, BR, BL, Outward);
}

// (x, y, z) of a shape built about y, turned so that y becomes Axis.
Vec3 AboutAxis(const Vec3 &P, char Axis) {
  // Both turns rotate the coordinates cyclically and so do not mirror the shape. For 'X', the end
  // point (0, H, 0) becomes (H, 0, 0). Letters other than X and Z leave the shape about y.
  if (Axis == 'X' || Axis == 'x') return V3(P.Y, P.Z, P.X);
  if (Axis == 'Z' || Axis == 'z') return V3(P.Z, P.X, P.Y);
  return P;
}

} // namespace

Object Box(const std::string &Name, float SizeX, float SizeY, float SizeZ) {
  Object O;
  O.Name = Name;
  float X = SizeX / 2, Y = SizeY / 2, Z = SizeZ / 2;
  // Seen from outside, each side's picture stands upright (top towards +y;
  // top and bottom have their top towards +z).
  AddSide(O, V3(0, 0, -Z), V3(X, 0, 0), V3(0, Y, 0), V3(0, 0, -1));  // front
  AddSide(O, V3(0, 0, Z), V3(-X, 0, 0), V3(0, Y, 0), V3(0, 0, 1));   // back
  // A viewer to the left of the box looks along +x and has -z on the right hand, hence the
  // picture's right edge there.
  AddSide(O, V3(-X, 0, 0), V3(0, 0, -Z), V3(0, Y, 0), V3(-1, 0, 0)); // left
  AddSide(O, V3(X, 0, 0), V3(0, 0, Z), V3(0, Y, 0), V3(1, 0, 0));    // right
  AddSide(O, V3(0, Y, 0), V3(X, 0, 0), V3(0, 0, Z), V3(0, 1, 0));    // top
  AddSide(O, V3(0, -Y, 0), V3(X, 0, 0), V3(0, 0, -Z), V3(0, -1, 0)); // bottom
  SetRestKeys(O);
  return O;
}

Object Cylinder(const std::string &Name, float Radius, float Length, int Segments, char Axis, bool Caps) {
  if (Segments < 3) Segments = 3;
  Object O;
  O.Name = Name;
  float H = Length / 2;
  const float Pi = 3.14159265358979f;
  // The loop runs to Segments inclusive: the last pair lies where the first does but carries Tu =
  // 1, so the last segment does not run the picture backwards to 0.
  for (int s = 0; s <= Segments; ++s) {
    float A = 2 * Pi * float(s) / float(Segments);
    float X = Radius * std::cos(A), Z = Radius * std::sin(A);
    AddVertex(O, AboutAxis(V3(X, H, Z), Axis), float(s) / float(Segments), 0);
    AddVertex(O, AboutAxis(V3(X, -H, Z), Axis), float(s) / float(Segments), 1);
  }
  for (int s = 0; s < Segments; ++s) {
    // Vertices alternate between the +H and -H ends, so segment 1 uses 2 and 3 with 4 and 5.
    uint16_t T0 = uint16_t(2 * s), B0 = uint16_t(2 * s + 1), T1 = uint16_t(2 * s + 2),
             B1 = uint16_t(2 * s + 3);
    // The direction at the middle of the segment is the flat side's true outward normal.
    float A = 2 * Pi * (float(s) + 0.5f) / float(Segments);
    Vec3 Out = AboutAxis(V3(std::cos(A), 0, std::sin(A)), Axis);
    AddFaceOutward(O, T0, T1, B1, Out);
    AddFaceOutward(O, T0, B1, B0, Out);
  }
  if (Caps) {
    for (float Side : {1.0f, -1.0f}) {
      // Caps do not reuse the mantle's rim, because their texture coordinates differ. The rim
      // starts right after the centre, at First.
      uint16_t Centre = AddVertex(O, AboutAxis(V3(0, Side * H, 0), Axis), 0.5f, 0.5f);
      uint16_t First = uint16_t(O.Vertices.size());
      for (int s = 0; s <= Segments; ++s) {
        float A = 2 * Pi * float(s) / float(Segments);
        float C = std::cos(A), S = std::sin(A);
        AddVertex(O, AboutAxis(V3(Radius * C, Side * H, Radius * S), Axis), 0.5f + 0.5f * C, 0.5f - 0.5f * S);
      }
      Vec3 Out = AboutAxis(V3(0, Side, 0), Axis);
      for (int s = 0; s < Segments; ++s)
        AddFaceOutward(O, Centre, uint16_t(First + s), uint16_t(First + s + 1), Out);
    }
  }
  SetRestKeys(O);
  return O;
}

Object Disc(const std::string &Name, float Radius, int Segments) {
  if (Segments < 3) Segments = 3;
  Object O;
  O.Name = Name;
  const float Pi = 3.14159265358979f;
  // The centre is vertex 0, so the rim starts at 1 and triangle s joins 0, 1 + s and 2 + s.
  uint16_t Centre = AddVertex(O, V3(0, 0, 0), 0.5f, 0.5f);
  for (int s = 0; s <= Segments; ++s) {
    float A = 2 * Pi * float(s) / float(Segments);
    float C = std::cos(A), S = std::sin(A);
    AddVertex(O, V3(Radius * C, Radius * S, 0), 0.5f + 0.5f * C, 0.5f - 0.5f * S);
  }
  for (int s = 0; s < Segments; ++s)
    AddFaceOutward(O, Centre, uint16_t(1 + s), uint16_t(2 + s), V3(0, 0, -1));
  SetRestKeys(O);
  return O;
}

Object Quad(const std::string &Name, float Width, float Height) {
  Object O;
  O.Name = Name;
  AddSide(O, V3(0, 0, 0), V3(Width / 2, 0, 0), V3(0, Height / 2, 0), V3(0, 0, -1));
  SetRestKeys(O);
  return O;
}

} // namespace mesh3ds
