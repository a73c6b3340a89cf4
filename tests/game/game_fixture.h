// Shared helpers of the game tests: a minimal valid machine definition with
// this file's own line numbers, a temporary data folder with the scrambler
// set up, and a reset of the game's globals.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"
#include "support/engine_setup.h"
#include "support/temp_dir.h"

namespace gametest {

// A definition whose values are all 0 apart from the lines that need a
// form of their own. Lever: rule type 3 with bet and hold flag lines.
// Line numbers count from 0; with NudgeMax 0 the last block starts at 775
// and the file needs 810 lines.
inline TStringList MinimalDefinition(bool Lever) {
  TStringList L(812, "0");
  L[0] = "; test machine";
  L[2] = "Testautomat";
  L[3] = "00";
  L[4] = "1";
  L[5] = Lever ? "03" : "00";
  L[6] = "00";
  L[8] = "30000";
  L[9] = "24";
  L[10] = "24";
  if (Lever) {
    L[93] = "1";
    L[94] = "00000";
  }
  L[781] = "150"; // camera distance minimum (P + 6)
  L[782] = "300"; // maximum (P + 7)
  return L;
}

inline void ResetGame() {
  Machine = TMachine{};
  for (auto &R : ReelMotion) R = TReelMotion{};
  NudgeSetup = TNudgeSetup{};
  MachineMipLevels[0] = MachineMipLevels[1] = 0;
  CameraDistanceMin = 150, CameraDistanceMax = 300, CameraDistance = 300;
  CameraYaw = CameraPitch = CameraRoll = 0;
  Likelihood = TLikelihood{};
  SimBalance = 0, SimGames = 0;
  CompetitionOn = CompetitionRunning = 0;
  CompetitionGame = CompetitionPoints = CompetitionHiscore = 0;
  CompetitionCredit = 0;
  NewCompetitionHiscore = NewHiscore = 0;
  Hiscore = 0;
  GameState = GameStatePlay;
}

// A temporary data folder that is the current folder, with the scrambler,
// the program's seed and a machine list of one entry.
class DataFolder : public testsupport::MachineData {
public:
  explicit DataFolder(const std::string &Entry = "TEST.txt") : MachineData({Entry}) {
    platform::CreateDirectories("Machines");
    ResetGame();
  }
  void WriteDefinition(const TStringList &Lines, size_t Index = 0) {
    Enc.SaveStringList("Machines\\" + List[Index], 0, Lines, ScrambleBaseSeed, true);
  }
  testsupport::TempDir Dir;
};

} // namespace gametest
