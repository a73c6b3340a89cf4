// Textures from picture bytes and from scrambled picture files: sizes,
// formats, texels, mip levels and the handling of bad pictures.
#include "pick_fixture.h"
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_texture.h"
#include "platform/d3dx/d3dx8tex.h"
#include "platform/win/files.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Output callback for stb_image_write, with Ctx pointing to the vector that collects the file. A
// writer may deliver one file in many pieces, so each piece is added at the end instead of
// replacing what is there.
void Append(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}

// An RGBA picture whose texel (x, y) is (x, y, 7, 255 - x).
std::vector<uint8_t> Rgba(int W, int H) {
  std::vector<uint8_t> P(size_t(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The casts wrap from 256 on, so in the 640 wide pictures column 256 looks like column 0.
      // The checks therefore read texels whose x and y are below 256, where colour and position
      // match one to one.
      uint8_t *T = &P[(size_t(y) * W + x) * 4];
      T[0] = uint8_t(x), T[1] = uint8_t(y), T[2] = 7, T[3] = uint8_t(255 - x);
    }
  return P;
}

enum class Kind { Png, Bmp, Tga };

// A 16 x 8 JPEG of the colour (200, 100, 50).
const uint8_t Jpeg16x8[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0xFF, 0xDB, 0x00, 0x84, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04,
    0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0A, 0x07, 0x07, 0x06, 0x08, 0x0C, 0x0A, 0x0C,
    0x0C, 0x0B, 0x0A, 0x0B, 0x0B, 0x0D, 0x0E, 0x12, 0x10, 0x0D, 0x0E, 0x11, 0x0E, 0x0B, 0x0B, 0x10, 0x16, 0x10,
    0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0C, 0x0F, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0x01,
    0x03, 0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0D, 0x0B, 0x0D, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00,
    0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xC4, 0x01, 0xA2, 0x00, 0x00, 0x01,
    0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03,
    0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x00, 0x02, 0x01, 0x03, 0x03, 0x02, 0x04, 0x03, 0x05,
    0x05, 0x04, 0x04, 0x00, 0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41,
    0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15,
    0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27,
    0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
    0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74,
    0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95,
    0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5,
    0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5,
    0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3,
    0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0x01, 0x00, 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
    0x11, 0x00, 0x02, 0x01, 0x02, 0x04, 0x04, 0x03, 0x04, 0x07, 0x05, 0x04, 0x04, 0x00, 0x01, 0x02, 0x77, 0x00,
    0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32,
    0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A,
    0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82,
    0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2,
    0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2,
    0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF,
    0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0xAB, 0x45, 0x14, 0x57, 0xE1,
    0xE7, 0xF4, 0x81, 0xFF, 0xD9
};

// Builds the RGBA picture first and then copies just the first Channels bytes of each texel, so 3
// drops the alpha and 4 keeps it. The colours are the same either way, which lets one expected
// value serve several formats.
std::vector<uint8_t> Encode(Kind K, int W, int H, int Channels) {
  std::vector<uint8_t> Px = Rgba(W, H), Src;
  for (size_t i = 0; i < Px.size(); i += 4)
    for (int c = 0; c < Channels; ++c) Src.push_back(Px[i + size_t(c)]);
  std::vector<uint8_t> Out;
  switch (K) {
  // PNG is the one writer here that takes the row length in bytes, for example 640 x 3 = 1920; the
  // other two expect rows packed without gaps.
  case Kind::Png: stbi_write_png_to_func(Append, &Out, W, H, Channels, Src.data(), W * Channels); break;
  case Kind::Bmp: stbi_write_bmp_to_func(Append, &Out, W, H, Channels, Src.data()); break;
  case Kind::Tga: stbi_write_tga_to_func(Append, &Out, W, H, Channels, Src.data()); break;
  }
  return Out;
}

// The PNG with an empty IDAT chunk put before the chunk at Index (counted
// from 0 after the signature).
std::vector<uint8_t> WithEmptyImageData(const std::vector<uint8_t> &Png, int Index) {
  // The signature takes 8 bytes. Each chunk is a 4-byte big-endian length, a 4-byte type, the data
  // and a 4-byte CRC, so a step is 12 plus the length. With Index 1 the 13 data bytes of IHDR give
  // 8 + 12 + 13 = 33, the start of the next chunk.
  size_t Pos = 8;
  for (int i = 0; i < Index; ++i)
    Pos +=
        12 + (size_t(Png[Pos]) << 24 | size_t(Png[Pos + 1]) << 16 | size_t(Png[Pos + 2]) << 8 | Png[Pos + 3]);
  // The length stays 0 and the last four bytes are filled in below. A PNG chunk's CRC covers the
  // type and the data but not the length, hence the start at byte 4, and it is stored with the
  // high byte first.
  unsigned char Chunk[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  const unsigned Crc = stbiw__crc32(Chunk + 4, 4);
  for (int b = 0; b < 4; ++b)
    Chunk[8 + b] = (unsigned char)(Crc >> (24 - 8 * b));
  std::vector<uint8_t> Out(Png.begin(), Png.begin() + std::ptrdiff_t(Pos));
  Out.insert(Out.end(), Chunk, Chunk + 12);
  Out.insert(Out.end(), Png.begin() + std::ptrdiff_t(Pos), Png.end());
  return Out;
}

using TextureTest = NullEngineTest;

// Pictures that would make the decoder write where it must not are refused
// before they reach it: an empty IDAT chunk before a PNG's image data (a
// copy to a buffer not made yet) and a JPEG Huffman table of more than 256
// codes (written past the table's end) or a scan that decodes with a table
// no DHT defines (read from memory never written). Their harmless
// neighbours load.
TEST_F(TextureTest, PicturesThatWouldHarmTheDecoderAreRefused) {
  const std::vector<uint8_t> Png = Encode(Kind::Png, 20, 10, 4);
  // These two checks pin the layout that the chunk indexes below rely on: IHDR is chunk 0 and its
  // type stands at 8 + 4 = 12; the image data is chunk 1, starting at 33 with its type at 37. If
  // the writer put another chunk between them, Index 1 would no longer mean "before the image
  // data".
  ASSERT_EQ(std::string(Png.begin() + 12, Png.begin() + 16), "IHDR");
  ASSERT_EQ(std::string(Png.begin() + 37, Png.begin() + 41), "IDAT");
  const std::vector<uint8_t> Jpeg(Jpeg16x8, Jpeg16x8 + sizeof Jpeg16x8);
  // Before the picture's own tables, a DC table of 255 codes of 15 bits and
  // 255 of 16 bits: their lengths fit, their number does not.
  std::vector<uint8_t> Overfull = {0xFF, 0xD8, 0xFF, 0xC4, (2 + 17 + 510) >> 8, (2 + 17 + 510) & 255, 0x00};
  // The segment length above is 2 for itself, 17 for the table's class and number byte with its 16
  // counts, and 510 for the symbols. Here follow 14 zero counts for the lengths 1 to 14, the two
  // counts of 255, and then the 510 symbols, so the segment is exactly as long as it claims.
  Overfull.resize(Overfull.size() + 14, 0);
  Overfull.insert(Overfull.end(), {255, 255});
  Overfull.resize(Overfull.size() + 510, 0);
  // The copy skips the two bytes of the picture's own SOI marker, since Overfull already begins
  // with one. Everything after it is the intact picture, so the added table is the one thing that
  // can cause the refusal.
  Overfull.insert(Overfull.end(), Jpeg.begin() + 2, Jpeg.end());
  // The picture's AC table 0 (the second table of its first DHT) made a
  // second DC table 0: its scan decodes with a table that no DHT defines.
  const uint8_t Marker[] = {0xFF, 0xC4};
  // From the marker, 4 bytes of marker and length, 17 of class byte and counts, and 12 symbols of
  // the first table lead to offset 33, the class byte of the second table. The size check comes
  // first because the next lines index that byte directly.
  const size_t Dht = size_t(std::search(Jpeg.begin(), Jpeg.end(), Marker, Marker + 2) - Jpeg.begin());
  ASSERT_LT(Dht + 33, Jpeg.size());
  std::vector<uint8_t> NoAcTable = Jpeg;
  ASSERT_EQ(NoAcTable[Dht + 4 + 17 + 12], 0x10);
  // The high half of this byte is the class (0 for DC, 1 for AC) and the low half the table
  // number, so 0x10 becomes 0x00. No length changes, and the segment still parses to its end.
  NoAcTable[Dht + 4 + 17 + 12] = 0x00;
  // JPEG allows extra 0xFF bytes in front of a marker. The table must be found here as well,
  // although everything has moved by three bytes.
  std::vector<uint8_t> Prefixed(3, 0xFF);
  Prefixed.insert(Prefixed.end(), Overfull.begin(), Overfull.end());
  struct Case {
    const char *Name;
    std::vector<uint8_t> Bytes;
    bool Loads;
  } Cases[] = {
      {"a PNG whose first IDAT is empty", WithEmptyImageData(Png, 1), false},
      {"a PNG with an empty IDAT after its data", WithEmptyImageData(Png, 2), true},
      {"a JPEG with a table of 510 codes", Overfull, false},
      {"the same after fill bytes", Prefixed, false},
      {"a JPEG whose scan uses a table never defined", NoAcTable, false},
      {"the JPEG without those faults", Jpeg, true},
  };
  for (const Case &C : Cases) {
    D3DXIMAGE_INFO Info;
    // Both ways in are tried with the same bytes. The header query must refuse a picture that the
    // loader refuses, even where the size in its header could be read.
    const HRESULT Header = D3DXGetImageInfoFromFileInMemory(C.Bytes.data(), UINT(C.Bytes.size()), &Info);
    TQVTexture T;
    const HRESULT Hr = LoadTextureFromStream(C.Bytes, uint32_t(C.Bytes.size()), 0, 1, T);
    if (C.Loads) {
      EXPECT_EQ(Header, S_OK) << C.Name;
      EXPECT_EQ(Hr, S_OK) << C.Name;
      EXPECT_NE(T.Texture, nullptr) << C.Name;
    } else {
      EXPECT_EQ(Header, D3DXERR_INVALIDDATA) << C.Name;
      EXPECT_TRUE(Failed(Hr)) << C.Name;
      EXPECT_EQ(T.Texture, nullptr) << C.Name;
    }
    // Also runs for the refused pictures, so ReleaseTexture has to accept a record that holds no
    // texture.
    ReleaseTexture(T);
  }
}

// Each record carries two formats: T.Format tells what the file held, while the texture has the
// format the device uses. A 24-bit file is R8G8B8 in the record but gets an X8R8G8B8 texture, so
// neither can stand in for the other.
TEST_F(TextureTest, EveryFormatKeepsThePicturesOwnSize) {
  struct Case {
    const char *Name;
    std::vector<uint8_t> File;
    int W, H;
    D3DFORMAT FileFormat, TextureFormat;
  } Cases[] = {{"PNG with alpha", Encode(Kind::Png, 640, 480, 4), 640, 480, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
               {"PNG", Encode(Kind::Png, 640, 480, 3), 640, 480, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8},
               {"BMP", Encode(Kind::Bmp, 640, 480, 3), 640, 480, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8},
               {"TGA with alpha", Encode(Kind::Tga, 640, 480, 4), 640, 480, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
               {"JPEG", std::vector<uint8_t>(Jpeg16x8, Jpeg16x8 + sizeof Jpeg16x8), 16, 8, D3DFMT_R8G8B8,
                D3DFMT_X8R8G8B8}};
  for (const Case &C : Cases) {
    TQVTexture T;
    ASSERT_EQ(LoadTextureFromStream(C.File, uint32_t(C.File.size()), 0, 1, T), S_OK) << C.Name;
    ASSERT_NE(T.Texture, nullptr);
    EXPECT_EQ(T.Width, C.W);
    EXPECT_EQ(T.Height, C.H);
    EXPECT_EQ(T.Format, C.FileFormat) << C.Name;
    D3DSURFACE_DESC D;
    ASSERT_EQ(T.Texture->GetLevelDesc(0, &D), S_OK);
    EXPECT_EQ(D.Width, UINT(C.W)) << "no enlargement to a power of two";
    EXPECT_EQ(D.Height, UINT(C.H));
    EXPECT_EQ(D.Format, C.TextureFormat);
    // Direct3D keeps a system memory copy of managed textures and restores them itself after a
    // device reset, so they need not be loaded again.
    EXPECT_EQ(D.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(T.Texture->GetLevelCount(), 1u);
    // Column 3 of the middle row, counted from the top. In a 480 line picture this is row 240 with
    // green 240; a picture loaded upside down would show 239 there.
    uint32_t Texel = T.Texture->Levels[0].Pixels[size_t(C.H / 2) * C.W + 3];
    // Width 16 occurs just in the JPEG case. That format is lossy, so its single colour is
    // compared with a tolerance of 3 instead of exactly.
    if (C.W == 16) {
      EXPECT_NEAR(int((Texel >> 16) & 0xFF), 200, 3);
      EXPECT_NEAR(int((Texel >> 8) & 0xFF), 100, 3);
      EXPECT_NEAR(int(Texel & 0xFF), 50, 3);
    } else {
      EXPECT_EQ(Texel & 0xFFFFFF, D3DCOLOR_XRGB(3, C.H / 2, 7) & 0xFFFFFF) << C.Name;
    }
    // At x = 3 the stored alpha is 255 - 3 = 252. Files without alpha must come out opaque, with
    // 255 filled in.
    EXPECT_EQ(Texel >> 24, C.FileFormat == D3DFMT_A8R8G8B8 ? 252u : 255u) << C.Name;
    ReleaseTexture(T);
  }
}

TEST_F(TextureTest, TexelsAndMipLevels) {
  std::vector<uint8_t> File = Encode(Kind::Png, 8, 4, 4);
  TQVTexture T;
  // A level count of 0 asks for the whole chain down to 1x1, and so does D3DX_DEFAULT further
  // down; 2 stops after the second level.
  ASSERT_EQ(LoadTextureFromStream(File, uint32_t(File.size()), 0, 0, T), S_OK);
  ASSERT_EQ(T.Texture->GetLevelCount(), 4u) << "8x4, 4x2, 2x1, 1x1";
  const auto &L0 = T.Texture->Levels[0];
  EXPECT_EQ(L0.Pixels[size_t(2) * 8 + 5], D3DCOLOR_ARGB(250, 5, 2, 7));
  // Level 1 texel (1, 0): the box average of level-0 texels x 2..3, y 0..1.
  const auto &L1 = T.Texture->Levels[1];
  EXPECT_EQ(L1.Width, 4u);
  EXPECT_EQ(L1.Height, 2u);
  // Red is the mean of 2 and 3, green of 0 and 1, and alpha of 253 and 252. The results 2.5, 0.5
  // and 252.5 round up to 3, 1 and 253, so an average that cuts off the fraction fails here.
  EXPECT_EQ(L1.Pixels[1], D3DCOLOR_ARGB(253, 3, 1, 7)) << std::hex << L1.Pixels[1];
  ReleaseTexture(T);
  ASSERT_EQ(LoadTextureFromStream(File, uint32_t(File.size()), 0, 2, T), S_OK);
  EXPECT_EQ(T.Texture->GetLevelCount(), 2u);
  ReleaseTexture(T);
  ASSERT_EQ(LoadTextureFromStream(File, uint32_t(File.size()), 0, D3DX_DEFAULT, T), S_OK);
  EXPECT_EQ(T.Texture->GetLevelCount(), 4u);
  ReleaseTexture(T);
}

TEST_F(TextureTest, ColorKeyTurnsThatColourTransparent) {
  std::vector<uint8_t> File = Encode(Kind::Png, 4, 4, 4);
  TQVTexture T;
  // The key is compared with alpha included: texel (1, 3) is exactly (1, 3, 7) with alpha 255 - 1
  // = 254. It becomes 0 in all four channels, while its neighbour (2, 3), one off in red and
  // alpha, stays as it was.
  ASSERT_EQ(LoadTextureFromStream(File, uint32_t(File.size()), D3DCOLOR_ARGB(254, 1, 3, 7), 1, T), S_OK);
  EXPECT_EQ(T.Texture->Levels[0].Pixels[size_t(3) * 4 + 1], 0u);
  EXPECT_EQ(T.Texture->Levels[0].Pixels[size_t(3) * 4 + 2], D3DCOLOR_ARGB(253, 2, 3, 7));
  ReleaseTexture(T);
}

TEST_F(TextureTest, LoadingAgainReleasesTheFirstTexture) {
  std::vector<uint8_t> A = Encode(Kind::Png, 16, 8, 4), B = Encode(Kind::Bmp, 32, 16, 3);
  TQVTexture T;
  ASSERT_EQ(LoadTextureFromStream(A, uint32_t(A.size()), 0, 1, T), S_OK);
  IDirect3DTexture8 *First = T.Texture;
  // The extra reference keeps the first texture alive through the second load. Without it the
  // object could be gone before the final count is read, and a new texture might even get the same
  // address and defeat the comparison. Release returning 0 then shows that the test held the last
  // reference.
  First->AddRef();
  ASSERT_EQ(LoadTextureFromStream(B, uint32_t(B.size()), 0, 1, T), S_OK);
  EXPECT_NE(T.Texture, First);
  EXPECT_EQ(T.Width, 32);
  EXPECT_EQ(First->Release(), 0u) << "the record gave up its reference";
  ReleaseTexture(T);
}

TEST_F(TextureTest, BadPicturesFailAndKeepTheOldSize) {
  // Each bad picture is loaded into a record that already holds a good one. The old texture is
  // dropped, but width, height and format still describe the last good picture, so a caller has to
  // go by the result or the texture pointer and not by the size.
  std::vector<uint8_t> Good = Encode(Kind::Png, 20, 10, 4);
  std::vector<uint8_t> Truncated(Good.begin(), Good.begin() + std::ptrdiff_t(Good.size() / 2));
  std::vector<uint8_t> Garbage(300);
  // A fixed pattern rather than random bytes, so each run tests the same input. It starts 11, 48,
  // 85, which is no picture signature.
  for (size_t i = 0; i < Garbage.size(); ++i) Garbage[i] = uint8_t(i * 37 + 11);
  // A well-formed PNG, refused for its width and not for its bytes.
  std::vector<uint8_t> TooWide = Encode(Kind::Png, 4097, 1, 3);
  std::vector<uint8_t> Empty;
  struct Case {
    const char *Name;
    // A reference, so the vectors declared above must outlive the table.
    const std::vector<uint8_t> &Bytes;
  } Cases[] = {{"truncated", Truncated}, {"garbage", Garbage}, {"wider than the device allows", TooWide},
               {"empty", Empty}};
  for (const Case &C : Cases) {
    TQVTexture T;
    ASSERT_EQ(LoadTextureFromStream(Good, uint32_t(Good.size()), 0, 1, T), S_OK);
    HRESULT Hr = LoadTextureFromStream(C.Bytes, uint32_t(C.Bytes.size()), 0, 1, T);
    EXPECT_TRUE(Failed(Hr)) << C.Name;
    EXPECT_EQ(T.Texture, nullptr) << C.Name;
    EXPECT_EQ(T.Width, 20) << C.Name;
    EXPECT_EQ(T.Height, 10) << C.Name;
    EXPECT_EQ(T.Format, D3DFMT_A8R8G8B8) << C.Name;
  }
}

TEST_F(TextureTest, StreamFromAPositionAndASizeBeyondItsEnd) {
  const std::vector<uint8_t> File = Encode(Kind::Tga, 12, 6, 3);
  // Five bytes of something else, then the picture.
  std::vector<uint8_t> Stream(5 + File.size(), 0xEE);
  std::copy(File.begin(), File.end(), Stream.begin() + 5);
  TQVTexture T;
  // The last argument is the start position. The size is 1000 more than what is left after it, and
  // the load must cut it down to the real end rather than fail or read on.
  ASSERT_EQ(LoadTextureFromStream(Stream, uint32_t(File.size()) + 1000, 0, 1, T, 5), S_OK);
  EXPECT_EQ(T.Width, 12);
  EXPECT_EQ(T.Height, 6);
  ReleaseTexture(T);
  // With the start three bytes past the end, the unsigned difference between size and position
  // would wrap to a huge number. The load has to notice this and fail.
  EXPECT_TRUE(Failed(LoadTextureFromStream(Stream, 100, 0, 1, T, Stream.size() + 3)));
}

// Runs each test inside a fresh temporary directory, because the loader is given relative names.
// Teardown undoes the setup in reverse: back to the old directory, remove the temporary one, then
// shut the engine down.
class TextureFileTest : public NullEngineTest {
protected:
  void SetUp() override {
    NullEngineTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char Tmpl[] = "/tmp/zk_texture_XXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
    Old = platform::CurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(Dir));
    // Set anew for each test, so that the seed does not depend on what an earlier test left in
    // this global.
    ScrambleBaseSeed = ProgramScrambleSeed;
  }
  void TearDown() override {
    platform::SetCurrentDir(Old);
    std::string Cmd = "rm -rf '" + Dir + "'";
    EXPECT_EQ(std::system(Cmd.c_str()), 0);
    NullEngineTest::TearDown();
  }
  std::string Dir, Old;
};

TEST_F(TextureFileTest, ScrambledFileIsUnscrambledWithTheSeedOfItsName) {
  std::vector<uint8_t> File = Encode(Kind::Png, 24, 12, 4);
  TEncrypt Enc;
  std::vector<uint8_t> Scrambled = File;
  // The seed comes from the name as the caller spells it, folder and backslash included. On disk
  // the file is lower case with a forward slash, so the load below also relies on the path lookup
  // bridging both differences.
  Enc.CodeBuffer(Scrambled, 0, Enc.SeedFromName("GRAPHICS\\CURSOR.K7P", ScrambleBaseSeed, false));
  ASSERT_NE(Scrambled, File);
  ASSERT_TRUE(platform::CreateDirectories("graphics"));
  ASSERT_TRUE(platform::WriteFileAtomic("graphics/cursor.k7p", Scrambled));
  TQVTexture T;
  ASSERT_EQ(LoadTextureFromFile("GRAPHICS\\CURSOR.K7P", 0, 1, T, 1, ScrambleBaseSeed, true), S_OK);
  EXPECT_EQ(T.Width, 24);
  EXPECT_EQ(T.Height, 12);
  EXPECT_EQ(T.Texture->Levels[0].Pixels[5], D3DCOLOR_ARGB(250, 5, 0, 7));
  ReleaseTexture(T);
  // Another name gives another seed: the bytes do not decode.
  ASSERT_TRUE(platform::WriteFileAtomic("graphics/other.k7p", Scrambled));
  // Beyond the shared folder part, the weighted sums of the two names are 10525 for CURSOR.K7P and
  // 8888 for OTHER.K7P. The seeds therefore differ by 1637, and the same bytes unscramble to
  // something that is no picture.
  EXPECT_TRUE(Failed(LoadTextureFromFile("GRAPHICS\\OTHER.K7P", 0, 1, T, 1, ScrambleBaseSeed, true)));
  EXPECT_EQ(T.Texture, nullptr);
  EXPECT_EQ(T.Width, 24);
}

// A missing file raises an exception, whereas a file that is there but does not decode gives a
// failed HRESULT. Code that loads textures has to deal with both.
TEST_F(TextureFileTest, MissingFileThrows) {
  TQVTexture T;
  EXPECT_THROW(LoadTextureFromFile("GRAPHICS\\NONE.K7G", 0, 1, T, 1, ScrambleBaseSeed, true), EFileError);
  EXPECT_EQ(T.Texture, nullptr);
}

} // namespace
