/*
 * Defines the table of model slots, all empty at start.
 */
#include "render/u_MachineAssets.h"

TQVModel *MachineModels[MachineModelSlots] = {};
