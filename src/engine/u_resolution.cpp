/*
 * Builds the table of adapters, devices and display modes that the scene later picks from.
 * EnumerateDevices gathers an adapter's modes and formats in local arrays, asks Direct3D which
 * formats the hardware device can render, and pairs each usable one with a depth-stencil format
 * from ChooseDepthFormat. Only then are modes copied into the caller's TGraphicSystem, so a stored
 * mode already carries what device creation needs. FindDisplayMode afterwards searches that table
 * without calling Direct3D, and both it and the default choice rely on FormatMatchesBpp.
 */
#include "engine/u_resolution.h"

namespace {
// Working limits of one enumeration.
constexpr uint32_t MaxListedModes = 120;
constexpr uint32_t MaxListedFormats = 20;
// MaxAdapters and MaxModes equal the sizes of TGraphicSystem::Adapters and TD3DDeviceInfo::Modes.
// Raising either here without the header would let the enumeration write past the array.
constexpr uint32_t MaxAdapters = 4;
constexpr uint32_t MaxModes = 150;

struct ListedMode {
  uint32_t Width, Height;
  D3DFORMAT Format;
};
} // namespace

// A depth other than 16 or 32 matches nothing, so asking for 24 finds no mode even though
// D3DFMT_R8G8B8 is accepted under 32.
bool FormatMatchesBpp(D3DFORMAT Format, int32_t Bpp) {
  if (Bpp == 16) return Format == D3DFMT_R5G6B5 || Format == D3DFMT_X1R5G5B5 || Format == D3DFMT_A1R5G5B5;
  if (Bpp == 32) return Format == D3DFMT_R8G8B8 || Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_X8R8G8B8;
  return false;
}

// Gives the index of the first match, or -1, which callers must test before casting to unsigned.
int32_t FindDisplayMode(const TD3DDeviceInfo &Device, uint32_t Width, uint32_t Height, int32_t Bpp) {
  uint32_t N = Device.ModeCount < MaxModes ? Device.ModeCount : MaxModes;
  for (uint32_t i = 0; i < N; ++i) {
    const TDeviceMode &M = Device.Modes[i];
    if (M.Width == Width && M.Height == Height && FormatMatchesBpp(M.Format, Bpp)) return int32_t(i);
  }
  return -1;
}

bool ChooseDepthFormat(IDirect3D8 *D3D, UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                       uint32_t MinDepthBits, uint32_t MinStencilBits, D3DFORMAT &Out) {
  struct Candidate {
    D3DFORMAT Format;
    bool Allowed;
  };
  // The order is the preference, and the first format that passes both checks wins. With 16 depth
  // bits and no stencil, D16 is tried first. With 16 depth bits and 1 stencil bit, D16 has no
  // stencil and D15S1 too little depth, so D24S8 is the first one tried.
  const Candidate Order[] = {
      {D3DFMT_D16, MinDepthBits <= 16 && MinStencilBits == 0},
      {D3DFMT_D15S1, MinDepthBits < 16 && MinStencilBits <= 1},
      {D3DFMT_D24X8, MinDepthBits <= 24 && MinStencilBits == 0},
      {D3DFMT_D24S8, MinDepthBits <= 24 && MinStencilBits <= 8},
      {D3DFMT_D24X4S4, MinDepthBits <= 24 && MinStencilBits <= 4},
      {D3DFMT_D32, MinDepthBits <= 32 && MinStencilBits == 0},
  };
  for (const Candidate &C : Order) {
    if (!C.Allowed) continue;
    if (Failed(D3D->CheckDeviceFormat(Adapter, DeviceType, AdapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                      C.Format)))
      continue;
    if (Failed(D3D->CheckDepthStencilMatch(Adapter, DeviceType, AdapterFormat, AdapterFormat, C.Format))) continue;
    Out = C.Format;
    return true;
  }
  return false;
}

HRESULT EnumerateDevices(IDirect3D8 *D3D, uint32_t MinDepthBits, uint32_t MinStencilBits, TGraphicSystem &GS) {
  GS.AdapterCount = 0;
  GS.CurrentAdapter = 0;
  UINT SystemAdapters = D3D->GetAdapterCount();
  // The loop counter is the system's adapter number, while GS.AdapterCount is the slot being
  // filled. If adapter 0 has no usable device, adapter 1 lands in slot 0, and its
  // Caps.AdapterOrdinal still holds the system number.
  for (UINT a = 0; a < SystemAdapters && GS.AdapterCount < MaxAdapters; ++a) {
    TD3DAdapterInfo &Ad = GS.Adapters[GS.AdapterCount];
    Ad = TD3DAdapterInfo();
    D3D->GetAdapterDisplayMode(a, &Ad.DesktopMode);
    Ad.DeviceCount = 0;
    Ad.CurrentDevice = 0;

    // The distinct modes of at least 640 x 480 and their formats, the
    // desktop format first. Modes past the working limits are dropped.
    ListedMode Modes[MaxListedModes];
    uint32_t ModeCount = 0;
    D3DFORMAT Formats[MaxListedFormats];
    uint32_t FormatCount = 0;
    Formats[FormatCount++] = Ad.DesktopMode.Format;
    UINT SystemModes = D3D->GetAdapterModeCount(a);
    for (UINT m = 0; m < SystemModes; ++m) {
      D3DDISPLAYMODE Dm;
      if (Failed(D3D->EnumAdapterModes(a, m, &Dm))) continue;
      if (Dm.Width < 640 || Dm.Height < 480) continue;
      bool Known = false;
      for (uint32_t k = 0; k < ModeCount && !Known; ++k)
        Known = Modes[k].Width == Dm.Width && Modes[k].Height == Dm.Height && Modes[k].Format == Dm.Format;
      // Refresh rate is not compared, so 800 x 600 at 60 Hz and at 75 Hz become one entry.
      if (Known || ModeCount >= MaxListedModes) continue;
      Modes[ModeCount++] = ListedMode{Dm.Width, Dm.Height, Dm.Format};
      bool FormatKnown = false;
      for (uint32_t f = 0; f < FormatCount && !FormatKnown; ++f) FormatKnown = Formats[f] == Dm.Format;
      if (!FormatKnown && FormatCount < MaxListedFormats) Formats[FormatCount++] = Dm.Format;
    }

    // Only the hardware device type is enumerated.
    const D3DDEVTYPE Types[] = {D3DDEVTYPE_HAL};
    for (D3DDEVTYPE Type : Types) {
      TD3DDeviceInfo &Dev = Ad.Devices[Ad.DeviceCount];
      Dev = TD3DDeviceInfo();
      Dev.DeviceType = Type;
      if (Failed(D3D->GetDeviceCaps(a, Type, &Dev.Caps))) continue;
      Dev.ModeCount = 0;
      Dev.CurrentMode = 0;
      Dev.MultiSampleType = D3DMULTISAMPLE_NONE;
      Dev.WindowCapable = false;
      Dev.Windowed = false;

      bool Usable[MaxListedFormats] = {};
      DWORD Behavior[MaxListedFormats] = {};
      D3DFORMAT Depth[MaxListedFormats] = {};
      for (uint32_t f = 0; f < FormatCount; ++f) {
        if (Failed(D3D->CheckDeviceType(a, Type, Formats[f], Formats[f], FALSE))) continue;
        if (!ChooseDepthFormat(D3D, a, Type, Formats[f], MinDepthBits, MinStencilBits, Depth[f])) continue;
        Usable[f] = true;
        if (Dev.Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
          Behavior[f] = (Dev.Caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
                            ? D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE
                            : D3DCREATE_HARDWARE_VERTEXPROCESSING;
        else
          Behavior[f] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
      }
      for (uint32_t m = 0; m < ModeCount && Dev.ModeCount < MaxModes; ++m) {
        for (uint32_t f = 0; f < FormatCount; ++f) {
          if (Formats[f] != Modes[m].Format || !Usable[f]) continue;
          TDeviceMode &Dm = Dev.Modes[Dev.ModeCount++];
          Dm.Width = Modes[m].Width;
          Dm.Height = Modes[m].Height;
          Dm.Format = Modes[m].Format;
          Dm.Behavior = Behavior[f];
          Dm.DepthStencilFormat = Depth[f];
          break;
        }
      }
      // Default mode: the first 640 x 480 mode with a 16-bit format, else the
      // last 640 x 480 mode, else mode 0.
      int32_t First16 = -1, Last640 = -1;
      for (uint32_t m = 0; m < Dev.ModeCount; ++m) {
        if (Dev.Modes[m].Width != 640 || Dev.Modes[m].Height != 480) continue;
        Last640 = int32_t(m);
        if (First16 < 0 && FormatMatchesBpp(Dev.Modes[m].Format, 16)) First16 = int32_t(m);
      }
      Dev.CurrentMode = First16 >= 0 ? uint32_t(First16) : Last640 >= 0 ? uint32_t(Last640) : 0;
      // Usable[0] speaks for the desktop format, which was put first in Formats; a window's back
      // buffer takes that format.
      Dev.WindowCapable = Usable[0] && (Dev.Caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
      // A device with no stored mode is not counted, even if WindowCapable, because OpenDevice
      // reads Modes[CurrentMode] for windows too.
      if (Dev.ModeCount > 0) ++Ad.DeviceCount;
    }
    if (Ad.DeviceCount > 0) ++GS.AdapterCount;
  }
  return GS.AdapterCount > 0 ? S_OK : QV_NO_COMPATIBLE_DEVICE;
}
