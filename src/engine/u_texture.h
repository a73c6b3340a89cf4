// Textures loaded from scrambled picture files (PNG, BMP, TGA or JPEG under
// the data scrambling). A record keeps the picture's own size and format
// and owns one reference to its texture; loading into a record releases
// the texture it held.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/d3d/d3d8.h"

struct TQVTexture {
  int32_t Width = 0;
  int32_t Height = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  IDirect3DTexture8 *Texture = nullptr;
};

// Reads FileName whole, unscrambles it (Mode; the seed is derived from the
// name and Seed when SeedFromName) and loads it with LoadTextureFromStream.
// A missing or unreadable file throws EFileError.
HRESULT LoadTextureFromFile(const std::string &FileName, D3DCOLOR ColorKey, uint32_t MipLevels,
                            TQVTexture &Texture, uint8_t Mode, int32_t Seed, bool SeedFromName);
// Creates a managed texture on the engine's device from Size bytes of
// Stream from Position (fewer when the stream ends first). Success: the
// record takes the texture and the picture's size and format. Failure (a
// picture that does not decode or is larger than the device's textures):
// Texture is nil, size and format stay as they were.
HRESULT LoadTextureFromStream(const std::vector<uint8_t> &Stream, uint32_t Size, D3DCOLOR ColorKey,
                              uint32_t MipLevels, TQVTexture &Texture, size_t Position = 0);
// Drops the record's texture (size and format stay).
void ReleaseTexture(TQVTexture &Texture);
