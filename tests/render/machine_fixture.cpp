// The writers of the machine fixture.
#include "render/machine_fixture.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace machinetest {

namespace {
// Builds the fixture's pictures and meshes in memory and hands the bytes to WriteScrambled, which
// makes the folder and scrambles them under a seed taken from the file name. The PNG encoder
// passes its output through Append, which adds to the end of the vector, so output in several
// pieces stays in order. WriteMachineMeshes calls WriteMesh for the meshes of one machine family.
void Append(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}
} // namespace

void MachineFixture::WritePicture(const std::string &File, int Width, uint8_t Alpha) {
  std::vector<uint8_t> Px(size_t(Width) * 2 * 4, 200), Png;
  // Alpha is the fourth byte of a pixel, so the loop starts at 3; the colour bytes keep 200.
  for (size_t i = 3; i < Px.size(); i += 4) Px[i] = Alpha;
  stbi_write_png_to_func(Append, &Png, Width, 2, 4, Px.data(), Width * 4);
  WriteScrambled(File, Png);
}

void MachineFixture::WriteMesh(const std::string &File, int Slot) {
  mesh3ds::Object O;
  O.Name = "PART";
  // The inclusive bound gives Slot + 1 triangles: slot 2 yields 9 indices, and DrawRecorder gets 9
  // / 3 - 1 = 2 back.
  for (int t = 0; t <= Slot; ++t) {
    const float Z = float(t) * 0.01f;
    const uint16_t B = uint16_t(O.Vertices.size());
    O.Vertices.push_back(mesh3ds::V3(-1, -1, Z));
    O.Vertices.push_back(mesh3ds::V3(-1, 1, Z));
    O.Vertices.push_back(mesh3ds::V3(1, 1, Z));
    for (int k = 0; k < 3; ++k) O.TexCoords.push_back(mesh3ds::TexCoord{float(k & 1), float(k >> 1)});
    mesh3ds::AddFaceOutward(O, B, uint16_t(B + 1), uint16_t(B + 2), mesh3ds::V3(0, 0, -1));
  }
  mesh3ds::SetRestKeys(O);
  mesh3ds::VectorKey End;
  End.Frame = 100;
  End.Value = mesh3ds::V3(0, 1, 0);
  O.PosKeys.push_back(End);
  mesh3ds::Model M;
  M.Objects.push_back(O);
  M.EndFrame = 100;
  WriteScrambled(File, mesh3ds::Write(M));
}

void MachineFixture::WriteMachineMeshes(const std::string &Name, bool Lever, const std::vector<std::string> &Skip) {
  // Skip holds bare mesh names, without folder or extension.
  auto Skipped = [&](const std::string &N) {
    for (const std::string &S : Skip)
      if (S == N) return true;
    return false;
  };
  const std::string Folder = "MESHES\\" + Name + "\\";
  const std::string Own = Lever ? LeverRoomMesh : DiscWallMesh;
  if (!Skipped(Own)) WriteMesh(Folder + Own + ".K7M", SlotRoom);
  if (Lever) {
    for (const TMachineMesh &M : LeverMeshes)
      if (!Skipped(M.Name)) WriteMesh(Folder + M.Name + ".K7M", M.Slot);
  } else {
    for (const TMachineMesh &M : DiscMeshes)
      if (!Skipped(M.Name)) WriteMesh(Folder + M.Name + ".K7M", M.Slot);
  }
}

} // namespace machinetest
