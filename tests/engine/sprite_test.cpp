// The sprite engine's parameters (through a recording sprite), and the
// platform sprite's quads and states (through a device whose back end
// keeps what it is asked to draw).
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "engine/u_surface.h"
#include "platform/d3dx/d3dx8core.h"
#include "platform/video.h"

namespace {

// ------------------------------------------------------------ parameters

struct DrawCall {
  IDirect3DTexture8 *Texture;
  // The optional arguments arrive as pointers that may be null. These flags keep that fact, since
  // a zero value alone could not tell a missing argument from a given one.
  bool HasRect, HasScale, HasCenter, HasTranslation;
  RECT Rect;
  D3DXVECTOR2 Scale, Center, Translation;
  float Rotation;
  D3DCOLOR Color;
};

// Takes the place of the D3DX sprite and draws nothing: it notes each call and reports success, so
// a test sees exactly which arguments the sprite engine worked out.
class RecordingSprite : public ID3DXSprite {
public:
  std::vector<DrawCall> Calls;
  int Begins = 0, Ends = 0, Lost = 0, Resets = 0;
  HRESULT GetDevice(IDirect3DDevice8 **) override { return E_NOTIMPL; }
  HRESULT Begin() override {
    ++Begins;
    return S_OK;
  }
  HRESULT End() override {
    ++Ends;
    return S_OK;
  }
  HRESULT OnLostDevice() override {
    ++Lost;
    return S_OK;
  }
  HRESULT OnResetDevice() override {
    ++Resets;
    return S_OK;
  }
  HRESULT Draw(IDirect3DTexture8 *T, const RECT *R, const D3DXVECTOR2 *S, const D3DXVECTOR2 *C, float Rot,
               const D3DXVECTOR2 *Tr, D3DCOLOR Col) override {
    // Zeroed first, so an argument that was not passed reads as 0. The values are copied because
    // the pointers may refer to the caller's locals.
    DrawCall D{};
    D.Texture = T;
    D.HasRect = R != nullptr, D.HasScale = S != nullptr, D.HasCenter = C != nullptr, D.HasTranslation = Tr != nullptr;
    if (R) D.Rect = *R;
    if (S) D.Scale = *S;
    if (C) D.Center = *C;
    if (Tr) D.Translation = *Tr;
    D.Rotation = Rot;
    D.Color = Col;
    Calls.push_back(D);
    return S_OK;
  }
};

class SpriteParameters : public ::testing::Test {
protected:
  void SetUp() override {
    Rec = new RecordingSprite();
    Engine.Sprite = Rec;
    // Only the address counts: the recorder stores it and never looks behind it. The width and
    // height set next are the divisors for relative scales.
    Tex.Texture = reinterpret_cast<IDirect3DTexture8 *>(&Dummy);
    Tex.Width = 256;
    Tex.Height = 128;
  }
  void TearDown() override {
    // Cleared before the release so that the engine is not left holding a pointer to a freed
    // sprite.
    Engine.Sprite = nullptr;
    Rec->Release();
  }
  // Expects exactly one recorded call. With none it returns an empty one, as back() on an empty
  // vector is undefined. The reference points into Calls, so clearing the list ends its use.
  const DrawCall &Only() {
    EXPECT_EQ(Rec->Calls.size(), 1u);
    static DrawCall None{};
    return Rec->Calls.empty() ? None : Rec->Calls.back();
  }
  TQVSpriteEngine Engine;
  RecordingSprite *Rec = nullptr;
  TQVTexture Tex;
  int Dummy = 0;
};

RECT Rect(LONG L, LONG T, LONG R, LONG B) {
  RECT X;
  X.left = L, X.top = T, X.right = R, X.bottom = B;
  return X;
}

TEST_F(SpriteParameters, DrawPassesOnlyTextureTranslationAndColour) {
  Engine.Draw(12, 34, Tex, 0x80FF0000u);
  const DrawCall &D = Only();
  EXPECT_EQ(D.Texture, Tex.Texture);
  EXPECT_FALSE(D.HasRect);
  EXPECT_FALSE(D.HasScale);
  EXPECT_FALSE(D.HasCenter);
  EXPECT_EQ(D.Rotation, 0.0f);
  ASSERT_TRUE(D.HasTranslation);
  EXPECT_EQ(D.Translation.x, 12.0f);
  EXPECT_EQ(D.Translation.y, 34.0f);
  EXPECT_EQ(D.Color, 0x80FF0000u);
}

TEST_F(SpriteParameters, ScaleOfEachRoutine) {
  // A relative scale is the wanted size over the source size: 800 / 256 = 3.125 and 600 / 128 =
  // 4.6875 for the whole texture. An absolute scale is passed on as given.
  struct Case {
    const char *Name;
    // Lambdas without captures convert to plain function pointers, which lets routines with
    // different parameters share one loop.
    void (*Call)(TQVSpriteEngine &, const TQVTexture &);
    bool HasRect;
    float Sx, Sy;
  } Cases[] = {
      {"relative, covers the screen",
       [](TQVSpriteEngine &E, const TQVTexture &T) { E.DrawScaled(0, 0, 800, 600, T, false, 0xFFFFFFFFu); }, false,
       3.125f, 4.6875f},
      {"absolute doubles", [](TQVSpriteEngine &E, const TQVTexture &T) { E.DrawScaled(0, 0, 2, 2, T, true, 0); },
       false, 2, 2},
      {"part, relative to the rectangle",
       [](TQVSpriteEngine &E, const TQVTexture &T) {
         // The divisor is the rectangle, not the texture: 128 / 64 = 2 and 128 / 32 = 4.
         E.DrawPartScaled(0, 0, 128, 128, Rect(0, 0, 64, 32), T, false, 0);
       },
       true, 2, 4},
      {"part, absolute",
       [](TQVSpriteEngine &E, const TQVTexture &T) {
         E.DrawPartScaled(0, 0, 0.5f, 3, Rect(10, 10, 20, 20), T, true, 0);
       },
       true, 0.5f, 3},
      {"rotated, relative",
       [](TQVSpriteEngine &E, const TQVTexture &T) {
         // The rectangle measures 15 x 5, so 30 / 15 and 10 / 5 both give 2.
         E.DrawPartRotated(0, 0, 30, 10, Rect(5, 5, 20, 10), T, 0, 0, 0, false, 0);
       },
       true, 2, 2},
      {"rotated with a mirroring factor",
       [](TQVSpriteEngine &E, const TQVTexture &T) {
         // The factor multiplies both axes after the division, so -1 turns 2, 2 into -2, -2.
         E.DrawPartRotatedEx(0, 0, 30, 10, Rect(5, 5, 20, 10), T, 0, 0, 0, -1, false, 0);
       },
       true, -2, -2},
      {"rotated, factor 3, absolute",
       [](TQVSpriteEngine &E, const TQVTexture &T) {
         // The factor applies to absolute scales as well: 1.5 x 3 = 4.5 and 2 x 3 = 6.
         E.DrawPartRotatedEx(0, 0, 1.5f, 2, Rect(0, 0, 1, 1), T, 0, 0, 0, 3, true, 0);
       },
       true, 4.5f, 6},
  };
  for (const Case &C : Cases) {
    Rec->Calls.clear();
    C.Call(Engine, Tex);
    ASSERT_EQ(Rec->Calls.size(), 1u) << C.Name;
    const DrawCall &D = Rec->Calls[0];
    EXPECT_EQ(D.HasRect, C.HasRect) << C.Name;
    ASSERT_TRUE(D.HasScale) << C.Name;
    EXPECT_FLOAT_EQ(D.Scale.x, C.Sx) << C.Name;
    EXPECT_FLOAT_EQ(D.Scale.y, C.Sy) << C.Name;
  }
}

TEST_F(SpriteParameters, RotationIsTheNegatedAngleInRadiansAboutTheCentre) {
  // Angles are given in degrees and reach the sprite negated: 90 becomes -pi / 2, and the -45
  // below becomes +pi / 4. The centre is passed on unchanged.
  Engine.DrawPartRotated(100, 200, 1, 1, Rect(0, 0, 64, 32), Tex, 90, 32, 16, true, 0xFF00FF00u);
  const DrawCall &D = Only();
  EXPECT_NEAR(D.Rotation, -D3DX_PI / 2, 1e-6f);
  ASSERT_TRUE(D.HasCenter);
  EXPECT_EQ(D.Center.x, 32.0f);
  EXPECT_EQ(D.Center.y, 16.0f);
  EXPECT_EQ(D.Rect.right, 64);
  EXPECT_EQ(D.Translation.x, 100.0f);
  Rec->Calls.clear();
  Engine.DrawPartRotatedEx(0, 0, 1, 1, Rect(0, 0, 64, 32), Tex, -45, 0, 0, 1, true, 0);
  EXPECT_NEAR(Only().Rotation, D3DX_PI / 4, 1e-6f);
}

TEST_F(SpriteParameters, NothingIsDrawnWithoutADivisorOrATexture) {
  TQVTexture Empty = Tex;
  // Each of the next four calls would divide by zero: a texture of no width, a rectangle with left
  // equal to right, one with top equal to bottom, and one empty both ways. They must be dropped
  // before the sprite sees an infinite scale.
  Empty.Width = 0;
  Engine.DrawScaled(0, 0, 800, 600, Empty, false, 0);
  Engine.DrawPartScaled(0, 0, 10, 10, Rect(5, 0, 5, 10), Tex, false, 0);
  Engine.DrawPartRotated(0, 0, 10, 10, Rect(0, 3, 10, 3), Tex, 30, 0, 0, false, 0);
  Engine.DrawPartRotatedEx(0, 0, 10, 10, Rect(0, 0, 0, 0), Tex, 30, 0, 0, 1, false, 0);
  TQVTexture NoTexture = Tex;
  NoTexture.Texture = nullptr;
  Engine.Draw(0, 0, NoTexture, 0);
  Engine.DrawPart(0, 0, Rect(0, 0, 1, 1), NoTexture, 0);
  EXPECT_TRUE(Rec->Calls.empty());
  // An absolute scale needs no divisor.
  Engine.DrawScaled(0, 0, 1, 1, Empty, true, 0);
  EXPECT_EQ(Rec->Calls.size(), 1u);
}

// Positions are unsigned 16-bit, so -5 arrives as 65536 - 5 = 65531. A sprite placed slightly left
// of or above the screen therefore vanishes instead of being partly visible.
TEST_F(SpriteParameters, NegativePositionsWrapOffScreen) {
  Engine.Draw(uint16_t(-5), uint16_t(-1), Tex, 0);
  EXPECT_EQ(Only().Translation.x, 65531.0f);
  EXPECT_EQ(Only().Translation.y, 65535.0f);
}

TEST_F(SpriteParameters, LifeCycleCallsAndASpriteThatFailed) {
  Engine.BeginDraw();
  Engine.EndDraw();
  // Invalidate has to reach OnLostDevice and Restore OnResetDevice, the pair D3DX needs around a
  // device reset.
  Engine.Invalidate();
  Engine.Restore();
  EXPECT_EQ(Rec->Begins, 1);
  EXPECT_EQ(Rec->Ends, 1);
  EXPECT_EQ(Rec->Lost, 1);
  EXPECT_EQ(Rec->Resets, 1);
  TQVSpriteEngine Failed;
  Failed.Init(nullptr); // creation fails without a device
  // From here on the engine has no sprite, and every call down to Release must do nothing rather
  // than use the null pointer.
  EXPECT_EQ(Failed.Sprite, nullptr);
  Failed.BeginDraw();
  Failed.Draw(0, 0, Tex, 0);
  Failed.DrawPartRotatedEx(0, 0, 1, 1, Rect(0, 0, 1, 1), Tex, 1, 0, 0, 1, true, 0);
  Failed.EndDraw();
  Failed.Release();
}

// ------------------------------------------------------------ quads and states

struct Vertex {
  // The order of the fields must match the vertex format the sprite sets, position with Rhw, then
  // colour, then one texture coordinate pair, because the bytes are copied straight in.
  float X, Y, Z, Rhw;
  D3DCOLOR Color;
  float U, V;
};

// A render back end that draws nothing but keeps each draw with its vertices and the full device
// state at that moment.
class KeepingBackend : public platform::IRenderBackend {
public:
  struct Drawn {
    // A copy, not a reference: the sprite restores the device's state later, and the test needs
    // the state as it was during the draw.
    platform::DrawState State;
    D3DPRIMITIVETYPE Type;
    std::vector<Vertex> Vertices;
  };
  std::vector<Drawn> Draws;
  bool ResetTarget(UINT, UINT, UINT, bool) override { return true; }
  uint32_t CreateTexture() override { return ++Next; }
  void UploadTexture(uint32_t, const IDirect3DTexture8 &) override {}
  void DestroyTexture(uint32_t) override {}
  void Clear(DWORD, D3DCOLOR, float, DWORD, const D3DVIEWPORT8 &) override {}
  void Draw(const platform::DrawState &S, D3DPRIMITIVETYPE T, const uint8_t *V, UINT Stride, UINT Count,
            const uint16_t *, UINT) override {
    Drawn D{S, T, {}};
    for (UINT i = 0; i < Count; ++i) {
      Vertex X;
      // The source is raw bytes spaced by Stride, so each vertex is copied out rather than read
      // through a cast pointer. Stride must be at least the size of Vertex.
      std::memcpy(&X, V + size_t(i) * Stride, sizeof X);
      D.Vertices.push_back(X);
    }
    Draws.push_back(D);
  }
  void Present() override {}
  bool ReadBackBuffer(std::vector<uint32_t> &, UINT &, UINT &) override { return false; }
  uint32_t Next = 0;
};

class PlatformSprite : public ::testing::Test {
protected:
  void SetUp() override {
    D3DPRESENT_PARAMETERS P;
    P.BackBufferWidth = 640;
    P.BackBufferHeight = 480;
    P.Windowed = TRUE;
    P.EnableAutoDepthStencil = TRUE;
    // Built directly on the back end, with no window or engine. The back end is a fixture member
    // and so outlives the device, which TearDown releases.
    Device = new IDirect3DDevice8(&Backend, platform::StandardCaps(), P, {}, {});
    ASSERT_EQ(Device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Texture), S_OK);
    ASSERT_EQ(D3DXCreateSprite(Device, &Sprite), S_OK);
    ASSERT_EQ(Device->BeginScene(), S_OK);
  }
  void TearDown() override {
    Device->EndScene();
    // The sprite and the texture were made by the device, so they are released before it.
    Sprite->Release();
    Texture->Release();
    Device->Release();
  }
  // A 3D state as a scene leaves it: depth on, culling, a texture matrix
  // in force, another texture bound.
  void Set3DState() {
    // These values clash with what a batch uses, for example depth on against off and MODULATE2X
    // against MODULATE, so a state that is not restored shows up in the comparison.
    Device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Device->SetRenderState(D3DRS_LIGHTING, TRUE);
    Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT);
    Device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    Device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Other);
    Device->SetTexture(0, Other);
    // The device holds its own reference while the texture is bound, so Other stays valid for
    // comparison only as long as it is bound.
    Other->Release();
    Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  }
  // Needs at least one draw. The reference lies inside Draws, and another draw may move that
  // storage, so it must be fetched again afterwards.
  const std::vector<Vertex> &Last() { return Backend.Draws.back().Vertices; }
  KeepingBackend Backend;
  IDirect3DDevice8 *Device = nullptr;
  IDirect3DTexture8 *Texture = nullptr, *Other = nullptr;
  ID3DXSprite *Sprite = nullptr;
};

TEST_F(PlatformSprite, UnscaledQuadCoversExactPixels) {
  D3DXVECTOR2 T(100, 50);
  ASSERT_EQ(Sprite->Draw(Texture, nullptr, nullptr, nullptr, 0, &T, 0x80112233u), S_OK);
  ASSERT_EQ(Backend.Draws.size(), 1u);
  EXPECT_EQ(Backend.Draws[0].Type, D3DPT_TRIANGLESTRIP);
  const std::vector<Vertex> &V = Last();
  ASSERT_EQ(V.size(), 4u);
  // The quad is shifted by half a pixel, which in Direct3D 8 lines texels up with pixels: 100 -
  // 0.5 = 99.5, and 64 texels on is 163.5. Vertically, 49.5 + 32 = 81.5.
  const float Want[4][4] = {{99.5f, 49.5f, 0, 0}, {163.5f, 49.5f, 1, 0}, {99.5f, 81.5f, 0, 1}, {163.5f, 81.5f, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(V[i].X, Want[i][0]) << i;
    EXPECT_FLOAT_EQ(V[i].Y, Want[i][1]) << i;
    EXPECT_FLOAT_EQ(V[i].U, Want[i][2]) << i;
    EXPECT_FLOAT_EQ(V[i].V, Want[i][3]) << i;
    EXPECT_EQ(V[i].Color, 0x80112233u);
    EXPECT_EQ(V[i].Rhw, 1.0f);
  }
}

TEST_F(PlatformSprite, SourceRectangleScaleAndRotationAboutTheCentre) {
  RECT R = Rect(16, 8, 48, 24); // 32 x 16 texels
  // The scale turns the 32 x 16 texels into a quad of 64 x 48 pixels, the lengths found in the
  // corners below.
  D3DXVECTOR2 S(2, 3), C(0, 0), T(200, 100);
  // A quarter turn clockwise on the screen (y points down) about the
  // top-left corner: the top edge (to the right) now points down.
  Sprite->Draw(Texture, &R, &S, &C, D3DX_PI / 2, &T, 0xFFFFFFFFu);
  const std::vector<Vertex> &V = Last();
  ASSERT_EQ(V.size(), 4u);
  EXPECT_NEAR(V[0].X, 199.5f, 1e-3f);
  EXPECT_NEAR(V[0].Y, 99.5f, 1e-3f);
  EXPECT_NEAR(V[1].X, 199.5f, 1e-3f); // top-right corner: 64 pixels down
  EXPECT_NEAR(V[1].Y, 163.5f, 1e-3f);
  EXPECT_NEAR(V[2].X, 151.5f, 1e-3f); // bottom-left: 48 pixels to the left
  EXPECT_NEAR(V[2].Y, 99.5f, 1e-3f);
  // Texture coordinates are the rectangle over the 64 x 32 texture: 16 / 64 and 8 / 32 give 0.25,
  // 48 / 64 and 24 / 32 give 0.75.
  EXPECT_FLOAT_EQ(V[0].U, 0.25f);
  EXPECT_FLOAT_EQ(V[0].V, 0.25f);
  EXPECT_FLOAT_EQ(V[3].U, 0.75f);
  EXPECT_FLOAT_EQ(V[3].V, 0.75f);
  // The centre is in post-scale pixels: turning half about (32, 24) of a
  // 64 x 48 quad keeps it in place, mirrored.
  D3DXVECTOR2 Mid(32, 24);
  Sprite->Draw(Texture, &R, &S, &Mid, D3DX_PI, &T, 0xFFFFFFFFu);
  // The top-left corner lands where the bottom-right was: 200 + 64 - 0.5 = 263.5 and 100 + 48 -
  // 0.5 = 147.5.
  EXPECT_NEAR(Last()[0].X, 263.5f, 1e-3f);
  EXPECT_NEAR(Last()[0].Y, 147.5f, 1e-3f);
  EXPECT_NEAR(Last()[3].X, 199.5f, 1e-3f);
  EXPECT_NEAR(Last()[3].Y, 99.5f, 1e-3f);
}

TEST_F(PlatformSprite, BatchStatesAndEverythingRestoredAfterIt) {
  Set3DState();
  // Taken by value, since State() refers to the live state that the batch is about to change.
  const platform::DrawState Before = Device->State();
  ASSERT_EQ(Sprite->Begin(), S_OK);
  // A second Begin is refused but must leave the open batch working, as the draws below rely on
  // it.
  EXPECT_EQ(Sprite->Begin(), D3DERR_INVALIDCALL);
  D3DXVECTOR2 T(0, 0);
  Sprite->Draw(Texture, nullptr, nullptr, nullptr, 0, &T, 0xFFFFFFFFu);
  Sprite->Draw(Texture, nullptr, nullptr, nullptr, 0, &T, 0xFFFFFFFFu);
  // The states are read from the second draw, so they must hold through the batch and not just for
  // its first sprite.
  const platform::DrawState &S = Backend.Draws.back().State;
  EXPECT_EQ(S.RenderState[D3DRS_ALPHABLENDENABLE], 1u);
  EXPECT_EQ(S.RenderState[D3DRS_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(S.RenderState[D3DRS_DESTBLEND], DWORD(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(S.RenderState[D3DRS_ZENABLE], DWORD(D3DZB_FALSE));
  EXPECT_EQ(S.RenderState[D3DRS_ZWRITEENABLE], 0u);
  EXPECT_EQ(S.RenderState[D3DRS_CULLMODE], DWORD(D3DCULL_NONE));
  EXPECT_EQ(S.StageState[0][D3DTSS_COLOROP], DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(S.StageState[0][D3DTSS_COLORARG1], D3DTA_TEXTURE);
  EXPECT_EQ(S.StageState[0][D3DTSS_COLORARG2], D3DTA_DIFFUSE);
  EXPECT_EQ(S.StageState[0][D3DTSS_ALPHAOP], DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(S.StageState[0][D3DTSS_ALPHAARG2], D3DTA_DIFFUSE);
  EXPECT_EQ(S.StageState[0][D3DTSS_TEXTURETRANSFORMFLAGS], DWORD(D3DTTFF_DISABLE));
  EXPECT_EQ(S.StageState[1][D3DTSS_COLOROP], DWORD(D3DTOP_DISABLE));
  // XYZRHW vertices are already in screen space, so the scene's matrices and lighting do not
  // affect them.
  EXPECT_EQ(S.FVF, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  ASSERT_EQ(Sprite->End(), S_OK);
  EXPECT_EQ(Sprite->End(), D3DERR_INVALIDCALL);

  const platform::DrawState &After = Device->State();
  // Comparing the whole arrays catches any changed state, including those not checked one by one
  // above.
  EXPECT_EQ(0, std::memcmp(Before.RenderState, After.RenderState, sizeof Before.RenderState));
  EXPECT_EQ(0, std::memcmp(Before.StageState, After.StageState, sizeof Before.StageState));
  EXPECT_EQ(After.FVF, Before.FVF);
  IDirect3DTexture8 *Bound = nullptr;
  // GetTexture adds a reference, which has to be released once the pointer has been compared.
  Device->GetTexture(0, &Bound);
  EXPECT_EQ(Bound, Other);
  if (Bound) Bound->Release();
}

TEST_F(PlatformSprite, DrawOutsideABatchRestoresToo) {
  Set3DState();
  const platform::DrawState Before = Device->State();
  D3DXVECTOR2 T(3, 4);
  // With no Begin, this one call must set the states, draw and put everything back by itself.
  ASSERT_EQ(Sprite->Draw(Texture, nullptr, nullptr, nullptr, 0, &T, 0xFFFFFFFFu), S_OK);
  EXPECT_EQ(Backend.Draws.back().State.RenderState[D3DRS_ZENABLE], DWORD(D3DZB_FALSE));
  EXPECT_EQ(0, std::memcmp(Before.RenderState, Device->State().RenderState, sizeof Before.RenderState));
  EXPECT_EQ(0, std::memcmp(Before.StageState, Device->State().StageState, sizeof Before.StageState));
  EXPECT_EQ(Sprite->Draw(nullptr, nullptr, nullptr, nullptr, 0, &T, 0), D3DERR_INVALIDCALL);
}

} // namespace
