/*
 * Runs the engine's frame and device life cycle through overrides and passes its stages on to
 * optional callbacks. AttachDevice creates the camera, font and sprite engine, PrepareDevice sets
 * the render state and builds the fade buffer, SuspendDevice gives up what a device reset would
 * lose, and DetachDevice frees the font and sprite engine. The free functions at the top reach the
 * input and sprite engines through the global Engine, which may be null. Timing rests on one
 * smoothed value, FrameTime, which AdvanceFrame renews and CountFPS adds up.
 */
#include "engine/qv_engine.h"
#include <cstring>
#include "engine/u_camera.h"
#include "engine/u_font.h"
#include "engine/u_input.h"
#include "engine/u_surface.h"
#include "platform/d3dx/d3dx8math.h"
#include "platform/win/timer.h"

TQVEngine *Engine = nullptr;

TQVInputEngine *EngineInput() { return Engine ? Engine->InputEngine : nullptr; }

bool KeyHeld(uint8_t Code) {
  TQVInputEngine *In = EngineInput();
  return In && In->IsKeyDown(Code);
}

bool ButtonHeld(int32_t Index) {
  TQVInputEngine *In = EngineInput();
  return In && In->IsMouseButtonDown(Index);
}

// SpriteEngine is set only between AttachDevice and DetachDevice, so the batch helpers below do
// nothing while there is no device.
TQVSpriteEngine *EngineSprites() { return Engine ? Engine->SpriteEngine : nullptr; }

void BeginSpriteBatch() {
  if (TQVSpriteEngine *S = EngineSprites()) S->BeginDraw();
}

void EndSpriteBatch() {
  if (TQVSpriteEngine *S = EngineSprites()) S->EndDraw();
}

void DrawFullScreen(const TQVTexture &Texture, D3DCOLOR Color) {
  // A sprite engine can only come from a non-null Engine, so Width and Height need no check of
  // their own.
  if (TQVSpriteEngine *S = EngineSprites())
    S->DrawScaled(0, 0, float(Engine->Width), float(Engine->Height), Texture, false, Color);
}

namespace {
D3DMATRIX IdentityMatrix() {
  D3DXMATRIX M;
  D3DXMatrixIdentity(&M);
  return M;
}
} // namespace

TQVEngine::TQVEngine() {
  int64_t Frequency = 0;
  if (QueryPerformanceFrequency(&Frequency) && Frequency > 0) {
    HasPerfCounter = true;
    SecondsPerTick = 1.0 / double(Frequency);
    // LastCounter must be read before MeasureFrameTime runs below, or the first difference would
    // span the counter's whole past.
    QueryPerformanceCounter(&LastCounter);
  } else {
    // timeGetTime counts milliseconds, hence 0.001 seconds per tick. ReadClock goes by the same
    // HasPerfCounter flag, so clock and scale stay in one unit.
    LastCounter = int64_t(timeGetTime());
    SecondsPerTick = 0.001;
  }
  Fps = FpsFrames = 0;
  FpsTime = FrameTime = TotalTime = 0;
  FrameTime = MeasureFrameTime();
  ClearColor = D3DCOLOR_ARGB(255, 0, 0, 0);
  FadeLevel = 0;
  WorldMatrix = IdentityMatrix();
}

HRESULT TQVEngine::Initialize() { return CreateScene(GetModuleHandleA(nullptr)); }

int32_t TQVEngine::RequestQuit() {
  QuitRequested = true;
  return 0;
}

int64_t TQVEngine::ReadClock() {
  if (HasPerfCounter) {
    int64_t C = 0;
    QueryPerformanceCounter(&C);
    return C;
  }
  return int64_t(timeGetTime());
}

// Mixes a tenth of the new interval into the old value, so that one slow frame moves it little:
// with FrameTime 0.020 and a raw interval of 0.030 the result is 0.018 + 0.003 = 0.021. It also
// restarts the interval through LastCounter, so a second call within a frame would shorten the
// next measurement.
float TQVEngine::MeasureFrameTime() {
  int64_t Clock = ReadClock();
  float Raw = float(double(Clock - LastCounter) * SecondsPerTick);
  float Result = 0.9f * FrameTime + 0.1f * Raw;
  LastCounter = Clock;
  return Result;
}

int32_t TQVEngine::CountFPS() {
  FpsFrames += 1;
  FpsTime += FrameTime;
  if (FpsTime >= 1.0f) {
    Fps = FpsFrames;
    FpsFrames = 0;
    FpsTime = 0;
  }
  return Fps;
}

void TQVEngine::UpdatePickRay(const POINT &P) { ScreenToPickRay(P, PickRay); }

void TQVEngine::SetDirectionalLight(const D3DCOLORVALUE &Diffuse, const D3DCOLORVALUE &Ambient,
                                    const D3DCOLORVALUE &Specular, const D3DVECTOR &Direction, float Range,
                                    int32_t Index) {
  // A negative Index would become a huge light number in the cast to DWORD.
  if (!Engine || !Engine->Device || Index < 0) return;
  D3DLIGHT8 L;
  L.Type = D3DLIGHT_DIRECTIONAL;
  L.Diffuse = Diffuse;
  L.Ambient = Ambient;
  L.Specular = Specular;
  L.Direction = Direction;
  L.Range = Range;
  L.Attenuation0 = 1.0f;
  Engine->Device->SetLight(DWORD(Index), &L);
  Engine->Device->LightEnable(DWORD(Index), TRUE);
}

void TQVEngine::SetWorldMatrix(const D3DMATRIX &M) {
  WorldMatrix = M;
  if (Device) Device->SetTransform(D3DTS_WORLD, &M);
}

void TQVEngine::BindTexture(DWORD Stage, const TQVTexture &Texture) {
  if (Device) Device->SetTexture(Stage, Texture.Texture);
}

void TQVEngine::UnbindTexture(DWORD Stage) {
  if (Device) Device->SetTexture(Stage, nullptr);
}

void TQVEngine::SetLighting(bool Enabled) {
  if (Device) Device->SetRenderState(D3DRS_LIGHTING, Enabled ? TRUE : FALSE);
}

void TQVEngine::SetSphereMapping(DWORD Stage, const D3DMATRIX &P, int32_t Mode) {
  if (!Device || Stage > 7) return;
  Device->SetTextureStageState(Stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Device->SetTextureStageState(Stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Device->SetTextureStageState(Stage, D3DTSS_COLOROP,
                               Mode == 1 ? D3DTOP_MODULATE2X : Mode == 2 ? D3DTOP_MODULATE4X : D3DTOP_MODULATE);
  // Turns the camera-space normal into texture coordinates: u = 0.5 + 0.5 * P._11 * x and v = 0.5
  // - 0.5 * P._22 * y. With P._11 = 1, x from -1 to 1 covers u from 0 to 1; the minus sign makes
  // normals that point up read the top of the picture. The last row holds the 0.5 offsets because
  // Direct3D multiplies row vectors.
  D3DXMATRIX T(P._11 * 0.5f, 0, 0, 0, 0, -P._22 * 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
  Device->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + Stage), &T);
  Device->SetTextureStageState(Stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Device->SetTextureStageState(Stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
}

// A disabled colour operation ends the texture cascade, so the stages after this one drop out as
// well.
void TQVEngine::DisableTextureStage(DWORD Stage) {
  if (!Device) return;
  Device->SetTextureStageState(Stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Device->SetTextureStageState(Stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  Device->SetTextureStageState(Stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Positive levels fade to white and negative ones to black, with the strength in the vertices'
// alpha. Level 100 gives alpha 100; level -100 gives (255 + 100) % 256 = 99, and -1 gives 256 %
// 256 = 0. Without a ready buffer, or when the lock fails, FadeLevel keeps its old value.
void TQVEngine::SetFadeLevel(int32_t Level) {
  if (Level > 255) Level = 255;
  if (Level < -255) Level = -255;
  if (!FadeBufferReady || !FadeBuffer) return;
  BYTE *Data = nullptr;
  if (Failed(FadeBuffer->Lock(0, 0, &Data, D3DLOCK_DISCARD))) return;
  FadeLevel = Level;
  D3DCOLOR C = Level >= 0 ? D3DCOLOR_ARGB(uint32_t(Level), 255, 255, 255)
                          : D3DCOLOR_ARGB(uint32_t((255 - Level) % 256), 0, 0, 0);
  for (TScreenVertex &V : FadeQuad) V.Color = C;
  std::memcpy(Data, FadeQuad, sizeof FadeQuad);
  FadeBuffer->Unlock();
}

void TQVEngine::DrawFade() {
  if (!FadeBufferReady || !Device) return;
  // The white quad is added to the picture in proportion to its alpha. The black quad contributes
  // no colour itself, so only the destination factor counts and the picture is scaled by 1 -
  // alpha. The blend factors stay set afterwards; later drawing that blends must choose its own.
  if (FadeLevel >= 0) {
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  } else {
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  UnbindTexture(0);
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Device->SetStreamSource(0, FadeBuffer, sizeof(TScreenVertex));
  Device->SetVertexShader(ScreenVertexFVF);
  Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

HRESULT TQVEngine::StartUp() {
  InputEngine = TQVInputEngine::Create(Wnd);
  return S_OK;
}

HRESULT TQVEngine::AttachDevice() {
  // DetachDevice leaves the camera alone, so one made for an earlier device may still exist and is
  // freed here.
  delete Camera;
  Camera = new TCamera();
  Font = new TSimpleFont();
  Font->Init(Device);
  SpriteEngine = new TQVSpriteEngine();
  SpriteEngine->Init(Device);
  if (OnDeviceAttached) OnDeviceAttached();
  return S_OK;
}

HRESULT TQVEngine::PrepareDevice() {
  if (Camera) {
    Camera->ApplyView();
    Camera->ApplyProjection();
  }
  Device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
  Device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  Device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  for (DWORD S = 0; S < 8; ++S) {
    Device->SetTextureStageState(S, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    Device->SetTextureStageState(S, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Device->SetTextureStageState(S, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    Device->SetTextureStageState(S, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(S, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Device->SetTextureStageState(S, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(S, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Only stage 0 is active, multiplying texture by diffuse; further stages stay off until
    // something such as SetSphereMapping turns them on.
    Device->SetTextureStageState(S, D3DTSS_COLOROP, S == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
    Device->SetTextureStageState(S, D3DTSS_ALPHAOP, S == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
  }
  Device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_ARGB(255, 0, 0, 0));
  Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  if (Font) Font->Restore();
  if (SpriteEngine) SpriteEngine->Restore();
  // Material and world matrix start afresh with every preparation, so a colour set through
  // SetMaterialColor has to be set again afterwards.
  Material = D3DMATERIAL8();
  Device->SetMaterial(&Material);
  WorldMatrix = IdentityMatrix();

  // The fade quad: a two-triangle strip over the whole back buffer.
  FadeBufferReady = false;
  float W = float(BackBufferDesc.Width), H = float(BackBufferDesc.Height);
  // Bottom left, top left, bottom right, top right: this order makes the strip clockwise on
  // screen, which the D3DCULL_CCW mode set above keeps.
  const float Corners[4][2] = {{0, H}, {0, 0}, {W, H}, {W, 0}};
  for (int i = 0; i < 4; ++i)
    FadeQuad[i] = MakeScreenVertex(Corners[i][0], Corners[i][1], 0, 0.5f, D3DCOLOR_ARGB(0, 255, 255, 255), 0, 0);
  if (FadeBuffer) {
    FadeBuffer->Release();
    FadeBuffer = nullptr;
  }
  if (Succeeded(Device->CreateVertexBuffer(sizeof FadeQuad, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, ScreenVertexFVF,
                                           D3DPOOL_DEFAULT, &FadeBuffer))) {
    BYTE *Data = nullptr;
    if (Succeeded(FadeBuffer->Lock(0, 0, &Data, D3DLOCK_DISCARD))) {
      std::memcpy(Data, FadeQuad, sizeof FadeQuad);
      FadeBuffer->Unlock();
      FadeBufferReady = true;
      // The new buffer holds the transparent corner colours, so the level in force before is
      // written again. FadeBufferReady has to be true by now, or SetFadeLevel would return at
      // once.
      SetFadeLevel(FadeLevel);
    }
  }
  // Called last, so that the callback finds the font, the sprite engine and the default states in
  // place.
  if (OnDevicePrepared) OnDevicePrepared();
  return S_OK;
}

HRESULT TQVEngine::AdvanceFrame() {
  FrameTime = MeasureFrameTime();
  TotalTime += FrameTime;
  return S_OK;
}

HRESULT TQVEngine::DrawFrame() {
  DWORD Flags = D3DCLEAR_TARGET;
  // Clear fails when asked for a depth or stencil buffer that is not there, so these flags are
  // added only if such bits were requested.
  if (MinDepthBits > 0) Flags |= D3DCLEAR_ZBUFFER;
  if (MinStencilBits > 0) Flags |= D3DCLEAR_STENCIL;
  Device->Clear(0, nullptr, Flags, ClearColor, 1.0f, 0);
  if (Succeeded(Device->BeginScene())) {
    if (OnDrawFrame) OnDrawFrame();
    Device->EndScene();
  }
  return S_OK;
}

// The fade buffer lies in D3DPOOL_DEFAULT and must be released before the device can be reset;
// PrepareDevice makes it again. The font and sprite engine objects survive and are only
// invalidated.
HRESULT TQVEngine::SuspendDevice() {
  if (Font) Font->Invalidate();
  if (SpriteEngine) SpriteEngine->Invalidate();
  if (FadeBuffer) FadeBuffer->Release();
  FadeBuffer = nullptr;
  FadeBufferReady = false;
  if (OnDeviceSuspended) OnDeviceSuspended();
  return S_OK;
}

void TQVEngine::DetachDevice() {
  if (Font) {
    Font->Release();
    delete Font;
    Font = nullptr;
  }
  if (SpriteEngine) {
    SpriteEngine->Release();
    delete SpriteEngine;
    SpriteEngine = nullptr;
  }
}

void TQVEngine::ShutDown() {
  if (InputEngine) {
    InputEngine->Release();
    delete InputEngine;
    InputEngine = nullptr;
  }
  // By now InputEngine is null, so KeyHeld and ButtonHeld on this engine already answer false
  // inside the callback.
  if (OnShutDown) OnShutDown();
}

namespace {
// Mouse messages carry no Alt flag in their WPARAM, so ssAlt is not reported here.
uint8_t MouseShift(WPARAM W) {
  uint8_t S = 0;
  if (W & MK_SHIFT) S |= ssShift;
  if (W & MK_CONTROL) S |= ssCtrl;
  if (W & MK_LBUTTON) S |= ssLeft;
  if (W & MK_RBUTTON) S |= ssRight;
  if (W & MK_MBUTTON) S |= ssMiddle;
  return S;
}

uint8_t KeyShift(LPARAM L) {
  uint8_t S = 0;
  // GetKeyState sets the high bit of its result for a held key, which makes the value negative.
  if (GetKeyState(VK_SHIFT) < 0) S |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) S |= ssCtrl;
  if (L & (LPARAM(1) << 29)) S |= ssAlt;
  return S;
}
} // namespace

LRESULT TQVEngine::MessageHook(HWND W, UINT Msg, WPARAM Wp, LPARAM Lp) {
  // Split before the message is known; only the mouse cases use X and Y.
  uint16_t X = LOWORD(uintptr_t(Lp)), Y = HIWORD(uintptr_t(Lp));
  switch (Msg) {
  case WM_CLOSE: {
    // Closing is the default: without a callback, or when it leaves CanClose alone, the window
    // goes. A callback that sets it to false keeps the window and the scene.
    bool CanClose = true;
    if (OnCloseRequest) OnCloseRequest(CanClose);
    if (CanClose) {
      // The scene is closed while its window still exists; the quit message is posted last.
      CloseScene();
      DestroyWindow(W);
      PostQuitMessage(0);
    }
    return 0;
  }
  case WM_CREATE:
    if (OnWindowCreated) OnWindowCreated();
    return -1;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
    if (OnButtonDown) OnButtonDown(Msg == WM_LBUTTONDOWN ? 0 : Msg == WM_RBUTTONDOWN ? 1 : 2, MouseShift(Wp), X, Y);
    return -1;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP:
    if (OnButtonUp) OnButtonUp(Msg == WM_LBUTTONUP ? 0 : Msg == WM_RBUTTONUP ? 1 : 2, MouseShift(Wp), X, Y);
    return -1;
  case WM_MOUSEMOVE:
    if (OnPointerMove) OnPointerMove(MouseShift(Wp), X, Y);
    return -1;
  case WM_KEYDOWN:
    if (OnKeyPressed) OnKeyPressed(uint16_t(Wp), KeyShift(Lp));
    return -1;
  case WM_KEYUP:
    if (OnKeyReleased) OnKeyReleased(uint16_t(Wp), KeyShift(Lp));
    return -1;
  default: return -1;
  }
}
