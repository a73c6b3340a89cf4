#include "platform/frame_pacer.h"
#include <cstdlib>
#include <cstring>

namespace platform {

void FramePacer::Configure(double Interval, bool SwapWaits) {
  Period = Interval > 0 ? Interval : 0;
  Engaged = Period > 0 && !SwapWaits;
  Measured = false;
  Early = Waited = 0;
  LastEnd = Target = -1;
}

double FramePacer::AfterSwap(double Now, double SwapTook) {
  if (Period <= 0) return 0;
  if (Engaged && Measured) {
    Waited = SwapTook >= 0.5 * Period ? Waited + 1 : 0;
    if (Waited >= 3) Engaged = false, Waited = 0, Early = 0;
  }
  if (!Engaged) {
    if (LastEnd >= 0 && Now - LastEnd < 0.5 * Period)
      Engaged = ++Early >= 3;
    else
      Early = 0;
    LastEnd = Now;
    if (!Engaged) return 0;
    Measured = true;
    Target = Now;
  }
  // Each frame is due one interval after the one before; a frame that is
  // late by more than an interval starts the count afresh rather than
  // rushing to catch up.
  double Due = Target + Period;
  if (Now > Due + Period) Due = Now;
  Target = Due;
  LastEnd = Now;
  return Due > Now ? Due - Now : 0;
}

bool FramePacer::EnabledByEnvironment() {
  const char *V = std::getenv("ZK_FRAME_PACING");
  return !(V && (std::strcmp(V, "off") == 0 || std::strcmp(V, "0") == 0));
}

} // namespace platform
