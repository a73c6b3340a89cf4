/*
 * Builds the left-handed view and projection matrices and hands them to the global Engine's
 * device; fields changed directly take effect only at the next Apply call.
 */
#include "engine/u_camera.h"
#include "engine/qv_engine.h"

TCamera *Camera = nullptr;

namespace {
// Null before an engine or device exists; the matrices are then still computed and stored.
IDirect3DDevice8 *EngineDevice() { return Engine ? Engine->Device : nullptr; }
} // namespace

TCamera::TCamera() {
  ComputeView();
  ApplyProjection();
}

void TCamera::ComputeView() {
  D3DXVECTOR3 E(Eye), T(Target), U(Up);
  D3DXMATRIX M;
  D3DXMatrixLookAtLH(&M, &E, &T, &U);
  View = M;
}

void TCamera::ApplyView() {
  ComputeView();
  if (IDirect3DDevice8 *D = EngineDevice()) D->SetTransform(D3DTS_VIEW, &View);
}

void TCamera::ApplyProjection() {
  D3DXMATRIX M;
  D3DXMatrixPerspectiveFovLH(&M, Fov, Aspect, NearPlane, FarPlane);
  Projection = M;
  if (IDirect3DDevice8 *D = EngineDevice()) D->SetTransform(D3DTS_PROJECTION, &Projection);
}

void TCamera::SetProjection(float F, float A, float N, float Fa) {
  Fov = F;
  Aspect = A;
  NearPlane = N;
  FarPlane = Fa;
  ApplyProjection();
}
