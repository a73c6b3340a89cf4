// An engine with window and device on the null back end, for the tests of
// the camera, the pick ray, textures and sprites.
#pragma once
#include <gtest/gtest.h>
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

class NullEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    E = new TQVEngine();
    Engine = E;
    E->Width = 800;
    E->Height = 600;
    E->Fullscreen = false;
    ASSERT_EQ(E->Initialize(), S_OK);
    ASSERT_NE(E->Device, nullptr);
  }
  void TearDown() override {
    if (E) {
      E->CloseScene();
      delete E;
    }
    Engine = nullptr;
    delete Camera;
    Camera = nullptr;
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TQVEngine *E = nullptr;
};
