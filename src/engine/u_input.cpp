#include "engine/u_input.h"
#include <algorithm>

TQVInputEngine *TQVInputEngine::Create(HWND Wnd) {
  TQVInputEngine *E = new TQVInputEngine();
  E->Wnd = Wnd;
  if (Succeeded(E->CreateDirectInput()) && Succeeded(E->CreateKeyboard()) && Succeeded(E->CreateMouse())) {
    E->WheelFactor = 1.0f;
    E->Initialized = true;
  }
  return E;
}

HRESULT TQVInputEngine::CreateDirectInput() {
  void *Out = nullptr;
  HRESULT Hr = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &Out, nullptr);
  if (Succeeded(Hr)) DirectInput = static_cast<IDirectInput8A *>(Out);
  return Hr;
}

HRESULT TQVInputEngine::CreateKeyboard() {
  HRESULT Hr = DirectInput->CreateDevice(GUID_SysKeyboard, &Keyboard, nullptr);
  if (Failed(Hr)) return Hr;
  Hr = Keyboard->SetDataFormat(&c_dfDIKeyboard);
  if (Failed(Hr)) return Hr;
  Hr = Keyboard->SetCooperativeLevel(Wnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  if (Failed(Hr)) return Hr;
  return Keyboard->Acquire();
}

HRESULT TQVInputEngine::CreateMouse() {
  HRESULT Hr = DirectInput->CreateDevice(GUID_SysMouse, &Mouse, nullptr);
  if (Failed(Hr)) return Hr;
  Hr = Mouse->SetDataFormat(&c_dfDIMouse2);
  if (Failed(Hr)) return Hr;
  Hr = Mouse->SetCooperativeLevel(Wnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  if (Failed(Hr)) return Hr;
  Hr = Mouse->Acquire();
  if (Failed(Hr)) return Hr;
  DIDEVCAPS Caps;
  Caps.dwSize = sizeof(DIDEVCAPS);
  Hr = Mouse->GetCapabilities(&Caps);
  if (Failed(Hr) || !(Caps.dwFlags & DIDC_ATTACHED)) return E_FAIL;
  return Hr;
}

// A device whose input was lost stays unacquired until it is acquired
// again, so a device that is not acquired takes the same way as lost input
// (otherwise one failed re-acquire would lose the device for good).
static bool NeedsAcquire(HRESULT Hr) { return Hr == DIERR_INPUTLOST || Hr == DIERR_NOTACQUIRED; }

HRESULT TQVInputEngine::ReadDevice(IDirectInputDevice8A *Device, DWORD Size, void *Data) {
  HRESULT Hr = Device->GetDeviceState(Size, Data);
  if (!NeedsAcquire(Hr)) return Hr;
  Hr = Device->Acquire();
  if (Failed(Hr)) return Hr;
  return Device->GetDeviceState(Size, Data);
}

HRESULT TQVInputEngine::Update() {
  if (!Initialized) return E_FAIL;
  // The keyboard: a read that fails for another reason than lost input
  // keeps the previous state and the update goes on.
  uint8_t Keys[256];
  HRESULT Hr = Keyboard->GetDeviceState(sizeof Keys, Keys);
  if (NeedsAcquire(Hr)) {
    Hr = Keyboard->Acquire();
    if (Failed(Hr)) return Hr;
    Hr = Keyboard->GetDeviceState(sizeof Keys, Keys);
    if (Failed(Hr)) return Hr;
  }
  if (Succeeded(Hr)) std::copy(Keys, Keys + 256, KeyState);
  // The mouse, with the same single re-acquire; its result is the result.
  DIMOUSESTATE2 S;
  Hr = ReadDevice(Mouse, sizeof S, &S);
  if (Succeeded(Hr)) {
    MouseState = S;
  } else {
    // No movement was reported for this interval; the buttons stay as last
    // seen.
    MouseState.lX = MouseState.lY = MouseState.lZ = 0;
  }
  return Hr;
}

bool TQVInputEngine::IsKeyDown(uint8_t Code) const { return Initialized && (KeyState[Code] & 0x80) != 0; }

bool TQVInputEngine::IsMouseButtonDown(int32_t Index) const {
  if (!Initialized || Index < 0 || Index > 7) return false;
  return (MouseState.rgbButtons[Index] & 0x80) != 0;
}

float TQVInputEngine::WheelDelta() const { return float(MouseState.lZ) * WheelFactor; }

void TQVInputEngine::Release() {
  Initialized = false;
  if (Keyboard) {
    Keyboard->Unacquire();
    Keyboard->Release();
    Keyboard = nullptr;
  }
  if (Mouse) {
    Mouse->Unacquire();
    Mouse->Release();
    Mouse = nullptr;
  }
  if (DirectInput) {
    DirectInput->Release();
    DirectInput = nullptr;
  }
}
