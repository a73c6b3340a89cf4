// The page pictures and their transitions, and the hint texts of the
// hovered line.
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "game/u_MainGame.h"
#include "shell/variables/u_Variables.h"
#include <string>
#include <vector>

namespace {

// The picture of a menu page; empty for the game pages, whose wall picture
// the game starts itself.
std::string PagePicture(uint8_t Page) {
  switch (Page) {
  case PageMain:
    return "G-1.K7G";
  case PageSetup:
  case PageGraphics:
  case PageSound:
  case PageSystem:
    return "G-2.K7G";
  case PageMachine:
    return "G-49.K7G";
  case PageQuit:
    return "G-99.K7G";
  default:
    break;
  }
  // The empty name is a signal, not a failure: SelectBackground answers it with LoadWallPicture
  // instead of starting a transition.
  if (Page >= 50 && Page <= 70) return "";
  // Reached by pages with neither a case above nor a number in 50 to 70; a new menu page needs its
  // own case to get its own picture.
  return FallbackPicture;
}

// One hint: up to three lines in English and German.
struct THintText {
  // HintOf compares this with the page number after folding pages 10 to 12 into 10, so an entry
  // listed under 11 or 12 would not be found.
  uint8_t Page;
  uint8_t Line;
  // An entry may give fewer than three lines; aggregate initialisation leaves the rest null, and
  // HintOf skips nulls. Both languages need their own count right, since each array is read on its
  // own.
  const char *En[3];
  const char *De[3];
};

const char *const BackToMainEn = "BACK TO MAIN MENU";
// The literal is split after \xDC because a hex escape swallows all hex digits that follow, and
// the C of "CK" is one. Before letters such as H or S no split is needed.
const char *const BackToMainDe = "ZUR\xDC"
                                 "CK ZUM HAUPTMEN\xDC";
const char *const BackToSetupEn = "BACK TO SETUP MENU";
const char *const BackToSetupDe = "ZUR\xDC"
                                  "CK ZUM MEN\xDC"
                                  " EINSTELLUNGEN";

// Hints that do not name the program; pages 10 to 12 are listed as 10.
const THintText Hints[] = {
    {1,
     2,
     {"CHOOSE SLOTMACHINE AND GAMEMODE, START GAME"},
     {"AUTOMAT UND SPIELMODUS W\xC4HLEN, SPIEL STARTEN"}},
    {1, 3, {"SETUP GRAPHICS, SYSTEM- AND GAME-PARAMETERS"}, {"GRAFIK-, SYSTEM- UND SPIELEINSTELLUNGEN"}},
    {1, 4, {"INFOS, HISCORE, MANUAL"}, {"PROGRAMMINFOS, HISCORE, ANLEITUNG"}},
    {2, 1, {BackToMainEn}, {BackToMainDe}},
    {2,
     3,
     {"MODIFY GRAPHIC OPTIONS (E.G. RESOLUTION)"},
     {"EINSTELLUNGEN AN DER GRAFIKDARSTELLUNG VORNEHMEN"}},
    {2, 4, {"MODIFY SOUND OPTIONS (SOUND ON OR OFF)"}, {"EINSTELLUNGEN AN DER SOUNDWIEDERGABE VORNEHMEN"}},
    {2,
     5,
     {"MODIFY SYSTEM PARAMETERS (E.G. LANGUAGE)"},
     {"EINSTELLUNGEN AM SYSTEM (SPRACHWAHL ETC.) VORNEHMEN"}},
    {3, 1, {BackToMainEn}, {BackToMainDe}},
    {3,
     2,
     {"INFOS ABOUT THE PROGRAM (E.G. VERSION)"},
     {"INFOS \xDC"
      "BER PROGRAMMVERSION ETC."}},
    {3,
     3,
     {"A SHORT EXPLANATION OF THE RULES AND GAME MODES"},
     {"EINE KURZE ERKL\xC4RUNG DER REGELN UND SPIELMODI"}},
    {3, 4, {"THE TEAM WHICH HAS CREATED KORVAL"}, {"DAS TEAM, DAS KORVAL ERSCHAFFEN HAT"}},
    {6, 1, {BackToMainEn}, {BackToMainDe}},
    {6, 2, {BackToSetupEn}, {BackToSetupDe}},
    {6, 3, {"CHANGE SCREEN RESOLUTION"}, {"BILDSCHIRMAUFL\xD6SUNG \xC4NDERN"}},
    {6,
     4,
     {"CHANGE GAMMA VALUE (BRIGHTNESS)", "LEFT MOUSEBUTTON DARKER - RIGHT MOUSEBUTTON BRIGHTER"},
     {"GAMMAWERT (HELLIGKEIT) \xC4NDERN", "LINKE MAUSTASTE DUNKLER - RECHTE MAUSTASTE HELLER"}},
    {6,
     7,
     {"DETAIL-WELTH OF THE OBJECTS.", "BE CAREFUL: THE MORE ELABORATE, THE SLOWER",
      "THE PC WILL BECOME. CHOOSE LOW ON SLOW PCS!"},
     {"DETAILST\xC4RKE DER OBJEKTE.", "HINWEIS: JE DETAILLIERTER DIE OBJEKTE, DESTO LANGSAMER",
      "WIRD DER PC. W\xC4HLEN SIE NIEDRIG AUF LANGSAMEN SYSTEMEN!"}},
    {6,
     8,
     {"QUALITY OF THE TEXTURES.", "IF YOU HAVE PROBLEM WITH THE HIGH-QUALITY",
      "TEXTURES YOU SHOULD CHOOSE THE LOW ONES!"},
     {"AUFL\xD6SUNG DER TEXTUREN.", "SOLLTEN SIE PROBLEME MIT DEN HOCHAUFL\xD6SENDEN TEXTUREN",
      "HABEN, W\xC4HLEN SIE BITTE DIE NIEDRIGE AUFL\xD6SUNG!"}},
    {6,
     10,
     {"CHANGE THE ANTI ALIASING QUALITY", "THE HIGHER THE VALUE, THE BETTER THE EDGE SMOOTHING WILL BECOME,",
      "BUT THE THE PC BECOMES SLOWER. DEACTIVATE ON OLDER SYSTEMS!"},
     {"ANTI-ALIASING QUALIT\xC4T EINSTELLEN.",
      "JE H\xD6HER DER WERT, DESTO BESSER WERDEN DIE KANTEN GEGL\xC4TTET,",
      "ABER DESTO LANGSAMER WIRD DER PC. AUF \xC4LTEREN SYSTEMEN DEAKTIVIEREN!"}},
    {7, 1, {BackToMainEn}, {BackToMainDe}},
    {7, 2, {BackToSetupEn}, {BackToSetupDe}},
    {7, 3, {"TURN SOUNDEFFECTS ON / OFF"}, {"SOUNDEFFEKTE EIN- / AUSSCHALTEN"}},
    {7, 4, {"TURN BACKGROUND SOUNDS ON / OFF"}, {"HINTERGRUNDGER\xC4USCHE EIN- / AUSSCHALTEN"}},
    {7, 5, {"SET VOLUME OF BACKGROUND SOUNDS"}, {"LAUTST\xC4RKE DER HINTERGRUNDGER\xC4USCHE EINSTELLEN"}},
    {8, 1, {BackToMainEn}, {BackToMainDe}},
    {8, 2, {BackToSetupEn}, {BackToSetupDe}},
    {8, 3, {"CHANGE LANGUAGE"}, {"SPRACHE \xC4NDERN"}},
    {8, 4, {"ENABLE / DISABLE THIS HINT TEXTS"}, {"DIESE HILFETEXTE EIN- / AUSSCHALTEN"}},
    {10, 1, {BackToMainEn}, {BackToMainDe}},
    {10,
     2,
     {"BACK TO INFO MENU"},
     {"ZUR\xDC"
      "CK ZUM MEN\xDC"
      " INFOS"}},
    {10, 3, {"PREVIOUS PAGE"}, {"VORHERIGE SEITE"}},
    {10,
     4,
     {"NEXT PAGE"},
     {"N\xC4"
      "CHSTE SEITE"}},
    {49, 1, {BackToMainEn}, {BackToMainDe}},
    {49, 2, {"START PLAYING ACTUAL SLOTMACHINE"}, {"SPIEL MIT AUSGEW\xC4HLTEM AUTOMATEN STARTEN"}},
    {49, 3, {"CHANGE SLOTMACHINE"}, {"AUTOMAT WECHSELN"}},
    {49, 17, {"CALCULATE CHANCE OF WINNING"}, {"BERECHNUNG DER GEWINNCHANCEN"}},
    {49, 18, {"FAST SIMULATION OF 1000 GAMES"}, {"SCHNELLE SIMULATION VON 1000 SPIELEN"}},
    {49, 19, {"START COMPETITION"}, {"TURNIER STARTEN"}},
};

// The hint lines of line Line of page Page in the current language (empty
// when the line has none).
std::vector<std::string> HintOf(uint8_t Page, uint8_t Line) {
  std::vector<std::string> Out;
  // The table holds two languages, 0 for English and 1 for German. A higher number gets no hint
  // rather than a wrong one.
  if (Language > 1) return Out;
  const bool En = Language == 0;
  if (Page == PageMain && Line == 1) {
    Out.push_back(En ? "START " + GameTitle + " WITH THE LAST SETUP"
                     : GameTitle + " MIT DER LETZTEN EINSTELLUNG STARTEN");
    return Out;
  }
  if (Page == PageMain && Line == 5) {
    Out.push_back(En ? "QUIT " + GameTitle + " AND EXIT TO WINDOWS"
                     : GameTitle + " VERLASSEN UND ZUR\xDC"
                                   "CK ZU WINDOWS");
    return Out;
  }
  // The wording depends on the machine loaded at the moment of the call, so this line is also
  // decided before the table search.
  if (Page == PageMachine && Line == 20) {
    if (Machine.IsLeverMachine)
      Out.push_back(En ? "HISCORE (MONEY / DATE)" : "HISCORE (GELD / DATUM)");
    else
      Out.push_back(En ? "HISCORE OF COMPETITION (POINTS / DATE)" : "HISCORE DES TURNIERS (PUNKTE / DATUM)");
    return Out;
  }
  const uint8_t Listed = Page >= PageProgramInfo && Page <= PageCredits ? PageProgramInfo : Page;
  // The first entry that matches ends the search, so a second entry for the same page and line
  // would have no effect.
  for (const THintText &H : Hints) {
    if (H.Page != Listed || H.Line != Line) continue;
    for (const char *S : En ? H.En : H.De)
      if (S) Out.push_back(S);
    break;
  }
  return Out;
}

} // namespace

// Picks the picture for MenuPage and starts its transition, but just after an Escape press, on
// leaving a page numbered 50 or more, or with a line hovered while BackgroundTransitions is on.
// Otherwise the picture stays as it is.
void TMenuText::SelectBackground() {
  const bool FromUser =
      KeyPressEdge[1] || PreviousMenuPage >= 50 || (BackgroundTransitions && HoveredLine != 0);
  if (!FromUser || !Effects) return;
  const bool Changed = PreviousMenuPage != MenuPage;
  // A transition already running is left to finish; nothing new is started over it.
  if (TransitionKind == 0) {
    const std::string Picture = PagePicture(MenuPage);
    if (Picture.empty()) {
      if (MainGame) MainGame->LoadWallPicture();
    } else {
      Effects->StartTransition(Picture, TransitionSetup.PageKind, TransitionSetup.PageDuration, 0, Changed);
    }
  }
  // TransitionKind is tested again because the step above may have started a page transition. In
  // that case FrameMenu starts this fade itself, once Effects->Render has brought TransitionKind
  // back to 0.
  if (TransitionKind == 0 && TransitionSetup.FadeKind != 0 && ClickedLineFont == 0)
    Effects->StartTransition("X", TransitionSetup.FadeKind, TransitionSetup.FadeDuration, 0, Changed);
}

// Copies the hint of the hovered line into HintBox and then places the box. The placement runs
// even when no line is hovered.
void TMenuText::BuildHint() {
  for (int i = 1; i <= MenuLineCount && i <= MaxMenuLines; ++i) {
    if (!MenuLines[i].Hovered) continue;
    const std::vector<std::string> Lines = HintOf(MenuPage, uint8_t(i));
    // Hints sit at the bottom of the box: one line goes to entry 3, two go to 2 and 3, three fill
    // 1 to 3. With no lines First is 4 and the loop below does not run, so entry 4 is never
    // touched. HintOf must therefore not return more than three lines.
    const size_t First = 4 - Lines.size();
    for (size_t k = 0; k < Lines.size(); ++k)
      HintBox.Text[First + k] = Lines[k];
  }
  // Placed after the texts are written, since placing works on the text in the box.
  Menu->PlaceHintLines("1-2,2-2,3-2,");
}
