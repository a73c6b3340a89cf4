// A 800 x 600 scene on SDL's offscreen driver with the program's menus and
// game loaded from the generated data folder as the stepped loading leaves
// them (without a sound device): lists, visual defaults, cursor, the game's
// defaults, the settings and font 0. The frame-driver pictures of the menu
// pages and the game screen start from it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <tuple>
#include "engine/u_camera.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "rendering/machine_scene.h"
#include "rendering/menu_globals.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"
#include "shell/core/u_CheckSystem.h"

namespace menuscene {

// Each test gets a running engine whose program globals point at the fixture's own objects, so the
// loading calls fill members that die with the test. SetUp goes from video driver to engine,
// working directory, global pointers and finally the loading calls, which work through those
// globals. TearDown frees what was loaded while the engine still exists, then restores the earlier
// pointers and directory and ends the engine.
constexpr int Width = 800, Height = 600;

class MenuSceneTest : public ::testing::Test, protected TMenuGlobals {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepSpriteGlDriverLoaded();
    [[maybe_unused]] SpriteDriverAllocations Ignored;
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    struct stat Info;
    if (stat((machinescene::DataFolder() + "/LANGS.TXT").c_str(), &Info) != 0)
      GTEST_SKIP() << "no generated data folder at " << machinescene::DataFolder();
    testsupport::OpenPlatform(&Video);
    E = testsupport::StartEngine(Width, Height);
    ASSERT_NE(E, nullptr);
    std::string Error;
    ASSERT_TRUE(Install(Error)) << Error;
    ScaleX = ScaleY = 1;
    ASSERT_TRUE(M.LoadFont(0));
    if (Camera) Camera->SetProjection(Camera->Fov, float(Width) / float(Height), 30.0f, 1700.0f);
  }
  void TearDown() override {
    if (!E) return;
    Restore();
    testsupport::DeleteEngine(E);
    testsupport::ClosePlatform();
  }

  // One frame of Driver (a frame driver of the menus or the game) on a black
  // back buffer, at FrameTick Tick and a frame time of Seconds.
  template <class TDriver> void DrawFrame(uint32_t Tick, float Seconds, TDriver Driver) {
    FrameTick = Tick;
    E->FrameTime = Seconds;
    IDirect3DDevice8 *D = E->Device;
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    D->BeginScene();
    Driver();
    D->EndScene();
  }
  // The back buffer as RGBA.
  std::vector<uint8_t> Picture() {
    std::vector<uint32_t> Pixels;
    UINT W = 0, H = 0;
    EXPECT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
    EXPECT_EQ(int(W), Width);
    EXPECT_EQ(int(H), Height);
    return picturecheck::Rgba(Pixels);
  }

  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
};

} // namespace menuscene
