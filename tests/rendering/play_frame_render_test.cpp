// The game screen on SDL's offscreen driver, drawn by the play frame driver
// from the generated data folder: the lever machine with a credit display
// under the veil (not enough credit for the bet) and with the band behind
// the top line, and the disc machine's running competition with its status
// lines. Each frame is written to the build folder as
// tests/frames/play-<machine>-<moment>.png to be looked at; the checks are
// on regions of the picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <tuple>
#include "engine/u_camera.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "rendering/menu_scene.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"
#include "shell/core/u_CheckSystem.h"

namespace {

using menuscene::Height;
using menuscene::Width;

class PlayFrameRenderTest : public menuscene::MenuSceneTest {
protected:
  void SetUp() override {
    menuscene::MenuSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Language = 0;
    ShowHints = false;
    ShowFps = false;
  }
  void TearDown() override {
    CompetitionOn = CompetitionRunning = CompetitionIntro = 0;
    menuscene::MenuSceneTest::TearDown();
  }

  int Tick = 0;

  // The machine Entry in play as the machine page starts it (Competition:
  // line 19), with the page picture in place.
  void StartPlay(const std::string &Entry, bool Competition) {
    for (size_t i = 0; i < MachineList->size(); ++i)
      if ((*MachineList)[i] == Entry) MachineIndex = uint8_t(i);
    Game.SwitchMachine();
    RandSeed = 4242;
    GameState = GameStateMenus;
    MenuPage = PageMachine;
    HoveredLine = Competition ? 19 : 2;
    Pages.ApplyOption(HoveredLine);
    PreviousMenuPage = MenuPage;
    MenuPage = PagePlay;
    Pages.BuildPage(true);
    Fx.FinishTransition();
    TransitionKind = 0;
    ASSERT_EQ(GameState, GameStatePlay);
  }

  // Frames of the play frame driver; the picture of the last one, RGBA.
  std::vector<uint8_t> DrawFrames(int Count) {
    for (int i = 0; i < Count; ++i) DrawFrame(400000 + uint32_t(Tick++) * 50, 0.05f, [this] { Game.FramePlay(); });
    return Picture();
  }

  void Save(const std::vector<uint8_t> &Rgba, const std::string &Name) {
    const std::string Frames = machinescene::BuildFolder() + "/tests/frames";
    picturecheck::MakeFolders(Frames);
    stbi_write_png((Frames + "/" + Name).c_str(), Width, Height, 4, Rgba.data(), Width * 4);
  }

  // Mean brightness (0..255) of a rectangle.
  static double Brightness(const std::vector<uint8_t> &P, int X0, int Y0, int X1, int Y1) {
    double Sum = 0;
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x) {
        const uint8_t *Q = &P[(size_t(y) * Width + size_t(x)) * 4];
        Sum += (Q[0] + Q[1] + Q[2]) / 3.0;
      }
    return Sum / double((X1 - X0) * (Y1 - Y0));
  }

};

TEST_F(PlayFrameRenderTest, TheCreditDisplaysVeilAndBand) {
  StartPlay("FUNKELFUCHS.txt", false);
  TMachine &Mc = Machine;
  ASSERT_TRUE(Mc.HasCreditDisplay);
  Mc.Credit = Mc.DisplayedCredit = 0;
  const std::vector<uint8_t> Veil = DrawFrames(3);
  Save(Veil, "play-FUNKELFUCHS-veil.png");
  Mc.Credit = Mc.DisplayedCredit = 2000;
  const std::vector<uint8_t> Band = DrawFrames(3);
  Save(Band, "play-FUNKELFUCHS-band.png");
  ASSERT_EQ(Veil.size(), size_t(Width) * Height * 4);
  // The veil darkens the machine; the band only the top 35 rows.
  const double MachineVeiled = Brightness(Veil, 250, 150, 550, 450);
  const double MachineFree = Brightness(Band, 250, 150, 550, 450);
  EXPECT_LT(MachineVeiled, MachineFree * 0.8) << MachineVeiled << " " << MachineFree;
  EXPECT_LT(Brightness(Band, 0, 0, Width, 30), Brightness(Band, 0, 40, Width, 70));
}

TEST_F(PlayFrameRenderTest, TheCompetitionsStatusLines) {
  StartPlay("TAUSENDSTERN.txt", true);
  // The intro until SPACE; then the running lines.
  std::vector<uint8_t> Intro = DrawFrames(2);
  Save(Intro, "play-TAUSENDSTERN-competition-intro.png");
  CompetitionIntro = 0;
  Pages.BuildPage(true);
  TransitionKind = 0;
  CompetitionGame = 3;
  CompetitionPoints = 120;
  std::vector<uint8_t> Running = DrawFrames(3);
  Save(Running, "play-TAUSENDSTERN-competition.png");
  ASSERT_EQ(MenuLines[1].Text, " GAME NO: 3" + std::string(24, ' '));
  // Line 1 is drawn: bright glyph pixels where it stands.
  const TLine &L = MenuLines[1];
  ASSERT_GT(L.Width, 0);
  int Lit = 0;
  for (int y = std::max(L.Y, 0); y < std::min(L.Y + L.Height, Height); ++y)
    for (int x = std::max(L.X, 0); x < std::min(L.X + L.Width, Width); ++x) {
      const uint8_t *P = &Running[(size_t(y) * Width + size_t(x)) * 4];
      Lit += P[0] > 180 || P[1] > 180;
    }
  EXPECT_GT(Lit, 100);
}

} // namespace
