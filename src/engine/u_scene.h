// The engine's base: the main window, the Direct3D object and device, the
// enumerated adapters with the chosen adapter, device and mode, the
// present parameters, and the message loop that renders a frame whenever
// no message is waiting. Everything program-specific happens in the
// virtual operations, which the engine overrides.
#pragma once
#include <string>
#include "engine/u_resolution.h"
#include "platform/d3d/d3d8.h"
#include "platform/win/window.h"

class TBasisScene {
public:
  uint32_t WindowStyle = 0;
  RECT WindowBounds;
  RECT ClientBounds;
  TGraphicSystem GraphicSystem;
  bool Windowed = false;
  bool Active = false;
  bool Ready = false;
  D3DPRESENT_PARAMETERS PresentParams;
  HWND Wnd = nullptr;
  IDirect3D8 *D3D = nullptr;
  IDirect3DDevice8 *Device = nullptr;
  D3DCAPS8 DeviceCaps;
  D3DSURFACE_DESC BackBufferDesc;
  std::string Caption = "Tarvenmoxel Framework";
  bool CursorVisible = true;
  uint32_t MinDepthBits = 16;
  uint32_t MinStencilBits = 0;
  uint32_t Width = 640, Height = 480;
  uint32_t Left = 100, Top = 100;
  int32_t Bpp = 16;
  bool Fullscreen = false;
  bool QuitRequested = false;

  TBasisScene();
  virtual ~TBasisScene();

  // Virtual operations, in slot order.
  virtual HRESULT AcceptDevice(const D3DCAPS8 &Caps, DWORD Behavior, D3DFORMAT Format);
  virtual HRESULT StartUp();
  virtual HRESULT AttachDevice();
  virtual HRESULT PrepareDevice();
  virtual HRESULT AdvanceFrame();
  virtual HRESULT DrawFrame();
  virtual HRESULT SuspendDevice();
  virtual void DetachDevice();
  virtual void ShutDown();
  virtual LRESULT MessageHook(HWND Wnd, UINT Msg, WPARAM W, LPARAM L);
  virtual int32_t RunMessageLoop();

  HRESULT CreateScene(HINSTANCE Instance);
  HRESULT OpenDevice();
  HRESULT ResetDevice();
  HRESULT ChangeDisplayMode(uint32_t Width, uint32_t Height, int32_t Bpp, bool Fullscreen);
  HRESULT ApplyWindowStyle();
  HRESULT RunFrame();
  void CloseScene();
  LRESULT ProcessSceneMessage(HWND Wnd, UINT Msg, WPARAM W, LPARAM L);

  // One pass of the message loop: takes and dispatches one message, or
  // renders one frame when none is waiting. False once the loop has ended
  // (for tests and for hosts that drive the loop themselves).
  bool RunLoopStep();

protected:
  TD3DAdapterInfo &CurrentAdapterInfo() { return GraphicSystem.Adapters[GraphicSystem.CurrentAdapter]; }
  TD3DDeviceInfo &CurrentDeviceInfo() {
    TD3DAdapterInfo &A = CurrentAdapterInfo();
    return A.Devices[A.CurrentDevice];
  }

private:
  MSG LoopMsg;
  bool LoopStarted = false;
  // A WM_CLOSE arrived while no frames are produced.
  bool CloseWhileNotReady = false;
  // A change of display mode whose reset failed: the retry that succeeds
  // finishes it (window style and place).
  bool ModeChangePending = false;
  void FinishModeChange();
  // Frames that keep failing: when the last close request for them went out.
  bool FrameFailing = false;
  DWORD FailureCloseTick = 0;
  void ReleaseDirect3D();
};

// The window procedure of the scene's window class; forwards to the one
// scene of the process.
LRESULT SceneWindowProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L);
// The one scene of the process (set by the constructor).
TBasisScene *CurrentScene();
