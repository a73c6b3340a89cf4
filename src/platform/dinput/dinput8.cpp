/*
 * Provides DirectInput 8 keyboard and mouse devices on top of the platform layer's own input
 * state. A caller goes through DirectInput8Create, CreateDevice, SetDataFormat and Acquire before
 * GetDeviceState will return data. One shared script object can make these steps fail on demand
 * and counts acquires and live devices, so it affects all devices at once.
 */
#include "platform/dinput/dinput8.h"
#include <cstring>
#include "platform/input.h"

const GUID IID_IDirectInput8A = {0x5A0E0801u, 0x0800, 0x0001, {'Z', 'K', 'D', 'I', 'N', 'P', 'U', 'T'}};
const GUID GUID_SysKeyboard = {0x5A0E0802u, 0x0800, 0x0002, {'Z', 'K', 'K', 'E', 'Y', 'B', 'R', 'D'}};
const GUID GUID_SysMouse = {0x5A0E0803u, 0x0800, 0x0003, {'Z', 'K', 'M', 'O', 'U', 'S', 'E', ' '}};

// The data sizes are what SetDataFormat compares and what GetDeviceState demands of the caller's
// buffer; the keyboard has one byte for each of 256 keys.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE2)};

namespace platform {
DirectInputScript &InputScript() {
  static DirectInputScript Script;
  return Script;
}
} // namespace platform

namespace {
// Takes one from a scripted counter; true while it was above 0.
bool Take(int &Counter) {
  // A counter of 2 gives true, true, then false, and stays at 0.
  if (Counter <= 0) return false;
  --Counter;
  return true;
}
} // namespace

// Balances the increment in CreateDevice.
IDirectInputDevice8A::~IDirectInputDevice8A() { --platform::InputScript().LiveDevices; }

HRESULT IDirectInputDevice8A::SetDataFormat(const DIDATAFORMAT *F) {
  if (!F) return DIERR_INVALIDPARAM;
  const DIDATAFORMAT &Want = DeviceKind == Kind::Keyboard ? c_dfDIKeyboard : c_dfDIMouse2;
  if (F->dwDataSize != Want.dwDataSize) return DIERR_INVALIDPARAM;
  // Only the pointer is kept, so the format must outlive the device.
  Format = F;
  return DI_OK;
}

HRESULT IDirectInputDevice8A::SetCooperativeLevel(HWND, DWORD Flags) {
  bool Excl = (Flags & DISCL_EXCLUSIVE) != 0, NonExcl = (Flags & DISCL_NONEXCLUSIVE) != 0;
  bool Fore = (Flags & DISCL_FOREGROUND) != 0, Back = (Flags & DISCL_BACKGROUND) != 0;
  // Exactly one flag of each pair must be set; both or neither is refused.
  if (Excl == NonExcl || Fore == Back) return DIERR_INVALIDPARAM;
  Cooperation = Flags;
  return DI_OK;
}

HRESULT IDirectInputDevice8A::Acquire() {
  if (!Format) return DIERR_INVALIDPARAM;
  // The scripted failure comes first, so it is used up even on a device that is already acquired,
  // which then stays acquired.
  if (Take(platform::InputScript().FailedAcquires)) return DIERR_OTHERAPPHASPRIO;
  if (Acquired) return DI_NOEFFECT;
  Acquired = true;
  ++platform::InputScript().Acquires;
  return DI_OK;
}

HRESULT IDirectInputDevice8A::Unacquire() {
  if (!Acquired) return DI_NOEFFECT;
  Acquired = false;
  return DI_OK;
}

HRESULT IDirectInputDevice8A::GetDeviceState(DWORD Size, void *Data) {
  if (!Data || !Format || Size != Format->dwDataSize) return DIERR_INVALIDPARAM;
  if (!Acquired) return DIERR_NOTACQUIRED;
  platform::DirectInputScript &Script = platform::InputScript();
  platform::InputState &In = platform::Input();
  if (DeviceKind == Kind::Keyboard) {
    // A lost read also drops the acquisition, so reads return DIERR_NOTACQUIRED until Acquire
    // succeeds again. A failed read, below, leaves the device acquired.
    if (Take(Script.KeyboardLostReads)) {
      Acquired = false;
      return DIERR_INPUTLOST;
    }
    if (Take(Script.KeyboardFailedReads)) return DIERR_NOTINITIALIZED;
    std::memcpy(Data, In.Keys, 256);
    return DI_OK;
  }
  if (Take(Script.MouseLostReads)) {
    Acquired = false;
    return DIERR_INPUTLOST;
  }
  DIMOUSESTATE2 S;
  S.lX = In.MoveX;
  S.lY = In.MoveY;
  S.lZ = In.Wheel;
  // Only the top bit, the DirectInput mark for a pressed button, is passed on.
  for (int i = 0; i < 8; ++i) S.rgbButtons[i] = In.Buttons[i] & 0x80;
  // The relative values are what happened since the last read.
  In.MoveX = In.MoveY = In.Wheel = 0;
  std::memcpy(Data, &S, sizeof S);
  return DI_OK;
}

HRESULT IDirectInputDevice8A::GetCapabilities(DIDEVCAPS *Caps) {
  if (!Caps || Caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
  // The reset replaces the whole structure, so the caller's size is saved and put back.
  DWORD Size = Caps->dwSize;
  *Caps = DIDEVCAPS();
  Caps->dwSize = Size;
  if (DeviceKind == Kind::Keyboard) {
    Caps->dwFlags = DIDC_ATTACHED;
    Caps->dwDevType = 0x13; // keyboard
    Caps->dwButtons = 128;
  } else {
    Caps->dwFlags = platform::InputScript().MouseAttached ? DIDC_ATTACHED : 0;
    Caps->dwDevType = 0x12; // mouse
    Caps->dwAxes = 3;
    Caps->dwButtons = 8;
  }
  return DI_OK;
}

HRESULT IDirectInput8A::CreateDevice(REFGUID Guid, IDirectInputDevice8A **Device, void *Outer) {
  if (!Device || Outer) return DIERR_INVALIDPARAM;
  *Device = nullptr;
  platform::DirectInputScript &Script = platform::InputScript();
  IDirectInputDevice8A::Kind K;
  if (Guid == GUID_SysKeyboard) {
    // Unlike the counters, this flag is not used up and fails each attempt while it is set.
    if (Script.FailKeyboard) return DIERR_DEVICENOTREG;
    K = IDirectInputDevice8A::Kind::Keyboard;
  } else if (Guid == GUID_SysMouse) {
    if (Script.FailMouse) return DIERR_DEVICENOTREG;
    K = IDirectInputDevice8A::Kind::Mouse;
  } else {
    return DIERR_DEVICENOTREG;
  }
  *Device = new IDirectInputDevice8A(K);
  ++Script.LiveDevices;
  return DI_OK;
}

HRESULT DirectInput8Create(HINSTANCE, DWORD Version, REFIID Iid, void **Out, void *Outer) {
  if (!Out) return DIERR_INVALIDPARAM;
  *Out = nullptr;
  if (Outer || !(Iid == IID_IDirectInput8A)) return DIERR_INVALIDPARAM;
  // A newer version than DIRECTINPUT_VERSION is accepted; only an older one is refused.
  if (Version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (platform::InputScript().FailCreate) return E_FAIL;
  *Out = new IDirectInput8A();
  return DI_OK;
}
