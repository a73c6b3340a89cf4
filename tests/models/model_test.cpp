#include "../support/temp_dir.h"
#include "engine/u_Encrypt.h"
#include "model_support.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace modeltest;
using mesh3ds::V3;

class ModelTest : public ::testing::Test {
protected:
  NullDeviceEnv Env;
  // A fresh model loaded from the writer's data (plain, not scrambled).
  TQVModel *Load(const mesh3ds::Model &M, HRESULT *Result = nullptr) {
    auto *Q = new TQVModel();
    HRESULT Hr = Q->LoadFromStream(mesh3ds::Write(M));
    if (Result) *Result = Hr;
    Models.push_back(Q);
    return Q;
  }
  void TearDown() override {
    for (TQVModel *M : Models)
      M->Destroy();
  }
  std::vector<TQVModel *> Models;
};

mesh3ds::Model One(const mesh3ds::Object &O, uint32_t End = 0) {
  mesh3ds::Model M;
  M.Objects.push_back(O);
  M.EndFrame = End;
  return M;
}

D3DXVECTOR3 WorldOf(const TQVSingleObject &O, int Vertex) {
  D3DXVECTOR3 P(O.Vertices[size_t(Vertex)].Position), Q;
  D3DXMATRIX W(O.WorldMatrix);
  D3DXVec3TransformCoord(&Q, &P, &W);
  return Q;
}

void ExpectNear(const D3DVECTOR &V, float X, float Y, float Z, float Eps = 1e-5f) {
  EXPECT_NEAR(V.x, X, Eps);
  EXPECT_NEAR(V.y, Y, Eps);
  EXPECT_NEAR(V.z, Z, Eps);
}

// The tree as "index:children" strings in node order, e.g. "-1:0 0:1,3".
std::string TreeShape(const TQVModel &M) {
  std::string S;
  for (const TObjectTree *N : M.TreeNodes()) {
    if (!S.empty()) S += " ";
    S += std::to_string(N->Index) + ":";
    for (size_t c = 0; c < N->Children.size(); ++c)
      S += (c ? "," : "") + std::to_string(N->Children[c]->Index);
    EXPECT_EQ(N->ChildCount, int32_t(N->Children.size()));
  }
  return S;
}

TEST_F(ModelTest, HierarchyShapes) {
  struct Case {
    std::vector<int> Parents;
    const char *Tree;
  } Cases[] = {
      {{-1, 0, 1, 0}, "-1:0 0:1,3 1:2 2: 3:"},   // D climbs from C to B to A
      {{-1, -1, -1}, "-1:0,1,2 0: 1: 2:"},       // all under the root
      {{-1, 0, 5}, "-1:0 0:1 1:2 2:"},           // forward reference: child of the previous
      {{-1, 1, 1}, "-1:0 0:1 1:2 2:"},           // self reference: no climb
      {{-1, 0, -1, 0}, "-1:0,2,3 0:1 1: 2: 3:"}, // 0 is no ancestor of 2: the climb ends at the root
      {{-1, 0, 1, 2, 0, 4}, "-1:0 0:1,4 1:2 2:3 3: 4:5 5:"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Tree);
    mesh3ds::Model M;
    for (size_t i = 0; i < C.Parents.size(); ++i) {
      mesh3ds::Object O = mesh3ds::Quad("O" + std::to_string(i), 1, 1);
      O.ParentIndex = C.Parents[i];
      M.Objects.push_back(O);
    }
    HRESULT Hr;
    TQVModel *Q = Load(M, &Hr);
    ASSERT_EQ(Hr, S_OK);
    EXPECT_EQ(TreeShape(*Q), C.Tree);
    EXPECT_EQ(Q->Root, Q->TreeNodes()[0]);
    for (size_t i = 0; i < C.Parents.size(); ++i)
      EXPECT_EQ(Q->Objects[i]->ParentIndex, C.Parents[i]);
  }
}

// A vertex stored at (1, 2, 3) of an object at position (1, 0, 0) lies at
// (0, 2, 3) in object space and is drawn at (1, 2, 3); the pivot is taken
// off in object space; a parent's node transform carries its children.
TEST_F(ModelTest, PoseAndPivot) {
  mesh3ds::Object A = mesh3ds::Quad("A", 1, 1);
  A.Vertices[0] = V3(1, 2, 3);
  A.PosKeys[0].Value = V3(1, 0, 0);
  mesh3ds::Object B = A;
  B.Name = "B";
  B.Pivot = V3(0.5f, 0, 0);
  B.ParentIndex = 0;
  B.PosKeys[0].Value = V3(0, 10, 0);
  B.ScaleKeys[0].Value = V3(2, 2, 2);
  mesh3ds::Model M;
  M.Objects = {A, B};
  TQVModel *Q = Load(M);
  ASSERT_TRUE(Q->Loaded);
  const TQVSingleObject &OA = *Q->Objects[0], &OB = *Q->Objects[1];
  ExpectNear(OA.Position, 1, 0, 0);
  ExpectNear(OA.Vertices[0].Position, 0, 2, 3);
  ExpectNear(WorldOf(OA, 0), 1, 2, 3);
  // B: world = scale 2, then (0, 10, 0), then A's (1, 0, 0).
  D3DXVECTOR3 Local((1 - 1) / 2.0f - 0.5f, (2 - 10) / 2.0f, 3 / 2.0f);
  ExpectNear(OB.Vertices[0].Position, Local.x, Local.y, Local.z);
  ExpectNear(WorldOf(OB, 0), 1 - 1.0f, 2, 3); // the pivot shifts the drawn mesh by -0.5 x 2
  // The model matrix places everything.
  D3DXMATRIX T;
  D3DXMatrixTranslation(&T, 0, 0, 5);
  Q->SetMatrix(T);
  ExpectNear(WorldOf(OA, 0), 1, 2, 8);
  ExpectNear(WorldOf(OB, 0), 0, 2, 8);
}

// A zero scale key cannot be inverted: the inverse is the identity, and
// nothing becomes NaN.
TEST_F(ModelTest, SingularNodeTransform) {
  mesh3ds::Object A = mesh3ds::Quad("A", 2, 2);
  A.ScaleKeys[0].Value = V3(0, 0, 0);
  A.Pivot = V3(1, 0, 0);
  TQVModel *Q = Load(One(A));
  ASSERT_TRUE(Q->Loaded);
  const TQVSingleObject &O = *Q->Objects[0];
  ExpectNear(O.Vertices[0].Position, -1 - 1, 1, 0);
  for (const TModelVertex &V : O.Vertices)
    EXPECT_FALSE(std::isnan(V.Normal.x + V.Normal.y + V.Normal.z));
}

TEST_F(ModelTest, VerticesTexCoordsAndNormals) {
  mesh3ds::Object A = mesh3ds::Quad("A", 2, 2);
  A.TexCoords[0].Tu = 0.25f;
  A.TexCoords[0].Tv = 0.75f; // stored as V = 0.25
  A.TexCoords.resize(3);     // vertex 3 has no mapping coordinate
  TQVModel *Q = Load(One(A));
  ASSERT_TRUE(Q->Loaded);
  const TQVSingleObject &O = *Q->Objects[0];
  ASSERT_EQ(O.VertexCount, 4);
  ASSERT_EQ(O.IndexCount, 6);
  EXPECT_FLOAT_EQ(O.Vertices[0].Tu, 0.25f);
  EXPECT_FLOAT_EQ(O.Vertices[0].Tv, 0.75f);
  EXPECT_FLOAT_EQ(O.Vertices[3].Tu, 0);
  EXPECT_FLOAT_EQ(O.Vertices[3].Tv, 0);
  for (const TModelVertex &V : O.Vertices) {
    EXPECT_EQ(V.Diffuse, 0xFFFFFFFFu);
    ExpectNear(V.Normal, 0, 0, -1); // the quad faces -z
  }
  // Indices in the stored order.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(O.Indices[size_t(i)], A.Faces[size_t(i / 3)].A * (i % 3 == 0) +
                                        A.Faces[size_t(i / 3)].B * (i % 3 == 1) +
                                        A.Faces[size_t(i / 3)].C * (i % 3 == 2));
}

TEST_F(ModelTest, NormalsAreMeansOfTheirTriangles) {
  // Two triangles sharing the edge 0-1, one facing -z, one facing +x; a
  // degenerate third triangle naming vertex 4 twice.
  mesh3ds::Object A;
  A.Name = "A";
  A.Vertices = {V3(0, 1, 0), V3(0, 0, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 5, 5)};
  mesh3ds::AddFaceOutward(A, 0, 1, 2, V3(0, 0, -1));
  mesh3ds::AddFaceOutward(A, 0, 1, 3, V3(1, 0, 0));
  A.Faces.push_back({4, 4, 0});
  mesh3ds::SetRestKeys(A);
  TQVModel *Q = Load(One(A));
  ASSERT_TRUE(Q->Loaded);
  const TQVSingleObject &O = *Q->Objects[0];
  float H = std::sqrt(0.5f);
  ExpectNear(O.Vertices[1].Normal, H, 0, -H);
  ExpectNear(O.Vertices[2].Normal, 0, 0, -1);
  ExpectNear(O.Vertices[3].Normal, 1, 0, 0);
  ExpectNear(O.Vertices[4].Normal, 0, 0, 0); // only the degenerate triangle
  // Vertex 0: the two faces and the degenerate one (zero): mean of three.
  ExpectNear(O.Vertices[0].Normal, H, 0, -H);
}

TEST_F(ModelTest, PrimitivesFaceOutwards) {
  mesh3ds::Object Shapes[] = {mesh3ds::Box("BOX", 2, 1, 3), mesh3ds::Cylinder("CYL", 1, 2, 12, 'X', true),
                              mesh3ds::Cylinder("CYLZ", 1, 2, 12, 'Z', false), mesh3ds::Disc("DISC", 1, 12),
                              mesh3ds::Quad("QUAD", 1, 1)};
  for (const mesh3ds::Object &S : Shapes) {
    SCOPED_TRACE(S.Name);
    TQVModel *Q = Load(One(S));
    ASSERT_TRUE(Q->Loaded);
    const TQVSingleObject &O = *Q->Objects[0];
    EXPECT_EQ(O.VertexCount, int32_t(S.TexCoords.size()));
    for (int i = 0; i < O.IndexCount; i += 3) {
      D3DXVECTOR3 P0(O.Vertices[O.Indices[size_t(i)]].Position),
          P1(O.Vertices[O.Indices[size_t(i) + 1]].Position),
          P2(O.Vertices[O.Indices[size_t(i) + 2]].Position);
      D3DXVECTOR3 A = P2 - P1, B = P0 - P1, N, C = (P0 + P1 + P2) * (1.0f / 3);
      D3DXVec3Cross(&N, &A, &B);
      // Flat shapes face -z; solids face away from their centre.
      float Out = (S.Name == "DISC" || S.Name == "QUAD") ? -N.z : D3DXVec3Dot(&N, &C);
      EXPECT_GT(Out, 0) << "triangle " << i / 3;
    }
  }
}

TEST_F(ModelTest, BuffersHoldTheMeshInTheManagedPool) {
  std::vector<std::string> Calls;
  Env.Device->Recorder = &Calls;
  TQVModel *Q = Load(One(mesh3ds::Box("BOX", 1, 1, 1)));
  Env.Device->Recorder = nullptr;
  ASSERT_TRUE(Q->Loaded);
  const TQVSingleObject &O = *Q->Objects[0];
  ASSERT_TRUE(O.VertexBuffer && O.IndexBuffer);
  EXPECT_EQ(O.VertexBuffer->Desc.Size, 24u * 36u);
  EXPECT_EQ(O.VertexBuffer->Desc.FVF, 0x152u);
  EXPECT_EQ(O.VertexBuffer->Desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(O.VertexBuffer->Desc.Usage, D3DUSAGE_WRITEONLY);
  EXPECT_EQ(O.IndexBuffer->Desc.Size, 36u * 2u);
  EXPECT_EQ(O.IndexBuffer->Desc.Format, D3DFMT_INDEX16);
  EXPECT_EQ(O.IndexBuffer->Desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(0, std::memcmp(O.VertexBuffer->Data.data(), O.Vertices.data(), 24 * 36));
  EXPECT_EQ(0, std::memcmp(O.IndexBuffer->Data.data(), O.Indices.data(), 36 * 2));
  EXPECT_EQ(Calls,
            (std::vector<std::string>{"CreateVertexBuffer 864 0x8 0x152 1", "CreateIndexBuffer 72 0x8 1"}));
  // A device reset keeps the buffers: the model draws on.
  D3DPRESENT_PARAMETERS P = Env.Device->PresentParameters();
  Env.Device->EndScene();
  ASSERT_EQ(Env.Device->Reset(&P), S_OK);
  Env.Device->BeginScene();
  int Before = Env.Renderer.Draws;
  Q->Draw(false);
  EXPECT_EQ(Env.Renderer.Draws, Before + 1);
}

TEST_F(ModelTest, DrawSetsExactlyItsStates) {
  mesh3ds::Model M;
  M.Objects = {mesh3ds::Quad("A", 1, 1), mesh3ds::Box("B", 1, 1, 1)};
  TQVModel *Q = Load(M);
  ASSERT_TRUE(Q->Loaded);
  std::vector<std::string> Object = {"SetRenderState 145 0", "SetTransform 256", "SetVertexShader 0x152",
                                     "SetStreamSource 36", "SetIndices 0"};
  std::vector<std::string> Plain = Object;
  Plain.push_back("DrawIndexedPrimitive 4 0 4 0 2");
  Plain.insert(Plain.end(), Object.begin(), Object.end());
  Plain.push_back("DrawIndexedPrimitive 4 0 24 0 12");
  std::vector<std::string> Blended = {"SetRenderState 19 5", "SetRenderState 20 6", "SetRenderState 27 1",
                                      "SetRenderState 24 1", "SetRenderState 25 7", "SetRenderState 15 1"};
  Blended.insert(Blended.end(), Plain.begin(), Plain.end());
  Blended.push_back("SetRenderState 27 0");
  Blended.push_back("SetRenderState 15 0");
  for (bool Blend : {false, true}) {
    std::vector<std::string> Calls;
    Env.Device->Recorder = &Calls;
    Q->Draw(Blend);
    Env.Device->Recorder = nullptr;
    EXPECT_EQ(Calls, Blend ? Blended : Plain);
  }
  // The last object's world transform stays on the device.
  D3DMATRIX W;
  Env.Device->GetTransform(D3DTS_WORLD, &W);
  EXPECT_EQ(0, std::memcmp(&W, &Q->Objects[1]->WorldMatrix, sizeof W));
  DWORD V = 0;
  Env.Device->GetRenderState(D3DRS_ALPHAFUNC, &V);
  EXPECT_EQ(V, DWORD(D3DCMP_GREATEREQUAL));
}

TEST_F(ModelTest, SetMatrixPlacesTheModelAndTheEngineWorld) {
  TQVModel *Q = Load(One(mesh3ds::Quad("A", 1, 1)));
  D3DXMATRIX T;
  D3DXMatrixTranslation(&T, 3, 4, 5);
  Q->SetMatrix(T);
  EXPECT_EQ(0, std::memcmp(&Q->Matrix, &T, sizeof T));
  EXPECT_EQ(0, std::memcmp(&Env.E->WorldMatrix, &T, sizeof T));
  D3DMATRIX W;
  Env.Device->GetTransform(D3DTS_WORLD, &W);
  EXPECT_EQ(0, std::memcmp(&W, &T, sizeof T));
  EXPECT_FLOAT_EQ(Q->Objects[0]->WorldMatrix._41, 3);
}

struct PickCase {
  const char *What;
  D3DVECTOR Origin, Direction;
  bool Hit;
};

D3DVECTOR Vec(float X, float Y, float Z) {
  D3DVECTOR V;
  V.x = X, V.y = Y, V.z = Z;
  return V;
}

// A 2 x 2 quad facing -z at z = 5, moved there by the model matrix.
TEST_F(ModelTest, PickTable) {
  TQVModel *Q = Load(One(mesh3ds::Quad("A", 2, 2)));
  D3DXMATRIX T;
  D3DXMatrixTranslation(&T, 0, 0, 5);
  Q->SetMatrix(T);
  PickCase Cases[] = {
      {"front, centre", Vec(0, 0, 0), Vec(0, 0, 1), true},
      {"front, off centre", Vec(0.5f, -0.5f, 0), Vec(0, 0, 1), true},
      {"front, slanted", Vec(-3, 0, 0), Vec(0.6f, 0, 1), true},
      {"back face", Vec(0, 0, 10), Vec(0, 0, -1), false},
      {"beside", Vec(1.5f, 0, 0), Vec(0, 0, 1), false},
      {"behind the origin, facing the ray", Vec(0, 0, 10), Vec(0, 0, 1), true},
      {"edge", Vec(1, 0, 0), Vec(0, 0, 1), true},
      {"corner", Vec(1, 1, 0), Vec(0, 0, 1), true},
      {"diagonal between the two triangles", Vec(0.3f, 0.3f, 0), Vec(0, 0, 1), true},
      {"parallel to the plane", Vec(-5, 0, 5), Vec(1, 0, 0), false},
  };
  for (const PickCase &C : Cases) {
    TPickRay R;
    R.Origin = C.Origin;
    R.Direction = C.Direction;
    EXPECT_EQ(Q->Pick(R), C.Hit) << C.What;
  }
}

TEST_F(ModelTest, NoObjectsLoadsEmpty) {
  mesh3ds::Model M;
  HRESULT Hr;
  TQVModel *Q = Load(M, &Hr);
  EXPECT_EQ(Hr, S_OK);
  EXPECT_TRUE(Q->Loaded);
  EXPECT_EQ(Q->ObjectCount, 0);
  int Before = Env.Renderer.Draws;
  Q->Draw(true);
  EXPECT_EQ(Env.Renderer.Draws, Before);
  TPickRay R;
  R.Direction = Vec(0, 0, 1);
  EXPECT_FALSE(Q->Pick(R));
}

// Without keyframer nodes an object has no keys: it rests at position 0,
// scale 1, no rotation; the reader's parent index 0 makes every later
// object a child of the first (which changes nothing at rest).
TEST_F(ModelTest, ObjectsWithoutKeysRestAtTheOrigin) {
  mesh3ds::Model M;
  M.Keyframer = false;
  M.Objects = {mesh3ds::Quad("A", 1, 1), mesh3ds::Quad("B", 1, 1), mesh3ds::Quad("C", 1, 1)};
  TQVModel *Q = Load(M);
  ASSERT_TRUE(Q->Loaded);
  EXPECT_EQ(TreeShape(*Q), "-1:0 0:1,2 1: 2:");
  for (const TQVSingleObject *O : Q->Objects) {
    EXPECT_EQ(O->PosKeyCount, 0);
    ExpectNear(O->Position, 0, 0, 0);
    ExpectNear(O->Scale, 1, 1, 1);
    EXPECT_FLOAT_EQ(O->Rotation.w, 1);
    D3DXMATRIX W(O->WorldMatrix);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&W));
    ExpectNear(O->Vertices[0].Position, M.Objects[0].Vertices[0].X, M.Objects[0].Vertices[0].Y, 0);
  }
  Q->SetFrame(3);
  EXPECT_FLOAT_EQ(Q->Phase, 0);
}

TEST_F(ModelTest, SecondLoadIsRefused) {
  TQVModel *Q = Load(One(mesh3ds::Quad("A", 1, 1), 100));
  ASSERT_TRUE(Q->Loaded);
  EXPECT_FLOAT_EQ(Q->AnimStart, 0);
  EXPECT_FLOAT_EQ(Q->AnimEnd, 100);
  TQVSingleObject *Before = Q->Objects[0];
  EXPECT_EQ(Q->LoadFromStream(mesh3ds::Write(One(mesh3ds::Box("B", 1, 1, 1)))), E_FAIL);
  EXPECT_EQ(Q->ObjectCount, 1);
  EXPECT_EQ(Q->Objects[0], Before);
  EXPECT_EQ(Q->Objects[0]->VertexCount, 4);
}

TEST_F(ModelTest, FailedLoads) {
  mesh3ds::Object Bad = mesh3ds::Quad("A", 1, 1);
  Bad.Faces[1].C = 4; // beyond the four vertices
  mesh3ds::Object Empty;
  Empty.Name = "LIGHT";
  mesh3ds::SetRestKeys(Empty);
  std::vector<uint8_t> Cut = mesh3ds::Write(One(mesh3ds::Quad("A", 1, 1)));
  Cut.resize(Cut.size() / 2);
  struct Case {
    const char *What;
    std::vector<uint8_t> Data;
    HRESULT Result;
  } Cases[] = {
      {"face naming a vertex beyond the list", mesh3ds::Write(One(Bad)), E_FAIL},
      {"object without a mesh: the device refuses the empty buffer", mesh3ds::Write(One(Empty)),
       D3DERR_INVALIDCALL},
      {"truncated data", Cut, E_FAIL},
      {"garbage", std::vector<uint8_t>(100, 0x4D), E_FAIL},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    TQVModel Q;
    EXPECT_EQ(Q.LoadFromStream(C.Data), C.Result);
    EXPECT_FALSE(Q.Loaded);
    EXPECT_EQ(Q.ObjectCount, 0);
    EXPECT_TRUE(Q.Objects.empty());
    EXPECT_FALSE(Q.Pick(TPickRay()));
    int Before = Env.Renderer.Draws;
    Q.Draw(false);
    EXPECT_EQ(Env.Renderer.Draws, Before);
    // The failed model may still take a good load.
    EXPECT_EQ(Q.LoadFromStream(mesh3ds::Write(One(mesh3ds::Quad("A", 1, 1)))), S_OK);
  }
}

TEST_F(ModelTest, LoadFromScrambledFile) {
  testsupport::TempDir Dir;
  std::vector<uint8_t> Plain = mesh3ds::Write(One(mesh3ds::Box("BOX", 1, 1, 1), 50));
  TEncrypt E;
  std::vector<uint8_t> Scrambled = Plain;
  const std::string Name = "MESHES\\M1\\BOX.K7M";
  E.CodeStream(Scrambled, 0, E.SeedFromName(Name, ProgramScrambleSeed, false));
  ASSERT_EQ(system("mkdir -p MESHES/M1"), 0);
  ASSERT_TRUE(testsupport::WriteFile("MESHES/M1/BOX.K7M", Scrambled));
  TQVModel *Q = new TQVModel();
  Models.push_back(Q);
  EXPECT_EQ(Q->LoadFromFile(Name, 1, ProgramScrambleSeed, true), S_OK);
  EXPECT_TRUE(Q->Loaded);
  EXPECT_FLOAT_EQ(Q->AnimEnd, 50);
  // The folder is found whatever its case; another name's seed gives garbage.
  TQVModel Other;
  EXPECT_EQ(Other.LoadFromFile("meshes\\m1\\box.k7m", 1, ProgramScrambleSeed, true), S_OK);
  TQVModel Wrong;
  ASSERT_TRUE(testsupport::WriteFile("MESHES/M1/COPY.K7M", Scrambled));
  EXPECT_EQ(Wrong.LoadFromFile("MESHES\\M1\\COPY.K7M", 1, ProgramScrambleSeed, true), E_FAIL);
  TQVModel Missing;
  EXPECT_EQ(Missing.LoadFromFile("MESHES\\M1\\NONE.K7M", 1, ProgramScrambleSeed, true), E_FAIL);
  EXPECT_FALSE(Missing.Loaded);
}

// Range 0..100, position keys at 0, 50 and 100.
class SetFrameTest : public ModelTest {
protected:
  void SetUp() override {
    mesh3ds::Object A = mesh3ds::Quad("A", 1, 1);
    A.PosKeys = {{0, V3(0, 0, 0)}, {50, V3(10, 0, 0)}, {100, V3(10, 20, 0)}};
    A.ScaleKeys = {{0, V3(1, 1, 1)}, {50, V3(3, 3, 3)}};
    A.RotKeys = {{0, 0, V3(0, 1, 0)}, {100, 1.0f, V3(0, 1, 0)}};
    Q = Load(One(A, 100));
    ASSERT_TRUE(Q->Loaded);
  }
  TQVModel *Q = nullptr;
};

TEST_F(SetFrameTest, AtBetweenBeforeAndAfterKeys) {
  struct Case {
    float Frame, Phase;
    float X, Y, S, Angle; // position x, y, scale, rotation angle about y
  } Cases[] = {
      {0, 0, 0, 0, 1, 0},
      {25, 0.25f, 5, 0, 2, 0.25f},
      // At or after the last scale key (50) the scale keeps the pose before.
      {50, 0.5f, 10, 0, 2, 0.5f},
      {75, 0.75f, 10, 10, 2, 0.75f},
      {100, 0, 0, 0, 1, 0}, // wraps to frame 0
      {150, 0.5f, 10, 0, 1, 0.5f},
      {-25, 0.75f, 10, 10, 1, 0.75f},
      {125, 0.25f, 5, 0, 2, 0.25f},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Frame);
    Q->SetFrame(C.Frame);
    const TQVSingleObject &O = *Q->Objects[0];
    EXPECT_NEAR(Q->Phase, C.Phase, 1e-6);
    EXPECT_NEAR(O.Position.x, C.X, 1e-4);
    EXPECT_NEAR(O.Position.y, C.Y, 1e-4);
    EXPECT_NEAR(O.Scale.x, C.S, 1e-4);
    D3DXQUATERNION E;
    D3DXVECTOR3 Axis(0, 1, 0);
    D3DXQuaternionRotationAxis(&E, &Axis, C.Angle);
    EXPECT_NEAR(O.Rotation.y, E.y, 1e-5);
    EXPECT_NEAR(O.Rotation.w, E.w, 1e-5);
  }
}

TEST_F(SetFrameTest, WorldMatricesFollowOnlyThroughSetMatrix) {
  Q->SetFrame(50);
  EXPECT_FLOAT_EQ(Q->Objects[0]->WorldMatrix._41, 0);
  D3DXMATRIX I;
  D3DXMatrixIdentity(&I);
  Q->SetMatrix(I);
  EXPECT_NEAR(Q->Objects[0]->WorldMatrix._41, 10, 1e-4);
}

TEST_F(ModelTest, SetFrameWithoutRangeChangesNothing) {
  mesh3ds::Object A = mesh3ds::Quad("A", 1, 1);
  A.PosKeys = {{0, V3(1, 2, 3)}, {10, V3(9, 9, 9)}};
  TQVModel *Q = Load(One(A, 0));
  Q->SetFrame(5);
  EXPECT_FLOAT_EQ(Q->Phase, 0);
  ExpectNear(Q->Objects[0]->Position, 1, 2, 3);
}

// Two keys of one frame at the start of the range: the second one's t1 is
// nudged so that nothing divides by zero.
TEST_F(ModelTest, KeysAtTheSameFrameDoNotDivideByZero) {
  T3DModel M;
  M.EndFrame = 10;
  M.Objects.resize(1);
  M.ObjectCount = 1;
  T3DObject &O = M.Objects[0];
  O.Vertices = {D3DVECTOR(), D3DVECTOR(), D3DVECTOR()};
  O.Vertices[1].x = 1;
  O.Vertices[2].y = 1;
  O.VertexCount = 3;
  O.Faces = {{{0, 1, 2}}};
  O.FaceCount = 1;
  O.PosKeys = {{0, 0, 0, 0}, {0, 5, 0, 0}, {10, 6, 0, 0}};
  // The first two scale keys share frame 5: before it they give t0 = t1.
  O.ScaleKeys = {{5, 1, 1, 1}, {5, 2, 2, 2}};
  TQVModel Q;
  ASSERT_EQ(Q.Build(M), S_OK);
  Q.SetFrame(5);
  EXPECT_FALSE(std::isnan(Q.Objects[0]->Position.x));
  EXPECT_NEAR(Q.Objects[0]->Position.x, 5.5f, 1e-4);
  Q.SetFrame(2);
  EXPECT_TRUE(std::isfinite(Q.Objects[0]->Scale.x));
}

// A chain of many objects, each the child of the one before: building,
// updating and freeing walk the tree without recursion.
TEST_F(ModelTest, LongParentChain) {
  const int N = 60000;
  T3DModel M;
  M.Objects.resize(N);
  M.ObjectCount = N;
  for (int i = 0; i < N; ++i) {
    T3DObject &O = M.Objects[size_t(i)];
    O.ParentIndex = i - 1;
    O.Vertices.assign(3, D3DVECTOR());
    O.Vertices[1].x = 1;
    O.Vertices[2].y = 1;
    O.VertexCount = 3;
    O.Faces = {{{0, 1, 2}}};
    O.FaceCount = 1;
  }
  auto *Q = new TQVModel();
  ASSERT_EQ(Q->Build(M), S_OK);
  EXPECT_EQ(Q->TreeNodes().back()->Parent->Index, N - 2);
  D3DXMATRIX I;
  D3DXMatrixIdentity(&I);
  Q->SetMatrix(I);
  Q->Destroy();
}

} // namespace
