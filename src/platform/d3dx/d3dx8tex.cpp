#include "platform/d3dx/d3dx8tex.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The decoder's allocations are bounded by what a picture of the size in
// its header can need, so that a small file cannot claim gigabytes (a PNG
// chunk length, for one, is taken from the file).
thread_local size_t DecodeLimit = size_t(1) << 20;
// The limit applies to each request, not to a running total. The decoder treats a null return as
// out of memory and fails the image.
void *BoundedMalloc(size_t N) { return N > DecodeLimit ? nullptr : std::malloc(N); }
// A refused request leaves the old block allocated, as realloc itself does on failure.
void *BoundedRealloc(void *P, size_t N) { return N > DecodeLimit ? nullptr : std::realloc(P, N); }
} // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_STATIC
// These hooks must be defined before stb_image.h is included, or the decoder would use the plain
// allocator.
#define STBI_MALLOC(N) BoundedMalloc(N)
#define STBI_REALLOC(P, N) BoundedRealloc(P, N)
#define STBI_FREE(P) std::free(P)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 65536
#include "stb_image.h"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#elif defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace {

D3DXIMAGE_FILEFORMAT FileFormatOf(const uint8_t *D, UINT Size) {
  if (Size >= 8 && D[0] == 0x89 && D[1] == 'P' && D[2] == 'N' && D[3] == 'G') return D3DXIFF_PNG;
  if (Size >= 2 && D[0] == 'B' && D[1] == 'M') return D3DXIFF_BMP;
  if (Size >= 3 && D[0] == 0xFF && D[1] == 0xD8 && D[2] == 0xFF) return D3DXIFF_JPG;
  // TGA has no signature at its start, so it is what remains when the others do not match. The
  // callers run this after ReadHeader has accepted the data.
  return D3DXIFF_TGA;
}

uint32_t BigEndian32(const uint8_t *P) {
  return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | uint32_t(P[3]);
}

// True for a PNG whose image data begins with an empty IDAT chunk: the
// decoder would copy its zero bytes to a buffer it has not made yet (a null
// pointer). The chunks are walked as the decoder walks them, up to the
// first IDAT.
bool PngStartsWithEmptyData(const uint8_t *D, UINT Size) {
  if (FileFormatOf(D, Size) != D3DXIFF_PNG) return false;
  for (size_t Pos = 8; Size - Pos >= 8;) {
    const uint32_t Length = BigEndian32(D + Pos);
    const uint8_t *Type = D + Pos + 4;
    if (std::memcmp(Type, "IDAT", 4) == 0) return Length == 0;
    if (std::memcmp(Type, "IEND", 4) == 0 || Length > Size - Pos - 8) return false;
    Pos += 8 + size_t(Length);
    if (Size - Pos < 4) return false;
    Pos += 4; // the chunk's check sum
  }
  return false;
}

// True for a JPEG whose Huffman tables the decoder cannot use safely: a
// table (DHT) of more than 256 codes, which it would write past the end of
// its tables already when it reads the header, or a scan that decodes with
// a table no DHT has defined (one it would read from memory it never
// wrote). The segments are walked as the decoder walks them, bytes between
// them skipped; bytes past the end read as 0, as they do there.
bool JpegTablesAreUnsafe(const uint8_t *D, UINT Size) {
  // The decoder takes fill bytes 0xFF before the start marker as well.
  size_t Start = 0;
  while (Start < Size && D[Start] == 0xFF)
    ++Start;
  if (Start == 0 || Start >= Size || D[Start] != 0xD8) return false;
  auto At = [&](size_t P) -> size_t { return P < Size ? D[P] : 0; };
  bool Defined[2][4] = {}; // DC and AC tables 0..3
  bool Progressive = false;
  for (size_t Pos = Start + 1; Pos + 1 < Size;) {
    const size_t M = D[Pos + 1];
    // Not a marker (data of a scan), a fill byte, a stuffed zero, a restart
    // or another marker without a length.
    if (D[Pos] != 0xFF || M == 0xFF) {
      ++Pos;
      continue;
    }
    if (M == 0x00 || M == 0x01 || (M >= 0xD0 && M <= 0xD8)) {
      Pos += 2;
      continue;
    }
    if (M == 0xD9) return false; // the end of the picture
    const size_t Length = At(Pos + 2) << 8 | At(Pos + 3);
    if (M == 0xC2) Progressive = true;
    if (M == 0xC4) {
      for (size_t T = Pos + 4, End = Pos + 2 + Length; T < End;) {
        const size_t Class = At(T) >> 4, Id = At(T) & 15;
        size_t Codes = 0;
        for (size_t i = 1; i <= 16; ++i)
          Codes += At(T + i);
        if (Codes > 256) return true;
        if (Class <= 1 && Id <= 3) Defined[Class][Id] = true;
        T += 17 + Codes;
      }
    } else if (M == 0xDA) {
      // A baseline scan decodes with both tables of each component; a
      // progressive one with the DC table in a first DC scan, else with
      // the AC table.
      const size_t Components = At(Pos + 4), Band = Pos + 5 + 2 * Components;
      const bool Dc = !Progressive || (At(Band) == 0 && (At(Band + 2) >> 4) == 0);
      const bool Ac = !Progressive || At(Band) != 0;
      for (size_t c = 0; c < Components; ++c) {
        const size_t Tables = At(Pos + 6 + 2 * c);
        if ((Dc && (Tables >> 4) <= 3 && !Defined[0][Tables >> 4]) ||
            (Ac && (Tables & 15) <= 3 && !Defined[1][Tables & 15]))
          return true;
      }
    }
    Pos += 2 + Length;
  }
  return false;
}

// Reads the header: size and channel count (1 grey, 2 grey + alpha, 3 RGB,
// 4 RGBA). A picture that the decoder cannot take safely has none.
bool ReadHeader(const void *Data, UINT Size, int &W, int &H, int &Channels) {
  if (!Data || Size == 0 || Size > UINT(INT_MAX)) return false;
  const uint8_t *D = static_cast<const uint8_t *>(Data);
  if (PngStartsWithEmptyData(D, Size) || JpegTablesAreUnsafe(D, Size)) return false;
  if (!stbi_info_from_memory(static_cast<const stbi_uc *>(Data), int(Size), &W, &H, &Channels)) return false;
  return W > 0 && H > 0;
}

// This describes the file, not the texture: an opaque image is reported as R8G8B8 although its
// texture defaults to X8R8G8B8.
D3DFORMAT FileFormat(int Channels) {
  return (Channels == 2 || Channels == 4) ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
}

// One level down: each texel the box average of up to 2 x 2 texels above.
void HalveLevel(const IDirect3DTexture8::Level &Src, IDirect3DTexture8::Level &Dst) {
  for (UINT y = 0; y < Dst.Height; ++y)
    for (UINT x = 0; x < Dst.Width; ++x) {
      // The clamp matters once a side is down to 1 texel: both columns are then 0 and the same
      // texel is counted twice.
      UINT X0 = std::min(2 * x, Src.Width - 1), X1 = std::min(2 * x + 1, Src.Width - 1);
      UINT Y0 = std::min(2 * y, Src.Height - 1), Y1 = std::min(2 * y + 1, Src.Height - 1);
      const uint32_t P[4] = {Src.Pixels[size_t(Y0) * Src.Width + X0], Src.Pixels[size_t(Y0) * Src.Width + X1],
                             Src.Pixels[size_t(Y1) * Src.Width + X0], Src.Pixels[size_t(Y1) * Src.Width + X1]};
      uint32_t Out = 0;
      for (int Shift = 0; Shift < 32; Shift += 8) {
        uint32_t Sum = 0;
        for (uint32_t V : P) Sum += (V >> Shift) & 0xFF;
        // Adding 2 rounds to nearest: 255, 255, 0, 0 sums to 510 and gives 128. The largest sum,
        // 1020, gives 255, so no channel spills into the next.
        Out |= ((Sum + 2) / 4) << Shift;
      }
      Dst.Pixels[size_t(y) * Dst.Width + x] = Out;
    }
}

// The picture's description as the file gives it.
void FillImageInfo(D3DXIMAGE_INFO &Info, const void *Data, UINT Size, int W, int H, int C) {
  Info = D3DXIMAGE_INFO();
  Info.Width = UINT(W);
  Info.Height = UINT(H);
  Info.Depth = 1;
  Info.MipLevels = 1;
  Info.Format = FileFormat(C);
  Info.ResourceType = D3DRTYPE_TEXTURE;
  Info.ImageFileFormat = FileFormatOf(static_cast<const uint8_t *>(Data), Size);
}

} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void *Data, UINT Size, D3DXIMAGE_INFO *Info) {
  int W = 0, H = 0, C = 0;
  if (!ReadHeader(Data, Size, W, H, C)) return D3DXERR_INVALIDDATA;
  if (Info) FillImageInfo(*Info, Data, Size, W, H, C);
  return S_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8 *Device, const void *Data, UINT Size, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD, DWORD, D3DCOLOR ColorKey, D3DXIMAGE_INFO *Info,
                                            PALETTEENTRY *, IDirect3DTexture8 **Texture) {
  if (!Device || !Data || Size == 0 || !Texture) return D3DERR_INVALIDCALL;
  *Texture = nullptr;
  int W = 0, H = 0, C = 0;
  if (!ReadHeader(Data, Size, W, H, C)) return D3DXERR_INVALIDDATA;
  // The texture keeps the image's size; scaling to another size is not
  // offered.
  if ((Width != 0 && Width != D3DX_DEFAULT && Width != UINT(W)) ||
      (Height != 0 && Height != D3DX_DEFAULT && Height != UINT(H)))
    return D3DERR_NOTAVAILABLE;
  // An image the device cannot hold fails like one that does not decode.
  D3DCAPS8 Caps;
  if (Failed(Device->GetDeviceCaps(&Caps))) return D3DERR_INVALIDCALL;
  // Testing before the decode means an oversized picture costs no pixel memory.
  if (UINT(W) > Caps.MaxTextureWidth || UINT(H) > Caps.MaxTextureHeight) return D3DXERR_INVALIDDATA;

  int Dw = 0, Dh = 0, Dc = 0;
  // Room for 16-bit channels, row filters and the compressed data.
  DecodeLimit = size_t(W) * size_t(H) * 8 + size_t(H) * 16 + 2 * size_t(Size) + (size_t(1) << 20);
  stbi_uc *Pixels = stbi_load_from_memory(static_cast<const stbi_uc *>(Data), int(Size), &Dw, &Dh, &Dc, 4);
  // The limit goes back at once so that later header reads on this thread run under the small
  // default.
  DecodeLimit = size_t(1) << 20;
  if (!Pixels) return D3DXERR_INVALIDDATA;
  // The texture is sized from the header, so a decode of another size would make the copy loop
  // read the wrong texels.
  if (Dw != W || Dh != H) {
    stbi_image_free(Pixels);
    return D3DXERR_INVALIDDATA;
  }
  // Dc is the channel count in the file, even though four channels were requested, so it still
  // tells whether there was alpha.
  bool Alpha = Dc == 2 || Dc == 4;
  if (Format == D3DFMT_UNKNOWN) Format = Alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  UINT Levels = (MipLevels == D3DX_DEFAULT) ? 0 : MipLevels;

  IDirect3DTexture8 *T = nullptr;
  HRESULT Hr = Device->CreateTexture(UINT(W), UINT(H), Levels, Usage, Format, Pool, &T);
  if (Failed(Hr)) {
    stbi_image_free(Pixels);
    return Hr;
  }
  IDirect3DTexture8::Level &Top = T->Levels[0];
  for (size_t i = 0, N = size_t(W) * size_t(H); i < N; ++i) {
    const stbi_uc *P = Pixels + 4 * i;
    uint32_t Argb = (uint32_t(P[3]) << 24) | (uint32_t(P[0]) << 16) | (uint32_t(P[1]) << 8) | uint32_t(P[2]);
    // Alpha takes part in the match: a key of 0xFF00FF00 hits opaque green only. Keying comes
    // before the mip levels, so they average the cleared texels.
    if (ColorKey != 0 && Argb == ColorKey) Argb = 0;
    Top.Pixels[i] = Argb;
  }
  stbi_image_free(Pixels);
  // The order matters, since each level reads the finished one before it.
  for (size_t L = 1; L < T->Levels.size(); ++L) HalveLevel(T->Levels[L - 1], T->Levels[L]);
  T->Dirty = true;

  if (Info) FillImageInfo(*Info, Data, Size, W, H, C);
  *Texture = T;
  return S_OK;
}
