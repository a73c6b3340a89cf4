/*
 * Turns the current MenuPage into menu lines: BuildPage clears the old lines, runs the builder of
 * the page, then picks the background and gives the lines their sounds and starting level. The
 * functions before it are lookups for texts, lists and display modes that the settings and
 * start-up code share. They answer a missing file or an index outside a list with an empty result
 * instead of an error.
 */
#include "frontend/u_MenuText.h"
#include <cstdio>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "frontend/kit/u_Menu.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

uint8_t InfoPageId = PageProgramInfo;
int32_t InfoPageNumber = 0;
uint8_t SavedTextureQuality = 0;

const char *LanguageText(const char *English, const char *German) {
  if (Language == 0) return English;
  if (Language == 1) return German;
  return "";
}

bool ReadMenuList(const std::string &Name, TStringList &List) {
  List.clear();
  if (!platform::FileExists(Name)) return false;
  try {
    TEncrypt E;
    E.LoadStringList(Name, 1, List, ScrambleBaseSeed, true);
  } catch (const EProgramError &Ex) {
    std::fprintf(stderr, "%s\n", Ex.what());
    // Drops whatever was read before the exception, so callers do not see half a list. Exceptions
    // of other types pass through.
    List.clear();
    return false;
  }
  return true;
}

std::string ListLine(const TStringList &List, int64_t Index) {
  if (Index < 0 || uint64_t(Index) >= List.size()) return "";
  return List[size_t(Index)];
}

std::string ChosenDisplayMode() {
  if (!DisplayModes || DisplayModeIndex >= DisplayModes->size()) return "";
  return (*DisplayModes)[DisplayModeIndex];
}

bool IsWindowModeCode(const std::string &Code) {
  return Code.size() >= 2 && Code[0] == '9' && Code[1] == '9';
}

const bool *AntiAliasingTable() {
  // With no valid chosen mode the code is empty, which counts as full screen.
  return IsWindowModeCode(ChosenDisplayMode()) ? AntiAliasing.Windowed : AntiAliasing.FullScreen;
}

void TMenuText::BuildPage(bool PageChanged) {
  if (PageChanged) Menu->ResetHint();
  Menu->ClearLines();
  switch (MenuPage) {
  case PageMain:
    BuildMainPage();
    break;
  case PageSetup:
    BuildSetupPage();
    break;
  case PageInfos:
    BuildInfosPage();
    break;
  case PageGraphics:
    BuildGraphicsPage();
    break;
  case PageSound:
    BuildSoundPage();
    break;
  case PageSystem:
    BuildSystemPage();
    break;
  case PageProgramInfo:
  case PageManual:
  case PageCredits:
    BuildInfoTextPage();
    break;
  case PageMachine:
    BuildMachinePage();
    break;
  case PagePlay:
    BuildPlayPage();
    break;
  case PageLikelihoodSetup:
    BuildLikelihoodSetupPage();
    break;
  case PageLikelihoodRun:
    BuildLikelihoodRunPage();
    break;
  case PageSimulation:
    BuildSimulationPage();
    break;
  case PageLanguage:
    BuildLanguagePage();
    break;
  case PageQuit:
    BuildQuitPage();
    break;
  default:
    break; // any other id: an empty page
  }
  SelectBackground();
  // Lines count from 1. Kinds other than 1 to 3 keep the sounds their builder gave them.
  for (int i = 1; i <= MenuLineCount && i <= MaxMenuLines; ++i) {
    TLine &L = MenuLines[i];
    if (L.Kind == 1) {
      L.HoverSound = 1, L.ClickSound = 2, L.LeaveSound = 0;
    } else if (L.Kind == 2) {
      L.HoverSound = 0, L.ClickSound = 3, L.LeaveSound = 0;
    } else if (L.Kind == 3) {
      L.HoverSound = L.ClickSound = L.LeaveSound = 0;
    }
  }
  for (int i = 1; i <= MenuLineCount && i <= MaxMenuLines; ++i) {
    TLine &L = MenuLines[i];
    // A style outside the six known ones takes its level from style 0.
    L.Level = float(LineStyles[L.Style < 6 ? L.Style : 0].MinLevel);
  }
  // The hint is built last, once the lines of the new page exist; a rebuild of the same page
  // leaves it alone.
  if (PageChanged) BuildHint();
}

std::string TMenuText::ValueText(uint8_t Id) {
  std::string S;
  GetValueText(Id, S);
  return S;
}
