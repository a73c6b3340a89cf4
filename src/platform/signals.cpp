#include "platform/signals.h"
#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {
std::atomic<int> Signals{0};
std::atomic<bool> Requested{false};
std::atomic<bool> Pending{false};
std::atomic<bool> Installed{false};

void OnEndSignal(int Sig) {
  if (Signals.fetch_add(1) >= 1) {
    // The second signal: the default action of that signal, which ends the
    // process. It is delivered as soon as this handler returns.
    std::signal(Sig, SIG_DFL);
    std::raise(Sig);
    return;
  }
  Requested = true;
  Pending = true;
}
} // namespace

void InstallEndSignals() {
  if (Installed.exchange(true)) return;
  struct sigaction A;
  std::memset(&A, 0, sizeof A);
  A.sa_handler = OnEndSignal;
  sigemptyset(&A.sa_mask);
  // Interrupted system calls go on: the request is seen by the message pump.
  A.sa_flags = SA_RESTART;
  for (int Sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(Sig, &A, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool EndRequested() { return Requested; }

bool TakeEndRequest() { return Pending.exchange(false); }

void ResetEndRequests() {
  Signals = 0;
  Requested = false;
  Pending = false;
}

} // namespace platform
