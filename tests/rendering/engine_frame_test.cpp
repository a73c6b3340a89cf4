/*
 * Runs whole engine frames at 320 by 240 and reads the centre pixel of the back buffer to check
 * the clear colour and the fade. The fixture installs DrawFadeFrame as the engine's OnDrawFrame
 * callback, and a file-wide flag decides whether that callback calls DrawFade. Each test sets the
 * flag before RunFrame, because its value outlives the fixture.
 */
#include <gtest/gtest.h>
#include "engine/qv_engine.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"
#include "support/engine_setup.h"

namespace {

int FadeLevelToDraw = 0;
void DrawFadeFrame() {
  if (FadeLevelToDraw != 0) Engine->DrawFade();
}

class EngineFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    testsupport::OpenPlatform(&Video);
    E = testsupport::StartEngine(320, 240);
    ASSERT_NE(E, nullptr);
    E->OnDrawFrame = DrawFadeFrame;
  }
  // Also runs after SetUp has skipped the test, with E still null.
  void TearDown() override {
    testsupport::DeleteEngine(E);
    testsupport::ClosePlatform();
  }
  uint32_t CentrePixel() {
    std::vector<uint32_t> P;
    UINT W = 0, H = 0;
    EXPECT_TRUE(Video.Renderer()->ReadBackBuffer(P, W, H));
    EXPECT_EQ(W, 320u);
    EXPECT_EQ(H, 240u);
    return P.empty() ? 0 : P[size_t(H / 2) * W + W / 2];
  }
  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
};

int Channel(uint32_t C, int Shift) { return int((C >> Shift) & 0xFF); }

TEST_F(EngineFrameTest, FrameIsClearedAndPresented) {
  E->ClearColor = D3DCOLOR_XRGB(0x20, 0x80, 0xC0);
  FadeLevelToDraw = 0;
  ASSERT_EQ(E->RunFrame(), S_OK);
  uint32_t C = CentrePixel();
  EXPECT_EQ(C & 0xFFFFFF, 0x2080C0u);
  EXPECT_EQ(E->Device->PresentCount, 1);
}

TEST_F(EngineFrameTest, FadeQuadBrightensAndDarkens) {
  // Positive levels add: 64 + 100 gives 164, and 64 + 255 stops at 255. Negative levels scale: 64
  // * (1 - 101 / 256) is about 39.
  struct Case {
    int32_t Level;
    int Expected; // of a grey of 64
  } Cases[] = {{0, 64}, {100, 164}, {255, 255}, {-101, 39}, {-256, 0}};
  for (const Case &Cs : Cases) {
    E->ClearColor = D3DCOLOR_XRGB(64, 64, 64);
    E->SetFadeLevel(Cs.Level);
    FadeLevelToDraw = 1;
    ASSERT_EQ(E->RunFrame(), S_OK);
    uint32_t C = CentrePixel();
    for (int Shift : {0, 8, 16}) EXPECT_NEAR(Channel(C, Shift), Cs.Expected, 2) << "level " << Cs.Level;
  }
}

} // namespace
