// Sample meshes under MESHES\SAMPLES: each primitive alone, and a small
// animated hierarchy (a body with a turning arm and a hand). The program
// does not load them; they are seeds for the mesh reader's fuzz target and
// show what the writer produces.
#include "datagen.h"
#include "mesh3ds.h"

namespace {

using namespace mesh3ds;

std::vector<uint8_t> Single(const Object &O) {
  Model M;
  M.Objects.push_back(O);
  return Write(M);
}

std::vector<uint8_t> Hierarchy() {
  Model M;
  M.StartFrame = 0;
  M.EndFrame = 100;
  Object Body = Box("BODY", 2, 2, 2);
  Object Arm = Cylinder("ARM", 0.25f, 2, 12, 'X', true);
  Translate(Arm, V3(2, 0, 0));
  Arm.ParentIndex = 0;
  Arm.Pivot = V3(-1, 0, 0);
  Arm.PosKeys[0].Value = V3(2, 0, 0);
  RotationKey Turn;
  Turn.Frame = 100;
  Turn.Angle = 1.5f;
  Turn.Axis = V3(0, 0, 1);
  Arm.RotKeys.push_back(Turn);
  Object Hand = Disc("HAND", 0.5f, 16);
  Translate(Hand, V3(3, 0, -0.5f));
  Hand.ParentIndex = 1;
  Hand.PosKeys[0].Value = V3(1, 0, -0.5f); // relative to the arm
  VectorKey Grow;
  Grow.Frame = 50;
  Grow.Value = V3(2, 2, 2);
  Hand.ScaleKeys.push_back(Grow);
  M.Objects = {Body, Arm, Hand};
  return Write(M);
}

void Generate(datagen::DataWriter &W) {
  // Not files the program needs: kept out of the list of required files.
  bool Listed = W.ListInFileList;
  W.ListInFileList = false;
  W.WriteScrambled("MESHES\\SAMPLES\\BOX.K7M", Single(Box("BOX", 1, 1, 1)));
  W.WriteScrambled("MESHES\\SAMPLES\\CYLINDER.K7M", Single(Cylinder("CYLINDER", 1, 1, 24, 'X', true)));
  W.WriteScrambled("MESHES\\SAMPLES\\DISC.K7M", Single(Disc("DISC", 1, 32)));
  W.WriteScrambled("MESHES\\SAMPLES\\QUAD.K7M", Single(Quad("QUAD", 1, 1)));
  W.WriteScrambled("MESHES\\SAMPLES\\HIERARCH.K7M", Hierarchy());
  W.ListInFileList = Listed;
}

datagen::Registration Reg("mesh samples", 40, Generate);

} // namespace
