// The OpenGL 2.1 renderer behind the device: fixed-function state from
// the device's state snapshot, an offscreen target of back-buffer size,
// and the scaled blit into the window.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "platform/d3d/d3d8.h"

struct SDL_Window;

namespace platform {

class GlRenderer : public IRenderBackend {
public:
  explicit GlRenderer(SDL_Window *Window);
  ~GlRenderer() override;
  bool ResetTarget(UINT Width, UINT Height, UINT MultiSamples, bool Depth) override;
  uint32_t CreateTexture() override;
  void UploadTexture(uint32_t Handle, const IDirect3DTexture8 &Texture) override;
  void DestroyTexture(uint32_t Handle) override;
  void Clear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &Viewport) override;
  void Draw(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride, UINT VertexCount,
            const uint16_t *Indices, UINT IndexCount) override;
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &Width, UINT &Height) override;

  UINT TargetWidth() const { return Width; }
  UINT TargetHeight() const { return Height; }
  // Where the back buffer lands in a window of the given size.
  static void Letterbox(int WindowW, int WindowH, UINT BackW, UINT BackH, int &X, int &Y, int &W, int &H);

private:
  struct Impl;
  Impl *P;
  SDL_Window *Window;
  UINT Width = 0, Height = 0;
};

} // namespace platform
