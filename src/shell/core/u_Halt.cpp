#include "shell/core/u_Halt.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

namespace {
std::function<void(int)> &Handler() {
  static std::function<void(int)> H;
  return H;
}
std::function<void()> &BeforeExit() {
  static std::function<void()> H;
  return H;
}

volatile sig_atomic_t WatchedExitCode = 0;
const char WatchdogText[] = "Releasing the display and the sound took more than a second; the program ends "
                            "without waiting for them.\n";

void OnWatchdog(int) {
  ssize_t Written = write(2, WatchdogText, sizeof WatchdogText - 1);
  (void)Written;
  _exit(WatchedExitCode);
}

// What there was to save is saved: releasing the back ends must not keep
// the process (a display or a driver that hangs on the way out).
void ArmExitWatchdog(int ExitCode) {
  WatchedExitCode = ExitCode;
  struct sigaction A;
  std::memset(&A, 0, sizeof A);
  A.sa_handler = OnWatchdog;
  sigemptyset(&A.sa_mask);
  sigaction(SIGALRM, &A, nullptr);
  itimerval T{};
  T.it_value.tv_sec = 1;
  setitimer(ITIMER_REAL, &T, nullptr);
}
} // namespace

void SetHaltHandler(std::function<void(int)> H) { Handler() = std::move(H); }
void SetBeforeExit(std::function<void()> H) { BeforeExit() = std::move(H); }

void Halt(int ExitCode) {
  if (Handler()) Handler()(ExitCode);
  std::fflush(stdout);
  std::fflush(stderr);
  ArmExitWatchdog(ExitCode);
  if (BeforeExit()) BeforeExit()();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(ExitCode);
}
