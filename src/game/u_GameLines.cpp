// The lever machine's game-screen lines: the key help, and the statistics
// (bet, lost, won, balance, hiscore) with the detection of a new hiscore.
// Both write menu lines 1 to 6 and lay them out with layout strings.
#include <cstdlib>
#include <string>
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "game/u_MachineFiles.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr int32_t HiscoreSound = 1;
constexpr int32_t StatisticsColor = 0xAAAAFF;

// Balance and hiscore: the amount without its sign; a negative balance
// gets "-".
std::string SignedDollars(int32_t Amount, bool ShowSign) {
  return (ShowSign && Amount < 0 ? "-" : "") + MoneyText(Amount);
}

// (Without the menus, as in tests of the rules alone, the texts are set
// and the layout is left.)
void Layout(const char *Placement, const char *Rows, const char *Behavior) {
  if (!Menu) return;
  Menu->PlaceLines(Placement);
  Menu->SetLineRows(Rows);
  Menu->SetLineBehavior(Behavior);
}

} // namespace

void TMainGame::ShowLeverHelpLines() {
  for (uint8_t i = 1; i <= 6; ++i) MenuLines[i].OffsetX = 0;
  static const char *const English[7] = {"",
                                         "RETURN OR CLICK ONTO COIN: CHANGE BET",
                                         "SPACE OR CLICK ONTO ARM: SPIN REELS",
                                         "CURSORKEYS: ROTATE CAMERA",
                                         "PAGE UP / DOWN: ZOOM CAMERA",
                                         "F9: RESET CAMERA",
                                         "ESC: RETURN TO MAIN MENU"};
  static const char *const German[7] = {"",
                                        "RETURN ODER AUF M\xDCNZE KLICKEN: EINSATZ \xC4NDERN",
                                        "SPACE ODER HEBEL ANKLICKEN: SPIEL STARTEN",
                                        "CURSORTASTEN: KAMERA ROTIEREN",
                                        "BILD HOCH / RUNTER: KAMERA ZOOMEN",
                                        "F9: KAMERA ZUR\xDC"
                                        "CKSETZEN",
                                        "ESC: ZUR\xDC"
                                        "CK ZUM MEN\xDC"};
  if (Language == 0 || Language == 1) {
    const char *const *Texts = Language == 0 ? English : German;
    for (uint8_t i = 1; i <= 6; ++i) MenuLines[i].Text = Texts[i];
    if (Machine.HasCreditDisplay)
      MenuLines[1].Text = Language == 0 ? "F1 - F5: INSERT MONEY" : "F1 - F5: GELD EINWERFEN";
  }
  Layout("1-10,2-10,3-10,4-10,5-10,6-10,",
         Machine.HasCreditDisplay ? "1135,2170,3205,4240,5275,6310," : "1335,2370,3405,4440,5475,6510,",
         "013-A0000,023-A0000,033-A0000,043-A0000,053-A0000,063-A0000,");
}

void TMainGame::UpdateStatistics() {
  TMachine &M = Machine;
  const bool English = Language == 0;
  // 1. Labels; the credit display shows bet, lost and won itself.
  if (M.HasCreditDisplay) {
    for (uint8_t i = 1; i <= 3; ++i) MenuLines[i].Text.clear();
  } else {
    // 2. Bet, lost and won.
    MenuLines[1].Text = (English ? "BET: " : "EINSATZ: ") + MoneyText(M.Bet);
    MenuLines[2].Text = (English ? "LOST: " : "VERSPIELT: ") + MoneyText(M.Lost);
    MenuLines[3].Text = (English ? "WON: " : "GEWONNEN: ") + MoneyText(M.Won);
  }
  // 3. Balance.
  MenuLines[4].Text = (English ? "BALANCE: " : "INSGESAMT: ") + SignedDollars(M.Balance, true);
  // 4. Hiscore.
  if (Hiscore == 0)
    MenuLines[5].Text.clear();
  else
    MenuLines[5].Text = "HISCORE: " + SignedDollars(Hiscore, false);
  // 5. Layout of lines 1 to 4.
  if (M.HasCreditDisplay) {
    MenuLines[4].ExtraSpacing = -1;
    MenuLines[4].OffsetX = 24;
    MenuLines[5].OffsetX = -20;
    MenuLines[5].ExtraSpacing = -1;
    MenuLines[6].OffsetX = 0;
    MenuLines[6].ExtraSpacing = -1;
    Layout("1B30,2B30,3B30,4b30,", "1480,2510,3540,4005,", "013-A0000,023-A0000,033-A0000,043-A0000,");
  } else {
    for (uint8_t i = 1; i <= 6; ++i) {
      MenuLines[i].OffsetX = -20;
      MenuLines[i].ExtraSpacing = -1;
    }
    Layout("1B30,2B30,3B30,4B30,", "1480,2510,3540,4570,", "013-A0000,023-A0000,033-A0000,043-A0000,");
  }
  // 6. A new hiscore; 7. otherwise no announcement.
  if (M.Balance > Hiscore) {
    Hiscore = M.Balance;
    PlayGameSound(HiscoreSound);
    MenuLines[5].Text = "HISCORE: " + SignedDollars(Hiscore, false);
    MenuLines[6].Text = English ? "NEW HISCORE!" : "NEUE HISCORE!";
    if (M.HasCreditDisplay)
      Layout("5B30,6-30,", "5005,6005,", "053-A0000,63-A0000,");
    else
      Layout("5B30,6B30,", "5005,6035,", "053-A0000,63-A0000,");
    NewHiscore = 1;
  } else {
    MenuLines[6].Text.clear();
    Layout("5B30,6B30,", "5005,6035,", "053-A0000,63-A0000,");
  }
  // 8. A fixed colour instead of the style's.
  for (uint8_t i = 1; i <= 6; ++i) MenuLines[i].Color = StatisticsColor;
}
