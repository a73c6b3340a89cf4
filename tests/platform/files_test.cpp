/*
 * Checks path lookup, whole-file reads and writes, and mask searches on real files. Each test
 * holds a TempDir for its whole body and uses relative paths, so the files it creates and the
 * platform calls meet in the same folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "platform/win/files.h"
#include "support/temp_dir.h"

namespace {

TEST(Files, ResolvesWindowsNamesCaseInsensitively) {
  testsupport::TempDir Dir;
  ASSERT_EQ(mkdir("Sounds", 0755), 0);
  ASSERT_TRUE(testsupport::WriteFile("Sounds/s0.K7V", {1, 2, 3}));
  EXPECT_TRUE(platform::FileExists("SOUNDS\\S0.K7V"));
  EXPECT_TRUE(platform::FileExists("sounds/s0.k7v"));
  EXPECT_TRUE(platform::DirectoryExists("SOUNDS"));
  EXPECT_FALSE(platform::FileExists("SOUNDS"));
  EXPECT_EQ(platform::ResolvePath("SOUNDS\\S0.K7V"), "Sounds/s0.K7V");
  // A file not yet there keeps its name under the existing folder.
  EXPECT_EQ(platform::ResolvePath("SOUNDS\\NEW.K7V"), "Sounds/NEW.K7V");
  std::vector<uint8_t> B;
  ASSERT_TRUE(platform::ReadFileBytes("SOUNDS\\S0.K7V", B));
  EXPECT_EQ(B, (std::vector<uint8_t>{1, 2, 3}));
  // The file holds 3 bytes against a limit of 2, so the read fails rather than returning a
  // shortened result.
  EXPECT_FALSE(platform::ReadFileBytes("SOUNDS\\S0.K7V", B, 2)) << "larger than the limit";
  EXPECT_FALSE(platform::ReadFileBytes("SOUNDS\\MISSING", B));
}

TEST(Files, RefusesPathsOutOfTheDataFolder) {
  testsupport::TempDir Dir;
  // The fourth path goes down one folder and up two, so it ends above its start although it begins
  // with a plain name.
  for (const char *Bad : {"/etc/passwd", "\\etc\\passwd", "..\\x", "A\\..\\..\\x", "C:\\x", ""}) {
    EXPECT_FALSE(platform::IsSafeDataPath(Bad)) << Bad;
    EXPECT_TRUE(platform::ResolvePath(Bad).empty()) << Bad;
    EXPECT_FALSE(platform::WriteFileAtomic(Bad, "x", 1)) << Bad;
  }
  // Two dots inside a longer name are not a step to the parent folder.
  EXPECT_TRUE(platform::IsSafeDataPath("A\\B..C\\D.TXT"));
}

TEST(Files, AtomicWriteReplacesWholeFile) {
  testsupport::TempDir Dir;
  ASSERT_TRUE(platform::WriteFileAtomic("STATE.CFG", "old contents", 12));
  ASSERT_TRUE(platform::WriteFileAtomic("state.cfg", "new", 3));
  std::vector<uint8_t> B;
  ASSERT_TRUE(platform::ReadFileBytes("STATE.CFG", B));
  EXPECT_EQ(std::string(B.begin(), B.end()), "new");
  EXPECT_FALSE(testsupport::Exists("STATE.CFG.tmp~"));
  // The second write used another case but landed on the existing STATE.CFG, so no second file
  // appears.
  EXPECT_FALSE(testsupport::Exists("state.cfg"));
}

TEST(Files, MasksFindFilesOnly) {
  testsupport::TempDir Dir;
  ASSERT_EQ(mkdir("SOUNDS", 0755), 0);
  ASSERT_EQ(mkdir("SOUNDS/S9.K7V", 0755), 0); // a folder is never found
  for (const char *N : {"SOUNDS/S0.K7V", "SOUNDS/s1.k7v", "SOUNDS/X.K7V", "SOUNDS/.S2.K7V", "SOUNDS/S10.WAV"})
    ASSERT_TRUE(testsupport::WriteFile(N, {0}));
  // Results carry the spelling on disk without the folder. The name .S2.K7V fails because the mask
  // must match from the first character.
  EXPECT_EQ(platform::FindFiles("SOUNDS\\S*.K7V"), (std::vector<std::string>{"S0.K7V", "s1.k7v"}));
  EXPECT_EQ(platform::FindFiles("sounds\\?.K7V"), (std::vector<std::string>{"X.K7V"}));
  EXPECT_TRUE(platform::FindFiles("NOFOLDER\\*").empty());
  // A star may match nothing, as in S.K7V, while a question mark needs exactly one character, so
  // a?c refuses AC.
  struct Case {
    const char *Mask, *Name;
    bool Match;
  } Cases[] = {{"*", "A", true},         {"*.*", "A.B", true},   {"S*.K7V", "S.K7V", true},
               {"S*.K7V", "S1.K7", false}, {"a?c", "ABC", true}, {"a?c", "AC", false},
               {"*X*Y", "aXbXcY", true}, {"*X*Y", "aXbXcYd", false}};
  for (const Case &C : Cases) EXPECT_EQ(platform::MaskMatches(C.Mask, C.Name), C.Match) << C.Mask << " " << C.Name;
}

} // namespace
