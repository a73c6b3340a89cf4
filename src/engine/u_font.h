// The frame-rate font.
// (Placeholder declaration: the font module fills this in.)
#pragma once
#include "platform/d3d/d3d8.h"

class TSimpleFont {
public:
  void Init(IDirect3DDevice8 *Device);
  void Invalidate();
  void Restore();
  void Release();
};
