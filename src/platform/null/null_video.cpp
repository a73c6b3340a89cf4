/*
 * Stands in for a display with plain members: window calls record what they are given, events
 * leave a queue in the order they were pushed, and draws and presents are counted. Pixels are the
 * one thing worked out late. ResetTarget and a whole-target Clear only note a colour, and
 * ApplyPendingFill turns it into pixels once a partial Clear or ReadBackBuffer needs them.
 */
#include "platform/null/null_video.h"
#include <chrono>
#include <thread>
#include "platform/win/timer.h"

namespace platform {

bool NullRenderer::ResetTarget(UINT W, UINT H, UINT Ms, bool) {
  // A scripted failure returns before any member changes, so the earlier target stays readable.
  if (FailResetTarget) return false;
  Width = W;
  Height = H;
  Samples = Ms;
  Pixels.clear();
  FillColor = 0xFF000000u;
  // Pixels is empty from here on; this flag makes the next reader size it to Width * Height first.
  FillPending = true;
  return true;
}

void NullRenderer::ApplyPendingFill() {
  if (!FillPending) return;
  Pixels.assign(size_t(Width) * Height, FillColor);
  FillPending = false;
}

void NullRenderer::Clear(DWORD Flags, D3DCOLOR Color, float, DWORD, const D3DVIEWPORT8 &V) {
  ++Clears;
  if (!(Flags & D3DCLEAR_TARGET)) return;
  // The stored alpha is forced to 255: 0x00112233 is kept as 0xFF112233.
  const D3DCOLOR C = Color | 0xFF000000u;
  if (V.X == 0 && V.Y == 0 && V.X + uint64_t(V.Width) >= Width && V.Y + uint64_t(V.Height) >= Height) {
    // The whole target: only the colour is kept until the pixels are read.
    FillColor = C;
    FillPending = true;
    return;
  }
  // An older whole-target colour must land first; filled later, it would cover this rectangle.
  ApplyPendingFill();
  for (UINT y = V.Y; y < V.Y + V.Height && y < Height; ++y)
    for (UINT x = V.X; x < V.X + V.Width && x < Width; ++x) Pixels[size_t(y) * Width + x] = C;
}

void NullRenderer::Draw(const DrawState &, D3DPRIMITIVETYPE, const uint8_t *, UINT, UINT, const uint16_t *, UINT) {
  ++Draws;
}

void NullRenderer::Present() {
  ++Presents;
  if (Pace.Interval() <= 0) return;
  const double Now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (double Wait = Pace.AfterSwap(Now); Wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(Wait));
}

bool NullRenderer::ReadBackBuffer(std::vector<uint32_t> &P, UINT &W, UINT &H) {
  ApplyPendingFill();
  P = Pixels;
  W = Width;
  H = Height;
  return true;
}

AdapterDescription NullVideo::StandardAdapter(UINT W, UINT H, D3DFORMAT F) {
  AdapterDescription A;
  A.DesktopMode.Width = W;
  A.DesktopMode.Height = H;
  A.DesktopMode.RefreshRate = 60;
  A.DesktopMode.Format = F;
  A.Modes = StandardDisplayModes();
  A.Caps = StandardCaps();
  return A;
}

NullVideo::NullVideo() { Adapters.push_back(StandardAdapter(1024, 768, D3DFMT_X8R8G8B8)); }

bool NullVideo::CreateMainWindow(const std::string &C, int X, int Y, int W, int H, bool) {
  if (FailCreateWindow) return false;
  Caption = C;
  WindowOpen = true;
  WindowX = X;
  WindowY = Y;
  WindowWidth = W;
  WindowHeight = H;
  return true;
}

void NullVideo::SetWindowGeometry(int X, int Y, int W, int H, bool Full) {
  FullScreen = Full;
  if (Full) {
    // Full screen ignores the rectangle passed in and takes the scripted desktop size.
    WindowX = WindowY = 0;
    WindowWidth = DesktopWidth;
    WindowHeight = DesktopHeight;
  } else {
    WindowX = X;
    WindowY = Y;
    WindowWidth = W;
    WindowHeight = H;
  }
}

void NullVideo::PaceFrames() {
  Render.Pacer().Configure(FramePacer::EnabledByEnvironment() ? 1.0 / 60 : 0.0, false);
}

bool NullVideo::PollEvent(PlatformEvent &E) {
  if (Events.empty()) return false;
  E = Events.front();
  Events.pop_front();
  return true;
}

bool NullVideo::WaitEvent(PlatformEvent &E, uint32_t TimeoutMs) {
  if (PollEvent(E)) return true;
  // The queue is not looked at again after the sleep, so an event pushed meanwhile waits for the
  // next call. A timeout of 0 still sleeps for 1, which keeps a polling loop from spinning.
  Sleep(TimeoutMs ? TimeoutMs : 1);
  return false;
}

void NullVideo::DesktopSize(int &W, int &H, int &Bpp) {
  W = DesktopWidth;
  H = DesktopHeight;
  Bpp = DesktopBpp;
}

void NullVideo::ShowMessageBox(const std::string &C, const std::string &Text, bool) {
  MessageBoxes.push_back(C.empty() ? Text : C + ": " + Text);
}

} // namespace platform
