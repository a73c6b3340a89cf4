// The headless back end: no window, no GPU. Its desktop, display hardware
// and events are set by the caller (tests script them); message boxes are
// kept in a list; the renderer only remembers its target and the clear
// colour, and counts draws. A clear of the whole target keeps only its
// colour; the pixels are filled when they are read back.
#pragma once
#include <deque>
#include <string>
#include <vector>
#include "platform/d3d/d3d8.h"
#include "platform/frame_pacer.h"
#include "platform/video.h"

namespace platform {

class NullRenderer : public IRenderBackend {
public:
  bool ResetTarget(UINT Width, UINT Height, UINT MultiSamples, bool Depth) override;
  uint32_t CreateTexture() override { return ++NextHandle; }
  void UploadTexture(uint32_t, const IDirect3DTexture8 &) override { ++Uploads; }
  void DestroyTexture(uint32_t) override { ++Destroyed; }
  void Clear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &Viewport) override;
  void Draw(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride, UINT VertexCount,
            const uint16_t *Indices, UINT IndexCount) override;
  // Counts the present; paced like a display's refresh once the pacer is
  // configured (real time: a run of the program, not a scripted test).
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &Width, UINT &Height) override;

  FramePacer &Pacer() { return Pace; }

  UINT Width = 0, Height = 0, Samples = 0;
  bool FailResetTarget = false;
  uint32_t NextHandle = 0;
  int Uploads = 0, Destroyed = 0, Draws = 0, Presents = 0, Clears = 0;

private:
  // Fills the pixels with the colour of the last whole-target clear.
  void ApplyPendingFill();
  std::vector<uint32_t> Pixels;
  D3DCOLOR FillColor = 0xFF000000u;
  bool FillPending = true;
  FramePacer Pace;
};

class NullVideo : public IVideoBackend {
public:
  NullVideo();
  const char *Name() const override { return "null"; }
  bool CreateMainWindow(const std::string &Caption, int X, int Y, int Width, int Height, bool Visible) override;
  void DestroyMainWindow() override { WindowOpen = false; }
  bool HasWindow() const override { return WindowOpen; }
  void SetWindowGeometry(int X, int Y, int Width, int Height, bool FullScreen) override;
  void SetCaption(const std::string &C) override { Caption = C; }
  void ShowSystemCursor(bool Show) override { CursorShown = Show; }
  bool PollEvent(PlatformEvent &E) override;
  bool WaitEvent(PlatformEvent &E, uint32_t TimeoutMs) override;
  void DesktopSize(int &W, int &H, int &Bpp) override;
  void ShowMessageBox(const std::string &Caption, const std::string &Text, bool Error) override;
  std::vector<AdapterDescription> DescribeAdapters() override { return Adapters; }
  IRenderBackend *Renderer() override { return &Render; }

  // Scripted state.
  int DesktopWidth = 1024, DesktopHeight = 768, DesktopBpp = 32;
  std::vector<AdapterDescription> Adapters;
  std::deque<PlatformEvent> Events;
  std::vector<std::string> MessageBoxes;
  bool FailCreateWindow = false;
  // Observed state.
  bool WindowOpen = false, FullScreen = false, CursorShown = true;
  int WindowX = 0, WindowY = 0, WindowWidth = 0, WindowHeight = 0;
  std::string Caption;
  NullRenderer Render;

  void Push(const PlatformEvent &E) { Events.push_back(E); }
  // Paces the presents at 60 a second, as a display without its own wait
  // is paced (off when ZK_FRAME_PACING is off). A run of the program needs
  // it; tests and tools that script their clock leave it off.
  void PaceFrames();
  // One adapter with the standard modes and caps and the given desktop.
  static AdapterDescription StandardAdapter(UINT DesktopW, UINT DesktopH, D3DFORMAT DesktopFormat);
};

} // namespace platform
