#include "game/u_MachineAssets.h"

TQVModel *MachineModels[MachineModelSlots] = {};
