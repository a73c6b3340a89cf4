// The null renderer's clear: a clear of the whole target keeps only its
// colour, yet what is read back is what the clears drew.
#include <gtest/gtest.h>
#include "platform/null/null_video.h"

namespace {

D3DVIEWPORT8 Rect(DWORD X, DWORD Y, DWORD W, DWORD H) {
  D3DVIEWPORT8 V;
  V.X = X, V.Y = Y, V.Width = W, V.Height = H;
  return V;
}

TEST(NullClearTest, ReadBackShowsEveryClear) {
  platform::NullRenderer R;
  ASSERT_TRUE(R.ResetTarget(8, 4, 0, true));
  std::vector<uint32_t> P;
  UINT W = 0, H = 0;
  ASSERT_TRUE(R.ReadBackBuffer(P, W, H));
  ASSERT_EQ(P.size(), 32u);
  for (uint32_t C : P) EXPECT_EQ(C, 0xFF000000u);

  R.Clear(D3DCLEAR_TARGET, 0x00112233u, 1, 0, Rect(0, 0, 8, 4));
  R.Clear(D3DCLEAR_ZBUFFER, 0x00445566u, 1, 0, Rect(0, 0, 8, 4));
  R.Clear(D3DCLEAR_TARGET, 0x00AABBCCu, 1, 0, Rect(2, 1, 3, 2));
  ASSERT_TRUE(R.ReadBackBuffer(P, W, H));
  for (UINT y = 0; y < 4; ++y)
    for (UINT x = 0; x < 8; ++x) {
      const bool Inner = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(P[y * 8 + x], Inner ? 0xFFAABBCCu : 0xFF112233u) << x << "," << y;
    }
  // A viewport larger than the target counts as the whole target.
  R.Clear(D3DCLEAR_TARGET, 0x00010203u, 1, 0, Rect(0, 0, 100, 100));
  ASSERT_TRUE(R.ReadBackBuffer(P, W, H));
  for (uint32_t C : P) EXPECT_EQ(C, 0xFF010203u);
  EXPECT_EQ(R.Clears, 4);
}

} // namespace
