/*
 * Does single-precision arithmetic on 3D vectors, 4 x 4 matrices and quaternions, keeping no state
 * between calls. Functions with an Out parameter return it so that calls can be nested;
 * D3DXMatrixInverse can return nullptr instead. Where Out has the type of an input it may be that
 * same object, because results are finished in a local or temporary before Out is written. The
 * axis rotations, the axis-angle builders and the quaternion conversions share one sign
 * convention, so their results can be mixed freely.
 */
#include "platform/d3dx/d3dx8math.h"
#include <cmath>

// The values come row by row, so the last four arguments form row 4, which holds the translation
// under the row-vector rule.
D3DXMATRIX::D3DXMATRIX(float M11, float M12, float M13, float M14, float M21, float M22, float M23, float M24,
                       float M31, float M32, float M33, float M34, float M41, float M42, float M43, float M44) {
  _11 = M11, _12 = M12, _13 = M13, _14 = M14;
  _21 = M21, _22 = M22, _23 = M23, _24 = M24;
  _31 = M31, _32 = M32, _33 = M33, _34 = M34;
  _41 = M41, _42 = M42, _43 = M43, _44 = M44;
}

// The left operand acts first and the order matters: with S scaling by 2 and T moving x by 1, S *
// T takes x = 3 to 7, while T * S takes it to 8.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX &O) const {
  D3DXMATRIX R;
  D3DXMatrixMultiply(&R, this, &O);
  return R;
}

// The squares can overflow to infinity for very large components; D3DXVec3Normalize tests for
// that.
float D3DXVec3Length(const D3DXVECTOR3 *V) { return std::sqrt(V->x * V->x + V->y * V->y + V->z * V->z); }
float D3DXVec3Dot(const D3DXVECTOR3 *A, const D3DXVECTOR3 *B) { return A->x * B->x + A->y * B->y + A->z * B->z; }

// Swapping A and B negates the result; x cross y gives +z, since (1,0,0) and (0,1,0) leave only 1
// * 1 in the last term.
D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *Out, const D3DXVECTOR3 *A, const D3DXVECTOR3 *B) {
  D3DXVECTOR3 R(A->y * B->z - A->z * B->y, A->z * B->x - A->x * B->z, A->x * B->y - A->y * B->x);
  *Out = R;
  return Out;
}

D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V) {
  float L = D3DXVec3Length(V);
  // An infinite or NaN length also gives the zero vector, so callers get no NaN from the division,
  // but they must expect a result that is not of unit length.
  if (L == 0.0f || !std::isfinite(L)) {
    *Out = D3DXVECTOR3(0, 0, 0);
  } else {
    *Out = D3DXVECTOR3(V->x / L, V->y / L, V->z / L);
  }
  return Out;
}

// S is not clamped: from 2 to 6, S = 0.25 gives 3 and S = 2 runs on to 10.
D3DXVECTOR3 *D3DXVec3Lerp(D3DXVECTOR3 *Out, const D3DXVECTOR3 *A, const D3DXVECTOR3 *B, float S) {
  *Out = D3DXVECTOR3(A->x + S * (B->x - A->x), A->y + S * (B->y - A->y), A->z + S * (B->z - A->z));
  return Out;
}

// V is taken with w = 1, which is why row 4 is added unscaled. The resulting w is handed back
// undivided.
D3DXVECTOR4 *D3DXVec3Transform(D3DXVECTOR4 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M) {
  D3DXVECTOR4 R(V->x * M->_11 + V->y * M->_21 + V->z * M->_31 + M->_41,
                V->x * M->_12 + V->y * M->_22 + V->z * M->_32 + M->_42,
                V->x * M->_13 + V->y * M->_23 + V->z * M->_33 + M->_43,
                V->x * M->_14 + V->y * M->_24 + V->z * M->_34 + M->_44);
  *Out = R;
  return Out;
}

D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M) {
  D3DXVECTOR4 R;
  D3DXVec3Transform(&R, V, M);
  // Under a D3DXMatrixPerspectiveFovLH matrix w is the view-space z, so this is the perspective
  // divide: (2, 4, 3, 4) becomes (0.5, 1, 0.75). A negative w is divided too, which mirrors points
  // behind the eye.
  if (R.w != 0.0f) *Out = D3DXVECTOR3(R.x / R.w, R.y / R.w, R.z / R.w);
  else *Out = D3DXVECTOR3(R.x, R.y, R.z);
  return Out;
}

// Translation has no effect here, and the result is not brought back to unit length. With uneven
// scaling, surface normals stay perpendicular only if M is the inverse transpose of the point
// matrix.
D3DXVECTOR3 *D3DXVec3TransformNormal(D3DXVECTOR3 *Out, const D3DXVECTOR3 *V, const D3DXMATRIX *M) {
  D3DXVECTOR3 R(V->x * M->_11 + V->y * M->_21 + V->z * M->_31, V->x * M->_12 + V->y * M->_22 + V->z * M->_32,
                V->x * M->_13 + V->y * M->_23 + V->z * M->_33);
  *Out = R;
  return Out;
}

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *Out) {
  *Out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return Out;
}

// The comparison is exact, so a matrix times its computed inverse may fail it through rounding,
// and a NaN element fails it too.
bool D3DXMatrixIsIdentity(const D3DXMATRIX *M) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (M->m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *Out, const D3DXMATRIX *A, const D3DXMATRIX *B) {
  // Writing straight to Out would overwrite elements still to be read when Out is A or B.
  D3DXMATRIX R;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      R.m[r][c] = A->m[r][0] * B->m[0][c] + A->m[r][1] * B->m[1][c] + A->m[r][2] * B->m[2][c] + A->m[r][3] * B->m[3][c];
  *Out = R;
  return Out;
}

// For a pure rotation the transpose is also the inverse.
D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *Out, const D3DXMATRIX *M) {
  D3DXMATRIX R;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) R.m[r][c] = M->m[c][r];
  *Out = R;
  return Out;
}

namespace {
// Cofactor expansion in doubles.
void Adjugate(const D3DXMATRIX &M, double Inv[16], double &Det) {
  // Inv receives the adjugate undivided, which leaves the caller to decide what a zero Det means.
  // Indices run row by row from 0, so a[6] is M.m[1][2]. Doubles also keep a product of four
  // finite floats from overflowing.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = M.m[i / 4][i % 4];
  Inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  Inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  Inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  Inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  Inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  Inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  Inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  Inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  Inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  Inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  Inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  Inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  Inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  Inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  Inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  Inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of M times column 0 of the adjugate gives the determinant, so those four entries must be
  // filled in first.
  Det = a[0] * Inv[0] + a[1] * Inv[4] + a[2] * Inv[8] + a[3] * Inv[12];
}
} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX *M) {
  double Inv[16], Det;
  Adjugate(*M, Inv, Det);
  return float(Det);
}

D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *Out, float *Determinant, const D3DXMATRIX *M) {
  double Inv[16], Det;
  Adjugate(*M, Inv, Det);
  // This is stored before the singular test, so the caller gets the value on failure too.
  // Narrowing can turn it into 0 for a matrix that does invert: scaling three axes by 1e-16 gives
  // 1e-48, below the float range.
  if (Determinant) *Determinant = float(Det);
  // Only an exact 0 counts as singular; a nearly singular M passes and yields very large elements.
  if (Det == 0.0 || !std::isfinite(Det)) {
    D3DXMatrixIdentity(Out);
    return nullptr;
  }
  D3DXMATRIX R;
  for (int i = 0; i < 16; ++i) R.m[i / 4][i % 4] = float(Inv[i] / Det);
  *Out = R;
  return Out;
}

D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *Out, float X, float Y, float Z) {
  D3DXMatrixIdentity(Out);
  Out->_41 = X, Out->_42 = Y, Out->_43 = Z;
  return Out;
}

// A factor of 0 makes the matrix singular, so D3DXMatrixInverse will refuse it.
D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *Out, float X, float Y, float Z) {
  D3DXMatrixIdentity(Out);
  Out->_11 = X, Out->_22 = Y, Out->_33 = Z;
  return Out;
}

// The angle is in radians. A positive one turns +y towards +z: at a quarter turn (0,1,0) picks up
// row 2 and becomes (0,0,1).
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *Out, float A) {
  float C = std::cos(A), S = std::sin(A);
  *Out = D3DXMATRIX(1, 0, 0, 0, 0, C, S, 0, 0, -S, C, 0, 0, 0, 0, 1);
  return Out;
}

// A positive angle turns +z towards +x, hence the minus sign in row 1 rather than row 3.
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *Out, float A) {
  float C = std::cos(A), S = std::sin(A);
  *Out = D3DXMATRIX(C, 0, -S, 0, 0, 1, 0, 0, S, 0, C, 0, 0, 0, 0, 1);
  return Out;
}

D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *Out, float A) {
  float C = std::cos(A), S = std::sin(A);
  *Out = D3DXMATRIX(C, S, 0, 0, -S, C, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return Out;
}

// Axis may have any non-zero length because it is normalised here. A zero axis leaves cos(A) on
// the first three diagonal places, which is not a rotation in general.
D3DXMATRIX *D3DXMatrixRotationAxis(D3DXMATRIX *Out, const D3DXVECTOR3 *Axis, float A) {
  D3DXVECTOR3 V;
  D3DXVec3Normalize(&V, Axis);
  float C = std::cos(A), S = std::sin(A), T = 1.0f - C;
  *Out = D3DXMATRIX(T * V.x * V.x + C, T * V.x * V.y + S * V.z, T * V.x * V.z - S * V.y, 0,
                    T * V.x * V.y - S * V.z, T * V.y * V.y + C, T * V.y * V.z + S * V.x, 0,
                    T * V.x * V.z + S * V.y, T * V.y * V.z - S * V.x, T * V.z * V.z + C, 0, 0, 0, 0, 1);
  return Out;
}

// Q must be of unit length, as nothing here divides by its norm. A quarter turn about z, (0, 0,
// 0.7071, 0.7071), gives _11 = 0 and _12 = 1, the same as D3DXMatrixRotationZ.
D3DXMATRIX *D3DXMatrixRotationQuaternion(D3DXMATRIX *Out, const D3DXQUATERNION *Q) {
  float x = Q->x, y = Q->y, z = Q->z, w = Q->w;
  *Out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
  return Out;
}

D3DXMATRIX *D3DXMatrixRotationYawPitchRoll(D3DXMATRIX *Out, float Yaw, float Pitch, float Roll) {
  D3DXMATRIX Z, X, Y;
  D3DXMatrixRotationZ(&Z, Roll);
  D3DXMatrixRotationX(&X, Pitch);
  D3DXMatrixRotationY(&Y, Yaw);
  *Out = Z * X * Y;
  return Out;
}

D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *Out, const D3DXVECTOR3 *Eye, const D3DXVECTOR3 *At,
                               const D3DXVECTOR3 *Up) {
  // Z is the viewing direction, X points right and Y up. With Eye (0,0,-5), At the origin and Up
  // +y, the axes are the world's own and _43 is 5, so the origin lands 5 in front of the eye. Eye
  // must differ from At and Up must not be parallel to the view, or axes collapse to zero.
  D3DXVECTOR3 Z = *At - *Eye, X, Y;
  D3DXVec3Normalize(&Z, &Z);
  D3DXVec3Cross(&X, Up, &Z);
  D3DXVec3Normalize(&X, &X);
  // Z and X are already perpendicular unit vectors, so Y needs no normalising.
  D3DXVec3Cross(&Y, &Z, &X);
  *Out = D3DXMATRIX(X.x, Y.x, Z.x, 0, X.y, Y.y, Z.y, 0, X.z, Y.z, Z.z, 0, -D3DXVec3Dot(&X, Eye),
                    -D3DXVec3Dot(&Y, Eye), -D3DXVec3Dot(&Z, Eye), 1);
  return Out;
}

// Depth maps Zn to 0 and Zf to 1 after the divide by w. For Zn = 1 and Zf = 101, _33 is 1.01 and
// _43 is -1.01, so z = 101 gives 101 / 101 = 1. Aspect is width over height; it must not be 0, and
// Zn must differ from Zf.
D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *Out, float FovY, float Aspect, float Zn, float Zf) {
  float YScale = 1.0f / std::tan(FovY / 2.0f);
  float XScale = YScale / Aspect;
  *Out = D3DXMATRIX(XScale, 0, 0, 0, 0, YScale, 0, 0, 0, 0, Zf / (Zf - Zn), 1, 0, 0, -Zn * Zf / (Zf - Zn), 0);
  return Out;
}

// L and R map to -1 and 1, B and T likewise, and Zn to Zf becomes 0 to 1. With L = 0 and R = 640,
// x = 160 gives 0.5 - 1 = -0.5. Each pair of bounds must differ.
D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *Out, float L, float R, float B, float T, float Zn, float Zf) {
  *Out = D3DXMATRIX(2 / (R - L), 0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, 1 / (Zf - Zn), 0, (L + R) / (L - R),
                    (T + B) / (B - T), Zn / (Zn - Zf), 1);
  return Out;
}

D3DXQUATERNION *D3DXQuaternionIdentity(D3DXQUATERNION *Out) {
  *Out = D3DXQUATERNION(0, 0, 0, 1);
  return Out;
}

float D3DXQuaternionDot(const D3DXQUATERNION *A, const D3DXQUATERNION *B) {
  return A->x * B->x + A->y * B->y + A->z * B->z + A->w * B->w;
}

// A zero or non-finite length gives four zeros rather than the identity quaternion, though
// D3DXMatrixRotationQuaternion turns that into the identity matrix.
D3DXQUATERNION *D3DXQuaternionNormalize(D3DXQUATERNION *Out, const D3DXQUATERNION *Q) {
  float L = std::sqrt(D3DXQuaternionDot(Q, Q));
  if (L == 0.0f || !std::isfinite(L)) *Out = D3DXQUATERNION(0, 0, 0, 0);
  else *Out = D3DXQUATERNION(Q->x / L, Q->y / L, Q->z / L, Q->w / L);
  return Out;
}

D3DXQUATERNION *D3DXQuaternionMultiply(D3DXQUATERNION *Out, const D3DXQUATERNION *A, const D3DXQUATERNION *B) {
  // Out = B * A (Hamilton product): first A, then B.
  const D3DXQUATERNION &P = *B, &Q = *A;
  // P and Q swap the arguments so that the call reads in the same order as D3DXMatrixMultiply. The
  // product does not commute: x = 1 for A and y = 1 for B, with the rest 0, gives z = -1, and
  // swapping them gives +1.
  D3DXQUATERNION R(P.w * Q.x + P.x * Q.w + P.y * Q.z - P.z * Q.y, P.w * Q.y - P.x * Q.z + P.y * Q.w + P.z * Q.x,
                   P.w * Q.z + P.x * Q.y - P.y * Q.x + P.z * Q.w, P.w * Q.w - P.x * Q.x - P.y * Q.y - P.z * Q.z);
  *Out = R;
  return Out;
}

// Half the angle goes in because a quaternion acts twice on a vector: a quarter turn about z gives
// (0, 0, 0.7071, 0.7071).
D3DXQUATERNION *D3DXQuaternionRotationAxis(D3DXQUATERNION *Out, const D3DXVECTOR3 *Axis, float Angle) {
  D3DXVECTOR3 V;
  D3DXVec3Normalize(&V, Axis);
  float S = std::sin(Angle / 2.0f);
  *Out = D3DXQUATERNION(V.x * S, V.y * S, V.z * S, std::cos(Angle / 2.0f));
  return Out;
}

// M must hold a pure rotation, since scaling would distort the trace. Each branch divides by four
// times a component known to be large. A half turn about x has the diagonal (1, -1, -1) and w = 0,
// so the first formula would divide by 0; the second has S = 4 and gives x = 1.
D3DXQUATERNION *D3DXQuaternionRotationMatrix(D3DXQUATERNION *Out, const D3DXMATRIX *M) {
  float Trace = M->_11 + M->_22 + M->_33;
  D3DXQUATERNION Q;
  if (Trace > 0) {
    float S = std::sqrt(Trace + 1.0f) * 2;
    Q = D3DXQUATERNION((M->_23 - M->_32) / S, (M->_31 - M->_13) / S, (M->_12 - M->_21) / S, 0.25f * S);
  } else if (M->_11 > M->_22 && M->_11 > M->_33) {
    float S = std::sqrt(1.0f + M->_11 - M->_22 - M->_33) * 2;
    Q = D3DXQUATERNION(0.25f * S, (M->_12 + M->_21) / S, (M->_31 + M->_13) / S, (M->_23 - M->_32) / S);
  } else if (M->_22 > M->_33) {
    float S = std::sqrt(1.0f + M->_22 - M->_11 - M->_33) * 2;
    Q = D3DXQUATERNION((M->_12 + M->_21) / S, 0.25f * S, (M->_23 + M->_32) / S, (M->_31 - M->_13) / S);
  } else {
    float S = std::sqrt(1.0f + M->_33 - M->_11 - M->_22) * 2;
    Q = D3DXQUATERNION((M->_31 + M->_13) / S, (M->_23 + M->_32) / S, 0.25f * S, (M->_12 - M->_21) / S);
  }
  *Out = Q;
  return Out;
}

D3DXQUATERNION *D3DXQuaternionSlerp(D3DXQUATERNION *Out, const D3DXQUATERNION *A, const D3DXQUATERNION *B,
                                    float T) {
  float Dot = D3DXQuaternionDot(A, B);
  float Sign = 1.0f;
  // A quaternion and its negative are the same rotation, so a negative dot means that the negated
  // B is nearer. The sign goes into Wb at the end.
  if (Dot < 0) {
    Dot = -Dot;
    Sign = -1.0f;
  }
  float Wa = 1.0f - T, Wb = T;
  // Close to 1 the sine nears 0 and rounding could push Dot past the range of acos, so the plain
  // linear weights stay. At Dot = 0 and T = 0.5 both weights are 0.7071. A and B must be of unit
  // length.
  if (Dot < 0.9999f) {
    float Theta = std::acos(Dot), S = std::sin(Theta);
    Wa = std::sin((1.0f - T) * Theta) / S;
    Wb = std::sin(T * Theta) / S;
  }
  Wb *= Sign;
  *Out = D3DXQUATERNION(Wa * A->x + Wb * B->x, Wa * A->y + Wb * B->y, Wa * A->z + Wb * B->z, Wa * A->w + Wb * B->w);
  return Out;
}
