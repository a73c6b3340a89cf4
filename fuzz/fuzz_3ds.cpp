// The 3DS reader and the model build on arbitrary data, then a pose, a
// draw and a pick of whatever was built (null device).
// links: models engine platform_null
// seeds: MESHES/SAMPLES/*.K7M
#include "engine/qv_engine.h"
#include "models/u_qv3dsloader.h"
#include "models/u_qvmodel.h"
#include "platform/null/null_video.h"
#include <cstddef>
#include <cstdint>

namespace {

void Setup() {
  static platform::NullRenderer Renderer;
  D3DCAPS8 Caps;
  D3DPRESENT_PARAMETERS P;
  P.BackBufferWidth = P.BackBufferHeight = 64;
  P.Windowed = 1;
  auto *Device = new IDirect3DDevice8(&Renderer, Caps, P, {}, {});
  Device->BeginScene();
  Engine = new TQVEngine();
  Engine->Device = Device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  static bool Ready = (Setup(), true);
  (void)Ready;
  T3DModel Record;
  T3DSLoader Loader;
  if (!Loader.ReadModel(Record, Data, Size)) return 0;
  TQVModel Model;
  if (Failed(Model.Build(Record))) return 0;
  Model.SetFrame(Model.AnimStart + (Model.AnimEnd - Model.AnimStart) * 0.3f);
  D3DXMATRIX I;
  D3DXMatrixIdentity(&I);
  Model.SetMatrix(I);
  Model.Draw(true);
  TPickRay Ray;
  Ray.Direction.z = 1;
  Model.Pick(Ray);
  return 0;
}
