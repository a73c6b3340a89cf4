// Pictures of the menu pages at 800 x 600 on SDL's offscreen driver, drawn
// by the real frame drivers from the generated data folder, in English and
// German: the main, setup, infos, graphics, sound, system, program info,
// language and quit pages with the mouse over one of their lines so that the
// hint box and the cursor show; the manual's first and last page; for every
// demo machine the machine page and the game screen, and for the disc
// machines the likelihood pages (set up, and the ten runs finished), the
// simulation and the competition intro over the machine. Each frame is
// written to the build folder as tests/frames/page-<id>[-<machine>]-<en|de>.png
// and compared with the expected picture tests/rendering/expected/ of the
// same name (a small per-pixel tolerance). ZK_UPDATE_PICTURES=1 rewrites the
// expected pictures from this run.
#include "engine/u_camera.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "rendering/menu_scene.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"
#include "shell/core/u_CheckSystem.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

using menuscene::Height;
using menuscene::Width;

class PageRenderTest : public menuscene::MenuSceneTest {
protected:
  void SetUp() override {
    menuscene::MenuSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameState = GameStateMenus;
    // The disc machine TAUSENDSTERN behind the pages.
    MachineIndex = 0;
    for (size_t i = 0; MachineList && i < MachineList->size(); ++i)
      if ((*MachineList)[i] == "TAUSENDSTERN.txt") MachineIndex = uint8_t(i);
    Game.SwitchMachine();
    Modes = {"9908000600", "1608000600", "3210240768"};
    DisplayModes = &Modes;
    DisplayModeIndex = 0;
    AntiAliasing = TAntiAliasingInfo{};
    AntiAliasing.Windowed[1] = AntiAliasing.Windowed[2] = AntiAliasing.Windowed[4] = true;
    Gamma = 0;
  }

  void TearDown() override {
    CompetitionOn = CompetitionRunning = CompetitionIntro = 0;
    menuscene::MenuSceneTest::TearDown();
  }

  // Page Page in language Lang, built as a click on Through (the main page
  // by default) builds it, with its picture in place.
  void ShowPage(uint8_t Page, uint8_t Lang, uint8_t Through = PageMain) {
    Language = Lang;
    RandSeed = 4242;
    HoveredLine = 1;
    BackgroundTransitions = true;
    for (TLine &L : MenuLines)
      L.Hovered = false;
    PreviousMenuPage = Through;
    MenuPage = Page;
    Pages.BuildPage(true);
    Fx.FinishTransition();
    TransitionKind = 0;
  }

  // The machine Entry of the machine list, switched to as the machine page
  // does, with the machine page built.
  void ChooseMachine(const std::string &Entry, uint8_t Lang) {
    for (size_t i = 0; i < MachineList->size(); ++i)
      if ((*MachineList)[i] == Entry) MachineIndex = uint8_t(i);
    Game.SwitchMachine();
    GameState = GameStateMenus;
    ShowPage(PageMachine, Lang);
  }

  // A click on line Line of the page shown: its option, then its target.
  void Click(uint8_t Line) {
    HoveredLine = Line;
    Pages.ApplyOption(Line);
    const uint8_t Target = uint8_t(MenuLines[Line].TargetPage);
    ShowPage(Target, Language, MenuPage);
  }

  // Frames of the frame driver of the game state, 100 ms apart on a clock
  // that runs on from call to call, the mouse on line Line (none: 0, the
  // mouse then stands at the bottom-left corner); the picture of the last
  // one, RGBA.
  std::vector<uint8_t> DrawFrames(uint8_t Line, int Count = 8) {
    if (Line > 0) {
      const TLine &L = MenuLines[Line];
      Mouse.X = L.X + L.Width / 2;
      Mouse.Y = L.Y + L.Height / 2;
    } else {
      Mouse.X = 4, Mouse.Y = Height - 4;
    }
    for (int i = 0; i < Count; ++i)
      DrawFrame(300000 + Tick++ * 100, 0.1f, [this] {
        switch (GameState) {
        case GameStatePlay:
          Game.FramePlay();
          break;
        case GameStateLikelihood:
          Game.FrameLikelihood();
          break;
        case GameStateSimulation:
          Game.FrameSimulation();
          break;
        default:
          M.FrameMenu();
          break;
        }
      });
    return Picture();
  }

  // The hovered line is drawn in the hover colour of its style (yellow).
  void ExpectHovered(const std::vector<uint8_t> &Got, uint8_t Line) {
    const TLine &L = MenuLines[Line];
    EXPECT_TRUE(L.Hovered);
    int Yellow = 0;
    for (int y = std::max(L.Y, 0); y < std::min(L.Y + L.Height, Height); ++y)
      for (int x = std::max(L.X, 0); x < std::min(L.X + L.Width, Width); ++x) {
        const uint8_t *P = &Got[(size_t(y) * Width + size_t(x)) * 4];
        Yellow += P[0] > 230 && P[1] > 230 && P[2] < 40;
      }
    EXPECT_GT(Yellow, 50);
  }

  // Compares the picture with its expected one; a missing one is noted.
  void Check(const std::string &File, const std::vector<uint8_t> &Got) {
    ASSERT_EQ(Got.size(), size_t(Width) * Height * 4);
    if (!picturecheck::CheckPicture(Frames, Expected, File, Got, Width, Height)) Missing.push_back(File);
  }
  void SkipWhenMissing() {
    if (!Missing.empty())
      GTEST_SKIP() << Missing.size() << " expected pictures missing, first " << Expected << "/" << Missing[0]
                   << " (ZK_UPDATE_PICTURES=1 writes them)";
  }
  static std::string LangName(uint8_t Lang) { return Lang == 0 ? "en" : "de"; }
  static std::string MachineName(const std::string &Entry) { return Entry.substr(0, Entry.find('.')); }

  const std::string Frames = machinescene::BuildFolder() + "/tests/frames";
  const std::string Expected = std::string(ZK_SOURCE_DIR) + "/tests/rendering/expected";
  std::vector<std::string> Missing;
  uint32_t Tick = 0;
  TStringList Modes;
};

TEST_F(PageRenderTest, PagesMatchTheExpectedPictures) {
  // The page, the line under the mouse, and the page a click reaches it
  // from (the program info page's text is chosen on the infos page).
  struct {
    uint8_t Page, Line, Through;
  } Shots[] = {{PageMain, 2, PageMain},         {PageSetup, 3, PageMain},    {PageInfos, 2, PageMain},
               {PageGraphics, 4, PageMain},     {PageSound, 2, PageMain},    {PageSystem, 4, PageMain},
               {PageProgramInfo, 2, PageInfos}, {PageLanguage, 1, PageMain}, {PageQuit, 3, PageMain}};
  for (const auto &S : Shots)
    for (uint8_t Lang : {0, 1}) {
      const std::string File = "page-" + std::to_string(S.Page) + "-" + LangName(Lang) + ".png";
      SCOPED_TRACE(File);
      if (S.Through == PageInfos) {
        ShowPage(PageInfos, Lang);
        Click(S.Page == PageProgramInfo ? 2 : 3);
        ASSERT_EQ(MenuPage, S.Page);
      } else {
        ShowPage(S.Page, Lang, S.Through);
      }
      if (S.Page == PageLanguage) {
        // The language page opens the first start, over its own picture.
        Fx.StartTransition("LANGUAGE.K7G", 2, 1500, 4, false);
        Fx.FinishTransition();
        TransitionKind = 0;
      }
      const std::vector<uint8_t> Got = DrawFrames(S.Line);
      ExpectHovered(Got, S.Line);
      // Every page but the quit and the language page has hints.
      if (S.Page != PageQuit && S.Page != PageLanguage) {
        EXPECT_NE(HintBox.Text[3], "");
      }
      Check(File, Got);
    }
  SkipWhenMissing();
}

// The manual's first and last screen page.
TEST_F(PageRenderTest, TheManualMatchesTheExpectedPictures) {
  for (uint8_t Lang : {0, 1}) {
    ShowPage(PageInfos, Lang);
    Click(3);
    ASSERT_EQ(MenuPage, PageManual);
    Check("page-11-first-" + LangName(Lang) + ".png", DrawFrames(4));
    // On to the last page: the line to the next page is disabled there.
    for (int n = 0; n < 40 && MenuLines[4].Kind == 1; ++n) {
      Pages.ApplyOption(4);
      Pages.BuildPage(false);
    }
    EXPECT_EQ(MenuLines[4].Kind, 2);
    Check("page-11-last-" + LangName(Lang) + ".png", DrawFrames(3));
  }
  SkipWhenMissing();
}

// Each demo machine on the machine page and the game screen and, for the
// disc machines, on the other pages the machine page leads to.
TEST_F(PageRenderTest, MachinePagesMatchTheExpectedPictures) {
  for (const std::string &Entry : machinescene::DemoMachines())
    for (uint8_t Lang : {0, 1}) {
      const std::string Name = MachineName(Entry), L = LangName(Lang);
      SCOPED_TRACE(Name + " " + L);
      ChooseMachine(Entry, Lang);
      const std::vector<uint8_t> Machine49 = DrawFrames(3);
      ExpectHovered(Machine49, 3);
      Check("page-49-" + Name + "-" + L + ".png", Machine49);
      // The game screen without credit (a lever machine shows its help
      // lines).
      Click(2);
      ASSERT_EQ(GameState, GameStatePlay);
      Machine.Credit = Machine.DisplayedCredit = 0;
      Check("page-50-" + Name + "-" + L + ".png", DrawFrames(0, 8));
      if (Machine.IsLeverMachine) continue; // no likelihood, simulation or competition
      // The likelihood set-up, then the ten runs, run to their end without
      // drawing, and their results.
      ChooseMachine(Entry, Lang);
      Click(17);
      ASSERT_EQ(MenuPage, PageLikelihoodSetup);
      Check("page-51-" + Name + "-" + L + ".png", DrawFrames(1, 4));
      Click(1);
      ASSERT_EQ(MenuPage, PageLikelihoodRun);
      for (int i = 0; i < 2000000 && Likelihood.RunsDone < 10; ++i)
        Game.LikelihoodStep();
      EXPECT_EQ(Likelihood.RunsDone, 10);
      Check("page-52-" + Name + "-" + L + ".png", DrawFrames(14, 3));
      // The simulation a few frames in.
      ChooseMachine(Entry, Lang);
      Click(18);
      ASSERT_EQ(MenuPage, PageSimulation);
      Check("page-55-" + Name + "-" + L + ".png", DrawFrames(1, 4));
      // The competition's intro.
      ChooseMachine(Entry, Lang);
      Click(19);
      ASSERT_EQ(MenuPage, PagePlay);
      ASSERT_TRUE(CompetitionIntro);
      Check("page-50-intro-" + Name + "-" + L + ".png", DrawFrames(0, 3));
      CompetitionOn = CompetitionRunning = CompetitionIntro = 0;
    }
  SkipWhenMissing();
}

} // namespace
