// Textures loaded from scrambled picture files.
// (Placeholder declaration: the texture module fills this in.)
#pragma once
#include "platform/d3d/d3d8.h"

struct TQVTexture {
  int32_t Width = 0;
  int32_t Height = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  IDirect3DTexture8 *Texture = nullptr;
};
