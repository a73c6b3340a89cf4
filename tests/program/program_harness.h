// Runs the real program in a child process, from its entry to its exit
// status, with a scripted user: a back end (null, or SDL's offscreen
// driver) whose event source asks a script once per frame what the user
// does next (mouse moves and clicks on menu lines, keys, closing the
// window). The clock is scripted: every frame lasts FrameMs. The child
// writes what the script records, the message boxes and its standard error
// into files that the parent reads after the exit.
#pragma once
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "game/u_MachineAssets.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/timer.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace programtest {

namespace fs = std::filesystem;

// Writes ARGB pixels as a PNG file (png_write.cpp).
bool WriteFramePng(const std::string &Path, const std::vector<uint32_t> &Pixels, int Width, int Height);
// Where the runs put their frames: tests/frames in the build folder.
inline fs::path FramesDir() { return fs::canonical("/proc/self/exe").parent_path() / "frames"; }

// The folder of the test executable's build tree.
inline fs::path BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }
// The data folder the build generated.
inline fs::path GeneratedData() { return BuildDir() / "DATAS"; }

// A program folder (Root/DATAS) with a copy of the generated data.
inline void CopyData(const fs::path &Root) {
  fs::create_directories(Root);
  fs::copy(GeneratedData(), Root / "DATAS",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Writes a scrambled list file into Root/DATAS, as the program writes it.
inline void WriteDataList(const fs::path &Root, const std::string &Name, const TStringList &Lines) {
  const fs::path Cwd = fs::current_path();
  fs::current_path(Root / "DATAS");
  TEncrypt E;
  E.SaveStringList(Name, 0, Lines, ProgramScrambleSeed, true);
  fs::current_path(Cwd);
}

// DirectInput key codes the scripts use.
constexpr uint8_t DikEscape = 1, DikSpace = 57, DikF1 = 0x3B, DikF5 = 0x3F, DikLeftShift = 42, DikI = 23;

// The event of a key going down or up (Dik: DirectInput key code).
inline platform::PlatformEvent KeyEvent(uint8_t Dik, bool Down) {
  platform::PlatformEvent E;
  E.Type = Down ? platform::PlatformEvent::KeyDown : platform::PlatformEvent::KeyUp;
  E.Dik = Dik;
  return E;
}

class TUser;
using TScript = std::function<void(TUser &)>;

// What the script sees and does, once per frame.
class TUser {
public:
  uint32_t Frame = 0;      // frames seen so far
  uint32_t StageFrame = 0; // frames since the stage began
  int Stage = 0;
  std::deque<platform::PlatformEvent> Events;
  std::vector<std::string> Records;
  std::function<bool(const std::string &)> SaveFrame; // set by the SDL back end

  void Next() {
    ++Stage;
    StageFrame = 0;
    Steady = 0;
  }
  // True once Cond has held for Frames frames in a row: the frame on
  // screen then shows what the state says (a click is handled after the
  // frame's drawing).
  bool Settled(bool Cond, uint32_t Frames = 10) {
    Steady = Cond ? Steady + 1 : 0;
    return Steady >= Frames;
  }
  uint32_t Steady = 0;
  void Record(const std::string &Key, const std::string &Value) { Records.push_back(Key + "=" + Value); }
  void Record(const std::string &Key, long long Value) { Record(Key, std::to_string(Value)); }
  // Ends the child at once with status StoppedByScript, after writing what
  // it recorded (the script has seen what it wanted).
  std::function<void()> Stop;

  void Move(int X, int Y) {
    platform::PlatformEvent E;
    E.Type = platform::PlatformEvent::MouseMove;
    E.X = X, E.Y = Y;
    Events.push_back(E);
  }
  void Click(int X, int Y, int Button = 0) {
    Move(X, Y);
    platform::PlatformEvent E;
    E.Type = platform::PlatformEvent::ButtonDown;
    E.X = X, E.Y = Y, E.Button = Button;
    Events.push_back(E);
    E.Type = platform::PlatformEvent::ButtonUp;
    Events.push_back(E);
  }
  void Key(uint8_t Dik, bool Down) { Events.push_back(KeyEvent(Dik, Down)); }
  void CloseWindow() {
    platform::PlatformEvent E;
    E.Type = platform::PlatformEvent::Close;
    Events.push_back(E);
  }
  // The first shown active line (1..25) whose text contains Text or whose
  // target is Target; 0 when there is none.
  static int FindLine(const std::string &Text, int Target = -1) {
    for (int i = 1; i <= MaxMenuLines; ++i) {
      const TLine &L = MenuLines[i];
      if (L.Kind != 1) continue;
      if (!Text.empty() && L.Text.find(Text) != std::string::npos) return i;
      if (Target >= 0 && L.TargetPage == Target) return i;
    }
    return 0;
  }
  // A left (or right) click on the middle of line I.
  void ClickLine(int I, int Button = 0) {
    const TLine &L = MenuLines[I];
    Click(L.X + L.Width / 3, L.Y + L.Height / 2, Button);
  }
  // The menus are idle on Page: no transition, the page built.
  static bool MenuReady(int Page) {
    return GameState == GameStateMenus && MenuPage == Page && TransitionKind == 0;
  }
};

// The back end with the scripted user in front of its own events.
template <class Base> class TScriptedVideo : public Base {
public:
  TScriptedVideo(TUser &U, TScript S, platform::ScriptedClock &C, uint32_t FrameMs)
      : User(U), Script(std::move(S)), Clock(C), FrameMs(FrameMs) {}
  bool PollEvent(platform::PlatformEvent &E) override {
    // A new frame has run when the frame tick moved since the last turn.
    if (!Started || FrameTick != LastTick) {
      Started = true;
      ++User.Frame;
      ++User.StageFrame;
      Script(User);
      Clock.Advance(FrameMs);
      LastTick = FrameTick;
    }
    if (!User.Events.empty()) {
      E = User.Events.front();
      User.Events.pop_front();
      return true;
    }
    return Base::PollEvent(E);
  }

private:
  TUser &User;
  TScript Script;
  platform::ScriptedClock &Clock;
  uint32_t FrameMs;
  bool Started = false;
  uint32_t LastTick = 0;
};

// The null back end without the per-pixel clear of its buffer, which the
// scripted runs never read.
class TFastNullRenderer : public platform::NullRenderer {
public:
  void Clear(DWORD, D3DCOLOR, float, DWORD, const D3DVIEWPORT8 &) override { ++Clears; }
};
class TFastNullVideo : public platform::NullVideo {
public:
  platform::IRenderBackend *Renderer() override { return &Fast; }
  TFastNullRenderer Fast;
};
class TScriptedNull : public TScriptedVideo<platform::NullVideo> {
public:
  using TScriptedVideo<platform::NullVideo>::TScriptedVideo;
  platform::IRenderBackend *Renderer() override { return &Fast; }
  TFastNullRenderer Fast;
};

struct TRunResult {
  int Status = -1;
  bool TimedOut = false; // the child did not end in time and was killed
  double Seconds = 0;    // from the start of the child to its end
  // CLOCK_MONOTONIC in milliseconds when the child ended (as the parent saw
  // it), to compare with times the script recorded (MonotonicMs).
  long long EndedAtMs = 0;
  std::vector<std::string> Records;
  std::vector<std::string> MessageBoxes;
  std::string Stderr;
  // The last value recorded under Key ("" when none).
  std::string Value(const std::string &Key) const {
    std::string V;
    for (const std::string &R : Records)
      if (R.compare(0, Key.size() + 1, Key + "=") == 0) V = R.substr(Key.size() + 1);
    return V;
  }
  bool Has(const std::string &Key) const {
    for (const std::string &R : Records)
      if (R.compare(0, Key.size() + 1, Key + "=") == 0) return true;
    return false;
  }
};

inline std::vector<std::string> ReadLines(const fs::path &P) {
  std::vector<std::string> L;
  std::ifstream In(P);
  for (std::string S; std::getline(In, S);)
    L.push_back(S);
  return L;
}

// The status of a child that its script stopped.
constexpr int StoppedByScript = 42;

struct TRunOptions {
  bool Sdl = false;
  bool SoundDevice = true;
  uint32_t FrameMs = 20;
  uint32_t MaxFrames = 8000; // the child gives up (status 3) after this many
  std::vector<std::string> Arguments;
  // The number of the first frame the SDL run saves
  // (tests/frames/run-<n>-<stage>.png).
  int FirstFrameNumber = 1;
  // The child is killed (and the run counted as hanging) after this long.
  double TimeoutSeconds = 300;
  // The folder under Root for what the child writes (two copies at once
  // need one each).
  std::string RunFolder = "run";
};

// CLOCK_MONOTONIC in milliseconds: the same clock in the child and the
// parent.
inline long long MonotonicMs() {
  timespec T{};
  clock_gettime(CLOCK_MONOTONIC, &T);
  return (long long)T.tv_sec * 1000 + T.tv_nsec / 1000000;
}

// Writes what the child knows into Dir and is called just before it exits.
inline void DumpChild(const fs::path &Dir, const TUser &U, const std::vector<std::string> &Boxes) {
  std::ofstream R(Dir / "records.txt");
  for (const std::string &S : U.Records)
    R << S << "\n";
  R << "exit.GameState=" << int(GameState) << "\n";
  R << "exit.LoadingStep=" << int(LoadingStep) << "\n";
  R << "exit.MenuPage=" << int(MenuPage) << "\n";
  R << "exit.Frame=" << U.Frame << "\n";
  R << "exit.ExitPictures=" << int(ExitPictureCount) << "\n";
  // What the shutdown released (all of it, after a regular end).
  int Models = 0;
  for (const TQVModel *M : MachineModels)
    Models += M != nullptr;
  R << "exit.Models=" << Models << "\n";
  R << "exit.MusicEngine=" << (MusicEngine != nullptr) << "\n";
  std::ofstream B(Dir / "boxes.txt");
  for (std::string S : Boxes) {
    for (char &C : S)
      if (C == '\n') C = '|';
    B << S << "\n";
  }
}

// Runs the program with its folder at Root (Root/DATAS) in a child
// process; Script is the user.
inline TRunResult RunProgram(const fs::path &Root, TScript Script, const TRunOptions &O = {}) {
  const fs::path Dir = Root / O.RunFolder;
  fs::create_directories(Dir);
  fs::remove(Dir / "records.txt");
  fs::remove(Dir / "boxes.txt");
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t Pid = fork();
  if (Pid == 0) {
    std::freopen((Dir / "stderr.txt").c_str(), "w", stderr);
    static TUser User;
    static platform::ScriptedClock Clock;
    platform::SetClock(&Clock);
    const uint32_t Max = O.MaxFrames;
    TScript Guarded = [Script, Max, Dir](TUser &U) {
      if (U.Frame > Max) {
        U.Record("timeout.stage", U.Stage);
        DumpChild(Dir, U, {});
        std::fflush(stderr);
        std::_Exit(3);
      }
      Script(U);
    };
    static std::unique_ptr<platform::NullAudio> Audio = platform::CreateNullAudio();
    Audio->Devices = O.SoundDevice ? 1 : 0;
    static std::vector<std::string> *Boxes = nullptr;
    User.Stop = [Dir] {
      DumpChild(Dir, User, *Boxes);
      std::fflush(stderr);
      std::_Exit(StoppedByScript);
    };
    if (O.Sdl) {
      if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
      static TScriptedVideo<platform::SdlVideo> Video(User, Guarded, Clock, O.FrameMs);
      if (!Video.Init()) std::_Exit(4);
      platform::SetVideoBackend(&Video);
      static std::vector<std::string> NoBoxes;
      Boxes = &NoBoxes;
      static int Number = O.FirstFrameNumber;
      Number = O.FirstFrameNumber;
      User.SaveFrame = [](const std::string &Stage) {
        std::vector<uint32_t> Pixels;
        UINT W = 0, H = 0;
        if (!Video.Renderer()->ReadBackBuffer(Pixels, W, H)) return false;
        fs::create_directories(FramesDir());
        const fs::path P = FramesDir() / ("run-" + std::to_string(Number) + "-" + Stage + ".png");
        ++Number;
        const bool Ok = WriteFramePng(P.string(), Pixels, int(W), int(H));
        User.Record("frame.saved", P.filename().string());
        return Ok;
      };
    } else {
      static TScriptedNull Video(User, Guarded, Clock, O.FrameMs);
      platform::SetVideoBackend(&Video);
      Boxes = &Video.MessageBoxes;
    }
    SetBeforeExit([Dir, Sdl = O.Sdl] {
      DumpChild(Dir, User, *Boxes);
      if (Sdl) platform::SdlVideo::ShutdownAll();
    });
    ProgramFolder = Root.string() + "/";
    std::vector<std::string> Args{"zufallskiste2"};
    Args.insert(Args.end(), O.Arguments.begin(), O.Arguments.end());
    std::vector<char *> Argv;
    for (std::string &A : Args)
      Argv.push_back(A.data());
    Argv.push_back(nullptr);
    try {
      MainProgram(int(Args.size()), Argv.data());
    } catch (const std::exception &Ex) {
      std::fprintf(stderr, "uncaught: %s\n", Ex.what());
      DumpChild(Dir, User, *Boxes);
      std::fflush(stderr);
      std::_Exit(5);
    }
    std::_Exit(6);
  }
  TRunResult R;
  const long long Start = MonotonicMs();
  int St = 0;
  while (Pid > 0) {
    const pid_t W = waitpid(Pid, &St, WNOHANG);
    if (W == Pid) {
      R.Status = WIFEXITED(St) ? WEXITSTATUS(St) : 128 + WTERMSIG(St);
      break;
    }
    if (W < 0) break;
    if (MonotonicMs() - Start > (long long)(O.TimeoutSeconds * 1000)) {
      R.TimedOut = true;
      kill(Pid, SIGKILL);
      waitpid(Pid, &St, 0);
      break;
    }
    usleep(2000);
  }
  R.EndedAtMs = MonotonicMs();
  R.Seconds = double(R.EndedAtMs - Start) / 1000.0;
  R.Records = ReadLines(Dir / "records.txt");
  R.MessageBoxes = ReadLines(Dir / "boxes.txt");
  std::ifstream E(Dir / "stderr.txt");
  std::stringstream SS;
  SS << E.rdbuf();
  R.Stderr = SS.str();
  return R;
}

} // namespace programtest
