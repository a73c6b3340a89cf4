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
#include "rendering/sprite_fixture.h"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace machinescene;

namespace {

constexpr int Width = 800, Height = 600;
// A channel may differ by this much; this share of the pixels may differ
// by more (edges that the rasteriser places a pixel apart).
constexpr int ChannelTolerance = 6;
constexpr double OutlierShare = 0.002;

bool Updating() {
  const char *V = std::getenv("ZK_UPDATE_PICTURES");
  return V && *V && std::string(V) != "0";
}

// RGBA bytes of the ARGB pixels.
std::vector<uint8_t> Rgba(const std::vector<uint32_t> &P) {
  std::vector<uint8_t> Out(P.size() * 4);
  for (size_t i = 0; i < P.size(); ++i) {
    Out[i * 4] = uint8_t(P[i] >> 16);
    Out[i * 4 + 1] = uint8_t(P[i] >> 8);
    Out[i * 4 + 2] = uint8_t(P[i]);
    Out[i * 4 + 3] = 255;
  }
  return Out;
}

void MakeFolders(const std::string &Path) {
  for (size_t i = 1; i <= Path.size(); ++i)
    if (i == Path.size() || Path[i] == '/') mkdir(Path.substr(0, i).c_str(), 0755);
}

class MachinePicturesTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepSpriteGlDriverLoaded();
    SpriteDriverAllocations Ignored;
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
  MakeFolders(Frames);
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
    const std::vector<uint8_t> Got = Rgba(Pixels);
    ASSERT_NE(stbi_write_png((Frames + "/" + File).c_str(), Width, Height, 4, Got.data(), Width * 4), 0);
    if (Updating()) {
      MakeFolders(Expected);
      ASSERT_NE(stbi_write_png((Expected + "/" + File).c_str(), Width, Height, 4, Got.data(), Width * 4), 0);
      continue;
    }
    int Ew = 0, Eh = 0, Channels = 0;
    stbi_uc *Want = stbi_load((Expected + "/" + File).c_str(), &Ew, &Eh, &Channels, 4);
    if (!Want) {
      Missing.push_back(File);
      continue;
    }
    std::unique_ptr<stbi_uc, void (*)(void *)> Hold(Want, stbi_image_free);
    ASSERT_EQ(Ew, Width);
    ASSERT_EQ(Eh, Height);
    size_t Outliers = 0;
    int Worst = 0;
    for (size_t i = 0; i < size_t(Width) * Height; ++i) {
      int D = 0;
      for (int c = 0; c < 3; ++c) D = std::max(D, std::abs(int(Got[i * 4 + c]) - int(Want[i * 4 + c])));
      Worst = std::max(Worst, D);
      if (D > ChannelTolerance) ++Outliers;
    }
    EXPECT_LE(double(Outliers), OutlierShare * Width * Height)
        << Outliers << " pixels differ by more than " << ChannelTolerance << " (worst " << Worst
        << "); this run's frame: " << Frames << "/" << File;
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
