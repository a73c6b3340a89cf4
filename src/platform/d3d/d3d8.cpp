/*
 * Implements the Direct3D 8 calls in software-held state and passes the drawing to a platform
 * render back end. Direct3DCreate8 gives an IDirect3D8 that answers from adapter descriptions and
 * creates devices. A device collects states, matrices, lights, textures and buffers in Current and
 * its own fields. The draw calls check their vertex and index ranges and meet in DrawVertices,
 * which brings bound textures up to date and hands Current to the back end. Draws succeed only
 * between BeginScene and EndScene, and Reset puts the state back to its defaults. A device can run
 * without a back end: calls are then still checked and counted, but nothing is rendered.
 */
#include "platform/d3d/d3d8.h"
#include <algorithm>
#include <cstring>
#include <sstream>
#include "platform/win/window.h"

namespace {
// The device constructed last, or null once that one is destroyed. An older device that still
// lives does not take its place.
IDirect3DDevice8 *LastDevice = nullptr;
// Every device that exists, so that a render back end that goes away can
// be taken from them. The set is never destroyed: a back end may go away
// while the process ends, after every static object of this file is gone.
std::set<IDirect3DDevice8 *> &LiveDevices() {
  // Allocated on first use and kept for good, so DetachRenderBackend can walk it at any point of
  // process shutdown.
  static auto *Devices = new std::set<IDirect3DDevice8 *>();
  return *Devices;
}

D3DMATRIX Identity() {
  D3DMATRIX M;
  M._11 = M._22 = M._33 = M._44 = 1.0f;
  return M;
}

// Number of vertices, or of indices for indexed draws, that Count primitives read. Four triangles
// need 12 as a list but 6 as a strip or fan, because each triangle after the first adds one
// vertex. An unknown type gives 0.
UINT VerticesFor(D3DPRIMITIVETYPE Type, UINT Count) {
  switch (Type) {
  case D3DPT_POINTLIST: return Count;
  case D3DPT_LINELIST: return Count * 2;
  case D3DPT_LINESTRIP: return Count + 1;
  case D3DPT_TRIANGLELIST: return Count * 3;
  case D3DPT_TRIANGLESTRIP:
  case D3DPT_TRIANGLEFAN: return Count + 2;
  }
  return 0;
}

// Lower-case hex without padding, for the recorder lines: 338 becomes "0x152".
std::string Hex(DWORD V) {
  std::ostringstream S;
  S << "0x" << std::hex << V;
  return S.str();
}
} // namespace

// Bytes per vertex that a vertex format asks for. XYZ, NORMAL, DIFFUSE and TEX1 give 12 + 12 + 4 +
// 8 = 36, the size of TModelVertex. A position type other than the two listed adds nothing, and a
// result of 0 makes DrawVertices refuse the draw.
UINT D3DFVFVertexSize(DWORD Fvf) {
  UINT Size = 0;
  switch (Fvf & D3DFVF_POSITION_MASK) {
  case D3DFVF_XYZ: Size += 12; break;
  case D3DFVF_XYZRHW: Size += 16; break;
  default: break;
  }
  if (Fvf & D3DFVF_NORMAL) Size += 12;
  if (Fvf & D3DFVF_PSIZE) Size += 4;
  if (Fvf & D3DFVF_DIFFUSE) Size += 4;
  if (Fvf & D3DFVF_SPECULAR) Size += 4;
  // Every texture coordinate set counts as two floats, 8 bytes.
  Size += 8 * ((Fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  return Size;
}

// ---------------------------------------------------------------- textures

IDirect3DTexture8::~IDirect3DTexture8() {
  // Owner is null once the device has gone, so a texture may outlive its device and still be
  // destroyed without calling into it.
  if (Owner) Owner->ForgetTexture(this);
}

HRESULT IDirect3DTexture8::GetLevelDesc(UINT L, D3DSURFACE_DESC *Desc) {
  if (!Desc || L >= Levels.size()) return D3DERR_INVALIDCALL;
  Desc->Format = Format;
  Desc->Type = D3DRTYPE_SURFACE;
  Desc->Usage = Usage;
  Desc->Pool = Pool;
  Desc->Width = Levels[L].Width;
  Desc->Height = Levels[L].Height;
  // Levels are stored with 4 bytes per pixel whatever Format says, so a 64 x 32 level reports 8192
  // bytes.
  Desc->Size = Levels[L].Width * Levels[L].Height * 4;
  Desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  return S_OK;
}

// Gives direct access to the level's stored pixels. There is no lock state, and the flags are
// ignored. The pitch is that of the full level even when Rect picks a part, so callers must step
// rows by Pitch and not by the width of the rectangle.
HRESULT IDirect3DTexture8::LockRect(UINT L, D3DLOCKED_RECT *Locked, const RECT *Rect, DWORD) {
  if (!Locked || L >= Levels.size()) return D3DERR_INVALIDCALL;
  Level &Lv = Levels[L];
  Locked->Pitch = int32_t(Lv.Width * 4);
  size_t Offset = 0;
  if (Rect) {
    // The signs of left and top are checked first. Together with the order checks on the right and
    // bottom edges this keeps the offset below from being negative. An empty rectangle passes.
    if (Rect->left < 0 || Rect->top < 0 || UINT(Rect->right) > Lv.Width || UINT(Rect->bottom) > Lv.Height ||
        Rect->left > Rect->right || Rect->top > Rect->bottom)
      return D3DERR_INVALIDCALL;
    // Counted in pixels, not bytes: left 3, top 2 in a level 16 wide gives 2 * 16 + 3 = 35.
    Offset = size_t(Rect->top) * Lv.Width + size_t(Rect->left);
  }
  Locked->pBits = Lv.Pixels.data() + Offset;
  return S_OK;
}

HRESULT IDirect3DTexture8::UnlockRect(UINT L) {
  if (L >= Levels.size()) return D3DERR_INVALIDCALL;
  // Marks the whole texture, not just this level, for upload at the next draw that has it bound.
  // Pixels written through LockRect reach the back end only after this call, and a lock that only
  // read also causes an upload.
  Dirty = true;
  return S_OK;
}

// ---------------------------------------------------------------- device

IDirect3DDevice8::IDirect3DDevice8(platform::IRenderBackend *Backend, const D3DCAPS8 &C,
                                   const D3DPRESENT_PARAMETERS &P, const std::vector<int> &Full,
                                   const std::vector<int> &Win)
    : RenderBackend(Backend), Caps(C), Params(P), MsFull(Full), MsWindowed(Win) {
  // Params must already hold the final back buffer size and depth setting, because the defaults
  // for the viewport and ZENABLE come from it.
  SetDefaultStates();
  LastDevice = this;
  LiveDevices().insert(this);
}

IDirect3DDevice8::~IDirect3DDevice8() {
  // The bindings are released before the loop over LiveTextures. Releasing the last reference
  // destroys a texture, whose destructor erases it from LiveTextures through ForgetTexture, and
  // that must not happen during the walk.
  for (IDirect3DTexture8 *&T : Textures)
    if (T) {
      T->Release();
      T = nullptr;
    }
  if (Stream0) Stream0->Release();
  if (Indices) Indices->Release();
  // Textures still referenced elsewhere lose their back-end handle and their Owner here, so their
  // later destruction does not reach this dead device.
  for (IDirect3DTexture8 *T : LiveTextures) {
    if (T->Handle && RenderBackend) RenderBackend->DestroyTexture(T->Handle);
    T->Handle = 0;
    T->Owner = nullptr;
  }
  LiveTextures.clear();
  if (LastDevice == this) LastDevice = nullptr;
  LiveDevices().erase(this);
}

// Appends a line to the call log if one is attached. Callers test Recorder themselves first, which
// spares building the string when nobody records.
void IDirect3DDevice8::Record(const std::string &Line) {
  if (Recorder) Recorder->push_back(Line);
}

// Puts the whole pipeline state back to its starting values and drops every binding. It runs at
// construction and after each successful Reset, so textures, buffers, lights, matrices and states
// must then be set again by the program. It reads Params, which therefore has to be current.
void IDirect3DDevice8::SetDefaultStates() {
  platform::DrawState &S = Current;
  // Clears everything in the draw state first, including the fields that get no explicit value
  // below, such as the vertex format and material.
  S = platform::DrawState();
  DWORD *R = S.RenderState;
  // Depth testing starts switched on only when the device was given a depth buffer.
  R[D3DRS_ZENABLE] = Params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  R[D3DRS_FILLMODE] = D3DFILL_SOLID;
  R[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  R[D3DRS_ZWRITEENABLE] = 1;
  R[D3DRS_ALPHATESTENABLE] = 0;
  R[D3DRS_LASTPIXEL] = 1;
  R[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  R[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  R[D3DRS_CULLMODE] = D3DCULL_CCW;
  R[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  R[D3DRS_ALPHAREF] = 0;
  R[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  R[D3DRS_DITHERENABLE] = 0;
  R[D3DRS_ALPHABLENDENABLE] = 0;
  R[D3DRS_FOGENABLE] = 0;
  R[D3DRS_SPECULARENABLE] = 0;
  R[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  R[D3DRS_CLIPPING] = 1;
  R[D3DRS_LIGHTING] = 1;
  R[D3DRS_AMBIENT] = 0;
  R[D3DRS_COLORVERTEX] = 1;
  R[D3DRS_LOCALVIEWER] = 1;
  R[D3DRS_NORMALIZENORMALS] = 0;
  R[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  R[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  R[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  R[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  R[D3DRS_MULTISAMPLEANTIALIAS] = 1;
  R[D3DRS_COLORWRITEENABLE] = 0xF;
  R[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  for (DWORD St = 0; St < D3DMAXSTAGES; ++St) {
    DWORD *T = S.StageState[St];
    // Only stage 0 starts active. A disabled colour operation ends the texture cascade, so stage 1
    // and above have no effect until the program enables them.
    T[D3DTSS_COLOROP] = St == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    T[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    T[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    T[D3DTSS_ALPHAOP] = St == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    T[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    T[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set of its own number.
    T[D3DTSS_TEXCOORDINDEX] = St;
    T[D3DTSS_ADDRESSU] = T[D3DTSS_ADDRESSV] = T[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    T[D3DTSS_MAGFILTER] = T[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    T[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    T[D3DTSS_MAXANISOTROPY] = 1;
    T[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    T[D3DTSS_COLORARG0] = T[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    T[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    S.TextureMatrix[St] = Identity();
  }
  S.World = S.View = S.Projection = Identity();
  AllLights.clear();
  AllLightsEnabled.clear();
  // The pointers are nulled after release, so the device's references are given back exactly once
  // even if this runs again or the destructor follows.
  for (IDirect3DTexture8 *&T : Textures)
    if (T) {
      T->Release();
      T = nullptr;
    }
  if (Stream0) Stream0->Release();
  Stream0 = nullptr;
  Stream0Stride = 0;
  if (Indices) Indices->Release();
  Indices = nullptr;
  BaseVertex = 0;
  S.Viewport.X = S.Viewport.Y = 0;
  // The viewport covers the full back buffer, with the complete depth range from 0 to 1.
  S.Viewport.Width = Params.BackBufferWidth;
  S.Viewport.Height = Params.BackBufferHeight;
  S.Viewport.MinZ = 0;
  S.Viewport.MaxZ = 1;
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() {
  switch (CooperativeState) {
  case Cooperative::Lost: return D3DERR_DEVICELOST;
  case Cooperative::NotReset: return D3DERR_DEVICENOTRESET;
  default: return S_OK;
  }
}

// Changes the back buffer size, window mode or sample count. Params is replaced only after every
// check and the back end's own ResetTarget have passed, so a failed call leaves the recorded
// parameters and the pipeline state as they were.
HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS *P) {
  if (Recorder) Record("Reset");
  if (!P) return D3DERR_INVALIDCALL;
  // A device in the Lost state cannot be reset. It has to reach NotReset first, which
  // TestCooperativeLevel reports as D3DERR_DEVICENOTRESET.
  if (FailReset || CooperativeState == Cooperative::Lost) return D3DERR_DEVICELOST;
  D3DPRESENT_PARAMETERS N = *P;
  if (N.Windowed && (N.BackBufferWidth == 0 || N.BackBufferHeight == 0)) {
    RECT R;
    // A zero dimension in windowed mode is filled from the client area, each one on its own: with
    // an 800 x 600 client area, a request of 0 x 480 becomes 800 x 480. Without a device window
    // the main window is measured.
    if (HWND W = N.hDeviceWindow ? N.hDeviceWindow : platform::MainWindow(); W && GetClientRect(W, &R)) {
      if (N.BackBufferWidth == 0) N.BackBufferWidth = UINT(R.right - R.left);
      if (N.BackBufferHeight == 0) N.BackBufferHeight = UINT(R.bottom - R.top);
    }
  }
  if (N.BackBufferWidth == 0 || N.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
  UINT Ms = N.MultiSampleType;
  // Values 0 and 1 both ask for no multisampling and reach the back end as 0. From 2 up, the value
  // must be in the list for the chosen window mode.
  if (Ms >= 2) {
    const std::vector<int> &L = N.Windowed ? MsWindowed : MsFull;
    if (std::find(L.begin(), L.end(), int(Ms)) == L.end()) return D3DERR_INVALIDCALL;
  }
  if (RenderBackend && !RenderBackend->ResetTarget(N.BackBufferWidth, N.BackBufferHeight, Ms >= 2 ? Ms : 0,
                                                   N.EnableAutoDepthStencil != 0))
    return D3DERR_NOTAVAILABLE;
  // Must come before SetDefaultStates, which sizes the viewport from Params. The caller's
  // structure also gets the filled-in size.
  Params = N;
  *P = N;
  CooperativeState = Cooperative::Ok;
  SetDefaultStates();
  ++ResetCount;
  return S_OK;
}

HRESULT IDirect3DDevice8::Present(const RECT *, const RECT *, HWND__ *, const void *) {
  if (Recorder) Record("Present");
  // Both Lost and NotReset give D3DERR_DEVICELOST here; TestCooperativeLevel tells them apart.
  if (CooperativeState != Cooperative::Ok) return D3DERR_DEVICELOST;
  ++PresentCount;
  if (RenderBackend) RenderBackend->Present();
  return S_OK;
}

// The rectangle list is ignored, and the back end gets the current viewport as the area to clear.
// Unlike drawing, this does not require an open scene.
HRESULT IDirect3DDevice8::Clear(DWORD, const RECT *, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) {
  if (Recorder) Record("Clear " + Hex(Flags) + " " + Hex(Color));
  if (RenderBackend) RenderBackend->Clear(Flags, Color, Z, Stencil, Current.Viewport);
  return S_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
  if (Recorder) Record("BeginScene");
  // Scenes do not nest: a second BeginScene without an EndScene fails and leaves the first one
  // open.
  if (InScene) return D3DERR_INVALIDCALL;
  if (CooperativeState != Cooperative::Ok) return D3DERR_DEVICELOST;
  InScene = true;
  return S_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
  if (Recorder) Record("EndScene");
  if (!InScene) return D3DERR_INVALIDCALL;
  InScene = false;
  return S_OK;
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8 *C) {
  if (!C) return D3DERR_INVALIDCALL;
  *C = Caps;
  return S_OK;
}

// Describes the back buffer from Params. Only index 0 exists, and Size assumes 4 bytes per pixel
// whatever the format.
HRESULT IDirect3DDevice8::GetBackBufferDesc(UINT Index, D3DSURFACE_DESC *Desc) {
  if (!Desc || Index != 0) return D3DERR_INVALIDCALL;
  *Desc = D3DSURFACE_DESC();
  Desc->Format = Params.BackBufferFormat;
  Desc->Usage = D3DUSAGE_RENDERTARGET;
  Desc->Width = Params.BackBufferWidth;
  Desc->Height = Params.BackBufferHeight;
  Desc->MultiSampleType = Params.MultiSampleType;
  Desc->Size = Desc->Width * Desc->Height * 4;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8 *V) {
  if (!V) return D3DERR_INVALIDCALL;
  Current.Viewport = *V;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8 *V) {
  if (!V) return D3DERR_INVALIDCALL;
  *V = Current.Viewport;
  return S_OK;
}

// Stores the value without checking it; the back end sees it at the next draw. The range test
// protects the state array, since State is used directly as its index.
HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  if (State >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetRenderState " + std::to_string(State) + " " + std::to_string(Value));
  Current.RenderState[State] = Value;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE State, DWORD *Value) {
  if (State >= D3DRS_COUNT || !Value) return D3DERR_INVALIDCALL;
  *Value = Current.RenderState[State];
  return S_OK;
}
HRESULT IDirect3DDevice8::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  if (Stage >= D3DMAXSTAGES || Type >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetTextureStageState " + std::to_string(Stage) + " " + std::to_string(Type) + " " +
         std::to_string(Value));
  Current.StageState[Stage][Type] = Value;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD *Value) {
  if (Stage >= D3DMAXSTAGES || Type >= D3DTSS_COUNT || !Value) return D3DERR_INVALIDCALL;
  *Value = Current.StageState[Stage][Type];
  return S_OK;
}

// Keeps one world, one view and one projection matrix, plus one per texture stage. Any other state
// is refused, though it has already been recorded by then.
HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *M) {
  if (!M) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetTransform " + std::to_string(State));
  if (State == D3DTS_WORLD) Current.World = *M;
  else if (State == D3DTS_VIEW) Current.View = *M;
  else if (State == D3DTS_PROJECTION) Current.Projection = *M;
  else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7) Current.TextureMatrix[State - D3DTS_TEXTURE0] = *M;
  else return D3DERR_INVALIDCALL;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX *M) {
  if (!M) return D3DERR_INVALIDCALL;
  if (State == D3DTS_WORLD) *M = Current.World;
  else if (State == D3DTS_VIEW) *M = Current.View;
  else if (State == D3DTS_PROJECTION) *M = Current.Projection;
  else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7) *M = Current.TextureMatrix[State - D3DTS_TEXTURE0];
  else return D3DERR_INVALIDCALL;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetMaterial(const D3DMATERIAL8 *M) {
  if (!M) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetMaterial");
  Current.Material = *M;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetMaterial(D3DMATERIAL8 *M) {
  if (!M) return D3DERR_INVALIDCALL;
  *M = Current.Material;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetLight(DWORD Index, const D3DLIGHT8 *L) {
  if (!L) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetLight " + std::to_string(Index));
  // Lights of any index are kept here so that GetLight can return them, but only 0 to 7 are copied
  // into the draw state. A light with index 8 or higher is remembered and does not reach the back
  // end.
  AllLights[Index] = *L;
  if (Index < 8) Current.Lights[Index] = *L;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetLight(DWORD Index, D3DLIGHT8 *L) {
  auto It = AllLights.find(Index);
  if (!L || It == AllLights.end()) return D3DERR_INVALIDCALL;
  *L = It->second;
  return S_OK;
}
HRESULT IDirect3DDevice8::LightEnable(DWORD Index, BOOL Enable) {
  if (Recorder) Record("LightEnable " + std::to_string(Index) + " " + std::to_string(Enable));
  // Enabling or disabling a light that was never set creates it with default values, so GetLight
  // succeeds for that index from then on.
  if (AllLights.find(Index) == AllLights.end()) AllLights[Index] = D3DLIGHT8();
  AllLightsEnabled[Index] = Enable != 0;
  if (Index < 8) {
    Current.Lights[Index] = AllLights[Index];
    Current.LightEnabled[Index] = Enable != 0;
  }
  return S_OK;
}
HRESULT IDirect3DDevice8::GetLightEnable(DWORD Index, BOOL *Enable) {
  auto It = AllLightsEnabled.find(Index);
  // Fails for a light that was set but never passed to LightEnable, since SetLight makes no entry
  // in this map.
  if (!Enable || It == AllLightsEnabled.end()) return D3DERR_INVALIDCALL;
  *Enable = It->second ? 1 : 0;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetTexture(DWORD Stage, IDirect3DTexture8 *T) {
  if (Stage >= D3DMAXSTAGES) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetTexture " + std::to_string(Stage) + (T ? " set" : " nil"));
  // The new texture gains its reference before the old one is released. If both are the same
  // object, the other order could destroy it while it is being bound.
  if (T) T->AddRef();
  if (Textures[Stage]) Textures[Stage]->Release();
  Textures[Stage] = T;
  return S_OK;
}
HRESULT IDirect3DDevice8::GetTexture(DWORD Stage, IDirect3DTexture8 **T) {
  if (Stage >= D3DMAXSTAGES || !T) return D3DERR_INVALIDCALL;
  *T = Textures[Stage];
  // The caller receives its own reference and must release it. An empty stage gives null with
  // S_OK.
  if (*T) (*T)->AddRef();
  return S_OK;
}

// Cuts the device loose from a back end that is going away; a device that uses a different one is
// left alone. Later draws are still checked and counted but render nothing.
void IDirect3DDevice8::DetachBackend(platform::IRenderBackend *Backend) {
  if (!Backend || RenderBackend != Backend) return;
  // The back end's textures went with it: uploads start afresh on a new one.
  for (IDirect3DTexture8 *T : LiveTextures) {
    // The handles are only forgotten, not destroyed. A stale value left here would be passed on
    // when the texture is next drawn or deleted.
    T->Handle = 0;
    T->Dirty = true;
  }
  RenderBackend = nullptr;
}

// Called from the texture's destructor. It frees the back-end copy and removes the pointer from
// LiveTextures, which would otherwise dangle there.
void IDirect3DDevice8::ForgetTexture(IDirect3DTexture8 *T) {
  if (T->Handle && RenderBackend) RenderBackend->DestroyTexture(T->Handle);
  T->Handle = 0;
  LiveTextures.erase(T);
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                             IDirect3DVertexBuffer8 **Out) {
  // Refuses empty buffers and any above 256 MiB, that is 268435456 bytes.
  if (!Out || Length == 0 || Length > (256u << 20)) return D3DERR_INVALIDCALL;
  if (Recorder)
    Record("CreateVertexBuffer " + std::to_string(Length) + " " + Hex(Usage) + " " + Hex(FVF) + " " +
           std::to_string(Pool));
  auto *B = new IDirect3DVertexBuffer8();
  B->Desc.Usage = Usage;
  B->Desc.FVF = FVF;
  B->Desc.Pool = Pool;
  B->Desc.Size = Length;
  // The contents are ordinary zero-filled memory with no back-end object behind them. Draws pass a
  // pointer into this data, so the buffer does not depend on the render back end.
  B->Data.assign(Length, 0);
  *Out = B;
  return S_OK;
}

HRESULT IDirect3DDevice8::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DIndexBuffer8 **Out) {
  // Only 16-bit indices are accepted, and DrawIndexedPrimitive relies on that when it reads the
  // data as uint16_t.
  if (!Out || Length == 0 || Length > (256u << 20) || Format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
  if (Recorder)
    Record("CreateIndexBuffer " + std::to_string(Length) + " " + Hex(Usage) + " " + std::to_string(Pool));
  auto *B = new IDirect3DIndexBuffer8();
  B->Desc.Usage = Usage;
  B->Desc.Format = Format;
  B->Desc.Pool = Pool;
  B->Desc.Size = Length;
  B->Data.assign(Length, 0);
  *Out = B;
  return S_OK;
}

HRESULT IDirect3DDevice8::CreateTexture(UINT Width, UINT Height, UINT LevelCount, DWORD Usage, D3DFORMAT Format,
                                        D3DPOOL Pool, IDirect3DTexture8 **Out) {
  if (!Out || Width == 0 || Height == 0 || Width > Caps.MaxTextureWidth || Height > Caps.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  UINT Full = 1;
  // Length of the full mip chain down to 1 x 1. A 256 x 64 texture halves 8 times until both sides
  // are 1, which gives 9 levels; the shorter side stays at 1 once it gets there.
  for (UINT W = Width, H = Height; W > 1 || H > 1; W = std::max(1u, W / 2), H = std::max(1u, H / 2)) ++Full;
  // Zero asks for the full chain, and a larger count than the chain has is cut down to it.
  if (LevelCount == 0 || LevelCount > Full) LevelCount = Full;
  auto *T = new IDirect3DTexture8();
  T->Format = Format;
  T->Pool = Pool;
  T->Usage = Usage;
  // Owner and the LiveTextures entry belong together: the texture reports its end through the one,
  // and the device reaches it through the other. The back-end texture itself is made later, at the
  // first draw that uses it.
  T->Owner = this;
  LiveTextures.insert(T);
  UINT W = Width, H = Height;
  for (UINT L = 0; L < LevelCount; ++L) {
    IDirect3DTexture8::Level Lv;
    Lv.Width = W;
    Lv.Height = H;
    Lv.Pixels.assign(size_t(W) * H, 0);
    T->Levels.push_back(std::move(Lv));
    W = std::max(1u, W / 2);
    H = std::max(1u, H / 2);
  }
  if (Recorder) Record("CreateTexture " + std::to_string(Width) + " " + std::to_string(Height) + " " +
         std::to_string(LevelCount));
  *Out = T;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(UINT Stream, IDirect3DVertexBuffer8 *B, UINT Stride) {
  if (Stream != 0) return D3DERR_INVALIDCALL;
  if (Recorder) Record("SetStreamSource " + std::to_string(Stride));
  // Referenced before the old buffer is released, so setting the same buffer again cannot destroy
  // it. A stride of 0 is accepted here and refused by the draw calls.
  if (B) B->AddRef();
  if (Stream0) Stream0->Release();
  Stream0 = B;
  Stream0Stride = Stride;
  return S_OK;
}

HRESULT IDirect3DDevice8::SetIndices(IDirect3DIndexBuffer8 *B, UINT Base) {
  if (Recorder) Record("SetIndices " + std::to_string(Base));
  if (B) B->AddRef();
  if (Indices) Indices->Release();
  Indices = B;
  // Added to every index of later indexed draws, by moving the start of the vertex data rather
  // than by changing the indices.
  BaseVertex = Base;
  return S_OK;
}

// Takes a vertex format code, not a shader. DrawVertices measures the stride against it.
HRESULT IDirect3DDevice8::SetVertexShader(DWORD FVF) {
  if (Recorder) Record("SetVertexShader " + Hex(FVF));
  Current.FVF = FVF;
  return S_OK;
}

// Brings the back end's copies of the bound textures up to date and enters their handles in
// Current. Creation and upload are put off until a draw needs them, so textures that are never
// drawn cost the back end nothing.
void IDirect3DDevice8::PrepareTextures() {
  for (DWORD S = 0; S < D3DMAXSTAGES; ++S) {
    IDirect3DTexture8 *T = Textures[S];
    if (!T) {
      Current.Texture[S] = 0;
      continue;
    }
    if (RenderBackend) {
      if (!T->Handle) {
        T->Handle = RenderBackend->CreateTexture();
        // A fresh handle has no contents, so it forces an upload even if the pixels have not
        // changed since an earlier one.
        T->Dirty = true;
      }
      if (T->Dirty) RenderBackend->UploadTexture(T->Handle, *T);
    }
    T->Dirty = false;
    // Handle 0 means that no texture is bound. A bound texture without a back-end handle gets
    // 0xFFFFFFFF instead, so the two cases stay distinct in the draw state.
    Current.Texture[S] = T->Handle ? T->Handle : 0xFFFFFFFFu;
    Current.TextureFormat[S] = T->Format;
  }
}

// The common end of all four draw calls, which must have checked their vertex and index ranges
// before. Idx is null for draws without indices.
HRESULT IDirect3DDevice8::DrawVertices(D3DPRIMITIVETYPE Type, UINT PrimitiveCount, const uint8_t *Vertices,
                                       UINT Stride, UINT VertexCount, const uint16_t *Idx, UINT IndexCount) {
  if (!InScene) return D3DERR_INVALIDCALL;
  // Drawing nothing succeeds before the vertex format is looked at, and it does not raise
  // DrawCount.
  if (PrimitiveCount == 0) return S_OK;
  UINT Needed = D3DFVFVertexSize(Current.FVF);
  // The stride may be larger than the format needs, which leaves unused bytes in each vertex. A
  // smaller one would make the fields of one vertex run into the next.
  if (Stride < Needed || Needed == 0) return D3DERR_INVALIDCALL;
  ++DrawCount;
  // Must run before Draw, because it fills the texture handles in Current that the back end reads.
  PrepareTextures();
  if (RenderBackend) RenderBackend->Draw(Current, Type, Vertices, Stride, VertexCount, Idx, IndexCount);
  return S_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE Type, UINT Start, UINT Count) {
  if (Recorder)
    Record("DrawPrimitive " + std::to_string(Type) + " " + std::to_string(Start) + " " + std::to_string(Count));
  if (!Stream0 || Stream0Stride == 0) return D3DERR_INVALIDCALL;
  UINT N = VerticesFor(Type, Count);
  // Computed in 64 bits so that a large Start cannot wrap round and pass. With 36-byte vertices,
  // start 2 and one listed triangle, (2 + 3) * 36 = 180 bytes must be present.
  if ((uint64_t(Start) + N) * Stream0Stride > Stream0->Data.size()) return D3DERR_INVALIDCALL;
  return DrawVertices(Type, Count, Stream0->Data.data() + size_t(Start) * Stream0Stride, Stream0Stride, N,
                      nullptr, 0);
}

// Draws from the bound vertex and index buffers. The caller's MinIndex and NumVertices are not
// relied on; the range is checked against the indices actually stored.
HRESULT IDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE Type, UINT MinIndex, UINT NumVertices,
                                               UINT StartIndex, UINT Count) {
  if (Recorder) Record("DrawIndexedPrimitive " + std::to_string(Type) + " " + std::to_string(MinIndex) + " " +
         std::to_string(NumVertices) + " " + std::to_string(StartIndex) + " " + std::to_string(Count));
  if (!Stream0 || !Indices || Stream0Stride == 0) return D3DERR_INVALIDCALL;
  UINT N = VerticesFor(Type, Count);
  // Two bytes per index: 12 listed triangles from index 6 need (6 + 36) * 2 = 84 bytes.
  if ((uint64_t(StartIndex) + N) * 2 > Indices->Data.size()) return D3DERR_INVALIDCALL;
  const uint16_t *Idx = reinterpret_cast<const uint16_t *>(Indices->Data.data()) + StartIndex;
  size_t VertexCount = Stream0->Data.size() / Stream0Stride;
  // Keeps the subtraction VertexCount - BaseVertex further down from wrapping below zero.
  if (BaseVertex > VertexCount) return D3DERR_INVALIDCALL;
  // The largest index of the range, computed again only when the range or
  // the buffer's data changed.
  if (Indices->MaxVersion != Indices->Version || Indices->MaxStart != StartIndex || Indices->MaxCount != N) {
    uint16_t Max = 0;
    for (UINT i = 0; i < N; ++i) Max = std::max(Max, Idx[i]);
    Indices->MaxIndex = Max;
    Indices->MaxStart = StartIndex;
    Indices->MaxCount = N;
    // The result is stored on the index buffer itself, so repeated draws of the same range skip
    // the scan. It stays valid only as long as every change to the data also changes Version.
    Indices->MaxVersion = Indices->Version;
  }
  // A 144-byte buffer with a stride of 36 holds 4 vertices. With base 1, a largest index of 2
  // reaches vertex 3 and passes, while 3 would reach vertex 4 and is refused. A range without
  // indices has no largest one to test.
  if (N > 0 && size_t(Indices->MaxIndex) + BaseVertex >= VertexCount) return D3DERR_INVALIDCALL;
  (void)MinIndex;
  (void)NumVertices;
  return DrawVertices(Type, Count, Stream0->Data.data() + size_t(BaseVertex) * Stream0Stride, Stream0Stride,
                      UINT(VertexCount - BaseVertex), Idx, N);
}

// Draws straight from the caller's memory. No length comes with Data, so it must hold at least
// VerticesFor(Type, Count) * Stride bytes. The bound stream is neither used nor changed.
HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE Type, UINT Count, const void *Data, UINT Stride) {
  if (Recorder) Record("DrawPrimitiveUP " + std::to_string(Type) + " " + std::to_string(Count));
  if (!Data) return D3DERR_INVALIDCALL;
  return DrawVertices(Type, Count, static_cast<const uint8_t *>(Data), Stride, VerticesFor(Type, Count), nullptr,
                      0);
}

HRESULT IDirect3DDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE Type, UINT, UINT NumVertices, UINT Count,
                                                 const void *Idx, D3DFORMAT Format, const void *Data, UINT Stride) {
  if (Recorder) Record("DrawIndexedPrimitiveUP " + std::to_string(Type) + " " + std::to_string(Count));
  if (!Data || !Idx || Format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
  UINT N = VerticesFor(Type, Count);
  const uint16_t *I = static_cast<const uint16_t *>(Idx);
  // Scanned in full on every call, since there is no buffer object to remember the largest index
  // in. Indices count from the start of Data, and BaseVertex does not apply.
  for (UINT i = 0; i < N; ++i)
    if (I[i] >= NumVertices) return D3DERR_INVALIDCALL;
  return DrawVertices(Type, Count, static_cast<const uint8_t *>(Data), Stride, NumVertices, I, N);
}

// ---------------------------------------------------------------- Direct3D object

// The object only keeps the back end's adapter descriptions it answers from.
IDirect3D8::IDirect3D8(std::vector<platform::AdapterDescription> A) : Adapters(std::move(A)) {}

// The gate for the capability checks and CreateDevice: the adapter must exist and have a hardware
// device, and no device type other than HAL is offered.
bool IDirect3D8::Valid(UINT Adapter, D3DDEVTYPE Type) const {
  return Adapter < Adapters.size() && Type == D3DDEVTYPE_HAL && Adapters[Adapter].HasHalDevice;
}

UINT IDirect3D8::GetAdapterCount() { return UINT(Adapters.size()); }

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE *Mode) {
  if (Adapter >= Adapters.size() || !Mode) return D3DERR_INVALIDCALL;
  // The desktop can change while the program runs; ask the back end again.
  if (platform::Video()) {
    std::vector<platform::AdapterDescription> Now = platform::Video()->DescribeAdapters();
    // Only the desktop mode is refreshed; modes, formats and capabilities stay as first described.
    // CheckDeviceType compares against this stored format, so it follows the change only after
    // this call. If the adapter has disappeared, the last known mode is returned.
    if (Adapter < Now.size()) Adapters[Adapter].DesktopMode = Now[Adapter].DesktopMode;
  }
  *Mode = Adapters[Adapter].DesktopMode;
  return S_OK;
}

UINT IDirect3D8::GetAdapterModeCount(UINT Adapter) {
  return Adapter < Adapters.size() ? UINT(Adapters[Adapter].Modes.size()) : 0;
}

HRESULT IDirect3D8::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE *Out) {
  if (Adapter >= Adapters.size() || !Out || Mode >= Adapters[Adapter].Modes.size()) return D3DERR_INVALIDCALL;
  *Out = Adapters[Adapter].Modes[Mode];
  return S_OK;
}

HRESULT IDirect3D8::GetDeviceCaps(UINT Adapter, D3DDEVTYPE Type, D3DCAPS8 *Caps) {
  if (!Valid(Adapter, Type) || !Caps) return D3DERR_NOTAVAILABLE;
  *Caps = Adapters[Adapter].Caps;
  Caps->AdapterOrdinal = Adapter;
  Caps->DeviceType = Type;
  return S_OK;
}

HRESULT IDirect3D8::CheckDeviceType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT Display, D3DFORMAT BackBuffer,
                                    BOOL Windowed) {
  if (!Valid(Adapter, Type)) return D3DERR_NOTAVAILABLE;
  const auto &L = Adapters[Adapter].BackBufferFormats;
  auto Has = [&](D3DFORMAT F) { return std::find(L.begin(), L.end(), F) != L.end(); };
  bool Desktop = Display == Adapters[Adapter].DesktopMode.Format;
  // The back buffer format must be in the adapter's list. The display format must be too, except
  // in windowed mode, where the current desktop format is also accepted.
  if (!Has(BackBuffer) || !(Has(Display) || (Windowed && Desktop))) return D3DERR_NOTAVAILABLE;
  return S_OK;
}

HRESULT IDirect3D8::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT, DWORD Usage, D3DRESOURCETYPE,
                                      D3DFORMAT Check) {
  if (!Valid(Adapter, Type)) return D3DERR_NOTAVAILABLE;
  // Depth formats depend on the adapter. Every other usage is answered from the fixed list below,
  // whatever the adapter format and resource type.
  if (Usage & D3DUSAGE_DEPTHSTENCIL) {
    const auto &L = Adapters[Adapter].DepthFormats;
    return std::find(L.begin(), L.end(), Check) != L.end() ? S_OK : D3DERR_NOTAVAILABLE;
  }
  switch (Check) {
  case D3DFMT_A8R8G8B8:
  case D3DFMT_X8R8G8B8:
  case D3DFMT_R5G6B5:
  case D3DFMT_A1R5G5B5:
  case D3DFMT_X1R5G5B5:
  case D3DFMT_A4R4G4B4: return S_OK;
  default: return D3DERR_NOTAVAILABLE;
  }
}

HRESULT IDirect3D8::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT, D3DFORMAT,
                                           D3DFORMAT DepthStencil) {
  if (!Valid(Adapter, Type)) return D3DERR_NOTAVAILABLE;
  const auto &L = Adapters[Adapter].DepthFormats;
  return std::find(L.begin(), L.end(), DepthStencil) != L.end() ? S_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D8::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT, BOOL Windowed,
                                               D3DMULTISAMPLE_TYPE Ms) {
  if (!Valid(Adapter, Type)) return D3DERR_NOTAVAILABLE;
  // No multisampling is available on every valid adapter and needs no entry in the lists.
  if (Ms == D3DMULTISAMPLE_NONE) return S_OK;
  const auto &L = Windowed ? Adapters[Adapter].MultiSampleWindowed : Adapters[Adapter].MultiSampleFullScreen;
  return std::find(L.begin(), L.end(), int(Ms)) != L.end() ? S_OK : D3DERR_NOTAVAILABLE;
}

// Works on a copy of the parameters and writes to P and Out only at the end, so the caller's data
// is unchanged after a failure. The size and multisample rules are those of Reset, so a device can
// later be reset to what it was created with.
HRESULT IDirect3D8::CreateDevice(UINT Adapter, D3DDEVTYPE Type, HWND__ *Focus, DWORD,
                                 D3DPRESENT_PARAMETERS *P, IDirect3DDevice8 **Out) {
  if (!Valid(Adapter, Type) || !P || !Out) return D3DERR_INVALIDCALL;
  if (Adapters[Adapter].CreateDeviceFails) return D3DERR_NOTAVAILABLE;
  D3DPRESENT_PARAMETERS N = *P;
  // The focus window stands in for a missing device window, and it is kept in the device's
  // parameters.
  if (!N.hDeviceWindow) N.hDeviceWindow = Focus;
  if (N.Windowed && (N.BackBufferWidth == 0 || N.BackBufferHeight == 0)) {
    RECT R;
    if (N.hDeviceWindow && GetClientRect(N.hDeviceWindow, &R)) {
      if (N.BackBufferWidth == 0) N.BackBufferWidth = UINT(R.right - R.left);
      if (N.BackBufferHeight == 0) N.BackBufferHeight = UINT(R.bottom - R.top);
    }
  }
  if (N.BackBufferWidth == 0 || N.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
  UINT Ms = N.MultiSampleType;
  const auto &MsList = N.Windowed ? Adapters[Adapter].MultiSampleWindowed : Adapters[Adapter].MultiSampleFullScreen;
  if (Ms >= 2 && std::find(MsList.begin(), MsList.end(), int(Ms)) == MsList.end()) return D3DERR_INVALIDCALL;
  // Null when there is no video back end or it has no renderer. The device is still created then
  // and simply renders nothing.
  platform::IRenderBackend *R = platform::Video() ? platform::Video()->Renderer() : nullptr;
  if (R && !R->ResetTarget(N.BackBufferWidth, N.BackBufferHeight, Ms >= 2 ? Ms : 0, N.EnableAutoDepthStencil != 0))
    return D3DERR_NOTAVAILABLE;
  D3DCAPS8 Caps = Adapters[Adapter].Caps;
  Caps.AdapterOrdinal = Adapter;
  *P = N;
  *Out = new IDirect3DDevice8(R, Caps, N, Adapters[Adapter].MultiSampleFullScreen,
                              Adapters[Adapter].MultiSampleWindowed);
  return S_OK;
}

IDirect3D8 *Direct3DCreate8(UINT SdkVersion) {
  // Null for a wrong SDK version or when no video back end is installed, so callers must test the
  // result before using it.
  if (SdkVersion != D3D_SDK_VERSION || !platform::Video()) return nullptr;
  return new IDirect3D8(platform::Video()->DescribeAdapters());
}

namespace platform {
IDirect3DDevice8 *LastCreatedDevice() { return LastDevice; }

void DetachRenderBackend(IRenderBackend *Backend) {
  // Each device compares the pointer with its own back end, so devices that draw through another
  // one are not affected.
  for (IDirect3DDevice8 *D : LiveDevices()) D->DetachBackend(Backend);
}
} // namespace platform
