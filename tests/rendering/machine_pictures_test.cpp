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
#include <cstdlib>
#include "rendering/machine_scene.h"
#include "rendering/picture_check.h"
#include "rendering/sprite_fixture.h"

using namespace machinescene;

namespace {

constexpr int Width = 800, Height = 600;

class MachinePicturesTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepSpriteGlDriverLoaded();
    [[maybe_unused]] SpriteDriverAllocations Ignored;
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    E = StartEngine(Video, Width, Height);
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

TEST_P(MachinePicturesTest, MatchesTheExpectedPictures) {
  Scene = std::make_unique<TMachineScene>();
  std::string Error;
  struct stat Info;
  if (stat((DataFolder() + "/Machines/" + GetParam()).c_str(), &Info) != 0)
    GTEST_SKIP() << "no generated data folder at " << DataFolder();
  ASSERT_TRUE(Scene->Load(GetParam(), Error)) << Error;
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

INSTANTIATE_TEST_SUITE_P(DemoMachines, MachinePicturesTest, ::testing::ValuesIn(DemoMachines()),
                         [](const ::testing::TestParamInfo<std::string> &I) {
                           return I.param.substr(0, I.param.size() - 4);
                         });

} // namespace
