// The frame log's comparison: which pixels can differ between two frames
// of clears and draws.
#include "platform/sdl/frame_log.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::DrawState;
using platform::FrameLog;
using platform::PixelBox;
using Difference = FrameLog::Difference;

constexpr UINT W = 320, H = 240;

::testing::AssertionResult SameBox(const PixelBox &Got, const PixelBox &Want) {
  if (Got == Want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << Got.X0 << ", " << Got.Y0 << " to " << Got.X1 << ", " << Got.Y1;
}

// Laid out as D3DFVF_XYZRHW wants it: x and y already in target pixels, then depth and the
// reciprocal of w, so no matrix takes part in where a quad lands.
struct Vertex {
  float X, Y, Z, Rhw;
};

DrawState ScreenState() {
  DrawState S;
  S.FVF = D3DFVF_XYZRHW;
  S.Viewport.Width = W;
  S.Viewport.Height = H;
  S.RenderState[D3DRS_FILLMODE] = D3DFILL_SOLID;
  return S;
}

// A frame: a clear, then screen quads (x0, y0, x1, y1) with the texture
// version of stage 0.
struct Frame {
  // By default the clear covers colour and depth over the full target, so nothing of an earlier
  // picture survives it. The cases below that weaken either half expect Whole instead of a box.
  DWORD ClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  D3DVIEWPORT8 ClearViewport = ScreenState().Viewport;
  struct Quad {
    float X0, Y0, X1, Y1;
    uint64_t Version = 1;
  };
  std::vector<Quad> Quads;
  // Start comes first, so that one log can be filled again. The asserts return from this function
  // only; the calling test goes on after a failure.
  void Into(FrameLog &L) const {
    L.Start(W, H);
    ASSERT_TRUE(L.AddClear(ClearFlags, 0, 1.0f, 0, ClearViewport));
    for (const Quad &Q : Quads) {
      const Vertex V[4] = {{Q.X0, Q.Y0, 0, 1}, {Q.X1, Q.Y0, 0, 1}, {Q.X0, Q.Y1, 0, 1}, {Q.X1, Q.Y1, 0, 1}};
      // The remaining stages get version 0, so frames can differ in stage 0 alone.
      uint64_t Versions[D3DMAXSTAGES] = {Q.Version};
      ASSERT_TRUE(L.AddDraw(ScreenState(), Versions, D3DPT_TRIANGLESTRIP,
                            reinterpret_cast<const uint8_t *>(V), sizeof V[0], 4, nullptr, 0));
    }
  }
};

// A differing draw counts with its box in both frames, and the result is the union. The margin
// takes 2 off the low edges and adds 3 to the high ones, since the end is exclusive: a quad from
// 10, 10 to 30, 20 gives 8, 8 to 33, 23.
TEST(FrameLog, FramesDifferWhereTheirClearsAndDrawsDiffer) {
  const Frame Base{
      D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ScreenState().Viewport, {{10, 10, 30, 20}, {100, 100, 120, 110}}};
  D3DVIEWPORT8 Half = Base.ClearViewport;
  Half.Width = W / 2;
  auto Same = [](Frame &) {};
  struct Case {
    const char *Name;
    std::function<void(Frame &)> Before, Now;
    Difference Want;
    PixelBox Box; // with the margin of two pixels
    // Passed to Compare: whether there is a depth buffer whose old contents could matter. Without
    // one, a clear of colour alone is enough for None.
    bool Depth = true;
  } Cases[] = {
      {"the same", Same, Same, Difference::None, {}},
      // Where the quad was and where it is.
      {"a quad moves",
       Same,
       [](Frame &F) {
         // The new quad takes the default version 1 again, so only its position differs. Old x 100
         // to 120 and new x 140 to 160 join to 98 to 163.
         F.Quads[1] = {140, 100, 160, 110};
       },
       Difference::Part,
       {98, 98, 163, 113}},
      {"a texture changes", Same, [](Frame &F) { F.Quads[0].Version = 2; }, Difference::Part, {8, 8, 33, 23}},
      {"a quad more",
       Same,
       [](Frame &F) {
         // The extra draw has no partner in the other frame, so its own box is the whole
         // difference.
         F.Quads.push_back({200, 50, 210, 60});
       },
       Difference::Part,
       {198, 48, 213, 63}},
      {"a quad fewer", Same, [](Frame &F) { F.Quads.pop_back(); }, Difference::Part, {98, 98, 123, 113}},
      {"another clear",
       Same,
       [](Frame &F) { F.ClearFlags |= D3DCLEAR_STENCIL; },
       Difference::Part,
       {0, 0, 320, 240}},
      // Both frames begin so.
      {"a clear of half the target",
       [&](Frame &F) { F.ClearViewport = Half; },
       [&](Frame &F) { F.ClearViewport = Half; },
       Difference::Whole,
       {}},
      {"no depth cleared",
       [](Frame &F) { F.ClearFlags = D3DCLEAR_TARGET; },
       [](Frame &F) { F.ClearFlags = D3DCLEAR_TARGET; },
       Difference::Whole,
       {}},
      {"no depth cleared, no depth there",
       [](Frame &F) { F.ClearFlags = D3DCLEAR_TARGET; },
       [](Frame &F) { F.ClearFlags = D3DCLEAR_TARGET; },
       Difference::None,
       {},
       false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Frame Before = Base, Now = Base;
    C.Before(Before);
    C.Now(Now);
    FrameLog A, B;
    Before.Into(A);
    Now.Into(B);
    PixelBox Box;
    EXPECT_EQ(FrameLog::Compare(A, B, C.Depth, Box), C.Want);
    // The box is compared for Part only; the other results leave the expected one empty.
    if (C.Want == Difference::Part) {
      EXPECT_TRUE(SameBox(Box, C.Box));
    }
  }
}

TEST(FrameLog, ALogThatIsNotCompleteComparesUnlikeAnyOther) {
  const Frame F{D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ScreenState().Viewport, {{10, 10, 30, 20}}};
  FrameLog A, B;
  F.Into(A);
  F.Into(B);
  PixelBox Box;
  EXPECT_EQ(FrameLog::Compare(A, B, true, Box), Difference::None);
  // An abandoned log refuses further entries, and Compare gives Whole whichever side it is on,
  // even though the entries made before were equal.
  B.Abandon();
  EXPECT_FALSE(B.AddClear(D3DCLEAR_TARGET, 0, 1.0f, 0, ScreenState().Viewport));
  EXPECT_EQ(FrameLog::Compare(A, B, true, Box), Difference::Whole);
  EXPECT_EQ(FrameLog::Compare(B, A, true, Box), Difference::Whole);
  // Another target size.
  F.Into(B);
  // Refilling B has just shown that Start makes an abandoned log usable again. Now its target is
  // 241 rows high against the 240 of A.
  B.Start(W, H + 1);
  F.Into(A);
  EXPECT_EQ(FrameLog::Compare(A, B, true, Box), Difference::Whole);
}

// Where a draw can land: the projected vertices, widened by the margin and
// cut to the viewport; nowhere to be sure of for points and vertices at or
// behind the eye.
TEST(FrameLog, ADrawLandsWithinItsProjectedVertices) {
  DrawState S;
  S.FVF = D3DFVF_XYZ;
  S.Viewport.Width = W;
  S.Viewport.Height = H;
  // Identity world and view; a projection that divides x and y by z.
  for (D3DMATRIX *M : {&S.World, &S.View, &S.Projection})
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J)
        M->m[I][J] = I == J ? 1.0f : 0.0f;
  // With row vectors these two entries make w equal to z, so the divide by w yields x/z and y/z.
  // Pixels follow as (x/z + 1) * 160 and (1 - y/z) * 120: the vertex 0.5, 1, 2 lands at 200, 60.
  S.Projection.m[2][3] = 1.0f;
  S.Projection.m[3][3] = 0.0f;
  struct Case {
    const char *Name;
    std::vector<float> Xyz;
    D3DPRIMITIVETYPE Type;
    // The expected return value of DrawBox; false means that no box can be relied on, and then the
    // box is not looked at.
    bool Bounded;
    PixelBox Box;
  } Cases[] = {
      // x/z from -0.25 to 0.25 and y/z from 0 to 0.5 at z = 2: pixels 120..200, 60..120.
      {"in front", {-0.5f, 0, 2, 0.5f, 1, 2, 0.5f, 0, 2}, D3DPT_TRIANGLELIST, true, {118, 58, 203, 123}},
      {"partly outside", {-4, 0, 2, 0.5f, 1, 2, 0.5f, 0, 2}, D3DPT_TRIANGLELIST, true, {0, 58, 203, 123}},
      {"behind the eye", {-0.5f, 0, 2, 0.5f, 1, -2, 0.5f, 0, 2}, D3DPT_TRIANGLELIST, false, {}},
      {"at the eye", {-0.5f, 0, 0, 0.5f, 1, 2, 0.5f, 0, 2}, D3DPT_TRIANGLELIST, false, {}},
      {"points", {-0.5f, 0, 2, 0.5f, 1, 2, 0.5f, 0, 2}, D3DPT_POINTLIST, false, {}},
  };
  // In the case partly outside, x = -4 at z = 2 projects to pixel -160, which the viewport cuts to
  // 0.
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    PixelBox Box;
    EXPECT_EQ(FrameLog::DrawBox(S, C.Type, reinterpret_cast<const uint8_t *>(C.Xyz.data()), 12,
                                UINT(C.Xyz.size() / 3), nullptr, 0, W, H, Box),
              C.Bounded);
    if (C.Bounded) {
      EXPECT_TRUE(SameBox(Box, C.Box));
    }
  }
  // Indices name the vertices that count.
  const float Xyz[] = {-0.5f, 0, 2, 0.5f, 1, 2, 0.5f, 0, 2, 0, 0, -1};
  const uint16_t Indices[] = {0, 1, 2};
  PixelBox Box;
  EXPECT_TRUE(FrameLog::DrawBox(S, D3DPT_TRIANGLELIST, reinterpret_cast<const uint8_t *>(Xyz), 12, 4, Indices,
                                3, W, H, Box));
  EXPECT_TRUE(SameBox(Box, {118, 58, 203, 123}));
}

} // namespace
