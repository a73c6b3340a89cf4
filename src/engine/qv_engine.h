// The program's engine: the scene base filled with the program's device
// life cycle. It owns the input engine, the sprite engine and the simple
// font, creates the global camera, measures frame times, counts frames per
// second, keeps the mouse pick ray, offers helpers for lights, the world
// matrix, texture stages, sphere mapping and a full-screen fade quad, and
// turns window messages into twelve callbacks.
#pragma once
#include <cstdint>
#include "engine/u_helperfunctions.h"
#include "engine/u_scene.h"
#include "engine/u_texture.h"
#include "engine/u_typedefs.h"

class TQVInputEngine;
class TQVSpriteEngine;
class TSimpleFont;

// Shift state of the callbacks: Shift 1, Alt 2, Ctrl 4, left button 8,
// right button 16, middle button 32.
constexpr uint8_t ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

using TNotifyProc = void (*)();
using TCloseRequestProc = void (*)(bool &CanClose);
using TButtonProc = void (*)(int32_t Button, uint8_t Shift, uint16_t X, uint16_t Y);
using TPointerProc = void (*)(uint8_t Shift, uint16_t X, uint16_t Y);
using TKeyProc = void (*)(uint16_t Key, uint8_t Shift);

class TQVEngine : public TBasisScene {
public:
  double SecondsPerTick = 0.001;
  int64_t LastCounter = 0;
  bool HasPerfCounter = false;
  int32_t Fps = 0;
  int32_t FpsFrames = 0;
  float FpsTime = 0;
  TScreenVertex FadeQuad[4] = {};
  IDirect3DVertexBuffer8 *FadeBuffer = nullptr;
  bool FadeBufferReady = false;
  TQVInputEngine *InputEngine = nullptr;
  TQVSpriteEngine *SpriteEngine = nullptr;
  TSimpleFont *Font = nullptr;
  float FrameTime = 0;
  float TotalTime = 0;
  D3DMATERIAL8 Material;
  D3DMATRIX WorldMatrix;
  D3DCOLOR ClearColor = D3DCOLOR_ARGB(255, 0, 0, 0);
  TPickRay PickRay;
  int32_t FadeLevel = 0;

  TNotifyProc OnWindowCreated = nullptr;
  TNotifyProc OnShutDown = nullptr;
  TCloseRequestProc OnCloseRequest = nullptr;
  TNotifyProc OnDrawFrame = nullptr;
  TNotifyProc OnDeviceAttached = nullptr;
  TNotifyProc OnDevicePrepared = nullptr;
  TNotifyProc OnDeviceSuspended = nullptr;
  TButtonProc OnButtonDown = nullptr;
  TPointerProc OnPointerMove = nullptr;
  TButtonProc OnButtonUp = nullptr;
  TKeyProc OnKeyPressed = nullptr;
  TKeyProc OnKeyReleased = nullptr;

  TQVEngine();
  HRESULT Initialize();
  int32_t RequestQuit();
  float MeasureFrameTime();
  int32_t CountFPS();
  void UpdatePickRay(const POINT &P);
  void SetDirectionalLight(const D3DCOLORVALUE &Diffuse, const D3DCOLORVALUE &Ambient,
                           const D3DCOLORVALUE &Specular, const D3DVECTOR &Direction, float Range, int32_t Index);
  void SetWorldMatrix(const D3DMATRIX &M);
  void BindTexture(DWORD Stage, const TQVTexture &Texture);
  void UnbindTexture(DWORD Stage);
  void SetLighting(bool Enabled);
  void SetSphereMapping(DWORD Stage, const D3DMATRIX &P, int32_t Mode);
  void DisableTextureStage(DWORD Stage);
  void SetFadeLevel(int32_t Level);
  void DrawFade();

  HRESULT StartUp() override;
  HRESULT AttachDevice() override;
  HRESULT PrepareDevice() override;
  HRESULT AdvanceFrame() override;
  HRESULT DrawFrame() override;
  HRESULT SuspendDevice() override;
  void DetachDevice() override;
  void ShutDown() override;
  LRESULT MessageHook(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) override;

private:
  int64_t ReadClock();
};

extern TQVEngine *Engine;

// The input engine of Engine (nullptr without one), and a key or mouse
// button held in its last poll (false without an input engine).
TQVInputEngine *EngineInput();
bool KeyHeld(uint8_t Code);
bool ButtonHeld(int32_t Index);

// The sprite engine of Engine (nullptr without one); the begin and end of
// its sprite batch, and Texture stretched over the whole back buffer inside
// the batch (each nothing without a sprite engine).
TQVSpriteEngine *EngineSprites();
void BeginSpriteBatch();
void EndSpriteBatch();
void DrawFullScreen(const TQVTexture &Texture, D3DCOLOR Color);
