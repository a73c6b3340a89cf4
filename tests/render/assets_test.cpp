// Asset loading on small fixture folders: slots and flags, the texture
// fallbacks and alpha flags, the .LOW folder, missing meshes, sounds.
#include <unistd.h>
#include <cmath>
#include "engine/u_random.h"
#include "game/play_fixture.h"
#include "platform/null/null_audio.h"
#include "platform/audio.h"
#include "render/machine_fixture.h"
#include "sound/u_music.h"

using namespace machinetest;

namespace {

// Each test builds a small data folder by hand and then calls the loader directly.
class AssetsTest : public MachineFixture {
protected:
  // Selects a machine without reading a definition, so the lever flag is set by hand. The entry
  // without its extension names the machine's folders: "LEVER.txt" leads to MESHES\LEVER and
  // TEXTURES\LEVER.
  void Use(const std::string &Entry, bool Lever) {
    Data.List = {Entry};
    MachineIndex = 0;
    Machine.IsLeverMachine = Lever ? 1 : 0;
  }
};

TEST_F(AssetsTest, LeverFolderFillsItsSlotsAndFlags) {
  Use("LEVER.txt", true);
  WriteMachineMeshes("LEVER", true);
  // Cleared first, so that the last check can prove that loading a lever machine leaves the flag
  // alone.
  Machine.HasWallModel = 0;
  // The first argument asks for the textures and the second for the meshes. Only meshes are
  // written here, so only they are loaded.
  Game.LoadMachineGraphics(false, true);
  for (const TMachineMesh &Mesh : LeverMeshes) {
    ASSERT_NE(MachineModels[Mesh.Slot], nullptr) << Mesh.Name;
    ASSERT_EQ(MachineModels[Mesh.Slot]->ObjectCount, 1) << Mesh.Name;
    // The fixture gives each mesh an index count made from its slot, so a mesh in the wrong slot
    // is noticed. Slot 4, for example, must hold 3 * 5 = 15 indices.
    EXPECT_EQ(MachineModels[Mesh.Slot]->Objects[0]->IndexCount, 3 * (Mesh.Slot + 1)) << Mesh.Name;
  }
  ASSERT_NE(MachineModels[SlotRoom], nullptr);
  EXPECT_EQ(MachineModels[SlotRoom]->Objects[0]->IndexCount, 3 * (SlotRoom + 1));
  const TMachine &M = Machine;
  EXPECT_EQ(M.HasGlass, 1);
  EXPECT_EQ(M.HasJackpotSign, 1);
  EXPECT_EQ(M.HasTrayCoins, 1);
  EXPECT_EQ(M.HasPlayCoin, 1);
  EXPECT_EQ(M.HasBackWall, 1);
  EXPECT_EQ(M.HasCreditDisplay, 1);
  EXPECT_EQ(M.HasWallModel, 0) << "a lever machine never sets the wall flag";
}

TEST_F(AssetsTest, DiscFolderSetsItsFlagsAndNeverTheCreditDisplay) {
  Use("DISC.txt", false);
  WriteMachineMeshes("DISC", false);
  Game.LoadMachineGraphics(false, true);
  for (const TMachineMesh &Mesh : DiscMeshes) EXPECT_NE(MachineModels[Mesh.Slot], nullptr) << Mesh.Name;
  const TMachine &M = Machine;
  EXPECT_EQ(M.HasWallModel, 1);
  EXPECT_EQ(M.HasMoneyTray, 1);
  EXPECT_EQ(M.HasBigCounterDrum, 1);
  EXPECT_EQ(M.HasCreditDisplay, 0) << "disc machines read their counters from their own digits";
  // With flags of 0 or 1, a sum of 0 means that each of the four is clear.
  EXPECT_EQ(M.HasTrayCoins + M.HasJackpotSign + M.HasPlayCoin + M.HasBackWall, 0);
}

// Three machines are loaded one after the other without emptying the slots. A mesh file that is
// missing clears its flag but leaves the older model in the slot, so a filled slot does not mean
// that the current machine has that part.
TEST_F(AssetsTest, MissingMeshesKeepTheirSlotsAndClearTheirFlags) {
  Use("LEVER.txt", true);
  WriteMachineMeshes("LEVER", true);
  Game.LoadMachineGraphics(false, true);
  // Kept to compare pointers later: the same address shows that the slot was neither emptied nor
  // filled again.
  TQVModel *Lever = MachineModels[SlotLever], *Keys = MachineModels[SlotKey];

  Use("DISC.txt", false);
  WriteMachineMeshes("DISC", false, {"GELDFACH", "WALZEBIG", "TASTER", "WAND"});
  // A wall outside the machine folders, which serves machines without a wall or room file of their
  // own.
  WriteMesh("MESHES\\WAND.K7M", SlotRoom);
  Game.LoadMachineGraphics(false, true);
  EXPECT_EQ(MachineModels[SlotLever], Lever) << "the lever stays in the money tray's slot";
  EXPECT_EQ(MachineModels[SlotKey], Keys);
  EXPECT_EQ(Machine.HasMoneyTray, 0);
  EXPECT_EQ(Machine.HasBigCounterDrum, 0);
  ASSERT_NE(MachineModels[SlotWall], nullptr) << "the shared wall";
  // Taken after the disc machine's load, because its glass is what the next machine, which has no
  // glass file, must leave in the slot.
  TQVModel *DiscGlass = MachineModels[SlotGlass];

  Use("LEVER2.txt", true);
  WriteMachineMeshes("LEVER2", true, {"GLAS", "ElDM", "JACKPOT", "ROOM"});
  Game.LoadMachineGraphics(false, true);
  EXPECT_EQ(Machine.HasGlass, 0);
  EXPECT_EQ(Machine.HasCreditDisplay, 0);
  EXPECT_EQ(Machine.HasJackpotSign, 0);
  EXPECT_EQ(MachineModels[SlotGlass], DiscGlass);
  EXPECT_EQ(Machine.HasWallModel, 1) << "nothing clears the wall flag";
  ASSERT_NE(MachineModels[SlotRoom], nullptr) << "slot 1 falls back to the shared wall";
}

// The room slot differs from the others: with neither an own file nor a shared wall it is emptied.
// The first load fills it, so the null at the end proves that the old model was dropped.
TEST_F(AssetsTest, RoomSlotIsEmptyWithoutAnyWallFile) {
  Use("LEVER.txt", true);
  WriteMachineMeshes("LEVER", true);
  Game.LoadMachineGraphics(false, true);
  ASSERT_NE(MachineModels[SlotRoom], nullptr);
  Use("BARE.txt", true);
  WriteMachineMeshes("BARE", true, {"ROOM"});
  Game.LoadMachineGraphics(false, true);
  EXPECT_EQ(MachineModels[SlotRoom], nullptr);
}

// A file that exists but cannot be read empties its slot, whereas a missing one keeps the old
// model. The good LEVER meshes are loaded first so that the difference shows.
TEST_F(AssetsTest, BrokenFilesLeaveEmptySlotsAndTextures) {
  Use("LEVER.txt", true);
  WriteMachineMeshes("LEVER", true);
  Game.LoadMachineGraphics(false, true);
  Use("BROKEN.txt", true);
  WriteMachineMeshes("BROKEN", true);
  // These replace files written just above: a mesh that stops after five bytes, a mesh with no
  // bytes at all, and a picture that ends right after the start of the PNG signature.
  WriteScrambled("MESHES\\BROKEN\\GLAS.K7M", {'M', 'M', 1, 2, 3});
  WriteScrambled("MESHES\\BROKEN\\JACKPOT.K7M", {});
  WriteScrambled("TEXTURES\\BROKEN\\SCHEIBEN.K7G", {0x89, 'P', 'N', 'G', 0, 0});
  Game.LoadMachineGraphics(true, true);
  EXPECT_EQ(MachineModels[SlotGlass], nullptr);
  EXPECT_EQ(Machine.HasGlass, 0);
  EXPECT_EQ(Machine.HasJackpotSign, 0);
  EXPECT_EQ(ReelStripTexture.Texture, nullptr);
}

// Which file each texture variable takes. Widths tell the files apart; 99
// is the picture the variable held before, 0 an empty texture.
struct TextureCase {
  const char *Name;
  bool Lever;
  std::vector<std::string> Files; // machine files; "*" prefix: shared
  TQVTexture *Texture;
  // -1 expects an empty texture, 0 or 1 the first or second machine file of the row, 50 the shared
  // file, and 99 the picture loaded before the case.
  int Width;
  // A pointer to member lets a row name the flag it is about, which is then read from Machine
  // after the load.
  uint8_t TMachine::*Alpha; // nullptr: no flag
  // Checked even where the texture is empty or kept: a missing disc glass still sets its flag to
  // 1, and missing lever lamps clear theirs while the old picture stays.
  uint8_t AlphaValue;
};

TEST_F(AssetsTest, TexturesTakeTheirFallbacksAndAlphaFlags) {
  const std::vector<TextureCase> Cases = {
      {"strip", true, {"SCHEIBEN.K7G"}, &ReelStripTexture, 0, nullptr, 0},
      {"strip missing", true, {}, &ReelStripTexture, -1, nullptr, 0},
      {"lever glass opaque first", true, {"GLAS.K7G", "GLAS.K7P"}, &GlassTexture, 0,
       &TMachine::GlassTextureAlpha, 0},
      {"lever glass alpha", true, {"GLAS.K7P"}, &GlassTexture, 0, &TMachine::GlassTextureAlpha, 1},
      {"lever glass missing", true, {}, &GlassTexture, -1, &TMachine::GlassTextureAlpha, 0},
      {"disc glass is alpha", false, {"GLAS.K7G", "GLAS.K7P"}, &GlassTexture, 1, &TMachine::GlassTextureAlpha, 1},
      {"disc glass missing", false, {}, &GlassTexture, -1, &TMachine::GlassTextureAlpha, 1},
      {"lamps opaque", true, {"LICHTER.K7G", "LICHTER.K7P"}, &LampTexture, 0, &TMachine::LampTextureAlpha, 0},
      {"lamps alpha", false, {"LICHTER.K7P"}, &LampTexture, 0, &TMachine::LampTextureAlpha, 1},
      {"lever lamps missing keep", true, {}, &LampTexture, 99, &TMachine::LampTextureAlpha, 0},
      {"disc lamps missing", false, {}, &LampTexture, -1, &TMachine::LampTextureAlpha, 0},
      {"risk lamps alpha", true, {"RLICHTER.K7P", "*RLICHTER.K7G"}, &RiskLampTexture, 0,
       &TMachine::RiskLampTextureAlpha, 1},
      {"risk lamps shared", false, {"*RLICHTER.K7G"}, &RiskLampTexture, 50, &TMachine::RiskLampTextureAlpha, 0},
      {"risk lamps none", true, {}, &RiskLampTexture, -1, &TMachine::RiskLampTextureAlpha, 0},
      {"back alpha", true, {"BACK.K7P"}, &BackTexture, 0, &TMachine::BackTextureAlpha, 1},
      {"back shared", false, {"*BACK.K7G"}, &BackTexture, 50, &TMachine::BackTextureAlpha, 0},
      {"back none", true, {}, &BackTexture, -1, &TMachine::BackTextureAlpha, 0},
      {"lever room", true, {"ROOM.K7G", "*ROOM.K7G"}, &RoomTexture, 0, nullptr, 0},
      {"lever room shared", true, {"*ROOM.K7G"}, &RoomTexture, 50, nullptr, 0},
      {"lever room none", true, {}, &RoomTexture, -1, nullptr, 0},
      {"running lights alpha", false, {"RLichtRn.K7P", "*ROOM.K7G"}, &RoomTexture, 0,
       &TMachine::RoomTextureAlpha, 1},
      {"running lights missing keep", false, {"*ROOM.K7G"}, &RoomTexture, 99, &TMachine::RoomTextureAlpha, 0},
      {"sphere", true, {"SPHERE.K7G", "*SPHERE.K7G"}, &SphereTexture, 0, nullptr, 0},
      {"sphere shared", false, {"*SPHERE.K7G"}, &SphereTexture, 50, nullptr, 0},
      {"sphere missing keeps", true, {}, &SphereTexture, 99, nullptr, 0},
      {"sphere 2 shared", true, {"*SPHERE2.K7G"}, &Sphere2Texture, 50, nullptr, 0},
      {"disc loads no sphere 2", false, {"SPHERE2.K7G", "*SPHERE2.K7G"}, &Sphere2Texture, 99, nullptr, 0},
  };
  // Numbers the folders case0, case1 and so on. A shared folder would let files of an earlier case
  // serve as fallbacks in a later one.
  int k = 0;
  for (const TextureCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case in a folder of its own.
    const std::string Dir = "case" + std::to_string(k++);
    ASSERT_TRUE(platform::CreateDirectories(Dir));
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    Use("M.txt", C.Lever);
    // All eight textures start with this picture, so a width of 99 after the load means that the
    // loader did not touch the variable.
    WritePicture("PREV.K7G", 99);
    for (TQVTexture *T : {&ReelStripTexture, &GlassTexture, &LampTexture, &RiskLampTexture, &RoomTexture,
                          &BackTexture, &SphereTexture, &Sphere2Texture})
      ASSERT_EQ(LoadTextureFromFile("PREV.K7G", 0, 1, *T, 1, ScrambleBaseSeed, true), S_OK);
    // No row expects 7, so a flag that the loader fails to write makes its case fail instead of
    // passing on a leftover value.
    Machine.GlassTextureAlpha = Machine.LampTextureAlpha = Machine.RiskLampTextureAlpha = 7;
    Machine.RoomTextureAlpha = Machine.BackTextureAlpha = 7;
    // Machine files get widths 10, 11, ... in list order; shared ones 50.
    int Width = 10;
    std::vector<int> Widths;
    for (const std::string &F : C.Files) {
      if (F[0] == '*') {
        WritePicture("TEXTURES\\" + F.substr(1), 50);
      } else {
        // K7P files get half-transparent pixels and the others opaque ones. For GLAS.K7G and
        // GLAS.K7P the widths are 10 and 11, so the lever row expects 10 and the disc row, which
        // prefers the alpha file, expects 11.
        WritePicture("TEXTURES\\M\\" + F, Width, F.find(".K7P") != std::string::npos ? 128 : 255);
        Widths.push_back(Width++);
      }
    }
    Game.LoadMachineGraphics(true, false);
    if (C.Width == -1) {
      EXPECT_EQ(C.Texture->Texture, nullptr);
    } else {
      ASSERT_NE(C.Texture->Texture, nullptr);
      // 0 and 1 name the first and second machine file of the case.
      const int Want = C.Width < 10 ? Widths.at(size_t(C.Width)) : C.Width;
      EXPECT_EQ(C.Texture->Width, Want);
    }
    if (C.Alpha) {
      EXPECT_EQ(Machine.*C.Alpha, C.AlphaValue);
    }
    // The case folders are created relative to the current one, so each case has to step back out
    // or the next would be nested inside it.
    ASSERT_EQ(chdir(".."), 0);
  }
  EXPECT_EQ(GameCursorColor, 0xCCFFFF00u);
  EXPECT_EQ(GameCursorHoverColor, 0xCC00FF00u);
}

// Either condition alone selects the .LOW folder: quality 1, or a largest texture width of 512. A
// width of 1024 still takes the full picture, and as that case follows the 512 one, it also shows
// the change back.
TEST_F(AssetsTest, LowFolderForLowQualityOrSmallTexturesOnly) {
  Use("LEVER.txt", true);
  WritePicture("TEXTURES\\LEVER\\SCHEIBEN.K7G", 20);
  WritePicture("TEXTURES\\LEVER.LOW\\SCHEIBEN.K7G", 10);
  WriteMachineMeshes("LEVER", true);
  struct Case {
    uint8_t Quality;
    uint16_t MaxWidth;
    int Width;
  };
  for (const Case &C : {Case{0, 2048, 20}, Case{1, 2048, 10}, Case{0, 512, 10}, Case{0, 1024, 20}}) {
    TextureQuality = C.Quality;
    MaxTextureWidth = C.MaxWidth;
    Game.LoadMachineGraphics(true, true);
    EXPECT_EQ(ReelStripTexture.Width, C.Width) << int(C.Quality) << " " << C.MaxWidth;
    EXPECT_NE(MachineModels[SlotCabinet], nullptr) << "meshes never come from the .LOW folder";
  }
}

TEST_F(AssetsTest, MachineSoundsFallBackToTheSharedSound) {
  platform::NullAudio Audio{22050};
  platform::SetAudioBackend(&Audio);
  TQVMusicEngine Music;
  // The loader works on the global engine, so the test puts its own there and restores the old one
  // at the end.
  TQVMusicEngine *Saved = MusicEngine;
  MusicEngine = &Music;
  ASSERT_EQ(Music.Init(nullptr, 128, 8), S_OK);
  // Three lengths tell the origins apart by data size: menu sound, shared sound, and the machine's
  // own sound.
  std::vector<uint8_t> Menu = gametest::SilentWave(100), Shared = gametest::SilentWave(200),
                       Own = gametest::SilentWave(300);
  // Slots 1 to 7 are filled first, as the machine sounds have to come after them.
  for (int i = 1; i <= 7; ++i) {
    TMemoryStream S;
    S.Data = Menu;
    ASSERT_EQ(Music.LoadSound(S, int32_t(Menu.size()), i, false), S_OK);
  }
  Use("LEVER.txt", true);
  WriteScrambled("SOUNDS\\X\\0.K7V", Shared);
  WriteScrambled("SOUNDS\\LEVER\\3.K7V", Own);
  // Own files exist for 3 and 15 only. The numbers without a file, such as 4 to 14, must be filled
  // with the shared sound.
  WriteScrambled("SOUNDS\\LEVER\\15.K7V", Own);
  LastMachineSound = 0;
  // The second round checks that loading replaces. If the 16 sounds were appended again, the count
  // would be 39 instead of 23.
  for (int Round = 0; Round < 2; ++Round) {
    Game.LoadMachineSounds();
    EXPECT_EQ(LastMachineSound, 15u);
    ASSERT_EQ(Music.SoundCount, 23) << "slots 8..23 replaced on a second load";
    for (int n = 0; n <= 15; ++n) {
      // Sound n goes to slot n + 8, and slots count from 1 while the vector counts from 0, hence n
      // + 7. Sound 0 is at index 7 and sound 15 at index 22.
      ASSERT_NE(Music.Sounds[size_t(n + 7)], nullptr) << n;
      EXPECT_EQ(Music.Sounds[size_t(n + 7)]->Data.size(), (n == 3 || n == 15) ? Own.size() : Shared.size()) << n;
    }
  }
  // Music and Audio are local objects, so the engine is shut down and both global pointers are put
  // back before they go out of scope.
  Music.Destroy();
  MusicEngine = Saved;
  platform::SetAudioBackend(nullptr);
}

TEST_F(AssetsTest, ScatterPlacesCoinsInTheTrayArea) {
  TMachine &M = Machine;
  // The values are the lowest X, the X range, the lowest Y and the Y range, in tenths. X runs from
  // -10.0 to 9.9 and Y from 3.0 to 7.9.
  M.TrayCoinArea[0] = -100, M.TrayCoinArea[1] = 200, M.TrayCoinArea[2] = 30, M.TrayCoinArea[3] = 50;
  RandSeed = 42;
  Game.ScatterTrayCoins(true);
  // The same seed replays the same numbers, so the loop must draw X, Y and angle in the loader's
  // order. One draw more or less would shift every coin after it.
  RandSeed = 42;
  for (int i = 1; i <= 255; ++i) {
    const float X = float((double(Random(200)) - 100) / 10.0);
    const float Y = float((double(Random(50)) + 30) / 10.0);
    const float A = float(double(Random(360)) * 3.14159265358979323846 / 180.0);
    ASSERT_FLOAT_EQ(M.TrayCoinX[i], X) << i;
    ASSERT_FLOAT_EQ(M.TrayCoinY[i], Y) << i;
    ASSERT_FLOAT_EQ(M.TrayCoinAngle[i], A) << i;
  }
  const float Coin51 = M.TrayCoinX[51], Coin255 = M.TrayCoinAngle[255], Coin50 = M.TrayCoinX[50];
  // Moves the area to 50.0 and beyond, out of reach of the old X values, so a coin scattered again
  // cannot land on its former place.
  M.TrayCoinArea[0] = 500;
  Game.ScatterTrayCoins(false);
  EXPECT_NE(M.TrayCoinX[50], Coin50);
  EXPECT_GE(M.TrayCoinX[50], 50.0f);
  EXPECT_EQ(M.TrayCoinX[51], Coin51) << "coins 51..255 keep their places";
  EXPECT_EQ(M.TrayCoinAngle[255], Coin255);
  // A negative range from a broken definition counts as none.
  M.TrayCoinArea[0] = 0, M.TrayCoinArea[1] = -5, M.TrayCoinArea[2] = 0, M.TrayCoinArea[3] = -1;
  Game.ScatterTrayCoins(false);
  // With both minimums at 0 and no range, each coordinate is (0 + 0) / 10 = 0.
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(M.TrayCoinX[i] + M.TrayCoinY[i], 0.0f) << i;
}

} // namespace
