// links: shell platform_sdl platform_null platform
// The OpenGL renderer on the offscreen driver: a frame of screen quads with
// a texture (sprites, text), and a lit, textured indexed mesh with a texture
// cell and a sphere map (a machine part), each with the GL state changes
// per frame reported; and a full frame of each demo machine at 1024 x 768
// (play state, reels turning) with its cost in units of one full-screen
// textured quad frame (FullScreenQuad); in the same units a menu frame of
// the main page (its lines, the hint of the line under the mouse, the
// cursor: MenuFrame) and of the machine page with its live preview
// (MachinePageFrame). Frames of the window's size go straight into the
// window, as in the program, unless they are drawn over the frame before
// where they differ from it; ZK_BENCH_KEEP_TARGET=1 keeps them in the
// offscreen target and blits them, for a comparison. The frames count
// their draws, GL state changes, texture uploads, the pictures filling
// the screen that were copied from an earlier frame instead of drawn, and
// the frames drawn only where they differ from the one before.
// bench/NOTES.md holds the figures.
#include <time.h>
#include <unistd.h>
#include "../tests/rendering/machine_scene.h"
#include "../tests/rendering/menu_globals.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "shell/core/u_CheckSystem.h"
#include "platform/d3d/d3d8.h"
#include "platform/d3dx/d3dx8math.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

// Two fixtures, Setup and EngineSetup, bring up a device and a texture in their constructors and
// take them down in their destructors. Ok turns true only as the last constructor step, so each
// benchmark tests it and skips before using the device. ScreenQuads and LitMesh fix their states
// once, then divide the growth of the renderer's change counter by the iterations. MachineFrame
// divides its process time per frame by that of a quad frame drawn on the same device.
struct Setup {
  platform::SdlVideo Video;
  IDirect3D8 *D3D = nullptr;
  IDirect3DDevice8 *Dev = nullptr;
  IDirect3DTexture8 *Tex = nullptr;
  bool Ok = false;
  Setup() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ZK_FRAME_PACING", "off", 0); // measured unpaced
    // A failed step returns with Ok still false, and the pointers not yet filled stay null for the
    // destructor.
    if (!Video.Init() || !Video.CreateMainWindow("bench", 0, 0, 800, 600, false)) return;
    platform::SetVideoBackend(&Video);
    D3D = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS Pp;
    Pp.Windowed = 1;
    Pp.BackBufferWidth = 800;
    Pp.BackBufferHeight = 600;
    Pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    Pp.EnableAutoDepthStencil = 1;
    Pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    if (!D3D || D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Pp, &Dev) != S_OK) return;
    Dev->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Tex);
    D3DLOCKED_RECT L;
    Tex->LockRect(0, &L, nullptr, 0);
    auto *P = static_cast<uint32_t *>(L.pBits);
    // The product wraps at 32 bits and its top 24 bits become the colour under full alpha, giving
    // a noisy picture: I = 1 gives 0x9E3779B1, stored as 0xFF9E3779. Rows are written as one run,
    // which relies on a pitch of 1024 bytes.
    for (int I = 0; I < 256 * 256; ++I)
      P[I] = 0xFF000000u | uint32_t(I * 2654435761u >> 8);
    Tex->UnlockRect(0);
    Ok = true;
  }
  // Also runs after a half-finished constructor, hence the null tests. The back end pointer is
  // cleared here because Video, a member, is destroyed right after this body.
  ~Setup() {
    if (Tex) Tex->Release();
    if (Dev) Dev->Release();
    if (D3D) D3D->Release();
    platform::SetVideoBackend(nullptr);
  }
  // A running total, so callers subtract an earlier reading. The cast relies on the device having
  // been created on the SdlVideo back end.
  uint64_t Changes() const {
    return static_cast<platform::GlRenderer *>(Dev->Backend())->Stats().StateChanges;
  }
};

// The field order must match the XYZRHW, DIFFUSE, TEX1 format set in ScreenQuads: 28 bytes, with
// positions already in pixels.
struct ScreenVertex {
  float X, Y, Z, Rhw;
  D3DCOLOR Color;
  float U, V;
};

void ScreenQuads(benchmark::State &State) {
  Setup S;
  if (!S.Ok) {
    State.SkipWithError("no OpenGL context on the offscreen driver");
    return;
  }
  const int Count = int(State.range(0));
  S.Dev->SetTexture(0, S.Tex);
  S.Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  S.Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  S.Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  S.Dev->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  uint64_t Before = S.Changes();
  for (auto _ : State) {
    S.Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    S.Dev->BeginScene();
    for (int I = 0; I < Count; ++I) {
      // Quads of 16 pixels on a 20 pixel grid, 40 to a row, so they don't overlap: I = 999 lands
      // at X = 780, Y = 480. From 1200 on they start again at the top.
      float X = float(I % 40) * 20, Y = float(I / 40 % 30) * 20;
      ScreenVertex Q[4] = {{X, Y, 0, 1, 0x80FFFFFFu, 0, 0},
                           {X + 16, Y, 0, 1, 0x80FFFFFFu, 0.1f, 0},
                           {X, Y + 16, 0, 1, 0x80FFFFFFu, 0, 0.1f},
                           {X + 16, Y + 16, 0, 1, 0x80FFFFFFu, 0.1f, 0.1f}};
      S.Dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Q, sizeof Q[0]);
    }
    S.Dev->EndScene();
    S.Dev->Present(nullptr, nullptr, nullptr, nullptr);
  }
  State.counters["state changes per frame"] = double(S.Changes() - Before) / double(State.iterations());
  State.SetItemsProcessed(int64_t(State.iterations()) * Count);
}
BENCHMARK(ScreenQuads)->Arg(1000);

struct ModelVertex {
  float X, Y, Z, Nx, Ny, Nz, U, V;
};

void LitMesh(benchmark::State &State) {
  Setup S;
  if (!S.Ok) {
    State.SkipWithError("no OpenGL context on the offscreen driver");
    return;
  }
  // A grid of N x N cells on a bulge, drawn as one indexed list.
  const int N = int(State.range(0));
  // N = 40 gives 41 x 41 = 1681 vertices and 3200 triangles. Indices have 16 bits, so N may be at
  // most 255.
  std::vector<ModelVertex> V;
  std::vector<uint16_t> I;
  for (int Y = 0; Y <= N; ++Y)
    for (int X = 0; X <= N; ++X) {
      float Fx = float(X) / N * 2 - 1, Fy = float(Y) / N * 2 - 1;
      // Depth runs from 0 in the middle to 0.4 at the corners, so the middle is nearest to the eye
      // at z = -3. The normals lean outwards and are not of unit length.
      V.push_back({Fx, Fy, 0.2f * (Fx * Fx + Fy * Fy), Fx * 0.3f, Fy * 0.3f, -1, float(X) / N, float(Y) / N});
    }
  for (int Y = 0; Y < N; ++Y)
    for (int X = 0; X < N; ++X) {
      // A and B are neighbours in one row, C and D the ones above them in the next. For N = 40, X
      // = 0, Y = 1 they are 41, 42, 82 and 83.
      uint16_t A = uint16_t(Y * (N + 1) + X), B = uint16_t(A + 1), C = uint16_t(A + N + 1),
               D = uint16_t(C + 1);
      // Both triangles run clockwise as seen from the eye; keep this order, since culling goes by
      // it.
      I.insert(I.end(), {C, D, A, A, D, B});
    }
  D3DXMATRIX View, Proj, Cell;
  D3DXVECTOR3 Eye(0, 0, -3), At(0, 0, 0), Up(0, 1, 0);
  D3DXMatrixLookAtLH(&View, &Eye, &At, &Up);
  D3DXMatrixPerspectiveFovLH(&Proj, D3DX_PI / 4, 4.0f / 3.0f, 0.5f, 50.0f);
  S.Dev->SetTransform(D3DTS_VIEW, &View);
  S.Dev->SetTransform(D3DTS_PROJECTION, &Proj);
  D3DLIGHT8 L;
  L.Diffuse = {1, 1, 1, 0};
  L.Ambient = {0.5f, 0.5f, 0.5f, 0};
  L.Direction = {0.05f, -0.8f, 0.6f};
  L.Attenuation0 = 1;
  S.Dev->SetLight(0, &L);
  S.Dev->LightEnable(0, TRUE);
  D3DMATERIAL8 M;
  M.Diffuse = M.Ambient = {1, 1, 1, 1};
  S.Dev->SetMaterial(&M);
  S.Dev->SetTexture(0, S.Tex);
  S.Dev->SetTexture(1, S.Tex);
  D3DXMatrixIdentity(&Cell);
  // Without this flag the cell matrix set for each part would not reach the texture coordinates.
  S.Dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  S.Dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  // Stage 1 takes its coordinates from the normal in camera space, so the vertices need only one
  // texture pair and the sphere map shifts as a part turns.
  S.Dev->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  S.Dev->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  S.Dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  uint64_t Before = S.Changes();
  int Frame = 0;
  for (auto _ : State) {
    S.Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    S.Dev->BeginScene();
    // Ten parts, each with its own world matrix and texture cell.
    for (int P = 0; P < 10; ++P) {
      D3DXMATRIX World;
      D3DXMatrixRotationY(&World, 0.01f * float(Frame + P));
      S.Dev->SetTransform(D3DTS_WORLD, &World);
      Cell._11 = Cell._22 = 0.25f;
      // Two-component coordinates are moved by the third matrix row, not the fourth. P = 6 gives
      // 0.5 and 0.25, so that part shows u from 0.5 to 0.75 and v from 0.25 to 0.5.
      Cell._31 = 0.25f * float(P % 4);
      Cell._32 = 0.25f * float(P / 4);
      S.Dev->SetTransform(D3DTS_TEXTURE0, &Cell);
      S.Dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(V.size()), UINT(I.size() / 3), I.data(),
                                    D3DFMT_INDEX16, V.data(), sizeof(ModelVertex));
    }
    S.Dev->EndScene();
    S.Dev->Present(nullptr, nullptr, nullptr, nullptr);
    ++Frame;
  }
  State.counters["state changes per frame"] = double(S.Changes() - Before) / double(State.iterations());
  State.SetItemsProcessed(int64_t(State.iterations()) * 10 * int64_t(I.size() / 3));
}
BENCHMARK(LitMesh)->Arg(40);

// An engine with its device at 1024 x 768 on the offscreen driver.
struct EngineSetup {
  platform::SdlVideo Video;
  TQVEngine *E = nullptr;
  IDirect3DTexture8 *Tex = nullptr;
  TScreenVertex Quad[4] = {};
  bool QuadShade = false;
  bool Ok = false;
  EngineSetup() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Frames as fast as they are drawn, not one per display refresh.
    setenv("ZK_FRAME_PACING", "off", 1);
    if (!Video.Init()) return;
    E = machinescene::StartEngine(Video, 1024, 768);
    if (!E) return;
    const char *Keep = std::getenv("ZK_BENCH_KEEP_TARGET");
    static_cast<platform::GlRenderer *>(E->Device->Backend())->KeepFramesForReadBack(Keep && *Keep == '1');
    E->Device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Tex);
    D3DLOCKED_RECT L;
    Tex->LockRect(0, &L, nullptr, 0);
    auto *P = static_cast<uint32_t *>(L.pBits);
    for (int I = 0; I < 256 * 256; ++I) P[I] = 0xFF000000u | uint32_t(I * 2654435761u >> 8);
    Tex->UnlockRect(0);
    const float W = 1024, H = 768;
    const float Corners[4][4] = {{0, 0, 0, 0}, {W, 0, 1, 0}, {0, H, 0, 1}, {W, H, 1, 1}};
    for (int I = 0; I < 4; ++I) {
      Quad[I].X = Corners[I][0] - 0.5f;
      Quad[I].Y = Corners[I][1] - 0.5f;
      Quad[I].Z = 0;
      Quad[I].Rhw = 1;
      Quad[I].Color = 0xFFFFFFFFu;
      Quad[I].Tu = Corners[I][2];
      Quad[I].Tv = Corners[I][3];
    }
    Ok = true;
  }
  ~EngineSetup() {
    if (Tex) Tex->Release();
    machinescene::StopEngine(E);
  }
  // One frame of one full-screen textured quad, drawn: its colour moves
  // by one step every frame, so that the renderer never copies it as a
  // picture kept from the frame before.
  void QuadFrame() {
    IDirect3DDevice8 *D = E->Device;
    QuadShade = !QuadShade;
    for (auto &V : Quad) V.Color = QuadShade ? 0xFFFFFFFFu : 0xFFFEFEFEu;
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    D->BeginScene();
    D->SetRenderState(D3DRS_LIGHTING, FALSE);
    D->SetRenderState(D3DRS_ZENABLE, FALSE);
    D->SetTexture(0, Tex);
    D->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    D->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, Quad, sizeof Quad[0]);
    D->SetRenderState(D3DRS_ZENABLE, TRUE);
    D->SetTexture(0, nullptr);
    D->EndScene();
    D->Present(nullptr, nullptr, nullptr, nullptr);
  }
  // The processor time of the whole process (the GL driver's rasteriser
  // threads included), in seconds: unlike the wall clock, it does not
  // grow when other work shares the machine.
  static double ProcessSeconds() {
    timespec T;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
  }
  // Frames of DrawOne (drawn and presented), with their processor time per
  // frame in quad-frame units and the draws per frame the device took and
  // the GL renderer sent on.
  template <typename F> void MeasureFrames(benchmark::State &State, F DrawOne) {
    auto *Gl = static_cast<platform::GlRenderer *>(E->Device->Backend());
    const uint64_t Draws = Gl->Stats().Draws, Changes = Gl->Stats().StateChanges, Uploads = Gl->Stats().Uploads,
                   Copied = Gl->Stats().CoversCopied, InPart = Gl->Stats().FramesInPart;
    const int DeviceDraws = E->Device->DrawCount;
    const double T0 = ProcessSeconds();
    for (auto _ : State) DrawOne();
    const double N = double(State.iterations()), Frame = (ProcessSeconds() - T0) / N;
    State.counters["GL draws"] = double(Gl->Stats().Draws - Draws) / N;
    State.counters["state changes"] = double(Gl->Stats().StateChanges - Changes) / N;
    State.counters["uploads"] = double(Gl->Stats().Uploads - Uploads) / N;
    State.counters["pictures copied"] = double(Gl->Stats().CoversCopied - Copied) / N;
    State.counters["frames in part"] = double(Gl->Stats().FramesInPart - InPart) / N;
    State.counters["device draws"] = double(E->Device->DrawCount - DeviceDraws) / N;
    const double Unit = QuadSeconds(200);
    State.counters["units"] = Unit > 0 ? Frame / Unit : 0;
    State.counters["unit ms"] = Unit * 1000;
    State.counters["frame ms"] = Frame * 1000;
  }
  // Process seconds per quad frame over Frames frames.
  double QuadSeconds(int Frames) {
    QuadFrame();
    const double T0 = ProcessSeconds();
    for (int I = 0; I < Frames; ++I) QuadFrame();
    return (ProcessSeconds() - T0) / Frames;
  }
};

void FullScreenQuad(benchmark::State &State) {
  EngineSetup S;
  if (!S.Ok) {
    State.SkipWithError("no OpenGL context on the offscreen driver");
    return;
  }
  for (auto _ : State) S.QuadFrame();
}
BENCHMARK(FullScreenQuad)->Unit(benchmark::kMillisecond);

void MachineFrame(benchmark::State &State, const std::string &Entry) {
  EngineSetup S;
  if (!S.Ok) {
    State.SkipWithError("no OpenGL context on the offscreen driver");
    return;
  }
  machinescene::TMachineScene Scene;
  std::string Error;
  if (!Scene.Load(Entry, Error)) {
    State.SkipWithError(Error.c_str());
    return;
  }
  Scene.Prepare(machinescene::TMoment::Turning);
  Scene.DrawFrame(16);
  S.MeasureFrames(State, [&] {
    Scene.DrawFrame(16);
    S.E->Device->Present(nullptr, nullptr, nullptr, nullptr);
  });
}

// The program's menus as the stepped loading leaves them, from the data
// folder, at the engine's size: lists, visual defaults, cursor, game
// defaults, settings and font 0, the disc machine chosen for the preview.
class MenuScene : private menuscene::TMenuGlobals {
public:
  bool Load(std::string &Error) {
    if (!Install(Error)) return false;
    ScaleX = float(Engine->Width) / 800.0f;
    ScaleY = float(Engine->Height) / 600.0f;
    TextScaleX = float(FontSizePercent) * ScaleX / 100.0f;
    TextScaleY = float(FontSizePercent) * ScaleY / 100.0f;
    if (!M.LoadFont(0)) {
      Error = "no menu font";
      return false;
    }
    if (Camera) Camera->SetProjection(Camera->Fov, float(Engine->Width) / float(Engine->Height), 30.0f, 1700.0f);
    GameState = GameStateMenus;
    MachineIndex = 2; // the disc machine
    Game.SwitchMachine();
    return true;
  }
  // Page Page built as a click on the main page builds it, its picture in
  // place, the mouse on line Line.
  void Show(uint8_t Page, uint8_t Line) {
    RandSeed = 4242;
    PreviousMenuPage = PageMain;
    MenuPage = Page;
    HoveredLine = 1;
    for (TLine &L : MenuLines)
      L.Hovered = false;
    Pages.BuildPage(true);
    Fx.FinishTransition();
    TransitionKind = 0;
    Mouse.X = MenuLines[Line].X + MenuLines[Line].Width / 2;
    Mouse.Y = MenuLines[Line].Y + MenuLines[Line].Height / 2;
    FrameTick = 300000;
  }
  // One menu frame of 16 ms, presented.
  void Frame() {
    FrameTick += 16;
    Engine->FrameTime = 0.016f;
    IDirect3DDevice8 *D = Engine->Device;
    D->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    D->BeginScene();
    M.FrameMenu();
    D->EndScene();
    D->Present(nullptr, nullptr, nullptr, nullptr);
  }
};

// Menu frames of Page with the mouse on Line, in quad-frame units.
void PageFrame(benchmark::State &State, uint8_t Page, uint8_t Line) {
  EngineSetup S;
  if (!S.Ok) {
    State.SkipWithError("no OpenGL context on the offscreen driver");
    return;
  }
  MenuScene Scene;
  std::string Error;
  if (!Scene.Load(Error)) {
    State.SkipWithError(Error.c_str());
    return;
  }
  Scene.Show(Page, Line);
  for (int I = 0; I < 10; ++I) Scene.Frame(); // the hovered line and the hint fade in
  S.MeasureFrames(State, [&] { Scene.Frame(); });
}

void MenuFrame(benchmark::State &State) { PageFrame(State, PageMain, 2); }
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond);

void MachinePageFrame(benchmark::State &State) { PageFrame(State, PageMachine, 3); }
BENCHMARK(MachinePageFrame)->Unit(benchmark::kMillisecond);

const int MachineFramesRegistered = [] {
  // Runs during static initialisation, before main starts the benchmarks. The last four characters
  // of the entry, its extension, are left out of the name.
  for (const std::string &Entry : machinescene::DemoMachines())
    benchmark::RegisterBenchmark(("MachineFrame/" + Entry.substr(0, Entry.size() - 4)).c_str(), MachineFrame, Entry)
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

} // namespace
