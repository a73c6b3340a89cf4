// Positional key mapping from SDL scancodes to DirectInput key codes and
// Windows virtual keys, so that a German keyboard behaves as the program
// expects of a PC keyboard.
#pragma once
#include <cstdint>

namespace platform {
struct KeyCodes {
  uint8_t Dik = 0;
  uint16_t Vk = 0;
};
// The codes of an SDL scancode (0 and 0 for keys the table does not know).
KeyCodes KeyCodesFromScancode(int Scancode);
} // namespace platform
