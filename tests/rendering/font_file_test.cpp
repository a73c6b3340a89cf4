// The generator's check of a font file before the font reader uses it: a
// real DejaVu font passes; cut or altered copies, whose table directory or
// tables would send the reader past the end, are refused.
#include "../../tools/datagen/art_canvas.h"
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void PutBigEndian(std::vector<uint8_t> &B, size_t At, uint32_t V, int Bytes) {
  for (int i = Bytes - 1; i >= 0; --i, V >>= 8)
    B[At + size_t(i)] = uint8_t(V & 0xFF);
}

TEST(FontFile, TheCheckRefusesWhatWouldBeReadPastTheEnd) {
  std::vector<uint8_t> Good;
  try {
    Good = art::ReadFontFile("DejaVuSans-Bold.ttf");
  } catch (const std::exception &E) {
    GTEST_SKIP() << E.what();
  }
  ASSERT_GT(Good.size(), 12u);
  EXPECT_NO_THROW(art::CheckFontFile(Good, "good"));
  EXPECT_NO_THROW(art::Font("DejaVuSans-Bold.ttf"));
  const size_t Tables = size_t(Good[4]) << 8 | Good[5];
  ASSERT_GT(Tables, 1u);
  const struct {
    const char *Case;
    std::function<void(std::vector<uint8_t> &)> Spoil;
  } Cases[] = {
      {"empty", [](std::vector<uint8_t> &B) { B.clear(); }},
      {"shorter than the header", [](std::vector<uint8_t> &B) { B.resize(11); }},
      {"a font collection", [](std::vector<uint8_t> &B) { B[0] = 't', B[1] = 't', B[2] = 'c', B[3] = 'f'; }},
      {"the directory cut", [](std::vector<uint8_t> &B) { B.resize(12 + 16); }},
      {"more tables than the file holds", [](std::vector<uint8_t> &B) { PutBigEndian(B, 4, 0xFFFF, 2); }},
      {"the file cut in half", [](std::vector<uint8_t> &B) { B.resize(B.size() / 2); }},
      {"a table longer than the file",
       [](std::vector<uint8_t> &B) { PutBigEndian(B, 12 + 16 + 12, uint32_t(B.size()), 4); }},
      {"a table beyond the end", [](std::vector<uint8_t> &B) { PutBigEndian(B, 12 + 8, 0xFFFFFFF0u, 4); }},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Case);
    std::vector<uint8_t> B = Good;
    C.Spoil(B);
    EXPECT_THROW(art::CheckFontFile(B, C.Case), std::runtime_error);
  }
}

} // namespace
