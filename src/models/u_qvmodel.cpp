/*
 * Turns parsed 3DS data into objects that can be drawn, picked and posed. Loading runs from
 * LoadFromFile through LoadFromStream to Build, which copies the keys, makes the tree, computes
 * world matrices and then meshes and buffers; the meshes come late because they are made by
 * undoing those matrices. SetFrame and EvaluateKeys change only the node transforms, so Draw and
 * Pick see a new pose after the next UpdateHierarchy or SetMatrix. The vertex and index lists stay
 * in memory beside the device buffers, since Pick reads them.
 */
#include "models/u_qvmodel.h"
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"
#include <cmath>
#include <cstring>

namespace {

D3DMATRIX Identity() {
  D3DXMATRIX M;
  D3DXMatrixIdentity(&M);
  return M;
}

// Null while there is no engine or no device; drawing then does nothing and CreateBuffers fails.
IDirect3DDevice8 *TheDevice() { return Engine ? Engine->Device : nullptr; }

D3DXVECTOR3 KeyVector(const TVectorKey &K) { return D3DXVECTOR3(K.X, K.Y, K.Z); }

} // namespace

// ----------------------------------------------------------- single object

TQVSingleObject::TQVSingleObject() {
  Scale.x = Scale.y = Scale.z = 1;
  WorldMatrix = Identity();
}

TQVSingleObject::~TQVSingleObject() { ReleaseBuffers(); }

// Clearing the pointers makes a second call harmless: CreateBuffers calls this before it creates
// anything, and the destructor calls it again.
void TQVSingleObject::ReleaseBuffers() {
  if (VertexBuffer) VertexBuffer->Release();
  if (IndexBuffer) IndexBuffer->Release();
  VertexBuffer = nullptr;
  IndexBuffer = nullptr;
}

void TQVSingleObject::Draw() {
  IDirect3DDevice8 *Device = TheDevice();
  if (!Device || !VertexBuffer || !IndexBuffer) return;
  // Lit diffuse colour comes from the caller's material, not from the white that BuildObjectMesh
  // puts in every vertex.
  Device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
  Device->SetTransform(D3DTS_WORLD, &WorldMatrix);
  Device->SetVertexShader(ModelVertexFVF);
  Device->SetStreamSource(0, VertexBuffer, sizeof(TModelVertex));
  Device->SetIndices(IndexBuffer, 0);
  Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(VertexCount), 0, UINT(IndexCount / 3));
}

// ------------------------------------------------------------------ model

TQVModel::TQVModel() { Matrix = Identity(); }

TQVModel::~TQVModel() { Clear(); }

// Nodes lists the whole tree, root included, so the nodes are deleted from that flat list without
// following Children. Matrix and the animation range are left as they are.
void TQVModel::Clear() {
  for (TQVSingleObject *O : Objects)
    delete O;
  Objects.clear();
  for (TObjectTree *N : Nodes)
    delete N;
  Nodes.clear();
  Root = nullptr;
  ObjectCount = 0;
  Loaded = false;
}

void TQVModel::Destroy() {
  Clear();
  delete this;
}

HRESULT TQVModel::LoadFromFile(const std::string &FileName, uint8_t Mode, int32_t Seed, bool SeedFromName) {
  TEncrypt Coder;
  // The seed passed in is an input to the name-based seed, which then replaces it.
  if (SeedFromName) Seed = Coder.SeedFromName(FileName, Seed, false);
  std::vector<uint8_t> Stream;
  if (!platform::ReadFileBytes(FileName, Stream)) return E_FAIL;
  Coder.CodeStream(Stream, Mode, Seed);
  return LoadFromStream(Stream);
}

HRESULT TQVModel::LoadFromStream(const std::vector<uint8_t> &Stream) {
  if (Loaded) return E_FAIL;
  T3DModel Model;
  bool Ok;
  {
    // The inner scope destroys the loader before Build starts, so its working data is not held
    // while the meshes are made.
    T3DSLoader Loader;
    Ok = Loader.ReadModel(Model, Stream);
  }
  if (!Ok) return E_FAIL;
  return Build(Model);
}

HRESULT TQVModel::Build(const T3DModel &Model) {
  if (Loaded) return E_FAIL;
  Clear();
  size_t Count = Model.Objects.size();
  // The smaller of the stated count and the list length wins: a count of 5 with 3 objects gives 3.
  // A negative count is ignored and the whole list is used.
  if (Model.ObjectCount >= 0 && size_t(Model.ObjectCount) < Count) Count = size_t(Model.ObjectCount);
  ObjectCount = int32_t(Count);
  Objects.reserve(Count);
  for (size_t i = 0; i < Count; ++i) {
    const T3DObject &S = Model.Objects[i];
    auto *O = new TQVSingleObject();
    // Stored at once, so that Clear frees the object if a later step fails.
    Objects.push_back(O);
    O->Index = int32_t(i);
    O->ParentIndex = S.ParentIndex;
    O->PosKeys = S.PosKeys;
    O->RotKeys = S.RotKeys;
    O->ScaleKeys = S.ScaleKeys;
    O->PosKeyCount = uint16_t(O->PosKeys.size());
    O->RotKeyCount = uint16_t(O->RotKeys.size());
    O->ScaleKeyCount = uint16_t(O->ScaleKeys.size());
    // An empty key list leaves position 0, scale 1 and no rotation.
    O->Position = D3DVECTOR();
    // The first key of each track gives the rest pose. BuildObjectMesh relies on it to bring the
    // file's vertices back into object space.
    if (!O->PosKeys.empty()) O->Position = KeyVector(O->PosKeys[0]);
    O->Scale = D3DXVECTOR3(1, 1, 1);
    if (!O->ScaleKeys.empty()) O->Scale = KeyVector(O->ScaleKeys[0]);
    O->Rotation = D3DXQUATERNION();
    if (!O->RotKeys.empty()) O->Rotation = O->RotKeys[0].Absolute;
  }
  BuildHierarchy();
  UpdateHierarchy();
  for (TObjectTree *N : Nodes) {
    if (!N->Obj) continue;
    if (!BuildObjectMesh(N, Model.Objects[size_t(N->Index)])) {
      Clear();
      return E_FAIL;
    }
  }
  HRESULT Hr = CreateBuffers();
  if (Failed(Hr)) {
    // Also releases the buffers already created for earlier objects.
    Clear();
    return Hr;
  }
  // Set only after everything has succeeded; Draw, Pick and SetFrame ignore the model until then.
  Loaded = true;
  AnimStart = Model.StartFrame;
  AnimEnd = Model.EndFrame;
  return S_OK;
}

// The objects are expected in depth-first order: each object's parent is
// the object before it or one of that object's ancestors. A parent index of
// two or more before the object climbs from the previous object towards the
// root until it meets that index (or the root).
void TQVModel::BuildHierarchy() {
  Root = new TObjectTree();
  Nodes.push_back(Root);
  TObjectTree *Current = Root;
  for (size_t i = 0; i < Objects.size(); ++i) {
    TQVSingleObject *O = Objects[i];
    // With parent indices -1, 0, 1, 0, object 3 starts at node 2, steps up to node 1, does not
    // match 0, climbs to node 0 and attaches there. A parent index of i - 1 skips the climb,
    // because Current is already that object. An index of -1 matches no object, so the climb ends
    // at the root.
    if (int64_t(O->ParentIndex) <= int64_t(i) - 2 && Current->Parent) {
      Current = Current->Parent;
      while (Current->Parent && Current->Index != O->ParentIndex)
        Current = Current->Parent;
    }
    auto *Node = new TObjectTree();
    Node->Obj = O;
    Node->Index = int32_t(i);
    Node->Parent = Current;
    Current->Children.push_back(Node);
    Current->ChildCount = int32_t(Current->Children.size());
    Nodes.push_back(Node);
    Current = Node;
  }
}

// Every node comes after its parent in Nodes, so one pass in that order sees
// each parent's world matrix before its children.
void TQVModel::UpdateHierarchy() {
  if (!Root) return;
  for (TObjectTree *N : Nodes) {
    if (!N->Obj) continue;
    // Objects directly under the root have no parent object and take the model matrix instead.
    const D3DMATRIX &ParentWorld = (N->Parent && N->Parent->Obj) ? N->Parent->Obj->WorldMatrix : Matrix;
    D3DMATRIX Local;
    BuildTransform(N->Obj->Position, N->Obj->Rotation, N->Obj->Scale, Local);
    D3DXMATRIX L(Local), P(ParentWorld), W;
    // Vectors are rows here, so the local transform stands on the left and applies before the
    // parent's.
    D3DXMatrixMultiply(&W, &L, &P);
    N->Obj->WorldMatrix = W;
  }
}

bool TQVModel::BuildObjectMesh(TObjectTree *Node, const T3DObject &S) {
  TQVSingleObject &O = *Node->Obj;
  size_t VertexCount = S.Vertices.size();
  if (S.VertexCount >= 0 && size_t(S.VertexCount) < VertexCount) VertexCount = size_t(S.VertexCount);
  size_t FaceCount = S.Faces.size();
  if (S.FaceCount >= 0 && size_t(S.FaceCount) < FaceCount) FaceCount = size_t(S.FaceCount);
  size_t TexCount = S.TexCoords.size();
  if (S.TexCoordCount >= 0 && size_t(S.TexCoordCount) < TexCount) TexCount = size_t(S.TexCoordCount);
  // Indices are stored in 16 bits, so a larger mesh fails the whole build.
  if (VertexCount > 65535) return false;

  D3DXMATRIX World(O.WorldMatrix), Inverse;
  // The inverse undoes the rest pose of the object and its parents; subtracting the pivot then
  // makes it the origin. For a top-level object at x = 10 with pivot x = 1, no rotation, unit
  // scale and an identity model matrix, a file x of 15 becomes 4.
  D3DXMatrixInverse(&Inverse, nullptr, &World);

  O.IndexCount = int32_t(FaceCount * 3);
  O.Indices.assign(FaceCount * 3, 0);
  for (size_t f = 0; f < FaceCount; ++f)
    for (int j = 0; j < 3; ++j) {
      uint32_t I = S.Faces[f].Index[j];
      // The normal loop below and Pick index Vertices without a further check, so they depend on
      // this one.
      if (I >= VertexCount) return false; // a corner beyond the vertex list
      O.Indices[f * 3 + size_t(j)] = uint16_t(I);
    }

  O.VertexCount = int32_t(VertexCount);
  TModelVertex Zero;
  std::memset(static_cast<void *>(&Zero), 0, sizeof Zero);
  O.Vertices.assign(VertexCount, Zero);
  D3DXVECTOR3 Pivot(S.Pivot);
  for (size_t v = 0; v < VertexCount; ++v) {
    TModelVertex &V = O.Vertices[v];
    D3DXVECTOR3 P(S.Vertices[v]), Q;
    D3DXVec3TransformCoord(&Q, &P, &Inverse);
    V.Position = Q - Pivot;
    V.Diffuse = D3DCOLOR_ARGB(255, 255, 255, 255);
    // Vertices beyond the mapping list keep the zeroed coordinates. V is flipped: 0.25 in the file
    // becomes 0.75.
    if (v < TexCount) {
      V.Tu = S.TexCoords[v].U;
      V.Tv = 1.0f - S.TexCoords[v].V;
    }
  }

  // Vertex normals: the mean of the normals of the triangles that use the
  // vertex (a triangle naming it in two corners counts once), normalised.
  std::vector<D3DXVECTOR3> Sum(VertexCount, D3DXVECTOR3(0, 0, 0));
  std::vector<uint32_t> Uses(VertexCount, 0);
  for (size_t f = 0; f < FaceCount; ++f) {
    uint16_t I0 = O.Indices[f * 3], I1 = O.Indices[f * 3 + 1], I2 = O.Indices[f * 3 + 2];
    D3DXVECTOR3 P0(O.Vertices[I0].Position), P1(O.Vertices[I1].Position), P2(O.Vertices[I2].Position);
    D3DXVECTOR3 A = P2 - P1, B = P0 - P1, C, N;
    D3DXVec3Cross(&C, &A, &B);
    // Normalised before summing, so that large and small triangles weigh the same in the mean.
    D3DXVec3Normalize(&N, &C);
    uint16_t Corner[3] = {I0, I1, I2};
    for (int j = 0; j < 3; ++j) {
      bool Seen = false;
      for (int k = 0; k < j; ++k)
        Seen = Seen || Corner[k] == Corner[j];
      if (Seen) continue;
      Sum[Corner[j]] = Sum[Corner[j]] + N;
      Uses[Corner[j]] += 1;
    }
  }
  for (size_t v = 0; v < VertexCount; ++v) {
    // A vertex that no triangle uses keeps a zero normal; going on would divide by zero.
    if (Uses[v] == 0) continue;
    D3DXVECTOR3 Mean = Sum[v] * (1.0f / float(Uses[v])), N;
    D3DXVec3Normalize(&N, &Mean);
    O.Vertices[v].Normal = N;
  }
  return true;
}

HRESULT TQVModel::CreateBuffers() {
  IDirect3DDevice8 *Device = TheDevice();
  if (!Device) return E_FAIL;
  for (TQVSingleObject *O : Objects) {
    O->ReleaseBuffers();
    // Managed buffers survive a device reset without being filled again. A failure in this loop
    // just returns, and Build's Clear releases what was made.
    HRESULT Hr =
        Device->CreateVertexBuffer(UINT(O->Vertices.size() * sizeof(TModelVertex)), D3DUSAGE_WRITEONLY,
                                   ModelVertexFVF, D3DPOOL_MANAGED, &O->VertexBuffer);
    if (Failed(Hr)) return Hr;
    BYTE *P = nullptr;
    Hr = O->VertexBuffer->Lock(0, 0, &P, 0);
    if (Failed(Hr)) return Hr;
    std::memcpy(P, O->Vertices.data(), O->Vertices.size() * sizeof(TModelVertex));
    O->VertexBuffer->Unlock();

    Hr = Device->CreateIndexBuffer(UINT(O->Indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                   D3DPOOL_MANAGED, &O->IndexBuffer);
    if (Failed(Hr)) return Hr;
    Hr = O->IndexBuffer->Lock(0, 0, &P, 0);
    if (Failed(Hr)) return Hr;
    std::memcpy(P, O->Indices.data(), O->Indices.size() * 2);
    O->IndexBuffer->Unlock();
  }
  return S_OK;
}

void TQVModel::SetMatrix(const D3DMATRIX &M) {
  Matrix = M;
  if (Engine) Engine->SetWorldMatrix(M);
  // Without a loaded model this returns at once, but the matrix is kept and used by a later Build.
  UpdateHierarchy();
}

// ------------------------------------------------- drawing, picking, poses

void TQVModel::Draw(bool Blend) {
  if (!Loaded) return;
  IDirect3DDevice8 *Device = TheDevice();
  if (!Device) return;
  if (Blend) {
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // With blending on, the alpha test drops pixels whose alpha is 0.
    Device->SetRenderState(D3DRS_ALPHAREF, 1);
    Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  }
  for (TQVSingleObject *O : Objects)
    O->Draw();
  if (Blend) {
    // Blending and the alpha test are switched off, not put back to their earlier state; the blend
    // factors and alpha function stay as set above.
    Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    Device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }
}

// Corners are moved to world space with the matrices of the last UpdateHierarchy. The search stops
// at the first hit in list order, which need not be the nearest.
bool TQVModel::Pick(const TPickRay &Ray) const {
  if (!Loaded) return false;
  for (const TQVSingleObject *O : Objects) {
    D3DXMATRIX W(O->WorldMatrix);
    size_t N = O->Indices.size() / 3;
    for (size_t f = 0; f < N; ++f) {
      D3DXVECTOR3 P[3];
      for (int j = 0; j < 3; ++j) {
        D3DXVECTOR3 V(O->Vertices[O->Indices[f * 3 + size_t(j)]].Position);
        D3DXVec3TransformCoord(&P[j], &V, &W);
      }
      if (RayHitsTriangle(Ray.Origin, Ray.Direction, P[0], P[1], P[2])) return true;
    }
  }
  return false;
}

void TQVModel::SetFrame(float Frame) {
  // An empty range would divide by zero below, so such a model keeps its rest pose.
  if (!Loaded || AnimEnd == AnimStart) return;
  float Range = AnimEnd - AnimStart;
  float X = (Frame - AnimStart) / Range;
  // For a range of 0 to 100, frame 250 gives X = 2.5, phase 0.5 and frame 50, while frame -25
  // gives phase 0.75 and frame 75. The end frame itself wraps to the start.
  Phase = X - std::floor(X);
  if (!(Phase < 1.0f)) Phase = 0; // a rounding of x - floor(x) up to 1 wraps to 0
  EvaluateKeys(AnimStart + Range * Phase);
}

namespace {

// The key k (from 1) of the first frame greater than Frame, and the
// interpolation factor towards it; false when no key lies after Frame.
template <typename Key>
bool KeyPair(const std::vector<Key> &Keys, float Frame, float Phase, float Start, float Range, size_t &K,
             float &S) {
  // Starts at 1 because the pair also needs key K - 1. With keys at 0 and 40 in a range of 0 to
  // 100, frame 10 (phase 0.1) gives K = 1 and S = 0.1 / 0.4 = 0.25.
  for (K = 1; K < Keys.size(); ++K)
    if (float(Keys[K].Frame) > Frame) break;
  if (K >= Keys.size()) return false;
  float T0 = (float(Keys[K - 1].Frame) - Start) / Range;
  float T1 = (float(Keys[K].Frame) - Start) / Range;
  // Keeps the division below from being by zero when both keys fall on the same time.
  if (T0 == T1) T1 = T0 + 0.00001f;
  S = (Phase - T0) / (T1 - T0);
  return true;
}

} // namespace

// Frame picks the key pair and Phase gives the factor, so both must describe the same moment;
// SetFrame sets Phase just before calling this. A track with fewer than two keys, or with none
// after Frame, leaves its value unchanged.
void TQVModel::EvaluateKeys(float Frame) {
  float Range = AnimEnd - AnimStart;
  if (Range == 0) return;
  size_t K;
  float S;
  for (TQVSingleObject *O : Objects) {
    if (O->PosKeys.size() >= 2 && KeyPair(O->PosKeys, Frame, Phase, AnimStart, Range, K, S)) {
      D3DXVECTOR3 A = KeyVector(O->PosKeys[K - 1]), B = KeyVector(O->PosKeys[K]), R;
      D3DXVec3Lerp(&R, &A, &B, S);
      O->Position = R;
    }
    if (O->ScaleKeys.size() >= 2 && KeyPair(O->ScaleKeys, Frame, Phase, AnimStart, Range, K, S)) {
      D3DXVECTOR3 A = KeyVector(O->ScaleKeys[K - 1]), B = KeyVector(O->ScaleKeys[K]), R;
      D3DXVec3Lerp(&R, &A, &B, S);
      O->Scale = R;
    }
    if (O->RotKeys.size() >= 2 && KeyPair(O->RotKeys, Frame, Phase, AnimStart, Range, K, S)) {
      // Absolute rotations are used, so a pair can be interpolated without going through the
      // earlier keys.
      D3DXQUATERNION A = O->RotKeys[K - 1].Absolute, B = O->RotKeys[K].Absolute, R;
      D3DXQuaternionSlerp(&R, &A, &B, S);
      O->Rotation = R;
    }
  }
}
