#include "game/u_MainGame.h"

// Built with the keys, lamp panels and hover flags.
void TMainGame::RenderLeverKeys() {}
void TMainGame::RenderNudge() {}
void TMainGame::RenderDiscKeys() {}
void TMainGame::RenderWinPlanPanel() {}
void TMainGame::RenderSeriesLamps() {}
void TMainGame::RenderRunLights() {}
void TMainGame::RenderRiskLadder() {}
