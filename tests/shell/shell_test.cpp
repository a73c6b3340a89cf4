/*
 * Drives the shell through a null video backend and a scripted clock, either by running the whole
 * of MainProgram in a temporary folder or by calling the frame, close and mouse handlers directly.
 * The shell keeps its state in globals, so the fixture resets them before each test and a test
 * sets the ones it depends on. A program halt is turned into an exception carrying the exit
 * status, which lets a test look at the globals and the recorded video calls afterwards. Tests
 * that call HandleFrame or HandleCloseRequest need StartEngine first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MainGame.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "shell/u_Callbacks.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"
#include "support/temp_dir.h"

namespace {

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    // Throwing unwinds out of the shell to Run or to the test's own catch, so a halt does not take
    // the test process down with it.
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
    ProgramFolder = Dir.Path + "/";
    GameState = GameStateStartup;
    ShutdownPending = 0;
    ExitPictureCount = 0;
    Gamma = 0;
    SoundOn = true;
    MenuPage = 1;
    Mouse = TMouseState();
  }
  // The window system is reset while the video backend and clock are still set. Their pointers are
  // cleared after that because both objects are members and die with the fixture.
  void TearDown() override {
    SetHaltHandler(nullptr);
    ProgramFolder.clear();
    // A failed assertion between two chdir calls can leave the process inside DATAS, so the folder
    // is set again here.
    if (chdir(Dir.Path.c_str()) != 0) ADD_FAILURE();
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  // Works with relative paths, so it must be called from the temporary folder, to which it
  // returns. A failed ASSERT leaves only this helper; the calling test goes on.
  void MakeDataFolder() {
    ASSERT_EQ(mkdir("DATAS", 0755), 0);
    ASSERT_EQ(chdir("DATAS"), 0);
    TEncrypt E;
    // The first string is the number of names that follow. With "0" the list asks for no files, so
    // the start gets past the file check.
    E.SaveStringList("FILELIST.TXT", 0, {"0"}, ProgramScrambleSeed, true);
    ASSERT_EQ(chdir(".."), 0);
  }
  // Runs the program until it halts; returns the exit status.
  int Run() {
    char Name[] = "zufallskiste2";
    char *Argv[] = {Name, nullptr};
    try {
      MainProgram(1, Argv);
    } catch (const THaltSignal &H) {
      return H.ExitCode;
    }
    // Reached only if MainProgram returns without halting; -1 keeps that apart from the statuses 0
    // and 1 that tests expect.
    return -1;
  }
  // A started engine for the callback tests.
  void StartEngine() {
    // Size and window mode are set before Initialize, which opens the device with them.
    Engine = new TQVEngine();
    Engine->Width = 800;
    Engine->Height = 600;
    Engine->Fullscreen = false;
    ASSERT_EQ(Engine->Initialize(), S_OK);
    Menu = new TMenu();
    MenuText = new TMenuText();
    MainGame = new TMainGame();
  }
  testsupport::TempDir Dir;
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
};

TEST_F(ShellTest, MissingDataFolderEndsWithAFailure) {
  EXPECT_NE(Run(), 0);
  EXPECT_FALSE(Video.WindowOpen);
  EXPECT_FALSE(testsupport::Exists("DATAS"));
}

// A data folder whose file list names files that are not there: the
// message box with its fixed text, the missing names on standard error, a
// failure status, and no window ever opened.
TEST_F(ShellTest, IncompleteDataFolderEndsBeforeTheWindowAndNamesTheFiles) {
  ASSERT_EQ(mkdir("DATAS", 0755), 0);
  ASSERT_EQ(chdir("DATAS"), 0);
  TEncrypt E;
  // Three names are listed and only HERE.TXT is created below, so exactly the other two must be
  // reported, in list order and with their backslashes kept.
  E.SaveStringList("FILELIST.TXT", 0, {"3", "HERE.TXT", "GRAPHICS\\GONE.K7G", "SOUNDS\\S0.K7V"},
                   ProgramScrambleSeed, true);
  FILE *F = std::fopen("HERE.TXT", "wb");
  ASSERT_NE(F, nullptr);
  std::fclose(F);
  ASSERT_EQ(chdir(".."), 0);
  testing::internal::CaptureStderr();
  const int Code = Run();
  const std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Code, 1);
  ASSERT_EQ(Video.MessageBoxes.size(), 1u);
  EXPECT_NE(Video.MessageBoxes[0].find("some files are missing!   \nProgram terminates..."), std::string::npos)
      << Video.MessageBoxes[0];
  EXPECT_NE(Err.find("\"GRAPHICS\\GONE.K7G\", \"SOUNDS\\S0.K7V\""), std::string::npos) << Err;
  EXPECT_EQ(Err.find("HERE.TXT"), std::string::npos) << Err;
  EXPECT_FALSE(Video.WindowOpen);
  EXPECT_TRUE(Video.Caption.empty()) << "no window was made";
  EXPECT_FALSE(testsupport::Exists("DATAS/FIRSTINT.CFG"));
}

TEST_F(ShellTest, FailedDeviceEndsSilentlyWithoutSettings) {
  MakeDataFolder();
  // The data folder is complete here, so the start gets as far as creating the device.
  Video.Adapters[0].CreateDeviceFails = true;
  EXPECT_NE(Run(), 0);
  EXPECT_TRUE(Video.MessageBoxes.empty());
  EXPECT_FALSE(testsupport::Exists("DATAS/FIRSTINT.CFG"));
}

TEST_F(ShellTest, CloseEndsTheProgramInTheNextFrameWithoutPresenting) {
  MakeDataFolder();
  platform::PlatformEvent Close;
  Close.Type = platform::PlatformEvent::Close;
  // Queued before the program starts, the event waits until the message loop fetches it.
  Video.Push(Close);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ShutdownPending, 1);
  EXPECT_TRUE(CloseRequested);
  // The halt is thrown from inside the frame, after the clear and before the present, hence one
  // and zero.
  EXPECT_EQ(Video.Render.Clears, 1) << "one frame began";
  EXPECT_EQ(Video.Render.Presents, 0) << "and was not presented";
  EXPECT_TRUE(Engine->QuitRequested);
  EXPECT_EQ(DisplayModes, nullptr) << "ShutdownGame freed the lists";
  EXPECT_EQ(GameTitle, "ZUFALLSKISTE 2");
  EXPECT_EQ(Video.Caption, "ZUFALLSKISTE 2");
  EXPECT_FALSE(Video.CursorShown) << "the system cursor is hidden";
}

TEST_F(ShellTest, DispatcherTable) {
  struct Case {
    uint8_t State;
    TFrameDriver Driver;
  } Cases[] = {{0, RunFrameStartup},    {1, RunFrameStartup},         {10, RunFrameMenu},
               {20, RunFramePlay},      {30, RunFrameLikelihood},     {40, RunFrameSimulation},
               {250, RunFrameExitPictures}, {2, nullptr}, {11, nullptr}, {255, nullptr}};
  // The cast makes a failure print the state as a number; a uint8_t would be streamed as a
  // character.
  for (const Case &C : Cases) EXPECT_EQ(FrameDriverOf(C.State), C.Driver) << int(C.State);
}

TEST_F(ShellTest, FrameStampsTickAndNeverPassesAZeroFrameTime) {
  StartEngine();
  // 99 is not among the states with a driver in the table above, so only the work common to all
  // frames runs.
  GameState = 99;
  Engine->FrameTime = 0;
  Clock.Advance(1234);
  HandleFrame();
  EXPECT_EQ(Engine->FrameTime, 1.0E-8f);
  // The scripted clock stands still between the frame and this line, so the two ticks can be
  // compared exactly.
  EXPECT_EQ(FrameTick, GetTickCount());
}

TEST_F(ShellTest, GammaDrawsTheBrightnessQuadLast) {
  StartEngine();
  std::vector<std::string> Calls;
  Engine->Device->Recorder = &Calls;
  GameState = 99;
  HandleFrame();
  EXPECT_TRUE(Calls.empty()) << "Gamma 0 draws nothing";
  Gamma = -3;
  HandleFrame();
  ASSERT_FALSE(Calls.empty());
  EXPECT_EQ(Calls[Calls.size() - 2], "DrawPrimitive 5 0 2");
  EXPECT_EQ(Calls.back(), "SetRenderState 27 0");
  // Calls is local while the engine is a global that outlives this test, so the device must let go
  // of the pointer.
  Engine->Device->Recorder = nullptr;
}

// Without exit pictures the request sets ShutdownPending; with them it switches to the exit
// picture state and leaves the flag at 0. From GameStatePlay upwards the menu page also becomes 49
// and the old page is remembered: a game on page 7 with no pictures ends in the menus, page 49,
// pending 1.
TEST_F(ShellTest, CloseRequestFromTheMenusAndFromAGame) {
  StartEngine();
  struct Case {
    uint8_t State;
    uint32_t ExitPictures;
    uint8_t WantState, WantPage, WantPending;
  } Cases[] = {
      {GameStateMenus, 0, GameStateMenus, 7, 1},
      {GameStatePlay, 0, GameStateMenus, 49, 1},
      {GameStateMenus, 2, GameStateExitPictures, 7, 0},
      {GameStateSimulation, 2, GameStateExitPictures, 49, 0},
      {GameStateExitPictures, 1, GameStateExitPictures, 49, 0},
  };
  for (const Case &C : Cases) {
    GameState = C.State;
    MenuPage = 7;
    ExitPictureCount = C.ExitPictures;
    ShutdownPending = 0;
    CloseRequested = false;
    FrameTick = 5555;
    ExitPictureDue = 0;
    // Starts as true to show that the handler itself refuses the close; the program ends later,
    // from within a frame.
    bool CanClose = true;
    HandleCloseRequest(CanClose);
    EXPECT_FALSE(CanClose);
    EXPECT_EQ(GameState, C.WantState) << int(C.State);
    EXPECT_EQ(MenuPage, C.WantPage) << int(C.State);
    EXPECT_EQ(ShutdownPending, C.WantPending) << int(C.State);
    EXPECT_TRUE(CloseRequested);
    if (C.ExitPictures) {
      // The due time is taken from FrameTick, set to 5555 above, and not from the clock.
      EXPECT_EQ(ExitPictureDue, 5555u);
    }
    if (C.State >= GameStatePlay) {
      EXPECT_EQ(PreviousMenuPage, 7);
    }
  }
}

TEST_F(ShellTest, ShutdownInsideTheFrame) {
  StartEngine();
  GameState = 99;
  ShutdownPending = 1;
  int Code = -1;
  try {
    HandleFrame();
  } catch (const THaltSignal &H) {
    Code = H.ExitCode;
  }
  EXPECT_EQ(Code, 0);
  // Shutdown must leave the engine object alive, as it is still read here after the halt.
  EXPECT_TRUE(Engine->QuitRequested);
}

// Buttons 0, 1 and 2 are left, right and middle. A click is latched by the press and survives the
// release, so a short click between two frames is not lost.
TEST_F(ShellTest, MouseClicksAreEvents) {
  HandleButtonDown(0, 0, 1, 2);
  HandleButtonDown(0, 0, 3, 4);
  HandleButtonUp(0, 0, 3, 4);
  EXPECT_TRUE(Mouse.LeftClick);
  EXPECT_FALSE(Mouse.RightClick);
  EXPECT_EQ(Mouse.X, 0) << "a press does not move the pointer";
  HandleButtonDown(1, 0, 0, 0);
  HandleButtonDown(2, 0, 0, 0);
  HandleButtonDown(5, 0, 0, 0);
  EXPECT_TRUE(Mouse.RightClick);
  EXPECT_TRUE(Mouse.MiddleClick);
  HandlePointerMove(0, 640, 479);
  EXPECT_EQ(Mouse.X, 640);
  EXPECT_EQ(Mouse.Y, 479);
}

} // namespace
