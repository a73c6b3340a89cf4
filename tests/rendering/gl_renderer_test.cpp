// The OpenGL renderer behind the device, on SDL's offscreen driver: frames
// are drawn through the device and read back pixel by pixel.
#include "platform/d3d/d3d8.h"
#include "platform/d3dx/d3dx8core.h"
#include "platform/d3dx/d3dx8math.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZK_LEAK_CHECK 1
#endif
#endif
#ifdef ZK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The GL driver keeps allocations of its own past its unloading; they are
// not the program's leaks. The driver stays loaded for the whole run (what
// it still holds at the end stays reachable), and its start-up allocations
// are not tracked.
struct DriverAllocations {
#ifdef ZK_LEAK_CHECK
  // While this object lives, the leak checker ignores what the current thread allocates. Builds
  // without the address sanitizer get an empty struct, which is why its uses are marked
  // maybe_unused.
  __lsan::ScopedDisabler Off;
#endif
};
// SDL counts initialisations and library loads. This takes one extra count of each and does not
// give them back, so the Video.reset() in a test's TearDown cannot drop the count to zero and
// unload the driver. Done is set before the attempt, so a failure is not retried for each test.
void KeepGlDriverLoaded() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  [[maybe_unused]] DriverAllocations Ignored;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
}

constexpr UINT Width = 320, Height = 240;

// A vertex already in pixel coordinates, so the matrices do not touch it. The members must stay in
// the order Direct3D fixes for the flags in ScreenFvf: position with rhw, then diffuse colour,
// then texture coordinates.
struct ScreenVertex {
  float X, Y, Z, Rhw;
  D3DCOLOR Color;
  float U, V;
};
constexpr DWORD ScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Carries no colour, so a lit triangle takes its colours from the material.
struct LitVertex {
  float X, Y, Z, Nx, Ny, Nz;
};
constexpr DWORD LitFvf = D3DFVF_XYZ | D3DFVF_NORMAL;

struct TexVertex {
  float X, Y, Z, Nx, Ny, Nz, U, V;
};
constexpr DWORD TexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct Rgb {
  int R, G, B;
};
// Pixels are 0xAARRGGBB words, and the alpha byte is dropped here: 0xFF123456 becomes (18, 52,
// 86). Tests that care about alpha compare the whole word instead.
Rgb RgbOf(uint32_t P) { return {int((P >> 16) & 0xFF), int((P >> 8) & 0xFF), int(P & 0xFF)}; }

::testing::AssertionResult Near(uint32_t Pixel, Rgb Want, int Tolerance) {
  Rgb Got = RgbOf(Pixel);
  // The tolerance holds for each channel separately and includes its limit, so 0 asks for an exact
  // match. Tests that blend or light allow 2 for rounding.
  if (std::abs(Got.R - Want.R) <= Tolerance && std::abs(Got.G - Want.G) <= Tolerance &&
      std::abs(Got.B - Want.B) <= Tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << Got.R << ", " << Got.G << ", " << Got.B << "), want ("
                                       << Want.R << ", " << Want.G << ", " << Want.B << ")";
}

// Owns a window, a device and the textures of one test. The usual course of a test is to set
// states, then call Begin, draw, call End, and read the back buffer through Frame; nothing needs
// to be presented for that. States set on the device persist between the cases of a loop, so a
// case must set each state it depends on.
class GlRender : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come before the first SDL initialisation, which reads the variable. A driver already
    // named in the environment is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepGlDriverLoaded();
    [[maybe_unused]] DriverAllocations Ignored;
    Video = std::make_unique<platform::SdlVideo>();
    // A skip leaves SetUp here, but googletest still runs TearDown, so TearDown has to cope with
    // Dev and D3D being null.
    if (!Video->Init()) GTEST_SKIP() << "no SDL video driver works here: " << SDL_GetError();
    if (!Video->CreateMainWindow("gl test", 0, 0, int(Width), int(Height), false))
      GTEST_SKIP() << "the video driver gives no OpenGL context: " << SDL_GetError();
    platform::SetVideoBackend(Video.get());
    D3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(D3D, nullptr);
    D3DPRESENT_PARAMETERS Pp;
    Pp.Windowed = 1;
    Pp.BackBufferWidth = Width;
    Pp.BackBufferHeight = Height;
    Pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    Pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    Pp.EnableAutoDepthStencil = 1;
    Pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &Pp, &Dev),
              S_OK);
    // The cast is unchecked. It holds because the backend registered above is the SDL one; another
    // video backend would need another way to reach Stats().
    Gl = static_cast<platform::GlRenderer *>(Dev->Backend());
    ASSERT_NE(Gl, nullptr);
  }
  // Goes from the users to what they use: textures, device, Direct3D object, and last the video
  // object with its window. A test that has released something itself must null Dev or clear Owned
  // first, or it would be released twice.
  void TearDown() override {
    for (IDirect3DTexture8 *T : Owned)
      T->Release();
    Owned.clear();
    if (Dev) Dev->Release();
    if (D3D) D3D->Release();
    Dev = nullptr;
    D3D = nullptr;
    platform::SetVideoBackend(nullptr);
    [[maybe_unused]] DriverAllocations Ignored;
    Video.reset();
  }

  // The stage setup the engine makes after every device reset: texture
  // times diffuse for colour and alpha on stage 0.
  void EngineStages() {
    Dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    Dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }

  // The depth buffer is cleared to 1.0, the far end, so a first quad at 0.5 passes the usual
  // less-or-equal test. The clear obeys the viewport in force at this moment. A failed ASSERT
  // leaves this helper but not the calling test.
  void Begin(D3DCOLOR Clear) {
    ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Clear, 1.0f, 0), S_OK);
    ASSERT_EQ(Dev->BeginScene(), S_OK);
  }
  void End() { ASSERT_EQ(Dev->EndScene(), S_OK); }

  void ScreenQuad(float X0, float Y0, float X1, float Y1, float Z, D3DCOLOR C, float U0 = 0, float V0 = 0,
                  float U1 = 1, float V1 = 1) {
    // The corners run top left, top right, bottom left, bottom right, as a strip of two triangles
    // needs them. The first triangle is then clockwise on screen, which the default culling of
    // counter-clockwise faces lets through.
    ScreenVertex Q[4] = {{X0, Y0, Z, 1, C, U0, V0},
                         {X1, Y0, Z, 1, C, U1, V0},
                         {X0, Y1, Z, 1, C, U0, V1},
                         {X1, Y1, Z, 1, C, U1, V1}};
    Dev->SetVertexShader(ScreenFvf);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof(ScreenVertex)), S_OK);
  }

  // Makes a texture with a single level and fills it row by row, stepping by the locked pitch,
  // which may be wider than the row. Pixels are 32-bit ARGB words for whichever format is asked
  // for, so the lock must give four bytes per texel. The returned pointer is borrowed: the
  // reference belongs to Owned.
  IDirect3DTexture8 *MakeTexture(UINT W, UINT H, D3DFORMAT Format, const std::vector<uint32_t> &Pixels) {
    IDirect3DTexture8 *T = nullptr;
    EXPECT_EQ(Dev->CreateTexture(W, H, 1, 0, Format, D3DPOOL_MANAGED, &T), S_OK);
    D3DLOCKED_RECT L;
    EXPECT_EQ(T->LockRect(0, &L, nullptr, 0), S_OK);
    for (UINT Y = 0; Y < H; ++Y)
      for (UINT X = 0; X < W; ++X)
        reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(L.pBits) + size_t(Y) * L.Pitch)[X] =
            Pixels[size_t(Y) * W + X];
    T->UnlockRect(0);
    Owned.push_back(T);
    return T;
  }
  // Red, green / blue, white: four cells of a 2 x 2 atlas.
  IDirect3DTexture8 *Atlas() {
    return MakeTexture(2, 2, D3DFMT_X8R8G8B8, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
  }

  // Reads the back buffer as rows from the top, 0xAARRGGBB per pixel. A wrong size is reported but
  // does not stop the test.
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> P;
    UINT W = 0, H = 0;
    EXPECT_TRUE(Dev->Backend()->ReadBackBuffer(P, W, H));
    EXPECT_EQ(W, Width);
    EXPECT_EQ(H, Height);
    return P;
  }
  // Does no range check. Pixel (10, 20) is element 20 * 320 + 10 = 6410.
  static uint32_t At(const std::vector<uint32_t> &F, int X, int Y) {
    return F[size_t(Y) * Width + size_t(X)];
  }

  std::unique_ptr<platform::SdlVideo> Video;
  IDirect3D8 *D3D = nullptr;
  IDirect3DDevice8 *Dev = nullptr;
  // Borrowed from the device and not released here; it must not be used once Dev or the window is
  // gone.
  platform::GlRenderer *Gl = nullptr;
  // Holds one reference per texture made by MakeTexture, given back in TearDown.
  std::vector<IDirect3DTexture8 *> Owned;
};

// The first clear runs with the viewport the device starts with, so the whole back buffer must
// take the colour. The second one runs with a smaller viewport, and the pixels around it must keep
// the first colour.
TEST_F(GlRender, ClearWritesTheExactColourInsideTheViewport) {
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x12, 0x34, 0x56), 1.0f, 0), S_OK);
  std::vector<uint32_t> F = Frame();
  for (uint32_t P : F)
    ASSERT_EQ(P, 0xFF123456u);

  D3DVIEWPORT8 V;
  V.X = 10;
  V.Y = 20;
  V.Width = 30;
  V.Height = 40;
  Dev->SetViewport(&V);
  // Colour write masks of drawing do not restrict a clear.
  Dev->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0xAB, 0xCD, 0xEF), 1.0f, 0), S_OK);
  F = Frame();
  for (int Y = 0; Y < int(Height); ++Y)
    for (int X = 0; X < int(Width); ++X) {
      // The far edges are excluded: x runs from 10 to 10 + 30 - 1 = 39 and y from 20 to 20 + 40 -
      // 1 = 59.
      bool Inside = X >= 10 && X < 40 && Y >= 20 && Y < 60;
      ASSERT_EQ(At(F, X, Y), Inside ? 0xFFABCDEFu : 0xFF123456u) << X << ", " << Y;
    }
}

TEST_F(GlRender, ScreenQuadCoversExactlyItsPixels) {
  EngineStages();
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  // No texture on stage 0: it samples white, so the diffuse colour shows.
  ScreenQuad(10, 20, 30, 40, 0.5f, D3DCOLOR_XRGB(255, 0, 0));
  ScreenQuad(100.5f, 50.5f, 110.5f, 60.5f, 0.5f, D3DCOLOR_XRGB(0, 255, 0));
  End();
  std::vector<uint32_t> F = Frame();
  for (int Y = 10; Y < 50; ++Y)
    for (int X = 0; X < 40; ++X) {
      // In Direct3D 8 pixel centres lie on whole coordinates, and a centre on a left or top edge
      // counts as inside while one on a right or bottom edge does not. A quad from 10 to 30
      // therefore fills columns 10 to 29, 20 of them. A renderer that forgot the half-pixel
      // difference to OpenGL would fail on this or the next quad.
      bool Inside = X >= 10 && X < 30 && Y >= 20 && Y < 40;
      ASSERT_EQ(At(F, X, Y), Inside ? 0xFFFF0000u : 0xFF000000u) << X << ", " << Y;
    }
  // Edges between pixel centres: centres 101..110 and 51..60 are inside.
  for (int Y = 45; Y < 66; ++Y)
    for (int X = 95; X < 116; ++X) {
      bool Inside = X >= 101 && X <= 110 && Y >= 51 && Y <= 60;
      ASSERT_EQ(At(F, X, Y), Inside ? 0xFF00FF00u : 0xFF000000u) << X << ", " << Y;
    }
}

// A lit triangle facing the camera, built from the camera's own axes so that
// it shows clockwise on screen.
struct LitCase {
  // Becomes the last part of the test's name, so it must be unique and hold letters and digits
  // without spaces.
  const char *Name;
  // Must not lie on the y axis: the view direction would then be parallel to Up, and their cross
  // product, from which Right is made, would be zero.
  D3DXVECTOR3 Eye;
  bool LightTowardsFace; // the light travels along the view direction
  Rgb Want;
  float WorldTurn = 0; // the world matrix turns about y; the model is turned back, so the world stays
};

class GlLitTriangle : public GlRender, public ::testing::WithParamInterface<LitCase> {};

// Builds a triangle that faces the camera, predicts with the D3DX functions where it lands, and
// checks the drawn pixels there for each culling mode and both windings. Position, lighting and
// culling are thus tested against the same matrices the device receives.
TEST_P(GlLitTriangle, LandsWhereTheMatricesSayLitByAWorldSpaceLight) {
  const LitCase &C = GetParam();
  D3DXVECTOR3 Target(0, 0, 0), Up(0, 1, 0), Fwd, Right, TrueUp;
  D3DXVECTOR3 Diff = Target - C.Eye;
  // Left-handed camera axes. For the eye (0, 0, -5) the forward axis is (0, 0, 1), right is up x
  // forward = (1, 0, 0), and true up is forward x right = (0, 1, 0).
  D3DXVec3Normalize(&Fwd, &Diff);
  D3DXVec3Cross(&Right, &Up, &Fwd);
  D3DXVec3Normalize(&Right, &Right);
  D3DXVec3Cross(&TrueUp, &Fwd, &Right);
  D3DXMATRIX World, View, Proj;
  D3DXMATRIX Back;
  D3DXMatrixRotationY(&World, C.WorldTurn);
  // Undoes World: points and normals are turned by Back before drawing, so the world matrix brings
  // them to where they were. In the quarter-turn case the raw model normal is at right angles to
  // the light, so a renderer that lit in model space would show black instead of the material
  // colour.
  D3DXMatrixRotationY(&Back, -C.WorldTurn);
  D3DXMatrixLookAtLH(&View, &C.Eye, &Target, &Up);
  D3DXMatrixPerspectiveFovLH(&Proj, D3DX_PI / 4, float(Width) / float(Height), 1.0f, 100.0f);
  Dev->SetTransform(D3DTS_WORLD, &World);
  Dev->SetTransform(D3DTS_VIEW, &View);
  Dev->SetTransform(D3DTS_PROJECTION, &Proj);

  D3DLIGHT8 L;
  L.Type = D3DLIGHT_DIRECTIONAL;
  L.Diffuse = {1, 1, 1, 1};
  // The normal is -Fwd. A light along Fwd meets it head on, N.L = 1, and gives the full material
  // colour (1, 0.5, 0.25), or (255, 128, 64). A light along -Fwd gives N.L = -1, which counts as
  // 0.
  D3DXVECTOR3 Dir = C.LightTowardsFace ? Fwd : -Fwd;
  L.Direction = {Dir.x, Dir.y, Dir.z};
  L.Attenuation0 = 1;
  Dev->SetLight(0, &L);
  Dev->LightEnable(0, TRUE);
  D3DMATERIAL8 M;
  M.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
  M.Ambient = {1, 1, 1, 1}; // global ambient is black: no contribution
  Dev->SetMaterial(&M);
  EngineStages();

  // Bottom left, tip, bottom right, seen from the eye: clockwise. Tri takes the same points in the
  // order 2, 1, 0 to get the opposite winding.
  D3DXVECTOR3 P[3] = {-Right - TrueUp, TrueUp, Right - TrueUp};
  D3DXVECTOR3 N = -Fwd;
  auto Tri = [&](bool Clockwise) {
    LitVertex V[3];
    for (int I = 0; I < 3; ++I) {
      D3DXVECTOR3 Q, Qn;
      D3DXVec3TransformCoord(&Q, &P[Clockwise ? I : 2 - I], &Back);
      D3DXVec3TransformNormal(&Qn, &N, &Back);
      V[I] = {Q.x, Q.y, Q.z, Qn.x, Qn.y, Qn.z};
    }
    Dev->SetVertexShader(LitFvf);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, V, sizeof(LitVertex)), S_OK);
  };
  // Where the matrices put the triangle's centroid and a point above its tip.
  D3DXMATRIX Wvp = View * Proj; // of world positions
  auto Screen = [&](const D3DXVECTOR3 &Q, int &X, int &Y) {
    D3DXVECTOR3 S;
    D3DXVec3TransformCoord(&S, &Q, &Wvp);
    // Maps -1..1 to pixels, with y flipped because clip space points up and rows count down. For
    // the Front case the centroid, at -TrueUp / 3, lands on row 139. The tip lands on row 62 and
    // the point at 1.15 times its height on row 53, just outside the triangle.
    X = int(std::floor((S.x + 1) * 0.5f * Width));
    Y = int(std::floor((1 - S.y) * 0.5f * Height));
  };
  int Cx, Cy, Tx, Ty;
  Screen((P[0] + P[1] + P[2]) * (1.0f / 3.0f), Cx, Cy);
  Screen(TrueUp * 1.15f, Tx, Ty);

  // D3DCULL_CCW removes counter-clockwise faces and D3DCULL_CW clockwise ones, so each mode is
  // tried with both windings.
  struct Cull {
    DWORD Mode;
    bool Clockwise, Visible;
  } Culls[] = {{D3DCULL_CCW, true, true}, {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false},
               {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true},  {D3DCULL_NONE, false, true}};
  for (const Cull &K : Culls) {
    SCOPED_TRACE(::testing::Message()
                 << "cull " << K.Mode << (K.Clockwise ? " clockwise" : " counter-clockwise"));
    Dev->SetRenderState(D3DRS_CULLMODE, K.Mode);
    // Dark blue rather than black: a triangle lit from behind is drawn black, and must be told
    // apart from one that was culled.
    Begin(D3DCOLOR_XRGB(0, 0, 64));
    Tri(K.Clockwise);
    End();
    std::vector<uint32_t> F = Frame();
    if (K.Visible)
      EXPECT_TRUE(Near(At(F, Cx, Cy), C.Want, 2));
    else
      EXPECT_TRUE(Near(At(F, Cx, Cy), {0, 0, 64}, 0));
    // Holds for each case, drawn or culled. It catches a triangle that is too large or placed
    // upside down.
    EXPECT_TRUE(Near(At(F, Tx, Ty), {0, 0, 64}, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, GlLitTriangle,
    ::testing::Values(LitCase{"Front", {0, 0, -5}, true, {255, 128, 64}},
                      LitCase{"Side", {-5, 0, 0}, true, {255, 128, 64}},
                      LitCase{"Oblique", {3, 2, -4}, true, {255, 128, 64}},
                      LitCase{"FrontTurnedWorld", {0, 0, -5}, true, {255, 128, 64}, D3DX_PI / 2},
                      LitCase{"ObliqueTurnedWorld", {3, 2, -4}, true, {255, 128, 64}, 1.0f},
                      LitCase{"FrontLitFromBehind", {0, 0, -5}, false, {0, 0, 0}},
                      LitCase{"SideLitFromBehind", {-5, 0, 0}, false, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<LitCase> &I) { return std::string(I.param.Name); });

TEST_F(GlRender, DepthTestDecidesWhichQuadShows) {
  // The depth starts at 1.0. With LESSEQUAL red passes and stores 0.2, so blue at 0.8 fails. With
  // GREATER neither 0.2 nor 0.8 beats 1.0, and the green background stays. With the test off, or
  // ALWAYS, the later blue quad wins. Without depth writes the buffer stays at 1.0, so blue passes
  // as well and covers red.
  struct Case {
    DWORD ZEnable, ZFunc, ZWrite;
    Rgb Want;
  } Cases[] = {
      {D3DZB_TRUE, D3DCMP_LESSEQUAL, 1, {255, 0, 0}},  {D3DZB_TRUE, D3DCMP_GREATER, 1, {0, 64, 0}},
      {D3DZB_FALSE, D3DCMP_LESSEQUAL, 1, {0, 0, 255}}, {D3DZB_TRUE, D3DCMP_ALWAYS, 1, {0, 0, 255}},
      {D3DZB_TRUE, D3DCMP_NEVER, 1, {0, 64, 0}},       {D3DZB_TRUE, D3DCMP_LESSEQUAL, 0, {0, 0, 255}},
      {D3DZB_TRUE, D3DCMP_LESS, 1, {255, 0, 0}}};
  EngineStages();
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message()
                 << "zenable " << C.ZEnable << " func " << C.ZFunc << " write " << C.ZWrite);
    Dev->SetRenderState(D3DRS_ZENABLE, C.ZEnable);
    Dev->SetRenderState(D3DRS_ZFUNC, C.ZFunc);
    Dev->SetRenderState(D3DRS_ZWRITEENABLE, C.ZWrite);
    Begin(D3DCOLOR_XRGB(0, 64, 0));
    ScreenQuad(50, 50, 150, 150, 0.2f, D3DCOLOR_XRGB(255, 0, 0)); // near, first
    ScreenQuad(50, 50, 150, 150, 0.8f, D3DCOLOR_XRGB(0, 0, 255)); // far, second
    End();
    std::vector<uint32_t> F = Frame();
    EXPECT_TRUE(Near(At(F, 100, 100), C.Want, 0));
  }
}

// Depth clears are done only once a draw tests depth; what the draw finds
// is what the clears in their order left, across frames and viewports.
TEST_F(GlRender, DepthClearsHoldForTheDrawsThatTestDepth) {
  EngineStages();
  D3DVIEWPORT8 Full, Left;
  Dev->GetViewport(&Full);
  Left = Full;
  Left.Width = Width / 2;
  auto DepthQuad = [&](float Z) {
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    ScreenQuad(0, 0, float(Width), float(Height), Z, D3DCOLOR_XRGB(255, 0, 0));
  };
  auto FlatQuad = [&] {
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    ScreenQuad(0, 0, float(Width), float(Height), 0.0f, D3DCOLOR_XRGB(0, 0, 255));
  };
  const Rgb Red{255, 0, 0}, Blue{0, 0, 255};

  // A frame that never tests depth, then one that clears the colour alone:
  // its draw finds the depth the first frame cleared to.
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.5f, 0), S_OK);
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  FlatQuad();
  End();
  ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), S_OK);
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  FlatQuad();
  DepthQuad(0.7f);
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 10, 10), Blue, 0));
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  DepthQuad(0.3f);
  End();
  F = Frame();
  EXPECT_TRUE(Near(At(F, 10, 10), Red, 0));

  // A clear of part of the target does not undo an earlier clear of the rest.
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.0f, 0), S_OK);
  Dev->SetViewport(&Left);
  ASSERT_EQ(Dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), S_OK);
  Dev->SetViewport(&Full);
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  FlatQuad();
  DepthQuad(0.2f); // nearer than what the first part left
  End();
  F = Frame();
  EXPECT_TRUE(Near(At(F, 10, 10), Red, 0));
  EXPECT_TRUE(Near(At(F, int(Width) - 10, 10), Blue, 0));
}

// Mixing by a source alpha of 1 everywhere is left out (the picture is
// the same); any texel or vertex below 255 keeps it.
TEST_F(GlRender, BlendingByAnAlphaOfOneIsLeftOut) {
  EngineStages();
  Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  IDirect3DTexture8 *NoAlpha =
      MakeTexture(2, 2, D3DFMT_X8R8G8B8, {0x00FF0000u, 0x00FF0000u, 0x00FF0000u, 0x00FF0000u});
  IDirect3DTexture8 *Full =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u});
  IDirect3DTexture8 *Part =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0x80FF0000u});
  struct Case {
    IDirect3DTexture8 *Texture;
    D3DCOLOR Vertex;
    bool Blends;
  } Cases[] = {{NoAlpha, 0xFFFFFFFFu, false}, {Full, 0xFFFFFFFFu, false}, {nullptr, 0xFFFFFFFFu, false},
               {Part, 0xFFFFFFFFu, true},     {Full, 0xFEFFFFFFu, true},   {NoAlpha, 0x80FFFFFFu, true}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "vertex " << std::hex << C.Vertex << " partly clear texture "
                                      << (C.Texture == Part));
    Dev->SetTexture(0, C.Texture);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    ScreenQuad(0, 0, 10, 10, 0, C.Vertex);
    End();
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, C.Blends);
  }
  Dev->SetTexture(0, nullptr);
}

// A veil (an opaque texture times black vertices, mixed by their alpha)
// darkens the picture as drawn with its texture; the texture is sampled
// only where it can change a pixel.
TEST_F(GlRender, TextureThatCannotShowIsNotSampled) {
  auto ActiveTexture = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(SDL_GL_GetProcAddress("glActiveTexture"));
  ASSERT_NE(ActiveTexture, nullptr);
  EngineStages();
  Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  IDirect3DTexture8 *Opaque = Atlas();
  IDirect3DTexture8 *Holes =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, {0xFFFF0000u, 0x00FF0000u, 0xFFFF0000u, 0xFFFF0000u});
  struct Case {
    const char *Name;
    IDirect3DTexture8 *Texture;
    D3DCOLOR Vertex;
    DWORD AlphaOp, AlphaArg1;
    bool Sampled;
  } Cases[] = {
      {"veil", Opaque, 0x55000000u, D3DTOP_MODULATE, D3DTA_TEXTURE, false},
      {"vertex alpha alone", Holes, 0x55000000u, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, false},
      {"texture alpha with holes", Holes, 0x55000000u, D3DTOP_MODULATE, D3DTA_TEXTURE, true},
      {"vertex colour not black", Opaque, 0x55010000u, D3DTOP_MODULATE, D3DTA_TEXTURE, true},
      {"texture alpha alone", Opaque, 0x55000000u, D3DTOP_SELECTARG1, D3DTA_TEXTURE, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Dev->SetTexture(0, C.Texture);
    Dev->SetTextureStageState(0, D3DTSS_ALPHAOP, C.AlphaOp);
    Dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, C.AlphaArg1);
    Begin(D3DCOLOR_XRGB(200, 100, 50));
    ScreenQuad(-0.5f, -0.5f, Width - 0.5f, Height - 0.5f, 0, C.Vertex);
    End();
    const std::vector<uint32_t> F = Frame();
    // Texturing on unit 0, with the unit the renderer left active kept.
    GLint Active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &Active);
    ActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, C.Sampled);
    ActiveTexture(GLenum(Active));
    if (!C.Sampled) {
      // The picture darkened by 85 / 255.
      EXPECT_TRUE(Near(At(F, 10, 10), {133, 67, 33}, 1));
      EXPECT_TRUE(Near(At(F, 300, 200), {133, 67, 33}, 1));
    }
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  }
  Dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  Dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  Dev->SetTexture(0, nullptr);
}

TEST_F(GlRender, BlendingMixesWithTheBackBuffer) {
  // Each result is source times its factor combined with background times its factor, cut to
  // 0..255. Alpha 128 is about 0.502: red over blue gives 255 * 0.502 = 128 and 255 * 0.498 = 127.
  // Black with alpha 179 leaves 0.298 of the background, so 200 becomes 60. REVSUBTRACT is
  // background minus source, 200 - 50 = 150; SUBTRACT is source minus background, where 50 - 100
  // ends at 0.
  struct Case {
    DWORD Src, Dest, Op;
    Rgb Background;
    D3DCOLOR Quad;
    Rgb Want;
  } Cases[] = {
      {D3DBLEND_SRCALPHA,
       D3DBLEND_INVSRCALPHA,
       D3DBLENDOP_ADD,
       {0, 0, 255},
       D3DCOLOR_ARGB(128, 255, 0, 0),
       {128, 0, 127}},
      {D3DBLEND_SRCALPHA,
       D3DBLEND_ONE,
       D3DBLENDOP_ADD,
       {100, 100, 100},
       D3DCOLOR_ARGB(128, 100, 50, 0),
       {150, 125, 100}},
      // A fade level of 0: additive with alpha 0 changes nothing.
      {D3DBLEND_SRCALPHA,
       D3DBLEND_ONE,
       D3DBLENDOP_ADD,
       {100, 100, 100},
       D3DCOLOR_ARGB(0, 255, 255, 255),
       {100, 100, 100}},
      // The darkening fade: black with alpha 179 over the picture.
      {D3DBLEND_SRCALPHASAT,
       D3DBLEND_INVSRCALPHA,
       D3DBLENDOP_ADD,
       {200, 100, 50},
       D3DCOLOR_ARGB(179, 0, 0, 0),
       {60, 30, 15}},
      {D3DBLEND_ONE,
       D3DBLEND_ONE,
       D3DBLENDOP_REVSUBTRACT,
       {200, 100, 50},
       D3DCOLOR_ARGB(255, 50, 50, 50),
       {150, 50, 0}},
      {D3DBLEND_ONE,
       D3DBLEND_ONE,
       D3DBLENDOP_SUBTRACT,
       {50, 100, 200},
       D3DCOLOR_ARGB(255, 100, 50, 50),
       {50, 0, 0}},
      // The back buffer has no alpha: destination alpha is 1.
      {D3DBLEND_DESTALPHA,
       D3DBLEND_INVDESTALPHA,
       D3DBLENDOP_ADD,
       {200, 200, 200},
       D3DCOLOR_ARGB(0, 10, 20, 30),
       {10, 20, 30}},
  };
  EngineStages();
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "blend " << C.Src << " " << C.Dest << " op " << C.Op);
    Dev->SetRenderState(D3DRS_SRCBLEND, C.Src);
    Dev->SetRenderState(D3DRS_DESTBLEND, C.Dest);
    Dev->SetRenderState(D3DRS_BLENDOP, C.Op);
    Begin(D3DCOLOR_XRGB(C.Background.R, C.Background.G, C.Background.B));
    // Covers the whole target with one colour, so the pixel read below lies far from any edge.
    ScreenQuad(0, 0, float(Width), float(Height), 0.5f, C.Quad);
    End();
    std::vector<uint32_t> F = Frame();
    EXPECT_TRUE(Near(At(F, 160, 120), C.Want, 2));
    // The format has no alpha channel, so pixels must read back opaque even after a quad with
    // alpha 0 was drawn.
    EXPECT_EQ(At(F, 160, 120) >> 24, 0xFFu);
  }
}

TEST_F(GlRender, AlphaTestDropsPixelsBelowTheReference) {
  EngineStages();
  Dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  Dev->SetRenderState(D3DRS_ALPHAREF, 128);
  // The reference itself passes: the red quad with alpha 127 is dropped and the green one with 128
  // is kept. Blending stays off, so the kept quad shows its full colour rather than half of it.
  Dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 100, 100, 0.5f, D3DCOLOR_ARGB(127, 255, 0, 0));
  ScreenQuad(100, 0, 200, 100, 0.5f, D3DCOLOR_ARGB(128, 0, 255, 0));
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 50, 50), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 150, 50), {0, 255, 0}, 0));
}

TEST_F(GlRender, TextureStagesCombineAsTheirOperationsSay) {
  constexpr DWORD T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, Cur = D3DTA_CURRENT, F = D3DTA_TFACTOR;
  // Op0, A1 and A2 set up the colour of stage 0, and Op1, B1 and B2 that of stage 1. Texture is
  // (100, 60, 20) and diffuse (255, 128, 64): their product is (100, 30, 5), doubled (200, 60,
  // 10), times four (400, 120, 20) with red cut to 255. ADD gives (355, 188, 84), cut the same
  // way. The complement of the factor (16, 32, 48) is (239, 223, 207).
  struct Case {
    DWORD Op0, A1, A2, Op1, B1, B2;
    Rgb Want;
  } Cases[] = {
      {D3DTOP_MODULATE, T, D, D3DTOP_DISABLE, T, Cur, {100, 30, 5}},
      {D3DTOP_MODULATE2X, T, D, D3DTOP_DISABLE, T, Cur, {200, 60, 10}},
      {D3DTOP_MODULATE4X, T, D, D3DTOP_DISABLE, T, Cur, {255, 120, 20}},
      {D3DTOP_SELECTARG1, T, D, D3DTOP_DISABLE, T, Cur, {100, 60, 20}},
      {D3DTOP_SELECTARG2, T, D, D3DTOP_DISABLE, T, Cur, {255, 128, 64}},
      {D3DTOP_ADD, T, D, D3DTOP_DISABLE, T, Cur, {255, 188, 84}},
      {D3DTOP_SELECTARG1, F | D3DTA_COMPLEMENT, D, D3DTOP_DISABLE, T, Cur, {239, 223, 207}},
      {D3DTOP_SELECTARG1, T | D3DTA_ALPHAREPLICATE, D, D3DTOP_DISABLE, T, Cur, {255, 255, 255}},
      // Stage 0 disabled ends the cascade: the diffuse colour shows.
      {D3DTOP_DISABLE, T, D, D3DTOP_SELECTARG1, F, Cur, {255, 128, 64}},
      // Stage 1 works on stage 0's result.
      {D3DTOP_SELECTARG1, T, D, D3DTOP_MODULATE2X, Cur, D, {200, 60, 10}},
      {D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, F, Cur, {16, 32, 48}},
  };
  // The alpha byte is 0, but X8R8G8B8 has no alpha and must sample as 1. The ALPHAREPLICATE case
  // shows this by expecting white.
  IDirect3DTexture8 *Tex = MakeTexture(1, 1, D3DFMT_X8R8G8B8, {0x00643C14u});
  Dev->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_XRGB(0x10, 0x20, 0x30));
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "ops " << C.Op0 << " " << C.A1 << " " << C.A2 << " / " << C.Op1);
    Dev->SetTexture(0, Tex);
    Dev->SetTexture(1, Tex);
    Dev->SetTextureStageState(0, D3DTSS_COLOROP, C.Op0);
    Dev->SetTextureStageState(0, D3DTSS_COLORARG1, C.A1);
    Dev->SetTextureStageState(0, D3DTSS_COLORARG2, C.A2);
    Dev->SetTextureStageState(1, D3DTSS_COLOROP, C.Op1);
    Dev->SetTextureStageState(1, D3DTSS_COLORARG1, C.B1);
    Dev->SetTextureStageState(1, D3DTSS_COLORARG2, C.B2);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    ScreenQuad(0, 0, 64, 64, 0.5f, D3DCOLOR_XRGB(255, 128, 64));
    End();
    EXPECT_TRUE(Near(At(Frame(), 32, 32), C.Want, 2));
  }
}

TEST_F(GlRender, PointFilteringShowsTexelsAndAlphaFollowsTheFormat) {
  std::vector<uint32_t> Px(16);
  // Gives each texel its own colour, so a swapped row or column shows up. Texel 5 has red 80 and
  // green 175: 0xFF50AF40.
  for (int I = 0; I < 16; ++I)
    Px[size_t(I)] = 0xFF000000u | uint32_t(I * 16) << 16 | uint32_t(255 - I * 16) << 8 | 0x40u;
  Dev->SetTexture(0, MakeTexture(4, 4, D3DFMT_A8R8G8B8, Px));
  EngineStages();
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
  End();
  std::vector<uint32_t> F = Frame();
  // The quad is 64 pixels wide for 4 texels, 16 pixels each. Pixel (20, 35) lies in column 1 of
  // row 2, which is texel 2 * 4 + 1 = 9. The integer division by 16 has to come before the
  // multiplication by 4.
  for (int Y = 0; Y < 64; ++Y)
    for (int X = 0; X < 64; ++X)
      ASSERT_EQ(At(F, X, Y), Px[size_t(Y / 16 * 4 + X / 16)]) << X << ", " << Y;
  // Linear filtering blends neighbouring texels at a cell border.
  Dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
  End();
  F = Frame();
  // Column 16 is the border between texels 0 and 1, whose reds are 0 and 16, so a linear filter
  // gives about 8. Row 8 is the middle of the first texel row, so the row below adds nothing. Only
  // a value strictly between the two is asked for, since filter precision differs between drivers.
  Rgb Left = RgbOf(Px[0]), Right = RgbOf(Px[1]), Mid = RgbOf(At(F, 16, 8));
  EXPECT_GT(Mid.R, Left.R);
  EXPECT_LT(Mid.R, Right.R);

  // Alpha 0 in the pixels: transparent in A8R8G8B8, opaque in X8R8G8B8.
  Dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The texel is red with alpha byte 0. In A8R8G8B8 it is fully transparent and the blue
  // background stays; the other two formats carry no alpha, so the quad must cover the background
  // with red.
  for (D3DFORMAT Format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    SCOPED_TRACE(::testing::Message() << "format " << Format);
    Dev->SetTexture(0, MakeTexture(1, 1, Format, {0x00FF0000u}));
    Begin(D3DCOLOR_XRGB(0, 0, 255));
    ScreenQuad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
    End();
    EXPECT_TRUE(Near(At(Frame(), 32, 32), Format == D3DFMT_A8R8G8B8 ? Rgb{0, 0, 255} : Rgb{255, 0, 0}, 0));
  }
}

TEST_F(GlRender, AddressModesPlaceCoordinatesOutsideTheTexture) {
  // The texture is red, then green, and u runs from 0 to 2 over 200 pixels. Column 130 is u = 1.3:
  // wrapping gives 0.3, red; clamping stays on the last texel, green; mirroring gives 2 - 1.3 =
  // 0.7, green; the border mode gives the blue border colour. Columns 25 and 75 lie inside the
  // texture and must not depend on the mode.
  struct Case {
    DWORD Mode;
    Rgb Want; // at u = 1.3
  } Cases[] = {{D3DTADDRESS_WRAP, {255, 0, 0}},
               {D3DTADDRESS_CLAMP, {0, 255, 0}},
               {D3DTADDRESS_MIRROR, {0, 255, 0}},
               {D3DTADDRESS_BORDER, {0, 0, 255}}};
  Dev->SetTexture(0, MakeTexture(2, 1, D3DFMT_X8R8G8B8, {0xFFFF0000u, 0xFF00FF00u}));
  EngineStages();
  Dev->SetTextureStageState(0, D3DTSS_BORDERCOLOR, D3DCOLOR_XRGB(0, 0, 255));
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "address " << C.Mode);
    Dev->SetTextureStageState(0, D3DTSS_ADDRESSU, C.Mode);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    ScreenQuad(0, 0, 200, 10, 0.5f, 0xFFFFFFFFu, 0, 0, 2, 1); // 100 pixels per texture width
    End();
    std::vector<uint32_t> F = Frame();
    EXPECT_TRUE(Near(At(F, 25, 5), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(At(F, 75, 5), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(At(F, 130, 5), C.Want, 0));
  }
}

// A full-screen quad in clip space (identity transforms) with the texture
// coordinates 0..1 across it.
class GlTransformed : public GlRender {
protected:
  // Xs and Z: the quad's x scale and depth in model space.
  void Quad(D3DXVECTOR3 Normal, float Xs = 1, float Z = 0.5f) {
    // With identity matrices the corners are clip-space corners, and v grows downwards as on the
    // texture. Tests that set a view or world matrix pass an Xs or Z, or a second matrix, that
    // cancels it, so the quad still fills the screen.
    TexVertex Q[4] = {{-Xs, 1, Z, Normal.x, Normal.y, Normal.z, 0, 0},
                      {Xs, 1, Z, Normal.x, Normal.y, Normal.z, 1, 0},
                      {-Xs, -1, Z, Normal.x, Normal.y, Normal.z, 0, 1},
                      {Xs, -1, Z, Normal.x, Normal.y, Normal.z, 1, 1}};
    Dev->SetVertexShader(TexFvf);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof(TexVertex)), S_OK);
  }
};

TEST_F(GlTransformed, TextureOffsetsOfTwoComponentCoordinatesAreInTheThirdRow) {
  // Two-component coordinates reach the matrix as (u, v, 1), so row three is what gets added. With
  // M31 = 0.5, u becomes 0.5u + 0.5 and v becomes 0.5v, which is the top-right quarter, green, for
  // the whole quad.
  struct Case {
    float M31, M32, M41, M42;
    DWORD Flags;
    Rgb Centre, TopLeft;
  } Cases[] = {
      {0.5f, 0.0f, 0, 0, D3DTTFF_COUNT2, {0, 255, 0}, {0, 255, 0}}, // the top-right cell
      {0.0f, 0.5f, 0, 0, D3DTTFF_COUNT2, {0, 0, 255}, {0, 0, 255}}, // the bottom-left cell
      {0.5f, 0.5f, 0, 0, D3DTTFF_COUNT2, {255, 255, 255}, {255, 255, 255}},
      {0.0f, 0.0f, 0.5f, 0.5f, D3DTTFF_COUNT2, {255, 0, 0}, {255, 0, 0}}, // the fourth row is no offset here
      {0.5f, 0.0f, 0, 0, D3DTTFF_DISABLE, {255, 255, 255}, {255, 0, 0}},  // no transform: the whole atlas
  };
  Dev->SetTexture(0, Atlas());
  EngineStages();
  Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "offsets " << C.M31 << " " << C.M32 << " " << C.M41 << " " << C.M42
                                      << " flags " << C.Flags);
    D3DXMATRIX M;
    D3DXMatrixIdentity(&M);
    M._11 = M._22 = 0.5f;
    M._31 = C.M31;
    M._32 = C.M32;
    M._41 = C.M41;
    M._42 = C.M42;
    Dev->SetTransform(D3DTS_TEXTURE0, &M);
    Dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, C.Flags);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    Quad({0, 0, -1});
    End();
    std::vector<uint32_t> F = Frame();
    // Slightly off the centre, because with the transform disabled pixel (160, 120) would lie on
    // the border between the atlas cells. Here u is about 0.53 and v about 0.54, clearly in the
    // white cell.
    EXPECT_TRUE(Near(At(F, 170, 130), C.Centre, 0));
    EXPECT_TRUE(Near(At(F, 5, 5), C.TopLeft, 0));
  }
}

TEST_F(GlTransformed, CameraSpaceNormalsTakeOffsetsFromTheFourthRow) {
  // The sphere-mapping matrix for an identity projection.
  D3DXMATRIX M;
  // The generated coordinate is the normal with a fourth component of 1, so here row four is
  // added: u = 0.5 * nx + 0.5 and v = -0.5 * ny + 0.5. A normal with x = y = 0.6 gives u = 0.8 and
  // v = 0.2, the green cell. The minus sign makes normals that point up read the top of the map.
  D3DXMatrixIdentity(&M);
  M._11 = 0.5f;
  M._22 = -0.5f;
  M._41 = 0.5f;
  M._42 = 0.5f;
  Dev->SetTexture(0, Atlas());
  EngineStages();
  Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  Dev->SetTransform(D3DTS_TEXTURE0, &M);
  Dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  struct Case {
    D3DXVECTOR3 Normal;
    Rgb Want;
  } Cases[] = {{{0.6f, 0.6f, -0.529f}, {0, 255, 0}},   // u 0.8, v 0.2
               {{-0.6f, -0.6f, -0.529f}, {0, 0, 255}}, // u 0.2, v 0.8
               {{0.6f, -0.6f, -0.529f}, {255, 255, 255}},
               {{-0.6f, 0.6f, -0.529f}, {255, 0, 0}}};
  // The view turns the normals into camera space: a view that turns the
  // world half round about y mirrors x and z of normals and positions.
  Dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (bool Turned : {false, true}) {
    D3DXMATRIX View;
    D3DXMatrixRotationY(&View, Turned ? D3DX_PI : 0.0f);
    Dev->SetTransform(D3DTS_VIEW, &View);
    for (const Case &C : Cases) {
      SCOPED_TRACE(::testing::Message()
                   << "normal " << C.Normal.x << " " << C.Normal.y << (Turned ? " turned" : ""));
      D3DXVECTOR3 N = C.Normal;
      if (Turned) N.x = -N.x, N.z = -N.z; // the world normal whose camera-space normal is C.Normal
      Begin(D3DCOLOR_XRGB(0, 0, 0));
      // The half turn negates x and z, so the quad is built with both negated and lands where the
      // unturned one does. A renderer that used world normals would read the cell on the other
      // side of the map.
      Quad(N, Turned ? -1.0f : 1.0f, Turned ? -0.5f : 0.5f);
      End();
      EXPECT_TRUE(Near(At(Frame(), 160, 120), C.Want, 0));
    }
  }
}

TEST_F(GlTransformed, ViewportPlacesClipSpace) {
  D3DVIEWPORT8 V;
  V.X = 160;
  V.Y = 0;
  V.Width = 160;
  V.Height = 120;
  Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  // Set after Begin so that the clear still covers the whole target, and the pixels outside the
  // viewport are known to be black.
  Dev->SetViewport(&V);
  // The quad spans clip space from -1 to 1, which the viewport maps to columns 160 to 319 and rows
  // 0 to 119. The checks take its outer corner pixels and the pixels just beyond the left and
  // bottom edges.
  Quad({0, 0, -1});
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 160, 0), {255, 255, 255}, 0));
  EXPECT_TRUE(Near(At(F, 319, 119), {255, 255, 255}, 0));
  EXPECT_TRUE(Near(At(F, 159, 0), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 160, 120), {0, 0, 0}, 0));
}

// Direct3D fixes the order position, normal, diffuse colour, which must match the format flags
// given with the draw below.
struct ColoredVertex {
  float X, Y, Z, Nx, Ny, Nz;
  D3DCOLOR Color;
};

TEST_F(GlTransformed, MaterialColoursComeFromTheSourcesTheStatesName) {
  enum VertexColour { None, Green };
  // The material has red diffuse and white ambient, the vertices are green. A source of COLOR1
  // takes the vertex colour only if the vertices have one and COLORVERTEX is on; otherwise the
  // material counts. For vertex ambient, half-grey global ambient times green gives (0, 128, 0)
  // with the light turned away. With both sources on the vertex, 1 + 0.5 in green is cut to 255.
  struct Case {
    const char *Name;
    VertexColour Vc;
    DWORD ColorVertex, DiffuseSource, AmbientSource;
    bool LightTowards;
    D3DCOLOR GlobalAmbient;
    float LightAmbient, EmissiveBlue;
    Rgb Want;
  } Cases[] = {
      {"vertex diffuse", Green, TRUE, D3DMCS_COLOR1, D3DMCS_MATERIAL, true, 0, 0, 0, {0, 255, 0}},
      {"colour vertex off", Green, FALSE, D3DMCS_COLOR1, D3DMCS_MATERIAL, true, 0, 0, 0, {255, 0, 0}},
      {"material diffuse", Green, TRUE, D3DMCS_MATERIAL, D3DMCS_MATERIAL, true, 0, 0, 0, {255, 0, 0}},
      {"no vertex colour", None, TRUE, D3DMCS_COLOR1, D3DMCS_MATERIAL, true, 0, 0, 0, {255, 0, 0}},
      {"global ambient",
       Green,
       TRUE,
       D3DMCS_COLOR1,
       D3DMCS_MATERIAL,
       false,
       D3DCOLOR_XRGB(64, 64, 64),
       0,
       0,
       {64, 64, 64}},
      {"vertex ambient",
       Green,
       TRUE,
       D3DMCS_MATERIAL,
       D3DMCS_COLOR1,
       false,
       D3DCOLOR_XRGB(128, 128, 128),
       0,
       0,
       {0, 128, 0}},
      {"vertex ambient and diffuse",
       Green,
       TRUE,
       D3DMCS_COLOR1,
       D3DMCS_COLOR1,
       true,
       D3DCOLOR_XRGB(128, 128, 128),
       0,
       0,
       {0, 255, 0}},
      {"light ambient", Green, TRUE, D3DMCS_COLOR1, D3DMCS_MATERIAL, false, 0, 0.5f, 0, {128, 128, 128}},
      {"emissive", None, TRUE, D3DMCS_COLOR1, D3DMCS_MATERIAL, false, 0, 0, 0.5f, {0, 0, 128}},
  };
  EngineStages();
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    D3DLIGHT8 L;
    L.Type = D3DLIGHT_DIRECTIONAL;
    L.Diffuse = {1, 1, 1, 1};
    L.Ambient = {C.LightAmbient, C.LightAmbient, C.LightAmbient, 0};
    // The quad's normal is (0, 0, -1). A light travelling along +z hits it head on; one along -z
    // comes from behind and adds no diffuse part, which leaves ambient and emissive to be seen
    // alone.
    L.Direction = {0, 0, C.LightTowards ? 1.0f : -1.0f};
    Dev->SetLight(0, &L);
    Dev->LightEnable(0, TRUE);
    D3DMATERIAL8 M;
    M.Diffuse = {1, 0, 0, 1};
    M.Ambient = {1, 1, 1, 1};
    M.Emissive = {0, 0, C.EmissiveBlue, 0};
    Dev->SetMaterial(&M);
    // These four states are set for each case because the device keeps them from one case to the
    // next.
    Dev->SetRenderState(D3DRS_AMBIENT, C.GlobalAmbient);
    Dev->SetRenderState(D3DRS_COLORVERTEX, C.ColorVertex);
    Dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, C.DiffuseSource);
    Dev->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, C.AmbientSource);
    Begin(D3DCOLOR_XRGB(0, 0, 64));
    if (C.Vc == Green) {
      ColoredVertex Q[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFF00FF00u},
                            {1, 1, 0.5f, 0, 0, -1, 0xFF00FF00u},
                            {-1, -1, 0.5f, 0, 0, -1, 0xFF00FF00u},
                            {1, -1, 0.5f, 0, 0, -1, 0xFF00FF00u}};
      Dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
      ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof(ColoredVertex)), S_OK);
    } else {
      // The plain quad's vertex format has no colour, which is what the None cases need.
      Quad({0, 0, -1});
    }
    End();
    EXPECT_TRUE(Near(At(Frame(), 160, 120), C.Want, 2));
  }
}

TEST_F(GlTransformed, PointLightShinesFromItsWorldPosition) {
  // The view moves the world by +1 in z and the world matrix by -1, so the
  // quad stays where clip space puts it; the light is given in world space.
  D3DXMATRIX World, View;
  D3DXMatrixTranslation(&World, 0, 0, -1);
  D3DXMatrixTranslation(&View, 0, 0, 1);
  Dev->SetTransform(D3DTS_WORLD, &World);
  Dev->SetTransform(D3DTS_VIEW, &View);
  D3DMATERIAL8 M;
  M.Diffuse = {1, 1, 1, 1};
  Dev->SetMaterial(&M);
  EngineStages();
  struct Case {
    float Z; // the light's world z; camera-space z is one more
    int Want;
  } Cases[] = {
      // Every corner sees the light at (1, -1, -1.5) away: N.L = 1.5 / sqrt(4.25).
      {-2.0f, int(std::nearbyint(255 * 1.5 / std::sqrt(4.25)))},
      {1.5f, 0}, // behind the quad
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message() << "light z " << C.Z);
    D3DLIGHT8 L;
    L.Type = D3DLIGHT_POINT;
    L.Diffuse = {1, 1, 1, 1};
    L.Position = {0, 0, C.Z};
    L.Range = 100;
    // A constant attenuation of 1 with the other two terms left out means no falloff, and the
    // range of 100 is far beyond the quad, so the angle alone sets the brightness.
    L.Attenuation0 = 1;
    // At world z = -2 the light has camera z = -1, 1.5 in front of the quad at 0.5. Each corner
    // gets 1.5 / sqrt(4.25) = 0.728, or 186, and so does the centre, because lighting is done per
    // vertex and interpolated. Taking the position as camera space would give 2.5 / sqrt(8.25) =
    // 0.87, or 222.
    Dev->SetLight(0, &L);
    Dev->LightEnable(0, TRUE);
    Begin(D3DCOLOR_XRGB(0, 0, 64));
    Quad({0, 0, -1});
    End();
    EXPECT_TRUE(Near(At(Frame(), 160, 120), {C.Want, C.Want, C.Want}, 2));
  }
}

TEST_F(GlTransformed, CellOnStageZeroAndSphereMapOnStageOneCombine) {
  // The machine's cabinet look: stage 0 shows a cell of its atlas through
  // the texture matrix, stage 1 a camera-space-normal environment map
  // doubled onto it.
  Dev->SetTexture(0,
                  MakeTexture(2, 2, D3DFMT_X8R8G8B8, {0xFF000000u, 0xFF643219u, 0xFF000000u, 0xFF000000u}));
  Dev->SetTexture(1,
                  MakeTexture(2, 2, D3DFMT_X8R8G8B8, {0xFF000000u, 0xFF000000u, 0xFFC86440u, 0xFF000000u}));
  EngineStages();
  Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Cell selects (100, 50, 25) and Sphere, with u = 0.2 and v = 0.8, selects (200, 100, 64).
  // Doubling the product gives 2 * 100 * 200 / 255 = 157, then 39 and 13. The other texels of both
  // textures are black, so a wrong cell on either stage turns the result black.
  D3DXMATRIX Cell, Sphere;
  D3DXMatrixIdentity(&Cell);
  Cell._11 = Cell._22 = 0.5f;
  Cell._31 = 0.5f; // the top-right cell
  Dev->SetTransform(D3DTS_TEXTURE0, &Cell);
  Dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  D3DXMatrixIdentity(&Sphere);
  Sphere._11 = 0.5f;
  Sphere._22 = -0.5f;
  Sphere._41 = Sphere._42 = 0.5f;
  Dev->SetTransform(D3DTS_TEXTURE1, &Sphere);
  Dev->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Dev->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  Dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  Dev->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  Dev->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  Quad({-0.6f, -0.6f, -0.529f}); // the sphere map's bottom-left cell
  End();
  EXPECT_TRUE(Near(At(Frame(), 160, 120), {157, 39, 13}, 2));
}

TEST_F(GlRender, FlatShadingTakesTheFirstVertexColour) {
  EngineStages();
  // Red comes first. Direct3D colours a flat triangle by its first vertex, whereas OpenGL uses the
  // last one unless told otherwise, which would show blue here.
  ScreenVertex T[3] = {{100, 50, 0.5f, 1, 0xFFFF0000u, 0, 0},
                       {200, 150, 0.5f, 1, 0xFF00FF00u, 0, 0},
                       {100, 150, 0.5f, 1, 0xFF0000FFu, 0, 0}};
  Dev->SetVertexShader(ScreenFvf);
  for (DWORD Mode : {DWORD(D3DSHADE_FLAT), DWORD(D3DSHADE_GOURAUD)}) {
    SCOPED_TRACE(::testing::Message() << "shade " << Mode);
    Dev->SetRenderState(D3DRS_SHADEMODE, Mode);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, T, sizeof(ScreenVertex)), S_OK);
    End();
    std::vector<uint32_t> F = Frame();
    if (Mode == D3DSHADE_FLAT) {
      EXPECT_TRUE(Near(At(F, 130, 120), {255, 0, 0}, 0));
      // Right beside the blue corner, where smooth shading would be mostly blue.
      EXPECT_TRUE(Near(At(F, 105, 145), {255, 0, 0}, 0));
    } else {
      // At (130, 120) the weights are 0.3 red, 0.3 green and 0.4 blue, so green and blue must both
      // be present.
      Rgb Mid = RgbOf(At(F, 130, 120));
      EXPECT_GT(Mid.G, 0);
      EXPECT_GT(Mid.B, 0);
    }
  }
}

TEST_F(GlRender, DrawingAfterPresentUsesTheDeviceViewport) {
  EngineStages();
  D3DVIEWPORT8 V;
  V.X = 0;
  V.Y = 0;
  V.Width = 160;
  V.Height = 120;
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  Dev->SetViewport(&V);
  ScreenQuad(0, 0, 160, 120, 0.5f, 0xFFFF0000u);
  End();
  ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  // Calls BeginScene directly because Begin would clear as well. The viewport is not set again
  // either: the second quad relies on the one set before Present.
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  ScreenQuad(0, 0, 160, 120, 0.5f, 0xFF00FF00u);
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 80, 60), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(F, 159, 119), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(F, 161, 121), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 300, 200), {0, 0, 0}, 0));
}

TEST_F(GlRender, MultisampledTargetResolvesForReadBack) {
  // Starts from the device's current parameters so that the reset changes nothing but the sample
  // count and keeps the back buffer size Frame expects.
  D3DPRESENT_PARAMETERS Pp = Dev->PresentParameters();
  Pp.MultiSampleType = D3DMULTISAMPLE_TYPE(4);
  ASSERT_EQ(Dev->Reset(&Pp), S_OK);
  // Needed again, since a Direct3D reset puts the texture stage states back to their defaults.
  EngineStages();
  Begin(D3DCOLOR_XRGB(0, 0, 255));
  ScreenQuad(10, 10, 100, 100, 0.5f, 0xFFFF0000u);
  End();
  std::vector<uint32_t> F = Frame();
  // The three pixels lie away from the quad's edges, where samples are either all covered or all
  // free, so the resolved colours must be exact.
  EXPECT_EQ(At(F, 50, 50), 0xFFFF0000u);
  EXPECT_EQ(At(F, 5, 5), 0xFF0000FFu);
  EXPECT_EQ(At(F, 200, 200), 0xFF0000FFu);
}

TEST_F(GlRender, TextureOutlivesItsDevice) {
  IDirect3DTexture8 *T = MakeTexture(2, 2, D3DFMT_A8R8G8B8, {1, 2, 3, 4});
  Dev->SetTexture(0, T);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 8, 8, 0.5f, 0xFFFFFFFFu);
  End();
  Dev->Release();
  // Keeps TearDown from releasing the device a second time. Owned is cleared below for the same
  // reason, as this test releases the texture itself.
  Dev = nullptr;
  // The texture was still bound and had been drawn with. Once the device is gone it must have let
  // go of its GL name, or its later release would act on a name that no longer belongs to it.
  EXPECT_EQ(T->Handle, 0u);
  Owned.clear();
  T->Release();
}

TEST_F(GlRender, IndexedDrawsFromBuffersWithABaseVertex) {
  EngineStages();
  // Two quads in one vertex buffer; the index list names the second one's
  // corners from the base vertex 4.
  ScreenVertex V[8] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},     {10, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},
                       {0, 10, 0.5f, 1, 0xFFFF0000u, 0, 0},    {10, 10, 0.5f, 1, 0xFFFF0000u, 0, 0},
                       {100, 100, 0.5f, 1, 0xFF00FF00u, 0, 0}, {140, 100, 0.5f, 1, 0xFF00FF00u, 0, 0},
                       {100, 140, 0.5f, 1, 0xFF00FF00u, 0, 0}, {140, 140, 0.5f, 1, 0xFF00FF00u, 0, 0}};
  // Two triangles sharing the edge from corner 1 to corner 2, both clockwise: 0, 1, 2 and 2, 1, 3.
  const uint16_t I[6] = {0, 1, 2, 2, 1, 3};
  IDirect3DVertexBuffer8 *Vb = nullptr;
  IDirect3DIndexBuffer8 *Ib = nullptr;
  ASSERT_EQ(Dev->CreateVertexBuffer(sizeof V, D3DUSAGE_WRITEONLY, ScreenFvf, D3DPOOL_MANAGED, &Vb), S_OK);
  ASSERT_EQ(Dev->CreateIndexBuffer(sizeof I, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &Ib), S_OK);
  BYTE *P = nullptr;
  ASSERT_EQ(Vb->Lock(0, 0, &P, 0), S_OK);
  std::memcpy(P, V, sizeof V);
  Vb->Unlock();
  ASSERT_EQ(Ib->Lock(0, 0, &P, 0), S_OK);
  std::memcpy(P, I, sizeof I);
  Ib->Unlock();
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  Dev->SetVertexShader(ScreenFvf);
  Dev->SetStreamSource(0, Vb, sizeof(ScreenVertex));
  // The base of 4 is added to each index, so 0 to 3 name V[4] to V[7], the green quad from 100 to
  // 140. Without it the red quad would appear at the top left, where pixel (5, 5) must stay black.
  Dev->SetIndices(Ib, 4);
  ASSERT_EQ(Dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), S_OK);
  // The same quad from memory.
  const uint16_t J[4] = {0, 1, 2, 3};
  // Moves the quads in the array down by 100; the vertex buffer holds its own copy and is not
  // affected. The strip below uses corners 0 to 3, the red quad, now on rows 100 to 109. Red at
  // (5, 105) also shows that the base vertex 4 is not applied to draws from memory.
  for (ScreenVertex &W : V)
    W.Y += 100;
  ASSERT_EQ(
      Dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, 8, 2, J, D3DFMT_INDEX16, V, sizeof(ScreenVertex)),
      S_OK);
  End();
  // Unbinds both buffers before their last references are given back here.
  Dev->SetStreamSource(0, nullptr, 0);
  Dev->SetIndices(nullptr, 0);
  Vb->Release();
  Ib->Release();
  std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 5, 5), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 120, 120), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(F, 139, 139), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(F, 5, 105), {255, 0, 0}, 0));
}

TEST_F(GlRender, StagesReadTheCoordinateSetTheirIndexNames) {
  // Set 0 sits at (0.25, 0.25) on all four corners, the middle of the red cell, and set 1 at
  // (0.75, 0.25), the middle of the green one. The colour of the quad thus tells which set was
  // read.
  struct TwoSetVertex {
    float X, Y, Z, Rhw;
    D3DCOLOR Color;
    float U0, V0, U1, V1;
  };
  Dev->SetTexture(0, Atlas());
  Dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  for (DWORD Set : {0u, 1u}) {
    SCOPED_TRACE(::testing::Message() << "set " << Set);
    Dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, Set);
    TwoSetVertex Q[4];
    const float Xy[4][2] = {{0, 0}, {50, 0}, {0, 50}, {50, 50}};
    for (int K = 0; K < 4; ++K)
      Q[K] = {Xy[K][0], Xy[K][1], 0.5f, 1, 0xFFFFFFFFu, 0.25f, 0.25f, 0.75f, 0.25f};
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    Dev->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof(TwoSetVertex)), S_OK);
    End();
    EXPECT_TRUE(Near(At(Frame(), 25, 25), Set == 0 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}, 0));
  }
}

TEST_F(GlRender, WriteMaskAndWireframeLimitWhatIsDrawn) {
  EngineStages();
  Dev->SetRenderState(D3DRS_COLORWRITEENABLE, 1); // red only
  Begin(D3DCOLOR_XRGB(0, 0, 255));
  ScreenQuad(0, 0, 50, 50, 0.5f, 0xFFFFFFFFu);
  End();
  // The background is blue and the quad white. The mask lets through red alone, so red rises to
  // 255, green stays 0 and blue keeps the 255 of the clear, which the mask does not restrict.
  EXPECT_TRUE(Near(At(Frame(), 25, 25), {255, 0, 255}, 0));
  Dev->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  Dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(10, 10, 110, 110, 0.5f, 0xFFFFFFFFu);
  End();
  std::vector<uint32_t> F = Frame();
  // Inside the outline and off the shared diagonal, which runs along x + y = 120; this pixel has
  // the sum 100.
  EXPECT_TRUE(Near(At(F, 40, 60), {0, 0, 0}, 0));
  int Lit = 0;
  for (int X = 0; X < 120; ++X)
    Lit += RgbOf(At(F, X, 10)).R > 0;
  // The top edge on row 10 is about 100 pixels long. The lower limit leaves room for drivers that
  // treat the ends of lines differently.
  EXPECT_GT(Lit, 90);
}

TEST_F(GlRender, DeviceAndTexturesOutliveTheWindow) {
  IDirect3DTexture8 *T = MakeTexture(2, 2, D3DFMT_A8R8G8B8, {1, 2, 3, 4});
  Dev->SetTexture(0, T);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 8, 8, 0.5f, 0xFFFFFFFFu);
  End();
  // Takes the renderer away while device and texture are still alive, the reverse of the order in
  // TearDown. The device must then report no backend and the texture no GL name.
  Video->DestroyMainWindow();
  EXPECT_EQ(Dev->Backend(), nullptr);
  EXPECT_EQ(T->Handle, 0u);
  // From here on there is nothing to draw to, yet the calls must still succeed, so that code
  // holding a device need not know that the window has closed.
  ASSERT_EQ(Dev->BeginScene(), S_OK);
  ScreenQuad(0, 0, 8, 8, 0.5f, 0xFFFFFFFFu);
  End();
  EXPECT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(GlRender, RepeatedDrawTouchesNoGlState) {
  EngineStages();
  Dev->SetTexture(0, Atlas());
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  ScreenQuad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
  // Read after the first draw, so the state that draw had to set up is not counted against the
  // second. The second quad differs in its vertices alone and must leave the counter unchanged.
  uint64_t After1 = Gl->Stats().StateChanges;
  ScreenQuad(64, 0, 128, 64, 0.5f, 0xFFFFFFFFu);
  uint64_t After2 = Gl->Stats().StateChanges;
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  ScreenQuad(128, 0, 192, 64, 0.5f, 0xFFFFFFFFu);
  uint64_t After3 = Gl->Stats().StateChanges;
  End();
  EXPECT_EQ(After2, After1);
  // Turning blending on must raise the counter, which shows that the equality above does not come
  // from a counter that stands still.
  EXPECT_GT(After3, After2);
  // The second quad must still be drawn properly: column 100 is u = 36 / 64 = 0.56 and row 10 is v
  // = 0.16, the green cell.
  EXPECT_TRUE(Near(At(Frame(), 100, 10), {0, 255, 0}, 0));
}

} // namespace

// Screen-space draws that follow each other with one state go to GL as one
// draw; a draw of another kind in between sends what was collected first,
// so that everything lands in the order it was drawn.
TEST_F(GlRender, ScreenDrawsOfOneStateGoToGlAsOneDrawInTheirOrder) {
  EngineStages();
  Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  const D3DCOLOR Red = D3DCOLOR_ARGB(128, 255, 0, 0), Green = D3DCOLOR_ARGB(128, 0, 255, 0),
                 Blue = D3DCOLOR_ARGB(128, 0, 0, 255);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  const uint64_t Before = Gl->Stats().Draws;
  ScreenQuad(0, 0, 100, 50, 0.5f, Red);
  ScreenQuad(50, 0, 150, 50, 0.5f, Green);
  // An indexed list of the same state joins them.
  ScreenVertex L[4] = {{100, 0, 0.5f, 1, Blue, 0, 0},
                       {200, 0, 0.5f, 1, Blue, 0, 0},
                       {100, 50, 0.5f, 1, Blue, 0, 0},
                       {200, 50, 0.5f, 1, Blue, 0, 0}};
  const uint16_t I[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_EQ(Dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, I, D3DFMT_INDEX16, L, sizeof L[0]), S_OK);
  const uint64_t Collected = Gl->Stats().Draws;
  // A fan is drawn on its own, after the three quads and before the next.
  ScreenVertex Fan[4] = {{200, 0, 0.5f, 1, Green, 0, 0},
                         {260, 0, 0.5f, 1, Green, 0, 0},
                         {260, 50, 0.5f, 1, Green, 0, 0},
                         {200, 50, 0.5f, 1, Green, 0, 0}};
  ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Fan, sizeof Fan[0]), S_OK);
  ScreenQuad(230, 0, 300, 50, 0.5f, Red);
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_EQ(Collected, Before);
  EXPECT_EQ(Gl->Stats().Draws - Before, 3u);
  EXPECT_TRUE(Near(At(F, 25, 25), {128, 0, 0}, 2));
  EXPECT_TRUE(Near(At(F, 75, 25), {64, 128, 0}, 2));  // green over red
  EXPECT_TRUE(Near(At(F, 125, 25), {0, 64, 128}, 2)); // blue over green
  EXPECT_TRUE(Near(At(F, 175, 25), {0, 0, 128}, 2));
  EXPECT_TRUE(Near(At(F, 245, 25), {128, 64, 0}, 2)); // red over the fan's green
  EXPECT_TRUE(Near(At(F, 280, 25), {128, 0, 0}, 2));
  EXPECT_TRUE(Near(At(F, 25, 100), {0, 0, 0}, 0));
}

// Sprites of one batch that share a texture go to GL as one draw; another
// texture starts the next one, and each lands over what was drawn before.
TEST_F(GlRender, SpritesOfOneTextureGoToGlAsOneDraw) {
  IDirect3DTexture8 *Red = MakeTexture(2, 2, D3DFMT_A8R8G8B8, std::vector<uint32_t>(4, 0xFFFF0000u));
  IDirect3DTexture8 *Blue = MakeTexture(2, 2, D3DFMT_A8R8G8B8, std::vector<uint32_t>(4, 0xFF0000FFu));
  ID3DXSprite *Sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(Dev, &Sprite), S_OK);
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  // Uploads happen on first use: one frame first, so that the count below
  // holds draws alone.
  ASSERT_EQ(Sprite->Begin(), S_OK);
  Sprite->Draw(Red, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFFu);
  Sprite->Draw(Blue, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(Sprite->End(), S_OK);
  End();
  Frame();
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  const uint64_t Before = Gl->Stats().Draws;
  const D3DXVECTOR2 Big(10, 10); // 20 x 20 pixels
  ASSERT_EQ(Sprite->Begin(), S_OK);
  for (int I = 0; I < 10; ++I) {
    const D3DXVECTOR2 At(float(I * 20), 0);
    ASSERT_EQ(Sprite->Draw(Red, nullptr, &Big, nullptr, 0, &At, 0xFFFFFFFFu), S_OK);
  }
  // Half over the last red one: blue must land on top.
  const D3DXVECTOR2 Over(190, 0);
  ASSERT_EQ(Sprite->Draw(Blue, nullptr, &Big, nullptr, 0, &Over, 0xFFFFFFFFu), S_OK);
  ASSERT_EQ(Sprite->End(), S_OK);
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_EQ(Gl->Stats().Draws - Before, 2u);
  EXPECT_TRUE(Near(At(F, 10, 10), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 185, 10), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 195, 10), {0, 0, 255}, 0));
  EXPECT_TRUE(Near(At(F, 205, 10), {0, 0, 255}, 0));
  EXPECT_TRUE(Near(At(F, 215, 10), {0, 0, 0}, 0));
  Sprite->Release();
}

// Strips collected into one draw keep each triangle's winding and the
// vertex that colours it when flat shaded: the first one of each triangle.
TEST_F(GlRender, CollectedStripsKeepWindingAndFlatColours) {
  EngineStages();
  Dev->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  Dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  Dev->SetVertexShader(ScreenFvf);
  const D3DCOLOR Colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu};
  Begin(D3DCOLOR_XRGB(0, 0, 0));
  const uint64_t Before = Gl->Stats().Draws;
  // Two ladders of two cells, each cell two triangles, one strip each.
  for (float Left : {0.0f, 100.0f}) {
    ScreenVertex S[6];
    for (int K = 0; K < 6; ++K)
      S[K] = {Left + float(K % 2) * 50, float(K / 2) * 50, 0.5f, 1, Colours[K], 0, 0};
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, S, sizeof S[0]), S_OK);
  }
  End();
  std::vector<uint32_t> F = Frame();
  EXPECT_EQ(Gl->Stats().Draws - Before, 1u);
  for (int Left : {0, 100}) {
    SCOPED_TRACE(Left);
    EXPECT_TRUE(Near(At(F, Left + 10, 10), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(At(F, Left + 40, 40), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(At(F, Left + 10, 60), {0, 0, 255}, 0));
    EXPECT_TRUE(Near(At(F, Left + 40, 90), {255, 255, 255}, 0));
  }
}

// A frame of the window's size without multisampling goes straight into the
// window; what is read back is the same picture the offscreen target holds,
// and frames after a read-back stay in the target.
TEST_F(GlRender, FrameOfTheWindowsSizeGoesStraightIntoTheWindow) {
  EngineStages();
  Dev->SetTexture(0, Atlas());
  auto Scene = [&] {
    Begin(D3DCOLOR_XRGB(10, 20, 30));
    ScreenQuad(10, 10, 110, 90, 0.5f, 0xFFFFFFFFu);
    ScreenQuad(60, 40, 200, 200, 0.3f, 0x80FF8040u);
    End();
  };
  Gl->KeepFramesForReadBack(true);
  Scene();
  const std::vector<uint32_t> Target = Frame();
  ASSERT_FALSE(Gl->DrawsIntoWindow());
  EXPECT_TRUE(Near(At(Target, 20, 20), {255, 0, 0}, 0));

  // Read in the frame, and after its present: a window with a back buffer
  // no longer has it then, one without still shows it. A frame between,
  // unlike the scene, has the scene drawn whole (a frame like the one
  // before would be drawn over it in the target).
  auto Other = [&] {
    Begin(D3DCOLOR_XRGB(200, 0, 0));
    End();
  };
  for (bool AfterPresent : {false, true}) {
    SCOPED_TRACE(AfterPresent ? "after present" : "in the frame");
    Gl->KeepFramesForReadBack(false);
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    Other();
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    Scene();
    if (AfterPresent) {
      ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
      EXPECT_TRUE(Gl->DrawsIntoWindow());
      std::vector<uint32_t> P;
      UINT W = 0, H = 0;
      if (Gl->ReadBackBuffer(P, W, H)) {
        EXPECT_EQ(P, Target);
      }
    } else {
      EXPECT_EQ(Frame(), Target);
      EXPECT_TRUE(Gl->DrawsIntoWindow());
    }
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    Other();
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_FALSE(Gl->DrawsIntoWindow());
  }

  // Multisampling and a back buffer of another size keep the target.
  struct Case {
    const char *Name;
    UINT W, H, Samples;
  } Cases[] = {{"multisampled", Width, Height, 4}, {"smaller", Width / 2, Height / 2, 0}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    D3DPRESENT_PARAMETERS Pp = Dev->PresentParameters();
    Pp.BackBufferWidth = C.W;
    Pp.BackBufferHeight = C.H;
    Pp.MultiSampleType = D3DMULTISAMPLE_TYPE(C.Samples);
    ASSERT_EQ(Dev->Reset(&Pp), S_OK);
    Gl->KeepFramesForReadBack(false);
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    End();
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_FALSE(Gl->DrawsIntoWindow());
  }
}

// A picture that fills the whole target (a menu's background) is kept
// once it has come in two frames running, and the frames after copy it:
// pixel for pixel what drawing it gives, in the window and in the target.
class GlCover : public GlRender {
protected:
  void SetUp() override {
    GlRender::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EngineStages();
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }
  // A 64 x 48 picture of distinct pixels, stretched over the screen.
  IDirect3DTexture8 *Picture(uint32_t Seed) {
    std::vector<uint32_t> Px(64 * 48);
    for (size_t I = 0; I < Px.size(); ++I) Px[I] = 0xFF000000u | uint32_t((I + Seed) * 2654435761u >> 8);
    return MakeTexture(64, 48, D3DFMT_X8R8G8B8, Px);
  }
  // One frame over a clear of the given colour, read before its present.
  std::vector<uint32_t> FrameOf(D3DCOLOR Clear, bool Window, const std::function<void()> &Draw) {
    Gl->KeepFramesForReadBack(!Window);
    Begin(Clear);
    Draw();
    End();
    std::vector<uint32_t> F = Frame();
    EXPECT_EQ(Gl->DrawsIntoWindow(), Window);
    EXPECT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    return F;
  }
  void FullQuad(D3DCOLOR C) { ScreenQuad(-0.5f, -0.5f, Width - 0.5f, Height - 0.5f, 0, C); }
  uint64_t Copies() const { return Gl->Stats().CoversCopied; }
};

TEST_F(GlCover, APictureFillingTheTargetIsCopiedInTheFramesAfterItsSecond) {
  for (bool Window : {true, false}) {
    SCOPED_TRACE(Window ? "in the window" : "in the target");
    Dev->SetTexture(0, Picture(Window ? 1 : 2));
    auto Draw = [&] { FullQuad(0xFFFFFFFFu); };
    const uint64_t Before = Copies();
    const std::vector<uint32_t> First = FrameOf(D3DCOLOR_XRGB(255, 0, 0), Window, Draw);
    const std::vector<uint32_t> Second = FrameOf(D3DCOLOR_XRGB(255, 0, 0), Window, Draw);
    EXPECT_EQ(Copies(), Before);
    EXPECT_EQ(Second, First);
    for (int K = 1; K <= 2; ++K) {
      EXPECT_EQ(FrameOf(D3DCOLOR_XRGB(0, 0, 255), Window, Draw), First);
      EXPECT_EQ(Copies(), Before + uint64_t(K));
    }
  }
}

TEST_F(GlCover, WhatLeavesPixelsOfTheFrameOrChangesIsDrawnAnew) {
  const float W = float(Width), H = float(Height);
  IDirect3DTexture8 *Green = MakeTexture(2, 2, D3DFMT_X8R8G8B8, std::vector<uint32_t>(4, 0xFF00FF00u));
  // New pixels for the texture, all of one colour.
  auto Fill = [&](uint32_t Colour) {
    D3DLOCKED_RECT L;
    ASSERT_EQ(Green->LockRect(0, &L, nullptr, 0), S_OK);
    for (int I = 0; I < 2; ++I)
      std::fill_n(reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(L.pBits) + I * L.Pitch), 2, Colour);
    Green->UnlockRect(0);
  };
  auto Halves = [&](const float (*Corner)[2]) {
    ScreenVertex V[6];
    for (int I = 0; I < 6; ++I) V[I] = {Corner[I][0], Corner[I][1], 0, 1, 0xFFFFFFFFu, 0, 0};
    Dev->SetVertexShader(ScreenFvf);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, V, sizeof V[0]), S_OK);
  };
  IDirect3DTexture8 *Clear = MakeTexture(2, 2, D3DFMT_A8R8G8B8, std::vector<uint32_t>(4, 0x00FFFFFFu));
  D3DCOLOR Vertex = 0xFFFFFFFFu;
  float ZClear = 1.0f;
  struct Case {
    const char *Name;
    std::function<void()> Draw;
    std::function<void()> BeforeThird; // a change after the picture was kept
    Rgb Third;                         // the third frame's pixel at (Width - 1, Height / 2)
    int X = int(Width) - 1, Y = int(Height) / 2;
  } Cases[] = {
      {"one column short", [&] { ScreenQuad(-0.5f, -0.5f, W - 1.5f, H - 0.5f, 0, 0xFFFFFFFFu); }, {}, {0, 0, 255}},
      {"half transparent", [&] { FullQuad(0x80FFFFFFu); }, {}, {0, 128, 127}},
      // A depth test that fails, or an alpha test that drops every pixel,
      // shows the clear colour of the frame.
      {"depth tested",
       [&] {
         Dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, ZClear, 0);
         Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
         ScreenQuad(-0.5f, -0.5f, W - 0.5f, H - 0.5f, 0.5f, 0xFFFFFFFFu);
         Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
       },
       [&] { ZClear = 0.0f; },
       {0, 0, 255}},
      {"alpha tested",
       [&] {
         Dev->SetTexture(0, Clear);
         Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
         Dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
         Dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         Dev->SetRenderState(D3DRS_ALPHAREF, 0x80);
         FullQuad(0xFFFFFFFFu);
         Dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
         Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
       },
       {},
       {0, 0, 255}},
      // Two halves that do not share the diagonal leave a wedge open.
      {"halves that overlap",
       [&] {
         const float C[6][2] = {{-0.5f, -0.5f}, {W - 0.5f, -0.5f}, {-0.5f, H - 0.5f},
                                {-0.5f, -0.5f}, {W - 0.5f, -0.5f}, {W - 0.5f, H - 0.5f}};
         Halves(C);
       },
       {},
       {0, 0, 255},
       int(Width) / 2,
       int(Height) - 1},
      {"its texture changes",
       [&] { FullQuad(0xFFFFFFFFu); },
       [&] { Fill(0xFFFF00FFu); },
       {255, 0, 255}},
      {"its colour changes", [&] { FullQuad(Vertex); }, [&] { Vertex = 0xFF808080u; }, {0, 128, 0}},
  };
  for (Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Vertex = 0xFFFFFFFFu;
    ZClear = 1.0f;
    Dev->SetTexture(0, Green);
    Fill(0xFF00FF00u);
    const uint64_t Before = Copies();
    FrameOf(D3DCOLOR_XRGB(255, 0, 0), true, C.Draw);
    FrameOf(D3DCOLOR_XRGB(255, 0, 0), true, C.Draw);
    if (C.BeforeThird) C.BeforeThird();
    const std::vector<uint32_t> Third = FrameOf(D3DCOLOR_XRGB(0, 0, 255), true, C.Draw);
    EXPECT_EQ(Copies(), Before);
    EXPECT_TRUE(Near(At(Third, C.X, C.Y), C.Third, 2));
  }
}

// The rasteriser's thread count: the user's stands; without one, the
// program's choice, which never exceeds the cores nor two.
TEST(RasterizerThreads, TheUsersCountStandsElseTheProgramChooses) {
  const char *Old = std::getenv("LP_NUM_THREADS");
  const std::string Saved = Old ? Old : "";
  setenv("LP_NUM_THREADS", "7", 1);
  platform::GlRenderer::ChooseRasterizerThreads();
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
  unsetenv("LP_NUM_THREADS");
  platform::GlRenderer::ChooseRasterizerThreads();
  const int Cores = int(std::thread::hardware_concurrency());
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_EQ(std::getenv("LP_NUM_THREADS"), std::to_string(platform::GlRenderer::RasterizerThreadsFor(Cores)));
  for (int C : {1, 2, 4, 15, 64}) {
    const int T = platform::GlRenderer::RasterizerThreadsFor(C);
    EXPECT_GE(T, 0);
    EXPECT_LE(T, std::min(C, 2)) << C << " cores";
  }
  if (Old)
    setenv("LP_NUM_THREADS", Saved.c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
}

// A frame whose clears and draws differ from the frame before's in a small
// part of the target only is drawn over that frame, cut to the part: pixel
// for pixel what drawing it whole gives.
class GlPart : public GlRender {
protected:
  struct Scene {
    float Reel = 0;                 // where the small quad drawn first stands
    D3DCOLOR Counter = 0xFFFF8000u; // a screen quad's colour
    bool Extra = false;             // one more screen quad at the end
    float Back = 0;                 // the big quad behind, moved sideways
    bool PastTheEye = false;        // a quad reaching behind the eye, moved with the reel
    bool ClearWhole = true;         // the frame begins with a clear of the whole target
  };
  void SetUp() override {
    GlRender::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EngineStages();
    Dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    Dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    Dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    D3DXMATRIX I, Proj;
    D3DXMatrixIdentity(&I);
    D3DXMatrixPerspectiveFovLH(&Proj, D3DX_PI / 4, float(Width) / float(Height), 1.0f, 100.0f);
    Dev->SetTransform(D3DTS_WORLD, &I);
    Dev->SetTransform(D3DTS_VIEW, &I);
    Dev->SetTransform(D3DTS_PROJECTION, &Proj);
    std::vector<uint32_t> Px(32 * 32);
    for (size_t K = 0; K < Px.size(); ++K)
      Px[K] = 0xFF000000u | uint32_t((K + 7) * 2654435761u >> 8);
    Reel = MakeTexture(32, 32, D3DFMT_X8R8G8B8, Px);
    std::reverse(Px.begin(), Px.end());
    Back = MakeTexture(32, 32, D3DFMT_X8R8G8B8, Px);
    Gl->KeepFramesForReadBack(true);
  }
  void Quad3D(float X0, float Y0, float X1, float Y1, float Z0, float Z1) {
    TexVertex Q[4] = {{X0, Y1, Z0, 0, 0, -1, 0, 0},
                      {X1, Y1, Z1, 0, 0, -1, 1, 0},
                      {X0, Y0, Z0, 0, 0, -1, 0, 1},
                      {X1, Y0, Z1, 0, 0, -1, 1, 1}};
    Dev->SetVertexShader(TexFvf);
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof Q[0]), S_OK);
  }
  void Draw(const Scene &S) {
    if (S.ClearWhole) {
      Begin(D3DCOLOR_XRGB(20, 30, 40));
    } else {
      D3DVIEWPORT8 Left, All;
      Dev->GetViewport(&All);
      Left = All;
      Left.Width = Width / 2;
      Dev->SetViewport(&Left);
      ASSERT_EQ(
          Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(20, 30, 40), 1.0f, 0),
          S_OK);
      Dev->SetViewport(&All);
      ASSERT_EQ(Dev->BeginScene(), S_OK);
    }
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    Dev->SetTexture(0, Reel);
    Quad3D(-2 + S.Reel, -0.5f, -1 + S.Reel, 0.5f, 5, 5);
    if (S.PastTheEye) Quad3D(1 + S.Reel, -3, 2 + S.Reel, -2, -2, 20);
    Dev->SetTexture(0, Back);
    Quad3D(-5 + S.Back, -4, 5 + S.Back, 4, 10, 10);
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Dev->SetTexture(0, nullptr);
    ScreenQuad(200, 20, 260, 44, 0, (S.Counter & 0x00FFFFFFu) | 0x80000000u);
    if (S.Extra) ScreenQuad(20, 200, 40, 220, 0, 0xFF00FFFFu);
    End();
  }
  // A frame drawn and presented, read from the target after its present.
  std::vector<uint32_t> Shown(const Scene &S) {
    Draw(S);
    EXPECT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    return Frame();
  }
  uint64_t InPart() const { return Gl->Stats().FramesInPart; }
  uint64_t Copies() const { return Gl->Stats().CoversCopied; }
  // A frame unlike any scene: the next is drawn whole.
  void Unlike() {
    Begin(D3DCOLOR_XRGB(200, 0, 0));
    End();
    EXPECT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  }
  // New pixels for the reel's texture.
  void Repaint(uint32_t Colour) {
    D3DLOCKED_RECT L;
    ASSERT_EQ(Reel->LockRect(0, &L, nullptr, 0), S_OK);
    for (int Y = 0; Y < 32; ++Y)
      std::fill_n(reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(L.pBits) + Y * L.Pitch), 32, Colour);
    Reel->UnlockRect(0);
  }
  IDirect3DTexture8 *Reel = nullptr, *Back = nullptr;
};

TEST_F(GlPart, AFrameLikeTheOneBeforeIsDrawnOnlyWhereItDiffers) {
  struct Case {
    const char *Name;
    Scene Before, After;
    bool InPart;
    std::function<void()> Between; // after the frame before is shown
  } Cases[] = {
      {"the reel turns", {}, {0.3f}, true, {}},
      {"nothing changes", {}, {}, true, {}},
      {"a counter changes", {}, {0, 0xFF0080FFu}, true, {}},
      {"a draw comes at the end", {}, {0, 0xFFFF8000u, true}, true, {}},
      {"a draw goes at the end", {0, 0xFFFF8000u, true}, {}, true, {}},
      // The device sends a changed texture with the first draw that uses
      // it, when the frame has begun: what came before is drawn at once.
      {"a texture's pixels change", {}, {}, false, [&] { Repaint(0xFF40C040u); }},
      {"most of the target changes", {}, {0, 0xFFFF8000u, false, 0.7f}, false, {}},
      {"a changed draw reaches behind the eye",
       {0, 0xFFFF8000u, false, 0, true},
       {0.3f, 0xFFFF8000u, false, 0, true},
       false,
       {}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Unlike();
    Shown(C.Before);
    if (C.Between) C.Between();
    const uint64_t Before = InPart();
    const std::vector<uint32_t> Part = Shown(C.After);
    EXPECT_EQ(InPart() - Before, C.InPart ? 1u : 0u);
    Unlike();
    const uint64_t BeforeWhole = InPart();
    const std::vector<uint32_t> Whole = Shown(C.After);
    EXPECT_EQ(InPart(), BeforeWhole);
    ASSERT_EQ(Part.size(), Whole.size());
    size_t Differ = 0;
    for (size_t K = 0; K < Part.size(); ++K)
      Differ += Part[K] != Whole[K];
    EXPECT_EQ(Differ, 0u);
    if (C.Between) Repaint(0xFFFFFFFFu);
  }
}

// What the frame before left matters where a frame does not clear all of
// the target first: such a frame is always drawn whole.
TEST_F(GlPart, AFrameThatDoesNotClearTheWholeTargetIsDrawnWhole) {
  Scene S;
  S.ClearWhole = false;
  Unlike();
  Shown(S);
  const uint64_t Before = InPart();
  const std::vector<uint32_t> Second = Shown(S);
  EXPECT_EQ(InPart(), Before);
  // The right half, beside the big quad, keeps the unlike frame's red.
  EXPECT_TRUE(Near(At(Second, 315, 120), {200, 0, 0}, 0));
}

// In the window, the first frame like the one before goes to the target
// whole, and the frames after are drawn over it there.
TEST_F(GlPart, FramesLikeTheOneBeforeLeaveTheWindowForTheTarget) {
  Gl->KeepFramesForReadBack(false);
  const uint64_t Before = InPart();
  for (int K = 0; K < 3; ++K) {
    Draw(Scene{0.1f * float(K)});
    ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Gl->DrawsIntoWindow(), K == 0) << K;
  }
  EXPECT_EQ(InPart() - Before, 1u);
  const std::vector<uint32_t> Part = Frame();
  Unlike();
  EXPECT_EQ(Shown(Scene{0.2f}), Part);
}

// A picture filling the target is kept only from a frame drawn whole: a
// frame drawn in part has only a part of it.
TEST_F(GlPart, APictureKeptForLaterFramesComesFromAFrameDrawnWhole) {
  auto Menu = [&](D3DCOLOR Counter, D3DCOLOR Big) {
    Begin(D3DCOLOR_XRGB(0, 0, 0));
    Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    Dev->SetTexture(0, Back);
    ScreenQuad(-0.5f, -0.5f, Width - 0.5f, Height - 0.5f, 0, 0xFFFFFFFFu);
    Dev->SetTexture(0, nullptr);
    ScreenQuad(200, 20, 260, 44, 0, Counter);
    if (Big) ScreenQuad(0, 0, Width * 0.75f, Height * 0.75f, 0, Big);
    End();
    EXPECT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    return Frame();
  };
  const uint64_t Before = InPart();
  const std::vector<uint32_t> First = Menu(0xFF000000u, 0);
  for (int K = 1; K < 4; ++K)
    Menu(0xFF000000u | uint32_t(K * 40), 0);
  EXPECT_EQ(InPart() - Before, 3u);
  // A big quad changes most of the frame: it is drawn whole, the second
  // time with the picture copied.
  std::vector<uint32_t> Later[2];
  for (int K = 0; K < 2; ++K)
    Later[K] = Menu(0xFFFF0000u, K ? 0x80FFFFFFu : 0x8000FF00u);
  EXPECT_EQ(InPart() - Before, 3u);
  EXPECT_GE(Copies(), 1u);
  // Below the big quad, the picture as the first frame drew it.
  const size_t Below = size_t(Height) * 3 / 4 + 4;
  for (const auto &F : Later)
    EXPECT_TRUE(std::equal(F.begin() + Below * Width, F.end(), First.begin() + Below * Width));
}

// A frame too big for the log is drawn as it comes: what the log kept goes
// first, in its order, and nothing is lost.
TEST_F(GlPart, AFrameTooBigToKeepIsDrawnAsItComes) {
  Begin(D3DCOLOR_XRGB(20, 30, 40));
  Dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  Dev->SetTexture(0, nullptr);
  ScreenQuad(10, 10, 30, 30, 0, 0xFFFF0000u);
  // Strips of one point each, which cover no pixel, past the log's limit.
  std::vector<ScreenVertex> Strip(65535, ScreenVertex{100, 100, 0, 1, 0xFFFFFFFFu, 0, 0});
  const size_t Strips = platform::FrameLog::MaxBytes / (Strip.size() * sizeof Strip[0]) + 2;
  Dev->SetVertexShader(ScreenFvf);
  for (size_t K = 0; K < Strips; ++K)
    ASSERT_EQ(Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, UINT(Strip.size() - 2), Strip.data(), sizeof Strip[0]),
              S_OK);
  ScreenQuad(40, 10, 60, 30, 0, 0xFF00FF00u);
  End();
  ASSERT_EQ(Dev->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
  const std::vector<uint32_t> F = Frame();
  EXPECT_TRUE(Near(At(F, 5, 5), {20, 30, 40}, 0));
  EXPECT_TRUE(Near(At(F, 20, 20), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(F, 50, 20), {0, 255, 0}, 0));
}
