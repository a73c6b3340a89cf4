// The start-up picture and the stepped loading, run from the program's
// entry: one step per frame, and what the user sees when a file is
// missing (the fallback, the default, or the end with a message and a
// non-zero status).
#include "engine/u_Encrypt.h"
#include "engine/u_texture.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_MenuFont.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include "program_harness.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace programtest;

// Records the loading frame by frame, and the state once the menus have
// taken over; then stops.
void WatchLoading(TUser &U) {
  // The value reads state/step/flags, the three flags being machine list, cursor and font.
  // "1/30/110" is state 1 at step 30 with the list and cursor present and the font still absent.
  std::ostringstream S;
  S << int(GameState) << "/" << int(LoadingStep) << "/" << (MachineList != nullptr)
    << (CursorTexture.Texture != nullptr) << (FontTexture.Texture != nullptr);
  // The back end raises Frame before it calls the script, and the first call does not wait for a
  // frame tick. The key is therefore one less: the call with Frame 11 writes "after10", the state
  // that ten frames left behind.
  U.Record("after" + std::to_string(U.Frame - 1), S.str());
  if (LoadingStep == 1) {
    // Multiplying by the presence flag gives 0 when there is no texture, whatever Width still
    // holds. The rows with missing pictures rely on that 0.
    U.Record("splash.width", BackgroundTexture.Width * (BackgroundTexture.Texture != nullptr));
    // Whether the picture shown is the fallback picture.
    TQVTexture Default;
    // Stays false when no picture is shown or DEFAULT.K7G itself is gone, so "splash.default" is
    // recorded in every case and loading a missing file is not attempted.
    bool IsDefault = false;
    if (BackgroundTexture.Texture && platform::FileExists("GRAPHICS\\DEFAULT.K7G")) {
      // Loads a second copy and compares the pixels of level 0, because the texture on screen does
      // not tell which file it came from.
      LoadTextureFromFile("GRAPHICS\\DEFAULT.K7G", 0, 1, Default, 1, ScrambleBaseSeed, true);
      IsDefault =
          Default.Texture && Default.Texture->Levels[0].Pixels == BackgroundTexture.Texture->Levels[0].Pixels;
      ReleaseTexture(Default);
    }
    U.Record("splash.default", IsDefault);
    U.Record("cover", NextBackgroundTexture.Texture != nullptr);
  }
  // Reached once per run: Stop at the end of this block leaves the process with _Exit, so nothing
  // after it runs, and a regular shutdown does not take place.
  if (GameState == GameStateMenus) {
    U.Record("page", MenuPage);
    U.Record("kind", TransitionKind);
    U.Record("duration", TransitionDuration);
    U.Record("picture", BackgroundName);
    U.Record("languages", LanguageCount);
    U.Record("tracks", TracksPerLanguage);
    U.Record("details", DetailLevelCount);
    U.Record("textures", TextureLevelCount);
    U.Record("fonts", FontCount);
    U.Record("font", FontIndex);
    U.Record("exits", ExitPictureCount);
    U.Record("exitsecs", ExitPictureSeconds);
    U.Record("lastsecs", LastExitPictureSeconds);
    // The list pointer is tested here and below because a null list must be recorded as 0 or ""
    // instead of crashing the child.
    U.Record("machines", MachineList ? MachineList->size() : 0);
    U.Record("machine", MachineIndex);
    U.Record("first", MachineList && !MachineList->empty() ? MachineList->front() : "");
    U.Record("cursor", CursorTexture.Width * (CursorTexture.Texture != nullptr));
    U.Record("hotspot", std::to_string(Mouse.HotSpotX) + "," + std::to_string(Mouse.HotSpotY));
    U.Record("color", Mouse.CursorColor);
    U.Record("sound", SoundOn);
    U.Record("step", LoadingStep);
    // Writes the records and message boxes to disk and ends the child with StoppedByScript. The
    // tests take that status as proof that the menus opened.
    U.Stop();
  }
}

// The generated data with the two languages of the shipped language list.
void Prepare(const std::string &Root) {
  // Must come first: WriteDataList changes into Root/DATAS, which throws if the folder does not
  // exist yet.
  CopyData(Root);
  WriteDataList(Root, "LANGS.TXT", {"ENGLISH", "DEUTSCH"});
}

// Each test gets a temporary folder of its own, filled in SetUp, so a test may overwrite or delete
// data files without touching the generated data or another test.
class Loading : public ::testing::Test {
protected:
  void SetUp() override { Prepare(Dir.Path); }
  // Takes a file or a whole folder, and a name that does not exist is no error.
  void Remove(const std::string &Name) { fs::remove_all(Dir.Path + "/DATAS/" + Name); }
  // May be called again within a test: RunProgram deletes the old records and boxes and truncates
  // the error file, while DATAS keeps what the test wrote.
  TRunResult Run() { return RunProgram(Dir.Path, WatchLoading); }
  testsupport::TempDir Dir;
};

TEST_F(Loading, OneStepPerFrameThenTheLanguagePageOfAFirstStart) {
  TRunResult R = Run();
  // Checked first because Value gives "" for a key that was not recorded; after a failed start
  // every line below would fail without telling the cause.
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  // After frame 1 the state is Loading with step 1; step s runs in frame
  // s + 1: the machine list at 10, the cursor at 30, the font at 98.
  EXPECT_EQ(R.Value("after1"), "1/1/000");
  // The neighbouring pairs 9/10, 29/30 and 97/98 pin each load to a single frame: the flag is
  // still 0 in the first and 1 in the second.
  EXPECT_EQ(R.Value("after9"), "1/9/000");
  EXPECT_EQ(R.Value("after10"), "1/10/100") << "step 10 read the machine list";
  EXPECT_EQ(R.Value("after29"), "1/29/100");
  EXPECT_EQ(R.Value("after30"), "1/30/110") << "step 30 loaded the cursor";
  EXPECT_EQ(R.Value("after97"), "1/97/110");
  EXPECT_EQ(R.Value("after98"), "1/98/111") << "step 98 loaded the font";
  EXPECT_EQ(R.Value("after100"), "1/100/111");
  EXPECT_EQ(R.Value("after101"), "10/101/111") << "the menus take over after 101 loading frames";
  EXPECT_EQ(R.Value("step"), "101");
  EXPECT_EQ(R.Value("splash.width"), "1024");
  EXPECT_EQ(R.Value("splash.default"), "0");
  EXPECT_EQ(R.Value("cover"), "1");
  EXPECT_EQ(R.Value("page"), "98");
  EXPECT_EQ(R.Value("kind"), "2");
  EXPECT_EQ(R.Value("duration"), "1500");
  EXPECT_EQ(R.Value("picture"), "LANGUAGE.K7G");
  EXPECT_EQ(R.Value("languages"), "2");
  // The tracks are the music lines divided by the languages: the generated list has 4 lines, so 4
  // / 2 = 2. Without LANGS.TXT the same list gives 4 / 1 = 4.
  EXPECT_EQ(R.Value("tracks"), "2");
  EXPECT_EQ(R.Value("fonts"), "3");
  EXPECT_EQ(R.Value("exits"), "3");
  EXPECT_EQ(R.Value("exitsecs"), "4");
  EXPECT_EQ(R.Value("lastsecs"), "6");
  EXPECT_EQ(R.Value("machines"), "9");
  EXPECT_EQ(R.Value("first"), "FUNKELFUCHS.txt");
  EXPECT_EQ(R.Value("cursor"), "32");
  EXPECT_EQ(R.Value("hotspot"), "-2,-2");
  EXPECT_EQ(R.Value("color"), "4294967295");
  EXPECT_EQ(R.Value("sound"), "1");
  EXPECT_TRUE(R.MessageBoxes.empty());
  EXPECT_FALSE(testsupport::Exists(Dir.Path + "/DATAS/FIRSTINT.CFG"))
      << "nothing is written before a regular end";
}

// What the user sees when files are missing: the fallbacks and defaults,
// or the end of the program with a message.
TEST_F(Loading, MissingFiles) {
  // Unused places in Missing are null and skipped. Want compares the last value recorded under a
  // key; the "exit." keys come from DumpChild, not from WatchLoading, so they are also there when
  // the program ends by itself during loading.
  struct Case {
    const char *Missing[3];
    int Status; // StoppedByScript: the menus opened
    std::vector<std::pair<const char *, const char *>> Want;
    const char *Message; // part of the message box, when it ends
  } Cases[] = {
      {{"LANGS.TXT"},
       StoppedByScript,
       {{"page", "1"},
        {"kind", "3"},
        {"duration", "500"},
        {"picture", "G-1.K7G"},
        {"languages", "1"},
        {"tracks", "4"}},
       nullptr},
      {{"LANGS.TXT", "GRAPHICS/G-1.K7G"},
       StoppedByScript,
       {{"page", "1"}, {"picture", "DEFAULT.K7G"}},
       nullptr},
      {{"GRAPHICS/SPLASH.K7G"}, StoppedByScript, {{"splash.default", "1"}, {"page", "98"}}, nullptr},
      {{"GRAPHICS/SPLASH.K7G", "GRAPHICS/DEFAULT.K7G"},
       StoppedByScript,
       {{"splash.width", "0"}, {"page", "98"}},
       nullptr},
      {{"GRAPHICS/SPLASHB.K7G"}, StoppedByScript, {{"cover", "0"}, {"step", "101"}}, nullptr},
      {{"MUSIC.TXT", "MESHES.TXT", "TEXTURES.TXT"},
       StoppedByScript,
       {{"tracks", "0"}, {"details", "0"}, {"textures", "0"}},
       nullptr},
      {{"SPLASH.TXT"}, StoppedByScript, {{"exits", "0"}, {"exitsecs", "5"}, {"lastsecs", "5"}}, nullptr},
      {{"GRAPHICS/CURSOR.K7P", "CURSOR.TXT"},
       StoppedByScript,
       {{"cursor", "0"}, {"hotspot", "0,0"}, {"color", "4294967295"}},
       nullptr},
      {{"Machines"}, 1, {{"exit.LoadingStep", "10"}}, "No machine definition was found"},
      {{"FONTS.TXT"}, 1, {{"exit.LoadingStep", "98"}}, "The menu font could not be loaded"},
      {{"FONTS"}, 1, {{"exit.LoadingStep", "98"}}, "The menu font could not be loaded"},
  };
  for (const Case &C : Cases) {
    // A fresh folder per row, so that one row's removals do not carry over into the next.
    testsupport::TempDir Row;
    Prepare(Row.Path);
    std::string Name;
    for (const char *M : C.Missing)
      if (M) {
        fs::remove_all(Row.Path + "/DATAS/" + M);
        Name += std::string(M) + " ";
      }
    // The required-file list must not hold what the row removes.
    WriteDataList(Row.Path, "FILELIST.TXT", {"0"});
    TRunResult R = RunProgram(Row.Path, WatchLoading);
    EXPECT_EQ(R.Status, C.Status) << Name << R.Stderr;
    for (const auto &W : C.Want)
      EXPECT_EQ(R.Value(W.first), W.second) << Name << W.first;
    if (C.Message) {
      // Guards the index below. A failure here leaves the whole test, so the remaining rows are
      // not run.
      ASSERT_EQ(R.MessageBoxes.size(), 1u) << Name;
      EXPECT_NE(R.MessageBoxes[0].find(C.Message), std::string::npos) << R.MessageBoxes[0];
      EXPECT_NE(R.Stderr.find(C.Message), std::string::npos) << "the end is told on standard error too";
      EXPECT_FALSE(testsupport::Exists(Row.Path + "/DATAS/FIRSTINT.CFG"));
    } else {
      EXPECT_TRUE(R.MessageBoxes.empty()) << Name;
    }
  }
}

TEST_F(Loading, ListCountsLeaveOutAnEmptyLastLineAndDivideByTheLanguages) {
  WriteDataList(Dir.Path, "LANGS.TXT", {"ENGLISH", "DEUTSCH", ""});
  // Seven lines for two languages: 7 / 2 = 3, the odd line being dropped.
  WriteDataList(Dir.Path, "MUSIC.TXT", {"A", "B", "C", "D", "E", "F", "G"});
  WriteDataList(Dir.Path, "FONTS.TXT", {"SANS", ""});
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  EXPECT_EQ(R.Value("languages"), "2");
  EXPECT_EQ(R.Value("tracks"), "3");
  EXPECT_EQ(R.Value("fonts"), "1");
}

TEST_F(Loading, CountsAreClampedTo255) {
  // The 300 font lines are all the same name; duplicates count as separate fonts, so the count
  // still reaches the limit.
  TStringList Languages, Music, Fonts(300, "SANS");
  for (int i = 0; i < 300; ++i)
    Languages.push_back("L" + std::to_string(i));
  for (int i = 0; i < 600; ++i)
    Music.push_back("T" + std::to_string(i));
  WriteDataList(Dir.Path, "LANGS.TXT", Languages);
  WriteDataList(Dir.Path, "MUSIC.TXT", Music);
  WriteDataList(Dir.Path, "FONTS.TXT", Fonts);
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  EXPECT_EQ(R.Value("languages"), "255");
  // Only the results are limited, not the number of music lines: 600 / 255 = 2, whereas lines cut
  // to 255 first would give 1.
  EXPECT_EQ(R.Value("tracks"), "2") << "600 lines in 255 blocks";
  EXPECT_EQ(R.Value("fonts"), "255");
}

TEST_F(Loading, AnEmptyLanguageListCountsAsOneLanguage) {
  WriteDataList(Dir.Path, "LANGS.TXT", {});
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  // The count has a floor of one, which also keeps the division for the tracks away from zero. The
  // menus then open on page 1, as they do when the file is missing.
  EXPECT_EQ(R.Value("languages"), "1");
  EXPECT_EQ(R.Value("tracks"), "4") << "the music list divided by one language";
  EXPECT_EQ(R.Value("page"), "1");
}

TEST_F(Loading, SplashValuesOutOfRangeTakeTheirDefaults) {
  // The lines are the picture count, the seconds per picture and the seconds of the last one. Each
  // is judged alone: "X" and "300" both become 5, while the valid 2 is kept.
  WriteDataList(Dir.Path, "SPLASH.TXT", {"2", "X", "300"});
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  EXPECT_EQ(R.Value("exits"), "2");
  EXPECT_EQ(R.Value("exitsecs"), "5");
  EXPECT_EQ(R.Value("lastsecs"), "5");
}

TEST_F(Loading, AChosenFontThatFailsFallsBackToFontZero) {
  // Settings of an earlier run choosing font 2, whose sheet is gone.
  WriteDataList(Dir.Path, "FIRSTINT.CFG",
            {"9908000600", "0", "0", "0", "1", "0", "29", "1", "0", "2", "0", "0", "0", "0"});
  // Fonts count from zero, so font 2 is the third of the three in the generated FONTS.TXT. Only
  // its sheet goes; font 0 must stay loadable, or the program would end with a message.
  Remove("FONTS/CONDENSED.K7P");
  WriteDataList(Dir.Path, "FILELIST.TXT", {"0"});
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  EXPECT_EQ(R.Value("font"), "0");
  // Prepare wrote two languages, which without a settings file would open page 98.
  EXPECT_EQ(R.Value("page"), "1") << "a settings file means no language page";
  EXPECT_TRUE(R.MessageBoxes.empty());
}

TEST_F(Loading, ABrokenMachineDefinitionGivesWayToTheNextMachine) {
  WriteDataList(Dir.Path, "Machines\\FUNKELFUCHS.txt", {"NOT A MACHINE"});
  WriteDataList(Dir.Path, "FILELIST.TXT", {"0"});
  TRunResult R = Run();
  ASSERT_EQ(R.Status, StoppedByScript) << R.Stderr;
  // The index counts from zero in the list, so 1 is the machine after FUNKELFUCHS.txt.
  EXPECT_EQ(R.Value("machine"), "1");
  EXPECT_NE(R.Stderr.find("FUNKELFUCHS"), std::string::npos) << "the broken file is named";

  // These are all nine definitions of the generated data. One left intact would be chosen, and the
  // second run would reach the menus.
  for (const char *M : {"FUNKELFUCHS.txt", "HONIGWALZE.txt", "KLEEBLATT.txt", "MESSINGKRONE.txt", "RAUSCHGOLD.txt",
                        "SILBERTALER.txt", "TAUSENDSTERN.txt", "ZINNKRUG.txt", "ZUCKERRAD.txt"})
    WriteDataList(Dir.Path, std::string("Machines\\") + M, {"0"});
  // Runs in the same folder. The first run was stopped by its script, so it left no settings file
  // to influence this one.
  R = Run();
  // With every definition unusable the program ends as it does without a Machines folder: status 1
  // and one message box.
  EXPECT_EQ(R.Status, 1);
  ASSERT_EQ(R.MessageBoxes.size(), 1u);
  EXPECT_NE(R.MessageBoxes[0].find("No machine definition"), std::string::npos);
}

} // namespace
