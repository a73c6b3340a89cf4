// A fixture for the game's input routines and flows: the null back ends, a
// scripted clock, an engine with its input engine, a sound engine whose
// slots 1..23 hold short clips, and the game globals reset. OpenScene gives
// the engine a null device inside a scene, so that a flow test can run the
// machine renderer (the counting displays, the reels' bounce) each frame as
// the frame drivers do; the model slots stay empty, so nothing is drawn or
// picked and the hover flags are the test's.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_input.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "game/game_fixture.h"
#include "platform/input.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include "support/engine_fixture.h"
#include "support/generated_data.h"

namespace gametest {

using testsupport::SilentWave;

class PlayFixture : public testsupport::EngineTest<> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SetAudioBackend(&Audio);
    platform::Input() = platform::InputState();
    E = testsupport::NewEngine();
    Engine->InputEngine = TQVInputEngine::Create(nullptr);
    ASSERT_NE(Engine->InputEngine, nullptr);
    ASSERT_TRUE(Engine->InputEngine->Initialized);
    testsupport::StartSound(Music);
    testsupport::LoadSilentClips(*Music, 23, 22050 * 5);
    SoundOn = true;
    ResetGame();
    MouseLatch = ReturnLatch = CoinKeysDown = 0;
    Mouse = TMouseState();
    ScaleX = ScaleY = 1.0f;
    FrameTick = GetTickCount();
  }
  void TearDown() override {
    if (SceneDevice) {
      SceneDevice->EndScene();
      Engine->Device = nullptr;
      SceneDevice->Release();
      SceneDevice = nullptr;
    }
    Music.reset();
    MusicEngine = nullptr;
    Engine->InputEngine->Release();
    delete Engine->InputEngine;
    Engine->InputEngine = nullptr;
    EngineTest::TearDown();
    platform::Input() = platform::InputState();
  }
  // Holds (or releases) a key for the next poll.
  void Hold(uint8_t Dik, bool Down = true) { platform::Input().Keys[Dik] = Down ? 0x80 : 0; }
  void HoldButton(int Button, bool Down = true) { platform::Input().Buttons[Button] = Down ? 0x80 : 0; }
  void ReleaseAll() { platform::Input().ClearHeld(); }
  // A poll as the frame's first input read (the game keys) does it.
  void Poll() { Engine->InputEngine->Update(); }
  // One frame of Ms milliseconds.
  void Frame(uint32_t Ms) {
    Clock.Advance(Ms);
    FrameTick = GetTickCount();
    Engine->FrameTime = float(Ms) / 1000.0f;
  }
  bool Playing(int32_t Slot) { return Music->IsSoundPlaying(Slot); }
  // A null device of 64 x 64 on Renderer (the null video's by default)
  // for the engine, inside a scene until the test ends.
  void OpenScene(platform::IRenderBackend *Renderer = nullptr) {
    D3DCAPS8 Caps;
    Caps.MaxTextureWidth = Caps.MaxTextureHeight = 2048;
    D3DPRESENT_PARAMETERS P;
    P.BackBufferWidth = 64;
    P.BackBufferHeight = 64;
    P.Windowed = 1;
    SceneDevice = new IDirect3DDevice8(Renderer ? Renderer : &Video.Render, Caps, P, {}, {});
    Engine->Device = SceneDevice;
    SceneDevice->BeginScene();
  }
  void StopSounds() { Music->StopSound(0); }

  platform::NullAudio Audio{22050};
  std::unique_ptr<TQVMusicEngine> Music;
  IDirect3DDevice8 *SceneDevice = nullptr;
  TMainGame Game;
};

// Play on the generated demo machines: the build's data folder is the
// current folder with the program's scrambler, its machines are the
// machine list, and every frame can run the machine renderer.
class GeneratedMachineFixture : public PlayFixture {
protected:
  void SetUp() override {
    PlayFixture::SetUp();
    OpenScene();
    Data = std::make_unique<testsupport::GeneratedData>();
    ASSERT_TRUE(Data->Entered) << "no generated data folder at " << testsupport::GeneratedData::Folder();
    List = platform::FindFiles("Machines\\*.txt");
    MachineList = &List;
  }
  void TearDown() override {
    Data.reset();
    MachineList = nullptr;
    PlayFixture::TearDown();
  }
  // Reads the definition of the machine list entry Entry.
  void LoadDefinition(const std::string &Entry) {
    MachineIndex = 255;
    for (size_t i = 0; i < List.size(); ++i)
      if (List[i] == Entry) MachineIndex = uint8_t(i);
    ASSERT_NE(MachineIndex, 255) << Entry << " was not generated";
    std::string Name;
    LoadMachineDefinition(Name);
  }
  std::unique_ptr<testsupport::GeneratedData> Data;
  TStringList List;
};

} // namespace gametest
