#include "game/u_MainGame.h"

// Built with the machine renderer.
void TMainGame::RenderMachine() {}
void TMainGame::SetBetCoinCell() {}
