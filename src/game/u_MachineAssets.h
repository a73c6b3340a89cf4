// The current machine's loaded assets: its models, one slot per machine
// part.
#pragma once
#include "models/u_qvmodel.h"

constexpr int MachineModelSlots = 23;
extern TQVModel *MachineModels[MachineModelSlots];
