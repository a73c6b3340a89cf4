// A lit box drawn through TQVModel.Draw on the OpenGL renderer: it appears
// where the camera puts it, its back faces are culled, and Pick hits where
// its pixels are.
#include "../../tools/datagen/mesh3ds.h"
#include "engine/qv_engine.h"
#include "engine/u_camera.h"
#include "engine/u_helperfunctions.h"
#include "models/u_qvmodel.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"
#include "support/engine_setup.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr UINT W = 320, H = 240;
constexpr D3DCOLOR Clear = D3DCOLOR_XRGB(0, 0, 96);

TQVModel *BoxModel = nullptr;
D3DXMATRIX BoxWorld;

void DrawBox() {
  IDirect3DDevice8 *D = Engine->Device;
  D->SetRenderState(D3DRS_LIGHTING, TRUE);
  D3DVECTOR Dir;
  Dir.x = 0.3f, Dir.y = -0.2f, Dir.z = 1;
  Engine->SetDirectionalLight(MakeColorValue(1, 1, 1, 1), MakeColorValue(0, 0, 0, 0),
                              MakeColorValue(0, 0, 0, 0), Dir, 1000, 0);
  SetMaterialColor(255, 160, 64, 255);
  Engine->UnbindTexture(0);
  BoxModel->SetMatrix(BoxWorld);
  BoxModel->Draw(false);
}

class ModelRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    testsupport::OpenPlatform(&Video);
    E = testsupport::StartEngine(W, H);
    ASSERT_NE(E, nullptr);
    E->ClearColor = Clear;
    E->OnDrawFrame = DrawBox;
    ASSERT_NE(Camera, nullptr);
    Camera->Eye = D3DXVECTOR3(0, 1, -6);
    Camera->Target = D3DXVECTOR3(0, 0, 0);
    Camera->SetProjection(D3DX_PI / 4, float(W) / float(H), 1, 100);
    Camera->ApplyView();
    Camera->ApplyProjection();
    mesh3ds::Model M;
    M.Objects.push_back(mesh3ds::Box("BOX", 2, 2, 2));
    BoxModel = new TQVModel();
    ASSERT_EQ(BoxModel->LoadFromStream(mesh3ds::Write(M)), S_OK);
  }
  void TearDown() override {
    if (BoxModel) BoxModel->Destroy();
    BoxModel = nullptr;
    testsupport::DeleteEngine(E);
    testsupport::ClosePlatform();
  }
  // Renders one frame and reads which pixels the box covers.
  std::vector<uint32_t> Frame() {
    EXPECT_EQ(E->RunFrame(), S_OK);
    std::vector<uint32_t> P;
    UINT PW = 0, PH = 0;
    EXPECT_TRUE(Video.Renderer()->ReadBackBuffer(P, PW, PH));
    EXPECT_EQ(PW, W);
    EXPECT_EQ(PH, H);
    P.resize(size_t(W) * H);
    return P;
  }
  static bool Covered(uint32_t C) {
    int B = int(C & 0xFF), G = int((C >> 8) & 0xFF), R = int((C >> 16) & 0xFF);
    return !(R < 8 && G < 8 && std::abs(B - 96) < 8);
  }
  // The pixel a world point projects to.
  static POINT Project(const D3DXVECTOR3 &P) {
    D3DXMATRIX V(Camera->View), Pr(Camera->Projection), VP = V * Pr;
    D3DXVECTOR3 C;
    D3DXVec3TransformCoord(&C, &P, &VP);
    POINT S;
    S.x = LONG(std::floor((C.x + 1) / 2 * float(W)));
    S.y = LONG(std::floor((1 - C.y) / 2 * float(H)));
    return S;
  }
  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
};

int Brightness(uint32_t C) { return int((C >> 16) & 0xFF) + int((C >> 8) & 0xFF) + int(C & 0xFF); }

TEST_F(ModelRenderTest, LitBoxAppearsWhereTheCameraSaysAndPickMatchesItsPixels) {
  // Turned a little about y and moved right: its front, right and top
  // sides face the camera.
  D3DXMATRIX Rot, Move;
  D3DXMatrixRotationY(&Rot, 0.5f);
  D3DXMatrixTranslation(&Move, 1, 0, 0);
  BoxWorld = Rot * Move;
  std::vector<uint32_t> P = Frame();

  // Every covered pixel lies inside the projected outline of the corners,
  // and the box covers the projection of its centre.
  LONG MinX = W, MinY = H, MaxX = -1, MaxY = -1;
  for (int c = 0; c < 8; ++c) {
    D3DXVECTOR3 Corner(c & 1 ? 1.f : -1.f, c & 2 ? 1.f : -1.f, c & 4 ? 1.f : -1.f), Wd;
    D3DXVec3TransformCoord(&Wd, &Corner, &BoxWorld);
    POINT S = Project(Wd);
    MinX = std::min(MinX, S.x), MaxX = std::max(MaxX, S.x), MinY = std::min(MinY, S.y),
    MaxY = std::max(MaxY, S.y);
  }
  int CoveredCount = 0;
  for (UINT y = 0; y < H; ++y)
    for (UINT x = 0; x < W; ++x)
      if (Covered(P[y * W + x])) {
        ++CoveredCount;
        EXPECT_TRUE(LONG(x) >= MinX - 1 && LONG(x) <= MaxX + 1 && LONG(y) >= MinY - 1 && LONG(y) <= MaxY + 1)
            << x << "," << y;
      }
  EXPECT_GT(CoveredCount, 2000);
  D3DXVECTOR3 Centre(1, 0, 0);
  POINT C = Project(Centre);
  EXPECT_TRUE(Covered(P[size_t(C.y) * W + size_t(C.x)]));
  EXPECT_FALSE(Covered(P[0]));
  EXPECT_FALSE(Covered(P[size_t(H - 1) * W + 0]));

  // Lighting follows the normals: the front side (facing the light more)
  // is brighter than the right side, and both are lit in the material's
  // colour (red over green over blue).
  D3DXVECTOR3 FrontMid(0, 0, -1), RightMid(1, 0, 0), Fw, Lw;
  D3DXVec3TransformCoord(&Fw, &FrontMid, &BoxWorld);
  D3DXVec3TransformCoord(&Lw, &RightMid, &BoxWorld);
  POINT F = Project(Fw), L = Project(Lw);
  uint32_t FC = P[size_t(F.y) * W + size_t(F.x)], LC = P[size_t(L.y) * W + size_t(L.x)];
  EXPECT_GT(Brightness(FC), Brightness(LC) + 30);
  EXPECT_GT((FC >> 16) & 0xFF, (FC >> 8) & 0xFF);
  EXPECT_GT((FC >> 8) & 0xFF, FC & 0xFF);
  EXPECT_GT(Brightness(LC), 30);
  EXPECT_GT((LC >> 16) & 0xFF, LC & 0xFF);

  // Pick through the mouse ray of every pixel agrees with the pixels; a
  // disagreement may only sit on the outline (the ray passes through a
  // pixel's corner, the raster samples its centre).
  int Disagree = 0;
  for (UINT y = 0; y < H; ++y)
    for (UINT x = 0; x < W; ++x) {
      POINT Pt;
      Pt.x = LONG(x), Pt.y = LONG(y);
      TPickRay Ray;
      ScreenToPickRay(Pt, Ray);
      bool Hit = BoxModel->Pick(Ray);
      bool Drawn = Covered(P[y * W + x]);
      if (Hit == Drawn) continue;
      ++Disagree;
      bool Outline = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = int(x) + dx, ny = int(y) + dy;
          if (nx >= 0 && ny >= 0 && nx < int(W) && ny < int(H) &&
              Covered(P[size_t(ny) * W + size_t(nx)]) != Drawn)
            Outline = true;
        }
      EXPECT_TRUE(Outline) << "pick and pixels differ inside at " << x << "," << y;
    }
  EXPECT_LT(Disagree, CoveredCount / 10);
}

TEST_F(ModelRenderTest, BackFacesAreCulled) {
  // The camera inside a large box sees only the insides of its faces.
  D3DXMatrixScaling(&BoxWorld, 5, 5, 5);
  Camera->Eye = D3DXVECTOR3(0, 0, 0);
  Camera->Target = D3DXVECTOR3(0, 0, 1);
  Camera->ApplyView();
  std::vector<uint32_t> P = Frame();
  int CoveredCount = 0;
  for (uint32_t C : P)
    CoveredCount += Covered(C) ? 1 : 0;
  EXPECT_EQ(CoveredCount, 0);
  // Turned inside out by a mirroring matrix, the same faces are drawn.
  D3DXMATRIX Mirror;
  D3DXMatrixScaling(&Mirror, -5, 5, 5);
  BoxWorld = Mirror;
  P = Frame();
  CoveredCount = 0;
  for (uint32_t C : P)
    CoveredCount += Covered(C) ? 1 : 0;
  EXPECT_EQ(CoveredCount, int(W * H));
}

} // namespace
