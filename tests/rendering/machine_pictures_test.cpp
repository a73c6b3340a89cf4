// Pictures of every demo machine at 800 x 600 on SDL's offscreen driver,
// drawn by the real renderer from the generated data folder, in three
// moments: idle, reels or discs turning, and after a win with lamps lit and
// digits counting. Each frame is written to the build folder as
// tests/frames/machine-<machine>-<moment>.png and compared with the
// expected picture tests/rendering/expected/ of the same name (a small
// per-pixel tolerance). ZK_UPDATE_PICTURES=1 rewrites the expected
// pictures from this run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include "rendering/machine_scene.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"

using namespace machinescene;

namespace {

constexpr int Width = 800, Height = 600;

// An engine on SDL's offscreen driver at the size ScreenSize() gives, and a
// machine scene for the test.
template <class Param> class MachineScreenTest : public ::testing::TestWithParam<Param> {
protected:
  virtual std::pair<int, int> ScreenSize() const = 0;
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepSpriteGlDriverLoaded();
    [[maybe_unused]] SpriteDriverAllocations Ignored;
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    E = StartEngine(Video, ScreenSize().first, ScreenSize().second);
    ASSERT_NE(E, nullptr);
  }
  void TearDown() override {
    Scene.reset();
    StopEngine(E);
  }
  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
  std::unique_ptr<TMachineScene> Scene;
};

class MachinePicturesTest : public MachineScreenTest<std::string> {
protected:
  std::pair<int, int> ScreenSize() const override { return {Width, Height}; }
  // The machine of the parameter, loaded into a new scene; skips without a
  // generated data folder.
  void LoadScene() {
    Scene = std::make_unique<TMachineScene>();
    std::string Error;
    struct stat Info;
    if (stat((DataFolder() + "/Machines/" + GetParam()).c_str(), &Info) != 0)
      GTEST_SKIP() << "no generated data folder at " << DataFolder();
    ASSERT_TRUE(Scene->Load(GetParam(), Error)) << Error;
  }
};

TEST_P(MachinePicturesTest, MatchesTheExpectedPictures) {
  LoadScene();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string Frames = BuildFolder() + "/tests/frames";
  const std::string Expected = std::string(ZK_SOURCE_DIR) + "/tests/rendering/expected";
  std::vector<std::string> Missing;
  for (TMoment Moment : {TMoment::Idle, TMoment::Turning, TMoment::Win}) {
    const std::string File = "machine-" + Scene->Name + "-" + MomentName(Moment) + ".png";
    SCOPED_TRACE(File);
    Scene->DrawMoment(Moment);
    std::vector<uint32_t> Pixels;
    UINT W = 0, H = 0;
    ASSERT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
    ASSERT_EQ(int(W), Width);
    ASSERT_EQ(int(H), Height);
    if (!picturecheck::CheckPicture(Frames, Expected, File, picturecheck::Rgba(Pixels), Width, Height))
      Missing.push_back(File);
  }
  if (!Missing.empty())
    GTEST_SKIP() << Missing.size() << " expected pictures missing, first " << Expected << "/" << Missing[0]
                 << " (ZK_UPDATE_PICTURES=1 writes them)";
}

// The counting displays of a machine with the single special-game drum,
// seen up close: 47 special games and 12.30 credit stand, every number
// upright and whole in its window.
TEST_P(MachinePicturesTest, SingleCounterDrumUpClose) {
  LoadScene();
  if (IsSkipped() || HasFatalFailure()) return;
  TMachine &M = Machine;
  if (M.IsLeverMachine || M.DigitalCounters || !M.HasSpecialGames || !M.SingleCounterDrum)
    GTEST_SKIP() << "no single counter drum";
  const std::string File = "machine-" + Scene->Name + "-counters.png";
  Scene->Prepare(TMoment::Idle);
  M.Credit = M.DisplayedCredit = 1230;
  M.SpecialGames = M.DisplayedSpecialGames = 47;
  M.LookAtHeight = float(M.CreditDigitY[0] + M.CreditDigitY[3]) / 2;
  Scene->DrawFrame(40, TView{0, 130});
  std::vector<uint32_t> Pixels;
  UINT W = 0, H = 0;
  ASSERT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
  const std::string Frames = BuildFolder() + "/tests/frames";
  const std::string Expected = std::string(ZK_SOURCE_DIR) + "/tests/rendering/expected";
  if (!picturecheck::CheckPicture(Frames, Expected, File, picturecheck::Rgba(Pixels), Width, Height))
    GTEST_SKIP() << "expected picture missing: " << Expected << "/" << File << " (ZK_UPDATE_PICTURES=1 writes it)";
}

// The rows and columns of a picture that are not the clear colour:
// left, top, right, bottom (right and bottom exclusive); all 0 when the
// picture holds nothing else.
struct TExtent {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
TExtent DrawnExtent(const std::vector<uint32_t> &Pixels, int W, int H, uint32_t Clear) {
  TExtent E{W, H, 0, 0};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((Pixels[size_t(y) * size_t(W) + size_t(x)] & 0xFFFFFFu) != (Clear & 0xFFFFFFu)) {
        E.X0 = std::min(E.X0, x), E.Y0 = std::min(E.Y0, y);
        E.X1 = std::max(E.X1, x + 1), E.Y1 = std::max(E.Y1, y + 1);
      }
  if (E.X1 == 0) return {};
  return E;
}

// Whether the drawn part keeps Margin (a fraction of each side) from every
// edge of the screen; Why says where not.
bool KeepsMargin(const TExtent &E, int W, int H, double Margin, std::string &Why) {
  const int Mx = int(W * Margin), My = int(H * Margin);
  Why.clear();
  if (E.X1 == 0) Why = "nothing drawn";
  if (E.X0 < Mx) Why += " left edge at " + std::to_string(E.X0);
  if (E.Y0 < My) Why += " top edge at " + std::to_string(E.Y0);
  if (E.X1 > W - Mx) Why += " right edge at " + std::to_string(E.X1);
  if (E.Y1 > H - My) Why += " bottom edge at " + std::to_string(E.Y1);
  return Why.empty();
}

TEST(MachineFitCheck, FindsAPartTooNearAnEdge) {
  const int W = 40, H = 30;
  std::vector<uint32_t> P(size_t(W * H), 0x101010u);
  auto Fill = [&](int X0, int Y0, int X1, int Y1) {
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x) P[size_t(y * W + x)] = 0x80FF80u;
  };
  std::string Why;
  Fill(10, 8, 30, 22);
  EXPECT_TRUE(KeepsMargin(DrawnExtent(P, W, H, 0x101010u), W, H, 0.1, Why)) << Why;
  Fill(20, 27, 21, 28); // a tray's edge near the bottom
  EXPECT_FALSE(KeepsMargin(DrawnExtent(P, W, H, 0x101010u), W, H, 0.1, Why));
  EXPECT_NE(Why.find("bottom"), std::string::npos) << Why;
  std::fill(P.begin(), P.end(), 0x101010u);
  EXPECT_FALSE(KeepsMargin(DrawnExtent(P, W, H, 0x101010u), W, H, 0.1, Why));
}

// Every machine on the screens a player has, 4:3 and 16:9: at the start
// distance and where F9 glides the camera (the largest distance), the
// whole machine lies on the screen with 2% of each side to spare. The room
// or wall behind it is left out, so that the machine alone is seen on the
// clear colour. The F9 view is also kept as a picture at both sizes.
struct TScreen {
  int W, H;
};
class MachineFitTest : public MachineScreenTest<std::tuple<std::string, TScreen>> {
protected:
  std::pair<int, int> ScreenSize() const override { return {std::get<1>(GetParam()).W, std::get<1>(GetParam()).H}; }
};

TEST_P(MachineFitTest, WholeMachineOnScreen) {
  const std::string Entry = std::get<0>(GetParam());
  const TScreen S = std::get<1>(GetParam());
  struct stat Info;
  if (stat((DataFolder() + "/Machines/" + Entry).c_str(), &Info) != 0)
    GTEST_SKIP() << "no generated data folder at " << DataFolder();
  Scene = std::make_unique<TMachineScene>();
  std::string Error;
  ASSERT_TRUE(Scene->Load(Entry, Error)) << Error;
  const std::string Frames = BuildFolder() + "/tests/frames";
  const std::string Expected = std::string(ZK_SOURCE_DIR) + "/tests/rendering/expected";
  const std::string File =
      "machine-" + Scene->Name + "-home-" + std::to_string(S.W) + "x" + std::to_string(S.H) + ".png";
  std::vector<uint32_t> Pixels;
  UINT W = 0, H = 0;
  Scene->DrawMoment(TMoment::Idle, Scene->HomeView());
  ASSERT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
  ASSERT_EQ(int(W), S.W);
  ASSERT_EQ(int(H), S.H);
  const bool Have = picturecheck::CheckPicture(Frames, Expected, File, picturecheck::Rgba(Pixels), S.W, S.H);

  TQVModel *Room = MachineModels[SlotRoom];
  MachineModels[SlotRoom] = nullptr;
  Scene->ClearColor = D3DCOLOR_ARGB(255, 255, 0, 255);
  for (bool Home : {false, true}) {
    const TView View = Home ? Scene->HomeView() : Scene->DefaultView();
    SCOPED_TRACE(std::string(Home ? "F9 view" : "start view") + " at distance " + std::to_string(View.Distance));
    Scene->DrawMoment(TMoment::Idle, View);
    ASSERT_TRUE(Video.Renderer()->ReadBackBuffer(Pixels, W, H));
    std::string Why;
    EXPECT_TRUE(KeepsMargin(DrawnExtent(Pixels, S.W, S.H, 0xFF00FFu), S.W, S.H, 0.02, Why)) << Why;
  }
  MachineModels[SlotRoom] = Room;
  if (!Have) GTEST_SKIP() << "expected picture missing: " << Expected << "/" << File << " (ZK_UPDATE_PICTURES=1 writes it)";
}

INSTANTIATE_TEST_SUITE_P(DemoMachines, MachineFitTest,
                         ::testing::Combine(::testing::ValuesIn(DemoMachines()),
                                            ::testing::Values(TScreen{1024, 768}, TScreen{1280, 720})),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, TScreen>> &I) {
                           const std::string &N = std::get<0>(I.param);
                           const TScreen S = std::get<1>(I.param);
                           return N.substr(0, N.size() - 4) + "_" + std::to_string(S.W) + "x" + std::to_string(S.H);
                         });

INSTANTIATE_TEST_SUITE_P(DemoMachines, MachinePicturesTest, ::testing::ValuesIn(DemoMachines()),
                         [](const ::testing::TestParamInfo<std::string> &I) {
                           return I.param.substr(0, I.param.size() - 4);
                         });

} // namespace
