// The mouse ray, the triangle test and the matrix and colour helpers.
#include "pick_fixture.h"
#include <cmath>
#include "engine/u_helperfunctions.h"
#include "platform/d3dx/d3dx8math.h"

namespace {

// The tolerance is absolute and applies to each component, with room for the rounding of a matrix
// inversion and a transform.
void ExpectVecNear(const D3DVECTOR &A, const D3DVECTOR &B, float Tol = 1e-4f) {
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

using PickRayTest = NullEngineTest;

TEST_F(PickRayTest, CentreOfTheScreenLooksAlongTheView) {
  Camera->Eye = D3DVECTOR{0, 100, -400};
  Camera->Target = D3DVECTOR{0, 100, 0};
  Camera->ApplyView();
  Camera->SetProjection(D3DX_PI / 4, 800.0f / 600.0f, 30, 1700);
  TPickRay Ray;
  POINT P;
  // The middle of the 800 x 600 window: 2 * 400 / 800 - 1 = 0, and likewise for y, so the ray has
  // no sideways part whatever the projection.
  P.x = 400, P.y = 300;
  ScreenToPickRay(P, Ray);
  ExpectVecNear(Ray.Origin, D3DVECTOR{0, 100, -400});
  ExpectVecNear(Ray.Direction, D3DVECTOR{0, 0, 1});
}

TEST_F(PickRayTest, CornersAreTheEdgesOfTheViewVolume) {
  // A camera turned 90 degrees to look along +x: view-space (vx, vy, 1)
  // becomes world (1, vy, -vx).
  Camera->Eye = D3DVECTOR{5, 6, 7};
  // Ten units along +x from the eye; the distance does not matter, only the direction.
  Camera->Target = D3DVECTOR{15, 6, 7};
  Camera->ApplyView();
  Camera->SetProjection(D3DX_PI / 3, 800.0f / 600.0f, 30, 1700);
  // A point at the window's edge has view-space x = 1 / P11 at depth 1. With this projection P22
  // is about 1.732 and P11 about 1.299, so the edges lie near 0.770 across and 0.577 up.
  const float P11 = Camera->Projection._11, P22 = Camera->Projection._22;
  // Vx and Vy are the expected view-space direction at depth 1. Pixel (200, 450) gives 2 * 200 /
  // 800 - 1 = -0.5 and 1 - 2 * 450 / 600 = -0.5; y is turned round because screen rows count
  // downwards.
  struct Case {
    LONG X, Y;
    float Vx, Vy;
  } Cases[] = {{0, 0, -1 / P11, 1 / P22}, {800, 0, 1 / P11, 1 / P22}, {0, 600, -1 / P11, -1 / P22},
               {800, 600, 1 / P11, -1 / P22}, {200, 450, -0.5f / P11, -0.5f / P22}};
  for (const Case &C : Cases) {
    TPickRay Ray;
    POINT P;
    P.x = C.X, P.y = C.Y;
    ScreenToPickRay(P, Ray);
    ExpectVecNear(Ray.Origin, D3DVECTOR{5, 6, 7});
    // The direction is not normalised: its part along the view is 1, so the top left corner gives
    // about (1, 0.577, 0.770). Code that treats ray parameters as distances must allow for that.
    ExpectVecNear(Ray.Direction, D3DVECTOR{1, C.Vy, -C.Vx});
  }
}

TEST_F(PickRayTest, RayStaysWhenInactiveOrViewSingular) {
  TPickRay Ray;
  // Arbitrary values that no real pick would give here, so any write to the ray shows up.
  Ray.Origin = D3DVECTOR{1, 2, 3};
  Ray.Direction = D3DVECTOR{4, 5, 6};
  POINT P;
  P.x = 10, P.y = 20;
  E->Active = false;
  ScreenToPickRay(P, Ray);
  ExpectVecNear(Ray.Origin, D3DVECTOR{1, 2, 3});
  ExpectVecNear(Ray.Direction, D3DVECTOR{4, 5, 6});
  // The engine's own ray keeps its value too.
  E->PickRay = Ray;
  // Goes through the engine's own entry point, which must respect Active in the same way.
  E->UpdatePickRay(P);
  ExpectVecNear(E->PickRay.Direction, D3DVECTOR{4, 5, 6});

  // Active again, so that only the singular view can stop the next call from writing the ray.
  E->Active = true;
  Camera->View = D3DMATRIX(); // all zero: cannot be inverted
  ScreenToPickRay(P, Ray);
  ExpectVecNear(Ray.Origin, D3DVECTOR{1, 2, 3});
  ExpectVecNear(Ray.Direction, D3DVECTOR{4, 5, 6});
}

TEST(RayHitsTriangle, Cases) {
  // A triangle in the plane z = 1, clockwise as seen from the origin
  // looking along +z (left-handed, y up): a direction (x, y, 1) meets the
  // plane at (x, y).
  const D3DVECTOR A{0, 0, 1}, B{0, 1, 1}, C{1, 0, 1};
  const D3DVECTOR O{0, 0, 0};
  // The determinant decides most of the special rows. Reversed winding makes it negative and a
  // parallel ray makes it 0, both misses. The tiny triangle gives 0.005 * 0.005 * 1 = 0.000025,
  // under the 0.0001 limit; a direction 200 times longer meets the same point but gives 0.005 and
  // hits. In the last row the plane lies 4 units behind the origin, and the sign of that distance
  // is not tested.
  struct Case {
    const char *Name;
    D3DVECTOR Origin, Direction, V0, V1, V2;
    bool Hit;
  } Cases[] = {
      {"front, inside", O, {0.25f, 0.25f, 1}, A, B, C, true},
      {"back side (reversed winding)", O, {0.25f, 0.25f, 1}, A, C, B, false},
      {"outside beyond the long edge", O, {0.6f, 0.6f, 1}, A, B, C, false},
      {"outside left of the edge V0-V1", O, {-0.01f, 0.5f, 1}, A, B, C, false},
      {"outside below the edge V0-V2", O, {0.5f, -0.01f, 1}, A, B, C, false},
      {"on the edge V0-V1", O, {0, 0.5f, 1}, A, B, C, true},
      {"on the long edge", O, {0.5f, 0.5f, 1}, A, B, C, true},
      {"corner V0", O, {0, 0, 1}, A, B, C, true},
      {"corner V1", O, {0, 1, 1}, A, B, C, true},
      {"corner V2", O, {1, 0, 1}, A, B, C, true},
      {"parallel to the plane", O, {1, 0, 0}, A, B, C, false},
      {"tiny triangle (det below 0.0001)", O, {0.001f, 0.001f, 1}, {0, 0, 1}, {0, 0.005f, 1}, {0.005f, 0, 1},
       false},
      {"the tiny triangle with a longer direction (det not scaled)", O, {0.2f, 0.2f, 200}, {0, 0, 1},
       {0, 0.005f, 1}, {0.005f, 0, 1}, true},
      {"behind the origin is hit as well", {0.25f, 0.25f, 5}, {0, 0, 1}, A, B, C, true},
  };
  for (const Case &Cs : Cases)
    EXPECT_EQ(RayHitsTriangle(Cs.Origin, Cs.Direction, Cs.V0, Cs.V1, Cs.V2), Cs.Hit) << Cs.Name;
}

TEST(MatrixHelpers, BuildWorldMatrixTurnsThenMoves) {
  D3DMATRIX M;
  // The quarter turn about Y takes (0, 0, 1) to (1, 0, 0), and the move then gives (11, 0, 0).
  // Moving first would end at (1, 0, -10).
  BuildWorldMatrix(M, 10, 0, 0, 0, D3DX_PI / 2, 0);
  D3DXVECTOR3 P(0, 0, 1), R;
  D3DXMATRIX Mx(M);
  D3DXVec3TransformCoord(&R, &P, &Mx);
  ExpectVecNear(R, D3DVECTOR{11, 0, 0});
  // X first, then Y, then Z, then the translation.
  BuildWorldMatrix(M, 1, 2, 3, 0.3f, 0.5f, 0.7f);
  // Three different angles about three axes make the product depend on its order, so a swapped
  // pair of rotations would not match.
  D3DXMATRIX Rx, Ry, Rz, T;
  D3DXMatrixRotationX(&Rx, 0.3f);
  D3DXMatrixRotationY(&Ry, 0.5f);
  D3DXMatrixRotationZ(&Rz, 0.7f);
  D3DXMatrixTranslation(&T, 1, 2, 3);
  D3DXMATRIX Ref = Rx * Ry * Rz * T;
  // i / 4 is the row and i % 4 the column, which walks all sixteen elements in one loop.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(M.m[i / 4][i % 4], Ref.m[i / 4][i % 4], 1e-5f);
}

TEST(MatrixHelpers, MultiplyMayWriteIntoAnInput) {
  D3DXMATRIX A, B;
  D3DXMatrixRotationZ(&A, 0.4f);
  D3DXMatrixTranslation(&B, 3, 4, 5);
  D3DXMATRIX Ref = A * B;
  D3DMATRIX Out = A;
  // The result goes into the left factor here and into the right one below. Writing elements
  // before all the inputs were read would spoil the later sums in either case.
  MultiplyMatrices(Out, B, Out);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Out.m[i / 4][i % 4], Ref.m[i / 4][i % 4], 1e-6f);
  Out = B;
  MultiplyMatrices(A, Out, Out);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Out.m[i / 4][i % 4], Ref.m[i / 4][i % 4], 1e-6f);
}

TEST(MatrixHelpers, BuildTransformScalesRotatesThenMoves) {
  D3DXVECTOR3 Axis(0, 0, 1);
  D3DXQUATERNION Q;
  D3DXQuaternionRotationAxis(&Q, &Axis, D3DX_PI / 2);
  D3DMATRIX M;
  // The scale differs per axis to expose the order: turning first would give (0, 1, 0), then (0,
  // 3, 0), and end at (5, 3, 0).
  BuildTransform(D3DVECTOR{5, 0, 0}, Q, D3DVECTOR{2, 3, 1}, M);
  D3DXVECTOR3 P(1, 0, 0), R;
  D3DXMATRIX Mx(M);
  D3DXVec3TransformCoord(&R, &P, &Mx);
  // (1,0,0) scaled to (2,0,0), turned to (0,2,0), moved to (5,2,0).
  ExpectVecNear(R, D3DVECTOR{5, 2, 0});
}

using MaterialTest = NullEngineTest;

TEST_F(MaterialTest, SetMaterialColorKeepsTheOtherMembers) {
  // Set on the engine's copy only; these values reach the device when SetMaterialColor sends the
  // whole material.
  E->Material.Specular = MakeColorValue(0.1f, 0.2f, 0.3f, 0.4f);
  E->Material.Power = 7;
  // The channels are red, green, blue and alpha from 0 to 255, divided by 255: 51 becomes 0.2 and
  // 102 becomes 0.4. Diffuse and ambient both take the colour.
  SetMaterialColor(255, 0, 51, 102);
  // Read from the device and not from E->Material, which proves that the change was applied as
  // well as stored.
  const D3DMATERIAL8 &M = E->Device->State().Material;
  EXPECT_FLOAT_EQ(M.Diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(M.Diffuse.g, 0.0f);
  EXPECT_FLOAT_EQ(M.Diffuse.b, 0.2f);
  EXPECT_FLOAT_EQ(M.Diffuse.a, 0.4f);
  EXPECT_FLOAT_EQ(M.Ambient.b, 0.2f);
  EXPECT_FLOAT_EQ(M.Specular.g, 0.2f);
  EXPECT_FLOAT_EQ(M.Power, 7.0f);
  D3DCOLORVALUE C = MakeColorValue(0.5f, 0.25f, 1, 0);
  // Exact comparison works because MakeColorValue passes the numbers through without arithmetic,
  // unlike the division by 255 above.
  EXPECT_EQ(C.r, 0.5f);
  EXPECT_EQ(C.g, 0.25f);
  EXPECT_EQ(C.b, 1.0f);
  EXPECT_EQ(C.a, 0.0f);
}

} // namespace
