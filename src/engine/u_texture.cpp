/*
 * Turns a scrambled picture, from a file or from bytes already in memory, into a managed texture
 * that carries the picture's own size. The file route reads everything, unscrambles it and hands
 * the whole buffer to the stream route, which cuts out the wanted bytes and lets D3DX decode them.
 * A picture that does not decode shows in the returned HRESULT, while an unreadable file throws.
 */
#include "engine/u_texture.h"
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "platform/d3dx/d3dx8tex.h"
#include "platform/win/files.h"

HRESULT LoadTextureFromFile(const std::string &FileName, D3DCOLOR ColorKey, uint32_t MipLevels,
                            TQVTexture &Texture, uint8_t Mode, int32_t Seed, bool SeedFromName) {
  TEncrypt Scrambler;
  TEncrypt &E = Encryptor ? *Encryptor : Scrambler;
  if (SeedFromName) Seed = E.SeedFromName(FileName, Seed, false);
  std::vector<uint8_t> Stream;
  if (!platform::ReadFileBytes(FileName, Stream)) throw EFileError("Cannot open file \"" + FileName + "\"");
  E.CodeStream(Stream, Mode, Seed);
  return LoadTextureFromStream(Stream, uint32_t(Stream.size()), ColorKey, MipLevels, Texture);
}

HRESULT LoadTextureFromStream(const std::vector<uint8_t> &Stream, uint32_t Size, D3DCOLOR ColorKey,
                              uint32_t MipLevels, TQVTexture &Texture, size_t Position) {
  // A position at or past the end gives 0, so the subtraction cannot wrap. With 100 bytes,
  // Position 90 and Size 50, Available and Count are both 10.
  size_t Available = Position < Stream.size() ? Stream.size() - Position : 0;
  size_t Count = Size < Available ? size_t(Size) : Available;
  std::vector<uint8_t> Buffer(Stream.begin() + std::ptrdiff_t(Stream.size() - Available),
                              Stream.begin() + std::ptrdiff_t(Stream.size() - Available + Count));
  // Released before the decode, so a failed load leaves the record without a texture and not with
  // the old one.
  ReleaseTexture(Texture);
  IDirect3DDevice8 *Device = Engine ? Engine->Device : nullptr;
  D3DXIMAGE_INFO Info;
  IDirect3DTexture8 *T = nullptr;
  HRESULT Hr = D3DXCreateTextureFromFileInMemoryEx(Device, Buffer.data(), UINT(Buffer.size()), 0, 0, MipLevels, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                   ColorKey, &Info, nullptr, &T);
  if (Succeeded(Hr)) {
    Texture.Texture = T;
    Texture.Width = int32_t(Info.Width);
    Texture.Height = int32_t(Info.Height);
    Texture.Format = Info.Format;
  } else {
    Texture.Texture = nullptr;
  }
  return Hr;
}

void ReleaseTexture(TQVTexture &Texture) {
  if (Texture.Texture) Texture.Texture->Release();
  Texture.Texture = nullptr;
}
