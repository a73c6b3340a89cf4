#include "game/u_MainGame.h"

TMainGame *MainGame = nullptr;

// Built with the play and competition frame driver.
void TMainGame::FramePlay() {}
// Built with the likelihood calculation.
void TMainGame::FrameLikelihood() {}
// Built with the 1000-game simulation.
void TMainGame::FrameSimulation() {}
void TMainGame::FreeResources() {}

// Built with the menu line engine: MenuLines[Line].Text := Text.
void SetMenuLineText(uint8_t, const std::string &) {}
