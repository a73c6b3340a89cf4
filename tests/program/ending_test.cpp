// How the whole program ends when it is not closed through its menus: one
// signal in the menus, in play or during the exit pictures (saved, status
// 0 at once, no exit pictures), two signals, a lost display, a folder that
// cannot be written, a second copy on the same folder, and many quits in a
// row on the offscreen driver.
#include "engine/u_Encrypt.h"
#include "game/u_Machine.h"
#include "platform/d3d/d3d8.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/win/files.h"
#include "program_harness.h"
#include "support/temp_dir.h"
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>

namespace {

using namespace programtest;

// Where the user is when the program is asked to end.
enum class TWhere { Menus, Play, ExitPictures };
const char *Name(TWhere W) {
  return W == TWhere::Menus ? "menus" : W == TWhere::Play ? "play" : "exit pictures";
}

// The state file of the first machine, the one a first start plays.
const char *const FirstMachineState = "MACHINES\\FUNKELFUCHS.CFG";

// A first start that goes to Where and then runs Act: the language page,
// the main menu; for play the machine page, START GAME and one coin (the
// credit counted); for the exit pictures Escape, YES, and the first
// picture shown. What the user had is recorded: the credit, the frame,
// the exit picture count and the time.
TScript GoThenAct(TWhere Where, std::function<void(TUser &)> Act) {
  return [Where, Act](TUser &U) {
    auto Done = [&U, Act] {
      U.Record("act.credit", Machine.Credit);
      U.Record("act.frame", U.Frame);
      U.Record("act.state", GameState);
      U.Record("act.exitpictures", ExitPictureCount);
      U.Record("act.at", MonotonicMs());
      U.Next();
      Act(U);
    };
    switch (U.Stage) {
    case 0:
      if (U.Settled(TUser::MenuReady(98), 5)) {
        if (int L = TUser::FindLine("ENGLISH")) U.ClickLine(L);
        U.Next();
      }
      break;
    case 1:
      if (!U.Settled(TUser::MenuReady(1), 10)) break;
      if (Where == TWhere::Menus) return Done();
      if (Where == TWhere::ExitPictures) U.Key(DikEscape, true);
      if (Where == TWhere::Play)
        if (int L = TUser::FindLine("", 49)) U.ClickLine(L);
      U.Next();
      break;
    case 2:
      if (Where == TWhere::ExitPictures) {
        if (U.StageFrame == 2) U.Key(DikEscape, false);
        if (U.Settled(TUser::MenuReady(99), 10)) {
          if (int L = TUser::FindLine("YES")) U.ClickLine(L);
          U.Next();
        }
      } else if (U.Settled(TUser::MenuReady(49), 10)) {
        if (int L = TUser::FindLine("START GAME")) U.ClickLine(L);
        U.Next();
      }
      break;
    case 3:
      if (Where == TWhere::ExitPictures) {
        if (GameState == GameStateExitPictures && ExitPictureCount == 2 && TransitionKind == 0) Done();
      } else if (GameState == GameStatePlay && TransitionKind == 0 && U.StageFrame > 60) {
        U.Key(DikF5, true);
        U.Next();
      }
      break;
    case 4:
      if (U.StageFrame == 3) U.Key(DikF5, false);
      if (U.Settled(GameState == GameStatePlay && Machine.Credit > 0 && Machine.DisplayedCredit == Machine.Credit,
                    30))
        Done();
      break;
    default:
      break;
    }
  };
}

// A list file of the data folder as the program reads it (empty when it is
// missing).
TStringList ReadDataList(const fs::path &Root, const std::string &Name) {
  const fs::path Cwd = fs::current_path();
  fs::current_path(Root / "DATAS");
  TStringList L;
  TEncrypt E;
  if (platform::FileExists(Name)) E.LoadStringList(Name, 1, L, ProgramScrambleSeed, true);
  fs::current_path(Cwd);
  return L;
}

// One signal: what a close keeps is written (the settings, and the
// machine's state in play), and the program ends with status 0 in the same
// frame, without exit pictures, on both back ends.
TEST(Ending, OneSignalSavesAndEndsAtOnce) {
  struct Case {
    TWhere Where;
    int Signal;
    bool Sdl;
  } Cases[] = {
      {TWhere::Menus, SIGTERM, false},       {TWhere::Menus, SIGINT, false},
      {TWhere::Play, SIGTERM, false},        {TWhere::Play, SIGINT, false},
      {TWhere::ExitPictures, SIGTERM, false}, {TWhere::ExitPictures, SIGINT, false},
      {TWhere::Play, SIGHUP, false},         {TWhere::Menus, SIGTERM, true},
      {TWhere::Play, SIGINT, true},          {TWhere::ExitPictures, SIGTERM, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(Name(C.Where)) + ", signal " + std::to_string(C.Signal) +
                 (C.Sdl ? ", SDL" : ", null"));
    testsupport::TempDir Dir;
    CopyData(Dir.Path);
    TRunOptions O;
    O.Sdl = C.Sdl;
    O.TimeoutSeconds = 120;
    const int Sig = C.Signal;
    TRunResult R = RunProgram(Dir.Path, GoThenAct(C.Where, [Sig](TUser &) { raise(Sig); }), O);
    ASSERT_FALSE(R.TimedOut);
    ASSERT_TRUE(R.Has("act.frame")) << "the script got there; it stopped at stage " << R.Value("timeout.stage")
                                    << "\n" << R.Stderr;
    EXPECT_EQ(R.Status, 0) << R.Stderr;
    EXPECT_EQ(R.Value("exit.Frame"), R.Value("act.frame")) << "no frame ran after the signal";
    EXPECT_LT(R.EndedAtMs - std::stoll(R.Value("act.at")), 1000) << "the program ended within a second";
    EXPECT_EQ(R.Value("exit.ExitPictures"), R.Value("act.exitpictures")) << "no exit picture started";
    if (C.Where != TWhere::ExitPictures) {
      EXPECT_NE(R.Value("exit.GameState"), "250");
    }
    EXPECT_EQ(R.Value("exit.Models"), "0") << "the shutdown ran";
    EXPECT_TRUE(R.MessageBoxes.empty());
    const TStringList Settings = ReadDataList(Dir.Path, "FIRSTINT.CFG");
    ASSERT_EQ(Settings.size(), 14u) << "the settings were written";
    EXPECT_EQ(Settings[1], "0") << "English, as chosen";
    if (C.Where == TWhere::Play) {
      const TStringList State = ReadDataList(Dir.Path, FirstMachineState);
      ASSERT_FALSE(State.empty()) << "the machine's state was written";
      EXPECT_EQ(State[0], R.Value("act.credit")) << "with the credit the player had";
      EXPECT_NE(State[0], "0");
    }
  }
}

// A second signal while the first is carried out ends the process at once,
// by that signal.
TEST(Ending, ASecondSignalEndsAtOnce) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  TRunResult R = RunProgram(Dir.Path, GoThenAct(TWhere::Play, [](TUser &) {
                              raise(SIGTERM);
                              raise(SIGINT);
                            }));
  ASSERT_FALSE(R.TimedOut);
  EXPECT_EQ(R.Status, 128 + SIGINT) << R.Stderr;
  EXPECT_FALSE(R.Has("exit.Frame")) << "nothing ran on the way out";
}

// The display connection breaks in play: the program names the display,
// writes the machine's state and the settings (no display call) and ends
// with status 1. The script calls what Xlib calls.
TEST(Ending, ALostDisplaySavesAndEndsWithStatusOne) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  TRunOptions O;
  O.Sdl = true;
  O.TimeoutSeconds = 120;
  TRunResult R = RunProgram(
      Dir.Path, GoThenAct(TWhere::Play, [](TUser &) { platform::SdlVideo::DisplayConnectionBroke(nullptr); }), O);
  ASSERT_FALSE(R.TimedOut);
  ASSERT_TRUE(R.Has("act.frame")) << R.Stderr;
  EXPECT_EQ(R.Status, 1) << R.Stderr;
  EXPECT_NE(R.Stderr.find("The connection to the display \"offscreen\" was lost"), std::string::npos) << R.Stderr;
  EXPECT_EQ(R.Value("exit.Frame"), R.Value("act.frame"));
  const TStringList State = ReadDataList(Dir.Path, FirstMachineState);
  ASSERT_FALSE(State.empty()) << "the machine's state was written";
  EXPECT_EQ(State[0], R.Value("act.credit"));
  EXPECT_EQ(ReadDataList(Dir.Path, "FIRSTINT.CFG").size(), 14u) << "the settings were written";
}

// The same with a real X server that goes away under the program (Xvfb,
// where it is installed).
TEST(Ending, AnXServerThatEndsEndsTheProgram) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  // A display number nobody uses.
  int Number = 90 + int(getpid() % 400);
  while (access(("/tmp/.X11-unix/X" + std::to_string(Number)).c_str(), F_OK) == 0) ++Number;
  const std::string Display = ":" + std::to_string(Number);
  std::fflush(stdout);
  static pid_t Server = 0;
  Server = fork();
  if (Server == 0) {
    std::freopen("/dev/null", "w", stderr);
    execl("/usr/bin/Xvfb", "Xvfb", Display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          static_cast<char *>(nullptr));
    std::_Exit(127);
  }
  const std::string Socket = "/tmp/.X11-unix/X" + std::to_string(Number);
  for (int i = 0; i < 500 && access(Socket.c_str(), F_OK) != 0; ++i)
    usleep(10000);
  ASSERT_EQ(access(Socket.c_str(), F_OK), 0) << "Xvfb started";
  const char *OldDriver = std::getenv("SDL_VIDEODRIVER");
  const std::string KeepDriver = OldDriver ? OldDriver : "";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", Display.c_str(), 1);
  TRunOptions O;
  O.Sdl = true;
  O.TimeoutSeconds = 120;
  TRunResult R = RunProgram(Dir.Path, GoThenAct(TWhere::Play, [](TUser &) {
                              kill(Server, SIGKILL);
                              waitpid(Server, nullptr, 0);
                            }),
                            O);
  setenv("SDL_VIDEODRIVER", KeepDriver.c_str(), 1);
  if (!OldDriver) unsetenv("SDL_VIDEODRIVER");
  kill(Server, SIGKILL);
  waitpid(Server, nullptr, 0);
  ASSERT_FALSE(R.TimedOut) << R.Stderr;
  ASSERT_TRUE(R.Has("act.frame")) << R.Stderr;
  EXPECT_EQ(R.Status, 1) << R.Stderr;
  EXPECT_NE(R.Stderr.find("The connection to the display \"" + Display + "\" was lost"), std::string::npos)
      << R.Stderr;
  EXPECT_LT(R.EndedAtMs - std::stoll(R.Value("act.at")), 1000) << "the program ended within a second";
  const TStringList State = ReadDataList(Dir.Path, FirstMachineState);
  ASSERT_FALSE(State.empty());
  EXPECT_EQ(State[0], R.Value("act.credit"));
  EXPECT_EQ(ReadDataList(Dir.Path, "FIRSTINT.CFG").size(), 14u);
}

// A data folder whose files cannot be written (each file the program
// writes is a folder; permissions do not stop root): the user plays,
// leaves the machine and quits through the menus; the status is 0, the
// shutdown runs to its end, and standard error says once which folder
// cannot be written.
TEST(Ending, AFolderThatCannotBeWrittenIsToldOnce) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  for (const char *F : {"FIRSTINT.CFG", "MACHINES/FUNKELFUCHS.CFG", "MACHINES/MESSINGKRONE.CFG",
                        "MACHINES/TAUSENDSTERN.CFG", "MACHINES/FUNKELFUCHS.SHI"})
    fs::create_directories(Dir.Path + "/DATAS/" + F);
  // In play: Escape saves the machine's state; then YES on the quit page
  // saves the settings; the last exit picture is closed.
  TScript Script = GoThenAct(TWhere::Play, [](TUser &U) { U.Key(DikEscape, true); });
  TScript Rest = [Script](TUser &U) {
    if (U.Stage <= 5) {
      if (U.Stage == 5 && U.StageFrame == 3) U.Key(DikEscape, false);
      if (U.Stage == 5 && U.Settled(TUser::MenuReady(49), 10)) {
        if (int L = TUser::FindLine("", 1)) U.ClickLine(L);
        U.Next();
      }
      if (U.Stage < 5) Script(U);
      return;
    }
    if (U.Stage == 6 && U.Settled(TUser::MenuReady(1), 10)) {
      U.Key(DikEscape, true);
      U.Next();
    } else if (U.Stage == 7) {
      if (U.StageFrame == 2) U.Key(DikEscape, false);
      if (U.Settled(TUser::MenuReady(99), 10)) {
        if (int L = TUser::FindLine("YES")) U.ClickLine(L);
        U.Next();
      }
    } else if (U.Stage == 8 && GameState == GameStateExitPictures && ExitPictureCount == 0 &&
               TransitionKind == 0 && FrameTick >= ExitPictureDue) {
      U.CloseWindow();
      U.Next();
    }
  };
  TRunResult R = RunProgram(Dir.Path, Rest);
  ASSERT_FALSE(R.TimedOut);
  ASSERT_TRUE(R.Has("act.frame")) << R.Stderr;
  EXPECT_EQ(R.Status, 0) << R.Stderr;
  EXPECT_TRUE(R.MessageBoxes.empty()) << R.MessageBoxes[0];
  EXPECT_EQ(R.Value("exit.Models"), "0") << "the shutdown ran to its end";
  EXPECT_EQ(R.Value("exit.MusicEngine"), "0");
  const std::string Folder = fs::canonical(Dir.Path + "/DATAS/MACHINES").string();
  EXPECT_EQ(R.Stderr, "The folder \"" + Folder +
                          "\" cannot be written (MACHINES\\FUNKELFUCHS.CFG: Is a directory): progress will not be "
                          "kept.\n");
}

// A first copy runs on the folder; a second one on the same folder refuses
// with a message and status 1 and writes nothing; the first goes on and
// ends as it should.
TEST(Ending, ASecondCopyOnTheSameFolderIsRefused) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  const std::string Ready = Dir.Path + "/first.ready", Go = Dir.Path + "/second.done";
  TScript First = GoThenAct(TWhere::Menus, [Ready](TUser &) { std::ofstream(Ready) << "1"; });
  TScript FirstWaits = [First, Go](TUser &U) {
    if (U.Stage < 2) return First(U);
    // The menus go on while the second copy tries; then a signal ends the
    // first copy.
    if (U.Stage == 2 && fs::exists(Go)) {
      U.Next();
      raise(SIGTERM);
    }
    usleep(200);
  };
  TRunOptions O1;
  O1.RunFolder = "first";
  O1.MaxFrames = 2000000;
  O1.TimeoutSeconds = 120;
  TRunResult R1;
  std::thread T([&] { R1 = RunProgram(Dir.Path, FirstWaits, O1); });
  for (int i = 0; i < 6000 && !fs::exists(Ready); ++i)
    usleep(10000);
  EXPECT_TRUE(fs::exists(Ready)) << "the first copy reached the menus";
  TRunOptions O2;
  O2.RunFolder = "second";
  O2.TimeoutSeconds = 60;
  TRunResult R2 = RunProgram(Dir.Path, [](TUser &U) { U.Record("second.ran", U.Frame); });
  const bool SettingsBefore = fs::exists(Dir.Path + "/DATAS/FIRSTINT.CFG");
  std::ofstream(Go) << "1";
  T.join();
  EXPECT_EQ(R2.Status, 1) << R2.Stderr;
  EXPECT_FALSE(R2.Has("second.ran")) << "the second copy ran no frame";
  ASSERT_EQ(R2.MessageBoxes.size(), 1u);
  EXPECT_NE(R2.MessageBoxes[0].find("already running"), std::string::npos) << R2.MessageBoxes[0];
  EXPECT_NE(R2.Stderr.find("The data folder \"" + Dir.Path + "/DATAS\" is in use by another copy"),
            std::string::npos)
      << R2.Stderr;
  EXPECT_FALSE(SettingsBefore) << "the second copy wrote nothing";
  EXPECT_EQ(R1.Status, 0) << R1.Stderr;
  EXPECT_EQ(ReadDataList(Dir.Path, "FIRSTINT.CFG").size(), 14u) << "the first copy saved its settings";
}

// Starts the executable copied into Root (so that it uses Root/DATAS) on
// the headless back end, paced as a user runs it; its standard error goes
// to Err.
pid_t StartExecutable(const fs::path &Root, const std::string &Err) {
  std::fflush(stdout);
  const pid_t Pid = fork();
  if (Pid == 0) {
    std::freopen(Err.c_str(), "w", stderr);
    setenv("ZK_VIDEO", "null", 1);
    unsetenv("ZK_FRAME_PACING");
    const std::string Exe = (Root / "zufallskiste2").string();
    execl(Exe.c_str(), Exe.c_str(), static_cast<char *>(nullptr));
    std::_Exit(127);
  }
  return Pid;
}

// The CPU time a process has used, in seconds.
double CpuSeconds(pid_t Pid) {
  std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
  std::string Line;
  std::getline(In, Line);
  // The fields after the command's name in brackets: state is field 3,
  // utime and stime fields 14 and 15.
  std::istringstream S(Line.substr(Line.rfind(')') + 2));
  std::string F;
  double Ticks = 0;
  for (int Field = 3; Field <= 15 && S >> F; ++Field)
    if (Field >= 14) Ticks += std::stod(F);
  return Ticks / double(sysconf(_SC_CLK_TCK));
}

// The executable itself: idle in the menus it uses a fraction of a core, a
// second start on its folder is refused, and one SIGTERM ends it with
// status 0 and its settings written.
TEST(Ending, TheExecutableIsPacedRefusesASecondCopyAndEndsOnOneSignal) {
  const fs::path Exe = BuildDir() / "zufallskiste2";
  if (!fs::exists(Exe)) GTEST_SKIP() << "the program is not built";
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  fs::copy_file(Exe, fs::path(Dir.Path) / "zufallskiste2");
  const pid_t First = StartExecutable(Dir.Path, Dir.Path + "/first.txt");
  // Loading takes 101 frames; then the language page waits for the user.
  sleep(4);
  const double Cpu = CpuSeconds(First);
  sleep(2);
  EXPECT_LT(CpuSeconds(First) - Cpu, 1.0) << "less than half a core while idle";
  const pid_t Second = StartExecutable(Dir.Path, Dir.Path + "/second.txt");
  int St = 0;
  ASSERT_EQ(waitpid(Second, &St, 0), Second);
  EXPECT_TRUE(WIFEXITED(St) && WEXITSTATUS(St) == 1) << St;
  std::ifstream In(Dir.Path + "/second.txt");
  std::stringstream Err;
  Err << In.rdbuf();
  EXPECT_NE(Err.str().find("is in use by another copy"), std::string::npos) << Err.str();
  const long long Sent = MonotonicMs();
  kill(First, SIGTERM);
  ASSERT_EQ(waitpid(First, &St, 0), First);
  EXPECT_LT(MonotonicMs() - Sent, 1000) << "ended within a second";
  EXPECT_TRUE(WIFEXITED(St) && WEXITSTATUS(St) == 0) << St;
  EXPECT_EQ(ReadDataList(Dir.Path, "FIRSTINT.CFG").size(), 14u) << "the settings were written";
}

// The menus have shown: the user closes the window.
void CloseInTheMenus(TUser &U) {
  if (U.Stage == 0 && U.Settled(GameState == GameStateMenus && TransitionKind == 0, 3)) {
    U.CloseWindow();
    U.Next();
  }
}

// Starts and quits the program 30 times on the offscreen driver: every run
// ends, with status 0, and releases the display without the exit's
// watchdog.
TEST(Ending, ThirtyQuitsInARowOnTheOffscreenDriver) {
  testsupport::TempDir Dir;
  CopyData(Dir.Path);
  // Without exit pictures a close ends the program in the next frame.
  fs::remove(Dir.Path + "/DATAS/SPLASH.TXT");
  WriteDataList(Dir.Path, "FILELIST.TXT", {"0"});
  TRunOptions O;
  O.Sdl = true;
  O.TimeoutSeconds = 60;
  for (int Run = 1; Run <= 30; ++Run) {
    TRunResult R = RunProgram(Dir.Path, CloseInTheMenus, O);
    ASSERT_FALSE(R.TimedOut) << "run " << Run << " did not end";
    ASSERT_EQ(R.Status, 0) << "run " << Run << ": " << R.Stderr;
    ASSERT_EQ(R.Stderr.find("took more than a second"), std::string::npos) << "run " << Run << ": " << R.Stderr;
  }
}

// Releasing the back ends on the way out may hang (a display or a driver
// that waits for ever): what there was to save is saved, so the process
// ends after a second with its status, and says why.
TEST(Ending, AHangingReleaseDoesNotKeepTheProcess) {
  testsupport::TempDir Dir;
  const std::string Err = Dir.Path + "/stderr.txt";
  std::fflush(stdout);
  const long long Start = MonotonicMs();
  const pid_t Pid = fork();
  if (Pid == 0) {
    std::freopen(Err.c_str(), "w", stderr);
    SetBeforeExit([] { sleep(30); });
    Halt(7);
  }
  int St = 0;
  waitpid(Pid, &St, 0);
  ASSERT_TRUE(WIFEXITED(St)) << St;
  EXPECT_EQ(WEXITSTATUS(St), 7);
  EXPECT_LT(MonotonicMs() - Start, 10000) << "not after the hook's 30 s";
  std::ifstream In(Err);
  std::string Line;
  std::getline(In, Line);
  EXPECT_NE(Line.find("took more than a second"), std::string::npos) << Line;
}

// A process that ends through exit() (as Xlib's own answer to a broken
// display does) destroys its static objects in the reverse order of their
// making: a back end made before the first device must not reach the
// devices' bookkeeping after it is gone. Under the sanitizers a read of
// freed memory ends the child with a report and a non-zero status.
TEST(Ending, StaticBackEndsEndInAnyOrder) {
  std::fflush(stdout);
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    static platform::SdlVideo Video;
    if (!Video.Init() || !Video.CreateMainWindow("", 0, 0, 64, 64, false)) std::_Exit(4);
    D3DPRESENT_PARAMETERS P{};
    P.BackBufferWidth = P.BackBufferHeight = 64;
    new IDirect3DDevice8(Video.Renderer(), platform::StandardCaps(), P, {}, {});
    std::exit(0);
  }
  int St = 0;
  waitpid(Pid, &St, 0);
  ASSERT_TRUE(WIFEXITED(St)) << St;
  EXPECT_EQ(WEXITSTATUS(St), 0);
}

// Without a sound card the ALSA library's messages stay quiet and one line
// says that the program runs silently.
TEST(Ending, NoSoundCardIsOneLine) {
  testsupport::TempDir Dir;
  const std::string Err = Dir.Path + "/stderr.txt";
  std::fflush(stdout);
  const pid_t Pid = fork();
  if (Pid == 0) {
    std::freopen(Err.c_str(), "w", stderr);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    auto Audio = platform::CreateSdlAudio();
    std::fflush(stderr);
    std::_Exit(Audio->DeviceCount() > 0 ? 20 : 0);
  }
  int St = 0;
  waitpid(Pid, &St, 0);
  ASSERT_TRUE(WIFEXITED(St));
  if (WEXITSTATUS(St) == 20) GTEST_SKIP() << "this machine has a sound card";
  std::ifstream In(Err);
  std::vector<std::string> Lines;
  for (std::string L; std::getline(In, L);)
    Lines.push_back(L);
  ASSERT_EQ(Lines.size(), 1u) << (Lines.empty() ? "" : Lines[0] + "\n" + Lines.back());
  EXPECT_EQ(Lines[0].rfind("There is no audio device (", 0), 0u) << Lines[0];
  EXPECT_NE(Lines[0].find("the program runs silently."), std::string::npos) << Lines[0];
}

} // namespace
