// The menu pages: texts, rows, kinds and targets of every page in English
// and German, the hints of every hinted line, and the page pictures.
#include "frontend/pages_fixture.h"
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pagestest::PagesFixture;

class PagesTest : public PagesFixture {};

// "{M}" stands for the display name of the machine shown.
std::string WithMachine(std::string S, const std::string &Name) {
  // Replaces the first "{M}" only, and 3 is the length of that mark. A text without the mark comes
  // back unchanged.
  const size_t P = S.find("{M}");
  if (P != std::string::npos) S.replace(P, 3, Name);
  return S;
}

// One expected menu line: the line's number on its page, its text in both languages, and the kind,
// row and target page that hold for both.
struct TLineRow {
  uint8_t Page, Line;
  // Umlauts are single bytes written as hex escapes. A literal is split after an escape when the
  // next letter is also a hex digit: in "ZUR\xDC" "CK" the C would otherwise be read as part of
  // the escape.
  const char *En, *De;
  // Kind 0 is a hidden line, 1 a line that can be clicked, 2 a disabled one, and 3 and 4 are text
  // without a target in most rows below.
  uint8_t Kind;
  int32_t Y;
  uint8_t Target;
};

const std::string Blanks14(14, ' ');

// Every page on the disc machine, in English and German.
TEST_F(PagesTest, TextsOfEveryPageInBothLanguages) {
  // These strings need names of their own because the table keeps only their c_str() pointers,
  // which must stay valid until the loops below are done.
  const std::string R1 = "RESULT 1:" + Blanks14, R10 = "RESULT 10:" + Blanks14,
                    RA = "RESULT ALL IN ONE:" + Blanks14;
  const std::string E1 = "ERGEBNIS 1:" + Blanks14, E10 = "ERGEBNIS 10:" + Blanks14,
                    EA = "ERGEBNIS GESAMT:" + Blanks14;
  const TLineRow Rows[] = {
      {1, 1, "START \"{M}\"", "STARTE \"{M}\"", 1, 200, 50},
      {1, 2, "CHOOSE SLOTMACHINE", "SPIELAUTOMAT W\xC4HLEN", 1, 260, 49},
      {1, 3, "SETUP", "EINSTELLUNGEN", 1, 320, 2},
      {1, 4, "INFOS", "INFOS", 1, 380, 3},
      {1, 5, "EXIT TO WINDOWS",
       "ZUR\xDC"
       "CK ZU WINDOWS",
       1, 440, 99},
      {2, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {2, 2, "", "", 0, 0, 0},
      {2, 3, "SETUP GRAPHICS", "GRAFIK-EINSTELLUNGEN", 1, 240, 6},
      {2, 4, "SETUP SOUND", "SOUND-EINSTELLUNGEN", 1, 300, 7},
      {2, 5, "SETUP SYSTEM", "SYSTEM-EINSTELLUNGEN", 1, 360, 8},
      {3, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {3, 2, "PROGRAM-INFOS", "PROGRAMMINFOS", 1, 240, 10},
      {3, 3, "MANUAL", "ANLEITUNG", 1, 300, 11},
      {3, 4, "CREDITS", "CREDITS", 1, 360, 12},
      {6, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {6, 2, "BACK",
       "ZUR\xDC"
       "CK",
       1, 450, 2},
      {6, 3, "SCREEN: 16 BIT 800 X 600", "BILDSCHIRM: 16 BIT 800 X 600", 1, 170, 6},
      {6, 4, "GAMMA-VALUE: 0", "GAMMA-WERT: 0", 1, 210, 6},
      {6, 5, "", "", 0, 250, 0},
      {6, 6, "FONT: SANS", "FONT: SANS", 1, 290, 6},
      {6, 7, "OBJECT-DETAILS: HIGH", "OBJEKT-DETAILS: HOCH", 1, 330, 6},
      {6, 8, "QUAIULTY OF TEXTURES: HIGH", "QUALIT\xC4T DER TEXTUREN: HOCH", 1, 370, 6},
      {6, 9, "", "", 0, 0, 0},
      {6, 10, "ANTI ALIASING: OFF", "ANTI-ALIASING: AUS", 2, 410, 0},
      {7, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {7, 2, "BACK",
       "ZUR\xDC"
       "CK",
       1, 480, 2},
      {7, 3, "SOUND: ON", "SOUND: AN", 1, 200, 7},
      {7, 4, "BACKGROUND SOUND: SUNNY ARCADE", "HINTERGRUND: SONNIGE SPIELHALLE", 1, 240, 7},
      {7, 5, "VOLUME BACKGROUND: 60", "LAUTST\xC4RKE HINTERGRUND: 60", 1, 280, 7},
      {8, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {8, 2, "BACK",
       "ZUR\xDC"
       "CK",
       1, 480, 2},
      {8, 3, "LANGUAGE: ENGLISH", "SPRACHE: DEUTSCH", 1, 200, 8},
      {8, 4, "SHOW HINTS: ON", "HILFETEXTE: AN", 1, 240, 8},
      {10, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 80, 1},
      {10, 2, "BACK",
       "ZUR\xDC"
       "CK",
       1, 480, 3},
      {10, 3, "< PAGE", "< SEITE", 2, 480, 10},
      {10, 4, "PAGE >", "SEITE >", 2, 480, 10},
      {10, 5, "ZUFALLSKISTE 2", "ZUFALLSKISTE 2", 4, 140, 0},
      {10, 8, "VERSION 2.20", "VERSION 2.20", 4, 260, 0},
      {11, 3, "< PAGE", "< SEITE", 2, 480, 11},
      {11, 4, "PAGE >", "SEITE >", 1, 480, 11},
      {11, 5, "MANUAL", "ANLEITUNG", 4, 140, 0},
      {12, 4, "PAGE >", "SEITE >", 1, 480, 12},
      {12, 5, "CREDITS", "CREDITS", 4, 140, 0},
      {49, 1, "BACK TO MAIN MENU",
       "ZUR\xDC"
       "CK ZUM HAUPTMEN\xDC",
       1, 40, 1},
      {49, 2, "START GAME", "SPIEL STARTEN", 1, 520, 50},
      {49, 3, "MACHINE: {M}", "AUTOMAT: {M}", 1, 137, 49},
      {49, 4, "", "", 3, 255, 0},
      {49, 17, "CALCULATIONS OF LIKELIHOOD", "WAHRSCHEINLICHKEITSBERECHNUNGEN", 1, 174, 51},
      {49, 18, "SIMULATION OF 1000 GAMES", "SIMULATION VON 1000 SPIELEN", 1, 211, 55},
      {49, 19, "START COMPETITION", "TURNIER STARTEN", 1, 435, 50},
      {49, 20, "HISCORE: 0 / --.--.--", "HISCORE: 0 / --.--.--", 3, 480, 0},
      {50, 1, "F1-F5: THROW MONEY IN", "F1-F5: GELD EINWERFEN", 3, 360, 0},
      {50, 2, "SPACE: PRESS START / STOP BUTTONS",
       "SPACE: START / STOP-TASTEN DR\xDC"
       "CKEN",
       3, 390, 0},
      {50, 3, "F12: PAY OUT MONEY", "F12: GELD AUSBEZAHLEN", 3, 420, 0},
      {50, 4, "CURSORKEYS: ROTATE CAMERA", "CURSORTASTEN: KAMERA ROTIEREN", 3, 450, 0},
      {50, 5, "PAGE UP / DOWN: ZOOM CAMERA", "BILD HOCH / RUNTER: KAMERA ZOOMEN", 3, 480, 0},
      {50, 6, "F9: RESET CAMERA",
       "F9: KAMERA ZUR\xDC"
       "CKSETZEN",
       3, 510, 0},
      {50, 7, "ESC: RETURN TO MAIN MENU",
       "ESC: ZUR\xDC"
       "CK ZUM MEN\xDC",
       3, 540, 0},
      {51, 1, "START CALCULATIONS", "BERECHNUNGEN STARTEN", 1, 460, 52},
      {51, 2, "CLICK ONTO THE DISKS / CYLINDERS", "KLICKEN SIE MIT DER MAUSTASTE AUF DIE", 3, 300, 0},
      {51, 3, "TO CHANGE THEIR POSITIONS.", "SCHEIBEN / WALZEN, UM DEREN STELLUNG", 3, 325, 0},
      {51, 4, "", "ZU VER\xC4NDERN.", 3, 350, 0},
      {51, 5, "MOMENTARY PROFIT:", "MOMENTANER GEWINN:", 3, 375, 0},
      {51, 7, "BACK",
       "ZUR\xDC"
       "CK",
       1, 500, 49},
      {52, 1, "STOP CALCULATIONS", "BERECHNUNGEN BEENDEN", 1, 550, 51},
      {52, 2, "CALCULATIONS IN PROGRESS...", "BERECHNUNGEN IM GANGE...", 3, 80, 0},
      {52, 3, R1.c_str(), E1.c_str(), 3, 140, 0},
      {52, 12, R10.c_str(), E10.c_str(), 3, 320, 0},
      {52, 13, RA.c_str(), EA.c_str(), 3, 360, 0},
      {52, 14, "RESTART CALCULATIONS", "BERECHNUNGEN NEU STARTEN", 1, 510, 52},
      {55, 1, "BACK",
       "ZUR\xDC"
       "CK",
       1, 520, 49},
      {55, 2, "", "", 1, 20, 0},
      {55, 3, "GAME NO: 0     ", "SPIEL NR: 0     ", 3, 200, 0},
      {55, 4, "WON MONEY: 0            ", "GEWONNENES GELD: 0            ", 3, 240, 0},
      {98, 10, "CHOOSE LANGUAGE / W\xC4HLE SPRACHE:", "CHOOSE LANGUAGE / W\xC4HLE SPRACHE:", 3, 30, 41},
      {98, 1, "ENGLISH", "ENGLISH", 1, 200, 1},
      {98, 2, "DEUTSCH", "DEUTSCH", 1, 240, 1},
      {98, 3, "", "", 0, 0, 0},
      {99, 1, "ARE YOU SURE?", "SIND SIE SICHER?", 3, 320, 0},
      {99, 2, "YES", "JA", 1, 380, 0},
      {99, 3, "NO", "NEIN", 1, 380, 1},
      {200, 1, "", "", 0, 0, 0},
  };
  // The search loads machines as it goes, so it runs once here, and the loop then picks the found
  // index directly.
  const uint8_t Disc = FindMachine(false);
  for (uint8_t Lang : {0, 1}) {
    for (const TLineRow &R : Rows) {
      // Machine, language, state and info page are set anew for each row, because building a page
      // such as 50 or 55 changes GameState and the next row must not start from that.
      ChooseMachine(Disc);
      Language = Lang;
      GameState = GameStateMenus;
      InfoPageId = R.Page;
      Show(R.Page);
      // Lines are numbered from 1, as in the table, so the row's number is used as the index
      // without a shift.
      const TLine &L = MenuLines[R.Line];
      SCOPED_TRACE("language " + std::to_string(Lang) + " page " + std::to_string(R.Page) + " line " +
                   std::to_string(R.Line));
      EXPECT_EQ(L.Text, WithMachine(Lang == 0 ? R.En : R.De, MachineName()));
      EXPECT_EQ(L.Kind, R.Kind);
      EXPECT_EQ(L.Y, R.Y);
      EXPECT_EQ(L.TargetPage, R.Target);
      // The program info has one page: its page lines show nothing.
      const bool Blanked = R.Page == PageProgramInfo && (R.Line == 3 || R.Line == 4);
      EXPECT_EQ(L.Length, Blanked ? 0 : int32_t(L.Text.size()));
    }
  }
}

// Sounds and levels by kind, as every build leaves them.
TEST_F(PagesTest, SoundsAndLevelsFollowTheKind) {
  // MachineList points at the fixture's Machines, so this leaves one machine in that list as well.
  MachineList->resize(1);
  ChooseMachine(0);
  Show(PageSound);
  // The page is built a second time without the device, so sounds set for the clickable lines of
  // the first build must be replaced by those of disabled lines.
  SoundDevicePresent = false;
  Show(PageSound);
  for (int i = 1; i <= 25; ++i) {
    const TLine &L = MenuLines[i];
    SCOPED_TRACE(i);
    // A clickable line has hover sound 1 and click sound 2. A disabled line is silent on hover but
    // has click sound 3. Lines of other kinds have neither.
    const uint8_t Hover = L.Kind == 1 ? 1 : 0, Click = L.Kind == 1 ? 2 : L.Kind == 2 ? 3 : 0;
    EXPECT_EQ(L.HoverSound, Hover);
    EXPECT_EQ(L.ClickSound, Click);
    EXPECT_EQ(L.LeaveSound, 0);
    // A line starts at the lowest level of its own style, so the expected value is looked up by
    // style and not fixed.
    EXPECT_EQ(L.Level, float(LineStyles[L.Style].MinLevel));
  }
  // Makes sure that the loop above really met a disabled line; without one, its rule for kind 2
  // would pass untested.
  EXPECT_EQ(MenuLines[3].Kind, 2);
  EXPECT_EQ(MenuLines[3].Style, 2);
}

// The game pages start their game states; page 52 starts a fresh run.
TEST_F(PagesTest, GamePagesStartTheirStates) {
  ChooseMachine(FindMachine(false));
  // The machine page is the counterexample: it belongs to the menus and must leave the state at
  // GameStateMenus.
  struct {
    uint8_t Page, State;
  } Cases[] = {{PagePlay, GameStatePlay},
               {PageLikelihoodSetup, GameStateLikelihood},
               {PageLikelihoodRun, GameStateLikelihood},
               {PageSimulation, GameStateSimulation},
               {PageMachine, GameStateMenus}};
  for (const auto &C : Cases) {
    // Page 52 is reached from page 51.
    GameState = C.Page == PageLikelihoodRun ? GameStateLikelihood : GameStateMenus;
    // Values other than zero are planted before each build, so a reset that did not happen shows
    // up. With zeros the checks below would pass either way.
    Likelihood.Running = 0;
    Likelihood.Trials[4] = 7;
    Likelihood.RunsDone = 3;
    SimBalance = 55, SimGames = 9;
    Show(C.Page);
    SCOPED_TRACE(int(C.Page));
    EXPECT_EQ(GameState, C.State);
    // Opening the run page both clears the old counts and sets Running, so no further click is
    // needed to begin.
    if (C.Page == PageLikelihoodRun) {
      EXPECT_EQ(Likelihood.Running, 1);
      EXPECT_EQ(Likelihood.Trials[4], 0u);
      EXPECT_EQ(Likelihood.RunsDone, 0);
    }
    // The setup page shares its game state with the run page but must not start the run: Running
    // stays 0 until page 52 is built.
    if (C.Page == PageLikelihoodSetup) {
      EXPECT_EQ(Likelihood.Running, 0);
    }
    if (C.Page == PageSimulation) {
      EXPECT_EQ(SimBalance, 0);
      EXPECT_EQ(SimGames, 0u);
    }
  }
}

// The competition's intro and, after SPACE, its three blank lines.
TEST_F(PagesTest, CompetitionPage) {
  ChooseMachine(FindMachine(false));
  // Both flags are needed for the intro: CompetitionOn selects the competition, and
  // CompetitionIntro says that its opening text is still to be shown.
  CompetitionOn = 1, CompetitionIntro = 1;
  Language = 1;
  Show(PagePlay);
  // The expected texts are compared byte for byte, including the blank at the start of a line and
  // the spelling of the words.
  EXPECT_EQ(MenuLines[1].Text, " ZU BEGINN DES SPIELS BEFINDET SICH");
  EXPECT_EQ(MenuLines[6].Text, " M\xD6GLICH ZU GEWINNEN, UM IHRE PUNKE");
  EXPECT_EQ(MenuLines[9].Text, " >> DR\xDC"
                               "CKEN SIE NUN DIE LEERTASTE <<");
  EXPECT_EQ(MenuLines[9].Y, 180);
  EXPECT_EQ(MenuLines[9].Font, 2);
  EXPECT_EQ(MenuLines[9].X, 0);
  // The same page is built again in the other language, so the German lines must be replaced and
  // not merely added to.
  Language = 0;
  Show(PagePlay);
  EXPECT_EQ(MenuLines[1].Text, " AT THE BEGINNING OF THIS GAME ");
  EXPECT_EQ(MenuLines[5].Text, " IN ANY MONEY! TRY TO WIN AS ");
  CompetitionIntro = 0;
  Show(PagePlay);
  // The lines are blank but not empty: 31 spaces, as long as " AT THE BEGINNING OF THIS GAME "
  // with its outer blanks.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(MenuLines[i].Text, std::string(31, ' '));
  // The intro used at least nine lines; from the fourth on they must be hidden again, or old intro
  // text would stay on the screen.
  EXPECT_EQ(MenuLines[4].Kind, 0);
}

// The lever machine's machine page, and one machine only.
TEST_F(PagesTest, MachinePageByFamilyAndCount) {
  ChooseMachine(FindMachine(true));
  Show(PageMachine);
  // The lever machine has its own layout: the start line is at 500 and the hiscore at 545, where
  // the disc machine has them at 520 and 480.
  EXPECT_EQ(MenuLines[2].Y, 500);
  EXPECT_EQ(MenuLines[20].Y, 545);
  EXPECT_EQ(MenuLines[20].Kind, 3);
  // Likelihood and simulation are not offered here. Their lines become plain text of Length 0, so
  // they can neither be clicked nor seen, while the competition line is hidden by its kind.
  EXPECT_EQ(MenuLines[17].Kind, 3);
  EXPECT_EQ(MenuLines[17].Length, 0);
  EXPECT_EQ(MenuLines[18].Length, 0);
  EXPECT_EQ(MenuLines[19].Kind, 0);
  // Options count from 1 and MachineIndex from 0, so the first machine is option 1 and the last
  // one equals OptionCount.
  EXPECT_EQ(MenuLines[3].OptionCount, Machines.size());
  EXPECT_EQ(MenuLines[3].Option, MachineIndex + 1);
  EXPECT_TRUE(MenuLines[3].Wrap);
  EXPECT_EQ(MenuLines[3].Kind, 1);
  // Only the label and the separator are checked, so the test does not depend on the hiscore's
  // amount or date.
  EXPECT_EQ(MenuLines[20].Text.compare(0, 9, "HISCORE: "), 0);
  EXPECT_NE(MenuLines[20].Text.find(" / "), std::string::npos);

  // With a single machine there is nothing to switch to, so the machine line is disabled and loses
  // its target. The index must go back to 0, since the earlier one may now lie outside the list.
  Machines.resize(1);
  ChooseMachine(0);
  Show(PageMachine);
  EXPECT_EQ(MenuLines[3].Kind, 2);
  EXPECT_EQ(MenuLines[3].TargetPage, 0);
}

// A preset script of ten lines adds " /C: 6" to the start and machine lines.
TEST_F(PagesTest, PresetScriptCount) {
  ChooseMachine(FindMachine(false));
  const std::string Entry = Machines[MachineIndex];
  // A preset file is a plain text file.
  {
    // Dropping the last four characters removes ".txt", and the script gets the machine's name
    // with ".cht". Binary mode writes "\r\n" as it stands; text mode on Windows would add a second
    // "\r". The inner block closes the file before the page is built.
    std::ofstream F("Machines/" + Entry.substr(0, Entry.size() - 4) + ".cht", std::ios::binary);
    for (int i = 0; i < 10; ++i)
      F << "0\r\n";
  }
  // The script was written after the machine had been chosen, so building the page has to find it.
  // The machine is not loaded again by the test.
  Show(PageMain);
  ASSERT_TRUE(Machine.PresetActive);
  EXPECT_EQ(MenuLines[1].Text, "START \"" + MachineName() + "\" /C: 6");
  HoveredLine = 0;
  Show(PageMachine);
  EXPECT_EQ(MenuLines[3].Text, "MACHINE: " + MachineName() + " /C: 6");
}

// The graphics page's optional lines move up when others are missing.
TEST_F(PagesTest, GraphicsPageOptionalLines) {
  struct {
    uint8_t Fonts, Details, Textures;
    uint16_t MaxWidth;
    int32_t Y6, Y7, Y8, Y10;
  } Cases[] = {
      {1, 0, 0, 2048, 0, 0, 0, 290},
      {3, 2, 2, 2048, 290, 330, 370, 410},
      {1, 2, 2, 512, 0, 290, 0, 330},
      {1, 0, 2, 1024, 0, 0, 290, 330},
  };
  for (const auto &C : Cases) {
    FontCount = C.Fonts, DetailLevelCount = C.Details, TextureLevelCount = C.Textures;
    MaxTextureWidth = C.MaxWidth;
    Show(PageGraphics);
    SCOPED_TRACE(int(C.Y10));
    // A hidden line may keep some row, so its kind decides first and its Y is compared as 0.
    EXPECT_EQ(MenuLines[6].Kind != 0 ? MenuLines[6].Y : 0, C.Y6);
    EXPECT_EQ(MenuLines[7].Kind != 0 ? MenuLines[7].Y : 0, C.Y7);
    EXPECT_EQ(MenuLines[8].Kind != 0 ? MenuLines[8].Y : 0, C.Y8);
    EXPECT_EQ(MenuLines[10].Y, C.Y10);
  }
}

// Option counts and current options of the option lines.
TEST_F(PagesTest, OptionCountsAndValues) {
  // The values differ from the fixture's defaults, so an option number left at its default would
  // be noticed. Display mode 3 is the windowed entry of the mode list.
  Gamma = -3, ObjectDetail = 1, TextureQuality = 1, FontIndex = 2, DisplayModeIndex = 3;
  // Anti-aliasing is listed separately for windowed modes. With two entries available the line
  // becomes clickable and leads back to page 6; with none it is disabled and reads OFF.
  AntiAliasing.Windowed[1] = AntiAliasing.Windowed[2] = true;
  Show(PageGraphics);
  EXPECT_EQ(MenuLines[3].OptionCount, 4);
  EXPECT_EQ(MenuLines[3].Option, 4);
  EXPECT_TRUE(MenuLines[3].Wrap);
  EXPECT_EQ(MenuLines[3].Text, "SCREEN: WINDOW 800 X 600");
  // Gamma can be negative, so the option is shifted to start at 1: -3 + 11 = 8. A gamma of 0 would
  // be option 11, the middle of the 21.
  EXPECT_EQ(MenuLines[4].OptionCount, 21);
  EXPECT_EQ(MenuLines[4].Option, 8);
  EXPECT_EQ(MenuLines[4].Text, "GAMMA-VALUE: -3");
  EXPECT_FALSE(MenuLines[4].Wrap);
  EXPECT_EQ(MenuLines[6].Option, 3);
  EXPECT_EQ(MenuLines[6].Text, "FONT: CONDENSED");
  EXPECT_EQ(MenuLines[7].Option, 2);
  EXPECT_EQ(MenuLines[7].Text, "OBJECT-DETAILS: LOW");
  EXPECT_EQ(MenuLines[8].Option, 2);
  EXPECT_TRUE(MenuLines[8].Wrap);
  EXPECT_EQ(MenuLines[10].Kind, 1);
  EXPECT_EQ(MenuLines[10].TargetPage, 6);

  // Sound off is the second option, so false gives 2. MusicChoice 3 is the second track and gives
  // option 4.
  MusicChoice = 3, MusicVolume = 49, SoundOn = false;
  Show(PageSound);
  EXPECT_EQ(MenuLines[3].Option, 2);
  EXPECT_EQ(MenuLines[3].Text, "SOUND: OFF");
  // Two more options than tracks: the tracks begin at MusicChoice 2, below which lie two other
  // choices, 1 being the random track.
  EXPECT_EQ(MenuLines[4].OptionCount, 4);
  EXPECT_EQ(MenuLines[4].Option, 4);
  EXPECT_EQ(MenuLines[4].Text, "BACKGROUND SOUND: NIGHT SHIFT");
  // The volume has 50 steps from 0 to 49, shown as twice the option number: 49 gives option 50 and
  // the text 100, and the fixture's 29 gives 60.
  EXPECT_EQ(MenuLines[5].OptionCount, 50);
  EXPECT_EQ(MenuLines[5].Option, 50);
  EXPECT_EQ(MenuLines[5].Text, "VOLUME BACKGROUND: 100");
  // Switches and lists go round at their ends, whereas scales such as volume and gamma stop there.
  EXPECT_TRUE(MenuLines[3].Wrap);
  EXPECT_TRUE(MenuLines[4].Wrap);
  EXPECT_FALSE(MenuLines[5].Wrap);

  Language = 1;
  ShowHints = false;
  Show(PageSystem);
  EXPECT_EQ(MenuLines[3].OptionCount, 2);
  EXPECT_EQ(MenuLines[3].Option, 2);
  EXPECT_EQ(MenuLines[4].Text, "HILFETEXTE: AUS");
}

// Without a sound device the sound page's option lines are disabled; with
// no tracks only the sound line remains, and no hidden line becomes a
// disabled line at the top of the screen.
TEST_F(PagesTest, SoundPageWithoutDeviceOrTracks) {
  SoundDevicePresent = false;
  Show(PageSound);
  for (int i = 3; i <= 5; ++i)
    EXPECT_EQ(MenuLines[i].Kind, 2) << i;
  TracksPerLanguage = 0;
  Show(PageSound);
  EXPECT_EQ(MenuLines[3].Kind, 2);
  EXPECT_EQ(MenuLines[4].Kind, 0);
  EXPECT_EQ(MenuLines[5].Kind, 0);
  // The device alone does not bring the music line back, because there are still no tracks to
  // choose from.
  SoundDevicePresent = true;
  Show(PageSound);
  EXPECT_EQ(MenuLines[3].Kind, 1);
  EXPECT_EQ(MenuLines[4].Kind, 0);
}

// The sound page opened with a random track shows the first track.
TEST_F(PagesTest, RandomMusicChoiceShowsTheFirstTrack) {
  MusicChoice = 1;
  Language = 1;
  Show(PageSound);
  EXPECT_EQ(MenuLines[4].Text, "HINTERGRUND: SONNIGE SPIELHALLE");
  // Building the page writes to the setting itself: the random choice 1 is replaced by 2, the
  // first track, and this stays so after the page is left.
  EXPECT_EQ(MusicChoice, 2);
  EXPECT_EQ(MenuLines[4].Option, 3);
}

// More languages than the page can offer: eight, and a valid behaviour item.
TEST_F(PagesTest, LanguageCountIsCappedAtEight) {
  // One more than the limit, so the cap shows in the count while the line stays clickable.
  LanguageCount = 9;
  Show(PageSystem);
  EXPECT_EQ(MenuLines[3].OptionCount, 8);
  EXPECT_EQ(MenuLines[3].Kind, 1);
  // With one language there is no choice to make, and the line is hidden rather than disabled.
  LanguageCount = 1;
  Show(PageSystem);
  EXPECT_EQ(MenuLines[3].Kind, 0);
}

// Other languages get no built-in words and no hints; the language page and
// the info files still show their own lines.
TEST_F(PagesTest, OtherLanguagesShowOnlyTheirListLines) {
  // 0 is English and 1 is German; 2 is the first number without built-in words.
  Language = 2;
  for (uint8_t Page : {PageMain, PageSetup, PageGraphics, PageSound, PageSystem, PageMachine, PageQuit}) {
    Show(Page);
    for (int i = 1; i <= 25; ++i) {
      EXPECT_EQ(MenuLines[i].Text, "") << int(Page) << " " << i;
      // Hovers all visible lines at once, so that a hint text on any of them would have a chance
      // to appear in the box.
      MenuLines[i].Hovered = MenuLines[i].Kind != 0;
    }
    Menu->ResetHint();
    Pages.BuildHint();
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(HintBox.Text[k], "");
  }
  // The language page must stay readable whatever language is set, so its lines do not depend on
  // Language.
  Show(PageLanguage);
  EXPECT_EQ(MenuLines[1].Text, "ENGLISH");
  EXPECT_EQ(MenuLines[10].Text, "CHOOSE LANGUAGE / W\xC4HLE SPRACHE:");
  // The manual without a language digit is the English one.
  InfoPageId = PageManual;
  // The heading comes from the info file and is therefore present, while the page line's word is
  // built in and stays empty for this language.
  Show(PageManual);
  EXPECT_EQ(MenuLines[5].Text, "MANUAL");
  EXPECT_EQ(MenuLines[3].Text, "");
}

// The expected hint of one line, with zero to three lines of text per language. An empty list
// means that the box must stay blank.
struct THintRow {
  uint8_t Page, Line;
  std::vector<std::string> En, De;
};

// The hint of every hinted line, one-, two- and three-line hints placed from
// the bottom up.
TEST_F(PagesTest, HintsOfEveryPage) {
  const std::string Back = "ZUR\xDC"
                           "CK ZUM HAUPTMEN\xDC",
                    BackSetup = "ZUR\xDC"
                                "CK ZUM MEN\xDC EINSTELLUNGEN";
  const THintRow Rows[] = {
      {1,
       1,
       {"START ZUFALLSKISTE 2 WITH THE LAST SETUP"},
       {"ZUFALLSKISTE 2 MIT DER LETZTEN EINSTELLUNG STARTEN"}},
      {1,
       2,
       {"CHOOSE SLOTMACHINE AND GAMEMODE, START GAME"},
       {"AUTOMAT UND SPIELMODUS W\xC4HLEN, SPIEL STARTEN"}},
      {1, 3, {"SETUP GRAPHICS, SYSTEM- AND GAME-PARAMETERS"}, {"GRAFIK-, SYSTEM- UND SPIELEINSTELLUNGEN"}},
      {1, 4, {"INFOS, HISCORE, MANUAL"}, {"PROGRAMMINFOS, HISCORE, ANLEITUNG"}},
      {1,
       5,
       {"QUIT ZUFALLSKISTE 2 AND EXIT TO WINDOWS"},
       {"ZUFALLSKISTE 2 VERLASSEN UND ZUR\xDC"
        "CK ZU WINDOWS"}},
      {2, 1, {"BACK TO MAIN MENU"}, {Back}},
      {2,
       3,
       {"MODIFY GRAPHIC OPTIONS (E.G. RESOLUTION)"},
       {"EINSTELLUNGEN AN DER GRAFIKDARSTELLUNG VORNEHMEN"}},
      {2, 4, {"MODIFY SOUND OPTIONS (SOUND ON OR OFF)"}, {"EINSTELLUNGEN AN DER SOUNDWIEDERGABE VORNEHMEN"}},
      {2,
       5,
       {"MODIFY SYSTEM PARAMETERS (E.G. LANGUAGE)"},
       {"EINSTELLUNGEN AM SYSTEM (SPRACHWAHL ETC.) VORNEHMEN"}},
      {3, 1, {"BACK TO MAIN MENU"}, {Back}},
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
      {6, 1, {"BACK TO MAIN MENU"}, {Back}},
      {6, 2, {"BACK TO SETUP MENU"}, {BackSetup}},
      {6, 3, {"CHANGE SCREEN RESOLUTION"}, {"BILDSCHIRMAUFL\xD6SUNG \xC4NDERN"}},
      {6,
       4,
       {"CHANGE GAMMA VALUE (BRIGHTNESS)", "LEFT MOUSEBUTTON DARKER - RIGHT MOUSEBUTTON BRIGHTER"},
       {"GAMMAWERT (HELLIGKEIT) \xC4NDERN", "LINKE MAUSTASTE DUNKLER - RECHTE MAUSTASTE HELLER"}},
      {6, 6, {}, {}},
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
       {"CHANGE THE ANTI ALIASING QUALITY",
        "THE HIGHER THE VALUE, THE BETTER THE EDGE SMOOTHING WILL BECOME,",
        "BUT THE THE PC BECOMES SLOWER. DEACTIVATE ON OLDER SYSTEMS!"},
       {"ANTI-ALIASING QUALIT\xC4T EINSTELLEN.",
        "JE H\xD6HER DER WERT, DESTO BESSER WERDEN DIE KANTEN GEGL\xC4TTET,",
        "ABER DESTO LANGSAMER WIRD DER PC. AUF \xC4LTEREN SYSTEMEN DEAKTIVIEREN!"}},
      {7, 1, {"BACK TO MAIN MENU"}, {Back}},
      {7, 2, {"BACK TO SETUP MENU"}, {BackSetup}},
      {7, 3, {"TURN SOUNDEFFECTS ON / OFF"}, {"SOUNDEFFEKTE EIN- / AUSSCHALTEN"}},
      {7, 4, {"TURN BACKGROUND SOUNDS ON / OFF"}, {"HINTERGRUNDGER\xC4USCHE EIN- / AUSSCHALTEN"}},
      {7, 5, {"SET VOLUME OF BACKGROUND SOUNDS"}, {"LAUTST\xC4RKE DER HINTERGRUNDGER\xC4USCHE EINSTELLEN"}},
      {8, 1, {"BACK TO MAIN MENU"}, {Back}},
      {8, 2, {"BACK TO SETUP MENU"}, {BackSetup}},
      {8, 3, {"CHANGE LANGUAGE"}, {"SPRACHE \xC4NDERN"}},
      {8, 4, {"ENABLE / DISABLE THIS HINT TEXTS"}, {"DIESE HILFETEXTE EIN- / AUSSCHALTEN"}},
      {10, 1, {"BACK TO MAIN MENU"}, {Back}},
      {11,
       2,
       {"BACK TO INFO MENU"},
       {"ZUR\xDC"
        "CK ZUM MEN\xDC INFOS"}},
      {12, 3, {"PREVIOUS PAGE"}, {"VORHERIGE SEITE"}},
      {11,
       4,
       {"NEXT PAGE"},
       {"N\xC4"
        "CHSTE SEITE"}},
      {49, 1, {"BACK TO MAIN MENU"}, {Back}},
      {49, 2, {"START PLAYING ACTUAL SLOTMACHINE"}, {"SPIEL MIT AUSGEW\xC4HLTEM AUTOMATEN STARTEN"}},
      {49, 3, {"CHANGE SLOTMACHINE"}, {"AUTOMAT WECHSELN"}},
      {49, 17, {"CALCULATE CHANCE OF WINNING"}, {"BERECHNUNG DER GEWINNCHANCEN"}},
      {49, 18, {"FAST SIMULATION OF 1000 GAMES"}, {"SCHNELLE SIMULATION VON 1000 SPIELEN"}},
      {49, 19, {"START COMPETITION"}, {"TURNIER STARTEN"}},
      {49, 20, {"HISCORE OF COMPETITION (POINTS / DATE)"}, {"HISCORE DES TURNIERS (PUNKTE / DATUM)"}},
      {52, 2, {}, {}},
      {55, 3, {}, {}},
      {98, 1, {}, {}},
      {99, 2, {}, {}},
  };
  ChooseMachine(FindMachine(false));
  for (uint8_t Lang : {0, 1}) {
    for (const THintRow &R : Rows) {
      Language = Lang;
      GameState = GameStateMenus;
      InfoPageId = R.Page;
      Show(R.Page);
      SCOPED_TRACE("language " + std::to_string(Lang) + " page " + std::to_string(R.Page) + " line " +
                   std::to_string(R.Line));
      // Expected for the rows with an empty hint too, so the flag alone does not mean that there
      // is text to show.
      EXPECT_TRUE(MenuLines[R.Line].HasHint);
      // Hover marks are cleared on all lines first, so that the hint can come only from the line
      // of this row.
      for (TLine &L : MenuLines)
        L.Hovered = false;
      MenuLines[R.Line].Hovered = true;
      Menu->ResetHint();
      Pages.BuildHint();
      const std::vector<std::string> &Want = Lang == 0 ? R.En : R.De;
      // The expected text is moved to the bottom of three slots. With two lines, Want[0] goes to
      // Box[3 - 2 + 0] = Box[1] and Want[1] to Box[2], and Box[0] stays empty.
      std::vector<std::string> Box(3);
      for (size_t k = 0; k < Want.size(); ++k)
        Box[3 - Want.size() + k] = Want[k];
      for (int k = 1; k <= 3; ++k) {
        // HintBox counts its lines from 1 and Box from 0, hence the shift. Unused lines are
        // compared as well, so text left over from a longer hint is caught.
        EXPECT_EQ(HintBox.Text[k], Box[size_t(k - 1)]) << k;
        EXPECT_EQ(HintBox.Length[k], Box[size_t(k - 1)].size());
        EXPECT_EQ(HintBox.Font[k], 2);
      }
    }
  }
  // The lever machine's hiscore hint.
  ChooseMachine(FindMachine(true));
  // The loop above ended in German, so the language has to be set back before an English text is
  // expected.
  Language = 0;
  Show(PageMachine);
  for (TLine &L : MenuLines)
    L.Hovered = false;
  MenuLines[20].Hovered = true;
  Menu->ResetHint();
  Pages.BuildHint();
  // A hint of one line stands in the lowest slot. The lever machine counts money here where the
  // disc machine's competition counts points.
  EXPECT_EQ(HintBox.Text[3], "HISCORE (MONEY / DATE)");
}

// The page pictures and when a page change starts a transition or a fade.
TEST_F(PagesTest, PagePicturesAndTransitions) {
  // Each case gives the old and new page and what the user did, then the expected picture and
  // transition kind. The two 6 to 6 cases and the 2 to 2 case all keep their page and picture;
  // only the last, with a hovered line and clicked font 0, starts the fade.
  struct {
    uint8_t From, To;
    bool Escape;
    uint8_t Hovered, ClickedFont;
    const char *Picture;
    uint8_t Kind;
  } Cases[] = {
      {1, 99, true, 0, 0, "G-99.K7G", 3},     // Escape from the main page
      {99, 1, false, 3, 1, "G-1.K7G", 3},     // NO on the quit page
      {1, 2, false, 3, 0, "G-2.K7G", 3},      // a click on the setup line
      {2, 6, false, 3, 0, "G-2.K7G", 3},      // the same picture, forced
      {6, 6, false, 3, 1, "G-2.K7G", 0},      // an option click on page 6
      {6, 6, false, 0, 0, "G-2.K7G", 0},      // a rebuild, not from the user
      {1, 49, false, 2, 0, "G-49.K7G", 3},    // the machine page
      {3, 11, false, 3, 0, "DEFAULT.K7G", 3}, // an info page
      {2, 2, false, 2, 0, "G-2.K7G", 4},      // the same page by a font-0 line: the fade
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::to_string(C.From) + " -> " + std::to_string(C.To));
    // Each case starts with the same picture and no transition running, so the result depends on
    // that case alone and not on the one before.
    Fx.StartTransition("G-2.K7G", 0, 0, 0, true);
    TransitionKind = 0;
    KeyPressEdge[1] = C.Escape;
    HoveredLine = C.Hovered;
    ClickedLineFont = C.ClickedFont;
    // Must be set before Show, which takes the page it finds here as the previous one.
    MenuPage = C.From;
    Show(C.To);
    EXPECT_EQ(BackgroundName, C.Picture);
    EXPECT_EQ(TransitionKind, C.Kind);
    // The two kinds have different lengths, and with kind 0 there is no duration to check.
    if (C.Kind == 3) {
      EXPECT_EQ(TransitionDuration, 250u);
    } else if (C.Kind == 4) {
      EXPECT_EQ(TransitionDuration, 350u);
    }
  }
  // A running transition is left alone.
  KeyPressEdge[1] = true;
  // Escape on the main page would normally start kind 3 with G-99.K7G, as the first case shows.
  // With kind 2 already running, both the kind and the picture must stay.
  Fx.StartTransition("G-1.K7G", 2, 1500, 4, true);
  MenuPage = 1;
  Show(PageQuit);
  EXPECT_EQ(TransitionKind, 2);
  EXPECT_EQ(BackgroundName, "G-1.K7G");
}

} // namespace
