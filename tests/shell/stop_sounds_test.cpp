// What the shell stops when the window is asked to close, when the display
// mode changes and at shutdown, with the sound switch on and off; a device
// whose reset keeps failing; a display change whose reset fails first.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "../../tools/datagen/ogg_encode.h"
#include "engine/qv_engine.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MainGame.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Callbacks.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> Wave() {
  // A second of a 16-bit mono tone at 22,050 Hz.
  std::vector<uint8_t> B;
  auto U32 = [&](uint32_t V) {
    for (int K = 0; K < 4; ++K) B.push_back(uint8_t(V >> (8 * K)));
  };
  auto U16 = [&](uint16_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
  };
  const uint32_t N = 22050;
  B.insert(B.end(), {'R', 'I', 'F', 'F'});
  U32(36 + 2 * N);
  B.insert(B.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  U32(16), U16(1), U16(1), U32(22050), U32(44100), U16(2), U16(16);
  B.insert(B.end(), {'d', 'a', 't', 'a'});
  U32(2 * N);
  for (uint32_t I = 0; I < N; ++I) U16(uint16_t(int16_t(8000 * std::sin(I * 0.1))));
  return B;
}

class StopTest : public ::testing::Test {
protected:
  static constexpr int32_t Slots = 12; // machine sounds end at slot 11

  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    platform::SetAudioBackend(&Audio);
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
    GameState = GameStateMenus;
    ShutdownPending = 0;
    ExitPictureCount = 0;
    CloseRequested = false;
    LastMachineSound = 3;
    Engine = new TQVEngine();
    Engine->Width = 800;
    Engine->Height = 600;
    Engine->Fullscreen = false;
    ASSERT_EQ(Engine->Initialize(), S_OK);
    Menu = new TMenu();
    MenuText = new TMenuText();
    MainGame = new TMainGame();
    CheckSystem = new TCheckSystem();
    MusicEngine = new TQVMusicEngine();
    ASSERT_EQ(MusicEngine->Init(Engine->Wnd, 128, 8), S_OK);
    const std::vector<uint8_t> W = Wave();
    for (int32_t I = 1; I <= Slots; ++I) {
      TMemoryStream S;
      S.Data = W;
      ASSERT_EQ(MusicEngine->LoadSound(S, int32_t(W.size()), 0, false), S_OK);
    }
    std::vector<std::vector<float>> Tone(2, std::vector<float>(44100 * 3));
    for (size_t I = 0; I < Tone[0].size(); ++I) Tone[0][I] = Tone[1][I] = float(0.3 * std::sin(I * 0.05));
    TMemoryStream Ogg;
    Ogg.Data = datagen::EncodeOggVorbis(Tone, 44100, 5);
    ASSERT_EQ(MusicEngine->LoadOgg(Ogg, int32_t(Ogg.Data.size()), 0), S_OK);
  }
  void TearDown() override {
    SetHaltHandler(nullptr);
    delete MusicEngine;
    MusicEngine = nullptr;
    delete CheckSystem;
    CheckSystem = nullptr;
    if (Engine) Engine->CloseScene();
    delete Engine;
    Engine = nullptr;
    platform::SetAudioBackend(nullptr);
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  // Every sound looping and the music playing.
  void PlayEverything() {
    for (int32_t I = 1; I <= Slots; ++I) {
      MusicEngine->SetSoundRepeats(999999999, I);
      ASSERT_EQ(MusicEngine->PlaySound(0x4080, I, nullptr), S_OK);
    }
    ASSERT_EQ(MusicEngine->PlayOgg(1), S_OK);
    Audio.Pump(100);
  }
  // Which sound slots still play (1-based), and whether the music does.
  std::vector<int32_t> Playing() {
    std::vector<int32_t> P;
    for (int32_t I = 1; I <= Slots; ++I)
      if (MusicEngine->IsSoundPlaying(I)) P.push_back(I);
    return P;
  }
  testsupport::TempDir Dir;
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  platform::NullAudio Audio;
};

TEST_F(StopTest, TheCloseHandlerStopsTheMusicAndTheSoundsOnlyWhenSoundIsOn) {
  for (bool On : {true, false}) {
    SCOPED_TRACE(On ? "sound on" : "sound off");
    SoundOn = On;
    ShutdownPending = 0;
    GameState = GameStateMenus;
    PlayEverything();
    ASSERT_EQ(Playing().size(), size_t(Slots));
    bool CanClose = true;
    HandleCloseRequest(CanClose);
    EXPECT_FALSE(MusicEngine->IsOggPlaying(1)) << "the music stops in any case";
    if (On)
      EXPECT_TRUE(Playing().empty());
    else
      EXPECT_EQ(Playing().size(), size_t(Slots)) << "no sound is stopped";
    MusicEngine->StopSound(0);
  }
}

TEST_F(StopTest, AModeChangeStopsTheMusicAndTheMenuAndMachineSounds) {
  // The mode change reads the anti-aliasing choice: none pending here (a
  // test before may have left one).
  AntiAliasing.Level = AntiAliasing.Choice = 0;
  for (bool On : {true, false}) {
    SCOPED_TRACE(On ? "sound on" : "sound off");
    SoundOn = On;
    PlayEverything();
    // The mode that runs: nothing changes, nothing stops.
    Menu->ApplyDisplayMode(MakeDisplayModeCode(99, Engine->Width, Engine->Height), false);
    EXPECT_TRUE(MusicEngine->IsOggPlaying(1));
    EXPECT_EQ(Playing().size(), size_t(Slots));
    // Another size: the music and slots 1..11 stop whatever the switch.
    Menu->ApplyDisplayMode(Engine->Width == 640 ? "9908000600" : "9906400480", false);
    EXPECT_FALSE(MusicEngine->IsOggPlaying(1));
    EXPECT_EQ(Playing(), std::vector<int32_t>{Slots});
    MusicEngine->StopSound(0);
  }
}

TEST_F(StopTest, ShutdownStopsEverySoundWhateverTheSwitch) {
  SoundOn = false;
  PlayEverything();
  Audio.Output.clear();
  Audio.Pump(200);
  ASSERT_GT(std::count_if(Audio.Output.begin(), Audio.Output.end(), [](int16_t V) { return V != 0; }), 0);
  ShutdownGame();
  EXPECT_EQ(MusicEngine, nullptr);
  Audio.Output.clear();
  Audio.Pump(200);
  EXPECT_EQ(std::count(Audio.Output.begin(), Audio.Output.end(), int16_t(0)), 400) << "silence";
}

std::vector<DWORD> CloseTicks;
void CountedCloseRequest(bool &CanClose) {
  CloseTicks.push_back(GetTickCount());
  HandleCloseRequest(CanClose);
}

// A device whose reset never succeeds: one close request, not one on every
// pass of the loop; the program, which chose to end, still ends.
TEST_F(StopTest, AResetThatKeepsFailingEndsTheProgramWithoutAStreamOfRequests) {
  Engine->OnCloseRequest = CountedCloseRequest;
  Engine->OnDrawFrame = HandleFrame;
  CloseTicks.clear();
  GameState = 99;
  Engine->Device->CooperativeState = IDirect3DDevice8::Cooperative::NotReset;
  Engine->Device->FailReset = true;
  int Code = -1, Passes = 0;
  try {
    while (Passes < 100 && Engine->RunLoopStep()) ++Passes;
  } catch (const THaltSignal &H) {
    Code = H.ExitCode;
  }
  EXPECT_EQ(Code, 0) << "the program ended regularly";
  ASSERT_EQ(CloseTicks.size(), 2u) << "the first request, and the one that ends it";
  EXPECT_GE(CloseTicks[1] - CloseTicks[0], 1000u) << "not on the next pass";
  EXPECT_LT(Passes, 20);
  EXPECT_EQ(MusicEngine, nullptr) << "ShutdownGame ran";
}

// A mode change whose reset fails keeps trying in the message loop; the
// reset that succeeds gives the window the new mode's style and place, as
// a change that works at once does.
TEST_F(StopTest, AModeChangeWhoseResetFailsFirstFinishesWhenTheRetrySucceeds) {
  DesktopWidth = 1024;
  DesktopHeight = 768;
  DesktopBitDepth = 32;
  // At once: the reference.
  Menu->ApplyDisplayMode("9906400480", false);
  RECT Want{};
  ASSERT_TRUE(GetWindowRect(Engine->Wnd, &Want));
  const LONG WantStyle = GetWindowLongA(Engine->Wnd, GWL_STYLE);
  EXPECT_TRUE(Engine->Ready);
  // To full screen and back to the window, the second reset failing once.
  Menu->ApplyDisplayMode("3208000600", false);
  ASSERT_TRUE(Engine->Ready);
  EXPECT_EQ(GetWindowLongA(Engine->Wnd, GWL_STYLE) & LONG(WS_POPUP), LONG(WS_POPUP));
  Engine->Device->FailReset = true;
  Menu->ApplyDisplayMode("9906400480", false);
  EXPECT_FALSE(Engine->Ready);
  Engine->Device->FailReset = false;
  for (int I = 0; I < 5 && !Engine->Ready; ++I) Engine->RunLoopStep();
  ASSERT_TRUE(Engine->Ready);
  RECT Got{};
  ASSERT_TRUE(GetWindowRect(Engine->Wnd, &Got));
  EXPECT_EQ(GetWindowLongA(Engine->Wnd, GWL_STYLE), WantStyle);
  EXPECT_EQ(Got.left, Want.left);
  EXPECT_EQ(Got.top, Want.top);
  EXPECT_EQ(Got.right, Want.right);
  EXPECT_EQ(Got.bottom, Want.bottom);
  EXPECT_FALSE(Video.FullScreen);
  EXPECT_EQ(Video.WindowWidth, 640);
}

} // namespace
