// Free routines shared by the engine and every layer above it: the mouse
// ray and its triangle test, matrix builders for part and node placement,
// two colour helpers, the clamps to a word and a byte, and upper-casing.
// Matrices are for row vectors: in A x B the transform A acts first.
#pragma once
#include <cstdint>
#include <string>
#include "platform/d3dx/d3dx8math.h"
#include "platform/win/types.h"

// A world-space ray from the camera position through a screen point; the
// direction is not normalised (its view-space z is 1).
struct TPickRay {
  D3DVECTOR Origin;
  D3DVECTOR Direction;
};

// The ray through P (client pixels). Writes nothing while the engine's
// scene is not active, or when the back buffer has no size, there is no
// camera or its view cannot be inverted.
void ScreenToPickRay(const POINT &P, TPickRay &Ray);
// One-sided ray/triangle test: only triangles seen clockwise from the
// origin, with a determinant of at least 0.0001, are hit; edges and
// corners count; the distance along the ray is not tested.
bool RayHitsTriangle(const D3DVECTOR &Origin, const D3DVECTOR &Direction, const D3DVECTOR &V0,
                     const D3DVECTOR &V1, const D3DVECTOR &V2);
D3DCOLORVALUE MakeColorValue(float R, float G, float B, float A);
// The engine's material: diffuse := (R, G, B, A) / 255, ambient := diffuse;
// set on the device.
void SetMaterialColor(uint8_t R, uint8_t G, uint8_t B, uint8_t A);
// Out := A x B (Out may be A or B).
void MultiplyMatrices(const D3DMATRIX &A, const D3DMATRIX &B, D3DMATRIX &Out);
// Out := RotationX x RotationY x RotationZ x Translation (radians).
void BuildWorldMatrix(D3DMATRIX &Out, float X, float Y, float Z, float RotX, float RotY, float RotZ);
// Out := Scaling x RotationQuaternion x Translation.
void BuildTransform(const D3DVECTOR &Position, const D3DXQUATERNION &Rotation, const D3DVECTOR &Scale,
                    D3DMATRIX &Out);

// V limited to 0..65535 (a word) and to 0..255 (a byte).
inline uint16_t ClampWord(int64_t V) { return uint16_t(V < 0 ? 0 : V > 65535 ? 65535 : V); }
inline uint8_t ClampByte(int64_t V) { return uint8_t(V < 0 ? 0 : V > 255 ? 255 : V); }
// S with the letters a..z made capital; every other byte stays (file names
// and list entries compare without regard to case this way).
std::string UpperAscii(std::string S);
// Upper case of Windows-1252 text (ASCII and the accented letters), for the
// names and words of the machine definitions.
std::string UpperCase1252(const std::string &S);
