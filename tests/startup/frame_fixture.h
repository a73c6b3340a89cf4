// The program's singletons and an engine on the null back end in this
// process, with a copy of the generated data as the current folder: whole
// frames run through the engine and the shell's dispatcher on a scripted
// clock.
#pragma once
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MainGame.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "program/program_harness.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Callbacks.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace programtest {

// The video back end of the frames is the null one unless a test picks
// another (Backend) before SetUp.
class FrameFixture : public testsupport::EngineTest<TFastNullVideo> {
protected:
  void SetUp() override {
    CopyData(Dir.Path);
    ASSERT_EQ(chdir((Dir.Path + "/DATAS").c_str()), 0);
    EngineTest::SetUp();
    platform::SetAudioBackend(&Audio);
    SetHaltHandler([](int Code) { throw THaltSignal{Code}; });
    ScrambleBaseSeed = ProgramScrambleSeed;
    Encryptor = &Enc;
    Effects = &Fx;
    Menu = &M;
    MainGame = &Game;
    MenuText = &Pages;
    Cursor = &Pointer;
    StartEngine(Width, Height);
    E->OnDrawFrame = HandleFrame;
    MusicEngine = new TQVMusicEngine();
    ASSERT_EQ(MusicEngine->Init(nullptr, 128, 8), S_OK);
    SoundDevicePresent = true;
    SoundOn = true;
    GameState = GameStateMenus;
    ShutdownPending = 0;
    CloseRequested = false;
    Language = 0;
    Gamma = 0;
    TransitionKind = 0;
    BackgroundName.clear();
    Mouse = TMouseState();
    MusicTrack = 0;
    MusicChoice = 0;
    LoadingStep = 0;
    DisplaySetup = TDisplaySetup();
    ScaleX = ScaleY = 1;
  }
  void TearDown() override {
    delete MusicEngine;
    MusicEngine = nullptr;
    ReleaseTexture(BackgroundTexture);
    ReleaseTexture(NextBackgroundTexture);
    ReleaseTexture(CursorTexture);
    StopEngine();
    Menu = nullptr;
    MainGame = nullptr;
    MenuText = nullptr;
    Effects = nullptr;
    Cursor = nullptr;
    Encryptor = nullptr;
    SetHaltHandler(nullptr);
    EngineTest::TearDown();
    ASSERT_EQ(chdir(Dir.Path.c_str()), 0);
  }
  // One whole frame, then the clock moves on by Ms.
  void Frame(uint32_t Ms = 20) {
    E->RunFrame();
    Clock.Advance(Ms);
  }
  // Keys as the platform's keyboard state holds them.
  void Key(uint8_t Dik, bool Down) {
    Video.Push(KeyEvent(Dik, Down));
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  uint32_t Width = 800, Height = 600;
  testsupport::TempDir Dir;
  platform::NullAudio Audio{44100, 1};
  TEncrypt Enc;
  TEffects Fx;
  TMenu M;
  TMainGame Game;
  TMenuText Pages;
  TCursor Pointer;
};

} // namespace programtest
