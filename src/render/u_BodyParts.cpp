#include "game/u_MainGame.h"

// Built with the machine body parts.
void TMainGame::RenderLeverAndBody() {}
void TMainGame::RenderDiscBody() {}
void TMainGame::RenderMoneyTray() {}
void TMainGame::RenderRoom() {}
void TMainGame::RenderWallBackground() {}
void TMainGame::RenderBackWall() {}
void TMainGame::RenderGlass() {}
void TMainGame::RenderRiskInfo() {}
void TMainGame::RenderJackpot() {}
void TMainGame::RenderPlayCoin() {}
void TMainGame::RenderTrayCoins() {}
