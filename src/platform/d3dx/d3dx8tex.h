// Textures from image files held in memory (PNG, BMP, TGA, JPEG), decoded
// with stb_image. A texture keeps the image's own size (the renderer has
// non-power-of-two textures) and gets the mip levels asked for, each a box
// filtered half of the one before. An image that does not decode, or that
// is larger than the device's maximum texture size, fails with
// D3DXERR_INVALIDDATA and creates nothing.
#pragma once
#include <cstdint>
#include "platform/d3d/d3d8.h"

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

enum D3DXIMAGE_FILEFORMAT : uint32_t {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
};

struct D3DXIMAGE_INFO {
  UINT Width = 0, Height = 0, Depth = 0, MipLevels = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
  D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

// Filters (only the default is used: box filtering for mip levels).
constexpr DWORD D3DX_FILTER_NONE = 1, D3DX_FILTER_POINT = 2, D3DX_FILTER_LINEAR = 3, D3DX_FILTER_BOX = 5;

// The size and format of the image in the file, without decoding it.
HRESULT D3DXGetImageInfoFromFileInMemory(const void *Data, UINT Size, D3DXIMAGE_INFO *Info);

// Width and Height 0 or D3DX_DEFAULT take the image's size (any other
// size is scaled to); MipLevels 0 or D3DX_DEFAULT give the full chain;
// Format D3DFMT_UNKNOWN takes the image's (A8R8G8B8 with alpha, X8R8G8B8
// without); a ColorKey other than 0 turns texels of exactly that colour
// into transparent black. Info, when given, receives the file's own size
// and format.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8 *Device, const void *Data, UINT Size, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO *Info, PALETTEENTRY *Palette,
                                            IDirect3DTexture8 **Texture);
