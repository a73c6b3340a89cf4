// Shared small types of the engine.
#pragma once
#include <string>
#include <vector>
#include "platform/d3d/d3d8types.h"

// A list of text lines (Windows-1252 bytes).
using TStringList = std::vector<std::string>;

// A vertex already in screen space (28 bytes), for full-screen quads:
// format XYZRHW | DIFFUSE | TEX1.
struct TScreenVertex {
  float X, Y, Z, Rhw;
  D3DCOLOR Color;
  float Tu, Tv;
};
static_assert(sizeof(TScreenVertex) == 28, "a screen vertex is 28 bytes");
constexpr DWORD ScreenVertexFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline TScreenVertex MakeScreenVertex(float X, float Y, float Z, float Rhw, D3DCOLOR Color, float Tu, float Tv) {
  return TScreenVertex{X, Y, Z, Rhw, Color, Tu, Tv};
}
