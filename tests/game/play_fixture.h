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

namespace gametest {

// RIFF WAVE bytes: Samples of 8-bit unsigned mono silence at 22050 Hz.
inline std::vector<uint8_t> SilentWave(uint32_t Samples) {
  std::vector<uint8_t> W;
  auto U32 = [&W](uint32_t V) {
    for (int i = 0; i < 4; ++i) W.push_back(uint8_t(V >> (8 * i)));
  };
  auto U16 = [&W](uint16_t V) {
    W.push_back(uint8_t(V));
    W.push_back(uint8_t(V >> 8));
  };
  auto Tag = [&W](const char *T) { W.insert(W.end(), T, T + 4); };
  Tag("RIFF");
  U32(36 + Samples);
  Tag("WAVE");
  Tag("fmt ");
  U32(16);
  U16(1);
  U16(1);
  U32(22050);
  U32(22050);
  U16(1);
  U16(8);
  Tag("data");
  U32(Samples);
  W.insert(W.end(), Samples, uint8_t(128));
  return W;
}

class PlayFixture : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    platform::SetAudioBackend(&Audio);
    platform::Input() = platform::InputState();
    SavedEngine = Engine;
    E = std::make_unique<TQVEngine>();
    Engine = E.get();
    Engine->InputEngine = TQVInputEngine::Create(nullptr);
    ASSERT_NE(Engine->InputEngine, nullptr);
    ASSERT_TRUE(Engine->InputEngine->Initialized);
    SavedMusic = MusicEngine;
    Music = std::make_unique<TQVMusicEngine>();
    MusicEngine = Music.get();
    ASSERT_EQ(Music->Init(nullptr, 128, 8), S_OK);
    std::vector<uint8_t> W = SilentWave(22050 * 5);
    for (int32_t i = 1; i <= 23; ++i) {
      TMemoryStream S;
      S.Data = W;
      ASSERT_EQ(Music->LoadSound(S, int32_t(W.size()), i, false), S_OK);
    }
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
    MusicEngine = SavedMusic;
    Engine->InputEngine->Release();
    delete Engine->InputEngine;
    Engine->InputEngine = nullptr;
    E.reset();
    Engine = SavedEngine;
    platform::Input() = platform::InputState();
    platform::SetAudioBackend(nullptr);
    platform::SetClock(nullptr);
    platform::SetVideoBackend(nullptr);
    platform::ResetWindowSystem();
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

  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  platform::NullAudio Audio{22050};
  std::unique_ptr<TQVEngine> E;
  std::unique_ptr<TQVMusicEngine> Music;
  TQVEngine *SavedEngine = nullptr;
  TQVMusicEngine *SavedMusic = nullptr;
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
    Old = platform::CurrentDir();
    std::string Datas = platform::ExecutableDir() + "../DATAS";
    ASSERT_TRUE(platform::SetCurrentDir(Datas)) << "no generated data folder at " << Datas;
    Saved = Encryptor;
    Encryptor = &Enc;
    ScrambleBaseSeed = ProgramScrambleSeed;
    List = platform::FindFiles("Machines\\*.txt");
    MachineList = &List;
  }
  void TearDown() override {
    platform::SetCurrentDir(Old);
    Encryptor = Saved;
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
  std::string Old;
  TEncrypt Enc;
  TEncrypt *Saved = nullptr;
  TStringList List;
};

} // namespace gametest
