// The machine renderer's fixture: an engine on the null back end whose
// renderer records every draw with the state it depends on, a temporary
// data folder, and writers of small scrambled pictures, meshes and sounds.
// A fixture mesh of model slot s is one object of s + 1 triangles, so a
// recorded draw tells its slot by its index count.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "../../tools/datagen/mesh3ds.h"
#include "game/game_fixture.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"
#include "support/engine_fixture.h"

namespace machinetest {

// One draw as the back end saw it.
struct TDrawRecord {
  int Slot = -1;
  uint32_t Texture0 = 0, Texture1 = 0;
  DWORD CellFlags = 0;   // stage-0 texture-transform flags
  DWORD Stage1Op = 0;    // stage-1 colour operation
  float Cell[4] = {};    // scale U, scale V, offset U, offset V
  float Ambient = 0;     // red of light 0's ambient
  bool Blend = false;
  float MaterialAlpha = 0;
  D3DMATRIX World;
};

class DrawRecorder : public platform::NullRenderer {
public:
  void Draw(const platform::DrawState &S, D3DPRIMITIVETYPE Type, const uint8_t *V, UINT Stride, UINT Count,
            const uint16_t *I, UINT IndexCount) override {
    NullRenderer::Draw(S, Type, V, Stride, Count, I, IndexCount);
    if (!Recording) return;
    TDrawRecord R;
    R.Slot = IndexCount >= 3 ? int(IndexCount / 3) - 1 : -1;
    R.Texture0 = S.Texture[0];
    R.Texture1 = S.Texture[1];
    R.CellFlags = S.StageState[0][D3DTSS_TEXTURETRANSFORMFLAGS];
    R.Stage1Op = S.StageState[1][D3DTSS_COLOROP];
    R.Cell[0] = S.TextureMatrix[0]._11;
    R.Cell[1] = S.TextureMatrix[0]._22;
    R.Cell[2] = S.TextureMatrix[0]._31;
    R.Cell[3] = S.TextureMatrix[0]._32;
    R.Ambient = S.Lights[0].Ambient.r;
    R.Blend = S.RenderState[D3DRS_ALPHABLENDENABLE] != 0;
    R.MaterialAlpha = S.Material.Diffuse.a;
    R.World = S.World;
    Records.push_back(R);
  }
  bool Recording = false;
  std::vector<TDrawRecord> Records;
};

class RecordingVideo : public platform::NullVideo {
public:
  platform::IRenderBackend *Renderer() override { return &Recorder; }
  DrawRecorder Recorder;
};

// The handle a texture record has on the back end (0: none).
inline uint32_t Handle(const TQVTexture &T) { return T.Texture ? T.Texture->Handle : 0; }

class MachineFixture : public testsupport::EngineTest<RecordingVideo> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartEngine(800, 600);
    TextureQuality = 0;
    MaxTextureWidth = 2048;
    MachineMipLevels[0] = MachineMipLevels[1] = 1;
    GameState = GameStatePlay;
    MenuPage = 50;
  }
  void TearDown() override {
    FreeMachineAssets();
    EngineTest::TearDown();
  }

  void WriteScrambled(const std::string &File, std::vector<uint8_t> Bytes) {
    const size_t Cut = File.rfind('\\');
    if (Cut != std::string::npos) platform::CreateDirectories(File.substr(0, Cut));
    Data.Enc.CodeStream(Bytes, 0, Data.Enc.SeedFromName(File, ScrambleBaseSeed, false));
    ASSERT_TRUE(platform::WriteFileAtomic(File, Bytes));
  }
  // A picture of Width x 2 pixels (its width tells the files apart).
  void WritePicture(const std::string &File, int Width, uint8_t Alpha = 255);
  // The fixture mesh of a slot (s + 1 triangles), with keys 0..100 when
  // Animated.
  void WriteMesh(const std::string &File, int Slot);
  // Every mesh of the family for the machine Name (slot 1 from its own
  // ROOM or WAND), leaving out the names in Skip.
  void WriteMachineMeshes(const std::string &Name, bool Lever, const std::vector<std::string> &Skip = {});

  // Renders one frame and returns its draws.
  const std::vector<TDrawRecord> &RenderFrame() {
    Video.Recorder.Records.clear();
    Video.Recorder.Recording = true;
    E->Device->BeginScene();
    Game.RenderMachine();
    E->Device->EndScene();
    Video.Recorder.Recording = false;
    return Video.Recorder.Records;
  }
  // The draws of one slot.
  std::vector<TDrawRecord> DrawsOf(int Slot) const {
    std::vector<TDrawRecord> Out;
    for (const TDrawRecord &R : Video.Recorder.Records)
      if (R.Slot == Slot) Out.push_back(R);
    return Out;
  }

  gametest::DataFolder Data{"LEVER.txt"};
  TMainGame Game;
};

} // namespace machinetest
