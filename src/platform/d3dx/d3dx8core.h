// The D3DX sprite and font, and the GDI font handle the font is made from.
//
// The sprite draws a texture as one screen-space quad: the source rectangle
// in image pixels, then the scale, then the rotation (radians, clockwise on
// the screen for positive angles) about the rotation centre given in
// post-scale pixels, then the translation. The colour modulates texel
// colour and alpha; the quad is alpha blended without depth test or depth
// writes; unscaled it lands on exact pixels. Between Begin and End the
// device keeps the sprite's states; End (or each Draw outside a batch)
// restores every state the sprite changed.
//
// The font draws Windows-1252 text with glyphs rasterised from DejaVu Sans
// (fonts-dejavu-core) at the pixel height of the GDI font: a negative height
// is the character (em) height, a positive one the cell height. Text is
// placed from the top-left corner of the rectangle, lines break at line
// feeds, and a rectangle with a right edge left of its left edge (or a
// bottom above its top) does not clip.
#pragma once
#include <cstdint>
#include <string>
#include "platform/d3d/d3d8.h"
#include "platform/d3dx/d3dx8math.h"

class ID3DXSprite : public IUnknownLike {
public:
  virtual HRESULT GetDevice(IDirect3DDevice8 **Device) = 0;
  virtual HRESULT Begin() = 0;
  // SrcRect nil: the whole texture; Scaling nil: (1, 1); RotationCenter
  // nil: the quad's top-left corner; Translation nil: (0, 0).
  virtual HRESULT Draw(IDirect3DTexture8 *Texture, const RECT *SrcRect, const D3DXVECTOR2 *Scaling,
                       const D3DXVECTOR2 *RotationCenter, float Rotation, const D3DXVECTOR2 *Translation,
                       D3DCOLOR Color) = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};

HRESULT D3DXCreateSprite(IDirect3DDevice8 *Device, ID3DXSprite **Sprite);

// GDI font handle: the description of a font.
struct HFONT__ {
  int32_t Height = 0;
  int32_t Weight = 0;
  std::string FaceName;
};
using HFONT = HFONT__ *;
HFONT CreateFontA(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                  DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutputPrecision, DWORD ClipPrecision,
                  DWORD Quality, DWORD PitchAndFamily, const char *FaceName);
BOOL DeleteObject(HFONT Font);

// DrawText formats.
constexpr DWORD DT_TOP = 0x0, DT_LEFT = 0x0, DT_NOCLIP = 0x100;

class ID3DXFont : public IUnknownLike {
public:
  virtual HRESULT GetDevice(IDirect3DDevice8 **Device) = 0;
  virtual HRESULT Begin() = 0;
  // Count -1: Text is zero-terminated. Returns the height of the text
  // drawn in pixels, 0 on failure.
  virtual int DrawTextA(const char *Text, int Count, RECT *Rect, DWORD Format, D3DCOLOR Color) = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};

// The font keeps its own copy of the description: the handle may be
// deleted afterwards. Fails when the font file cannot be read.
HRESULT D3DXCreateFont(IDirect3DDevice8 *Device, HFONT Font, ID3DXFont **Out);

namespace platform {
// The font file the D3DX font rasterises (tests may point it elsewhere).
std::string &FontFilePath();
} // namespace platform
