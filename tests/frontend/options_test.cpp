// What clicks on the menu lines do: option steps and their effects, the
// game modes started from the machine page, the info pages' paging, the
// language page, the quit page and settings that survive a restart.
#include "engine/qv_engine.h"
#include "frontend/pages_fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class OptionsTest : public pagestest::PagesFixture {
protected:
  // A click on line Line with the mouse over it, through the toolkit's
  // hover and click handling (option step, option action, page change).
  void Click(uint8_t Line, bool Right) {
    const TLine &L = MenuLines[Line];
    Mouse.X = L.X + L.Width / 2;
    Mouse.Y = L.Y + L.Height / 2;
    M.UpdateHover();
    ASSERT_EQ(HoveredLine, Line);
    Mouse.LeftClick = !Right;
    Mouse.RightClick = Right;
    M.HandleClicks();
  }
};

// Every option line stepped forward past its end and back past its start
// with both buttons: the option wraps or stops, and the setting follows it.
TEST_F(OptionsTest, EveryOptionSteppedPastBothEnds) {
  struct Case {
    uint8_t Page, Line;
    std::function<int()> Setting; // the setting as the option it stands for
  } Cases[] = {
      {PageGraphics, 3, [] { return int(DisplayModeIndex) + 1; }},
      {PageGraphics, 4, [] { return int(Gamma) + 11; }},
      {PageGraphics, 6, [] { return int(FontIndex) + 1; }},
      {PageGraphics, 7, [] { return int(ObjectDetail) + 1; }},
      {PageGraphics, 8, [] { return int(TextureQuality) + 1; }},
      {PageSound, 3, [] { return SoundOn ? 1 : 2; }},
      {PageSound, 5, [] { return int(MusicVolume) + 1; }},
      {PageSystem, 3, [] { return int(Language) + 1; }},
      {PageMachine, 3, [] { return int(MachineIndex) + 1; }},
  };
  for (const Case &C : Cases) {
    ResetGlobals();
    Show(C.Page);
    const uint8_t n = MenuLines[C.Line].OptionCount;
    const bool Wrap = MenuLines[C.Line].Wrap;
    SCOPED_TRACE("page " + std::to_string(C.Page) + " line " + std::to_string(C.Line));
    ASSERT_GT(n, 1);
    for (bool Right : {true, false}) {
      int Want = MenuLines[C.Line].Option;
      for (int k = 0; k <= n; ++k) {
        Click(C.Line, Right);
        if (Right)
          Want = Want == n ? (Wrap ? 1 : n) : Want + 1;
        else
          Want = Want == 1 ? (Wrap ? n : 1) : Want - 1;
        EXPECT_EQ(MenuPage, C.Page);
        EXPECT_EQ(MenuLines[C.Line].Option, Want) << k;
        EXPECT_EQ(C.Setting(), Want) << k;
      }
    }
  }
}

// A walk over every page by clicks on its lines and back by the back
// lines, with the page pictures and game states on the way.
TEST_F(OptionsTest, WalkOverEveryPage) {
  ChooseMachine(FindMachine(false));
  struct {
    uint8_t Line, Page;
    const char *Picture;
    uint8_t State;
  } Steps[] = {
      {3, PageSetup, "G-2.K7G", GameStateMenus},
      {3, PageGraphics, "G-2.K7G", GameStateMenus},
      {2, PageSetup, "G-2.K7G", GameStateMenus},
      {4, PageSound, "G-2.K7G", GameStateMenus},
      {2, PageSetup, "G-2.K7G", GameStateMenus},
      {5, PageSystem, "G-2.K7G", GameStateMenus},
      {1, PageMain, "G-1.K7G", GameStateMenus},
      {4, PageInfos, "DEFAULT.K7G", GameStateMenus},
      {2, PageProgramInfo, "DEFAULT.K7G", GameStateMenus},
      {2, PageInfos, "DEFAULT.K7G", GameStateMenus},
      {3, PageManual, "DEFAULT.K7G", GameStateMenus},
      {4, PageManual, "DEFAULT.K7G", GameStateMenus},
      {1, PageMain, "G-1.K7G", GameStateMenus},
      {4, PageInfos, "DEFAULT.K7G", GameStateMenus},
      {4, PageCredits, "DEFAULT.K7G", GameStateMenus},
      {2, PageInfos, "DEFAULT.K7G", GameStateMenus},
      {1, PageMain, "G-1.K7G", GameStateMenus},
      {2, PageMachine, "G-49.K7G", GameStateMenus},
      {17, PageLikelihoodSetup, nullptr, GameStateLikelihood},
      {1, PageLikelihoodRun, nullptr, GameStateLikelihood},
      {14, PageLikelihoodRun, nullptr, GameStateLikelihood},
      {1, PageLikelihoodSetup, nullptr, GameStateLikelihood},
      {7, PageMachine, "G-49.K7G", GameStateMenus},
      {18, PageSimulation, nullptr, GameStateSimulation},
      {1, PageMachine, "G-49.K7G", GameStateMenus},
      {1, PageMain, "G-1.K7G", GameStateMenus},
      {5, PageQuit, "G-99.K7G", GameStateMenus},
      {3, PageMain, "G-1.K7G", GameStateMenus},
      {1, PagePlay, nullptr, GameStatePlay},
  };
  Show(PageMain);
  for (const auto &S : Steps) {
    const uint8_t From = MenuPage;
    TransitionKind = 0; // the last page's transition has ended
    Click(S.Line, false);
    SCOPED_TRACE("page " + std::to_string(From) + " line " + std::to_string(S.Line));
    EXPECT_EQ(MenuPage, S.Page);
    EXPECT_EQ(GameState, S.State);
    if (S.Picture) {
      EXPECT_EQ(BackgroundName, S.Picture);
    }
  }
}

// The gamma line sets the engine's fade level; the hints line toggles.
TEST_F(OptionsTest, GammaAndHints) {
  Show(PageGraphics);
  Click(4, true);
  Click(4, true);
  EXPECT_EQ(Gamma, 2);
  EXPECT_EQ(Engine->FadeLevel, 36);
  EXPECT_EQ(MenuLines[4].Text, "GAMMA-VALUE: 2");
  Show(PageSystem);
  Click(4, false);
  EXPECT_FALSE(ShowHints);
  EXPECT_EQ(MenuLines[4].Text, "SHOW HINTS: OFF");
  Click(4, true);
  EXPECT_TRUE(ShowHints);
}

// Anti-aliasing with levels 2 and 4 in full screen: left clicks climb, right
// clicks descend, and both end at off.
TEST_F(OptionsTest, AntiAliasingSteps) {
  AntiAliasing.FullScreen[1] = AntiAliasing.FullScreen[2] = AntiAliasing.FullScreen[4] = true;
  Show(PageGraphics);
  ASSERT_EQ(MenuLines[10].Kind, 1);
  for (const char *Want : {"2-FOLD", "4-FOLD", "OFF"}) {
    Click(10, false);
    EXPECT_EQ(MenuLines[10].Text, std::string("ANTI ALIASING: ") + Want);
  }
  for (const char *Want : {"4-FOLD", "2-FOLD", "OFF"}) {
    Click(10, true);
    EXPECT_EQ(MenuLines[10].Text, std::string("ANTI ALIASING: ") + Want);
  }
  // A window mode has its own table: none here, so the line is disabled.
  DisplayModeIndex = 3;
  AntiAliasing.Choice = 4;
  Show(PageGraphics);
  EXPECT_EQ(MenuLines[10].Kind, 2);
  EXPECT_EQ(AntiAliasing.Choice, 0);
}

// Leaving the graphics page applies the chosen mode.
TEST_F(OptionsTest, GraphicsBackLineAppliesTheMode) {
  Show(PageSetup);
  Click(3, false);
  ASSERT_EQ(MenuPage, PageGraphics);
  Click(3, true);
  Click(3, true);
  EXPECT_EQ(MenuLines[3].Text, "SCREEN: 32 BIT 1024 X 768");
  EXPECT_EQ(Engine->Width, 800u);
  Click(2, false);
  EXPECT_EQ(MenuPage, PageSetup);
  EXPECT_EQ(Engine->Width, 1024u);
  EXPECT_EQ(Engine->Height, 768u);
  EXPECT_FLOAT_EQ(ScaleX, 1.28f);
}

// The background-sound line toggles between off and the first track with
// either button; leaving the page applies the choice.
TEST_F(OptionsTest, BackgroundSoundToggleAndMusicChoice) {
  MusicChoice = 3;
  Show(PageSound);
  for (bool Right : {false, true, true, false}) {
    const bool WasOff = MusicChoice == 0;
    Click(4, Right);
    EXPECT_EQ(MenuLines[4].Text, WasOff ? "BACKGROUND SOUND: SUNNY ARCADE" : "BACKGROUND SOUND: OFF");
  }
  struct {
    uint8_t Choice, Track, WantTrack;
  } Cases[] = {{0, 0, 0}, {0, 2, 0}, {1, 0, 1}, {1, 2, 2}, {3, 2, 2}};
  for (const auto &C : Cases) {
    MenuPage = PageSound;
    Pages.BuildPage(false);
    MusicChoice = C.Choice, MusicTrack = C.Track;
    Click(1, false);
    EXPECT_EQ(MusicTrack, C.WantTrack) << int(C.Choice) << " " << int(C.Track);
    EXPECT_EQ(MenuPage, PageMain);
  }
}

// The start line of the main page and the game lines of the machine page
// start a new game in their modes.
TEST_F(OptionsTest, GamesStartFromTheMenus) {
  const uint8_t Disc = FindMachine(false);
  ChooseMachine(Disc);
  CompetitionOn = 1, CompetitionGame = 5;
  Show(PageMain);
  Click(1, false);
  EXPECT_EQ(MenuPage, PagePlay);
  EXPECT_EQ(GameState, GameStatePlay);
  EXPECT_EQ(CompetitionOn, 0);
  EXPECT_EQ(CompetitionGame, 0);

  struct {
    uint8_t Line, Page, State;
  } Cases[] = {{2, PagePlay, GameStatePlay},
               {17, PageLikelihoodSetup, GameStateLikelihood},
               {18, PageSimulation, GameStateSimulation},
               {19, PagePlay, GameStatePlay}};
  for (const auto &C : Cases) {
    GameState = GameStateMenus;
    MenuPage = PageMain;
    Show(PageMachine);
    Click(C.Line, false);
    SCOPED_TRACE(int(C.Line));
    EXPECT_EQ(MenuPage, C.Page);
    EXPECT_EQ(GameState, C.State);
    EXPECT_EQ(CompetitionOn, C.Line == 19 ? 1 : 0);
  }
  // The competition starts with 25 stakes and its intro.
  EXPECT_EQ(CompetitionIntro, 1);
  EXPECT_EQ(CompetitionRunning, 1);
  EXPECT_EQ(Machine.Credit, int32_t(Machine.Stake) * 25);
  EXPECT_EQ(Machine.DisplayedCredit, Machine.Credit);
  EXPECT_EQ(Machine.SpecialGames, 0);
  EXPECT_EQ(MenuLines[1].Text, " AT THE BEGINNING OF THIS GAME ");

  // Back from the likelihood and the simulation pages.
  GameState = GameStateMenus;
  Show(PageMachine);
  Click(17, false);
  Click(1, false);
  EXPECT_EQ(MenuPage, PageLikelihoodRun);
  EXPECT_EQ(Likelihood.Running, 1);
  Click(1, false);
  EXPECT_EQ(MenuPage, PageLikelihoodSetup);
  EXPECT_EQ(Likelihood.Running, 0);
  Click(7, false);
  EXPECT_EQ(MenuPage, PageMachine);
  EXPECT_EQ(GameState, GameStateMenus);

  Machine.Credit = Machine.DisplayedCredit = 4321;
  Game.MachineStateFile(false);
  Click(18, false);
  Machine.Credit = 99;
  Machine.ReelSpinning[0] = 1;
  Machine.PayingOut = 1;
  Click(1, false);
  EXPECT_EQ(MenuPage, PageMachine);
  EXPECT_EQ(GameState, GameStateMenus);
  EXPECT_EQ(Machine.Credit, 4321);
  EXPECT_EQ(Machine.ReelSpinning[0], 0);
  EXPECT_EQ(Machine.PayingOut, 0);
}

// The machine line goes through every demo machine and loads each.
TEST_F(OptionsTest, MachineLineSwitchesBetweenAllMachines) {
  Show(PageMachine);
  for (size_t k = 1; k <= Machines.size(); ++k) {
    Click(3, true);
    const size_t Want = k % Machines.size();
    EXPECT_EQ(MachineIndex, Want);
    EXPECT_EQ(MenuLines[3].Text, "MACHINE: " + MachineName());
    EXPECT_EQ(MenuLines[17].Kind, Machine.IsLeverMachine ? 3 : 1);
    EXPECT_EQ(MenuLines[19].Kind, Machine.IsLeverMachine ? 0 : 1);
    for (int r = 0; r < 3; ++r)
      if (Machine.ReelSymbols[r]) {
        EXPECT_LT(Machine.ReelPosition[r], Machine.ReelSymbols[r]);
      }
  }
}

// The info pages: the manual pages forward and back, the single page of
// the program info, and the info line of page 3.
TEST_F(OptionsTest, InfoPagesTurn) {
  Show(PageInfos);
  Click(3, false);
  ASSERT_EQ(MenuPage, PageManual);
  EXPECT_EQ(InfoPageId, PageManual);
  EXPECT_EQ(InfoPageNumber, 0);
  EXPECT_EQ(MenuLines[3].Kind, 2);
  int Count = 1;
  while (MenuLines[4].Kind == 1 && Count < 100) {
    Click(4, true);
    ++Count;
    EXPECT_EQ(InfoPageNumber, Count - 1);
    EXPECT_EQ(MenuLines[3].Kind, 1);
    EXPECT_NE(MenuLines[5].Text, "");
  }
  EXPECT_GE(Count, 8);
  // A full page shows all eight text lines.
  for (int i = 5; i <= 12; ++i)
    EXPECT_GE(MenuLines[i].Kind, 4) << i;
  Click(3, false);
  EXPECT_EQ(InfoPageNumber, Count - 2);
  EXPECT_EQ(MenuLines[4].Kind, 1);
  // A click on a disabled line changes nothing.
  InfoPageNumber = 0;
  Pages.BuildPage(false);
  Click(3, false);
  EXPECT_EQ(InfoPageNumber, 0);
  Click(2, false);
  EXPECT_EQ(MenuPage, PageInfos);
}

// The language page chooses a language with its lines.
TEST_F(OptionsTest, LanguagePage) {
  Show(PageLanguage);
  Click(2, false);
  EXPECT_EQ(Language, 1);
  EXPECT_EQ(MenuPage, PageMain);
  EXPECT_EQ(MenuLines[1].Text.compare(0, 7, "STARTE "), 0);
}

// YES on the quit page: the end at once, or the exit pictures with the
// music stopped whatever the sound switch says.
TEST_F(OptionsTest, QuitYes) {
  Show(PageQuit);
  EXPECT_EQ(Mouse.CursorColor, 0xCCFFFF00u);
  Click(2, false);
  EXPECT_EQ(ShutdownPending, 1);
  EXPECT_EQ(MenuPage, PageQuit);
  ShutdownPending = 0;
  ExitPictureCount = 2;
  SoundOn = false;
  MusicTrack = 2;
  FrameTick = 777;
  Click(2, false);
  EXPECT_EQ(ShutdownPending, 0);
  EXPECT_EQ(GameState, GameStateExitPictures);
  EXPECT_EQ(ExitPictureDue, 777u);
  EXPECT_EQ(MusicTrack, 0);
  Click(3, false);
  EXPECT_EQ(MenuPage, PageMain);
  EXPECT_EQ(Mouse.CursorColor, 0xCCFF00FFu);
}

// Settings chosen on the setup pages are written at shutdown and read
// again at the next start.
TEST_F(OptionsTest, SettingsSurviveARestart) {
  Show(PageGraphics);
  Click(4, false);
  Click(7, true);
  Click(8, true);
  Show(PageSound);
  Click(5, false);
  Click(3, true);
  Show(PageSystem);
  Click(3, true);
  LoadingStep = 101;
  M.SaveSettings();
  const int8_t G = Gamma;
  const uint8_t D = ObjectDetail, T = TextureQuality, V = MusicVolume, L = Language;
  const bool S = SoundOn;
  Gamma = 0, ObjectDetail = TextureQuality = 0, MusicVolume = 0, Language = 0, SoundOn = true;
  M.LoadStartupSettings();
  M.LoadSettings();
  EXPECT_EQ(Gamma, G);
  EXPECT_EQ(G, -1);
  EXPECT_EQ(ObjectDetail, D);
  EXPECT_EQ(D, 1);
  EXPECT_EQ(TextureQuality, T);
  EXPECT_EQ(MusicVolume, V);
  EXPECT_EQ(V, 28);
  EXPECT_EQ(SoundOn, S);
  EXPECT_FALSE(S);
  EXPECT_EQ(Language, L);
  EXPECT_EQ(L, 1);
}

} // namespace
