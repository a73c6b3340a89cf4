// The menus as a user meets them: the real program on the null back end
// over a copy of the generated data folder, whole frames through the
// dispatcher, the mouse moved onto menu lines and clicked, Escape pressed.
// The script waits after each action until the page transitions are over.
#include "engine/qv_engine.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "platform/win/timer.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"
#include "support/temp_dir.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One step of the user: a click on a line, or Escape; then the page and
// game state the program shows once it has settled.
struct TAct {
  enum Kind { Left, Right, Escape } What;
  uint8_t Line;
  uint8_t WantPage, WantState;
};

// The null video back end that lets the script act once per drawn frame.
class ScriptedVideo : public platform::NullVideo {
public:
  std::function<void()> OnFrame;
  bool PollEvent(platform::PlatformEvent &E) override {
    if (Events.empty() && OnFrame && Render.Presents != SeenPresents) {
      SeenPresents = Render.Presents;
      OnFrame();
    }
    return NullVideo::PollEvent(E);
  }

private:
  int SeenPresents = -1;
};

class MenuFramesTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string Datas = platform::ExecutableDir() + "../DATAS";
    ASSERT_TRUE(std::filesystem::exists(Datas)) << "no generated data folder at " << Datas;
    std::filesystem::copy(Datas, Dir.Path + "/DATAS", std::filesystem::copy_options::recursive);
    ProgramFolder = Dir.Path + "/";
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
  }
  void TearDown() override {
    SetHaltHandler(nullptr);
    ProgramFolder.clear();
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }

  // The program's run-wide state back to that of a fresh process.
  void FreshProcess() {
    GameState = GameStateStartup;
    LoadingStep = 0;
    ShutdownPending = 0;
    CloseRequested = false;
    ExitPictureCount = 0;
    MenuPage = PreviousMenuPage = 0;
    HoveredLine = ClickedLineFont = 0;
    Mouse = TMouseState();
    TransitionKind = 0;
    BackgroundName.clear();
    Language = 0, Gamma = 0, MachineIndex = 0, MusicChoice = 1, MusicTrack = 0;
    CompetitionOn = CompetitionIntro = CompetitionRunning = 0;
    InfoPageId = PageProgramInfo, InfoPageNumber = 0;
    for (bool &E : KeyPressEdge)
      E = false;
  }

  // What the program showed once an act had been carried out.
  struct TSeen {
    uint8_t Page, State, Machine;
  };

  // Runs the program through the acts, then quits by Escape and YES and
  // closes the window after the exit pictures. Returns the exit status.
  int Run(const std::vector<TAct> &Acts, std::vector<TSeen> &Seen,
          std::function<void()> AfterLoading = nullptr) {
    FreshProcess();
    platform::ResetWindowSystem();
    // The back ends outlive the test: the program's device and textures are
    // not released when it halts, and later tests may release them.
    ScriptedVideo &Video = *new ScriptedVideo();
    platform::ScriptedClock &Clock = *new platform::ScriptedClock();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    std::vector<TAct> Script = Acts;
    Script.push_back({TAct::Escape, 0, PageQuit, GameStateMenus});
    Script.push_back({TAct::Left, 2, PageQuit, GameStateExitPictures});
    size_t Next = 0;
    int Phase = 0, Quiet = 0, Frames = 0;
    bool Loaded = false, Closed = false;
    Video.OnFrame = [&] {
      Clock.Advance(16);
      if (++Frames > 60000) throw std::runtime_error("the script did not finish");
      if (GameState == GameStateStartup || GameState == GameStateLoading) return;
      if (!Loaded) {
        Loaded = true;
        if (AfterLoading) AfterLoading();
      }
      Quiet = TransitionKind == 0 ? Quiet + 1 : 0;
      if (Next >= Script.size()) {
        // The last exit picture stays until the window is closed.
        if (!Closed && GameState == GameStateExitPictures && ExitPictureCount == 0 && Quiet > 3) {
          platform::PlatformEvent E;
          E.Type = platform::PlatformEvent::Close;
          Video.Push(E);
          Closed = true;
        }
        return;
      }
      const TAct &A = Script[Next];
      platform::PlatformEvent E;
      switch (Phase) {
      case 0: // settled: the first half of the act
        if (Quiet < 3) return;
        if (A.What == TAct::Escape) {
          E.Type = platform::PlatformEvent::KeyDown;
          E.Dik = 1;
        } else {
          const TLine &L = MenuLines[A.Line];
          if (L.Kind == 0)
            throw std::runtime_error("line " + std::to_string(A.Line) + " of page " +
                                     std::to_string(MenuPage) + " is not shown");
          E.Type = platform::PlatformEvent::MouseMove;
          E.X = L.X + L.Width / 2;
          E.Y = L.Y + L.Height / 2;
        }
        Video.Push(E);
        Phase = 1;
        return;
      case 1: // the next frame: the click, or Escape released
        if (A.What == TAct::Escape) {
          E.Type = platform::PlatformEvent::KeyUp;
          E.Dik = 1;
          Video.Push(E);
        } else {
          E.Type = platform::PlatformEvent::ButtonDown;
          E.Button = A.What == TAct::Left ? 0 : 1;
          Video.Push(E);
          E.Type = platform::PlatformEvent::ButtonUp;
          Video.Push(E);
        }
        Phase = 2;
        Quiet = 0;
        return;
      default: // settled again: what the program shows now
        if (Quiet < 3) return;
        Seen.push_back({MenuPage, GameState, MachineIndex});
        ++Next;
        Phase = 0;
        return;
      }
    };
    char Name[] = "zufallskiste2";
    char *Argv[] = {Name, nullptr};
    int Code = -1;
    try {
      MainProgram(1, Argv);
    } catch (const THaltSignal &H) {
      Code = H.ExitCode;
    }
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
    return Code;
  }

  void Expect(const std::vector<TAct> &Acts, const std::vector<TSeen> &Seen) {
    ASSERT_GE(Seen.size(), Acts.size());
    for (size_t i = 0; i < Acts.size(); ++i) {
      SCOPED_TRACE("act " + std::to_string(i) + " line " + std::to_string(Acts[i].Line));
      EXPECT_EQ(Seen[i].Page, Acts[i].WantPage);
      EXPECT_EQ(Seen[i].State, Acts[i].WantState);
    }
  }

  testsupport::TempDir Dir;
};

constexpr uint8_t M = GameStateMenus;

// From the language page of the first start to every menu page by clicks
// and back by Escape or the back lines; a settings change survives the
// restart.
TEST_F(MenuFramesTest, WalkOverThePagesAndARestart) {
  const std::vector<TAct> Acts = {
      {TAct::Left, 2, PageMain, M}, // DEUTSCH on the language page
      {TAct::Left, 3, PageSetup, M},       {TAct::Left, 3, PageGraphics, M},
      {TAct::Right, 4, PageGraphics, M}, // gamma +1
      {TAct::Left, 2, PageSetup, M},       {TAct::Left, 4, PageSound, M},
      {TAct::Left, 5, PageSound, M}, // volume one step down
      {TAct::Escape, 0, PageMain, M},      {TAct::Left, 3, PageSetup, M},
      {TAct::Left, 5, PageSystem, M},      {TAct::Left, 2, PageSetup, M},
      {TAct::Left, 1, PageMain, M},        {TAct::Left, 4, PageInfos, M},
      {TAct::Left, 2, PageProgramInfo, M}, {TAct::Left, 2, PageInfos, M},
      {TAct::Left, 3, PageManual, M},      {TAct::Right, 4, PageManual, M},
      {TAct::Escape, 0, PageMain, M},      {TAct::Left, 4, PageInfos, M},
      {TAct::Left, 4, PageCredits, M},     {TAct::Left, 1, PageMain, M},
      {TAct::Left, 2, PageMachine, M},     {TAct::Left, 1, PageMain, M},
      {TAct::Left, 5, PageQuit, M},        {TAct::Left, 3, PageMain, M},
  };
  std::vector<TSeen> Seen;
  EXPECT_EQ(Run(Acts, Seen), 0);
  Expect(Acts, Seen);
  EXPECT_EQ(Language, 1);
  EXPECT_EQ(Gamma, 1);
  const uint8_t Volume = MusicVolume;
  ASSERT_TRUE(testsupport::Exists(Dir.Path + "/DATAS/FIRSTINT.CFG"));

  // The second start reads the settings: the main page in German.
  std::vector<TSeen> Again;
  std::string StartLine;
  EXPECT_EQ(Run({}, Again, [&] { StartLine = MenuLines[1].Text; }), 0);
  ASSERT_FALSE(Again.empty());
  EXPECT_EQ(Again[0].Page, PageQuit);
  EXPECT_EQ(Language, 1);
  EXPECT_EQ(Gamma, 1);
  EXPECT_EQ(MusicVolume, Volume);
  EXPECT_EQ(StartLine.compare(0, 7, "STARTE "), 0) << StartLine;
}

// The machine page: every demo machine by the machine line, then play, the
// competition, the likelihood calculation and the simulation, each left by
// Escape or its back line.
TEST_F(MenuFramesTest, MachinePageAndTheGameModes) {
  const uint8_t Play = GameStatePlay, Like = GameStateLikelihood, Sim = GameStateSimulation;
  // The nine demo machines sorted, ZUCKERRAD (a disc machine with the
  // competition) the last: round them all, and back from the first to it.
  const std::vector<TAct> Acts = {
      {TAct::Left, 1, PageMain, M},
      {TAct::Left, 2, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Right, 3, PageMachine, M},
      {TAct::Left, 3, PageMachine, M},
      {TAct::Left, 2, PagePlay, Play},
      {TAct::Escape, 0, PageMachine, M},
      {TAct::Left, 19, PagePlay, Play},
      {TAct::Escape, 0, PageMachine, M},
      {TAct::Left, 17, PageLikelihoodSetup, Like},
      {TAct::Left, 1, PageLikelihoodRun, Like},
      {TAct::Left, 1, PageLikelihoodSetup, Like},
      {TAct::Left, 7, PageMachine, M},
      {TAct::Left, 18, PageSimulation, Sim},
      {TAct::Left, 1, PageMachine, M},
      {TAct::Left, 18, PageSimulation, Sim},
      {TAct::Escape, 0, PageMachine, M},
      {TAct::Left, 1, PageMain, M},
  };
  std::vector<TSeen> Seen;
  EXPECT_EQ(Run(Acts, Seen), 0);
  Expect(Acts, Seen);
  const uint8_t Machines[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 8};
  ASSERT_GE(Seen.size(), std::size(Machines));
  for (size_t i = 0; i < std::size(Machines); ++i)
    EXPECT_EQ(Seen[i].Machine, Machines[i]) << i;
}

} // namespace
