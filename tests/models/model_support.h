// Shared pieces of the model tests: a null device held by a bare engine,
// and a builder of raw 3DS chunks for data the writer would never produce.
#pragma once
#include "../../tools/datagen/mesh3ds.h"
#include "engine/qv_engine.h"
#include "models/u_qvmodel.h"
#include "platform/d3d/d3d8.h"
#include "platform/null/null_video.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace modeltest {

// An engine whose Device is a null device (no window) inside a scene, so
// that draws reach the null renderer and are counted.
class NullDeviceEnv {
public:
  NullDeviceEnv() {
    D3DCAPS8 Caps;
    Caps.MaxTextureWidth = Caps.MaxTextureHeight = 2048;
    D3DPRESENT_PARAMETERS P;
    P.BackBufferWidth = 64;
    P.BackBufferHeight = 64;
    P.Windowed = 1;
    Device = new IDirect3DDevice8(&Renderer, Caps, P, {}, {});
    E = new TQVEngine();
    E->Device = Device;
    Engine = E;
    Device->BeginScene();
  }
  ~NullDeviceEnv() {
    Device->EndScene();
    E->Device = nullptr;
    delete E;
    Engine = nullptr;
    Device->Release();
  }
  platform::NullRenderer Renderer;
  IDirect3DDevice8 *Device;
  TQVEngine *E;
};

// Raw chunk bytes.
class Raw {
public:
  std::vector<uint8_t> B;
  Raw &U8(uint8_t V) {
    B.push_back(V);
    return *this;
  }
  Raw &U16(uint16_t V) { return U8(uint8_t(V)).U8(uint8_t(V >> 8)); }
  Raw &U32(uint32_t V) { return U16(uint16_t(V)).U16(uint16_t(V >> 16)); }
  Raw &F32(float F) {
    uint32_t U;
    std::memcpy(&U, &F, 4);
    return U32(U);
  }
  Raw &Str(const std::string &S) {
    B.insert(B.end(), S.begin(), S.end());
    return U8(0);
  }
  Raw &Add(const std::vector<uint8_t> &Bytes) {
    B.insert(B.end(), Bytes.begin(), Bytes.end());
    return *this;
  }
  Raw &Add(const Raw &R) { return Add(R.B); }
};

// A chunk: id, length (6 + payload), payload.
inline Raw Chunk(uint16_t Id, const Raw &Payload) {
  Raw R;
  R.U16(Id).U32(uint32_t(6 + Payload.B.size())).Add(Payload);
  return R;
}
inline Raw Chunk(uint16_t Id) { return Chunk(Id, Raw()); }

// The main chunk around Children.
inline std::vector<uint8_t> MainChunk(const Raw &Children) { return Chunk(0x4D4D, Children).B; }

// A single triangle object (0, 1, 2 as written in the file).
inline Raw TriangleObject(const std::string &Name) {
  Raw Verts;
  Verts.U16(3).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(0).F32(1);
  Raw Faces;
  Faces.U16(1).U16(0).U16(1).U16(2).U16(0);
  Raw Obj;
  Obj.Str(Name).Add(Chunk(0x4100, Raw().Add(Chunk(0x4110, Verts)).Add(Chunk(0x4120, Faces))));
  return Chunk(0x4000, Obj);
}

// A vector or rotation track payload with the given keys (frame, values).
inline Raw Track(const std::vector<std::pair<uint16_t, std::vector<float>>> &Keys) {
  Raw R;
  R.U16(0).U32(0).U32(0).U32(uint32_t(Keys.size()));
  for (const auto &K : Keys) {
    R.U32(K.first).U16(0);
    for (float F : K.second)
      R.F32(F);
  }
  return R;
}

} // namespace modeltest
