/*
 * Pins the scrambler TEncrypt step by step: the seed drawn from a file name, the key stream that a
 * seed gives, the round trip through a buffer, and the text files built on these. Seeds and
 * scrambled bytes are written out as constants, so a change to the arithmetic that would make
 * existing files unreadable fails here even if scrambling and unscrambling still agree with each
 * other. The global RandSeed is shared with the program's own draws, and the round trip checks
 * that coding hands it back unchanged.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_random.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> KeyStream(uint32_t Seed, size_t N) {
  // Scrambling zeros leaves the key stream itself.
  std::vector<uint8_t> B(N, 0);
  TEncrypt E;
  E.CodeBuffer(B, 0, int32_t(Seed));
  return B;
}

TEST(Scrambler, SeedFromNameFollowsPositionWeightedSum) {
  TEncrypt E;
  // "AB": 1 x 65 + 2 x 66 = 197.
  EXPECT_EQ(E.SeedFromName("AB", 1000, false), 1000 - 197);
  EXPECT_EQ(E.SeedFromName("AB", 1000, true), 1000 + 197);
  // The weighted sum of this name is 5576 (1 x 70 + 2 x 73 + ... + 12 x 71), and 12345678 - 5576 =
  // 12340102.
  EXPECT_EQ(E.SeedFromName("FIRSTINT.CFG", 12345678, false), 12340102);
  // Only a to z change case; the folder in front changes the seed.
  EXPECT_EQ(E.SeedFromName("firstint.cfg", 12345678, false), 12340102);
  EXPECT_NE(E.SeedFromName("DATA\\FIRSTINT.CFG", 12345678, false), 12340102);
  // These two bytes lie 32 apart, as a and A do, yet they are not folded together.
  EXPECT_NE(E.SeedFromName("\xE4", 5000, false), E.SeedFromName("\xC4", 5000, false));
  // Base seed 0 leaves every file plain.
  EXPECT_EQ(E.SeedFromName("FIRSTINT.CFG", 0, false), 0);
}

TEST(Scrambler, KeyStreamIsTheGeneratorsTopByte) {
  std::vector<uint8_t> Expected{8, 220, 51, 69, 171, 81, 41, 95};
  EXPECT_EQ(KeyStream(1, 8), Expected);
  // 12340102 is the seed found above for FIRSTINT.CFG.
  std::vector<uint8_t> FirstInt{166, 74, 184, 180, 8, 110, 18, 238};
  EXPECT_EQ(KeyStream(12340102, 8), FirstInt);
}

TEST(Scrambler, KeyStreamOfEveryLengthIsTheGeneratorsDraws) {
  for (size_t N : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), size_t(7), size_t(9),
                   size_t(1027)}) {
    SCOPED_TRACE(N);
    // The reference draws go through the global generator, so its state is put back before
    // KeyStream runs.
    const uint32_t Saved = RandSeed;
    RandSeed = 0x89ABCDEFu;
    std::vector<uint8_t> Draws(N);
    for (uint8_t &D : Draws)
      D = uint8_t(Random(256));
    RandSeed = Saved;
    EXPECT_EQ(KeyStream(0x89ABCDEFu, N), Draws);
  }
}

TEST(Scrambler, RoundTripKeepsTheGameSeed) {
  TEncrypt E;
  RandSeed = 777;
  std::vector<uint8_t> Plain{0, 1, 2, 250, 255, 128, 7};
  std::vector<uint8_t> B = Plain;
  E.CodeBuffer(B, 0, 4242);
  EXPECT_NE(B, Plain);
  EXPECT_EQ(RandSeed, 777u);
  E.CodeBuffer(B, 1, 4242);
  EXPECT_EQ(B, Plain);
  EXPECT_EQ(RandSeed, 777u);
  // Another mode leaves the bytes alone and draws nothing.
  E.CodeBuffer(B, 2, 4242);
  EXPECT_EQ(B, Plain);
  // An empty buffer stays empty.
  std::vector<uint8_t> Empty;
  E.CodeBuffer(Empty, 0, 4242);
  EXPECT_TRUE(Empty.empty());
  EXPECT_EQ(RandSeed, 777u);
  // Seed 0 in CodeStream means not scrambled.
  E.CodeStream(B, 0, 0);
  // SeedFromName gives 0 for base seed 0, so the two rules together keep such files plain.
  EXPECT_EQ(B, Plain);
}

TEST(Scrambler, TextFileBytes) {
  testsupport::TempDir Dir;
  TEncrypt E;
  const int32_t Base = 12345678;
  E.SaveStringList("TEST.TXT", 0, {"HELLO"}, Base, true);
  std::vector<uint8_t> Raw;
  ASSERT_TRUE(testsupport::ReadFile("TEST.TXT", Raw));
  // Seven bytes for five letters: the CR LF after HELLO is scrambled too, and no header is
  // written.
  std::vector<uint8_t> Expected{0x22, 0xa8, 0x35, 0x3a, 0xa9, 0xe4, 0x1e};
  EXPECT_EQ(Raw, Expected);
  TStringList Back;
  E.LoadStringList("TEST.TXT", 1, Back, Base, true);
  EXPECT_EQ(Back, TStringList{"HELLO"});
}

TEST(Scrambler, LineSplitting) {
  // CR LF, a lone LF and a lone CR each end one line, while LF CR ends two. A line end at the end
  // of the text opens no further line, and a NUL byte ends the text.
  struct Case {
    std::string Text;
    TStringList Lines;
  } Cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\n", {"A"}},
      {"A\r\nB", {"A", "B"}},
      {"A\nB\rC\r\n", {"A", "B", "C"}},
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"\r\n", {""}},
      {"A\n\r", {"A", ""}},
      {std::string("AB\0CD\r\n", 7), {"AB"}},
  };
  for (const Case &C : Cases) {
    TStringList L =
        TEncrypt::SplitLines(reinterpret_cast<const uint8_t *>(C.Text.data()), C.Text.size());
    EXPECT_EQ(L, C.Lines) << "text of " << C.Text.size() << " bytes";
  }
  std::vector<uint8_t> J = TEncrypt::JoinLines({"X", ""});
  EXPECT_EQ(std::string(J.begin(), J.end()), "X\r\n\r\n");
}

TEST(Scrambler, MissingFileThrowsAndSavesAtomically) {
  testsupport::TempDir Dir;
  TEncrypt E;
  TStringList L;
  EXPECT_THROW(E.LoadStringList("NOPE.TXT", 1, L, 5, true), EFileError);
  E.SaveStringList("Sub.txt", 0, {"1"}, 5, true);
  E.SaveStringList("SUB.TXT", 0, {"2", "3"}, 5, true); // same file, other case
  TStringList Right;
  E.LoadStringList("SUB.TXT", 1, Right, 5, true);
  EXPECT_EQ(Right, (TStringList{"2", "3"}));
  EXPECT_FALSE(testsupport::Exists("Sub.txt.tmp~"));
  TStringList Found;
  E.ListFiles("*.TXT", Found);
  // The second save replaced the file but kept its first spelling on disk, and the pattern matches
  // without regard to case.
  EXPECT_EQ(Found, TStringList{"Sub.txt"});
}

} // namespace
