#include "game/u_MainGame.h"

// Built with the reels and discs.
void TMainGame::RenderLeverReels() {}
void TMainGame::RenderDiscs() {}
void TMainGame::RenderDiscReels() {}
float TMainGame::ReelBounce(uint8_t) { return 0; }
