// Keyboard and mouse, polled through DirectInput 8: Update reads both
// devices (non-exclusive, background) and the queries answer from the
// states of that read. A key pressed and released between two updates is
// not seen.
#pragma once
#include <cstdint>
#include "platform/dinput/dinput8.h"
#include "platform/win/window.h"

class TQVInputEngine {
public:
  bool Initialized = false;
  HWND Wnd = nullptr;
  IDirectInput8A *DirectInput = nullptr;
  IDirectInputDevice8A *Keyboard = nullptr;
  IDirectInputDevice8A *Mouse = nullptr;
  uint8_t KeyState[256] = {};
  DIMOUSESTATE2 MouseState;
  float WheelFactor = 0;

  // Creates DirectInput, the keyboard and the mouse; a failure leaves the
  // engine uninitialised.
  static TQVInputEngine *Create(HWND Wnd);
  // Reads both devices; E_FAIL when not initialised.
  HRESULT Update();
  // Bit 7 of the key's state (Code: DirectInput key code).
  bool IsKeyDown(uint8_t Code) const;
  // Bit 7 of the button's state (0 left, 1 right, 2 middle, up to 7).
  bool IsMouseButtonDown(int32_t Index) const;
  // The wheel movement of the last Update (120 per notch).
  float WheelDelta() const;
  void Release();

private:
  HRESULT CreateDirectInput();
  HRESULT CreateKeyboard();
  HRESULT CreateMouse();
  // One read with a single re-acquire when the input was lost.
  static HRESULT ReadDevice(IDirectInputDevice8A *Device, DWORD Size, void *Data);
};
