// The Direct3D 8 object and device of the platform layer. One device
// implementation keeps every state as a value, the buffers and texture
// pixels in memory, and hands each draw with a snapshot of its state to
// the render back end of the video back end (OpenGL, or nothing for the
// null back end). Fixed-function Direct3D 8 semantics: row vectors,
// left-handed matrices, depth 0..1, clockwise front faces under
// counter-clockwise culling.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "platform/d3d/d3d8types.h"
#include "platform/video.h"

class IDirect3DDevice8;

// Reference counting as the program expects of its interfaces.
class IUnknownLike {
public:
  virtual ~IUnknownLike() = default;
  uint32_t AddRef() { return ++RefCount; }
  uint32_t Release() {
    uint32_t N = --RefCount;
    if (N == 0) delete this;
    return N;
  }

private:
  uint32_t RefCount = 1;
};

// A vertex or index buffer: bytes in memory, locked in place.
template <typename TDesc> class TDeviceBuffer : public IUnknownLike {
public:
  HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE **Out, DWORD) {
    if (!Out || OffsetToLock > Data.size()) return D3DERR_INVALIDCALL;
    if (SizeToLock != 0 && OffsetToLock + uint64_t(SizeToLock) > Data.size()) return D3DERR_INVALIDCALL;
    *Out = Data.data() + OffsetToLock;
    Locked = true;
    ++Version;
    return S_OK;
  }
  HRESULT Unlock() {
    Locked = false;
    ++Version;
    return S_OK;
  }
  HRESULT GetDesc(TDesc *Out) {
    if (!Out) return D3DERR_INVALIDCALL;
    *Out = Desc;
    return S_OK;
  }
  // Internal.
  TDesc Desc;
  std::vector<uint8_t> Data;
  bool Locked = false;
  // Counts locks and unlocks: what was derived from the data stays valid
  // while it does not change.
  uint32_t Version = 0;
};

class IDirect3DVertexBuffer8 : public TDeviceBuffer<D3DVERTEXBUFFER_DESC> {};
class IDirect3DIndexBuffer8 : public TDeviceBuffer<D3DINDEXBUFFER_DESC> {
public:
  // The largest index of the last range a draw read, while Version is
  // MaxVersion.
  UINT MaxStart = 0, MaxCount = 0;
  uint32_t MaxVersion = UINT32_MAX;
  uint16_t MaxIndex = 0;
};

// A texture with its mip levels. Pixels are held as 32-bit A8R8G8B8 in
// every format; the format is what the caller asked for (X8R8G8B8 and
// R5G6B5 sample with alpha 255).
class IDirect3DTexture8 : public IUnknownLike {
public:
  ~IDirect3DTexture8() override;
  DWORD GetLevelCount() { return DWORD(Levels.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC *Desc);
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT *Locked, const RECT *Rect, DWORD Flags);
  HRESULT UnlockRect(UINT Level);

  struct Level {
    UINT Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
  };
  D3DFORMAT Format = D3DFMT_A8R8G8B8;
  D3DPOOL Pool = D3DPOOL_MANAGED;
  DWORD Usage = 0;
  std::vector<Level> Levels;
  IDirect3DDevice8 *Owner = nullptr;
  uint32_t Handle = 0; // the render back end's texture
  bool Dirty = true;
};

namespace platform {

// Every state that a draw depends on, as one value.
struct DrawState {
  DWORD RenderState[D3DRS_COUNT] = {};
  DWORD StageState[D3DMAXSTAGES][D3DTSS_COUNT] = {};
  D3DMATRIX World, View, Projection, TextureMatrix[D3DMAXSTAGES];
  D3DMATERIAL8 Material;
  D3DLIGHT8 Lights[8];
  bool LightEnabled[8] = {};
  uint32_t Texture[D3DMAXSTAGES] = {}; // back-end handles, 0 = none
  D3DFORMAT TextureFormat[D3DMAXSTAGES] = {};
  DWORD FVF = 0;
  D3DVIEWPORT8 Viewport;
};

class IRenderBackend {
public:
  virtual ~IRenderBackend() = default;
  // (Re)creates the offscreen target of the back buffer's size.
  virtual bool ResetTarget(UINT Width, UINT Height, UINT MultiSamples, bool Depth) = 0;
  virtual uint32_t CreateTexture() = 0;
  virtual void UploadTexture(uint32_t Handle, const IDirect3DTexture8 &Texture) = 0;
  virtual void DestroyTexture(uint32_t Handle) = 0;
  virtual void Clear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &Viewport) = 0;
  virtual void Draw(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                    UINT VertexCount, const uint16_t *Indices, UINT IndexCount) = 0;
  // Shows the back buffer in the window.
  virtual void Present() = 0;
  // The back buffer's pixels as A8R8G8B8, top row first (tests).
  virtual bool ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &Width, UINT &Height) = 0;
};

} // namespace platform

class IDirect3DDevice8 : public IUnknownLike {
public:
  IDirect3DDevice8(platform::IRenderBackend *Backend, const D3DCAPS8 &Caps, const D3DPRESENT_PARAMETERS &Params,
                   const std::vector<int> &MultiSampleFull, const std::vector<int> &MultiSampleWindowed);
  ~IDirect3DDevice8() override;

  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS *Params);
  HRESULT Present(const RECT *Source, const RECT *Dest, HWND__ *Override, const void *DirtyRegion);
  HRESULT Clear(DWORD Count, const RECT *Rects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT GetDeviceCaps(D3DCAPS8 *Caps);
  HRESULT GetBackBufferDesc(UINT Index, D3DSURFACE_DESC *Desc);
  HRESULT SetViewport(const D3DVIEWPORT8 *Viewport);
  HRESULT GetViewport(D3DVIEWPORT8 *Viewport);

  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD *Value);
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value);
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD *Value);
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *Matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX *Matrix);
  HRESULT SetMaterial(const D3DMATERIAL8 *Material);
  HRESULT GetMaterial(D3DMATERIAL8 *Material);
  HRESULT SetLight(DWORD Index, const D3DLIGHT8 *Light);
  HRESULT GetLight(DWORD Index, D3DLIGHT8 *Light);
  HRESULT LightEnable(DWORD Index, BOOL Enable);
  HRESULT GetLightEnable(DWORD Index, BOOL *Enable);
  HRESULT SetTexture(DWORD Stage, IDirect3DTexture8 *Texture);
  HRESULT GetTexture(DWORD Stage, IDirect3DTexture8 **Texture);

  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8 **Buffer);
  HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                            IDirect3DIndexBuffer8 **Buffer);
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                        IDirect3DTexture8 **Texture);
  HRESULT SetStreamSource(UINT Stream, IDirect3DVertexBuffer8 *Buffer, UINT Stride);
  HRESULT SetIndices(IDirect3DIndexBuffer8 *Buffer, UINT BaseVertexIndex);
  // In Direct3D 8 the fixed-function vertex format is set as the shader.
  HRESULT SetVertexShader(DWORD FVF);
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE Type, UINT StartVertex, UINT PrimitiveCount);
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE Type, UINT MinIndex, UINT NumVertices, UINT StartIndex,
                               UINT PrimitiveCount);
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE Type, UINT PrimitiveCount, const void *Data, UINT Stride);
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE Type, UINT MinIndex, UINT NumVertices, UINT PrimitiveCount,
                                 const void *Indices, D3DFORMAT IndexFormat, const void *Data, UINT Stride);

  // --- platform-layer extras (not part of the program's calls) ---
  // Scripted device loss: Lost makes TestCooperativeLevel report
  // D3DERR_DEVICELOST; NotReset reports D3DERR_DEVICENOTRESET until Reset.
  enum class Cooperative { Ok, Lost, NotReset };
  Cooperative CooperativeState = Cooperative::Ok;
  // When set, a failing Reset is simulated.
  bool FailReset = false;
  // Call recording: when Recorder is set every call appends one line
  // ("SetRenderState 137 1").
  std::vector<std::string> *Recorder = nullptr;
  const platform::DrawState &State() const { return Current; }
  const D3DPRESENT_PARAMETERS &PresentParameters() const { return Params; }
  platform::IRenderBackend *Backend() const { return RenderBackend; }
  int ResetCount = 0, PresentCount = 0, DrawCount = 0;
  // Restores the documented default states (creation and Reset).
  void SetDefaultStates();
  void ForgetTexture(IDirect3DTexture8 *Texture);
  // The render back end is going away: the device draws nothing from now on.
  void DetachBackend(platform::IRenderBackend *Backend);

private:
  void Record(const std::string &Line);
  HRESULT DrawVertices(D3DPRIMITIVETYPE Type, UINT PrimitiveCount, const uint8_t *Vertices, UINT Stride,
                       UINT VertexCount, const uint16_t *Indices, UINT IndexCount);
  void PrepareTextures();

  platform::IRenderBackend *RenderBackend;
  D3DCAPS8 Caps;
  D3DPRESENT_PARAMETERS Params;
  std::vector<int> MsFull, MsWindowed;
  platform::DrawState Current;
  std::map<DWORD, D3DLIGHT8> AllLights;
  std::map<DWORD, bool> AllLightsEnabled;
  IDirect3DTexture8 *Textures[D3DMAXSTAGES] = {};
  // Every texture this device created that still exists: a texture may
  // outlive its device and must then forget it.
  std::set<IDirect3DTexture8 *> LiveTextures;
  IDirect3DVertexBuffer8 *Stream0 = nullptr;
  UINT Stream0Stride = 0;
  IDirect3DIndexBuffer8 *Indices = nullptr;
  UINT BaseVertex = 0;
  bool InScene = false;
};

class IDirect3D8 : public IUnknownLike {
public:
  explicit IDirect3D8(std::vector<platform::AdapterDescription> Adapters);
  UINT GetAdapterCount();
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE *Mode);
  UINT GetAdapterModeCount(UINT Adapter);
  HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE *Out);
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE Type, D3DCAPS8 *Caps);
  HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                          BOOL Windowed);
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE ResourceType, D3DFORMAT CheckFormat);
  HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT AdapterFormat,
                                 D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat);
  HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                     D3DMULTISAMPLE_TYPE MultiSampleType);
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE Type, HWND__ *FocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS *Params, IDirect3DDevice8 **Device);

private:
  std::vector<platform::AdapterDescription> Adapters;
  bool Valid(UINT Adapter, D3DDEVTYPE Type) const;
};

// The Direct3D object over the video back end's adapters; nullptr for a
// wrong SDK version or when no video back end is installed.
IDirect3D8 *Direct3DCreate8(UINT SdkVersion);

namespace platform {
// The device most recently created (tests and benchmarks).
IDirect3DDevice8 *LastCreatedDevice();
// Called by a render back end that is destroyed: every device using it
// stops using it (its textures' handles are dropped).
void DetachRenderBackend(IRenderBackend *Backend);
} // namespace platform
