// The frame drivers of the game states: play and competition, the
// likelihood calculation and the simulation. They sit above the machine
// renderer, which they call once per frame.
#include "game/u_MainGame.h"

// Built with the play and competition frame driver.
void TMainGame::FramePlay() {}
// Built with the likelihood calculation.
void TMainGame::FrameLikelihood() {}
// Built with the 1000-game simulation.
void TMainGame::FrameSimulation() {}
