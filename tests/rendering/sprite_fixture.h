// An engine on SDL's offscreen driver whose frame is read back pixel by
// pixel, for the sprite and font tests.
#pragma once
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_surface.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"
#include "support/engine_setup.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a predefined macro, Clang through __has_feature; both
// set the same switch.
#define ZK_SPRITE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_SPRITE_LEAK_CHECK 1
#endif
#endif
#ifdef ZK_SPRITE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

// The GL driver keeps allocations of its own after it is unloaded; they are
// not the program's. It stays loaded for the whole run and its start-up
// allocations are not tracked.
struct SpriteDriverAllocations {
#ifdef ZK_SPRITE_LEAK_CHECK
  // Leak tracking is off on this thread from the object's construction to the end of its scope.
  __lsan::ScopedDisabler Off;
#endif
};
inline void KeepSpriteGlDriverLoaded() {
  static bool Done = false;
  if (Done) return;
  // Set before the attempt, so a failed load is not tried again in later tests.
  Done = true;
  [[maybe_unused]] SpriteDriverAllocations Ignored;
  // SDL counts both the subsystem start and the library load. Neither is given back here, so
  // matching quits elsewhere leave the driver loaded.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
}

class SpriteRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepSpriteGlDriverLoaded();
    [[maybe_unused]] SpriteDriverAllocations Ignored;
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    testsupport::OpenPlatform(&Video);
    E = testsupport::StartEngine(320, 240);
    ASSERT_NE(E, nullptr);
    ASSERT_NE(E->SpriteEngine, nullptr);
    ASSERT_NE(E->SpriteEngine->Sprite, nullptr);
    D = E->Device;
  }
  void TearDown() override {
    for (TQVTexture *T : {&Pattern, &White, &Faint})
      if (T->Texture) T->Texture->Release();
    testsupport::DeleteEngine(E);
    testsupport::ClosePlatform();
  }
  // A texture with the given texels (ARGB, top row first).
  void MakeTexture(TQVTexture &T, UINT W, UINT H, const std::vector<uint32_t> &Texels) {
    ASSERT_EQ(D->CreateTexture(W, H, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &T.Texture), S_OK);
    T.Texture->Levels[0].Pixels = Texels;
    T.Texture->Dirty = true;
    T.Width = int32_t(W);
    T.Height = int32_t(H);
    T.Format = D3DFMT_A8R8G8B8;
  }
  void Begin(D3DCOLOR Background) {
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Background, 1.0f, 0);
    ASSERT_EQ(D->BeginScene(), S_OK);
  }
  void Finish() {
    D->EndScene();
    UINT W = 0, H = 0;
    ASSERT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
    ASSERT_EQ(W, 320u);
    ASSERT_EQ(H, 240u);
  }
  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * 320 + size_t(X)] & 0xFFFFFF; }
  static int Ch(uint32_t C, int Shift) { return int((C >> Shift) & 0xFF); }
  void ExpectRgb(int X, int Y, int R, int G, int B, int Tol = 2) {
    uint32_t C = At(X, Y);
    EXPECT_NEAR(Ch(C, 16), R, Tol) << "red at " << X << "," << Y;
    EXPECT_NEAR(Ch(C, 8), G, Tol) << "green at " << X << "," << Y;
    EXPECT_NEAR(Ch(C, 0), B, Tol) << "blue at " << X << "," << Y;
  }

  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
  IDirect3DDevice8 *D = nullptr;
  TQVTexture Pattern, White, Faint;
  std::vector<uint32_t> Pixels;
};
