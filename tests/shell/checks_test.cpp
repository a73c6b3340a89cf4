/*
 * Runs the start-up checks of TCheckSystem against a scripted video back end, clock and registry,
 * so that each outcome can be set up and read back without real hardware. A test first shapes the
 * fake adapter, the registry or the files on disk, then calls a check. Its result shows up in
 * program globals such as DisplayModes, AntiAliasing and MaxTextureWidth, in the recorded message
 * boxes, in a posted quit message or in a halt. Because those globals outlive a test, the fixture
 * resets them around each one, and tables that need an engine start and stop it per row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "platform/null/null_video.h"
#include "platform/win/registry.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"
#include "support/temp_dir.h"

namespace {

// Owns the fakes that the platform layer points to while a test runs. TearDown unregisters them
// before the members are destroyed, so the platform is not left with pointers to dead objects.
class CheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::ResetRegistry();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    // A halt becomes an exception, so control returns to the test with the exit status instead of
    // the program ending.
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
    // The same seed that WriteList passes when it scrambles a list.
    ScrambleBaseSeed = ProgramScrambleSeed;
    AntiAliasing = TAntiAliasingInfo();
  }
  // The order matters: the engine goes while Video is still the registered back end, and the back
  // end is taken away only afterwards. DisplayModes is set to null so that the next test does not
  // see a deleted list.
  void TearDown() override {
    SetHaltHandler(nullptr);
    StopEngine();
    delete DisplayModes;
    DisplayModes = nullptr;
    platform::ResetRegistry();
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  bool QuitPosted() {
    MSG M;
    // PM_NOREMOVE leaves the message queued, so asking twice gives the same answer; a test with
    // several cases has to reset the window system between them. Only the message at the head of
    // the queue is looked at.
    return PeekMessageA(&M, nullptr, 0, 0, PM_NOREMOVE) && M.message == WM_QUIT;
  }
  // Runs the mode enumeration; the exit status of a halt, or -1.
  int Enumerate() {
    try {
      // Sizes from 640 x 480 to 1600 x 1200 at 16 to 32 bits: the limits that the expected lists
      // below rest on.
      Checks.EnumerateDisplayModes(640, 480, 1600, 1200, 16, 32, true);
    } catch (const THaltSignal &H) {
      return H.ExitCode;
    }
    // -1 stands for a normal return, which no halt status expected here uses.
    return -1;
  }
  // Works without an engine too, since TearDown calls it after every test. The window system is
  // reset so that the next StartEngine in the same test begins with no window or messages left
  // over.
  void StopEngine() {
    if (Engine) Engine->CloseScene();
    delete Engine;
    Engine = nullptr;
    platform::ResetWindowSystem();
  }
  // Returns void because ASSERT_EQ can only be used in such a function. The 800 x 600 size is also
  // where the camera test's 4:3 aspect comes from.
  void StartEngine(bool FullScreen) {
    Engine = new TQVEngine();
    Engine->Width = 800;
    Engine->Height = 600;
    Engine->Bpp = 32;
    Engine->Fullscreen = FullScreen;
    ASSERT_EQ(Engine->Initialize(), S_OK);
  }
  void WriteList(const std::string &Name, const TStringList &L) {
    TEncrypt E;
    E.SaveStringList(Name, 0, L, ProgramScrambleSeed, true);
  }
  testsupport::TempDir Dir;
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TCheckSystem Checks;
};

// The border lies between 4.08.00.9999, which warns, and 4.08.01.0000, which passes. An empty or
// missing value counts as old; a missing key is a different error with its own text, tested next.
TEST_F(CheckTest, DirectXVersionFromTheRegistry) {
  struct Case {
    const char *Version; // nullptr: the value is missing
    bool Warns;
  } Cases[] = {{"4.09.00.0904", false}, {"4.08.01.0000", false}, {"4.08.01.0001", false},
               {"4.08.00.0400", true},  {"4.08.00.9999", true},  {"", true},
               {nullptr, true},         {"3", true},             {"5", false}};
  for (const Case &C : Cases) {
    // Removes the quit message of the previous row, which QuitPosted left in the queue.
    platform::ResetWindowSystem();
    Video.MessageBoxes.clear();
    if (C.Version) {
      platform::RegistrySetString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", "version", C.Version);
    } else {
      platform::RegistryDeleteValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", "version");
    }
    Checks.CheckDirectXVersion();
    std::string V = C.Version ? C.Version : "(missing)";
    EXPECT_EQ(QuitPosted(), C.Warns) << V;
    ASSERT_EQ(Video.MessageBoxes.size(), C.Warns ? 1u : 0u) << V;
    if (C.Warns) {
      EXPECT_EQ(Video.MessageBoxes[0], "Warning: You are using an old\nversion of DirectX.\n\nYou need to update to   \n"
                                       "DirectX 8.1.\n\nProgram terminates...");
    }
  }
}

TEST_F(CheckTest, NoDirectXKeyAsksToTerminate) {
  platform::RegistryDeleteKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX");
  Checks.CheckDirectXVersion();
  EXPECT_TRUE(QuitPosted());
  ASSERT_EQ(Video.MessageBoxes.size(), 1u);
  EXPECT_EQ(Video.MessageBoxes[0], "Error: DirectX not found.\nPlease Install.\n\nProgram terminates...   ");
}

TEST_F(CheckTest, RegistryReportsSizesAndRefusesSmallBuffers) {
  HKEY Key = nullptr;
  // The path differs from the other tests' spelling in case and ends in a backslash: both must
  // still find the key.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\MICROSOFT\\DirectX\\", 0, KEY_READ, &Key), ERROR_SUCCESS);
  DWORD Type = 0, Size = 0;
  ASSERT_EQ(RegQueryValueExA(Key, "Version", nullptr, &Type, nullptr, &Size), ERROR_SUCCESS);
  // Twelve characters of version text, as in 4.09.00.0904, plus the terminating NUL.
  EXPECT_EQ(Size, 13u);
  BYTE Small[4];
  DWORD SmallSize = sizeof Small;
  EXPECT_EQ(RegQueryValueExA(Key, "version", nullptr, &Type, Small, &SmallSize), ERROR_MORE_DATA);
  // On refusal the size comes back as the number of bytes needed, so a caller can retry with a
  // larger buffer.
  EXPECT_EQ(SmallSize, 13u);
  EXPECT_EQ(RegQueryValueExA(Key, "other", nullptr, &Type, nullptr, &Size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nothing", 0, KEY_READ, &Key), ERROR_FILE_NOT_FOUND);
  // A failed open clears the handle, which until here still held the closed key.
  EXPECT_EQ(Key, nullptr);
}

// An entry is a two-digit depth, four digits each of width and height, then a running number:
// 321280096011 is 32 bits, 1280 x 960, number 11. Entries starting with 99 are window sizes; they
// carry no number and here stop at 1152 x 864, below the desktop's size.
TEST_F(CheckTest, ModesOnA1280By1024Desktop) {
  Video.DesktopWidth = 1280;
  Video.DesktopHeight = 1024;
  Video.Adapters[0] = platform::NullVideo::StandardAdapter(1280, 1024, D3DFMT_X8R8G8B8);
  EXPECT_EQ(Enumerate(), -1);
  EXPECT_EQ(DesktopBitDepth, 32);
  ASSERT_NE(DisplayModes, nullptr);
  // The device lists the 16-bit modes, then the 32-bit ones.
  const TStringList Expected = {"9906400480",    "9908000600",    "9910240768",    "9911520864",
                                "16064004800",   "16080006001",   "16102407682",   "16115208643",
                                "16128009604",   "16140010505",   "16160012006",   "32064004807",
                                "32080006008",   "32102407689",   "321152086410",  "321280096011",
                                "321400105012",  "321600120013"};
  EXPECT_EQ(*DisplayModes, Expected);
}

TEST_F(CheckTest, ModesAreFilteredAndNamedOnce) {
  platform::AdapterDescription &A = Video.Adapters[0];
  // Covers all four formats used by the modes below, so each mode has its format among the back
  // buffers.
  A.BackBufferFormats = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X1R5G5B5};
  auto Mode = [](UINT W, UINT H, D3DFORMAT F) {
    D3DDISPLAYMODE M;
    M.Width = W;
    M.Height = H;
    M.RefreshRate = 60;
    M.Format = F;
    return M;
  };
  // 800 x 600 comes in two 32-bit formats but gives one entry. 1280 x 1024 is 5:4, and 1920 x 1440
  // exceeds the upper limit.
  A.Modes = {Mode(800, 600, D3DFMT_X8R8G8B8),  Mode(800, 600, D3DFMT_A8R8G8B8),  Mode(1280, 1024, D3DFMT_X8R8G8B8),
             Mode(1920, 1440, D3DFMT_X8R8G8B8), Mode(640, 480, D3DFMT_X1R5G5B5),  Mode(640, 480, D3DFMT_R5G6B5),
             Mode(1024, 768, D3DFMT_R5G6B5)};
  Video.DesktopWidth = 1280;
  Video.DesktopHeight = 1024;
  Video.DesktopBpp = 16;
  EXPECT_EQ(Enumerate(), -1);
  EXPECT_EQ(DesktopBitDepth, 16);
  ASSERT_NE(DisplayModes, nullptr);
  ASSERT_EQ(DisplayModes->size(), 5u) << "one entry per code; 5:4 and oversized modes left out";
  EXPECT_EQ((*DisplayModes)[0], "9906400480");
  EXPECT_EQ((*DisplayModes)[1], "9910240768") << "window entries at the desktop's depth only";
  // Only depth and size are compared here; the running number after them is left open. 800 x 600
  // exists at 32 bits only, so on this 16-bit desktop it has no window entry.
  EXPECT_EQ((*DisplayModes)[2].substr(0, 10), "3208000600");
  EXPECT_EQ((*DisplayModes)[3].substr(0, 10), "1606400480");
  EXPECT_EQ((*DisplayModes)[4].substr(0, 10), "1610240768");
}

TEST_F(CheckTest, EnumerationFailuresHalt) {
  struct Case {
    const char *What;
    std::function<void(platform::NullVideo &)> Set;
    const char *Box;
  } Cases[] = {
      {"no modes", [](platform::NullVideo &V) { V.Adapters[0].Modes.clear(); },
       "Can`t init HAL-modes.\nProgram terminates!"},
      {"no adapter", [](platform::NullVideo &V) { V.Adapters.clear(); }, "Can`t init HAL-modes.\nProgram terminates!"},
      {"no mode in range",
       [](platform::NullVideo &V) {
         // Makes every mode 2:1. A 480-line mode becomes 960 x 480, which is inside the size
         // limits, so it is the shape that rules it out.
         for (D3DDISPLAYMODE &M : V.Adapters[0].Modes) M.Width = M.Height * 2;
       },
       "Error: Error reading resolutions.\nPlease reboot your PC\nand try again.\n\nProgram terminates..."},
  };
  for (const Case &C : Cases) {
    // A fresh adapter for each row, because the previous one emptied or distorted it.
    Video.Adapters = {platform::NullVideo::StandardAdapter(1024, 768, D3DFMT_X8R8G8B8)};
    Video.MessageBoxes.clear();
    C.Set(Video);
    EXPECT_EQ(Enumerate(), 1) << C.What;
    ASSERT_EQ(Video.MessageBoxes.size(), 1u) << C.What;
    EXPECT_EQ(Video.MessageBoxes[0], C.Box) << C.What;
  }
  platform::SetVideoBackend(nullptr);
  EXPECT_EQ(Enumerate(), 1) << "no Direct3D";
}

// The first line holds the number of names that follow, and it must match exactly in both
// directions. Names are matched without regard to case and with backslashes as separators.
// Folders, absolute paths and paths through .. are refused even where they lead to an existing
// file.
TEST_F(CheckTest, FileListTable) {
  ASSERT_EQ(mkdir("Sub", 0755), 0);
  for (const char *N : {"A.TXT", "B.TXT", "Sub/C.TXT"}) {
    // Empty files are enough: a listed file has to exist, not to have content.
    FILE *F = std::fopen(N, "wb");
    ASSERT_NE(F, nullptr);
    std::fclose(F);
  }
  struct Case {
    TStringList Lines;
    bool Ok;
  } Cases[] = {
      {{"0"}, true},
      {{"2", "A.TXT", "b.txt"}, true},
      {{"3", "A.TXT", "B.TXT", "SUB\\C.TXT"}, true},
      {{"3", "A.TXT", "B.TXT", "SUB\\C.TXT", "A.TXT"}, false},
      {{"3", "A.TXT", "B.TXT"}, false},
      {{"2", "A.TXT", "MISSING.TXT"}, false},
      {{"two", "A.TXT", "B.TXT"}, false},
      {{"-1"}, false},
      {{"1", ""}, false},
      {{"1", "Sub"}, false},
      {{"1", Dir.Path + "/A.TXT"}, false},
      {{"1", "Sub\\..\\A.TXT"}, false},
      {{}, false},
  };
  for (const Case &C : Cases) {
    WriteList("LIST.TXT", C.Lines);
    // An empty list has no first line to quote, hence the separate label.
    std::string What = C.Lines.empty() ? "(empty)" : C.Lines[0] + " lines " + std::to_string(C.Lines.size());
    EXPECT_EQ(Checks.CheckFileList("LIST.TXT"), C.Ok) << What;
  }
  EXPECT_FALSE(Checks.CheckFileList("NOLIST.TXT"));
  EXPECT_NE(Checks.FileListFault.find("NOLIST.TXT is missing"), std::string::npos);
}

// A failed check keeps the first missing names, in the list's order.
TEST_F(CheckTest, FileListNamesTheFirstMissingFiles) {
  FILE *F = std::fopen("A.TXT", "wb");
  ASSERT_NE(F, nullptr);
  std::fclose(F);
  // Of the eight names only A.TXT exists. Seven are therefore missing: five are kept and the
  // message counts the other 2. The name that climbs out with .. is reported like a missing one.
  WriteList("LIST.TXT", {"8", "M1", "A.TXT", "M2", "..\\UP", "M4", "M5", "M6", "M7"});
  EXPECT_FALSE(Checks.CheckFileList("LIST.TXT"));
  EXPECT_EQ(Checks.MissingFiles, (std::vector<std::string>{"M1", "M2", "..\\UP", "M4", "M5"}));
  EXPECT_EQ(Checks.FileListFault, "missing: \"M1\", \"M2\", \"..\\UP\", \"M4\", \"M5\" and 2 more");
  WriteList("LIST.TXT", {"1", "A.TXT"});
  // A passing check clears the names and the fault left by the failed one before it.
  EXPECT_TRUE(Checks.CheckFileList("LIST.TXT"));
  EXPECT_TRUE(Checks.MissingFiles.empty());
  EXPECT_TRUE(Checks.FileListFault.empty());
  WriteList("LIST.TXT", {"3", "A.TXT"});
  EXPECT_FALSE(Checks.CheckFileList("LIST.TXT"));
  EXPECT_EQ(Checks.FileListFault, "the list LIST.TXT counts 3 names but holds 1");
}

// A damaged list shows its bytes escaped: no control character reaches the
// message, umlauts stay, and a long line is cut.
TEST_F(CheckTest, FileListFaultShowsDamagedBytesEscaped) {
  // In the second row byte 9B is escaped while C4, an umlaut, stays as it is. The 100-character
  // name is cut after 80 and marked with three dots.
  struct Case {
    TStringList Lines;
    std::string Fault;
  } Cases[] = {
      {{"1", "A\x1B[2J.TXT"}, "missing: \"A\\x1B[2J.TXT\""},
      {{"2", "\x07\x7F", "\x9B\xC4.K7G"}, "missing: \"\\x07\\x7F\", \"\\x9B\xC4.K7G\""},
      {{"9\x08", "A"}, "the list LIST.TXT counts 9\\x08 names but holds 1"},
      {{"1", std::string(100, 'N')}, "missing: \"" + std::string(80, 'N') + "...\""},
  };
  for (const Case &C : Cases) {
    WriteList("LIST.TXT", C.Lines);
    EXPECT_FALSE(Checks.CheckFileList("LIST.TXT"));
    EXPECT_EQ(Checks.FileListFault, C.Fault);
  }
}

// The expected level is the highest supported type below the saved one, or 0 if there is none:
// with types 2 and 4, a saved 8 gives 4, 4 gives 2, and 2 gives 1. Entry 1 of the tables is set as
// soon as any type is offered, which is why 1 can be a result.
TEST_F(CheckTest, MultiSampleProbeAndFit) {
  struct Case {
    std::vector<int> Full, Windowed;
    bool FullScreen;
    uint8_t Saved, Fitted;
  } Cases[] = {
      {{}, {}, true, 4, 0},        {{}, {}, false, 4, 0},       {{2, 4}, {2}, true, 8, 4},
      {{2, 4}, {2}, true, 4, 2},   {{2, 4}, {2}, true, 2, 1},   {{2, 4}, {2}, false, 4, 2},
      {{2, 4}, {2}, true, 1, 0},   {{2, 4}, {2}, true, 0, 0},   {{16}, {16}, true, 200, 16},
  };
  for (const Case &C : Cases) {
    Video.Adapters[0].MultiSampleFullScreen = C.Full;
    Video.Adapters[0].MultiSampleWindowed = C.Windowed;
    StartEngine(C.FullScreen);
    AntiAliasing.Level = C.Saved;
    Checks.ProbeMultiSampleTypes();
    EXPECT_FALSE(AntiAliasing.FullScreen[0]);
    EXPECT_EQ(AntiAliasing.FullScreen[1], !C.Full.empty());
    EXPECT_EQ(AntiAliasing.Windowed[1], !C.Windowed.empty());
    // AntiAliasing is not reset by this loop, so the last row, offering only 16, also shows that
    // the probe clears the flags for 2 and 4 found earlier.
    for (int t = 2; t <= 16; ++t) {
      EXPECT_EQ(AntiAliasing.FullScreen[t], std::count(C.Full.begin(), C.Full.end(), t) == 1) << t;
      EXPECT_EQ(AntiAliasing.Windowed[t], std::count(C.Windowed.begin(), C.Windowed.end(), t) == 1) << t;
    }
    Checks.FitAntiAliasing();
    EXPECT_EQ(AntiAliasing.Level, C.Fitted) << int(C.Saved);
    StopEngine();
  }
}

TEST_F(CheckTest, MaxTextureWidthIsCapped) {
  // A value below the cap, the cap itself and one above it; 100000 squeezed into 16 bits would
  // come out as 34464 instead of 65535.
  for (DWORD W : {DWORD(2048), DWORD(65535), DWORD(100000)}) {
    Video.Adapters[0].Caps.MaxTextureWidth = W;
    StartEngine(false);
    Checks.ReadMaxTextureSize();
    EXPECT_EQ(MaxTextureWidth, W > 65535 ? 65535 : W);
    StopEngine();
  }
}

// Only full screen on a wide desktop changes the aspect, to 1680 / 1050 = 1.6. In a window, or on
// a 4:3 desktop, the camera keeps the 800 / 600 of the engine, and the clip planes stay the same
// in all rows.
TEST_F(CheckTest, CameraAspectFollowsAWideDesktopInFullScreen) {
  struct Case {
    uint16_t DesktopW, DesktopH;
    bool FullScreen, Wide;
    float Aspect;
  } Cases[] = {{1680, 1050, true, true, 1.6f},
               {1680, 1050, false, false, 800.0f / 600.0f},
               {1024, 768, true, false, 800.0f / 600.0f}};
  for (const Case &C : Cases) {
    StartEngine(C.FullScreen);
    // Set after the engine has started, so these sizes replace whatever start-up put there.
    DesktopWidth = C.DesktopW;
    DesktopHeight = C.DesktopH;
    ASSERT_NE(Camera, nullptr);
    EXPECT_EQ(Checks.AdjustCameraAspect(), C.Wide);
    EXPECT_FLOAT_EQ(Camera->Aspect, C.Aspect);
    EXPECT_EQ(Camera->NearPlane, 30.0f);
    EXPECT_EQ(Camera->FarPlane, 1700.0f);
    StopEngine();
  }
}

} // namespace
