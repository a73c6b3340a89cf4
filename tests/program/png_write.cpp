// PNG files of read-back frames (ARGB pixels, top row first).
#include <cstdint>
#include <string>
#include <vector>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace programtest {

// Returns false for an empty size or too few pixels; surplus pixels are ignored. The size_t casts
// keep the product from overflowing int.
bool WriteFramePng(const std::string &Path, const std::vector<uint32_t> &Pixels, int Width, int Height) {
  if (Width <= 0 || Height <= 0 || Pixels.size() < size_t(Width) * size_t(Height)) return false;
  std::vector<uint8_t> Rgb(size_t(Width) * size_t(Height) * 3);
  for (size_t i = 0; i < size_t(Width) * size_t(Height); ++i) {
    // Alpha is dropped: 0xFF102030 becomes the bytes 0x10, 0x20, 0x30.
    Rgb[i * 3 + 0] = uint8_t(Pixels[i] >> 16);
    Rgb[i * 3 + 1] = uint8_t(Pixels[i] >> 8);
    Rgb[i * 3 + 2] = uint8_t(Pixels[i]);
  }
  return stbi_write_png(Path.c_str(), Width, Height, 3, Rgb.data(), Width * 3) != 0;
}

} // namespace programtest
