/*
 * Offers picking, material, matrix and upper-casing helpers as free functions. ScreenToPickRay
 * reads the global Engine and Camera and yields a world-space ray of the kind RayHitsTriangle
 * takes; SetMaterialColor also works on Engine, and the rest depend on their arguments alone.
 */
#include "engine/u_helperfunctions.h"
#include "engine/u_camera.h"
#include "engine/qv_engine.h"

// Every early return leaves Ray unchanged, so the caller keeps the previous ray. Direction is not
// normalized.
void ScreenToPickRay(const POINT &P, TPickRay &Ray) {
  if (!Engine || !Engine->Active || !Camera) return;
  const UINT W = Engine->BackBufferDesc.Width, H = Engine->BackBufferDesc.Height;
  if (W == 0 || H == 0) return;
  const D3DMATRIX &Proj = Camera->Projection;
  if (Proj._11 == 0.0f || Proj._22 == 0.0f) return;
  // Maps the pixel to -1..1 and undoes the projection scale at depth 1: in a width of 800, x = 400
  // gives 0 and x = 800 gives 1 / _11. Screen y grows downwards, hence the minus sign for Vy.
  float Vx = ((2.0f * float(P.x) / float(W)) - 1.0f) / Proj._11;
  float Vy = -((2.0f * float(P.y) / float(H)) - 1.0f) / Proj._22;
  float Vz = 1.0f;
  D3DXMATRIX View(Camera->View), M;
  if (!D3DXMatrixInverse(&M, nullptr, &View)) return;
  Ray.Direction.x = Vx * M._11 + Vy * M._21 + Vz * M._31;
  Ray.Direction.y = Vx * M._12 + Vy * M._22 + Vz * M._32;
  Ray.Direction.z = Vx * M._13 + Vy * M._23 + Vz * M._33;
  // The fourth row of the inverse view matrix is the eye's position in the world.
  Ray.Origin.x = M._41;
  Ray.Origin.y = M._42;
  Ray.Origin.z = M._43;
}

bool RayHitsTriangle(const D3DVECTOR &Origin, const D3DVECTOR &Direction, const D3DVECTOR &V0,
                     const D3DVECTOR &V1, const D3DVECTOR &V2) {
  const D3DXVECTOR3 O(Origin), D(Direction), A(V0), B(V1), C(V2);
  D3DXVECTOR3 E1 = B - A, E2 = C - A, Pv, Qv;
  D3DXVec3Cross(&Pv, &D, &E2);
  float Det = D3DXVec3Dot(&E1, &Pv);
  // Parallel rays and triangles facing away have a determinant near or below zero. The negated
  // comparison also rejects NaN.
  if (!(Det >= 0.0001f)) return false;
  D3DXVECTOR3 Tv = O - A;
  float U = D3DXVec3Dot(&Tv, &Pv);
  // U and V are left multiplied by Det and compared with it, which saves the division. The
  // distance along the ray is not computed.
  if (!(U >= 0.0f && U <= Det)) return false;
  D3DXVec3Cross(&Qv, &Tv, &E1);
  float V = D3DXVec3Dot(&D, &Qv);
  if (!(V >= 0.0f && U + V <= Det)) return false;
  return true;
}

D3DCOLORVALUE MakeColorValue(float R, float G, float B, float A) {
  D3DCOLORVALUE C;
  C.r = R;
  C.g = G;
  C.b = B;
  C.a = A;
  return C;
}

void SetMaterialColor(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
  if (!Engine) return;
  D3DMATERIAL8 &M = Engine->Material;
  M.Diffuse = MakeColorValue(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f);
  M.Ambient = M.Diffuse;
  if (Engine->Device) Engine->Device->SetMaterial(&M);
}

void MultiplyMatrices(const D3DMATRIX &A, const D3DMATRIX &B, D3DMATRIX &Out) {
  // Working on copies lets Out be the same matrix as A or B.
  D3DXMATRIX Ma(A), Mb(B), R;
  D3DXMatrixMultiply(&R, &Ma, &Mb);
  Out = R;
}

void BuildWorldMatrix(D3DMATRIX &Out, float X, float Y, float Z, float RotX, float RotY, float RotZ) {
  D3DXMATRIX Rx, Ry, Rz, T;
  D3DXMatrixRotationX(&Rx, RotX);
  D3DXMatrixRotationY(&Ry, RotY);
  D3DXMatrixRotationZ(&Rz, RotZ);
  D3DXMatrixTranslation(&T, X, Y, Z);
  // With row vectors the leftmost factor acts first: rotation about X, then Y, then Z, and the
  // move last so that it is not rotated.
  Out = Rx * Ry * Rz * T;
}

void BuildTransform(const D3DVECTOR &Position, const D3DXQUATERNION &Rotation, const D3DVECTOR &Scale,
                    D3DMATRIX &Out) {
  D3DXMATRIX S, R, T;
  D3DXMatrixScaling(&S, Scale.x, Scale.y, Scale.z);
  D3DXMatrixRotationQuaternion(&R, &Rotation);
  D3DXMatrixTranslation(&T, Position.x, Position.y, Position.z);
  Out = S * R * T;
}

std::string UpperAscii(std::string S) {
  for (char &C : S)
    if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
  return S;
}

std::string UpperCase1252(const std::string &S) {
  std::string R = S;
  for (char &Ch : R) {
    uint8_t C = uint8_t(Ch);
    // In Windows-1252 most accented small letters lie 32 above their capitals, but 0xF7 is the
    // division sign and stays. 0x9A, 0x9C and 0x9E lie only 16 above theirs, and the capital of
    // 0xFF is 0x9F.
    if (C >= 'a' && C <= 'z')
      C = uint8_t(C - 32);
    else if (C >= 0xE0 && C != 0xF7 && C != 0xFF)
      C = uint8_t(C - 32);
    else if (C == 0x9A || C == 0x9C || C == 0x9E)
      C = uint8_t(C - 16);
    else if (C == 0xFF)
      C = 0x9F;
    Ch = char(C);
  }
  return R;
}
