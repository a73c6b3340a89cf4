// Textures from arbitrary picture bytes: the header read, the decode, the
// mip chain and the record's size (null device).
// links: engine platform_null
// seeds: GRAPHICS/*.K7G
// seeds: GRAPHICS/*.K7P
// max_len: 4096
#include <cstddef>
#include <cstdint>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_texture.h"
#include "platform/d3dx/d3dx8tex.h"
#include "platform/null/null_video.h"

namespace {

void Setup() {
  static platform::NullRenderer Renderer;
  D3DCAPS8 Caps = platform::StandardCaps();
  // Far smaller than the real device, so that each run stays quick: a
  // larger picture fails after its header, as on a device too small.
  Caps.MaxTextureWidth = Caps.MaxTextureHeight = 256;
  D3DPRESENT_PARAMETERS P;
  P.BackBufferWidth = P.BackBufferHeight = 64;
  P.Windowed = 1;
  Engine = new TQVEngine();
  Engine->Device = new IDirect3DDevice8(&Renderer, Caps, P, {}, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  static bool Ready = (Setup(), true);
  (void)Ready;
  D3DXIMAGE_INFO Info;
  bool Header = Succeeded(D3DXGetImageInfoFromFileInMemory(Data, UINT(Size), &Info));
  std::vector<uint8_t> Stream(Data, Data + Size);
  TQVTexture T;
  T.Width = -1;
  HRESULT Hr = LoadTextureFromStream(Stream, uint32_t(Size), 0, 0, T);
  if (Succeeded(Hr)) {
    // A picture that loads has a header of the same size.
    if (!Header || T.Width != int32_t(Info.Width) || T.Height != int32_t(Info.Height) || !T.Texture) __builtin_trap();
    if (T.Texture->Levels.back().Width != 1 || T.Texture->Levels.back().Height != 1) __builtin_trap();
  } else if (T.Texture || T.Width != -1) {
    __builtin_trap();
  }
  ReleaseTexture(T);
  return 0;
}
