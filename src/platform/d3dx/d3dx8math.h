// Vector, matrix and quaternion helpers with the meanings of D3DX 8.1:
// row vectors (a point is transformed as point x matrix, so in A x B the
// transform A acts first), left-handed view and projection. A singular
// matrix inverts to the identity (the call reports the failure with
// nullptr); a zero vector normalises to zero.
#pragma once
#include "platform/d3d/d3d8types.h"

constexpr float D3DX_PI = 3.141592654f;
inline float D3DXToRadian(float Degree) { return Degree * (D3DX_PI / 180.0f); }
inline float D3DXToDegree(float Radian) { return Radian * (180.0f / D3DX_PI); }

struct D3DXVECTOR2 {
  float x = 0, y = 0;
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float X, float Y) : x(X), y(Y) {}
};

struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float X, float Y, float Z) { x = X, y = Y, z = Z; }
  D3DXVECTOR3(const D3DVECTOR &V) : D3DVECTOR(V) {}
  D3DXVECTOR3 operator+(const D3DXVECTOR3 &O) const { return {x + O.x, y + O.y, z + O.z}; }
  D3DXVECTOR3 operator-(const D3DXVECTOR3 &O) const { return {x - O.x, y - O.y, z - O.z}; }
  D3DXVECTOR3 operator*(float S) const { return {x * S, y * S, z * S}; }
  D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
  bool operator==(const D3DXVECTOR3 &O) const { return x == O.x && y == O.y && z == O.z; }
};

struct D3DXVECTOR4 {
  float x = 0, y = 0, z = 0, w = 0;
  D3DXVECTOR4() = default;
  D3DXVECTOR4(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
};

struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const D3DMATRIX &M) : D3DMATRIX(M) {}
  D3DXMATRIX(float M11, float M12, float M13, float M14, float M21, float M22, float M23, float M24, float M31,
             float M32, float M33, float M34, float M41, float M42, float M43, float M44);
  float &operator()(int Row, int Col) { return m[Row][Col]; }
  float operator()(int Row, int Col) const { return m[Row][Col]; }
  D3DXMATRIX operator*(const D3DXMATRIX &O) const;
};

struct D3DXQUATERNION {
  float x = 0, y = 0, z = 0, w = 1;
  D3DXQUATERNION() = default;
  D3DXQUATERNION(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
};

// Vectors.
float D3DXVec3Length(const D3DXVECTOR3 *V);
float D3DXVec3Dot(const D3DXVECTOR3 *A, const D3DXVECTOR3 *B);
D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *Out, const D3DXVECTOR3 *A, const D3DXVECTOR3 *B);
D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V);
D3DXVECTOR3 *D3DXVec3Lerp(D3DXVECTOR3 *Out, const D3DXVECTOR3 *A, const D3DXVECTOR3 *B, float S);
// (x, y, z, 1) x M, divided by the resulting w (unless it is 0).
D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M);
// (x, y, z, 0) x M.
D3DXVECTOR3 *D3DXVec3TransformNormal(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M);
D3DXVECTOR4 *D3DXVec3Transform(D3DXVECTOR4 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M);

// Matrices.
D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *Out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX *M);
D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *Out, const D3DXMATRIX *A, const D3DXMATRIX *B);
D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *Out, const D3DXMATRIX *M);
float D3DXMatrixDeterminant(const D3DXMATRIX *M);
// Out := inverse of M; Determinant (optional) receives the determinant.
// A singular M gives the identity and returns nullptr.
D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *Out, float *Determinant, const D3DXMATRIX *M);
D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *Out, float X, float Y, float Z);
D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *Out, float X, float Y, float Z);
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *Out, float Angle);
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *Out, float Angle);
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *Out, float Angle);
D3DXMATRIX *D3DXMatrixRotationAxis(D3DXMATRIX *Out, const D3DXVECTOR3 *Axis, float Angle);
D3DXMATRIX *D3DXMatrixRotationQuaternion(D3DXMATRIX *Out, const D3DXQUATERNION *Q);
// Roll about z, then pitch about x, then yaw about y.
D3DXMATRIX *D3DXMatrixRotationYawPitchRoll(D3DXMATRIX *Out, float Yaw, float Pitch, float Roll);
D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *Out, const D3DXVECTOR3 *Eye, const D3DXVECTOR3 *At,
                               const D3DXVECTOR3 *Up);
D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *Out, float FovY, float Aspect, float Zn, float Zf);
D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *Out, float L, float R, float B, float T, float Zn, float Zf);

// Quaternions.
D3DXQUATERNION *D3DXQuaternionIdentity(D3DXQUATERNION *Out);
float D3DXQuaternionDot(const D3DXQUATERNION *A, const D3DXQUATERNION *B);
D3DXQUATERNION *D3DXQuaternionNormalize(D3DXQUATERNION *Out, const D3DXQUATERNION *Q);
// The rotation A followed by the rotation B (the product B A).
D3DXQUATERNION *D3DXQuaternionMultiply(D3DXQUATERNION *Out, const D3DXQUATERNION *A, const D3DXQUATERNION *B);
D3DXQUATERNION *D3DXQuaternionRotationAxis(D3DXQUATERNION *Out, const D3DXVECTOR3 *Axis, float Angle);
D3DXQUATERNION *D3DXQuaternionRotationMatrix(D3DXQUATERNION *Out, const D3DXMATRIX *M);
// Spherical interpolation along the shorter arc.
D3DXQUATERNION *D3DXQuaternionSlerp(D3DXQUATERNION *Out, const D3DXQUATERNION *A, const D3DXQUATERNION *B,
                                    float T);
