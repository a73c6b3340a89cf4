// Loading step 98 on the generated fonts (SANS, SERIF, CONDENSED): the
// chosen font, else font 0, and a message that names the file at fault and
// says "trying font 0" only when font 0 is tried.
#include "frame_fixture.h"
#include "frontend/kit/u_MenuFont.h"
#include "frontend/u_Startup.h"
#include "platform/win/files.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// Runs on the shared frame fixture; the tests work on the generated font files of its data folder.
class MenuFont : public FrameFixture {
protected:
  // GoogleTest calls SetUp and TearDown once per TEST_F, so a table of cases has to rebuild the
  // fixture itself between two of them.
  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(MenuFont, TheChosenFontElseFontZeroAndTheFileAtFault) {
  struct Case {
    const char *What;
    uint8_t Count, Chosen;
    std::vector<std::string> Removed, Damaged;
    bool Loads;
    uint8_t Loaded;
    std::vector<std::string> Said, NotSaid;
  } Cases[] = {
      {"the chosen font", 3, 2, {}, {}, true, 2, {}, {"could not be loaded"}},
      {"a chosen sheet that is missing", 3, 1, {"FONTS\\SERIF.K7P"}, {}, true, 0,
       {"The font 1 (FONTS\\SERIF.K7P) could not be loaded; trying font 0.\n"}, {"either"}},
      {"chosen metrics that are damaged", 3, 2, {}, {"FONTS\\CONDENSED.OFS"}, true, 0,
       {"The font 2 (FONTS\\CONDENSED.OFS) could not be loaded; trying font 0.\n"}, {}},
      {"font 0 itself", 3, 0, {"FONTS\\SANS.K7P"}, {}, false, 0,
       {"The font 0 (FONTS\\SANS.K7P) could not be loaded.\n"}, {"trying"}},
      {"a choice beyond the list, which is font 0", 1, 3, {"FONTS\\SANS.K7P"}, {}, false, 0,
       {"The font 0 (FONTS\\SANS.K7P) could not be loaded.\n"}, {"trying"}},
      {"the chosen font and font 0", 3, 1, {"FONTS\\SERIF.K7P", "FONTS\\SANS.OFS"}, {}, false, 0,
       {"The font 1 (FONTS\\SERIF.K7P) could not be loaded; trying font 0.\n",
        "The font 0 (FONTS\\SANS.OFS) could not be loaded either.\n"},
       {}},
      {"a font list without fonts", 3, 1, {"FONTS.TXT"}, {}, false, 0,
       {"The font 1 (FONTS.TXT) could not be loaded; trying font 0.\n",
        "The font 0 (FONTS.TXT) could not be loaded either.\n"},
       {}},
  };
  for (const Case &C : Cases) {
    // C refers to the array element itself, so the address test is true only for the first case,
    // which uses the fixture's own SetUp.
    if (&C != Cases) Restart();
    // A mistyped name must stop the test here; otherwise the file would stay and the case would
    // check nothing.
    for (const std::string &F : C.Removed)
      ASSERT_EQ(std::remove(platform::ResolvePath(F).c_str()), 0) << F;
    // The damaged file still exists and is scrambled like a real one, but holds three short lines,
    // the last of which is no number.
    for (const std::string &F : C.Damaged)
      Enc.SaveStringList(F, 0, {"1", "2", "x"}, ScrambleBaseSeed, true);
    FontCount = C.Count;
    FontIndex = C.Chosen;
    // The texture is dropped first so that the non-null check below speaks for this load and not
    // for an earlier one.
    ReleaseTexture(FontTexture);
    testing::internal::CaptureStderr();
    // -1 stands for "no halt"; a THaltSignal replaces it with its exit code, which has to be 1 in
    // the failing cases.
    int Halted = -1;
    try {
      startup::LoadMenuFont();
    } catch (const THaltSignal &H) {
      Halted = H.ExitCode;
    }
    // The halt is caught above, so this line also runs after a failed load. GoogleTest allows one
    // stderr capture at a time, so it must end before the next case.
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Halted, C.Loads ? -1 : 1) << C.What;
    if (C.Loads) {
      EXPECT_EQ(FontIndex, C.Loaded) << C.What;
      EXPECT_NE(FontTexture.Texture, nullptr) << C.What;
    }
    for (const std::string &S : C.Said) EXPECT_NE(Err.find(S), std::string::npos) << C.What << ":\n" << Err;
    for (const std::string &S : C.NotSaid)
      EXPECT_EQ(Err.find(S), std::string::npos) << C.What << ":\n" << Err;
  }
  ReleaseTexture(FontTexture);
}

TEST_F(MenuFont, AControlCharacterOfTheListIsShownEscaped) {
  // The hex escape ends at "[", which is no hex digit, so the name holds one raw 0x1B byte
  // followed by "[2JAD".
  Enc.SaveStringList("FONTS.TXT", 0, {"SANS", "B\x1B[2JAD"}, ScrambleBaseSeed, true);
  FontCount = 2;
  FontIndex = 1;
  testing::internal::CaptureStderr();
  startup::LoadMenuFont();
  const std::string Err = testing::internal::GetCapturedStderr();
  const std::string Said = "The font 1 (FONTS\\B\\x1B[2JAD.K7P) could not be loaded; trying font 0.\n";
  EXPECT_NE(Err.find(Said), std::string::npos) << Err;
  // Searches the whole output, not just the expected line, for the raw byte.
  EXPECT_EQ(Err.find('\x1B'), std::string::npos) << Err;
  EXPECT_EQ(FontIndex, 0);
  ReleaseTexture(FontTexture);
}

} // namespace
