/*
 * Ends the process through std::_Exit, which runs no destructors, so the hook and the flushes come
 * first; a handler that throws skips them, one that returns does not.
 */
#include "shell/core/u_Halt.h"
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)> &Handler() {
  static std::function<void(int)> H;
  return H;
}
std::function<void()> &BeforeExit() {
  static std::function<void()> H;
  return H;
}
} // namespace

void SetHaltHandler(std::function<void(int)> H) { Handler() = std::move(H); }
void SetBeforeExit(std::function<void()> H) { BeforeExit() = std::move(H); }

void Halt(int ExitCode) {
  if (Handler()) Handler()(ExitCode);
  if (BeforeExit()) BeforeExit()();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(ExitCode);
}
