#include "game/u_MainGame.h"

// Built with the counting displays.
void TMainGame::RenderCreditDrums() {}
void TMainGame::RenderCounterDrum() {}
void TMainGame::RenderCounterDrumPair() {}
void TMainGame::RenderLeverCreditDisplay() {}
void TMainGame::RenderDiscDigits() {}
void TMainGame::RenderBetDigits() {}
void TMainGame::RenderJackpotDigits() {}
void TMainGame::RenderCoinInsert() {}
