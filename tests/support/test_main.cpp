#include <cstdlib>
#include <gtest/gtest.h>

// The GL driver and SDL keep allocations for the whole process; leak
// reports of them say nothing about the program.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char **argv) {
  // Rendering tests draw on SDL's offscreen driver; sound tests never need
  // a real device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Tests draw as fast as they can; the program itself is paced.
  setenv("ZK_FRAME_PACING", "off", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
