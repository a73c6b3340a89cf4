// The camera of the 3D scene: eye, target and up vector with the view
// matrix made from them, and the perspective projection, both left-handed,
// put on the engine's device. There is one camera, the global Camera.
#pragma once
#include "platform/d3dx/d3dx8math.h"

class TCamera {
public:
  D3DVECTOR Eye{0, 0, 0};
  D3DVECTOR Target{0, 0, 1};
  D3DVECTOR Up{0, 1, 0};
  D3DMATRIX View;
  D3DMATRIX Projection;
  float Fov = 0.7853982f;
  float Aspect = 1.2566371f;
  float NearPlane = 1;
  float FarPlane = 1000;

  // The initial values; View from them (not yet on the device), then
  // ApplyProjection.
  TCamera();
  // View := look-at of Eye, Target, Up; set on the device.
  void ApplyView();
  // Projection := perspective of Fov, Aspect, NearPlane, FarPlane; set on
  // the device.
  void ApplyProjection();
  void SetProjection(float Fov, float Aspect, float NearPlane, float FarPlane);

private:
  void ComputeView();
};

extern TCamera *Camera;
