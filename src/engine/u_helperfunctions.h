// Free routines shared by the engine, the models and the machine renderer.
// (Placeholder declaration: the picking module fills this in.)
#pragma once
#include "platform/d3dx/d3dx8math.h"
#include "platform/win/types.h"

struct TPickRay {
  D3DVECTOR Origin;
  D3DVECTOR Direction;
};

void ScreenToPickRay(const POINT &P, TPickRay &Ray);
D3DCOLORVALUE MakeColorValue(float R, float G, float B, float A);
