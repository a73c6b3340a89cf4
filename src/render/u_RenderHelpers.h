// Helpers shared by the machine renderer and its part renderers: the
// texture cell of stage 0, drawing and picking a model slot (an empty slot
// draws and picks nothing), the three machine lights and a blink phase.
// Nothing here allocates.
#pragma once
#include <cstdint>
#include "game/u_MachineAssets.h"
#include "platform/d3d/d3d8types.h"

// The stage-0 texture matrix of a cell (identity but for these four
// elements); in force while the stage-0 flags are D3DTTFF_COUNT2.
void SetTextureCell(float ScaleU, float ScaleV, float OffsetU, float OffsetV);
// The stage-0 texture-transform flags: true D3DTTFF_COUNT2, false
// D3DTTFF_DISABLE.
void SetTextureCells(bool On);

// The model of a slot, nullptr when the slot is empty.
TQVModel *SlotModel(int Slot);
// Places the slot's model at M and draws it; nothing for an empty slot.
void DrawSlot(int Slot, const D3DMATRIX &M, bool Blend);
// The same at a translation (no rotation).
void DrawSlotAt(int Slot, float X, float Y, float Z, bool Blend);
// True when the engine's pick ray hits the slot's model in its current
// placement; false for an empty slot.
bool PickSlot(int Slot);
// The identity matrix.
const D3DMATRIX &IdentityMatrix();

// Light 0: the reel light, the fixed machine light, the definition's
// machine light, or "the machine light" of the renderer (fixed in the menus,
// else the definition's).
void SetReelLight();
void SetFixedMachineLight();
void SetDefinitionMachineLight();
void SetMachineLight();

// A byte from a float alpha: rounded to nearest (a half to even) and
// clamped to 0..255; not finite gives 0.
uint8_t AlphaByte(float Alpha);
