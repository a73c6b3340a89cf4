// The raw keyboard and mouse state that the back end keeps from its events
// and that the DirectInput stand-in snapshots on each poll.
#pragma once
#include <cstdint>

namespace platform {

struct InputState {
  // Held keys by DirectInput key code (PC set-1 scan codes, extended keys
  // + 0x80); 0x80 = down.
  uint8_t Keys[256] = {};
  // Held mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 extra.
  uint8_t Buttons[8] = {};
  // Wheel movement since the last poll, 120 per notch.
  int32_t Wheel = 0;
  // Relative pointer movement since the last poll, in pixels.
  int32_t MoveX = 0, MoveY = 0;

  void ClearHeld() {
    for (uint8_t &K : Keys) K = 0;
    for (uint8_t &B : Buttons) B = 0;
  }
};

InputState &Input();

} // namespace platform
