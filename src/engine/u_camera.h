// The camera of the 3D scene.
// (Placeholder declaration: the camera module fills this in.)
#pragma once
#include "platform/d3dx/d3dx8math.h"

class TCamera {
public:
  float Fov = 0.7853982f, Aspect = 1.2566371f, NearPlane = 1, FarPlane = 1000;
  void ApplyView();
  void ApplyProjection();
  void SetProjection(float Fov, float Aspect, float NearPlane, float FarPlane);
};

extern TCamera *Camera;
