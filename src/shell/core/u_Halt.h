// Halting ends the process at once, from wherever it is called (also from
// inside a frame). The regular end halts with status 0, every failure with
// a non-zero status. Releasing the back ends on the way out may take at
// most a second; then the process ends without waiting for them.
#pragma once
#include <functional>

[[noreturn]] void Halt(int ExitCode);

// Replaces what Halt does (tests turn it into an exception); an empty
// function restores the default, which releases the back ends and exits.
void SetHaltHandler(std::function<void(int)> Handler);
// Runs just before the process exits (the entry releases its back ends).
void SetBeforeExit(std::function<void()> Hook);

// What a test's halt handler throws.
struct THaltSignal {
  int ExitCode;
};
