// Placeholder bodies until the input, sprite, font, camera and picking
// modules are built; the engine already calls them.
#include "engine/u_camera.h"
#include "engine/u_font.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_input.h"
#include "engine/u_surface.h"

// Null until TQVEngine::AttachDevice creates the camera, which is why PrepareDevice tests it.
TCamera *Camera = nullptr;
// The caller owns the object: TQVEngine::ShutDown releases and then deletes it, so it must come
// from new.
TQVInputEngine *TQVInputEngine::Create(HWND) { return new TQVInputEngine(); }
void TQVInputEngine::Release() {}
void TQVSpriteEngine::Init(IDirect3DDevice8 *) {}
void TQVSpriteEngine::Invalidate() {}
void TQVSpriteEngine::Restore() {}
void TQVSpriteEngine::Release() {}
void TSimpleFont::Init(IDirect3DDevice8 *) {}
void TSimpleFont::Invalidate() {}
void TSimpleFont::Restore() {}
void TSimpleFont::Release() {}
void TCamera::ApplyView() {}
void TCamera::ApplyProjection() {}
// Only stores the four values; the Projection matrix stays as it is.
void TCamera::SetProjection(float F, float A, float N, float Fa) {
  Fov = F, Aspect = A, NearPlane = N, FarPlane = Fa;
}
// Leaves the ray as it was.
void ScreenToPickRay(const POINT &, TPickRay &) {}
D3DCOLORVALUE MakeColorValue(float R, float G, float B, float A) { return D3DCOLORVALUE{R, G, B, A}; }
