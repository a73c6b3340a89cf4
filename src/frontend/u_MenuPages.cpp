// The page builders of TMenuText::BuildPage: texts first (they are
// measured by the placement), then the layout strings, then options and
// the page's own settings.
#include "engine/u_random.h"
#include "engine/u_helperfunctions.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuFont.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "game/u_MainGame.h"
#include "shell/variables/u_Variables.h"
#include <cmath>
#include <string>

namespace {

// Used to turn the reel angles of the machine page from degrees into radians.
constexpr double Pi = 3.14159265358979323846;

// Whether this language has built-in words (English and German).
bool HasTexts() { return Language <= 1; }

// Line indexes the array unchecked, so it must lie in 1 to 25.
void Text(int Line, const std::string &S) { MenuLines[Line].Text = S; }

// Applies the three layout strings of a page in a fixed order. The texts must already be set,
// because PlaceLines measures them. The results are dropped: a bad item ends its own string, and
// the next string is still applied. A line may appear in Place alone and get its row and behaviour
// later, as the optional lines do.
void Lay(const std::string &Place, const std::string &Rows, const std::string &Behavior) {
  Menu->PlaceLines(Place);
  Menu->SetLineRows(Rows);
  Menu->SetLineBehavior(Behavior);
}

// The option of a line, held within 1..OptionCount (values from the
// settings file may lie outside).
void SetOption(int Line, int64_t Value) {
  TLine &L = MenuLines[Line];
  // The upper bound is applied first and the lower one last, so a line with OptionCount 0 ends at
  // option 1. With a count of 21, a value of 26 becomes 21 and a value of -3 becomes 1.
  // OptionCount must be set before the call.
  if (Value > L.OptionCount) Value = L.OptionCount;
  if (Value < 1) Value = 1;
  L.Option = uint8_t(Value);
}

// Disabled, where the line was laid out at all.
void Disable(int Line) {
  TLine &L = MenuLines[Line];
  if (L.Kind == 0) return;
  L.Kind = 2;
  L.Style = 2;
}

// A list that has not been created counts as no machines, so callers need no null check.
size_t MachineCount() { return MachineList ? MachineList->size() : 0; }

// " /C: " and the number of preset script lines after the first four.
std::string PresetSuffix() {
  if (!Machine.PresetActive) return "";
  // The size is made signed before 4 is taken off: 12 script lines give " /C: 8", and 3 would give
  // -1 instead of a huge unsigned number.
  return " /C: " + std::to_string(int64_t(Machine.PresetScript.size()) - 4);
}

const char *BackToMainEn = "BACK TO MAIN MENU";
const char *BackToMainDe = "ZUR\xDC"
                           "CK ZUM HAUPTMEN\xDC";

} // namespace

void TMenuText::BuildMainPage() {
  MainGame->LoadPresetFile();
  if (HasTexts()) {
    Text(1, std::string(LanguageText("START ", "STARTE ")) + "\"" + ValueText(ValueMachineName) + "\"" +
                PresetSuffix());
    Text(2, LanguageText("CHOOSE SLOTMACHINE", "SPIELAUTOMAT W\xC4HLEN"));
    Text(3, LanguageText("SETUP", "EINSTELLUNGEN"));
    Text(4, "INFOS");
    Text(5, LanguageText("EXIT TO WINDOWS", "ZUR\xDC"
                                            "CK ZU WINDOWS"));
  }
  Lay("1-01,2-01,3-01,4-01,5-01,", "1200,2260,3320,4380,5440,",
      "011-A0150,021-A0149,031-A0102,041-A0103,051-A0199,");
  Menu->SetWrapLines("1,2,");
  // The quit page sets another cursor colour, so the main page has to set its own again when the
  // user comes back.
  Mouse.CursorColor = 0xCCFF00FFu;
}

void TMenuText::BuildSetupPage() {
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(3, LanguageText("SETUP GRAPHICS", "GRAFIK-EINSTELLUNGEN"));
    Text(4, LanguageText("SETUP SOUND", "SOUND-EINSTELLUNGEN"));
    Text(5, LanguageText("SETUP SYSTEM", "SYSTEM-EINSTELLUNGEN"));
  }
  Lay("1-01,3-01,4-01,5-01,", "1080,3240,4300,5360,", "011-A0101,020-A0000,031-A0106,041-A0107,051-A0108,");
}

void TMenuText::BuildInfosPage() {
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("PROGRAM-INFOS", "PROGRAMMINFOS"));
    Text(3, LanguageText("MANUAL", "ANLEITUNG"));
    Text(4, "CREDITS");
  }
  Lay("1-01,2-01,3-01,4-01,", "1080,2240,3300,4360,", "011-A0101,021-A0110,031-A0111,041-A0112,");
}

void TMenuText::BuildGraphicsPage() {
  // With a single font there is nothing to choose, so the line is left out. The three flags guard
  // both the text and the layout of their lines and must be used in both places.
  const bool ShowFont = FontCount > 1;
  const bool ShowDetails = DetailLevelCount > 0;
  const bool ShowTextures = TextureLevelCount > 0 && MaxTextureWidth > 512;
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
    Text(3, LanguageText("SCREEN: ", "BILDSCHIRM: ") + ValueText(ValueScreen));
    Text(4, LanguageText("GAMMA-VALUE: ", "GAMMA-WERT: ") + std::to_string(int(Gamma)));
    if (ShowFont) Text(6, "FONT: " + ValueText(ValueFont));
    if (ShowDetails) Text(7, LanguageText("OBJECT-DETAILS: ", "OBJEKT-DETAILS: ") + ValueText(ValueDetails));
    if (ShowTextures)
      Text(8,
           LanguageText("QUAIULTY OF TEXTURES: ", "QUALIT\xC4T DER TEXTUREN: ") + ValueText(ValueTextures));
    Text(10, LanguageText("ANTI ALIASING: ", "ANTI-ALIASING: ") + ValueText(ValueAntiAliasing));
  }
  Lay("1-01,2-01,3-11,4-11,6-11,7-11,8-11,9-11,10-11,", "1080,2450,3170,4210,5250,",
      "011-A0101,021-A0102,031-A0006,041-A2106,");
  Menu->SetWrapLines("5,8,");

  // Counts the optional lines shown so far, so that they close up without gaps: the first shown
  // gets row 290, the second 330, the third 370, whichever lines they are.
  int n = 0;
  // Builds the row item from the line number and the row, for example "6" and "290" to "6290,".
  // The behaviour string carries an option count of 00, so the real count is stored after it, and
  // SetOption comes last because it clamps to that count.
  auto Optional = [&n](int Line, const char *Behavior, uint8_t Count, int64_t Option) {
    ++n;
    Menu->SetLineRows(std::to_string(Line) + std::to_string(250 + 40 * n) + ",");
    Menu->SetLineBehavior(Behavior);
    MenuLines[Line].OptionCount = Count;
    SetOption(Line, Option);
  };
  // The stored indices start at 0 and options at 1, hence the added 1 here and in the two calls
  // below.
  if (ShowFont) Optional(6, "061-A0006,", FontCount, int64_t(FontIndex) + 1);
  if (ShowDetails) Optional(7, "071-A0006,", DetailLevelCount, int64_t(ObjectDetail) + 1);
  if (ShowTextures) Optional(8, "081-A0006,", TextureLevelCount, int64_t(TextureQuality) + 1);

  // The anti-aliasing line takes the next free row: 290 when no optional line is shown, 410 when
  // all three are.
  Menu->SetLineRows("10" + std::to_string(250 + 40 * (n + 1)) + ",");
  // Entry 1 of the table decides whether there is a choice at all. Without it the line gets kind
  // 2, the kind Disable uses, and AntiAliasingText shows the setting as off.
  Menu->SetLineBehavior(AntiAliasingTable()[1] ? "101-A0106," : "102-A0000,");

  MenuLines[3].Wrap = true;
  // The count has to fit a byte. A null mode list gives 0, and SetOption then settles on option 1.
  MenuLines[3].OptionCount = ClampByte(int64_t(DisplayModes ? DisplayModes->size() : 0));
  SetOption(3, int64_t(DisplayModeIndex) + 1);
  SetOption(4, int64_t(Gamma) + 11);
}

void TMenuText::BuildSoundPage() {
  const bool Tracks = TracksPerLanguage > 0;
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
    Text(3, "SOUND: " + ValueText(ValueSound));
    if (Tracks) {
      Text(4, LanguageText("BACKGROUND SOUND: ", "HINTERGRUND: ") + ValueText(ValueMusic));
      Text(5, LanguageText("VOLUME BACKGROUND: ", "LAUTST\xC4RKE HINTERGRUND: ") +
                  std::to_string(int(MusicVolume) * 2 + 2));
    }
  }
  MenuLines[4].Wrap = true;
  Lay("1-01,2-01,3-11,4-11,5-11,", "1080,2480,3200,", "011-A0101,021-A0102,031-A0207,");
  if (Tracks) {
    Menu->SetLineRows("4240,5280,");
    Menu->SetLineBehavior("041-A0007,051-A5007,");
    // Choice 0 is off and the tracks start at choice 2, so the highest choice is TracksPerLanguage
    // + 1 and its option one more. Five tracks give choices up to 6 and seven options. MusicText
    // moves choice 1 to 2.
    MenuLines[4].OptionCount = ClampByte(int64_t(TracksPerLanguage) + 2);
    SetOption(4, int64_t(MusicChoice) + 1);
  }
  SetOption(3, SoundOn ? 1 : 2);
  SetOption(5, int64_t(MusicVolume) + 1);
  // Has to come after the behaviour strings, which set the kind of the lines and would enable them
  // again.
  if (!SoundDevicePresent) {
    Disable(3);
    Disable(4);
    Disable(5);
  }
  Menu->SetWrapLines("3,4,");
}

void TMenuText::BuildSystemPage() {
  // The same limit bounds the list in WriteLanguageLines, so both pages offer the same range.
  const uint8_t Languages = LanguageCount > MaxLanguages ? MaxLanguages : LanguageCount;
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
    if (Languages > 1) Text(3, LanguageText("LANGUAGE: ", "SPRACHE: ") + ValueText(ValueLanguage));
    Text(4, ShowHints ? LanguageText("SHOW HINTS: ON", "HILFETEXTE: AN")
                      : LanguageText("SHOW HINTS: OFF", "HILFETEXTE: AUS"));
  }
  Lay("1-01,2-01,3-11,4-11,", "1080,2480,4240,", "011-A0101,021-A0102,041-A0108,");
  if (Languages > 1) {
    Menu->SetLineRows("3200,");
    // The count is written as one digit after a fixed 0: three languages give "031-A0308,". The
    // limit must stay below 10, or the item would grow by a character and break its fixed-width
    // fields.
    Menu->SetLineBehavior("031-A0" + std::to_string(Languages) + "08,");
    SetOption(3, int64_t(Language) + 1);
  }
  Menu->SetWrapLines("3,4,");
}

void TMenuText::BuildInfoTextPage() {
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
    Text(3, LanguageText("< PAGE", "< SEITE"));
    Text(4, LanguageText("PAGE >", "SEITE >"));
  }
  // The page number fills a two-digit field, which fits pages 10 to 12. Both paging lines thus
  // lead to the page already open.
  const std::string Page = std::to_string(MenuPage);
  Lay("1-01,2-11,3D11,4d11,", "1080,2480,3480,4480,",
      "011-A0101,021-A0103,031-A01" + Page + ",041-A01" + Page + ",");
  std::string Unused;
  GetValueText(ValueInfoPage, Unused);
}

void TMenuText::BuildMachinePage() {
  if (HoveredLine == 3) MainGame->LoadPresetFile();
  if (HasTexts()) {
    Text(1, LanguageText(BackToMainEn, BackToMainDe));
    Text(2, LanguageText("START GAME", "SPIEL STARTEN"));
    Text(3, LanguageText("MACHINE: ", "AUTOMAT: ") + ValueText(ValueMachineName));
    Text(17, LanguageText("CALCULATIONS OF LIKELIHOOD", "WAHRSCHEINLICHKEITSBERECHNUNGEN"));
    Text(18, LanguageText("SIMULATION OF 1000 GAMES", "SIMULATION VON 1000 SPIELEN"));
    Text(19, LanguageText("START COMPETITION", "TURNIER STARTEN"));
    Text(20, ValueText(ValueHiscore));
    // Added in its own statement, after ValueText has fetched the machine name and with it run
    // LoadMachineDefinition.
    MenuLines[3].Text += PresetSuffix();
  }
  if (Machine.IsLeverMachine) {
    for (int i = 17; i <= 19; ++i)
      MenuLines[i].Text.clear();
    Lay("2-01,20-21,", "2500,20545,", "021-A0150,203-A0000,");
    Lay("17-00,18-00,", "17174,18211,", "173-A0000,183-A0000,");
  } else {
    Lay("2-01,17-11,18-11,19-01,20-21,", "2520,17174,18211,19435,20480,",
        "021-A0150,171-A0151,181-A0155,191-A0150,203-A0000,");
  }
  Lay("1-01,3-11,4-20,5-20,6-20,7-20,8-20,9-20,10-20,11-20,12-20,",
      "1040,4255,5274,6293,7312,8331,9350,10369,11388,12407,",
      "011-A0101,043-A0000,053-A0000,063-A0000,073-A0000,083-A0000,093-A0000,103-A0000,113-A0000,123-A0000,");
  Menu->SetLineRows("3137,");
  // With one machine or none there is nothing to switch to, so the line becomes kind 2.
  Menu->SetLineBehavior(MachineCount() > 1 ? "031-A0049," : "032-A0000,");
  MenuLines[3].OptionCount = ClampByte(int64_t(MachineCount()));
  MenuLines[3].Wrap = true;
  SetOption(3, int64_t(MachineIndex) + 1);

  // Reels 1 to 3 are entries 0 to 2.
  for (int i = 0; i < 3; ++i) {
    Machine.ReelPosition[i] = uint8_t(Random(Machine.ReelSymbols[i]));
    // Derived from the position just drawn, so that position and angle agree: position 5 with a
    // step of 18 degrees gives 90 degrees, stored as about 1.571.
    Machine.ReelAngle[i] = float(double(Machine.ReelPosition[i]) * double(Machine.ReelStep[i]) * Pi / 180.0);
  }

  // Graphics, sounds and state are loaded here just for a change made on the selector line; a page
  // built with another line hovered skips them.
  if (HoveredLine == 3) {
    MainGame->LoadMachineGraphics(true, true);
    MainGame->LoadMachineSounds();
    MainGame->MachineStateFile(true);
    MainGame->ClearCompletedSeries();
    MainGame->UpdateWinPlanLamps(true);
  }
}

// Chooses one of four layouts, tested in this order: competition introduction, running
// competition, lever machine, other machine. Each of the first three returns, so the help lines at
// the end belong to the last case.
void TMenuText::BuildPlayPage() {
  GameState = GameStatePlay;
  if (CompetitionOn && CompetitionIntro) {
    MainGame->ApplySavedCamera();
    if (HasTexts()) {
      static const char *const En[9] = {
          " AT THE BEGINNING OF THIS GAME ",  " YOU WILL HAVE A SPECIAL AMOUNT",
          " OF MONEY WHICH IS ALREADY IN",    " THE SLOTMACHINE. YOU CANNOT THROW",
          " IN ANY MONEY! TRY TO WIN AS ",    " MUCH MONEY AS POSSIBLE TO",
          " INCREASE YOUR SCORE. IF YOU PAY", " OUT THE MONEY THE GAME ENDS.",
          " >> PRESS SPACE TO START GAME <<"};
      // In the last string \x43 spells the letter C, which keeps it from being read as a further
      // digit of \xDC.
      static const char *const De[9] = {" ZU BEGINN DES SPIELS BEFINDET SICH",
                                        " BEREITS EIN BESTIMMTER GELDBETRAG",
                                        " IM SPIELAUTOMATEN. SIE K\xD6NNEN KEIN",
                                        " WEITERES GELD MEHR EINWERFEN!",
                                        " VERSUCHEN SIE, SOVIEL GELD WIE",
                                        " M\xD6GLICH ZU GEWINNEN, UM IHRE PUNKE",
                                        " ZU ERH\xD6HEN. SOBALD SIE SICH DAS GELD",
                                        " AUSBEZAHLEN LASSEN, ENDET DAS SPIEL.",
                                        " >> DR\xDC\x43KEN SIE NUN DIE LEERTASTE <<"};
      for (int i = 0; i < 9; ++i)
        Text(i + 1, LanguageText(En[i], De[i]));
    }
    Lay("1A20,2A20,3A20,4A20,5A20,6A20,7A20,8A20,9A20,", "1010,2030,3050,4070,5090,6110,7130,8150,9180,",
        "013-A0000,023-A0000,033-A0000,043-A0000,053-A0000,063-A0000,073-A0000,083-A0000,093-A0000,");
    return;
  }
  if (CompetitionOn) {
    // The blanks give the placement a text of 31 characters to measure before there is anything to
    // show.
    for (int i = 1; i <= 3; ++i)
      Text(i, std::string(31, ' '));
    Lay("1A20,2A20,3A20,", "1010,2030,3050,", "013-A0000,023-A0000,033-A0000,");
    return;
  }
  if (Machine.IsLeverMachine) {
    MainGame->ApplySavedCamera();
    // The bet must be current before the test below: the help lines are left out only when a
    // credit display shows more than the bet. A credit equal to the bet still brings them up.
    Machine.Bet = BetOfStep(Machine.BetStep, Machine.HasCreditDisplay != 0);
    MainGame->UpdateStatistics();
    if (!(Machine.HasCreditDisplay && Machine.DisplayedCredit > Machine.Bet)) MainGame->ShowLeverHelpLines();
    return;
  }
  MainGame->ApplySavedCamera();
  if (HasTexts()) {
    Text(1, LanguageText("F1-F5: THROW MONEY IN", "F1-F5: GELD EINWERFEN"));
    Text(2, LanguageText("SPACE: PRESS START / STOP BUTTONS", "SPACE: START / STOP-TASTEN DR\xDC"
                                                              "CKEN"));
    Text(3, LanguageText("F12: PAY OUT MONEY", "F12: GELD AUSBEZAHLEN"));
    Text(4, LanguageText("CURSORKEYS: ROTATE CAMERA", "CURSORTASTEN: KAMERA ROTIEREN"));
    Text(5, LanguageText("PAGE UP / DOWN: ZOOM CAMERA", "BILD HOCH / RUNTER: KAMERA ZOOMEN"));
    Text(6, LanguageText("F9: RESET CAMERA", "F9: KAMERA ZUR\xDC"
                                             "CKSETZEN"));
    Text(7, LanguageText("ESC: RETURN TO MAIN MENU", "ESC: ZUR\xDC"
                                                     "CK ZUM MEN\xDC"));
  }
  Lay("1-10,2-10,3-10,4-10,5-10,6-10,7-10,", "1360,2390,3420,4450,5480,6510,7540,",
      "013-A0000,023-A0000,033-A0000,043-A0000,053-A0000,063-A0000,073-A0000,");
}

void TMenuText::BuildLikelihoodSetupPage() {
  // Tests the old state, so it must stay ahead of the assignment below. Coming back from the run
  // page, which leaves GameState alone, keeps the camera where the user put it.
  if (GameState != GameStateLikelihood) MainGame->ApplySavedCamera();
  GameState = GameStateLikelihood;
  Likelihood.Running = 0;
  if (HasTexts()) {
    Text(1, LanguageText("START CALCULATIONS", "BERECHNUNGEN STARTEN"));
    Text(2, LanguageText("CLICK ONTO THE DISKS / CYLINDERS", "KLICKEN SIE MIT DER MAUSTASTE AUF DIE"));
    Text(3, LanguageText("TO CHANGE THEIR POSITIONS.", "SCHEIBEN / WALZEN, UM DEREN STELLUNG"));
    // The German sentence needs three lines and the English one two, so this line is empty in
    // English.
    Text(4, LanguageText("", "ZU VER\xC4NDERN."));
    Text(5, LanguageText("MOMENTARY PROFIT:", "MOMENTANER GEWINN:"));
    // Filler of 13 characters that gives the placement a width to measure.
    Text(6, "XXXXXX-XX-XXX");
    Text(7, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
  }
  Lay("1-10,2-20,3-20,4-20,5-20,6-20,7-10,", "1460,2300,3325,4350,5375,6400,7500,",
      "011-A0152,023-A0000,033-A0000,043-A0000,053-A0000,063-A0000,071-A0149,");
  MainGame->EvaluateWin(false);
}

void TMenuText::BuildLikelihoodRunPage() {
  Likelihood.Running = 1;
  // Each build of this page starts from zero. START CALCULATIONS on the setup page and RESTART
  // CALCULATIONS here both lead to page 52.
  for (uint32_t &T : Likelihood.Trials)
    T = 0;
  Likelihood.TrialCode = Likelihood.TrialProfit = Likelihood.RunsDone = 0;
  if (HasTexts()) {
    // Widens each result label by 14 characters, so that the placement measures room beyond the
    // label itself.
    const std::string Blanks(14, ' ');
    Text(1, LanguageText("STOP CALCULATIONS", "BERECHNUNGEN BEENDEN"));
    Text(2, LanguageText("CALCULATIONS IN PROGRESS...", "BERECHNUNGEN IM GANGE..."));
    for (int k = 3; k <= 12; ++k)
      Text(k, LanguageText("RESULT ", "ERGEBNIS ") + std::to_string(k - 2) + ":" + Blanks);
    Text(13, LanguageText("RESULT ALL IN ONE:", "ERGEBNIS GESAMT:") + Blanks);
    Text(14, LanguageText("RESTART CALCULATIONS", "BERECHNUNGEN NEU STARTEN"));
  }
  Lay("1-10,2-11,3-21,4-21,5-21,6-21,7-21,8-21,9-21,10-21,11-21,12-21,13-11,14-10,",
      "1550,2080,3140,4160,5180,6200,7220,8240,9260,10280,11300,12320,13360,14510,",
      "011-A0151,023-A0000,033-A0000,043-A0000,053-A0000,063-A0000,073-A0000,083-A0000,093-A0000,103-A0000,"
      "113-A0000,123-A0000,133-A0000,141-A0152,");
}

void TMenuText::BuildSimulationPage() {
  GameState = GameStateSimulation;
  MainGame->ApplySavedCamera();
  // Balance and game count are cleared to match the zeros written into the texts below, whose
  // trailing blanks again reserve width.
  SimBalance = 0;
  SimGames = 0;
  if (HasTexts()) {
    Text(1, LanguageText("BACK", "ZUR\xDC"
                                 "CK"));
    Text(3, LanguageText("GAME NO: 0     ", "SPIEL NR: 0     "));
    Text(4, LanguageText("WON MONEY: 0            ", "GEWONNENES GELD: 0            "));
  }
  Lay("1-01,2-10,3-11,4-11,", "1520,2020,3200,4240,", "011-A0149,021-A0000,033-A0000,043-A0000,");
}

void TMenuText::BuildLanguagePage() {
  Text(10, "CHOOSE LANGUAGE / W\xC4HLE SPRACHE:");
  Lay("10-11,", "10030,", "103-A0141,");
  std::string Unused;
  // Called for its effect: WriteLanguageLines writes and lays out the language lines, and the
  // string stays empty.
  GetValueText(ValueLanguageLines, Unused);
}

void TMenuText::BuildQuitPage() {
  if (HasTexts()) {
    Text(1, LanguageText("ARE YOU SURE?", "SIND SIE SICHER?"));
    Text(2, LanguageText("YES", "JA"));
    Text(3, LanguageText("NO", "NEIN"));
  }
  // YES leads to page 00 and NO back to the main page, 01; the question itself has kind 3 and no
  // target.
  Lay("1-01,2D11,3d11,", "1320,2380,3380,", "013-A0000,021-A0100,031-A0101,");
  Mouse.CursorColor = 0xCCFFFF00u;
}
