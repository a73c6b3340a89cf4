// Device and display-mode enumeration: for each adapter its desktop mode,
// its hardware device with capabilities, and the display modes the device
// renders with a suitable depth-stencil format.
#pragma once
#include "platform/d3d/d3d8.h"

struct TDeviceMode {
  uint32_t Width = 0;
  uint32_t Height = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  uint32_t Behavior = 0;
  D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
};

struct TD3DDeviceInfo {
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  D3DCAPS8 Caps;
  bool WindowCapable = false;
  uint32_t ModeCount = 0;
  TDeviceMode Modes[150];
  uint32_t CurrentMode = 0;
  bool Windowed = false;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
};

struct TD3DAdapterInfo {
  D3DDISPLAYMODE DesktopMode;
  uint32_t DeviceCount = 0;
  TD3DDeviceInfo Devices[5];
  uint32_t CurrentDevice = 0;
};

struct TGraphicSystem {
  TD3DAdapterInfo Adapters[4];
  uint32_t AdapterCount = 0;
  uint32_t CurrentAdapter = 0;
};

// The framework's own result when no adapter has a usable device.
constexpr HRESULT QV_NO_COMPATIBLE_DEVICE = static_cast<HRESULT>(0x82000003u);

HRESULT EnumerateDevices(IDirect3D8 *D3D, uint32_t MinDepthBits, uint32_t MinStencilBits, TGraphicSystem &GS);
bool ChooseDepthFormat(IDirect3D8 *D3D, UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                       uint32_t MinDepthBits, uint32_t MinStencilBits, D3DFORMAT &DepthStencilFormat);
bool FormatMatchesBpp(D3DFORMAT Format, int32_t Bpp);
int32_t FindDisplayMode(const TD3DDeviceInfo &Device, uint32_t Width, uint32_t Height, int32_t Bpp);
