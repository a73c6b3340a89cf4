// The camera's view and projection and what reaches the device.
#include "pick_fixture.h"
#include <cmath>
#include "platform/d3dx/d3dx8math.h"

namespace {

// A failed element is named by its 1-based row and column, so r = 3, c = 0 prints "element 41",
// the matrix member _41.
void ExpectMatrixNear(const D3DMATRIX &A, const D3DMATRIX &B, float Tol = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(A.m[r][c], B.m[r][c], Tol) << "element " << r + 1 << c + 1;
}

// Reference built by hand for row vectors: view z lands in w, and z' / w runs from 0 at Zn to 1 at
// Zf. With Fov = pi/4 and Aspect = 4/3, Ys is about 2.414 and the x scale about 1.811.
D3DXMATRIX Perspective(float Fov, float Aspect, float Zn, float Zf) {
  float Ys = 1.0f / std::tan(Fov / 2);
  return D3DXMATRIX(Ys / Aspect, 0, 0, 0, 0, Ys, 0, 0, 0, 0, Zf / (Zf - Zn), 1, 0, 0, -Zn * Zf / (Zf - Zn), 0);
}

using CameraTest = NullEngineTest;

TEST_F(CameraTest, NewCameraLooksAlongZWithItsInitialProjection) {
  ASSERT_NE(Camera, nullptr) << "the engine creates the camera with the device";
  EXPECT_FLOAT_EQ(Camera->Fov, 0.7853982f);
  EXPECT_FLOAT_EQ(Camera->Aspect, 1.2566371f);
  EXPECT_FLOAT_EQ(Camera->NearPlane, 1.0f);
  EXPECT_FLOAT_EQ(Camera->FarPlane, 1000.0f);
  D3DXMATRIX Id;
  D3DXMatrixIdentity(&Id);
  ExpectMatrixNear(Camera->View, Id);
  ExpectMatrixNear(Camera->Projection, Perspective(0.7853982f, 1.2566371f, 1, 1000));
  // The engine prepared the device with both.
  ExpectMatrixNear(E->Device->State().Projection, Camera->Projection);
  ExpectMatrixNear(E->Device->State().View, Camera->View);
}

TEST_F(CameraTest, SetProjectionStoresAndApplies) {
  Camera->SetProjection(D3DX_PI / 4, 800.0f / 600.0f, 30, 1700);
  EXPECT_FLOAT_EQ(Camera->Fov, D3DX_PI / 4);
  EXPECT_FLOAT_EQ(Camera->Aspect, 800.0f / 600.0f);
  EXPECT_FLOAT_EQ(Camera->NearPlane, 30.0f);
  EXPECT_FLOAT_EQ(Camera->FarPlane, 1700.0f);
  D3DXMATRIX Ref = Perspective(D3DX_PI / 4, 800.0f / 600.0f, 30, 1700);
  // The looser tolerance suits the larger entries: -Zn * Zf / (Zf - Zn) is about -30.54 here,
  // against -1.001 for the initial projection.
  ExpectMatrixNear(Camera->Projection, Ref, 1e-4f);
  ExpectMatrixNear(E->Device->State().Projection, Ref, 1e-4f);
}

TEST_F(CameraTest, ViewChangesOnlyWithApplyView) {
  D3DXMATRIX Before = Camera->View;
  Camera->Eye = D3DVECTOR{0, 50, -300};
  Camera->Target = D3DVECTOR{0, 40, 0};
  // Eye and Target are only inputs; until ApplyView runs, both the camera's matrix and the
  // device's keep the old view.
  ExpectMatrixNear(Camera->View, Before);
  ExpectMatrixNear(E->Device->State().View, Before);

  Camera->ApplyView();
  D3DXVECTOR3 Eye(0, 50, -300), At(0, 40, 0), Up(0, 1, 0);
  D3DXMATRIX Ref;
  D3DXMatrixLookAtLH(&Ref, &Eye, &At, &Up);
  ExpectMatrixNear(Camera->View, Ref);
  ExpectMatrixNear(E->Device->State().View, Ref);
}

TEST_F(CameraTest, DeviceResetGetsBothMatricesBack) {
  Camera->Eye = D3DVECTOR{10, 20, -30};
  Camera->ApplyView();
  // An aspect of 1.5 and new planes make this projection differ from the initial one, so a reset
  // that merely restored the starting values would fail the comparison below.
  Camera->SetProjection(Camera->Fov, 1.5f, 30, 1700);
  ASSERT_EQ(E->ResetDevice(), S_OK);
  ExpectMatrixNear(E->Device->State().View, Camera->View);
  ExpectMatrixNear(E->Device->State().Projection, Camera->Projection);
}

} // namespace
