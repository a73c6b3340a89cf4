// Whole-picture checks of the rendering tests: a frame read back from the
// back buffer is written to the build folder and compared with the expected
// picture under tests/rendering/expected/ (a small per-pixel tolerance);
// ZK_UPDATE_PICTURES=1 rewrites the expected picture from this run instead.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace picturecheck {

// A channel may differ by this much; this share of the pixels may differ
// by more (edges that the rasteriser places a pixel apart).
constexpr int ChannelTolerance = 6;
constexpr double OutlierShare = 0.002;

inline bool Updating() {
  const char *V = std::getenv("ZK_UPDATE_PICTURES");
  return V && *V && std::string(V) != "0";
}

inline void MakeFolders(const std::string &Path) {
  for (size_t i = 1; i <= Path.size(); ++i)
    if (i == Path.size() || Path[i] == '/') mkdir(Path.substr(0, i).c_str(), 0755);
}

// Opaque RGBA bytes of ARGB pixels.
inline std::vector<uint8_t> Rgba(const std::vector<uint32_t> &P) {
  std::vector<uint8_t> Out(P.size() * 4);
  for (size_t i = 0; i < P.size(); ++i) {
    Out[i * 4] = uint8_t(P[i] >> 16);
    Out[i * 4 + 1] = uint8_t(P[i] >> 8);
    Out[i * 4 + 2] = uint8_t(P[i]);
    Out[i * 4 + 3] = 255;
  }
  return Out;
}

// Writes Got (W x H RGBA) as Frames/File and checks it against
// Expected/File. False when there is no expected picture yet.
inline bool CheckPicture(const std::string &Frames, const std::string &Expected, const std::string &File,
                         const std::vector<uint8_t> &Got, int W, int H) {
  MakeFolders(Frames);
  EXPECT_NE(stbi_write_png((Frames + "/" + File).c_str(), W, H, 4, Got.data(), W * 4), 0);
  if (Updating()) {
    MakeFolders(Expected);
    EXPECT_NE(stbi_write_png((Expected + "/" + File).c_str(), W, H, 4, Got.data(), W * 4), 0);
    return true;
  }
  int Ew = 0, Eh = 0, Channels = 0;
  stbi_uc *Want = stbi_load((Expected + "/" + File).c_str(), &Ew, &Eh, &Channels, 4);
  if (!Want) return false;
  std::unique_ptr<stbi_uc, void (*)(void *)> Hold(Want, stbi_image_free);
  EXPECT_EQ(Ew, W);
  EXPECT_EQ(Eh, H);
  if (Ew != W || Eh != H) return true;
  size_t Outliers = 0;
  int Worst = 0;
  for (size_t i = 0; i < size_t(W) * size_t(H); ++i) {
    int D = 0;
    for (int c = 0; c < 3; ++c)
      D = std::max(D, std::abs(int(Got[i * 4 + c]) - int(Want[i * 4 + c])));
    Worst = std::max(Worst, D);
    if (D > ChannelTolerance) ++Outliers;
  }
  EXPECT_LE(double(Outliers), OutlierShare * W * H)
      << Outliers << " pixels differ by more than " << ChannelTolerance << " (worst " << Worst
      << "); this run's frame: " << Frames << "/" << File;
  return true;
}

} // namespace picturecheck
