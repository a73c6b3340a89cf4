// The game: one instance `MainGame` of TMainGame drives play, the
// likelihood calculation and the simulation, and owns the machine's files.
#pragma once
#include <string>

class TMainGame {
public:
  // Frame drivers of the game states (built with the play, likelihood and
  // simulation frame drivers).
  void FramePlay();
  void FrameLikelihood();
  void FrameSimulation();
  // Loads (Load = true) or saves the current machine's state file.
  void MachineStateFile(bool Load);
  // Releases what the game loaded; it has nothing to release.
  void FreeResources();
};

extern TMainGame *MainGame;
