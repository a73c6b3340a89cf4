// The menu pages on the null back end over a copy of the generated data
// folder: an 800 x 600 engine with a device, the first font, the machine list
// and the menu, game and effects objects.
#pragma once
#include "engine/u_helperfunctions.h"
#include "frontend/frontend_fixture.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "platform/win/files.h"
#include "shell/core/u_CheckSystem.h"
#include "support/temp_dir.h"
#include <algorithm>
#include <filesystem>
#include <string>

namespace pagestest {

// Gives each test its own world: SetUp copies the generated data into a temporary folder, makes
// that the current folder, starts the engine and points the global menu, page, game, effects and
// check objects at members of the fixture. TearDown puts the old pointers back. Tests that write
// to the current folder therefore touch the copy, not the generated data.
class PagesFixture : public fronttest::EngineFixture {
protected:
  void SetUp() override {
    fronttest::EngineFixture::SetUp();
    const std::string Datas = platform::ExecutableDir() + "../DATAS";
    ASSERT_TRUE(std::filesystem::exists(Datas)) << "no generated data folder at " << Datas;
    // The existence check has to come first, because this copy throws when the source folder is
    // missing, while the assertion names the path.
    std::filesystem::copy(Datas, Dir.Path + "/DATAS", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(platform::SetCurrentDir(Dir.Path + "/DATAS"));
    StartEngine(800, 600, true);
    SavedMenu = Menu;
    Menu = &M;
    SavedPages = MenuText;
    MenuText = &Pages;
    SavedGame = MainGame;
    MainGame = &Game;
    SavedEffects = Effects;
    Effects = &Fx;
    SavedChecks = CheckSystem;
    CheckSystem = &Checks;
    ResetGlobals();
  }
  void TearDown() override {
    Menu = SavedMenu;
    MenuText = SavedPages;
    MainGame = SavedGame;
    Effects = SavedEffects;
    CheckSystem = SavedChecks;
    // These two globals point at the members Machines and Modes, which die with the fixture, so
    // they are cleared here.
    MachineList = nullptr;
    DisplayModes = nullptr;
    ReleaseTexture(BackgroundTexture);
    ReleaseTexture(NextBackgroundTexture);
    BackgroundName.clear();
    TransitionKind = 0;
    fronttest::EngineFixture::TearDown();
  }

  // Puts the globals the pages work with into one known state, whatever an earlier test left
  // there. It returns void because ASSERT_TRUE needs that; if the font fails to load, the settings
  // after it are not made.
  void ResetGlobals() {
    Machines.clear();
    Enc.ListFiles("Machines\\*.txt", Machines);
    std::sort(Machines.begin(), Machines.end(),
              [](const std::string &A, const std::string &B) { return UpperAscii(A) < UpperAscii(B); });
    // Sorting without regard to case makes a machine's index independent of the order in which the
    // folder is listed.
    MachineList = &Machines;
    MachineIndex = 0;
    Modes = {"1608000600", "3208000600", "3210240768", "9908000600"};
    DisplayModes = &Modes;
    DisplayModeIndex = 0;
    TStringList Fonts;
    ReadMenuList("FONTS.TXT", Fonts);
    FontCount = uint8_t(Fonts.size());
    ASSERT_TRUE(M.LoadFont(0));
    LanguageCount = 2, TracksPerLanguage = 2, DetailLevelCount = 2, TextureLevelCount = 2;
    MaxTextureWidth = 2048;
    Language = 0, ObjectDetail = 0, TextureQuality = 0, MusicChoice = 2, MusicTrack = 0, MusicVolume = 29;
    Gamma = 0;
    SoundDevicePresent = true, SoundOn = true;
    ShowHints = true, BackgroundTransitions = true;
    for (bool &E : KeyPressEdge)
      E = false;
    AntiAliasing = TAntiAliasingInfo{};
    MenuPage = PreviousMenuPage = 1;
    HoveredLine = 0, ClickedLineFont = 0;
    GameState = GameStateMenus;
    ExitPictureCount = 0, ExitPictureDue = 0, ShutdownPending = 0;
    InfoPageId = PageProgramInfo, InfoPageNumber = 0;
    CompetitionOn = CompetitionIntro = CompetitionRunning = 0;
    GameTitle = "ZUFALLSKISTE 2";
    Mouse = TMouseState{};
    TransitionKind = 0;
    FrameTick = 1000000;
    // MachineIndex is 0 by now, so the switch loads the first machine of the sorted list.
    Game.InitDefaults();
    Game.SwitchMachine();
  }

  // Machine Index of the list, loaded as the machine switch does.
  void ChooseMachine(uint8_t Index) {
    MachineIndex = Index;
    Game.SwitchMachine();
  }
  // Loads one machine after another until the kind matches, and leaves the match chosen and
  // loaded. Without a match the test is marked as failed, 0 is returned and the last machine tried
  // stays loaded.
  uint8_t FindMachine(bool Lever) {
    for (uint8_t i = 0; i < Machines.size(); ++i) {
      ChooseMachine(i);
      if (bool(Machine.IsLeverMachine) == Lever) return i;
    }
    ADD_FAILURE() << "no such machine";
    return 0;
  }
  // The name comes from reading the definition of the current MachineIndex again, so the call also
  // reloads the machine's values.
  std::string MachineName() {
    std::string Name;
    LoadMachineDefinition(Name);
    return Name;
  }

  // Builds page Page as a page change does.
  void Show(uint8_t Page) {
    // The old page must be noted before MenuPage is overwritten: Show(5) right after the reset
    // leaves PreviousMenuPage 1 and MenuPage 5.
    PreviousMenuPage = MenuPage;
    MenuPage = Page;
    Pages.BuildPage(true);
  }

  testsupport::TempDir Dir;
  TMenuText Pages;
  TMainGame Game;
  TEffects Fx;
  TCheckSystem Checks;
  TStringList Machines, Modes;

private:
  TMenu *SavedMenu = nullptr;
  TMenuPages *SavedPages = nullptr;
  TMainGame *SavedGame = nullptr;
  TEffects *SavedEffects = nullptr;
  TCheckSystem *SavedChecks = nullptr;
};

} // namespace pagestest
