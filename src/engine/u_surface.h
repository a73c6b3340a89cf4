// 2D sprite drawing over one D3DX sprite.
// (Placeholder declaration: the sprite module fills this in.)
#pragma once
#include "platform/d3d/d3d8.h"

class TQVSpriteEngine {
public:
  void Init(IDirect3DDevice8 *Device);
  void Invalidate();
  void Restore();
  void Release();
};
