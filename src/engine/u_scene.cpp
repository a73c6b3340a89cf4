/*
 * Owns the main window and the Direct3D device, and runs the program around them. CreateScene
 * enumerates, picks a device, makes the window if none was given and then calls OpenDevice;
 * RunMessageLoop repeats RunLoopStep, which dispatches messages or calls RunFrame. Active and
 * Ready together gate the frames, and the window procedure changes both while the loop reads them.
 * Device objects follow a fixed cycle: AttachDevice and PrepareDevice after creation,
 * SuspendDevice and PrepareDevice around a reset, SuspendDevice and DetachDevice before CloseScene
 * releases the device.
 */
#include "engine/u_scene.h"
#include "platform/win/timer.h"

namespace {
TBasisScene *TheScene = nullptr;
const char *const SceneClassName = "Tarvenmoxel Window";
} // namespace

TBasisScene *CurrentScene() { return TheScene; }

LRESULT SceneWindowProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  if (TheScene) return TheScene->ProcessSceneMessage(Wnd, Msg, W, L);
  return DefWindowProcA(Wnd, Msg, W, L);
}

TBasisScene::TBasisScene() { TheScene = this; }

// The derived part is already destroyed here, and a virtual call would reach the base version, so
// SuspendDevice and DetachDevice are not called. A derived scene that holds device objects needs
// CloseScene to have run before.
TBasisScene::~TBasisScene() {
  if (Device) Device->Release();
  Device = nullptr;
  ReleaseDirect3D();
  if (TheScene == this) TheScene = nullptr;
}

HRESULT TBasisScene::AcceptDevice(const D3DCAPS8 &, DWORD, D3DFORMAT) { return S_OK; }
HRESULT TBasisScene::StartUp() { return S_OK; }
HRESULT TBasisScene::AttachDevice() { return S_OK; }
HRESULT TBasisScene::PrepareDevice() { return S_OK; }
HRESULT TBasisScene::AdvanceFrame() { return S_OK; }
HRESULT TBasisScene::DrawFrame() { return S_OK; }
HRESULT TBasisScene::SuspendDevice() { return S_OK; }
// The base scene keeps no device objects and nothing to shut down; the
// engine overrides both.
void TBasisScene::DetachDevice() {}
void TBasisScene::ShutDown() {}
// Nonzero lets the message go on to DefWindowProcA; an override returns 0 for one it has dealt
// with.
LRESULT TBasisScene::MessageHook(HWND, UINT, WPARAM, LPARAM) { return 1; }

void TBasisScene::ReleaseDirect3D() {
  if (D3D) D3D->Release();
  D3D = nullptr;
}

HRESULT TBasisScene::CreateScene(HINSTANCE Instance) {
  D3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!D3D) return E_FAIL;

  HRESULT Hr = EnumerateDevices(D3D, MinDepthBits, MinStencilBits, GraphicSystem);
  if (Failed(Hr)) {
    ReleaseDirect3D();
    return Hr;
  }

  // The last adapter with a qualifying device wins; within an adapter the
  // first qualifying device.
  bool Found = false;
  for (uint32_t a = 0; a < GraphicSystem.AdapterCount; ++a) {
    TD3DAdapterInfo &Ad = GraphicSystem.Adapters[a];
    for (uint32_t d = 0; d < Ad.DeviceCount; ++d) {
      TD3DDeviceInfo &Dev = Ad.Devices[d];
      int32_t Mode = FindDisplayMode(Dev, Width, Height, Bpp);
      // Full screen needs an exact mode. A window needs only WindowCapable: without a match
      // CurrentMode keeps its enumerated default, which still supplies the depth format and vertex
      // processing flags.
      if (Fullscreen) {
        if (Mode < 0) continue;
        GraphicSystem.CurrentAdapter = a;
        Ad.CurrentDevice = d;
        Dev.CurrentMode = uint32_t(Mode);
        Dev.Windowed = false;
        Windowed = false;
      } else {
        if (!Dev.WindowCapable) continue;
        GraphicSystem.CurrentAdapter = a;
        Ad.CurrentDevice = d;
        if (Mode >= 0) Dev.CurrentMode = uint32_t(Mode);
        Dev.Windowed = true;
        Windowed = true;
      }
      Found = true;
      break;
    }
  }
  if (!Found) {
    ReleaseDirect3D();
    return E_FAIL;
  }

  if (!Wnd) {
    WNDCLASSA Wc;
    Wc.lpfnWndProc = SceneWindowProc;
    Wc.hInstance = Instance;
    Wc.hIcon = "QV_ICON";
    Wc.hCursor = LoadCursorA(nullptr, "IDC_ARROW");
    Wc.hbrBackground = 1;
    Wc.lpszClassName = SceneClassName;
    RegisterClassA(&Wc);
    WindowStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    // The rectangle starts as the wanted client area, 640 x 480 by default, and AdjustWindowRect
    // grows it by border and caption so the drawing area keeps that size.
    RECT R{0, 0, LONG(Width), LONG(Height)};
    AdjustWindowRect(&R, WindowStyle, FALSE);
    Wnd = CreateWindowA(SceneClassName, Caption.c_str(), WindowStyle, int(Left), int(Top), R.right - R.left,
                        R.bottom - R.top, nullptr, nullptr, Instance, nullptr);
    if (!Wnd) {
      ReleaseDirect3D();
      return E_FAIL;
    }
  }
  if (!CursorVisible) ShowCursor(FALSE);
  // Style and bounds are read back from the window, which may have been supplied by the caller.
  // This must precede OpenDevice, whose ApplyWindowStyle would in full screen replace the style
  // with a popup one.
  WindowStyle = DWORD(GetWindowLongA(Wnd, GWL_STYLE));
  GetWindowRect(Wnd, &WindowBounds);
  GetClientRect(Wnd, &ClientBounds);

  // StartUp runs with the window in place but before the device is created, so device objects
  // belong in AttachDevice or PrepareDevice.
  Hr = StartUp();
  if (Failed(Hr)) {
    ReleaseDirect3D();
    return Hr;
  }
  Hr = OpenDevice();
  if (Failed(Hr)) {
    ReleaseDirect3D();
    return Hr;
  }
  Ready = true;
  return S_OK;
}

HRESULT TBasisScene::OpenDevice() {
  TD3DAdapterInfo &Ad = CurrentAdapterInfo();
  TD3DDeviceInfo &Dev = CurrentDeviceInfo();
  TDeviceMode &Mode = Dev.Modes[Dev.CurrentMode];

  ApplyWindowStyle();

  PresentParams = D3DPRESENT_PARAMETERS();
  PresentParams.Windowed = Dev.Windowed;
  PresentParams.BackBufferCount = 1;
  PresentParams.MultiSampleType = Dev.MultiSampleType;
  PresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
  PresentParams.hDeviceWindow = Wnd;
  PresentParams.EnableAutoDepthStencil = TRUE;
  PresentParams.AutoDepthStencilFormat = Mode.DepthStencilFormat;
  if (Dev.Windowed) {
    PresentParams.BackBufferWidth = UINT(ClientBounds.right - ClientBounds.left);
    PresentParams.BackBufferHeight = UINT(ClientBounds.bottom - ClientBounds.top);
    PresentParams.BackBufferFormat = Ad.DesktopMode.Format;
  } else {
    PresentParams.BackBufferWidth = Mode.Width;
    PresentParams.BackBufferHeight = Mode.Height;
    PresentParams.BackBufferFormat = Mode.Format;
  }

  if (Dev.Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE) return E_FAIL;

  HRESULT Hr = D3D->CreateDevice(Dev.Caps.AdapterOrdinal, Dev.DeviceType, Wnd, Mode.Behavior, &PresentParams,
                                 &Device);
  if (Failed(Hr)) {
    Device = nullptr;
    return Hr;
  }
  if (Dev.Windowed)
    SetWindowPos(Wnd, HWND_NOTOPMOST, WindowBounds.left, WindowBounds.top, WindowBounds.right - WindowBounds.left,
                 WindowBounds.bottom - WindowBounds.top, SWP_SHOWWINDOW);

  Device->GetDeviceCaps(&DeviceCaps);
  Device->GetBackBufferDesc(0, &BackBufferDesc);

  Hr = AttachDevice();
  if (Succeeded(Hr)) Hr = PrepareDevice();
  if (Succeeded(Hr)) {
    Active = true;
    return S_OK;
  }
  // Runs even when AttachDevice failed and PrepareDevice was never reached, so overrides of these
  // two must cope with objects that were never created.
  SuspendDevice();
  DetachDevice();
  Device->Release();
  Device = nullptr;
  return Hr;
}

// Direct3D 8 refuses a reset while default-pool resources are alive, which is why SuspendDevice
// comes first and PrepareDevice rebuilds afterwards. After a failed reset the next try calls
// SuspendDevice again with no PrepareDevice between, so an override must tolerate repeated calls.
HRESULT TBasisScene::ResetDevice() {
  HRESULT Hr = SuspendDevice();
  if (Failed(Hr)) return Hr;
  Hr = Device->Reset(&PresentParams);
  if (Failed(Hr)) return Hr;
  Device->GetBackBufferDesc(0, &BackBufferDesc);
  return PrepareDevice();
}

// Both refusals come before anything is changed, so the running mode survives them. Past that
// point the new settings stay even when the reset fails, and RunLoopStep retries with the same
// PresentParams.
HRESULT TBasisScene::ChangeDisplayMode(uint32_t NewWidth, uint32_t NewHeight, int32_t NewBpp, bool NewFullscreen) {
  TD3DAdapterInfo &Ad = CurrentAdapterInfo();
  TD3DDeviceInfo &Dev = CurrentDeviceInfo();
  int32_t Mode = FindDisplayMode(Dev, NewWidth, NewHeight, NewBpp);
  if (NewFullscreen) {
    if (Mode < 0) return E_FAIL;
    Dev.CurrentMode = uint32_t(Mode);
  } else if (!Dev.WindowCapable) {
    return E_FAIL;
  }

  Ready = false;
  Windowed = !NewFullscreen;
  Dev.Windowed = Windowed;
  Width = NewWidth;
  Height = NewHeight;
  Bpp = NewBpp;
  Fullscreen = NewFullscreen;

  TDeviceMode &M = Dev.Modes[Dev.CurrentMode];
  PresentParams.Windowed = Windowed;
  PresentParams.MultiSampleType = Dev.MultiSampleType;
  PresentParams.AutoDepthStencilFormat = M.DepthStencilFormat;
  PresentParams.hDeviceWindow = Wnd;
  if (Windowed) {
    // Left and Top place the client corner here: with 100, 100 and 640 x 480 the client spans 100
    // to 740 and 100 to 580, and AdjustWindowRect then pushes the outer edges outward.
    WindowBounds = RECT{LONG(Left), LONG(Top), LONG(Left + NewWidth), LONG(Top + NewHeight)};
    ClientBounds = RECT{0, 0, LONG(NewWidth), LONG(NewHeight)};
    AdjustWindowRect(&WindowBounds, WindowStyle, FALSE);
    PresentParams.BackBufferWidth = NewWidth;
    PresentParams.BackBufferHeight = NewHeight;
    PresentParams.BackBufferFormat = Ad.DesktopMode.Format;
  } else {
    PresentParams.BackBufferWidth = M.Width;
    PresentParams.BackBufferHeight = M.Height;
    PresentParams.BackBufferFormat = M.Format;
  }

  HRESULT Hr = ResetDevice();
  if (Failed(Hr)) {
    // The message loop tries the reset again; when it succeeds, the window
    // takes the new mode's style and place then.
    ModeChangePending = true;
    return Hr;
  }
  FinishModeChange();
  return S_OK;
}

void TBasisScene::FinishModeChange() {
  ModeChangePending = false;
  ApplyWindowStyle();
  if (Windowed)
    SetWindowPos(Wnd, HWND_NOTOPMOST, WindowBounds.left, WindowBounds.top, WindowBounds.right - WindowBounds.left,
                 WindowBounds.bottom - WindowBounds.top, SWP_SHOWWINDOW);
  Ready = true;
}

// WindowStyle itself is not altered, so the framed style is still there when the scene returns
// from full screen.
HRESULT TBasisScene::ApplyWindowStyle() {
  if (Windowed) SetWindowLongA(Wnd, GWL_STYLE, LONG(WindowStyle));
  else SetWindowLongA(Wnd, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
  return S_OK;
}

HRESULT TBasisScene::RunFrame() {
  HRESULT Hr = Device->TestCooperativeLevel();
  // A lost device cannot be reset yet; the frame is skipped and counts as success, so no close is
  // requested.
  if (Hr == D3DERR_DEVICELOST) return S_OK;
  if (Hr == D3DERR_DEVICENOTRESET) {
    // The desktop format may have changed while the device was lost, and a windowed back buffer
    // has to match it.
    if (Windowed) {
      TD3DAdapterInfo &Ad = CurrentAdapterInfo();
      D3D->GetAdapterDisplayMode(Ad.Devices[Ad.CurrentDevice].Caps.AdapterOrdinal, &Ad.DesktopMode);
      PresentParams.BackBufferFormat = Ad.DesktopMode.Format;
    }
    return ResetDevice();
  }
  if (Failed(Hr)) return Hr;
  Hr = AdvanceFrame();
  if (Failed(Hr)) return Hr;
  Hr = DrawFrame();
  if (Failed(Hr)) return Hr;
  Device->Present(nullptr, nullptr, nullptr, nullptr);
  return S_OK;
}

// ShutDown comes last and finds Device null, so it must not touch device objects. It also runs
// when no device was open.
void TBasisScene::CloseScene() {
  Active = false;
  Ready = false;
  if (Device) {
    SuspendDevice();
    DetachDevice();
    Device->Release();
    Device = nullptr;
    ReleaseDirect3D();
  }
  ShutDown();
}

bool TBasisScene::RunLoopStep() {
  if (!LoopStarted) {
    // There is no accelerator table: no message is an accelerator.
    LoopMsg = MSG();
    PeekMessageA(&LoopMsg, Wnd, 0, 0, PM_NOREMOVE);
    LoopStarted = true;
  }
  if (LoopMsg.message == WM_QUIT) return false;
  // An active scene polls, leaving time for frames; an inactive one sleeps in GetMessageA until
  // something arrives. GetMessageA returns 0 for WM_QUIT, so the branch below tests the message
  // itself.
  bool Got = Active ? PeekMessageA(&LoopMsg, nullptr, 0, 0, PM_REMOVE) != 0
                    : GetMessageA(&LoopMsg, nullptr, 0, 0) > 0;
  if (Got) {
    TranslateMessage(&LoopMsg);
    DispatchMessageA(&LoopMsg);
  } else if (LoopMsg.message != WM_QUIT) {
    if (Active && Ready) {
      if (Failed(RunFrame())) {
        // A failed frame asks the program to close. While frames keep
        // failing (a reset that never succeeds) the request is repeated
        // once a second, not on every pass, with a pause between tries: a
        // close the program could not carry out in a frame still ends it.
        const DWORD Now = GetTickCount();
        // Unsigned subtraction survives the tick counter's wrap: from 4294967000 to 200 it gives
        // 496 ms, still below the one second.
        if (!FrameFailing || Now - FailureCloseTick >= 1000) {
          FrameFailing = true;
          FailureCloseTick = Now;
          SendMessageA(Wnd, WM_CLOSE, 0, 0);
        } else {
          Sleep(100);
        }
      } else {
        FrameFailing = false;
      }
    } else if (Active && Device && !Ready) {
      // A reset that failed at the end of a size change (or a mode change)
      // is tried again, so that the program does not stay without frames
      // for good.
      if (Failed(ResetDevice())) Sleep(100);
      else if (ModeChangePending) FinishModeChange();
      else Ready = true;
    }
  }
  if (CloseWhileNotReady) {
    // A close that arrived while no frames are produced (minimised, or the
    // device not ready) still gets one frame, in which the program can end.
    CloseWhileNotReady = false;
    if (Device && !(Active && Ready) && !QuitRequested) {
      AdvanceFrame();
      DrawFrame();
    }
  }
  // Setting WM_QUIT in LoopMsg makes this pass return false and a later call stop at the top.
  if (QuitRequested) {
    LoopMsg.message = WM_QUIT;
    CloseScene();
  }
  return LoopMsg.message != WM_QUIT;
}

int32_t TBasisScene::RunMessageLoop() {
  while (RunLoopStep()) {
  }
  return int32_t(LoopMsg.wParam);
}

LRESULT TBasisScene::ProcessSceneMessage(HWND W, UINT Msg, WPARAM Wp, LPARAM Lp) {
  switch (Msg) {
  case WM_SIZE: Active = !(Wp == SIZE_MINIMIZED || Wp == SIZE_MAXHIDE); break;
  case WM_PAINT:
    // While Ready is set the loop redraws anyway. Device is tested because messages arrive during
    // CreateWindowA, before there is one.
    if (Device && Windowed && !Ready) {
      DrawFrame();
      Device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    break;
  case WM_ACTIVATEAPP: Active = Wp != 0; break;
  case WM_SETCURSOR:
    if (Active && Ready && !Windowed) {
      SetCursor(nullptr);
      return 1;
    }
    break;
  case WM_GETMINMAXINFO:
    if (Lp) {
      MINMAXINFO *Info = reinterpret_cast<MINMAXINFO *>(Lp);
      Info->ptMinTrackSize.x = 100;
      Info->ptMinTrackSize.y = 100;
    }
    break;
  case WM_SYSCOMMAND:
    if (!Windowed && (Wp == SC_SIZE || Wp == SC_MOVE || Wp == SC_MAXIMIZE || Wp == SC_KEYMENU ||
                      Wp == SC_MONITORPOWER))
      return 1;
    break;
  case WM_EXITSIZEMOVE:
    if (Active && Windowed) {
      // Moving the window without resizing it leaves the client size equal and needs no reset.
      RECT Old = ClientBounds;
      GetWindowRect(Wnd, &WindowBounds);
      GetClientRect(Wnd, &ClientBounds);
      if (Old.right - Old.left != ClientBounds.right - ClientBounds.left ||
          Old.bottom - Old.top != ClientBounds.bottom - ClientBounds.top) {
        Ready = false;
        PresentParams.BackBufferWidth = UINT(ClientBounds.right - ClientBounds.left);
        PresentParams.BackBufferHeight = UINT(ClientBounds.bottom - ClientBounds.top);
        // Ready stays false here, which makes RunLoopStep retry the reset while the scene is
        // active.
        if (Failed(ResetDevice())) return 0;
        Ready = true;
      }
    }
    break;
  case WM_CLOSE:
    if (!(Active && Ready)) CloseWhileNotReady = true;
    break;
  default: break;
  }
  if (MessageHook(W, Msg, Wp, Lp) != 0) return DefWindowProcA(W, Msg, Wp, Lp);
  return 0;
}
