/*
 * Runs device enumeration against simulated adapters and checks which adapters, modes, depth
 * formats and default mode end up in a TGraphicSystem. Small builders describe display modes and
 * adapters, and Enumerate wraps them in a temporary IDirect3D8 and passes it to EnumerateDevices
 * with the minimum depth and stencil bits. The tests then read the result through Adapters,
 * Devices and Modes, checking for success first because those entries mean nothing after a
 * failure. The last test needs no adapter: it searches a mode list filled in by hand.
 */
#include <gtest/gtest.h>
#include "engine/u_resolution.h"
#include "platform/null/null_video.h"

namespace {

D3DDISPLAYMODE Mode(UINT W, UINT H, D3DFORMAT F, UINT Hz = 60) {
  D3DDISPLAYMODE M;
  M.Width = W;
  M.Height = H;
  M.Format = F;
  M.RefreshRate = Hz;
  return M;
}

// Replaces only the mode list; the 1280 x 1024 desktop, depth formats and capabilities remain
// those of the standard adapter.
platform::AdapterDescription Adapter(std::vector<D3DDISPLAYMODE> Modes) {
  platform::AdapterDescription A = platform::NullVideo::StandardAdapter(1280, 1024, D3DFMT_X8R8G8B8);
  A.Modes = std::move(Modes);
  return A;
}

// The defaults ask for 16 depth bits and no stencil. The Direct3D object dies on return, so
// callers may use only what was written to GS.
HRESULT Enumerate(std::vector<platform::AdapterDescription> Adapters, TGraphicSystem &GS, uint32_t MinDepth = 16,
                  uint32_t MinStencil = 0) {
  IDirect3D8 D3D(std::move(Adapters));
  return EnumerateDevices(&D3D, MinDepth, MinStencil, GS);
}

TEST(Enumeration, StandardAdapterListsItsModes) {
  TGraphicSystem GS;
  ASSERT_EQ(Enumerate({platform::NullVideo::StandardAdapter(1024, 768, D3DFMT_X8R8G8B8)}, GS), S_OK);
  ASSERT_EQ(GS.AdapterCount, 1u);
  const TD3DDeviceInfo &D = GS.Adapters[0].Devices[0];
  EXPECT_EQ(GS.Adapters[0].DeviceCount, 1u);
  EXPECT_EQ(D.ModeCount, 14u);
  EXPECT_TRUE(D.WindowCapable);
  // Default mode: 640 x 480 at 16 bits.
  EXPECT_EQ(D.Modes[D.CurrentMode].Width, 640u);
  EXPECT_TRUE(FormatMatchesBpp(D.Modes[D.CurrentMode].Format, 16));
  EXPECT_EQ(D.Modes[0].DepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(D.Modes[0].Behavior, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
}

TEST(Enumeration, ModesAndDefaults) {
  // DefaultW and DefaultBpp describe the mode that CurrentMode must point at. Size outranks depth
  // in that choice: with 800 x 600 at 16 bits and 640 x 480 at 32 bits on offer, the 640 x 480
  // mode is the default.
  struct Case {
    const char *What;
    std::vector<D3DDISPLAYMODE> Modes;
    HRESULT Result;
    uint32_t ModeCount;
    uint32_t DefaultW, DefaultBpp;
  } Cases[] = {
      {"nothing of at least 640 x 480", {Mode(320, 240, D3DFMT_R5G6B5), Mode(640, 400, D3DFMT_R5G6B5)},
       QV_NO_COMPATIBLE_DEVICE, 0, 0, 0},
      {"refresh rates are one mode",
       {Mode(1024, 768, D3DFMT_X8R8G8B8, 60), Mode(1024, 768, D3DFMT_X8R8G8B8, 75), Mode(640, 480, D3DFMT_R5G6B5)},
       S_OK, 2, 640, 16},
      {"640 x 480 only at 32 bits",
       {Mode(800, 600, D3DFMT_R5G6B5), Mode(640, 480, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_X8R8G8B8)}, S_OK,
       3, 640, 32},
      {"no 640 x 480", {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_R5G6B5)}, S_OK, 2, 800, 32},
      {"a format the device cannot render is dropped",
       {Mode(800, 600, D3DFMT_A4R4G4B4), Mode(1024, 768, D3DFMT_R5G6B5)}, S_OK, 1, 1024, 16},
  };
  for (const Case &C : Cases) {
    TGraphicSystem GS;
    EXPECT_EQ(Enumerate({Adapter(C.Modes)}, GS), C.Result) << C.What;
    // A failed enumeration must leave no adapter counted, and the loop moves on before Devices[0]
    // is read.
    if (C.Result != S_OK) {
      EXPECT_EQ(GS.AdapterCount, 0u) << C.What;
      continue;
    }
    const TD3DDeviceInfo &D = GS.Adapters[0].Devices[0];
    EXPECT_EQ(D.ModeCount, C.ModeCount) << C.What;
    EXPECT_EQ(D.Modes[D.CurrentMode].Width, C.DefaultW) << C.What;
    EXPECT_TRUE(FormatMatchesBpp(D.Modes[D.CurrentMode].Format, int32_t(C.DefaultBpp))) << C.What;
  }
}

TEST(Enumeration, DepthFormatOrderAndLimits) {
  TGraphicSystem GS;
  platform::AdapterDescription A = platform::NullVideo::StandardAdapter(1024, 768, D3DFMT_X8R8G8B8);
  // D15S1 has 15 depth bits and one stencil bit, so the two calls below accept different formats
  // from the same list.
  A.DepthFormats = {D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D32};
  ASSERT_EQ(Enumerate({A}, GS), S_OK);
  // With 16 depth bits and no stencil D15S1 is never taken.
  EXPECT_EQ(GS.Adapters[0].Devices[0].Modes[0].DepthStencilFormat, D3DFMT_D24S8);
  // Now D15S1 and D24S8 both have the stencil bit asked for, and D15S1 wins. Reusing GS also shows
  // that a new enumeration replaces the earlier format.
  ASSERT_EQ(Enumerate({A}, GS, 0, 1), S_OK);
  EXPECT_EQ(GS.Adapters[0].Devices[0].Modes[0].DepthStencilFormat, D3DFMT_D15S1);
  A.DepthFormats = {D3DFMT_D16};
  // The only format has 16 depth bits, below the 24 required, so the adapter yields no usable
  // device at all.
  EXPECT_EQ(Enumerate({A}, GS, 24, 0), QV_NO_COMPATIBLE_DEVICE);
}

TEST(Enumeration, AdaptersWithoutDevicesAreSkipped) {
  platform::AdapterDescription NoHal = platform::NullVideo::StandardAdapter(1024, 768, D3DFMT_X8R8G8B8);
  NoHal.HasHalDevice = false;
  platform::AdapterDescription Good = platform::NullVideo::StandardAdapter(1600, 1200, D3DFMT_X8R8G8B8);
  TGraphicSystem GS;
  ASSERT_EQ(Enumerate({NoHal, Good}, GS), S_OK);
  EXPECT_EQ(GS.AdapterCount, 1u);
  EXPECT_EQ(GS.Adapters[0].DesktopMode.Width, 1600u);
  // The skipped adapter leaves no gap in GS.Adapters, but the ordinal is still the system's: entry
  // 0 holds adapter 1. Code that creates the device needs this number, not the array index.
  EXPECT_EQ(GS.Adapters[0].Devices[0].Caps.AdapterOrdinal, 1u);
  // Never more than four adapters, whatever the system has.
  ASSERT_EQ(Enumerate(std::vector<platform::AdapterDescription>(6, Good), GS), S_OK);
  EXPECT_EQ(GS.AdapterCount, 4u);
}

TEST(Enumeration, FindDisplayModeByBpp) {
  TD3DDeviceInfo D;
  // Only the first three entries are filled, so the search has to stop at ModeCount.
  D.ModeCount = 3;
  D.Modes[0] = TDeviceMode{1024, 768, D3DFMT_R5G6B5, 0, D3DFMT_D16};
  D.Modes[1] = TDeviceMode{1024, 768, D3DFMT_X8R8G8B8, 0, D3DFMT_D16};
  D.Modes[2] = TDeviceMode{800, 600, D3DFMT_A8R8G8B8, 0, D3DFMT_D16};
  EXPECT_EQ(FindDisplayMode(D, 1024, 768, 16), 0);
  EXPECT_EQ(FindDisplayMode(D, 1024, 768, 32), 1);
  EXPECT_EQ(FindDisplayMode(D, 800, 600, 32), 2);
  // Size and depth must match together: 800 x 600 exists, but only at 32 bits, so the result is -1
  // and not the nearest mode.
  EXPECT_EQ(FindDisplayMode(D, 800, 600, 16), -1);
  EXPECT_EQ(FindDisplayMode(D, 1024, 768, 24), -1);
  // Even a true 24-bit format does not count as 24 bits per pixel; the depths matched in these
  // tests are 16 and 32.
  EXPECT_FALSE(FormatMatchesBpp(D3DFMT_R8G8B8, 24));
  EXPECT_TRUE(FormatMatchesBpp(D3DFMT_X1R5G5B5, 16));
}

} // namespace
