// The frame-rate font: a D3DX font over a GDI font ("Verdana", height -12).
#pragma once
#include <cstdint>
#include <string>
#include "platform/d3d/d3d8.h"
#include "platform/d3dx/d3dx8core.h"

class TSimpleFont {
public:
  ID3DXFont *Font = nullptr;
  IDirect3DDevice8 *Device = nullptr;
  std::string FaceName = "Verdana";
  int32_t FontHeight = -12;

  // Keeps the device (with a reference) and creates the font; on failure
  // there is no font and DrawText draws nothing.
  void Init(IDirect3DDevice8 *Device);
  void Invalidate();
  void Restore();
  void Release();
  // Text with its top-left corner at (X, Y).
  void DrawText(int32_t X, int32_t Y, const std::string &Text, D3DCOLOR Color);
};
