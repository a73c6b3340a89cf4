// The current machine's loaded assets: its models, one slot per machine
// part.
#pragma once
#include "engine/u_texture.h"
#include "models/u_qvmodel.h"

constexpr int MachineModelSlots = 23;
extern TQVModel *MachineModels[MachineModelSlots];
// The picture of the machine's back (BACK), also stretched over the game
// screen of a machine with a credit display.
extern TQVTexture BackTexture;
// The cursor colours of the game screens (ARGB).
extern uint32_t GameCursorColor, GameCursorHoverColor;
