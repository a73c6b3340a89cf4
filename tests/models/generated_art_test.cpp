// The machine art of the generated data folder (build-*/DATAS): every mesh
// a demo machine's family loads is there and reads as a model, the animated
// ones move as their frames say, parts that show a texture cell map 0..1,
// and every atlas has the size its cells assume, in full and .LOW size.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "engine/u_Encrypt.h"
#include "model_support.h"
#include "platform/win/files.h"
#include "support/generated_data.h"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct TMachineArt {
  const char *Folder;
  bool Lever;
  std::vector<std::string> Meshes;  // MESHES\<folder>\<name>.K7M
  std::vector<std::string> Atlases; // TEXTURES\<folder>\<name>
};

const std::vector<TMachineArt> &Machines() {
  static const std::vector<TMachineArt> M{
      {"FUNKELFUCHS",
       true,
       {"AUTOMAT", "ROOM", "GLAS", "HEBEL", "SPWALZE", "TASTER", "RISIKO", "ZRISIKO", "JACKPOT", "ElDM", "ELPF",
        "MUNZAEIN", "EINWURF", "CASHOUT", "PLAYCOIN", "COIN", "RUCKWAND"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "RLICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G",
        "SPHERE2.K7G"}},
      {"HONIGWALZE",
       false,
       {"AUTOMAT", "WAND", "GLAS", "GELDFACH", "RISIKO", "TASTER", "SPWALZE", "RUCKWAND", "CASHOUT", "EINWURF",
        "MUNZAEIN", "WALZE", "ZRISIKO"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "RLICHTER.K7G", "BACK.K7G", "SPHERE.K7G"}},
      {"KLEEBLATT",
       false,
       {"AUTOMAT", "WAND", "GLAS", "GELDFACH", "RISIKO", "TASTER", "SPWALZE", "RUCKWAND", "CASHOUT", "EINWURF",
        "MUNZAEIN", "WALZE", "WALZEBIG", "ZRISIKO", "ZRISKRN"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "RLICHTER.K7G", "RLichtRn.K7G", "BACK.K7G", "SPHERE.K7G"}},
      {"MESSINGKRONE",
       true,
       {"AUTOMAT", "ROOM", "GLAS", "HEBEL", "SPWALZE", "TASTER", "PLAYCOIN", "COIN", "RUCKWAND", "NUDGE", "NUDGEUP",
        "NUDGEDN", "ENDNUDGE"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G", "SPHERE2.K7G"}},
      {"RAUSCHGOLD",
       true,
       {"AUTOMAT", "ROOM", "GLAS", "HEBEL", "SPWALZE", "TASTER", "RISIKO", "JACKPOT", "ElDM", "ELPF", "MUNZAEIN",
        "EINWURF", "CASHOUT", "PLAYCOIN", "COIN", "RUCKWAND"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G", "SPHERE2.K7G"}},
      {"SILBERTALER",
       false,
       {"AUTOMAT", "WAND", "GLAS", "RISKINFO", "GELDFACH", "TASTER", "SPWALZE", "RUCKWAND", "CASHOUT", "EINWURF",
        "MUNZAEIN", "ElDM", "ELPF"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "BACK.K7G", "SPHERE.K7G"}},
      {"TAUSENDSTERN",
       false,
       {"AUTOMAT", "WAND", "GLAS", "RISKINFO", "GELDFACH", "RISIKO", "TASTER", "SCHEIBE", "RUCKWAND", "CASHOUT",
        "EINWURF", "MUNZAEIN", "WALZE", "WALZEBIG", "Z100", "Z9", "Z2", "ZRISIKO", "ZRISKRN", "ZGOLD"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "RLICHTER.K7G", "RLichtRn.K7G", "BACK.K7G", "SPHERE.K7G"}},
      {"ZINNKRUG",
       true,
       {"AUTOMAT", "ROOM", "GLAS", "HEBEL", "SPWALZE", "TASTER", "PLAYCOIN", "COIN", "RUCKWAND", "NUDGE", "NUDGEUP",
        "NUDGEDN", "ENDNUDGE"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G", "SPHERE2.K7G"}},
      {"ZUCKERRAD",
       false,
       {"AUTOMAT", "WAND", "GLAS", "GELDFACH", "TASTER", "SCHEIBE", "RUCKWAND", "CASHOUT", "EINWURF", "MUNZAEIN",
        "WALZE", "WALZEBIG"},
       {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "BACK.K7G", "SPHERE.K7G"}},
  };
  return M;
}

// Meshes that show a cell of an atlas through the texture matrix.
const std::vector<std::string> CellMeshes{"SPWALZE", "TASTER", "RISIKO", "ZRISIKO", "JACKPOT", "ElDM", "ELPF",
                                          "MUNZAEIN", "PLAYCOIN", "COIN", "NUDGE", "NUDGEUP", "NUDGEDN", "ENDNUDGE",
                                          "RISKINFO", "SCHEIBE", "WALZE", "WALZEBIG", "Z100", "Z9", "Z2",
                                          "ZRISKRN", "ZGOLD"};

class GeneratedArt : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Data.Entered) << "no generated data folder at " << testsupport::GeneratedData::Folder();
  }
  // Size and channel count of a scrambled picture.
  bool Picture(const std::string &Name, int &W, int &H, int &Channels) {
    std::vector<uint8_t> B;
    if (!Enc.LoadScrambledFile(Name, B, ProgramScrambleSeed)) return false;
    return stbi_info_from_memory(B.data(), int(B.size()), &W, &H, &Channels) != 0;
  }
  std::vector<uint8_t> Pixels(const std::string &Name, int &W, int &H) {
    std::vector<uint8_t> B;
    int C = 0;
    if (!Enc.LoadScrambledFile(Name, B, ProgramScrambleSeed)) return {};
    stbi_uc *P = stbi_load_from_memory(B.data(), int(B.size()), &W, &H, &C, 4);
    if (!P) return {};
    std::vector<uint8_t> Out(P, P + size_t(W) * size_t(H) * 4);
    stbi_image_free(P);
    return Out;
  }
  testsupport::GeneratedData Data;
  TEncrypt &Enc = Data.Enc;
  modeltest::NullDeviceEnv Env;
};

D3DXVECTOR3 WorldOf(const TQVSingleObject &O, const D3DXVECTOR3 &P) {
  D3DXMATRIX W(O.WorldMatrix);
  D3DXVECTOR3 Q;
  D3DXVec3TransformCoord(&Q, &P, &W);
  return Q;
}

// The mean of an object's vertices in world space.
D3DXVECTOR3 Centre(const TQVSingleObject &O) {
  float X = 0, Y = 0, Z = 0;
  for (const TModelVertex &V : O.Vertices) {
    D3DXVECTOR3 Q = WorldOf(O, D3DXVECTOR3(V.Position));
    X += Q.x, Y += Q.y, Z += Q.z;
  }
  float N = float(std::max<size_t>(1, O.Vertices.size()));
  return D3DXVECTOR3(X / N, Y / N, Z / N);
}

TEST_F(GeneratedArt, EveryMeshOfEachMachineLoads) {
  for (const TMachineArt &M : Machines())
    for (const std::string &Mesh : M.Meshes) {
      std::string Name = "MESHES\\" + std::string(M.Folder) + "\\" + Mesh + ".K7M";
      ASSERT_TRUE(platform::FileExists(Name)) << Name;
      // Destroy frees the model itself.
      TQVModel &Model = *new TQVModel();
      ASSERT_EQ(Model.LoadFromFile(Name, 1, ScrambleBaseSeed, true), S_OK) << Name;
      ASSERT_FALSE(Model.Objects.empty()) << Name;
      size_t Triangles = 0;
      for (const TQVSingleObject *O : Model.Objects) Triangles += O->Indices.size() / 3;
      EXPECT_GT(Triangles, 0u) << Name;
      bool Cell = std::find(CellMeshes.begin(), CellMeshes.end(), Mesh) != CellMeshes.end();
      if (Mesh == "WALZE") {
        // The drum may map a part of its cells' height (a large drum places
        // its strips that way): each drum cell's v range, scale and offset,
        // stays inside the lamp atlas.
        const float Cells[3][2] = {{0.095703125f, 0.640625f}, {0.06640625f, 0.740234375f}, {0.130859375f, 0.8125f}};
        for (const TQVSingleObject *O : Model.Objects)
          for (const TModelVertex &V : O->Vertices) {
            EXPECT_TRUE(V.Tu >= -1e-4f && V.Tu <= 1.0001f) << Name << " maps u " << V.Tu;
            for (const auto &C : Cells) {
              const float Tv = C[1] + C[0] * V.Tv;
              EXPECT_TRUE(Tv >= 0 && Tv <= 1) << Name << " maps v " << V.Tv << " off the atlas";
            }
          }
      } else if (Cell)
        for (const TQVSingleObject *O : Model.Objects)
          for (const TModelVertex &V : O->Vertices) {
            EXPECT_TRUE(V.Tu >= -1e-4f && V.Tu <= 1.0001f && V.Tv >= -1e-4f && V.Tv <= 1.0001f)
                << Name << " maps " << V.Tu << "," << V.Tv << " outside its cell";
          }
      Model.Destroy();
    }
  EXPECT_TRUE(platform::FileExists("MESHES\\WAND.K7M"));
}

TEST_F(GeneratedArt, LeverAndPlayCoinMoveWithTheirFrames) {
  for (const char *Folder : {"FUNKELFUCHS", "MESSINGKRONE"}) {
    TQVModel &Lever = *new TQVModel();
    ASSERT_EQ(Lever.LoadFromFile(std::string("MESHES\\") + Folder + "\\HEBEL.K7M", 1, ScrambleBaseSeed, true), S_OK);
    D3DMATRIX I;
    D3DXMatrixIdentity(reinterpret_cast<D3DXMATRIX *>(&I));
    // The knob: the highest part of the arm at rest.
    Lever.SetFrame(0);
    Lever.SetMatrix(I);
    const TQVSingleObject *Arm = Lever.Objects.back();
    D3DXVECTOR3 Rest = Centre(*Arm);
    Lever.SetFrame(60);
    Lever.SetMatrix(I);
    D3DXVECTOR3 Pulled = Centre(*Arm);
    Lever.SetFrame(99.9f);
    Lever.SetMatrix(I);
    D3DXVECTOR3 Back = Centre(*Arm);
    // Pulled: down and towards the player (the front is at -z).
    EXPECT_LT(Pulled.y, Rest.y - 10) << Folder;
    EXPECT_LT(Pulled.z, Rest.z - 10) << Folder;
    EXPECT_NEAR(Back.y, Rest.y, 1) << Folder;
    EXPECT_NEAR(Back.z, Rest.z, 1) << Folder;
    Lever.Destroy();

    TQVModel &Coin = *new TQVModel();
    ASSERT_EQ(Coin.LoadFromFile(std::string("MESHES\\") + Folder + "\\PLAYCOIN.K7M", 1, ScrambleBaseSeed, true), S_OK);
    ASSERT_GE(Coin.Objects[0]->PosKeys.size(), 2u) << Folder;
    EXPECT_NEAR(Coin.Objects[0]->PosKeys[0].Z, -23, 1) << Folder;
    Coin.SetFrame(0);
    Coin.SetMatrix(I);
    D3DXVECTOR3 C0 = Centre(*Coin.Objects[0]);
    Coin.SetFrame(80);
    Coin.SetMatrix(I);
    D3DXVECTOR3 C80 = Centre(*Coin.Objects[0]);
    // In front of the cabinet at rest, gone behind its front later.
    EXPECT_LT(C0.z, -20) << Folder << " " << C0.x << " " << C0.y;
    EXPECT_GT(C80.z, -18) << Folder;
    Coin.Destroy();
  }
}

TEST_F(GeneratedArt, AtlasesHaveTheSizesTheirCellsAssume) {
  for (const TMachineArt &M : Machines())
    for (const std::string &A : M.Atlases) {
      std::string Full = "TEXTURES\\" + std::string(M.Folder) + "\\" + A;
      std::string Low = "TEXTURES\\" + std::string(M.Folder) + ".LOW\\" + A;
      int W = 0, H = 0, C = 0, Wl = 0, Hl = 0, Cl = 0;
      ASSERT_TRUE(Picture(Full, W, H, C)) << Full;
      ASSERT_TRUE(Picture(Low, Wl, Hl, Cl)) << Low;
      // Half size, or less for the larger atlases: at most 512.
      EXPECT_TRUE(Wl * 2 == W || (Wl == 512 && W % 512 == 0)) << Low;
      EXPECT_EQ(Wl * H, Hl * W) << Low;
      EXPECT_LE(Wl, 512) << Low;
      // Pictures with alpha are .K7P, the others .K7G.
      bool Alpha = A.substr(A.size() - 4) == ".K7P";
      EXPECT_EQ(C == 4, Alpha) << Full;
      // The cells are laid out on 1024 texels (reel strips, discs, lamps,
      // digits) or on 512 (running lights); the lamps of the machine with
      // the single special-game drum have 2048, for its 100 numbers.
      if (A == "SCHEIBEN.K7G" || A == "LICHTER.K7G" || A == "GLAS.K7P" || A == "RLICHTER.K7G") {
        const int Size = A == "LICHTER.K7G" && std::string(M.Folder) == "HONIGWALZE" ? 2048 : 1024;
        EXPECT_EQ(W, Size) << Full;
        EXPECT_EQ(H, Size) << Full;
      }
    }
  for (const char *Shared : {"RLICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G", "SPHERE2.K7G"}) {
    int W, H, C;
    EXPECT_TRUE(Picture(std::string("TEXTURES\\") + Shared, W, H, C)) << Shared;
  }
  for (const char *Wall : {"FUNKELFUCHS.K7G", "MESSINGKRONE.K7G", "TAUSENDSTERN.K7G", "000WAL.K7G", "NEUTRAL.K7G"}) {
    int W, H, C;
    EXPECT_TRUE(Picture(std::string("GRAPHICS\\") + Wall, W, H, C)) << Wall;
  }
}

TEST_F(GeneratedArt, GlassIsClearAndDigitCellsKeepABlankColumnBetweenThem) {
  for (const TMachineArt &M : Machines()) {
    int W = 0, H = 0;
    std::vector<uint8_t> P = Pixels("TEXTURES\\" + std::string(M.Folder) + "\\GLAS.K7P", W, H);
    ASSERT_EQ(W, 1024);
    // The glass region (u 0.86..1, v 0.25..1) lets most light through; the
    // cabinet front (u 0..0.5) is opaque.
    double GlassAlpha = 0, FrontAlpha = 0;
    int Gn = 0, Fn = 0;
    for (int y = 300; y < 1000; y += 7)
      for (int x = 890; x < 1020; x += 7) GlassAlpha += P[(size_t(y) * 1024 + size_t(x)) * 4 + 3], ++Gn;
    for (int y = 10; y < 790; y += 9)
      for (int x = 10; x < 500; x += 9) FrontAlpha += P[(size_t(y) * 1024 + size_t(x)) * 4 + 3], ++Fn;
    EXPECT_LT(GlassAlpha / Gn, 100) << M.Folder;
    EXPECT_GT(FrontAlpha / Fn, 254) << M.Folder;
  }
  // Digit d of the electronic displays spans texels 64 d + 10 .. 64 d + 75;
  // the two columns it shares with the next digit hold no lit segment.
  int W = 0, H = 0;
  std::vector<uint8_t> P = Pixels("TEXTURES\\FUNKELFUCHS\\LICHTER.K7G", W, H);
  ASSERT_EQ(W, 1024);
  for (int d = 0; d < 9; ++d)
    for (int x : {64 * d + 74, 64 * d + 75})
      for (int y = 658; y < 751; ++y) {
        const uint8_t *Q = &P[(size_t(y) * 1024 + size_t(x)) * 4];
        EXPECT_LT(Q[0], 60) << "digit " << d << " column " << x << " row " << y;
      }
}

} // namespace
