// 2D drawing over one D3DX sprite: one routine per way of placing a texture
// on the screen. Positions are back-buffer pixels of the picture's top-left
// corner (unsigned 16-bit: a negative position wraps and lands off screen);
// Color modulates the texels, alpha included.
#pragma once
#include <cstdint>
#include "engine/u_texture.h"
#include "platform/d3d/d3d8.h"
#include "platform/d3dx/d3dx8core.h"

class TQVSpriteEngine {
public:
  ID3DXSprite *Sprite = nullptr;
  IDirect3DDevice8 *Device = nullptr;

  // Keeps the device (with a reference) and creates the sprite; on failure
  // there is no sprite and every draw is skipped.
  void Init(IDirect3DDevice8 *Device);
  void Invalidate();
  void Restore();
  void Release();
  void BeginDraw();
  void EndDraw();

  void Draw(uint16_t X, uint16_t Y, const TQVTexture &Texture, D3DCOLOR Color);
  // AbsoluteScale: (W, H) is the scale; else the picture covers W x H
  // pixels.
  void DrawScaled(uint16_t X, uint16_t Y, float W, float H, const TQVTexture &Texture, bool AbsoluteScale,
                  D3DCOLOR Color);
  void DrawPart(uint16_t X, uint16_t Y, const RECT &SrcRect, const TQVTexture &Texture, D3DCOLOR Color);
  void DrawPartScaled(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect, const TQVTexture &Texture,
                      bool AbsoluteScale, D3DCOLOR Color);
  // Turned by -Angle degrees about (CenterX, CenterY) in post-scale
  // pixels: a positive angle turns the picture counter-clockwise on the
  // screen.
  void DrawPartRotated(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect, const TQVTexture &Texture,
                       float Angle, uint16_t CenterX, uint16_t CenterY, bool AbsoluteScale, D3DCOLOR Color);
  // As DrawPartRotated with both scale components multiplied by Factor (a
  // negative factor mirrors).
  void DrawPartRotatedEx(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect, const TQVTexture &Texture,
                         float Angle, uint16_t CenterX, uint16_t CenterY, int8_t Factor, bool AbsoluteScale,
                         D3DCOLOR Color);

private:
  // The scale of a W x H area over a source of SrcW x SrcH pixels; false
  // when a divisor is 0 (nothing is drawn then).
  static bool ScaleFor(float W, float H, int32_t SrcW, int32_t SrcH, bool AbsoluteScale, D3DXVECTOR2 &Scale);
  void Submit(const TQVTexture &Texture, const RECT *SrcRect, const D3DXVECTOR2 *Scale,
              const D3DXVECTOR2 *Center, float Rotation, uint16_t X, uint16_t Y, D3DCOLOR Color);
};
