// Whole frames of the game states through the dispatcher on the null back
// end: an engine with its device, sprite and input, the toolkit, a sound
// engine with short clips in slots 1..23, a recording stand-in for the menu
// pages, a temporary data folder with one machine list entry, and a render
// back end that records every 2-D quad (texture, colour, extent).
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "engine/u_input.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuPages.h"
#include "game/game_fixture.h"
#include "game/play_fixture.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/input.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "platform/win/timer.h"
#include "shell/u_Callbacks.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include "support/engine_fixture.h"

namespace playtest {

constexpr uint8_t DikEscape = 1, DikReturn = 28, DikLShift = 42, DikI = 23, DikSpace = 57, DikF1 = 59,
                  DikF9 = 67, DikRight = 205, DikLeft = 203, DikPrior = 201;

// One quad drawn by the sprite: its texture handle, the colour of its first
// corner and its extent in pixels.
struct TQuad {
  uint32_t Texture = 0;
  uint32_t Color = 0;
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

class RecordingRenderer : public platform::NullRenderer {
public:
  void Draw(const platform::DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride, UINT VertexCount,
            const uint16_t *Indices, UINT IndexCount) override {
    NullRenderer::Draw(State, Type, Vertices, Stride, VertexCount, Indices, IndexCount);
    if (State.FVF != (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) || !Vertices || VertexCount == 0) {
      ++Draws3D;
      return;
    }
    TQuad Q;
    Q.Texture = State.Texture[0];
    std::memcpy(&Q.Color, Vertices + 16, 4);
    Q.X0 = Q.Y0 = 1e9f;
    Q.X1 = Q.Y1 = -1e9f;
    for (UINT i = 0; i < VertexCount; ++i) {
      float XY[2];
      std::memcpy(XY, Vertices + i * Stride, 8);
      Q.X0 = std::min(Q.X0, XY[0]), Q.X1 = std::max(Q.X1, XY[0]);
      Q.Y0 = std::min(Q.Y0, XY[1]), Q.Y1 = std::max(Q.Y1, XY[1]);
    }
    Quads.push_back(Q);
  }
  std::vector<TQuad> Quads;
  int Draws3D = 0;
};

class RecordingVideo : public platform::NullVideo {
public:
  platform::IRenderBackend *Renderer() override { return &Rec; }
  RecordingRenderer Rec;
};

// The menu pages as the game reaches them: each call recorded with the page
// and game state it saw.
class RecordingPages : public TMenuPages {
public:
  struct TCall {
    bool PageChanged;
    uint8_t Page, State, Hovered;
  };
  void BuildPage(bool PageChanged) override { Calls.push_back({PageChanged, MenuPage, GameState, HoveredLine}); }
  void BuildHint() override {}
  void ApplyOption(uint8_t) override {}
  std::vector<TCall> Calls;
};

class FramesTest : public testsupport::EngineTest<RecordingVideo> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SetAudioBackend(&Audio);
    platform::Input() = platform::InputState();
    Data = std::make_unique<gametest::DataFolder>();
    StartEngine(800, 600);
    Engine->OnDrawFrame = HandleFrame;
    testsupport::StartSound(Music);
    testsupport::LoadSilentClips(*Music, 23, 22050 * 5);
    Menu = new TMenu();
    Effects = new TEffects();
    MainGame = new TMainGame();
    MenuText = &Pages;
    SoundOn = true;
    ShowHints = false;
    ShowFps = false;
    Language = 0;
    LastMachineSound = 15;
    ExitPictureCount = 0;
    ShutdownPending = 0;
    TransitionKind = 0;
    MenuPage = PagePlay;
    GameState = GameStatePlay;
    Mouse = TMouseState();
    MouseLatch = ReturnLatch = CoinKeysDown = 0;
    CompetitionIntro = 0;
    MoneyLedger = TMoneyLedger();
    for (auto &L : MenuLines) L = TLine();
    Machine.PresetActive = 0;
    Machine.PresetScript.clear();
    Machine.ReelCount = 3;
  }
  void TearDown() override {
    MenuText = nullptr;
    delete MainGame;
    MainGame = nullptr;
    delete Effects;
    Effects = nullptr;
    delete Menu;
    Menu = nullptr;
    Music.reset();
    MusicEngine = nullptr;
    StopEngine();
    Data.reset();
    platform::Input() = platform::InputState();
    EngineTest::TearDown();
  }
  // One whole frame of Ms milliseconds through the dispatcher.
  void Frame(uint32_t Ms = 20) {
    Clock.Advance(Ms);
    Video.Rec.Quads.clear();
    ASSERT_EQ(Engine->RunFrame(), S_OK);
  }
  void Hold(uint8_t Dik, bool Down = true) { platform::Input().Keys[Dik] = Down ? 0x80 : 0; }
  void ReleaseAll() { platform::Input().ClearHeld(); }
  bool Playing(int32_t Slot) { return Music->IsSoundPlaying(Slot); }
  // A texture of the device, W x H.
  TQVTexture MakeTexture(UINT W, UINT H) {
    TQVTexture T;
    EXPECT_EQ(Engine->Device->CreateTexture(W, H, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &T.Texture), S_OK);
    T.Width = int32_t(W);
    T.Height = int32_t(H);
    T.Format = D3DFMT_A8R8G8B8;
    return T;
  }
  // Line i of the state file as the game wrote it.
  std::string StateLine(size_t i) {
    TStringList L;
    if (!platform::FileExists("Machines\\TEST.CFG")) return "?";
    Data->Enc.LoadStringList("Machines\\TEST.CFG", 1, L, ScrambleBaseSeed, true);
    return L.size() > i ? L[i] : "?";
  }

  platform::NullAudio Audio{22050};
  std::unique_ptr<gametest::DataFolder> Data;
  std::unique_ptr<TQVMusicEngine> Music;
  RecordingPages Pages;
};

} // namespace playtest
