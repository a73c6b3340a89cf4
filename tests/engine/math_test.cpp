// The D3DX math helpers: each builder against its formula, and the
// defined results of the degenerate cases.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/d3dx/d3dx8math.h"

namespace {

constexpr float Eps = 1e-5f;

void ExpectMatrixNear(const D3DXMATRIX &A, const D3DXMATRIX &B, float Tol = Eps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(A.m[r][c], B.m[r][c], Tol) << "element " << r + 1 << c + 1;
}

D3DXVECTOR3 Transform(const D3DXVECTOR3 &V, const D3DXMATRIX &M) {
  D3DXVECTOR3 R;
  D3DXVec3TransformCoord(&R, &V, &M);
  return R;
}

void ExpectVecNear(const D3DXVECTOR3 &A, const D3DXVECTOR3 &B, float Tol = Eps) {
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

TEST(Math, RotationsTurnLeftHandedForRowVectors) {
  // Row vectors: X turns +y into +z, Y turns +z into +x, Z turns +x into
  // +y.
  const float A = D3DX_PI / 2;
  D3DXMATRIX M;
  D3DXMatrixRotationX(&M, A);
  ExpectVecNear(Transform({0, 1, 0}, M), {0, 0, 1});
  D3DXMatrixRotationY(&M, A);
  ExpectVecNear(Transform({0, 0, 1}, M), {1, 0, 0});
  D3DXMatrixRotationZ(&M, A);
  ExpectVecNear(Transform({1, 0, 0}, M), {0, 1, 0});
  // The axis form agrees with the three fixed-axis ones.
  D3DXMATRIX Ax, Ref;
  D3DXVECTOR3 Axis(0, 2, 0);
  D3DXMatrixRotationAxis(&Ax, &Axis, 0.7f);
  D3DXMatrixRotationY(&Ref, 0.7f);
  ExpectMatrixNear(Ax, Ref);
}

TEST(Math, MultiplyAppliesTheLeftMatrixFirst) {
  D3DXMATRIX R, T, M;
  D3DXMatrixRotationZ(&R, D3DX_PI / 2);
  D3DXMatrixTranslation(&T, 10, 0, 0);
  D3DXMatrixMultiply(&M, &R, &T);
  ExpectVecNear(Transform({1, 0, 0}, M), {10, 1, 0});
  D3DXMatrixMultiply(&M, &T, &R);
  ExpectVecNear(Transform({1, 0, 0}, M), {0, 11, 0});
  // Out may alias an input.
  D3DXMATRIX A = R;
  D3DXMatrixMultiply(&A, &A, &T);
  ExpectMatrixNear(A, R * T);
}

TEST(Math, InverseOfRegularAndSingularMatrices) {
  D3DXMATRIX M, Inv, Id;
  D3DXMatrixIdentity(&Id);
  D3DXVECTOR3 Axis(1, 2, 3);
  D3DXMatrixRotationAxis(&M, &Axis, 1.1f);
  M._41 = 5, M._42 = -3, M._43 = 7;
  M._11 *= 2.0f;
  float Det = 0;
  ASSERT_NE(D3DXMatrixInverse(&Inv, &Det, &M), nullptr);
  EXPECT_NEAR(Det, D3DXMatrixDeterminant(&M), 1e-4f);
  ExpectMatrixNear(M * Inv, Id, 1e-4f);
  // A singular matrix: the call reports failure and yields the identity.
  D3DXMATRIX S;
  D3DXMatrixScaling(&S, 1, 0, 1);
  Inv = M;
  EXPECT_EQ(D3DXMatrixInverse(&Inv, &Det, &S), nullptr);
  EXPECT_EQ(Det, 0.0f);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&Inv));
}

TEST(Math, LookAtLHMatchesItsFormula) {
  D3DXVECTOR3 Eye(3, 4, -5), At(1, 0, 2), Up(0, 1, 0);
  D3DXMATRIX V;
  D3DXMatrixLookAtLH(&V, &Eye, &At, &Up);
  D3DXVECTOR3 Z = At - Eye, X, Y;
  D3DXVec3Normalize(&Z, &Z);
  D3DXVec3Cross(&X, &Up, &Z);
  D3DXVec3Normalize(&X, &X);
  D3DXVec3Cross(&Y, &Z, &X);
  D3DXMATRIX Ref(X.x, Y.x, Z.x, 0, X.y, Y.y, Z.y, 0, X.z, Y.z, Z.z, 0, -D3DXVec3Dot(&X, &Eye),
                 -D3DXVec3Dot(&Y, &Eye), -D3DXVec3Dot(&Z, &Eye), 1);
  ExpectMatrixNear(V, Ref);
  // The eye goes to the origin, the target onto +z.
  ExpectVecNear(Transform(Eye, V), {0, 0, 0}, 1e-4f);
  D3DXVECTOR3 T = Transform(At, V);
  EXPECT_NEAR(T.x, 0, 1e-4f);
  EXPECT_NEAR(T.y, 0, 1e-4f);
  EXPECT_GT(T.z, 0);
}

TEST(Math, PerspectiveFovLHMatchesItsFormula) {
  const float Fov = D3DX_PI / 4, Aspect = 800.0f / 600.0f, Zn = 30, Zf = 1700;
  D3DXMATRIX P;
  D3DXMatrixPerspectiveFovLH(&P, Fov, Aspect, Zn, Zf);
  float Ys = 1.0f / std::tan(Fov / 2);
  D3DXMATRIX Ref(Ys / Aspect, 0, 0, 0, 0, Ys, 0, 0, 0, 0, Zf / (Zf - Zn), 1, 0, 0, -Zn * Zf / (Zf - Zn), 0);
  ExpectMatrixNear(P, Ref, 1e-4f);
  // Depth 0 at the near plane, 1 at the far plane.
  EXPECT_NEAR(Transform({0, 0, Zn}, P).z, 0.0f, 1e-5f);
  EXPECT_NEAR(Transform({0, 0, Zf}, P).z, 1.0f, 1e-5f);
}

TEST(Math, QuaternionMatchesAxisRotationAndMultipliesInOrder) {
  D3DXVECTOR3 Axis(1, 1, 0);
  D3DXQUATERNION Q;
  D3DXQuaternionRotationAxis(&Q, &Axis, 0.9f);
  D3DXMATRIX Mq, Ma;
  D3DXMatrixRotationQuaternion(&Mq, &Q);
  D3DXMatrixRotationAxis(&Ma, &Axis, 0.9f);
  ExpectMatrixNear(Mq, Ma);
  // Multiply(A, B) is the rotation A followed by B, like the matrix A x B.
  D3DXQUATERNION A, B, AB;
  D3DXVECTOR3 XAxis(1, 0, 0), ZAxis(0, 0, 1);
  D3DXQuaternionRotationAxis(&A, &XAxis, 0.5f);
  D3DXQuaternionRotationAxis(&B, &ZAxis, 1.2f);
  D3DXQuaternionMultiply(&AB, &A, &B);
  D3DXMATRIX MA, MB, MAB;
  D3DXMatrixRotationQuaternion(&MA, &A);
  D3DXMatrixRotationQuaternion(&MB, &B);
  D3DXMatrixRotationQuaternion(&MAB, &AB);
  ExpectMatrixNear(MAB, MA * MB);
  // Back from a matrix (up to the sign of the quaternion).
  D3DXQUATERNION Back;
  D3DXQuaternionRotationMatrix(&Back, &MAB);
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&Back, &AB)), 1.0f, 1e-5f);
}

TEST(Math, SlerpTakesTheShorterArc) {
  D3DXVECTOR3 Y(0, 1, 0);
  D3DXQUATERNION A, B, Half, Ref;
  D3DXQuaternionRotationAxis(&A, &Y, 0.0f);
  D3DXQuaternionRotationAxis(&B, &Y, 1.0f);
  D3DXQuaternionSlerp(&Half, &A, &B, 0.5f);
  D3DXQuaternionRotationAxis(&Ref, &Y, 0.5f);
  EXPECT_NEAR(D3DXQuaternionDot(&Half, &Ref), 1.0f, 1e-5f);
  // The same end rotation with the opposite sign: still the short way.
  D3DXQUATERNION NegB(-B.x, -B.y, -B.z, -B.w);
  D3DXQuaternionSlerp(&Half, &A, &NegB, 0.5f);
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&Half, &Ref)), 1.0f, 1e-5f);
  // The ends are the inputs.
  D3DXQuaternionSlerp(&Half, &A, &B, 1.0f);
  EXPECT_NEAR(D3DXQuaternionDot(&Half, &B), 1.0f, 1e-5f);
}

TEST(Math, DegenerateVectorsAndCoordinateTransforms) {
  D3DXVECTOR3 Zero(0, 0, 0), N;
  D3DXVec3Normalize(&N, &Zero);
  EXPECT_EQ(N, D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR3 V(3, 0, 4);
  D3DXVec3Normalize(&N, &V);
  ExpectVecNear(N, {0.6f, 0, 0.8f});
  // The coordinate transform divides by w; the normal transform ignores
  // the translation.
  D3DXMATRIX M;
  D3DXMatrixTranslation(&M, 1, 2, 3);
  M._44 = 2;
  ExpectVecNear(Transform({1, 1, 1}, M), {1, 1.5f, 2});
  D3DXVECTOR3 Nm;
  D3DXVec3TransformNormal(&Nm, &V, &M);
  ExpectVecNear(Nm, V);
}

TEST(Math, YawPitchRollIsRollThenPitchThenYaw) {
  D3DXMATRIX M, X, Y, Z;
  D3DXMatrixRotationYawPitchRoll(&M, 0.3f, 0.6f, 0.9f);
  D3DXMatrixRotationY(&Y, 0.3f);
  D3DXMatrixRotationX(&X, 0.6f);
  D3DXMatrixRotationZ(&Z, 0.9f);
  ExpectMatrixNear(M, Z * X * Y);
}

} // namespace
