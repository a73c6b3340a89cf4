#include "game/u_MachineAssets.h"

TQVModel *MachineModels[MachineModelSlots] = {};
TQVTexture BackTexture;
uint32_t GameCursorColor = 0xCCFFFF00u, GameCursorHoverColor = 0xCC00FF00u;
