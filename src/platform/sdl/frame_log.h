// The clears and draws of one frame as they came to the renderer, kept
// until the frame is presented. The renderer draws them from here, and a
// comparison with the frame before tells which pixels can differ between
// the two: where a clear or draw of one frame differs from the other's at
// the same place in the order, the pixels either can touch.
#pragma once
#include "platform/d3d/d3d8.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A rectangle of pixels, top row first: X0 <= x < X1, Y0 <= y < Y1.
struct PixelBox {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  int64_t Area() const { return Empty() ? 0 : int64_t(X1 - X0) * (Y1 - Y0); }
  void Join(const PixelBox &B);
  bool operator==(const PixelBox &B) const { return X0 == B.X0 && Y0 == B.Y0 && X1 == B.X1 && Y1 == B.Y1; }
};

class FrameLog {
public:
  // What a clear was given.
  struct ClearArgs {
    DWORD Flags = 0;
    D3DCOLOR Color = 0;
    float Z = 1.0f;
    DWORD Stencil = 0;
    D3DVIEWPORT8 Viewport;
  };
  // One clear or draw: what it needs to be sent again, where its bytes
  // lie, and the pixels it can change (Bounded false: any of them).
  struct Entry {
    bool IsClear = false, Bounded = true;
    PixelBox Box;
    size_t Begin = 0, End = 0;
    ClearArgs Clear;
    // A draw: offsets of its state, vertices and indices in the bytes.
    D3DPRIMITIVETYPE Type = D3DPT_TRIANGLELIST;
    UINT Stride = 0, VertexCount = 0, IndexCount = 0;
    size_t State = 0, Vertices = 0, Indices = 0;
  };
  // A frame keeps at most this many bytes; one that needs more is drawn
  // as it comes and not compared.
  static constexpr size_t MaxBytes = size_t(64) << 20;

  // Empties the log for a new frame of a target of W x H pixels.
  void Start(UINT W, UINT H);
  // False for a log that keeps nothing (not started, or given up when the
  // frame outgrew it): it compares unlike any other.
  bool Complete() const { return Whole; }
  void Abandon();
  // Each keeps one clear or draw; false, keeping nothing, when the log is
  // not complete or the entry would take it past MaxBytes.
  bool AddClear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &Viewport);
  // TextureVersions: for each stage, a number that changes whenever the
  // pixels of the stage's texture change.
  bool AddDraw(const DrawState &State, const uint64_t (&TextureVersions)[D3DMAXSTAGES], D3DPRIMITIVETYPE Type,
               const uint8_t *Vertices, UINT Stride, UINT VertexCount, const uint16_t *Indices,
               UINT IndexCount);
  size_t Size() const { return Entries.size(); }
  const Entry &operator[](size_t I) const { return Entries[I]; }
  void StateOf(const Entry &E, DrawState &S) const;
  const uint8_t *VerticesOf(const Entry &E) const { return Bytes.data() + E.Vertices; }
  const uint16_t *IndicesOf(const Entry &E) const;

  // What tells Now from Before: nothing, the pixels of Box, or anything.
  // Only a frame that begins with a clear of the whole target's colour
  // (and of its depth, where the target has depth) can be redrawn in part:
  // what lay in the target before it then does not count.
  enum class Difference { None, Part, Whole };
  static Difference Compare(const FrameLog &Before, const FrameLog &Now, bool Depth, PixelBox &Box);

  // The pixels a draw can change, within its viewport and the target of
  // W x H pixels; false when they cannot be bounded (points of any size,
  // a vertex at or behind the eye, coordinates that are not numbers).
  static bool DrawBox(const DrawState &State, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                      UINT VertexCount, const uint16_t *Indices, UINT IndexCount, UINT W, UINT H,
                      PixelBox &Box);

private:
  size_t Put(const void *Data, size_t Size);
  bool Fits(size_t More) const;
  bool SameBytes(const FrameLog &Other, size_t I) const;
  std::vector<Entry> Entries;
  std::vector<uint8_t> Bytes;
  UINT Width = 0, Height = 0;
  bool Whole = false;
};

} // namespace platform
