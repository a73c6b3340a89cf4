// A writer of 3DS mesh data for the generator and the tests. Meshes are
// described in the program's own axes (left-handed, y up, triangles
// clockwise as seen from their front) with texture coordinates as the
// program uses them (Tv downwards from the top of the picture); the writer
// exchanges Y and Z, reverses every triangle's corner order and stores
// V = 1 - Tv, so that the program's reader gives back exactly what was
// described. It writes the editor data (objects with vertex, face and
// mapping lists) and the keyframer (segment, one node per object with
// parent, pivot and position, rotation and scale tracks).
//
// Vertices are given as the mesh stands at the first keys (3DS keeps mesh
// vertices in world space); with keys at identity they are object space.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mesh3ds {

struct Vec3 {
  float X = 0, Y = 0, Z = 0;
};
inline Vec3 V3(float X, float Y, float Z) {
  Vec3 V;
  V.X = X, V.Y = Y, V.Z = Z;
  return V;
}

struct TexCoord {
  float Tu = 0, Tv = 0;
};

struct Face {
  uint16_t A = 0, B = 0, C = 0;
};

struct VectorKey {
  uint16_t Frame = 0;
  Vec3 Value;
};

// A rotation key as 3DS stores it: relative to the key before.
struct RotationKey {
  uint16_t Frame = 0;
  float Angle = 0; // radians
  Vec3 Axis;
};

struct Object {
  std::string Name;
  std::vector<Vec3> Vertices;
  std::vector<Face> Faces;
  std::vector<TexCoord> TexCoords; // none: no mapping list is written
  // Keyframer node of the object (written when the model has a keyframer).
  int ParentIndex = -1; // an object index, -1 for none
  // The program takes the pivot off in object space: the mesh is drawn
  // moved by -Pivot, scaled and turned with the node.
  Vec3 Pivot;
  std::vector<VectorKey> PosKeys;
  std::vector<RotationKey> RotKeys;
  std::vector<VectorKey> ScaleKeys;
};

struct Model {
  std::vector<Object> Objects;
  bool Keyframer = true;
  uint32_t StartFrame = 0, EndFrame = 0;
};

// The 3DS data of the model.
std::vector<uint8_t> Write(const Model &M);

// One key of each kind at frame 0: position 0, no rotation, scale 1.
void SetRestKeys(Object &O);
// Appends a triangle whose front faces Outward (the corner order is chosen
// so that the program's face normal points along Outward).
void AddFaceOutward(Object &O, uint16_t A, uint16_t B, uint16_t C, const Vec3 &Outward);
// Moves every vertex.
void Translate(Object &O, const Vec3 &By);
// Appends the vertices, faces and texture coordinates of Part to O.
void Append(Object &O, const Object &Part);

// Primitives, centred on the origin, faces outwards, each with texture
// coordinates and rest keys.
// Box of the given sizes; every side maps the whole picture, upright.
Object Box(const std::string &Name, float SizeX, float SizeY, float SizeZ);
// Cylinder about the axis 'X', 'Y' or 'Z'; the mantle maps the picture once
// around (Tu) and from one end to the other (Tv); Caps adds both end discs.
Object Cylinder(const std::string &Name, float Radius, float Length, int Segments, char Axis, bool Caps);
// Disc in the x-y plane facing -z (towards a viewer in front), mapped as the
// picture's inscribed circle.
Object Disc(const std::string &Name, float Radius, int Segments);
// Quad in the x-y plane facing -z, the picture upright on it.
Object Quad(const std::string &Name, float Width, float Height);

} // namespace mesh3ds
