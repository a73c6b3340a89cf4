/*
 * Draws textures through one D3DX sprite object. The public draw methods drop out when the sprite
 * or the texture is absent, work out a scale with ScaleFor if they need one, and hand the result
 * to Submit, the single place that calls the sprite's Draw. Drawing belongs between BeginDraw and
 * EndDraw. Around a device reset, Invalidate must run before it and Restore after it.
 */
#include "engine/u_surface.h"

void TQVSpriteEngine::Init(IDirect3DDevice8 *D) {
  Device = D;
  // The engine holds its own device reference, given back in Release. Call Release before a second
  // Init, which would otherwise overwrite both pointers and leak them.
  if (Device) Device->AddRef();
  Sprite = nullptr;
  if (Failed(D3DXCreateSprite(Device, &Sprite))) Sprite = nullptr;
}

void TQVSpriteEngine::Invalidate() {
  if (Sprite) Sprite->OnLostDevice();
}

void TQVSpriteEngine::Restore() {
  if (Sprite) Sprite->OnResetDevice();
}

void TQVSpriteEngine::Release() {
  if (Sprite) Sprite->Release();
  Sprite = nullptr;
  if (Device) Device->Release();
  Device = nullptr;
}

void TQVSpriteEngine::BeginDraw() {
  if (Sprite) Sprite->Begin();
}

void TQVSpriteEngine::EndDraw() {
  if (Sprite) Sprite->End();
}

// With AbsoluteScale, W and H are already factors; otherwise they are the target size in pixels,
// so a 64 x 32 source drawn at 128 x 16 gives 2 and 0.5. A source side of zero would be a division
// by zero, so it returns false and the caller draws nothing.
bool TQVSpriteEngine::ScaleFor(float W, float H, int32_t SrcW, int32_t SrcH, bool AbsoluteScale,
                               D3DXVECTOR2 &Scale) {
  if (AbsoluteScale) {
    Scale = D3DXVECTOR2(W, H);
    return true;
  }
  if (SrcW == 0 || SrcH == 0) return false;
  Scale = D3DXVECTOR2(W / float(SrcW), H / float(SrcH));
  return true;
}

void TQVSpriteEngine::Submit(const TQVTexture &Texture, const RECT *SrcRect, const D3DXVECTOR2 *Scale,
                             const D3DXVECTOR2 *Center, float Rotation, uint16_t X, uint16_t Y, D3DCOLOR Color) {
  // Positions are unsigned, so a caller's -1 arrives as 65535.
  D3DXVECTOR2 Translation{float(X), float(Y)};
  Sprite->Draw(Texture.Texture, SrcRect, Scale, Center, Rotation, &Translation, Color);
}

void TQVSpriteEngine::Draw(uint16_t X, uint16_t Y, const TQVTexture &Texture, D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  Submit(Texture, nullptr, nullptr, nullptr, 0.0f, X, Y, Color);
}

void TQVSpriteEngine::DrawScaled(uint16_t X, uint16_t Y, float W, float H, const TQVTexture &Texture,
                                 bool AbsoluteScale, D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  D3DXVECTOR2 Scale;
  if (!ScaleFor(W, H, Texture.Width, Texture.Height, AbsoluteScale, Scale)) return;
  Submit(Texture, nullptr, &Scale, nullptr, 0.0f, X, Y, Color);
}

void TQVSpriteEngine::DrawPart(uint16_t X, uint16_t Y, const RECT &SrcRect, const TQVTexture &Texture,
                               D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  Submit(Texture, &SrcRect, nullptr, nullptr, 0.0f, X, Y, Color);
}

void TQVSpriteEngine::DrawPartScaled(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect,
                                     const TQVTexture &Texture, bool AbsoluteScale, D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  D3DXVECTOR2 Scale;
  if (!ScaleFor(W, H, SrcRect.right - SrcRect.left, SrcRect.bottom - SrcRect.top, AbsoluteScale, Scale)) return;
  Submit(Texture, &SrcRect, &Scale, nullptr, 0.0f, X, Y, Color);
}

void TQVSpriteEngine::DrawPartRotated(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect,
                                      const TQVTexture &Texture, float Angle, uint16_t CenterX, uint16_t CenterY,
                                      bool AbsoluteScale, D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  D3DXVECTOR2 Scale;
  if (!ScaleFor(W, H, SrcRect.right - SrcRect.left, SrcRect.bottom - SrcRect.top, AbsoluteScale, Scale)) return;
  D3DXVECTOR2 Center{float(CenterX), float(CenterY)};
  // Angle is in degrees and turns against D3DX's own direction: 90 is passed as about -1.571.
  Submit(Texture, &SrcRect, &Scale, &Center, D3DXToRadian(-Angle), X, Y, Color);
}

void TQVSpriteEngine::DrawPartRotatedEx(uint16_t X, uint16_t Y, float W, float H, const RECT &SrcRect,
                                        const TQVTexture &Texture, float Angle, uint16_t CenterX,
                                        uint16_t CenterY, int8_t Factor, bool AbsoluteScale, D3DCOLOR Color) {
  if (!Sprite || !Texture.Texture) return;
  D3DXVECTOR2 Scale;
  if (!ScaleFor(W, H, SrcRect.right - SrcRect.left, SrcRect.bottom - SrcRect.top, AbsoluteScale, Scale)) return;
  // Factor multiplies either kind of scale: a 16-pixel source at W 32 with Factor 2 ends up 4
  // times as wide. A Factor of 0 collapses the image and a negative one makes both scales
  // negative.
  Scale.x *= float(Factor);
  Scale.y *= float(Factor);
  D3DXVECTOR2 Center{float(CenterX), float(CenterY)};
  Submit(Texture, &SrcRect, &Scale, &Center, D3DXToRadian(-Angle), X, Y, Color);
}
