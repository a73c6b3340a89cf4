// What a click on an option line does, by page and line.
#include "engine/qv_engine.h"
#include "engine/u_typedefs.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "game/u_MainGame.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <string>

namespace {

// A new game from the menus: the competition is off.
void ResetCompetition() {
  CompetitionOn = 0;
  CompetitionIntro = 0;
  CompetitionGame = 0;
  CompetitionCredit = 0;
}

} // namespace

// Runs the side effects of a click, so MenuPage must still be the page that holds the line.
// Options count from 1 and the stored settings from 0, hence the many Option - 1.
void TMenuText::ApplyOption(uint8_t Line) {
  if (Line < 1 || Line > MaxMenuLines) return;
  const uint8_t Option = MenuLines[Line].Option;
  switch (MenuPage) {
  case PageMain:
    if (Line == 1 || Line == 2) {
      ResetCompetition();
      MainGame->MachineStateFile(true);
      MainGame->NewSession();
      MainGame->LoadPresetFile();
      MainGame->ClearCompletedSeries();
      MainGame->UpdateWinPlanLamps(true);
    }
    break;
  case PageSetup:
    // Takes the starting values for the graphics page: the antialiasing choice begins at the level
    // in force, and the saved texture quality lets the back lines there tell whether it changed.
    AntiAliasing.Choice = AntiAliasing.Level;
    SavedTextureQuality = TextureQuality;
    break;
  case PageInfos:
    InfoPageNumber = 0;
    InfoPageId = MenuLines[Line].TargetPage;
    break;
  case PageGraphics:
    switch (Line) {
    case 1:
    case 2:
      Menu->ApplyDisplayMode(ChosenDisplayMode(), false);
      if (TextureQuality != SavedTextureQuality) MainGame->LoadMachineGraphics(true, false);
      break;
    case 3:
      DisplayModeIndex = uint16_t(Option - 1);
      break;
    case 4:
      // Inverse of the Gamma + 11 in BuildGraphicsPage: option 11 is gamma 0, and option 1 is
      // gamma -10 with a fade level of -180.
      Gamma = int8_t(int(Option) - 11);
      if (Engine) {
        Engine->FadeLevel = int32_t(Gamma) * 18;
        Engine->SetFadeLevel(int32_t(Gamma) * 18);
      }
      break;
    case 6:
      FontIndex = uint8_t(Option - 1);
      Menu->LoadFont(FontIndex);
      break;
    case 7:
      ObjectDetail = uint8_t(Option - 1);
      break;
    case 8:
      TextureQuality = uint8_t(Option - 1);
      break;
    case 10:
      StepAntiAliasing();
      break;
    default:
      break;
    }
    break;
  case PageSound:
    switch (Line) {
    case 1:
    case 2:
      ApplyMusicChoice();
      break;
    case 3:
      SoundOn = Option == 1;
      break;
    case 4:
      MusicChoice = MusicChoice == 0 ? 2 : 0;
      break;
    case 5:
      MusicVolume = uint8_t(Option - 1);
      if (MusicEngine) MusicEngine->SetOggVolume(int32_t(MusicVolume) * 2 + 2, 1);
      break;
    default:
      break;
    }
    break;
  case PageSystem:
    if (Line == 3)
      Language = uint8_t(Option - 1);
    else if (Line == 4)
      ShowHints = !ShowHints;
    break;
  case PageProgramInfo:
  case PageManual:
  case PageCredits:
    // The previous-page line is disabled on the first page, so the number
    // stays at 0 or above; the guard keeps it there whatever calls this.
    if (Line == 3 && InfoPageNumber > 0)
      --InfoPageNumber;
    else if (Line == 4)
      ++InfoPageNumber;
    break;
  case PageMachine:
    if (Line == 2 || Line == 17 || Line == 18 || Line == 19) {
      MainGame->NewSession();
      CompetitionOn = CompetitionIntro = 0;
      CompetitionGame = CompetitionPoints = 0;
      CompetitionCredit = 0;
      NewCompetitionHiscore = 0;
      // Comes after the resets, which would otherwise clear the CompetitionOn and CompetitionIntro
      // it sets.
      if (Line == 19) SetUpCompetition();
    } else if (Line == 3) {
      MachineIndex = uint8_t(Option - 1);
    }
    break;
  case PageLikelihoodSetup:
    if (Line == 7) GameState = GameStateMenus;
    break;
  case PageSimulation:
    if (Line == 1) {
      Machine.PendingSpecialGames = 0;
      for (int i = 0; i < 3; ++i)
        Machine.ReelSpinning[i] = 0; // reels 1 to 3
      for (uint8_t &S : Machine.ReelStoppable)
        S = 0;
      Machine.PayingOut = 0;
      MainGame->MachineStateFile(true);
      GameState = GameStateMenus;
      HoveredLine = 0;
    }
    break;
  case PageLanguage:
    if (Line >= 1 && Line <= MaxLanguages) Language = uint8_t(Line - 1);
    break;
  case PageQuit:
    if (Line == 2) {
      // With no exit pictures to show, shutdown is requested directly. Otherwise a due time of now
      // lets FrameExitPictures start the first picture without a wait.
      if (ExitPictureCount == 0) {
        ShutdownPending = 1;
      } else {
        ExitPictureDue = FrameTick;
        GameState = GameStateExitPictures;
        // The music stops whatever the sound switch says, and the playlist
        // does not start it again during the exit pictures.
        if (MusicEngine) MusicEngine->StopOgg(1);
        MusicTrack = 0;
      }
    }
    break;
  default:
    break;
  }
}

void TMenuText::SetUpCompetition() {
  for (uint8_t &L : Machine.SeriesLampLit)
    L = 0;
  for (uint8_t &L : Machine.WinPlanLampLit)
    L = 0;
  Machine.DisplayedSpecialGames = 0;
  Machine.SpecialGames = 0;
  CompetitionOn = 1;
  CompetitionRunning = 1;
  CompetitionIntro = 1;
  // The starting credit is 25 stakes: a stake of 40 gives 1000. The displayed credit gets the same
  // value, so the two agree from the start.
  Machine.DisplayedCredit = int32_t(Machine.Stake) * 25;
  Machine.Credit = Machine.DisplayedCredit;
  std::string Unused;
  MainGame->HiscoreFile(true, Unused);
}

// A left click steps up and any other call steps down through the levels marked in the table; 0 is
// off and 1 is skipped. With 2, 4 and 8 marked, up from 4 tries 5 to 7 and stops at 8; up from 8
// runs on to 16, finds it unmarked and gives 0.
void TMenuText::StepAntiAliasing() {
  const bool *T = AntiAliasingTable();
  uint8_t &C = AntiAliasing.Choice;
  if (C > 16) C = 16;
  if (Mouse.LeftClick) {
    ++C;
    // From the highest level the step goes to off.
    if (C > 16) {
      C = 0;
      return;
    }
    if (C == 1) C = 2;
    while (!T[C] && C < 16)
      ++C;
    if (!T[C]) C = 0;
    return;
  }
  // Down from off starts at 16 and searches for the highest marked level, 8 in the example above.
  // Down from 2 gives 1, which becomes off.
  C = C > 1 ? uint8_t(C - 1) : 16;
  if (C == 1) {
    C = 0;
    return;
  }
  while (!T[C] && C > 2)
    --C;
  if (!T[C]) C = 0;
}

void TMenuText::ApplyMusicChoice() {
  const uint8_t C = MusicChoice, T = MusicTrack;
  // Returns when the choice already holds: choice 1 accepts any running track, and choice 0 needs
  // none.
  if ((C >= 2 && T == C - 1) || (C == 1 && T != 0) || (C == 0 && T == 0)) return;
  if (!(C == 1 || C == T)) {
    if (T > 0 && MusicEngine) MusicEngine->StopOgg(1);
    MusicTrack = 0;
  }
  MusicTrack = C;
  if (MusicTrack > 0 && C != 1) Menu->PlayMusic(MusicTrack);
}
