// The game: one instance `MainGame` of TMainGame drives play, the
// likelihood calculation and the simulation, evaluates wins and owns the
// machine's files. The class has no fields; all state is global
// (game/u_Machine.h).
#pragma once
#include <cstdint>
#include <string>

class TMainGame {
public:
  // Frame drivers of the game states (built with the play, likelihood and
  // simulation frame drivers).
  void FramePlay();
  void FrameLikelihood();
  void FrameSimulation();

  // Win evaluation (u_WinEvaluation). The win of the stopped combination:
  // 10-cent units on a disc machine, the win-table value or the jackpot
  // code on a lever machine. UpdateFeatures: this evaluation closes a game
  // and books series lamps, win plan and extra wins. A win is booked into
  // the credit and enters the risk ladder only in GameStatePlay.
  uint8_t EvaluateWin(bool UpdateFeatures);
  // The special games of the step a won risk would reach, added to the
  // counter, exceed SpecialGamesMax. Positions without a step above them
  // (RiskPos 0 or beyond the ladder) never exceed.
  bool RiskStepExceedsLimit();
  // Complete series groups go out.
  void ClearCompletedSeries();
  // The counter lamps of the win plan follow SpecialGames (UseTarget) or
  // DisplayedSpecialGames.
  void UpdateWinPlanLamps(bool UseTarget);

  // Machine files (u_MachineFiles). Reading never fails: missing files and
  // lines take their defaults, values out of range are clamped. A failed
  // write is reported on standard error.
  // Load true reads the state file, false writes it (not while a preset is
  // active).
  void MachineStateFile(bool Load);
  // Load true reads the hiscore file, false writes a pending new hiscore;
  // Text receives the hiscore line's text.
  void HiscoreFile(bool Load, std::string &Text);
  // Reads the preset file when there is one and sets PresetActive.
  void LoadPresetFile();

  // Releases what the game loaded; it has nothing to release.
  void FreeResources();
};

extern TMainGame *MainGame;

// The text of the likelihood set-up page's profit line for a win in
// 10-cent units.
std::string LikelihoodProfitText(uint8_t Profit);
// Puts Text into menu line Line (built with the menu line engine).
void SetMenuLineText(uint8_t Line, const std::string &Text);
