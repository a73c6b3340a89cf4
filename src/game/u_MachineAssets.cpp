/*
 * Fills the model slots, texture atlases and sound slots for the machine selected in the machine
 * list. Paths are built from the list entry's name, each file is tested for, and the result is
 * recorded in flags on Machine. Which files are tried, and which flags are written, depends on
 * Machine.IsLeverMachine, so that field, the list index and MachineMipLevels must be set before
 * loading. Textures and meshes can be reloaded separately. Models and textures stay in their
 * globals until they are replaced or FreeMachineAssets releases them.
 */
#include "game/u_MachineAssets.h"
#include <algorithm>
#include <cmath>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

TQVModel *MachineModels[MachineModelSlots] = {};
std::vector<TObjectBounds> MachineModelBounds[MachineModelSlots];
TQVTexture ReelStripTexture, GlassTexture, LampTexture, RiskLampTexture, RoomTexture, BackTexture, SphereTexture,
    Sphere2Texture;
uint32_t GameCursorColor = 0xCCFFFF00u, GameCursorHoverColor = 0xCC00FF00u;

std::string MachineAssetName() {
  if (!MachineList || MachineIndex >= MachineList->size()) return "";
  const std::string &Entry = (*MachineList)[MachineIndex];
  // The length test keeps the unsigned subtraction from wrapping; an entry of four characters or
  // fewer gives an empty name.
  return Entry.size() > 4 ? Entry.substr(0, Entry.size() - 4) : "";
}

std::string MachineTextureFolder() {
  std::string Folder = "TEXTURES\\" + MachineAssetName();
  if (TextureQuality == 1 || MaxTextureWidth <= 512) Folder += ".LOW";
  return Folder;
}

std::string MachineMeshFile(const std::string &Mesh) {
  return "MESHES\\" + MachineAssetName() + "\\" + Mesh + ".K7M";
}

std::string MachineSoundFile(int n) { return "SOUNDS\\" + MachineAssetName() + "\\" + std::to_string(n) + ".K7V"; }

// Takes the middle of each object's bounding box as centre, then the farthest vertex as radius.
// Vertices (0,0,0) and (6,8,0) give centre (3,4,0) and radius 5.
std::vector<TObjectBounds> ObjectBounds(const TQVModel &M) {
  std::vector<TObjectBounds> Out;
  Out.reserve(M.Objects.size());
  for (const TQVSingleObject *O : M.Objects) {
    // An object without vertices still gets a zero entry, so indexes into the result match those
    // of M.Objects.
    TObjectBounds B{D3DVECTOR{0, 0, 0}, 0};
    if (!O->Vertices.empty()) {
      D3DVECTOR Lo = O->Vertices[0].Position, Hi = Lo;
      for (const TModelVertex &V : O->Vertices) {
        Lo.x = std::min(Lo.x, V.Position.x), Hi.x = std::max(Hi.x, V.Position.x);
        Lo.y = std::min(Lo.y, V.Position.y), Hi.y = std::max(Hi.y, V.Position.y);
        Lo.z = std::min(Lo.z, V.Position.z), Hi.z = std::max(Hi.z, V.Position.z);
      }
      B.Center = D3DVECTOR{(Lo.x + Hi.x) / 2, (Lo.y + Hi.y) / 2, (Lo.z + Hi.z) / 2};
      // This needs a second pass because the centre is known only once every vertex has widened
      // the box.
      for (const TModelVertex &V : O->Vertices) {
        const float Dx = V.Position.x - B.Center.x, Dy = V.Position.y - B.Center.y, Dz = V.Position.z - B.Center.z;
        B.Radius = std::max(B.Radius, std::sqrt(Dx * Dx + Dy * Dy + Dz * Dz));
      }
    }
    Out.push_back(B);
  }
  return Out;
}

namespace {

bool Exists(const std::string &File) { return platform::FileExists(File); }

// Loads File into T; a file that cannot be read leaves T empty.
void LoadTexture(const std::string &File, uint32_t MipLevels, TQVTexture &T) {
  try {
    // Only EFileError is absorbed here; any other exception reaches the caller.
    LoadTextureFromFile(File, 0, MipLevels, T, 1, ScrambleBaseSeed, true);
  } catch (const EFileError &) {
    ReleaseTexture(T);
  }
}

// A file that must be taken: loaded when it exists, else T is left empty.
bool TakeTexture(const std::string &File, uint32_t MipLevels, TQVTexture &T) {
  // True means the file was present, not that it could be read; LoadTexture may still have left T
  // empty.
  if (Exists(File)) {
    LoadTexture(File, MipLevels, T);
    return true;
  }
  ReleaseTexture(T);
  return false;
}

// A file that is taken only when it exists; else T keeps what it held.
bool TryTexture(const std::string &File, uint32_t MipLevels, TQVTexture &T) {
  if (!Exists(File)) return false;
  LoadTexture(File, MipLevels, T);
  return true;
}

void FreeSlot(int Slot) {
  // Bounds are cleared even for an empty slot, so they never outlive the model they describe.
  MachineModelBounds[Slot].clear();
  if (!MachineModels[Slot]) return;
  MachineModels[Slot]->Destroy();
  MachineModels[Slot] = nullptr;
}

// A new model in Slot from File; a file that does not load leaves the slot
// empty. True when the model was loaded.
bool LoadSlot(int Slot, const std::string &File) {
  // The old model goes before the new one is tried, so a file that exists but fails to load
  // empties the slot, unlike a missing file, for which LoadAll never gets here.
  FreeSlot(Slot);
  TQVModel *M = new TQVModel();
  if (Failed(M->LoadFromFile(File, 1, ScrambleBaseSeed, true))) {
    M->Destroy();
    return false;
  }
  MachineModels[Slot] = M;
  MachineModelBounds[Slot] = ObjectBounds(*M);
  return true;
}

void LoadTextures() {
  TMachine &M = Machine;
  const bool Lever = M.IsLeverMachine != 0;
  const std::string F = MachineTextureFolder() + "\\";
  // The strip atlas has its own mip count in MachineMipLevels[1], and the sphere textures always
  // use a single level.
  const uint32_t Mips = MachineMipLevels[0];

  if (!TryTexture(F + "SPHERE.K7G", 1, SphereTexture)) TryTexture("TEXTURES\\SPHERE.K7G", 1, SphereTexture);
  if (Lever && !TryTexture(F + "SPHERE2.K7G", 1, Sphere2Texture))
    TryTexture("TEXTURES\\SPHERE2.K7G", 1, Sphere2Texture);

  TakeTexture(F + "SCHEIBEN.K7G", MachineMipLevels[1], ReelStripTexture);

  if (Lever) {
    // The flag is cleared first and set only when the alpha picture is taken, so a value from the
    // previous machine cannot survive. The picture without alpha wins if both exist.
    M.GlassTextureAlpha = 0;
    if (!TryTexture(F + "GLAS.K7G", Mips, GlassTexture) && TakeTexture(F + "GLAS.K7P", Mips, GlassTexture))
      M.GlassTextureAlpha = 1;
  } else {
    TakeTexture(F + "GLAS.K7P", Mips, GlassTexture);
    M.GlassTextureAlpha = 1;
  }

  M.LampTextureAlpha = 0;
  if (!TryTexture(F + "LICHTER.K7G", Mips, LampTexture)) {
    // Only the disc machine empties the texture when both names are missing; the lever machine
    // keeps what was loaded before.
    bool Taken = Lever ? TryTexture(F + "LICHTER.K7P", Mips, LampTexture)
                       : TakeTexture(F + "LICHTER.K7P", Mips, LampTexture);
    if (Taken) M.LampTextureAlpha = 1;
  }

  M.RiskLampTextureAlpha = 0;
  if (!TryTexture(F + "RLICHTER.K7G", Mips, RiskLampTexture)) {
    if (TryTexture(F + "RLICHTER.K7P", Mips, RiskLampTexture))
      M.RiskLampTextureAlpha = 1;
    else
      TakeTexture("TEXTURES\\RLICHTER.K7G", Mips, RiskLampTexture);
  }

  // RoomTexture serves both families: disc machines fill it here, lever machines from ROOM further
  // down.
  if (!Lever) {
    M.RoomTextureAlpha = 0;
    if (!TryTexture(F + "RLichtRn.K7G", Mips, RoomTexture) && TryTexture(F + "RLichtRn.K7P", Mips, RoomTexture))
      M.RoomTextureAlpha = 1;
  }

  M.BackTextureAlpha = 0;
  if (!TryTexture(F + "BACK.K7G", Mips, BackTexture)) {
    if (TryTexture(F + "BACK.K7P", Mips, BackTexture))
      M.BackTextureAlpha = 1;
    else
      TakeTexture("TEXTURES\\BACK.K7G", Mips, BackTexture);
  }

  if (Lever && !TryTexture(F + "ROOM.K7G", Mips, RoomTexture)) TakeTexture("TEXTURES\\ROOM.K7G", Mips, RoomTexture);

  // Each texture load resets the cursor colours, overwriting whatever was set since the last one.
  GameCursorColor = 0xCCFFFF00u;
  GameCursorHoverColor = 0xCC00FF00u;
}

void LoadMeshes() {
  TMachine &M = Machine;
  const bool Lever = M.IsLeverMachine != 0;
  // These flags are only ever raised during loading, so they must start at 0. HasGlass,
  // HasMoneyTray and HasBigCounterDrum are absent because LoadAll assigns them either way.
  M.HasTrayCoins = M.HasJackpotSign = M.HasPlayCoin = M.HasBackWall = 0;
  M.HasCreditDisplay = 0;

  const std::string Own = MachineMeshFile(Lever ? LeverRoomMesh : DiscWallMesh);
  // Slot 1 is freed up front, so the previous machine's room or wall cannot remain when neither
  // file exists.
  FreeSlot(SlotRoom);
  if (Exists(Own))
    LoadSlot(SlotRoom, Own);
  else if (Exists(SharedWallMeshFile))
    LoadSlot(SlotRoom, SharedWallMeshFile);
  if (!Lever) M.HasWallModel = 1;

  auto LoadAll = [&](const TMachineMesh *Begin, const TMachineMesh *End) {
    for (const TMachineMesh *Mesh = Begin; Mesh != End; ++Mesh) {
      const std::string File = MachineMeshFile(Mesh->Name);
      const bool Found = Exists(File);
      const int S = Mesh->Slot;
      // This flag follows the file's existence, whereas the flags below require a successful load.
      if (Lever && S == SlotDigit && Found) M.HasCreditDisplay = 1;
      const bool Loaded = Found && LoadSlot(S, File);
      uint8_t Flag = Loaded ? 1 : 0;
      // The families share slot numbers, so the test must come first: slot 12 is the jackpot sign
      // on a lever machine but the big drum on a disc machine. A missing mesh leaves its flag 0
      // even though the slot may still hold an older model.
      if (Lever) {
        if (S == SlotGlass) M.HasGlass = Flag;
        if (S == SlotJackpot && Loaded) M.HasJackpotSign = 1;
        if (S == SlotTrayCoin && Loaded) M.HasTrayCoins = 1;
        if (S == SlotPlayCoin && Loaded) M.HasPlayCoin = 1;
        if (S == SlotBackWall && Loaded) M.HasBackWall = 1;
      } else {
        if (S == SlotMoneyTray) M.HasMoneyTray = Flag;
        if (S == SlotBigDrum) M.HasBigCounterDrum = Flag;
      }
    }
  };
  if (Lever)
    LoadAll(std::begin(LeverMeshes), std::end(LeverMeshes));
  else
    LoadAll(std::begin(DiscMeshes), std::end(DiscMeshes));
}

} // namespace

void TMainGame::LoadMachineGraphics(bool Textures, bool Meshes) {
  if (Textures) LoadTextures();
  if (Meshes) LoadMeshes();
}

void TMainGame::LoadMachineSounds() {
  // Set before the engine check, so it is updated even when there is no sound engine.
  LastMachineSound = 15;
  if (!MusicEngine) return;
  for (int n = 0; n <= 15; ++n) {
    std::string File = MachineSoundFile(n);
    if (!Exists(File)) File = "SOUNDS\\X\\0.K7V";
    // Machine sounds sit eight slots up: sound 0 goes to slot 8 and sound 15 to slot 23. A missing
    // file is replaced rather than skipped, so every slot is requested anew for each machine.
    MusicEngine->LoadSoundFile(File, n + 8, 1, ScrambleBaseSeed, true);
  }
}

void FreeMachineAssets() {
  // FreeSlot ignores empty slots and nulls the ones it frees, so no model is destroyed twice if
  // this runs again.
  for (int S = 0; S < MachineModelSlots; ++S) FreeSlot(S);
  for (TQVTexture *T : {&ReelStripTexture, &GlassTexture, &LampTexture, &RiskLampTexture, &RoomTexture, &BackTexture,
                        &SphereTexture, &Sphere2Texture})
    ReleaseTexture(*T);
}
