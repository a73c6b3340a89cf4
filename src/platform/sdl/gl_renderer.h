// The OpenGL 2.1 renderer behind the device: fixed-function Direct3D 8
// drawing from the device's state snapshot (transforms, lights, material,
// texture stages and samplers, depth, alpha test, blending), an offscreen
// target of back-buffer size, and the scaled blit into the window.
//
// A frame that needs nothing of the offscreen target (no multisampling,
// the window's drawable of the back buffer's size, no read-back wanted) is
// drawn straight into the window's framebuffer, and presenting is the swap
// alone. Screen-space triangle draws that follow each other with the same
// state are collected and go to GL as one draw, in their order; anything
// else (another draw, a clear, a texture upload, present, read-back) sends
// the collected draw first. A collected draw that fills the whole target
// with the same picture as in the frame before is kept once and copied in
// the frames after.
//
// A frame's clears and draws wait until its present. Where they differ
// from the frame before in a small part of the target only (the reels of
// a machine turning, a changed number), the frame is drawn in the
// offscreen target over the frame before, cut to that part; a frame that
// is the same as the one before draws nothing. A read-back, a texture
// upload or a texture destroyed in the middle of a frame sends what has
// come so far at once.
//
// The target behaves as a back buffer without alpha (X8R8G8B8 or R5G6B5,
// the formats the device offers): its alpha reads as 255 and destination
// alpha in blending is 1. GL state is kept in a shadow copy; a draw touches
// GL only for what differs from the previous draw.
#pragma once
#include "platform/d3d/d3d8.h"
#include "platform/frame_pacer.h"
#include <cstdint>
#include <vector>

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
  void Draw(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
            UINT VertexCount, const uint16_t *Indices, UINT IndexCount) override;
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &Width, UINT &Height) override;

  UINT TargetWidth() const { return Width; }
  UINT TargetHeight() const { return Height; }
  // Where the back buffer lands in a window of the given size.
  static void Letterbox(int WindowW, int WindowH, UINT BackW, UINT BackH, int &X, int &Y, int &W, int &H);

  // The GL texture matrix (column-major, as glLoadMatrixf takes it) that
  // gives a stage's Direct3D texture transform. Inputs of two components
  // take the matrix's offsets from its third row, inputs of three (camera-
  // space normals, positions, reflections) from its fourth; the q output is
  // 1 unless the flags ask for a projected lookup.
  static void TextureMatrixFor(const D3DMATRIX &M, DWORD Flags, int InputComponents, float Out[16]);
  // Counters of GL state changes (benchmarks, tests of the state cache).
  struct Counters {
    uint64_t Draws = 0, StateChanges = 0, Uploads = 0;
    // Draws that filled the target with a picture kept from an earlier
    // frame, copied instead of drawn.
    uint64_t CoversCopied = 0;
    // Frames drawn over the frame before, only where they differ from it
    // (nothing at all for a frame the same as the one before).
    uint64_t FramesInPart = 0;
  };
  const Counters &Stats() const { return Stat; }
  // Whether frames are kept in the offscreen target so that ReadBackBuffer
  // finds them after Present too (a frame drawn into the window's back
  // buffer is read before its present, not after). A read-back asks for it
  // from then on.
  void KeepFramesForReadBack(bool Keep) { ReadBackWanted = Keep; }
  // True when the frame last sent to GL went straight into the window's
  // framebuffer (a frame is sent at its present, or at a read-back before).
  bool DrawsIntoWindow() const;
  // Sets LP_NUM_THREADS (Mesa's software rasteriser) to the count that
  // holds the frame time at the least processor time, unless the user set
  // it; to take effect it runs before the GL driver makes its screen.
  static void ChooseRasterizerThreads();
  // The count ChooseRasterizerThreads picks for a machine of Cores cores.
  static int RasterizerThreadsFor(int Cores);
  // Keeps presents a refresh interval apart where the swap does not wait.
  FramePacer &Pacer() { return Pace; }

private:
  // Chooses where the frame about to be drawn goes, once per frame.
  void OpenFrame();
  // Sends the collected screen-space draw to GL.
  void Flush();
  // Sends the clears and draws the frame has kept so far to GL; at its
  // present (AtPresent), only where it differs from the frame before.
  void DrawKept(bool AtPresent);
  // A clear, and a draw (collected or drawn at once), as they go to GL.
  void ClearTarget(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &Viewport);
  void Collect(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
               UINT VertexCount, const uint16_t *Indices, UINT IndexCount);
  // Whether a clear or draw offered to the frame's log (Logged: it took
  // it) waits for the present; a log that is full sends what it kept.
  bool Kept(bool Logged);
  // Starts the kept clears and draws of a new frame.
  void StartFrame();
  void DrawNow(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
               UINT VertexCount, const uint16_t *Indices, UINT IndexCount);
  struct Impl;
  Impl *P;
  SDL_Window *Window;
  UINT Width = 0, Height = 0;
  bool ReadBackWanted = false;
  Counters Stat;
  FramePacer Pace;
};

} // namespace platform
