// A fixture for the machine's part renderers on the null back end: the
// play fixture's scripted clock, input and sounds, plus a null device in a
// scene whose renderer records every draw (world matrix, stage-0 texture
// matrix, blending), and every model slot filled with a small quad in the
// x-y plane facing -z (2 x 2 units), so that a part's place, cell and pick
// can be checked.
#pragma once
#include "../../tools/datagen/mesh3ds.h"
#include "engine/u_helperfunctions.h"
#include "game/play_fixture.h"
#include "game/u_MachineAssets.h"
#include "platform/d3d/d3d8.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace rendertest {

struct TDrawRecord {
  D3DMATRIX World;
  D3DMATRIX Cell; // stage-0 texture matrix
  bool Blend;
  float X() const { return World._41; }
  float Y() const { return World._42; }
  float Z() const { return World._43; }
  float ScaleU() const { return Cell._11; }
  float ScaleV() const { return Cell._22; }
  float OffsetU() const { return Cell._31; }
  float OffsetV() const { return Cell._32; }
};

class RecordingRenderer : public platform::NullRenderer {
public:
  void Draw(const platform::DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
            UINT VertexCount, const uint16_t *Indices, UINT IndexCount) override {
    NullRenderer::Draw(State, Type, Vertices, Stride, VertexCount, Indices, IndexCount);
    TDrawRecord R;
    R.World = State.World;
    R.Cell = State.TextureMatrix[0];
    R.Blend = State.RenderState[D3DRS_ALPHABLENDENABLE] != 0;
    Records.push_back(R);
  }
  std::vector<TDrawRecord> Records;
};

class RenderFixture : public gametest::PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    OpenScene(&Renderer);
    mesh3ds::Model Quad;
    Quad.Objects.push_back(mesh3ds::Quad("PART", 2, 2));
    const std::vector<uint8_t> Data = mesh3ds::Write(Quad);
    for (int s = 0; s < MachineModelSlots; ++s) {
      SavedModels[s] = MachineModels[s];
      MachineModels[s] = new TQVModel();
      ASSERT_EQ(MachineModels[s]->LoadFromStream(Data), S_OK);
    }
    // No ray hits anything until a test aims it.
    AimAt(1000, 1000);
  }
  void TearDown() override {
    for (int s = 0; s < MachineModelSlots; ++s) {
      if (MachineModels[s]) MachineModels[s]->Destroy();
      MachineModels[s] = SavedModels[s];
    }
    PlayFixture::TearDown();
  }
  // Empties a slot (as a machine without that mesh leaves it).
  void EmptySlot(int s) {
    MachineModels[s]->Destroy();
    MachineModels[s] = nullptr;
  }
  // The pick ray straight along +z through (X, Y).
  void AimAt(float X, float Y) {
    Engine->PickRay.Origin = D3DVECTOR{X, Y, -100};
    Engine->PickRay.Direction = D3DVECTOR{0, 0, 1};
  }
  std::vector<TDrawRecord> &Draws() { return Renderer.Records; }
  void ClearDraws() { Renderer.Records.clear(); }
  // The world matrix BuildWorldMatrix gives.
  static D3DMATRIX World(float X, float Y, float Z, float RotX, float RotY, float RotZ) {
    D3DMATRIX W;
    BuildWorldMatrix(W, X, Y, Z, RotX, RotY, RotZ);
    return W;
  }
  static void ExpectMatrixNear(const D3DMATRIX &A, const D3DMATRIX &B, float Eps = 1e-4f) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(A.m[r][c], B.m[r][c], Eps) << "element " << r << "," << c;
  }
  static void ExpectCell(const TDrawRecord &D, float SU, float SV, float OU, float OV) {
    EXPECT_FLOAT_EQ(D.ScaleU(), SU);
    EXPECT_FLOAT_EQ(D.ScaleV(), SV);
    EXPECT_FLOAT_EQ(D.OffsetU(), OU);
    EXPECT_FLOAT_EQ(D.OffsetV(), OV);
  }

  RecordingRenderer Renderer;
  TQVModel *SavedModels[MachineModelSlots] = {};
};

} // namespace rendertest
