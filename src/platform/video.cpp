/*
 * Keeps the one video back end in use and the one-way path out when its display breaks. A back end
 * reports the break through DisplayConnectionLost, which sets a flag, runs the registered handler
 * and ends the process. SdlVideo's teardown asks DisplayIsLost first and then leaves SDL alone.
 * The mode and capability tables are fixed values; no hardware is asked.
 */
#include "platform/video.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
IVideoBackend *Current = nullptr;
DisplayLostHandler OnDisplayLost = nullptr;
std::atomic<bool> DisplayLost{false};
} // namespace

void SetVideoBackend(IVideoBackend *Backend) { Current = Backend; }
IVideoBackend *Video() { return Current; }

void SetDisplayLostHandler(DisplayLostHandler Handler) { OnDisplayLost = Handler; }
bool DisplayIsLost() { return DisplayLost; }

void DisplayConnectionLost(const std::string &Display) {
  // A second report (the handler reached the display after all) ends at
  // once.
  if (DisplayLost.exchange(true)) std::_Exit(1);
  std::fprintf(stderr, "The connection to the display \"%s\" was lost; the program ends.\n",
               Display.empty() ? "(unknown)" : Display.c_str());
  std::fflush(stderr);
  if (OnDisplayLost) OnDisplayLost();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no static destructors or atexit functions, which could still call into the dead
  // display. It need not flush stdio either, hence the two flushes before it.
  std::_Exit(1);
}

std::vector<D3DDISPLAYMODE> StandardDisplayModes() {
  static const UINT Sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},  {1152, 864},
                                  {1280, 960}, {1400, 1050}, {1600, 1200}};
  std::vector<D3DDISPLAYMODE> Modes;
  // The format is the outer loop, so the seven 16-bit modes come first and the same seven sizes in
  // 32 bits follow.
  for (D3DFORMAT F : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
    for (const auto &S : Sizes) {
      D3DDISPLAYMODE M;
      M.Width = S[0];
      M.Height = S[1];
      M.RefreshRate = 60;
      M.Format = F;
      Modes.push_back(M);
    }
  return Modes;
}

D3DCAPS8 StandardCaps() {
  D3DCAPS8 C;
  C.DeviceType = D3DDEVTYPE_HAL;
  C.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  C.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  C.MaxTextureWidth = 4096;
  C.MaxTextureHeight = 4096;
  C.MaxTextureAspectRatio = 4096;
  C.MaxTextureBlendStages = 8;
  C.MaxSimultaneousTextures = 8;
  C.MaxActiveLights = 8;
  C.MaxPrimitiveCount = 0xFFFFF;
  C.MaxVertexIndex = 0xFFFF;
  C.MaxStreams = 1;
  C.MaxStreamStride = 255;
  return C;
}

} // namespace platform
