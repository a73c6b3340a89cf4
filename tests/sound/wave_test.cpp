/*
 * Checks the WAVE reader against buffers that MakeWave builds and most tests then alter at fixed
 * offsets. Those offsets rely on MakeWave's layout: the format chunk starts at 12, the data chunk
 * at 36 and the samples at 44. Readable input must give the exact samples, while damaged input
 * must be refused with a reason and leave the clip's rate as it was.
 */
#include "platform/dsound/wave.h"
#include "sound_support.h"
#include <cstring>
#include <gtest/gtest.h>

using platform::PcmClip;
using platform::ReadWave;
using soundtest::MakeWave;

namespace {

// Overwrites four bytes in place, lowest first, so 100000 is stored as A0 86 01 00. Nothing checks
// the range: At + 4 must not exceed the size.
void Put32(std::vector<uint8_t> &B, size_t At, uint32_t V) {
  for (int K = 0; K < 4; ++K)
    B[At + size_t(K)] = uint8_t(V >> (8 * K));
}
void Put16(std::vector<uint8_t> &B, size_t At, uint16_t V) {
  B[At] = uint8_t(V);
  B[At + 1] = uint8_t(V >> 8);
}

TEST(WaveReader, Reads16BitMonoAnd8BitStereo) {
  PcmClip C;
  ASSERT_TRUE(ReadWave(MakeWave({100, -200, 32767, -32768}, 1, 11025).data(), 44 + 8, C));
  EXPECT_EQ(C.Rate, 11025u);
  EXPECT_EQ(C.Channels, 1);
  EXPECT_EQ(C.Samples, (std::vector<int16_t>{100, -200, 32767, -32768}));

  // 8-bit unsigned: 128 is silence, each step is 256 in 16 bits.
  std::vector<uint8_t> W = MakeWave({0, 0, 0, 0}, 2, 8000, 8);
  W[44] = 0, W[45] = 128, W[46] = 255, W[47] = 129;
  ASSERT_TRUE(ReadWave(W.data(), W.size(), C));
  EXPECT_EQ(C.Channels, 2);
  EXPECT_EQ(C.Frames(), 2u);
  EXPECT_EQ(C.Samples, (std::vector<int16_t>{-32768, 0, 32512, 256}));
}

TEST(WaveReader, SkipsOtherChunksWithTheirPadding) {
  std::vector<uint8_t> W = MakeWave({1, 2, 3}, 1, 22050);
  // An odd-sized LIST chunk (padded to 6 bytes) between format and data.
  std::vector<uint8_t> List = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0};
  // Offset 36 is where the data chunk began. A reader that skipped 5 bytes of content instead of 6
  // would look for that chunk one byte early.
  W.insert(W.begin() + 36, List.begin(), List.end());
  Put32(W, 4, uint32_t(W.size() - 8));
  PcmClip C;
  ASSERT_TRUE(ReadWave(W.data(), W.size(), C));
  EXPECT_EQ(C.Samples, (std::vector<int16_t>{1, 2, 3}));
}

TEST(WaveReader, ClampsTheDataSizeToTheBytesPresent) {
  std::vector<uint8_t> W = MakeWave({5, 6, 7, 8}, 1, 22050);
  Put32(W, 40, 100000); // the data chunk claims far more
  PcmClip C;
  // The 51 bytes passed leave 7 after the header: three whole samples and half of a fourth, which
  // is dropped.
  ASSERT_TRUE(ReadWave(W.data(), W.size() - 1, C)); // and the last byte is cut off
  EXPECT_EQ(C.Samples, (std::vector<int16_t>{5, 6, 7}));
}

TEST(WaveReader, ReadsChunksFromTheBytesPresentWhateverTheRiffSizeSays) {
  // A size of 4 covers just the WAVE tag and is the one value here that must be refused.
  for (uint32_t RiffSize : {0u, 3u, 4u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> W = MakeWave({5, 6}, 1, 22050);
    Put32(W, 4, RiffSize);
    PcmClip C;
    EXPECT_EQ(ReadWave(W.data(), W.size(), C), RiffSize != 4u) << RiffSize;
  }
}

TEST(WaveReader, RefusesDamagedData) {
  const std::vector<uint8_t> Good = MakeWave({1, 2, 3, 4}, 2, 22050);
  // The good file is 16-bit stereo, so its block align is 4. The 24-bit case also sets the align
  // to 6 (2 * 24 / 8), which leaves the sample depth as the only thing wrong.
  struct Case {
    const char *What;
    void (*Damage)(std::vector<uint8_t> &);
  } Cases[] = {
      {"not RIFF", [](std::vector<uint8_t> &B) { B[0] = 'X'; }},
      {"not WAVE", [](std::vector<uint8_t> &B) { B[8] = 'X'; }},
      {"format chunk past the end", [](std::vector<uint8_t> &B) { Put32(B, 16, 1000); }},
      {"format chunk of 14 bytes", [](std::vector<uint8_t> &B) { Put32(B, 16, 14); }},
      {"not PCM", [](std::vector<uint8_t> &B) { Put16(B, 20, 3); }},
      {"no channels", [](std::vector<uint8_t> &B) { Put16(B, 22, 0); }},
      {"rate 0", [](std::vector<uint8_t> &B) { Put32(B, 24, 0); }},
      {"wrong block align", [](std::vector<uint8_t> &B) { Put16(B, 32, 2); }},
      {"24 bits", [](std::vector<uint8_t> &B) { Put16(B, 34, 24), Put16(B, 32, 6); }},
      {"no data chunk", [](std::vector<uint8_t> &B) { B[36] = 'x'; }},
      {"a chunk past the end", [](std::vector<uint8_t> &B) { B[36] = 'x', Put32(B, 40, 0x7FFFFFFF); }},
      {"data before format", [](std::vector<uint8_t> &B) { std::memcpy(&B[12], "data", 4); }},
  };
  for (const Case &K : Cases) {
    std::vector<uint8_t> B = Good;
    K.Damage(B);
    PcmClip C;
    C.Rate = 1234;
    std::string Why;
    EXPECT_FALSE(ReadWave(B.data(), B.size(), C, &Why)) << K.What;
    EXPECT_FALSE(Why.empty()) << K.What;
    EXPECT_EQ(C.Rate, 1234u) << K.What << ": the clip is left unchanged";
  }
}

TEST(WaveReader, SurvivesEveryTruncation) {
  const std::vector<uint8_t> Good = MakeWave({1, 2, 3, 4, 5, 6}, 2, 22050);
  for (size_t N = 0; N <= Good.size(); ++N) {
    std::vector<uint8_t> B(Good.begin(), Good.begin() + ptrdiff_t(N)); // exact size, so ASan sees overreads
    PcmClip C;
    bool Ok = ReadWave(B.data(), B.size(), C);
    if (Ok) {
      EXPECT_LE(C.Samples.size(), 6u);
    }
    // From 44 bytes on, both chunk headers are whole, so the read succeeds even with no samples or
    // with the last one split.
    EXPECT_EQ(Ok, N >= 44) << N;
  }
}

} // namespace
