// The background pictures of the front end: simple generated images
// (gradients with a few shapes), PNG under the data scrambling.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <stdexcept>
#include "datagen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

struct TPictureSpec {
  const char *Name;
  uint8_t Top[3], Bottom[3], Shape[3];
  int Shapes; // circles along the diagonal
};

const TPictureSpec Pictures[] = {
    {"DEFAULT.K7G", {40, 40, 60}, {10, 10, 20}, {90, 90, 120}, 0},
    {"G-1.K7G", {20, 40, 110}, {5, 10, 40}, {200, 170, 40}, 3},
    {"G-2.K7G", {100, 20, 20}, {30, 5, 5}, {230, 200, 60}, 4},
    {"G-49.K7G", {20, 90, 40}, {5, 30, 10}, {220, 220, 220}, 2},
    {"G-99.K7G", {70, 30, 100}, {20, 5, 35}, {240, 180, 60}, 5},
    {"LANGUAGE.K7G", {30, 70, 90}, {5, 20, 30}, {230, 230, 200}, 1},
};

void AppendBytes(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}

std::vector<uint8_t> MakePicture(const TPictureSpec &S, int W, int H) {
  std::vector<uint8_t> Px(size_t(W) * size_t(H) * 4);
  for (int y = 0; y < H; ++y) {
    const double t = double(y) / double(H - 1);
    for (int x = 0; x < W; ++x) {
      uint8_t *P = &Px[(size_t(y) * size_t(W) + size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) P[c] = uint8_t(std::nearbyint(S.Top[c] + (S.Bottom[c] - S.Top[c]) * t));
      P[3] = 255;
      for (int k = 0; k < S.Shapes; ++k) {
        const double cx = W * (k + 1.0) / (S.Shapes + 1.0), cy = H * (k + 1.0) / (S.Shapes + 1.0);
        const double r = H / (3.0 * S.Shapes + 2.0);
        const double dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= r * r)
          for (int c = 0; c < 3; ++c) P[c] = S.Shape[c];
      }
    }
  }
  return Px;
}

void Generate(datagen::DataWriter &W) {
  const int Width = 512, Height = 512;
  for (const TPictureSpec &S : Pictures) {
    std::vector<uint8_t> Px = MakePicture(S, Width, Height), Png;
    if (!stbi_write_png_to_func(AppendBytes, &Png, Width, Height, 4, Px.data(), Width * 4))
      throw std::runtime_error(std::string("cannot encode ") + S.Name);
    W.WriteScrambled(std::string("GRAPHICS\\") + S.Name, Png);
  }
}

datagen::Registration Reg("pictures", 40, Generate);

} // namespace
