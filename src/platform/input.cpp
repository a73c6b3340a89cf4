/*
 * Holds the process's one InputState, created on the first Input() call.
 */
#include "platform/input.h"

namespace platform {
InputState &Input() {
  static InputState State;
  return State;
}
} // namespace platform
