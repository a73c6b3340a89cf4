/*
 * Tests how TMenu reads, applies and writes the settings file FIRSTINT.CFG, and ends with a run of
 * the whole program on a saved window mode. LoadStartupSettings takes the display mode, language,
 * anti-aliasing level and design size; LoadSettings takes lines such as sound, gamma and aspect
 * correction. Both leave their results in global variables, so tests preset a global to a value
 * other than the expected one and then look for the change. Files go through TEncrypt with the
 * program's seed, and halts arrive as exceptions, as in the check tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "frontend/kit/u_Menu.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"
#include "platform/win/timer.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"
#include "support/temp_dir.h"

namespace {

// Two window modes at index 0 and 1, then 16-bit full screen at 2 to 4 and 32-bit at 5 to 7. The
// expected indices in the tests below depend on this order.
const TStringList StandardModes = {"9906400480",  "9908000600",  "16064004800", "16080006001",
                                   "16102407682", "32064004807", "32080006008", "32102407689"};

// Sets the globals that the menu code reads to known values before a test and clears the pointers
// afterwards. CheckSystem points at a member, so it must be null again before the fixture is
// destroyed.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::ResetRegistry();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
    ScrambleBaseSeed = ProgramScrambleSeed;
    CheckSystem = &Checks;
    AntiAliasing = TAntiAliasingInfo();
    DisplaySetup = TDisplaySetup();
    // Allocated with new because the global owns its list: TearDown deletes it, and a test may
    // delete it earlier if it leaves null behind.
    DisplayModes = new TStringList(StandardModes);
    DisplayModeIndex = 0;
    DesktopWidth = 1024;
    DesktopHeight = 768;
    DesktopBitDepth = 32;
    CommandLineParameter.clear();
    ChosenModeCode.clear();
    LoadingStep = 0;
    FontSizePercent = 100;
    Language = 0;
    SoundDevicePresent = true;
    SoundOn = true;
    Gamma = 0;
    AspectCorrection = false;
    MusicVolume = 0;
    MusicChoice = 0;
    // Volume, choice and track start away from the defaults 29, 1 and 0, so a default that is not
    // written shows up.
    MusicTrack = 5;
  }
  void TearDown() override {
    SetHaltHandler(nullptr);
    StopEngine();
    delete DisplayModes;
    DisplayModes = nullptr;
    CheckSystem = nullptr;
    CommandLineParameter.clear();
    ChosenModeCode.clear();
    LoadingStep = 0;
    ProgramFolder.clear();
    // A program run can leave another current directory behind; this steps back into the temporary
    // folder before Dir is destroyed.
    if (chdir(Dir.Path.c_str()) != 0) ADD_FAILURE();
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  void StartEngine(uint32_t W, uint32_t H, bool FullScreen) {
    Engine = new TQVEngine();
    Engine->Width = W;
    Engine->Height = H;
    Engine->Bpp = 32;
    Engine->Fullscreen = FullScreen;
    ASSERT_EQ(Engine->Initialize(), S_OK);
  }
  void StopEngine() {
    if (Engine) Engine->CloseScene();
    delete Engine;
    Engine = nullptr;
    platform::ResetWindowSystem();
  }
  // The reference points into the running engine and ends with StopEngine.
  TD3DDeviceInfo &DeviceInfo() {
    TD3DAdapterInfo &A = Engine->GraphicSystem.Adapters[Engine->GraphicSystem.CurrentAdapter];
    return A.Devices[A.CurrentDevice];
  }
  void WriteList(const std::string &Name, const TStringList &L) {
    TEncrypt E;
    E.SaveStringList(Name, 0, L, ProgramScrambleSeed, true);
  }
  TStringList ReadList(const std::string &Name) {
    TStringList L;
    TEncrypt E;
    E.LoadStringList(Name, 1, L, ProgramScrambleSeed, true);
    return L;
  }
  // A settings file with every line valid; Changes replace single lines.
  TStringList Settings(std::initializer_list<std::pair<size_t, std::string>> Changes = {}) {
    // By index: 0 mode code, 1 language, 2 object detail, 3 texture quality, 4 music choice, 5
    // track, 6 volume, 7 sound, 9 font, 10 gamma, 11 machine, 12 aspect correction, 13
    // anti-aliasing level. The indices in Changes count from 0 and must stay below 14, as they are
    // not checked.
    TStringList L = {"3208000600", "1", "2", "1", "3", "4", "17", "1", "0", "2", "-3", "4", "-1", "4"};
    for (const auto &C : Changes) L[C.first] = C.second;
    return L;
  }
  // Gives the exit status of a halt, or -1 when the loading returns. The TMenu is a temporary, so
  // results are read from the globals.
  int LoadStartup() {
    try {
      TMenu().LoadStartupSettings();
    } catch (const THaltSignal &H) {
      return H.ExitCode;
    }
    return -1;
  }
  testsupport::TempDir Dir;
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TCheckSystem Checks;
};

// Without a file the choice is 800 by 600 at 16 bits. If that is not offered, the first
// full-screen entry is taken, and with windows alone entry 0, which gets its depth from the
// desktop.
TEST_F(SettingsTest, FirstStartWithoutFiles) {
  struct Case {
    TStringList Modes;
    uint16_t Index;
    uint16_t Width, Height;
    uint8_t Bpp;
    bool FullScreen;
  } Cases[] = {
      {StandardModes, 3, 800, 600, 16, true},
      {{"9906400480", "32064004807", "32080006008"}, 1, 640, 480, 32, true},
      {{"9906400480", "9908000600"}, 0, 640, 480, 32, false},
  };
  for (const Case &C : Cases) {
    *DisplayModes = C.Modes;
    DisplaySetup = TDisplaySetup();
    // Neither 1 nor the language 7 below is a default, so both must be overwritten for the case to
    // pass.
    DisplaySetup.DesignWidth = 1;
    Language = 7;
    EXPECT_EQ(LoadStartup(), -1);
    EXPECT_EQ(DisplayModeIndex, C.Index);
    EXPECT_EQ(DisplaySetup.Width, C.Width);
    EXPECT_EQ(DisplaySetup.Height, C.Height);
    EXPECT_EQ(DisplaySetup.BitDepth, C.Bpp);
    EXPECT_EQ(DisplaySetup.FullScreen, C.FullScreen);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(DisplaySetup.DesignWidth, 800);
    EXPECT_EQ(DisplaySetup.DesignHeight, 600);
  }
  TMenu().LoadSettings();
  EXPECT_EQ(MusicVolume, 29);
  EXPECT_EQ(MusicChoice, 1);
  EXPECT_EQ(MusicTrack, 0);
}

// An empty list leaves no mode to fall back on, so the start-up ends with status 1 and one message
// box.
TEST_F(SettingsTest, NoModeOfferedHalts) {
  DisplayModes->clear();
  EXPECT_EQ(LoadStartup(), 1);
  ASSERT_EQ(Video.MessageBoxes.size(), 1u);
  EXPECT_EQ(Video.MessageBoxes[0], "Error: No valid screen-resolution     \nwas found. Are you sure\nthat you have a "
                                   "graphic-\ncard installed ?????\n\nProgram terminates...");
}

// The saved code has to equal the first ten digits of an entry. A code with a position digit, a
// short one, an empty one or a mode not offered falls back to index 2, the first full-screen
// entry, not to the 800 by 600 choice of a first start.
TEST_F(SettingsTest, SavedModeIsLookedUp) {
  struct Case {
    std::string Saved;
    uint16_t Index;
    uint16_t Width, Height;
    uint8_t Bpp;
    bool FullScreen;
  } Cases[] = {
      {"9908000600", 1, 800, 600, 24, false},    {"3210240768", 7, 1024, 768, 32, true},
      {"3216001200", 2, 640, 480, 16, true},     {"32102407689", 2, 640, 480, 16, true},
      {"99080", 2, 640, 480, 16, true},          {"", 2, 640, 480, 16, true},
  };
  // No code in the list contains 24, so this depth can reach the window case only from the
  // desktop.
  DesktopBitDepth = 24;
  for (const Case &C : Cases) {
    WriteList("FIRSTINT.CFG", Settings({{0, C.Saved}}));
    EXPECT_EQ(LoadStartup(), -1);
    EXPECT_EQ(DisplayModeIndex, C.Index) << C.Saved;
    EXPECT_EQ(DisplaySetup.Width, C.Width) << C.Saved;
    EXPECT_EQ(DisplaySetup.Height, C.Height) << C.Saved;
    EXPECT_EQ(DisplaySetup.BitDepth, C.Bpp) << C.Saved;
    EXPECT_EQ(DisplaySetup.FullScreen, C.FullScreen) << C.Saved;
  }
  // With several matches the last one counts.
  DisplayModes->push_back("321024076810");
  // The added entry at index 8 shares the digits 3210240768 with the one at index 7; only its
  // position, 10 instead of 9, differs.
  WriteList("FIRSTINT.CFG", Settings({{0, "3210240768"}}));
  EXPECT_EQ(LoadStartup(), -1);
  EXPECT_EQ(DisplayModeIndex, 8);
}

// Only -g and -e count, in either case. Other texts, such as "-GG" or "g" without the dash, leave
// the language of the file in place.
TEST_F(SettingsTest, CommandLineChoosesTheLanguage) {
  struct Case {
    std::string FileLanguage, Parameter;
    uint8_t Language;
  } Cases[] = {{"0", "-g", 1}, {"0", "-G", 1}, {"1", "-e", 0}, {"1", "-E", 0},
               {"1", "-x", 1}, {"1", "", 1},   {"0", "-GG", 0}, {"1", "g", 1}};
  for (const Case &C : Cases) {
    WriteList("FIRSTINT.CFG", Settings({{1, C.FileLanguage}}));
    CommandLineParameter = C.Parameter;
    EXPECT_EQ(LoadStartup(), -1);
    EXPECT_EQ(Language, C.Language) << C.FileLanguage << " " << C.Parameter;
  }
}

// Text that is no number gives 0, and numbers are held within the range: language 300 becomes 255
// and -4 becomes 0, level 99 becomes 16. Missing lines count as 0, while the lines that are there
// still apply, as language 1 does in the last case.
TEST_F(SettingsTest, BadStartupLinesGiveDefaults) {
  struct Case {
    TStringList File;
    uint8_t Language, Level;
    uint16_t Index;
  } Cases[] = {
      {Settings({{1, "abc"}, {13, "x"}}), 0, 0, 6},
      {Settings({{1, "300"}, {13, "99"}}), 255, 16, 6},
      {Settings({{1, "-4"}, {13, "-1"}}), 0, 0, 6},
      {{"1608000600"}, 0, 0, 3},
      {{"1608000600", "1", "2", "1", "3", "4", "17", "1", "0", "2", "-3", "4", "-1"}, 1, 0, 3},
  };
  for (const Case &C : Cases) {
    AntiAliasing.Level = 9;
    WriteList("FIRSTINT.CFG", C.File);
    EXPECT_EQ(LoadStartup(), -1);
    EXPECT_EQ(Language, C.Language);
    EXPECT_EQ(AntiAliasing.Level, C.Level);
    EXPECT_EQ(DisplayModeIndex, C.Index);
  }
  // Bytes that are no scrambled text list.
  std::vector<uint8_t> Garbage(3000);
  // A fixed pattern keeps the test repeatable; values wrap at 256, so i = 7 gives 270 and is
  // stored as 14.
  for (size_t i = 0; i < Garbage.size(); ++i) Garbage[i] = uint8_t(i * 37 + 11);
  ASSERT_TRUE(platform::WriteFileAtomic("FIRSTINT.CFG", Garbage));
  EXPECT_EQ(LoadStartup(), -1);
  // What the garbage decodes to is left open. The loading must not halt, and the index must still
  // lie inside the list.
  EXPECT_LT(DisplayModeIndex, DisplayModes->size());
  TMenu().LoadSettings();
}

// Width and height are judged one by one: 0, a negative number, text or a missing line gives 800
// or 600, and 70000 is cut to 65535.
TEST_F(SettingsTest, DesignSizeFile) {
  struct Case {
    TStringList File;
    uint16_t W, H;
  } Cases[] = {{{"1024", "768"}, 1024, 768}, {{"0", "abc"}, 800, 600}, {{"70000", "-5"}, 65535, 600},
               {{}, 800, 600},               {{"640"}, 640, 600}};
  for (const Case &C : Cases) {
    WriteList("DEFRESO.TXT", C.File);
    EXPECT_EQ(LoadStartup(), -1);
    EXPECT_EQ(DisplaySetup.DesignWidth, C.W);
    EXPECT_EQ(DisplaySetup.DesignHeight, C.H);
  }
}

TEST_F(SettingsTest, SaveOnlyAfterTheLoadingAndReadBack) {
  StartEngine(800, 600, false);
  Language = 1;
  ObjectDetail = 2;
  TextureQuality = 1;
  MusicChoice = 3;
  MusicTrack = 4;
  MusicVolume = 17;
  SoundOn = false;
  FontIndex = 2;
  Gamma = -10;
  MachineIndex = 5;
  AspectCorrection = true;
  AntiAliasing.Level = 4;
  // At step 99 saving must write nothing, so an unfinished start cannot replace the user's file.
  // At 101 the same call writes it.
  LoadingStep = 99;
  TMenu().SaveSettings();
  EXPECT_FALSE(platform::FileExists("FIRSTINT.CFG"));
  LoadingStep = 101;
  TMenu().SaveSettings();
  // The mode code comes from the running engine: a window of 800 by 600 gives 99, 0800 and 0600.
  const TStringList Expected = {"9908000600", "1", "2", "1", "3", "4", "17", "0", "0", "2", "-10", "5", "-1", "4"};
  EXPECT_EQ(ReadList("FIRSTINT.CFG"), Expected);

  // These values differ from the saved ones, so the checks below prove that the file was read. The
  // track is the exception: 4 was saved, yet it ends at 0.
  Gamma = 0;
  MusicChoice = 0;
  MusicTrack = 9;
  AspectCorrection = false;
  TMenu().LoadSettings();
  EXPECT_EQ(ObjectDetail, 2);
  EXPECT_EQ(TextureQuality, 1);
  EXPECT_EQ(MusicChoice, 3);
  EXPECT_EQ(MusicTrack, 0) << "the track is not read";
  EXPECT_EQ(MusicVolume, 17);
  EXPECT_FALSE(SoundOn);
  EXPECT_EQ(FontIndex, 2);
  EXPECT_EQ(Gamma, -10);
  // The gamma of -10 also reaches the engine as a fade level, here 18 for each step.
  EXPECT_EQ(Engine->FadeLevel, -180);
  EXPECT_EQ(MachineIndex, 5);
  EXPECT_TRUE(AspectCorrection);

  // A chosen mode goes ahead of the running one when saving. The file keeps ten digits, so the
  // position 9 at the end is dropped.
  ChosenModeCode = "32102407689";
  TMenu().Shutdown();
  EXPECT_EQ(ReadList("FIRSTINT.CFG")[0], "3210240768");
  StopEngine();
  StartEngine(1024, 768, true);
  // With no chosen code the mode is taken from the engine again, now 1024 by 768 in full screen at
  // 32 bits.
  ChosenModeCode.clear();
  TMenu().SaveSettings();
  EXPECT_EQ(ReadList("FIRSTINT.CFG")[0], "3210240768");
}

// Sound is on only for the exact text "1"; even "01" is off. Without a device the music choice
// also drops to 0, while sound switched off by the file keeps the choice 3.
TEST_F(SettingsTest, SoundNeedsADevice) {
  struct Case {
    std::string Line7;
    bool Device, SoundOn;
    uint8_t MusicChoice;
  } Cases[] = {{"1", true, true, 3}, {"1", false, false, 0}, {"0", true, false, 3},
               {"01", true, false, 3}, {"yes", true, false, 3}};
  for (const Case &C : Cases) {
    WriteList("FIRSTINT.CFG", Settings({{7, C.Line7}}));
    SoundDevicePresent = C.Device;
    TMenu().LoadSettings();
    EXPECT_EQ(SoundOn, C.SoundOn) << C.Line7 << C.Device;
    EXPECT_EQ(MusicChoice, C.MusicChoice) << C.Line7 << C.Device;
  }
}

// A number other than 0, or "true" in any case, turns the correction on; other text and an empty
// line turn it off. If the line is missing, the value from before stays.
TEST_F(SettingsTest, AspectCorrectionLine) {
  struct Case {
    const char *Line; // nullptr: the file ends before line 12
    bool Before, After;
  } Cases[] = {{"-1", false, true},   {"1", false, true},     {"7", false, true},   {"True", false, true},
               {"TRUE", false, true}, {"0", true, false},     {"false", true, false}, {"yes", true, false},
               {"", true, false},     {nullptr, true, true},  {nullptr, false, false}};
  for (const Case &C : Cases) {
    TStringList L = Settings();
    L.resize(12);
    if (C.Line) L.push_back(C.Line);
    WriteList("FIRSTINT.CFG", L);
    AspectCorrection = C.Before;
    TMenu().LoadSettings();
    EXPECT_EQ(AspectCorrection, C.After) << (C.Line ? C.Line : "(missing)");
  }
}

TEST_F(SettingsTest, AspectCorrectionInFullScreenUsesTheDesktop) {
  StartEngine(800, 600, true);
  DesktopWidth = 1680;
  DesktopHeight = 1050;
  WriteList("FIRSTINT.CFG", Settings());
  TMenu().LoadSettings();
  EXPECT_FLOAT_EQ(Camera->Aspect, 1.6f);
  EXPECT_EQ(Camera->NearPlane, 30.0f);
  EXPECT_EQ(Camera->FarPlane, 1700.0f);
}

TEST_F(SettingsTest, ApplyTheSameModeChangesNothing) {
  StartEngine(800, 600, false);
  struct Case {
    std::string Code;
    bool Changes;
  } Cases[] = {{"9908000600", false}, {"99080006001", false}, {"3208000600", true}, {"9906400480", true},
               {"abc", false},        {"", false}};
  for (const Case &C : Cases) {
    // Serves as a marker: applying a mode places the window anew and overwrites the 7, so a
    // surviving 7 means that nothing was done. The code 99080006001 also counts as the current
    // mode, as only its first ten digits matter.
    Engine->Left = 7;
    TMenu().ApplyDisplayMode(C.Code, false);
    EXPECT_EQ(Engine->Left != 7, C.Changes) << C.Code;
    // Returns to the starting mode, because the next case is compared with the mode then running.
    if (C.Changes) TMenu().ApplyDisplayMode("9908000600", false);
  }
  EXPECT_EQ(Engine->Width, 800u);
  EXPECT_FALSE(Engine->Fullscreen);
}

TEST_F(SettingsTest, ApplyANewModeScalesAndCentres) {
  StartEngine(800, 600, false);
  FontSizePercent = 50;
  DisplaySetup.DesignWidth = 800;
  DisplaySetup.DesignHeight = 600;
  TMenu().ApplyDisplayMode("9906400480", false);
  EXPECT_EQ(Engine->Width, 640u);
  EXPECT_EQ(Engine->Height, 480u);
  EXPECT_FALSE(Engine->Fullscreen);
  // Centred on the 1024 by 768 desktop: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
  EXPECT_EQ(Engine->Left, 192u);
  EXPECT_EQ(Engine->Top, 144u);
  // The scale is the new size over the design size, 640 / 800 = 0.8. Text is also multiplied by
  // the font size of 50 percent, which gives 0.4.
  EXPECT_FLOAT_EQ(ScaleX, 0.8f);
  EXPECT_FLOAT_EQ(ScaleY, 0.8f);
  EXPECT_FLOAT_EQ(TextScaleX, 0.4f);
  EXPECT_FLOAT_EQ(TextScaleY, 0.4f);
  EXPECT_EQ(Video.Render.Width, 640u);

  // A full-screen mode larger than the desktop is placed at 0.
  TMenu().ApplyDisplayMode("32160012000", false);
  // This code is not in DisplayModes, so the mode is read from the code itself. Centring would
  // give (1024 - 1600) / 2, which is below zero, hence the 0 in Left and Top.
  EXPECT_TRUE(Engine->Fullscreen);
  EXPECT_EQ(Engine->Width, 1600u);
  EXPECT_EQ(Engine->Left, 0u);
  EXPECT_EQ(Engine->Top, 0u);
  EXPECT_FLOAT_EQ(ScaleX, 2.0f);
  EXPECT_FLOAT_EQ(TextScaleY, 1.0f);
  EXPECT_FALSE(AspectCorrection) << "the desktop is 4:3";
}

TEST_F(SettingsTest, AntiAliasingTakesEffectAtTheReset) {
  StartEngine(800, 600, false);
  AntiAliasing.Level = 4;
  // An empty code alone changes nothing; the true forces a reset in the current mode, which brings
  // the new level to the device.
  TMenu().ApplyDisplayMode("", true);
  EXPECT_EQ(DeviceInfo().MultiSampleType, D3DMULTISAMPLE_TYPE(4));
  EXPECT_EQ(Video.Render.Samples, 4u);
  // A new choice in the same mode resets the device.
  AntiAliasing.Choice = 1;
  // The code names the mode already running, so the overwritten marker shows that the pending
  // choice alone caused the reset. Level 1 means no multisampling on the device.
  Engine->Left = 7;
  TMenu().ApplyDisplayMode("9908000600", false);
  EXPECT_EQ(AntiAliasing.Level, 1);
  EXPECT_EQ(DeviceInfo().MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(Video.Render.Samples, 0u);
  EXPECT_NE(Engine->Left, 7u);
}

TEST_F(SettingsTest, SavedWindowModeStartsInAWindow) {
  ASSERT_EQ(mkdir("DATAS", 0755), 0);
  ASSERT_EQ(chdir("DATAS"), 0);
  // The files are written from inside DATAS because WriteList takes plain names. The list names
  // just the settings file, so the program's own file check finds what it asks for.
  WriteList("FILELIST.TXT", {"1", "FIRSTINT.CFG"});
  WriteList("FIRSTINT.CFG", Settings({{0, "9906400480"}, {1, "1"}}));
  const TStringList Before = ReadList("FIRSTINT.CFG");
  ASSERT_EQ(chdir(".."), 0);
  ProgramFolder = Dir.Path + "/";
  // The program builds its own mode list and leaves the pointer null at the end, so the fixture's
  // list is deleted first.
  delete DisplayModes;
  DisplayModes = nullptr;
  platform::PlatformEvent Close;
  Close.Type = platform::PlatformEvent::Close;
  // The close event waits in the queue before the program starts, so it ends before the loading is
  // finished.
  Video.Push(Close);
  char Name[] = "zufallskiste2";
  char *Argv[] = {Name, nullptr};
  // Stays at -1 if MainProgram returns without a halt, which the check for 0 below would report.
  int Code = -1;
  try {
    MainProgram(1, Argv);
  } catch (const THaltSignal &H) {
    Code = H.ExitCode;
  }
  EXPECT_EQ(Code, 0);
  EXPECT_FALSE(Video.FullScreen);
  EXPECT_EQ(Video.WindowWidth, 640);
  EXPECT_EQ(Video.WindowHeight, 480);
  EXPECT_EQ(Language, 1);
  // The plain name is found because the program has changed into its data folder. Equal content
  // shows that the early exit saved nothing.
  EXPECT_EQ(ReadList("FIRSTINT.CFG"), Before) << "the loading never finished";
  EXPECT_EQ(DisplayModes, nullptr);
}

} // namespace
