/*
 * Records a frame's clears and draws as entries whose data lies in one byte buffer, and works out
 * which pixels separate two such frames. Start must come first; AddClear and AddDraw then append
 * an entry with its pixel box, and Compare walks two logs in step, joining the boxes of entries
 * whose bytes differ. Entries hold offsets into the buffer, not pointers, because it moves as it
 * grows. Wherever a box cannot be trusted to hold every touched pixel, the answer falls back to
 * the whole target.
 */
#include "platform/sdl/frame_log.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Rasterised edges may reach a pixel past the float bounds of a shape (the
// renderer's half-pixel shift, lines of a pixel's width); the boxes are
// this much wider on every side.
constexpr int Margin = 2;

enum : uint32_t { ClearKind = 1, DrawKind = 2 };

struct ClearHeader {
  uint32_t Kind;
  FrameLog::ClearArgs Args;
};
// Six 32-bit fields fill 24 bytes, so the 64-bit versions follow without a gap. Having the
// versions among the compared bytes makes a draw differ when its texture was uploaded again under
// the same handle.
struct DrawHeader {
  uint32_t Kind, Type, Stride, VertexCount, IndexCount, Unused;
  uint64_t Versions[D3DMAXSTAGES];
};

// Sums are taken in 64 bits so that a huge width cannot wrap. With V.X 600, width 100 and a
// 640-pixel target the box runs from 600 to 640; a viewport wholly outside gives an empty box.
PixelBox ViewportBox(const D3DVIEWPORT8 &V, UINT W, UINT H) {
  PixelBox B;
  B.X0 = int(std::min<uint64_t>(V.X, W));
  B.Y0 = int(std::min<uint64_t>(V.Y, H));
  B.X1 = int(std::min<uint64_t>(uint64_t(V.X) + V.Width, W));
  B.Y1 = int(std::min<uint64_t>(uint64_t(V.Y) + V.Height, H));
  return B;
}

// Grows the float bounds to whole pixels with the margin, within Limit.
PixelBox Widen(double X0, double Y0, double X1, double Y1, const PixelBox &Limit) {
  // Clamping happens while the value is still a double, since converting one beyond the int range
  // is undefined.
  auto Clamp = [](double V, int Lo, int Hi) { return int(std::max<double>(Lo, std::min<double>(Hi, V))); };
  PixelBox B;
  B.X0 = Clamp(std::floor(X0) - Margin, Limit.X0, Limit.X1);
  B.Y0 = Clamp(std::floor(Y0) - Margin, Limit.Y0, Limit.Y1);
  // The extra 1 is there because X1 is exclusive: bounds 10.2 to 20.5 become 8 to 24, so pixels 8
  // through 23.
  B.X1 = Clamp(std::ceil(X1) + Margin + 1, Limit.X0, Limit.X1);
  B.Y1 = Clamp(std::ceil(Y1) + Margin + 1, Limit.Y0, Limit.Y1);
  return B;
}

} // namespace

void PixelBox::Join(const PixelBox &B) {
  // An empty box is skipped, or its zero corner would stretch the union to the origin.
  if (B.Empty()) return;
  if (Empty()) {
    *this = B;
    return;
  }
  X0 = std::min(X0, B.X0), Y0 = std::min(Y0, B.Y0);
  X1 = std::max(X1, B.X1), Y1 = std::max(Y1, B.Y1);
}

void FrameLog::Start(UINT W, UINT H) {
  Entries.clear();
  Bytes.clear();
  Width = W;
  Height = H;
  Whole = true;
}

void FrameLog::Abandon() {
  Entries.clear();
  Bytes.clear();
  Whole = false;
}

// Comparing with the room left avoids an overflowing sum; the first test keeps that subtraction
// from wrapping.
bool FrameLog::Fits(size_t More) const { return Bytes.size() <= MaxBytes && More <= MaxBytes - Bytes.size(); }

size_t FrameLog::Put(const void *Data, size_t Size) {
  // Every part starts on 8 bytes, so that the state and the vertices can
  // be read in place; the filling is zeros, so equal entries have equal
  // bytes.
  Bytes.resize((Bytes.size() + 7) & ~size_t(7), 0);
  const size_t At = Bytes.size();
  const auto *B = static_cast<const uint8_t *>(Data);
  Bytes.insert(Bytes.end(), B, B + Size);
  return At;
}

bool FrameLog::AddClear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &V) {
  if (!Whole) return false;
  // The 16 spare bytes cover the alignment filling of one part, at most 7.
  if (!Fits(sizeof(ClearHeader) + 16)) return false;
  ClearHeader H{};
  H.Kind = ClearKind;
  H.Args = {Flags, Color, Z, Stencil, V};
  Entry E;
  E.IsClear = true;
  E.Clear = H.Args;
  // A clear that names none of these buffers keeps an empty box and so adds nothing to a
  // comparison.
  if (Flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) E.Box = ViewportBox(V, Width, Height);
  E.Begin = Put(&H, sizeof H);
  E.End = Bytes.size();
  Entries.push_back(E);
  return true;
}

bool FrameLog::AddDraw(const DrawState &S, const uint64_t (&Versions)[D3DMAXSTAGES], D3DPRIMITIVETYPE Type,
                       const uint8_t *V, UINT Stride, UINT VertexCount, const uint16_t *I, UINT IndexCount) {
  if (!Whole) return false;
  const size_t VertexBytes = size_t(Stride) * VertexCount, IndexBytes = I ? sizeof(uint16_t) * IndexCount : 0;
  // Dividing back detects a product that wrapped, and the zero test must precede it. The 32 spare
  // bytes cover the filling of four parts, at most 28.
  if (Stride == 0 || VertexBytes / Stride != VertexCount ||
      !Fits(sizeof(DrawHeader) + sizeof S + VertexBytes + IndexBytes + 32))
    return false;
  DrawHeader H{};
  H.Kind = DrawKind;
  H.Type = uint32_t(Type);
  H.Stride = Stride;
  H.VertexCount = VertexCount;
  H.IndexCount = I ? IndexCount : 0;
  std::memcpy(H.Versions, Versions, sizeof H.Versions);
  Entry E;
  E.Type = Type;
  E.Stride = Stride;
  E.VertexCount = VertexCount;
  E.IndexCount = H.IndexCount;
  E.Bounded = DrawBox(S, Type, V, Stride, VertexCount, I, IndexCount, Width, Height, E.Box);
  // Begin is the aligned offset after any leading filling, so an entry's layout depends only on
  // its own sizes and not on what came before it.
  E.Begin = Put(&H, sizeof H);
  E.State = Put(&S, sizeof S);
  E.Vertices = Put(V, VertexBytes);
  E.Indices = I ? Put(I, IndexBytes) : 0;
  E.End = Bytes.size();
  Entries.push_back(E);
  return true;
}

void FrameLog::StateOf(const Entry &E, DrawState &S) const {
  std::memcpy(static_cast<void *>(&S), Bytes.data() + E.State, sizeof S);
}

const uint16_t *FrameLog::IndicesOf(const Entry &E) const {
  // Null tells the renderer to take the vertices in order.
  return E.IndexCount ? reinterpret_cast<const uint16_t *>(Bytes.data() + E.Indices) : nullptr;
}

bool FrameLog::SameBytes(const FrameLog &Other, size_t I) const {
  const Entry &A = Entries[I], &B = Other.Entries[I];
  // Equal lengths are required first, so that memcmp stays inside both buffers; the two offsets
  // may differ.
  return A.End - A.Begin == B.End - B.Begin &&
         std::memcmp(Bytes.data() + A.Begin, Other.Bytes.data() + B.Begin, A.End - A.Begin) == 0;
}

FrameLog::Difference FrameLog::Compare(const FrameLog &Before, const FrameLog &Now, bool Depth,
                                       PixelBox &Box) {
  Box = PixelBox();
  if (!Before.Whole || !Now.Whole || Now.Entries.empty() || Before.Width != Now.Width ||
      Before.Height != Now.Height)
    return Difference::Whole;
  const Entry &First = Now.Entries[0];
  const PixelBox All{0, 0, int(Now.Width), int(Now.Height)};
  const DWORD Flags = First.Clear.Flags;
  if (!First.IsClear || !(Flags & D3DCLEAR_TARGET) || (Depth && !(Flags & D3DCLEAR_ZBUFFER)) ||
      !(First.Box == All))
    return Difference::Whole;
  // Running to the longer log lets entries found in just one frame count too.
  const size_t N = std::max(Before.Size(), Now.Size());
  for (size_t I = 0; I < N; ++I) {
    const bool InBefore = I < Before.Size(), InNow = I < Now.Size();
    if (InBefore && InNow && Now.SameBytes(Before, I)) continue;
    // Both boxes are needed: the old one to erase what was there, the new one to paint. A shape
    // that moves from x 10..20 to 15..25 yields 10..25.
    for (const Entry *E : {InBefore ? &Before.Entries[I] : nullptr, InNow ? &Now.Entries[I] : nullptr}) {
      if (!E) continue;
      if (!E->Bounded) return Difference::Whole;
      Box.Join(E->Box);
    }
  }
  // Entries may differ and still leave the box empty, for example when they lie wholly off the
  // target; the pictures are then the same.
  return Box.Empty() ? Difference::None : Difference::Part;
}

bool FrameLog::DrawBox(const DrawState &S, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                       UINT VertexCount, const uint16_t *Indices, UINT IndexCount, UINT W, UINT H,
                       PixelBox &Box) {
  Box = PixelBox();
  if (Type == D3DPT_POINTLIST || S.RenderState[D3DRS_FILLMODE] == D3DFILL_POINT) return false;
  const D3DVIEWPORT8 &Vp = S.Viewport;
  // GL keeps triangles within the viewport; a line's pixels may reach
  // past it by the margin.
  PixelBox Limit = ViewportBox(Vp, W, H);
  Limit.X0 = std::max(0, Limit.X0 - Margin), Limit.Y0 = std::max(0, Limit.Y0 - Margin);
  Limit.X1 = std::min(int(W), Limit.X1 + Margin), Limit.Y1 = std::min(int(H), Limit.Y1 + Margin);
  const bool Rhw = (S.FVF & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  // Position times world, view and projection, as row vectors.
  double M[4][4] = {};
  // Screen-space vertices skip the matrices; M stays zero and is not read for them.
  if (!Rhw) {
    double Wv[4][4];
    for (int R = 0; R < 4; ++R)
      for (int C = 0; C < 4; ++C) {
        Wv[R][C] = 0;
        for (int K = 0; K < 4; ++K)
          Wv[R][C] += double(S.World.m[R][K]) * S.View.m[K][C];
      }
    for (int R = 0; R < 4; ++R)
      for (int C = 0; C < 4; ++C)
        for (int K = 0; K < 4; ++K)
          M[R][C] += Wv[R][K] * S.Projection.m[K][C];
  }
  // Far outside the target is as good as at its edge.
  constexpr double Far = 1e6;
  // The bounds start inside out, so a draw without vertices leaves Box empty and still counts as
  // bounded.
  double X0 = Far, Y0 = Far, X1 = -Far, Y1 = -Far;
  const UINT Count = Indices ? IndexCount : VertexCount;
  for (UINT K = 0; K < Count; ++K) {
    const UINT At = Indices ? Indices[K] : K;
    // An index past the vertices would read outside the array, so the draw is reported as
    // unbounded instead.
    if (At >= VertexCount) return false;
    float P[3];
    std::memcpy(P, Vertices + size_t(At) * Stride, sizeof P);
    double X = P[0], Y = P[1];
    if (!Rhw) {
      double C[4];
      for (int J = 0; J < 4; ++J)
        C[J] = P[0] * M[0][J] + P[1] * M[1][J] + P[2] * M[2][J] + M[3][J];
      // Written as a negated comparison so that a NaN w is refused along with zero and negative
      // ones, before the divisions below.
      if (!(C[3] > 0) || !std::isfinite(C[0]) || !std::isfinite(C[1]) || !std::isfinite(C[3])) return false;
      // Maps -1..1 onto the viewport, with y turned over. At X 0 and width 640, a quotient of 0.5
      // gives 1.5 * 0.5 * 640 = 480.
      X = Vp.X + (1.0 + C[0] / C[3]) * 0.5 * Vp.Width;
      Y = Vp.Y + (1.0 - C[1] / C[3]) * 0.5 * Vp.Height;
    }
    // Screen-space positions get their first check here, and so do quotients that overflowed.
    if (!std::isfinite(X) || !std::isfinite(Y)) return false;
    X = std::max(-Far, std::min(Far, X));
    Y = std::max(-Far, std::min(Far, Y));
    X0 = std::min(X0, X), X1 = std::max(X1, X);
    Y0 = std::min(Y0, Y), Y1 = std::max(Y1, Y);
  }
  if (X1 >= X0 && Y1 >= Y0) Box = Widen(X0, Y0, X1, Y1, Limit);
  return true;
}

} // namespace platform
