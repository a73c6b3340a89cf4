// Frame pacing where the display cannot pace: presenting waits for the
// display's refresh, but some GL drivers return from the buffer swap at
// once (no vsync: Xvfb, the offscreen driver, a driver that ignores the
// swap interval). The pacer then keeps presents one refresh interval apart
// itself, so the program does not run every core for frames nobody sees.
// ZK_FRAME_PACING=off in the environment turns it off (tests, benchmarks).
#pragma once
#include <cstdint>

namespace platform {

class FramePacer {
public:
  // Interval: the display's refresh interval in seconds (0: off).
  // SwapWaits: whether the driver says its swap waits for the refresh;
  // when false the pacer works from the first frame.
  void Configure(double Interval, bool SwapWaits);
  // After a swap that ended at Now (seconds on a monotonic clock) and took
  // SwapTook seconds: how long to sleep before the next frame. A swap that
  // ends well before an interval after the previous one, three times in a
  // row, shows that the driver does not wait: from then on the pacer paces.
  // Swaps that themselves wait half an interval or more, three in a row,
  // show that the driver waits after all (a queue of frames that had to
  // fill first): the pacer steps back.
  double AfterSwap(double Now, double SwapTook = 0);
  bool Pacing() const { return Engaged; }
  double Interval() const { return Period; }

  // The environment's choice: false when ZK_FRAME_PACING is "off" or "0".
  static bool EnabledByEnvironment();

private:
  double Period = 0;
  double LastEnd = -1;  // when the previous swap ended, before any sleep
  double Target = -1;   // when the previous paced frame was due
  int Early = 0;        // swaps in a row that did not wait
  int Waited = 0;       // paced swaps in a row that waited themselves
  bool Engaged = false;
  bool Measured = false; // engaged by what the swaps showed, not by the driver
};

} // namespace platform
