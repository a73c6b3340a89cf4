// Pictures of the menu pages at 800 x 600 on SDL's offscreen driver, drawn
// by the real menu frame driver from the generated data folder: the main
// page, the machine page with its 3-D preview of the disc machine, the
// graphics settings page and the quit page, in English and German, each
// with the mouse over one of its lines so that the hint box and the cursor
// show. Each frame is written to the build folder as
// tests/frames/page-<id>-<en|de>.png and compared with the expected picture
// tests/rendering/expected/ of the same name (a small per-pixel tolerance).
// ZK_UPDATE_PICTURES=1 rewrites the expected pictures from this run.
#include "engine/u_camera.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "rendering/menu_scene.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"
#include "shell/core/u_CheckSystem.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

using menuscene::Height;
using menuscene::Width;

class PageRenderTest : public menuscene::MenuSceneTest {
protected:
  void SetUp() override {
    menuscene::MenuSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameState = GameStateMenus;
    // The disc machine TAUSENDSTERN behind the pages.
    MachineIndex = 0;
    for (size_t i = 0; MachineList && i < MachineList->size(); ++i)
      if ((*MachineList)[i] == "TAUSENDSTERN.txt") MachineIndex = uint8_t(i);
    Game.SwitchMachine();
    Modes = {"9908000600", "1608000600", "3210240768"};
    DisplayModes = &Modes;
    DisplayModeIndex = 0;
    AntiAliasing = TAntiAliasingInfo{};
    AntiAliasing.Windowed[1] = AntiAliasing.Windowed[2] = AntiAliasing.Windowed[4] = true;
    Gamma = 0;
  }

  // Page Page in language Lang with the mouse on line Line: the page is
  // built as a click on the main page builds it, its picture is in place,
  // and a few menu frames fade the hovered line and the hint in.
  std::vector<uint8_t> DrawPage(uint8_t Page, uint8_t Lang, uint8_t Line) {
    Language = Lang;
    RandSeed = 4242;
    PreviousMenuPage = PageMain;
    MenuPage = Page;
    HoveredLine = 1;
    BackgroundTransitions = true;
    for (TLine &L : MenuLines)
      L.Hovered = false;
    Pages.BuildPage(true);
    Fx.FinishTransition();
    TransitionKind = 0;
    const TLine &L = MenuLines[Line];
    Mouse.X = L.X + L.Width / 2;
    Mouse.Y = L.Y + L.Height / 2;
    for (int i = 0; i < 8; ++i) {
      FrameTick = 300000 + uint32_t(i) * 100;
      E->FrameTime = 0.1f;
      IDirect3DDevice8 *D = E->Device;
      D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
      D->BeginScene();
      M.FrameMenu();
      D->EndScene();
    }
    std::vector<uint32_t> Pixels;
    UINT W = 0, H = 0;
    EXPECT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
    EXPECT_EQ(int(W), Width);
    EXPECT_EQ(int(H), Height);
    return picturecheck::Rgba(Pixels);
  }

  TStringList Modes;
};

TEST_F(PageRenderTest, PagesMatchTheExpectedPictures) {
  const std::string Frames = machinescene::BuildFolder() + "/tests/frames";
  const std::string Expected = std::string(ZK_SOURCE_DIR) + "/tests/rendering/expected";
  struct {
    uint8_t Page, Line;
  } Shots[] = {{PageMain, 2}, {PageMachine, 3}, {PageGraphics, 4}, {PageQuit, 3}};
  std::vector<std::string> Missing;
  for (const auto &S : Shots)
    for (uint8_t Lang : {0, 1}) {
      const std::string File = "page-" + std::to_string(S.Page) + "-" + (Lang == 0 ? "en" : "de") + ".png";
      SCOPED_TRACE(File);
      const std::vector<uint8_t> Got = DrawPage(S.Page, Lang, S.Line);
      ASSERT_EQ(Got.size(), size_t(Width) * Height * 4);
      // The hovered line is drawn in the hover colour of its style (yellow),
      // and its hint is up.
      const TLine &L = MenuLines[S.Line];
      EXPECT_TRUE(L.Hovered);
      int Yellow = 0;
      for (int y = std::max(L.Y, 0); y < std::min(L.Y + L.Height, Height); ++y)
        for (int x = std::max(L.X, 0); x < std::min(L.X + L.Width, Width); ++x) {
          const uint8_t *P = &Got[(size_t(y) * Width + size_t(x)) * 4];
          Yellow += P[0] > 230 && P[1] > 230 && P[2] < 40;
        }
      EXPECT_GT(Yellow, 50);
      if (S.Page != PageQuit) {
        EXPECT_NE(HintBox.Text[3], "");
      }
      if (!picturecheck::CheckPicture(Frames, Expected, File, Got, Width, Height)) Missing.push_back(File);
    }
  if (!Missing.empty())
    GTEST_SKIP() << Missing.size() << " expected pictures missing, first " << Expected << "/" << Missing[0]
                 << " (ZK_UPDATE_PICTURES=1 writes them)";
}

} // namespace
