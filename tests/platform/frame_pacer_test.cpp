// The frame pacer on a scripted clock: it stays out of the way while the
// swap waits for the display, takes over when swaps come back at once, and
// keeps frames one interval apart without rushing after a long frame.
#include <gtest/gtest.h>
#include "platform/frame_pacer.h"

namespace {

constexpr double Hz60 = 1.0 / 60;

// Runs frames that each take Work seconds of drawing and a swap of Swap
// seconds; returns the times at which the frames ended (after any sleep).
std::vector<double> Frames(platform::FramePacer &P, int Count, double Work, double Swap) {
  std::vector<double> Ends;
  double Now = 0;
  for (int I = 0; I < Count; ++I) {
    Now += Work + Swap;
    Now += P.AfterSwap(Now, Swap);
    Ends.push_back(Now);
  }
  return Ends;
}

TEST(FramePacer, StaysOutOfTheWayWhileTheSwapWaits) {
  platform::FramePacer P;
  P.Configure(Hz60, true);
  // Swaps that wait: a frame takes the whole interval.
  std::vector<double> Ends = Frames(P, 30, 0.002, Hz60 - 0.002);
  EXPECT_FALSE(P.Pacing());
  EXPECT_NEAR(Ends.back(), 30 * Hz60, 1e-9) << "no sleep was added";
}

TEST(FramePacer, TakesOverWhenSwapsComeBackAtOnce) {
  platform::FramePacer P;
  P.Configure(Hz60, true);
  std::vector<double> Ends = Frames(P, 40, 0.001, 0.0);
  EXPECT_TRUE(P.Pacing());
  // After the first few frames the ends are one interval apart.
  for (size_t I = 6; I < Ends.size(); ++I) EXPECT_NEAR(Ends[I] - Ends[I - 1], Hz60, 1e-9) << I;
}

// A driver whose swaps return at once while its queue of frames fills, and
// wait for the display afterwards: the pacer steps back once they wait.
TEST(FramePacer, StepsBackWhenTheSwapsStartToWait) {
  platform::FramePacer P;
  P.Configure(Hz60, true);
  Frames(P, 5, 0.001, 0.0);
  ASSERT_TRUE(P.Pacing());
  Frames(P, 3, 0.001, Hz60 - 0.001);
  EXPECT_FALSE(P.Pacing());
  std::vector<double> Ends = Frames(P, 10, 0.001, Hz60 - 0.001);
  EXPECT_FALSE(P.Pacing());
  for (size_t I = 1; I < Ends.size(); ++I) EXPECT_NEAR(Ends[I] - Ends[I - 1], Hz60, 1e-9) << I;
}

// A driver that says it cannot wait is paced for good, however long its
// swaps take.
TEST(FramePacer, PacesFromTheStartWhenTheDriverSaysItCannotWait) {
  platform::FramePacer P;
  P.Configure(Hz60, false);
  EXPECT_TRUE(P.Pacing());
  std::vector<double> Ends = Frames(P, 10, 0.001, 0.0);
  for (size_t I = 1; I < Ends.size(); ++I) EXPECT_NEAR(Ends[I] - Ends[I - 1], Hz60, 1e-9) << I;
  Frames(P, 5, 0.001, Hz60);
  EXPECT_TRUE(P.Pacing());
}

TEST(FramePacer, ALongFrameDoesNotMakeTheNextOnesRush) {
  platform::FramePacer P;
  P.Configure(Hz60, false);
  double Now = 0;
  Now += P.AfterSwap(Now);
  Now += 0.5; // a frame that took half a second
  EXPECT_EQ(P.AfterSwap(Now), 0.0);
  Now += 0.001;
  EXPECT_NEAR(P.AfterSwap(Now), Hz60 - 0.001, 1e-9) << "the next frame waits a whole interval again";
}

TEST(FramePacer, OffWithoutAnInterval) {
  platform::FramePacer P;
  P.Configure(0, false);
  EXPECT_FALSE(P.Pacing());
  std::vector<double> Ends = Frames(P, 10, 0.0, 0.0);
  EXPECT_EQ(Ends.back(), 0.0);
}

} // namespace
