/*
 * Turns sprites and text into textured quads in screen pixels and draws them through the Direct3D
 * 8 device. Both go through one batch helper that saves the device states it will disturb, sets
 * the 2D ones and puts the old ones back, either around a Begin/End pair or around a single draw.
 * Creating a font does the slow work once: the font file is read, its glyphs are rasterised into
 * one coverage sheet, and the sheet becomes the alpha of a texture. Drawing text afterwards only
 * looks up glyph rectangles, moves a pen and emits two triangles for each visible glyph.
 */
#include "platform/d3dx/d3dx8core.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#elif defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace {

// The states a 2D batch changes, saved before and put back after it.
class Saved2DStates {
public:
  // Overwrites what was saved before, so each Save needs its Restore before the next one. The
  // saved texture carries a reference that Restore gives back.
  void Save(IDirect3DDevice8 *D) {
    for (size_t i = 0; i < RsCount; ++i) D->GetRenderState(RsList[i], &Rs[i]);
    for (DWORD S = 0; S < 2; ++S)
      for (size_t i = 0; i < TssCount; ++i) D->GetTextureStageState(S, TssList[i], &Tss[S][i]);
    D->GetTexture(0, &Texture);
    // The device has no getter for the vertex format, so it is read from the state snapshot.
    Fvf = D->State().FVF;
  }
  void Restore(IDirect3DDevice8 *D) {
    for (size_t i = 0; i < RsCount; ++i) D->SetRenderState(RsList[i], Rs[i]);
    for (DWORD S = 0; S < 2; ++S)
      for (size_t i = 0; i < TssCount; ++i) D->SetTextureStageState(S, TssList[i], Tss[S][i]);
    // The texture is set again before the reference from Save is released, so it is still held
    // while the device takes it.
    D->SetTexture(0, Texture);
    if (Texture) Texture->Release();
    Texture = nullptr;
    D->SetVertexShader(Fvf);
  }
  // The 2D states: blending, no depth, no culling, texture modulated by
  // the vertex colour, texture coordinates as given.
  static void Apply(IDirect3DDevice8 *D, bool PointFilter) {
    // Each state set from here on must also stand in RsList or TssList, or it would leak into the
    // caller's drawing after Restore.
    D->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    D->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    D->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    D->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    D->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    D->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    D->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    D->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    D->SetRenderState(D3DRS_LIGHTING, FALSE);
    D->SetRenderState(D3DRS_FOGENABLE, FALSE);
    D->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    D->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    D->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    D->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    D->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    D->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    D->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    D->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    D->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    D->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    D->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // Glyph quads map one texel to one pixel and stay sharp with point sampling; sprites can be
    // scaled or rotated, so they are filtered linearly.
    DWORD Filter = PointFilter ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    D->SetTextureStageState(0, D3DTSS_MAGFILTER, Filter);
    D->SetTextureStageState(0, D3DTSS_MINFILTER, Filter);
    D->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    D->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
    // Stage 1 is switched off so that a second texture left by the caller does not mix into the
    // result of stage 0.
    D->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    D->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // This format fixes the layout of ScreenVertex: four position floats, the colour, then one
    // pair of texture coordinates. Positions are already in screen space, so no transform applies.
    D->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  }

private:
  // Save and Restore walk these two lists by index, so a value in Rs or Tss belongs to the list
  // entry at the same place.
  static constexpr D3DRENDERSTATETYPE RsList[] = {
      D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP,  D3DRS_ALPHATESTENABLE,
      D3DRS_ZENABLE,          D3DRS_ZWRITEENABLE, D3DRS_CULLMODE, D3DRS_FILLMODE, D3DRS_LIGHTING,
      D3DRS_FOGENABLE,        D3DRS_COLORWRITEENABLE};
  static constexpr D3DTEXTURESTAGESTATETYPE TssList[] = {
      D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,   D3DTSS_ALPHAARG1,
      D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTSS_ADDRESSU,
      D3DTSS_ADDRESSV,  D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER, D3DTSS_RESULTARG};
  static constexpr size_t RsCount = sizeof(RsList) / sizeof(RsList[0]);
  static constexpr size_t TssCount = sizeof(TssList) / sizeof(TssList[0]);
  DWORD Rs[RsCount] = {};
  DWORD Tss[2][TssCount] = {};
  IDirect3DTexture8 *Texture = nullptr;
  DWORD Fvf = 0;
};

struct ScreenVertex {
  float X, Y, Z, Rhw;
  D3DCOLOR Color;
  float U, V;
};

// The device of one sprite or font, the states it saved and whether a
// batch of draws is open. A draw outside a batch saves and restores the
// states around itself.
class Batch2D {
public:
  // Holds a reference on the device for the life of the batch, because the destructor may still
  // have to restore states on it.
  Batch2D(IDirect3DDevice8 *D, bool ForText) : Device(D), Text(ForText) { Device->AddRef(); }
  ~Batch2D() {
    // An open batch is closed first, while the device reference is still held; this also releases
    // the saved texture.
    if (InBatch) End();
    Device->Release();
  }
  HRESULT GetDevice(IDirect3DDevice8 **Out) {
    if (!Out) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it.
    Device->AddRef();
    *Out = Device;
    return S_OK;
  }
  HRESULT Begin() {
    // A second Begin is refused because saving again would replace the caller's states with the 2D
    // ones and lose the reference on the saved texture. When two objects have batches open on one
    // device, they must end in the reverse order of their Begin calls.
    if (InBatch) return D3DERR_INVALIDCALL;
    States.Save(Device);
    Saved2DStates::Apply(Device, Text);
    InBatch = true;
    return S_OK;
  }
  HRESULT End() {
    if (!InBatch) return D3DERR_INVALIDCALL;
    States.Restore(Device);
    InBatch = false;
    return S_OK;
  }
  HRESULT OnLostDevice() {
    // Unlike End, this succeeds when no batch is open, so it can be called at any time.
    if (InBatch) End();
    return S_OK;
  }
  // Draws a textured vertex list in screen pixels.
  HRESULT DrawScreenVertices(IDirect3DTexture8 *Texture, D3DPRIMITIVETYPE Type, UINT Count,
                             const ScreenVertex *V) {
    // Inside a batch only the texture is set, so a state changed by the caller after Begin stays
    // in force for the following draws. Count is the number of primitives, not of vertices.
    bool Own = !InBatch;
    if (Own) {
      States.Save(Device);
      Saved2DStates::Apply(Device, Text);
    }
    Device->SetTexture(0, Texture);
    HRESULT Hr = Device->DrawPrimitiveUP(Type, Count, V, sizeof(ScreenVertex));
    // The states go back even when the draw failed; its result is returned afterwards.
    if (Own) States.Restore(Device);
    return Hr;
  }
  IDirect3DDevice8 *const Device;

private:
  const bool Text;
  Saved2DStates States;
  bool InBatch = false;
};

// The size is passed as the vertex stride and must match the vertex format: 16 bytes of position,
// 4 of colour and 8 of texture coordinates.
static_assert(sizeof(ScreenVertex) == 28, "screen vertex is 28 bytes");

// Direct3D samples pixel centres at whole coordinates: a quad edge at
// x - 0.5 covers pixel x exactly.
constexpr float PixelOffset = 0.5f;

// --------------------------------------------------------------- sprite

class Sprite : public ID3DXSprite {
public:
  explicit Sprite(IDirect3DDevice8 *D) : Batch(D, false) {}
  HRESULT GetDevice(IDirect3DDevice8 **Out) override { return Batch.GetDevice(Out); }
  HRESULT Begin() override { return Batch.Begin(); }
  HRESULT End() override { return Batch.End(); }
  HRESULT OnLostDevice() override { return Batch.OnLostDevice(); }
  HRESULT OnResetDevice() override { return S_OK; }

  HRESULT Draw(IDirect3DTexture8 *Texture, const RECT *SrcRect, const D3DXVECTOR2 *Scaling,
               const D3DXVECTOR2 *RotationCenter, float Rotation, const D3DXVECTOR2 *Translation,
               D3DCOLOR Color) override {
    // The size of level 0 is the divisor for the texture coordinates, so a texture without levels
    // cannot be drawn.
    if (!Texture || Texture->Levels.empty()) return D3DERR_INVALIDCALL;
    const float Tw = float(Texture->Levels[0].Width), Th = float(Texture->Levels[0].Height);
    RECT R{0, 0, LONG(Texture->Levels[0].Width), LONG(Texture->Levels[0].Height)};
    if (SrcRect) R = *SrcRect;
    const float W = float(R.right - R.left), H = float(R.bottom - R.top);
    const float Sx = Scaling ? Scaling->x : 1.0f, Sy = Scaling ? Scaling->y : 1.0f;
    const float Cx = RotationCenter ? RotationCenter->x : 0.0f, Cy = RotationCenter ? RotationCenter->y : 0.0f;
    const float Tx = Translation ? Translation->x : 0.0f, Ty = Translation ? Translation->y : 0.0f;
    const float C = std::cos(Rotation), S = std::sin(Rotation);
    const float U0 = float(R.left) / Tw, V0 = float(R.top) / Th, U1 = float(R.right) / Tw, V1 = float(R.bottom) / Th;
    // Corners in strip order: top-left, top-right, bottom-left, bottom-right.
    const float Corner[4][4] = {{0, 0, U0, V0}, {W, 0, U1, V0}, {0, H, U0, V1}, {W, H, U1, V1}};
    ScreenVertex V[4];
    for (int i = 0; i < 4; ++i) {
      // Each corner is scaled, moved so that the centre is the origin, rotated, then moved back
      // and translated. With width 32, scale 2, centre 16, no rotation and translation 100, the
      // right edge goes 64, 48, 64, 164 and ends at 163.5 after the pixel offset.
      float X = Corner[i][0] * Sx - Cx, Y = Corner[i][1] * Sy - Cy;
      // Screen y points down, so a quarter turn takes (1, 0) to (0, 1), which is clockwise to the
      // viewer.
      float Rx = X * C - Y * S, Ry = X * S + Y * C;
      V[i] = ScreenVertex{Rx + Cx + Tx - PixelOffset, Ry + Cy + Ty - PixelOffset, 0.0f, 1.0f, Color,
                          Corner[i][2], Corner[i][3]};
    }
    return Batch.DrawScreenVertices(Texture, D3DPT_TRIANGLESTRIP, 2, V);
  }

private:
  Batch2D Batch;
};

// --------------------------------------------------------------- font

// Windows-1252 bytes 0x80..0x9F as Unicode (0 where the code page has no
// character).
const uint16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F the byte value is already the Unicode value: 0xE9 stays 0xE9, while 0x80
// becomes 0x20AC and the unassigned 0x81 becomes 0.
uint32_t CodepointOf(uint8_t B) {
  if (B >= 0x80 && B < 0xA0) return Cp1252High[B - 0x80];
  return B;
}

} // namespace

namespace {

// The glyphs of Windows-1252 bytes 0x20..0xFF in one coverage sheet.
struct GlyphSheet {
  struct Glyph {
    // Stays false for bytes without a glyph; text drawing skips those without moving the pen.
    bool Present = false;
    int X = 0, Y = 0, W = 0, H = 0; // place in the sheet
    int OffX = 0, OffY = 0;         // from the pen position on the baseline
    float Advance = 0;
  };
  int SheetW = 256, SheetH = 0;
  std::vector<uint8_t> Coverage; // SheetW x SheetH
  // Indexed by the text byte itself. Entries below 0x20 are never filled, so control characters
  // such as tabs draw nothing.
  Glyph Glyphs[256];
  // In pixels: from the top of a line down to its baseline, and from one line top to the next.
  int Ascent = 0, LineHeight = 0;
};

// Works in two passes, since the sheet's height is known only once every glyph has its place: the
// first measures and places, the second renders. On false the sheet may be partly filled and must
// be discarded.
bool RasteriseGlyphs(const std::vector<uint8_t> &File, int32_t Height, GlyphSheet &Sheet) {
  if (File.size() < 12 || File.size() > (size_t(64) << 20)) return false;
  const unsigned char *Data = File.data();
  int Offset = stbtt_GetFontOffsetForIndex(Data, 0);
  if (Offset < 0) return false;
  stbtt_fontinfo Info;
  if (!stbtt_InitFont(&Info, Data, Offset)) return false;
  // A negative height is the em height, a positive one the cell height.
  int32_t Px = Height == 0 ? 12 : (Height < 0 ? -Height : Height);
  if (Px > 256) Px = 256;
  // Zero takes the em branch too, so height 0 gives a 12 pixel em.
  float Scale = Height > 0 ? stbtt_ScaleForPixelHeight(&Info, float(Px)) : stbtt_ScaleForMappingEmToPixels(&Info, float(Px));
  int Asc = 0, Desc = 0, Gap = 0;
  stbtt_GetFontVMetrics(&Info, &Asc, &Desc, &Gap);
  Sheet.Ascent = int(std::nearbyint(Asc * Scale));
  // Desc is negative below the baseline, so subtracting it adds the depth of the descenders.
  Sheet.LineHeight = int(std::nearbyint((Asc - Desc + Gap) * Scale));
  if (Sheet.LineHeight <= 0) return false;
  // Shelf packing, one texel of space around each glyph.
  int PenX = 1, PenY = 1, RowH = 0;
  for (int B = 0x20; B < 0x100; ++B) {
    uint32_t Cp = CodepointOf(uint8_t(B));
    // Drops the bytes the code page leaves unassigned and the control character 0x7F, the one byte
    // in that range that maps to itself.
    if (Cp == 0 || (B >= 0x7F && B < 0xA0 && Cp == uint32_t(B))) continue;
    int Index = stbtt_FindGlyphIndex(&Info, int(Cp));
    // Glyph 0 is the font's missing-glyph box. The space is kept even then, because its advance is
    // needed to separate words.
    if (Index == 0 && B != 0x20) continue;
    GlyphSheet::Glyph &G = Sheet.Glyphs[B];
    int Adv = 0, Lsb = 0;
    stbtt_GetGlyphHMetrics(&Info, Index, &Adv, &Lsb);
    G.Advance = float(Adv) * Scale;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    stbtt_GetGlyphBitmapBox(&Info, Index, Scale, Scale, &X0, &Y0, &X1, &Y1);
    G.W = std::max(0, X1 - X0);
    G.H = std::max(0, Y1 - Y0);
    // With one free texel on each side, a glyph can be at most 254 wide in a sheet of 256; a wider
    // one would not fit even on an empty shelf.
    if (G.W > Sheet.SheetW - 2) return false;
    G.OffX = X0;
    G.OffY = Y0;
    G.Present = true;
    // Starts a new shelf below the tallest glyph of the current one. A glyph 10 wide placed at 1
    // puts the next at 12, leaving column 11 empty.
    if (PenX + G.W + 1 > Sheet.SheetW) {
      PenX = 1;
      PenY += RowH + 1;
      RowH = 0;
    }
    G.X = PenX;
    G.Y = PenY;
    PenX += G.W + 1;
    RowH = std::max(RowH, G.H);
  }
  // The height is rounded up to a power of two: 200 needed rows give 256.
  int Needed = PenY + RowH + 1, H = 1;
  while (H < Needed) H *= 2;
  Sheet.SheetH = H;
  Sheet.Coverage.assign(size_t(Sheet.SheetW) * size_t(H), 0);
  for (int B = 0x20; B < 0x100; ++B) {
    const GlyphSheet::Glyph &G = Sheet.Glyphs[B];
    // Blank glyphs such as the space have nothing to render but stay present for their advance.
    if (!G.Present || G.W == 0 || G.H == 0) continue;
    int Index = stbtt_FindGlyphIndex(&Info, int(CodepointOf(uint8_t(B))));
    // The glyph is written straight into its place; the sheet width as row stride keeps each row
    // within the glyph's own columns.
    stbtt_MakeGlyphBitmap(&Info, Sheet.Coverage.data() + size_t(G.Y) * Sheet.SheetW + G.X, G.W, G.H, Sheet.SheetW,
                          Scale, Scale, Index);
  }
  return true;
}

} // namespace

namespace {

class TextFont : public ID3DXFont {
public:
  // Takes over the caller's reference on the texture without adding one. The coverage bytes are
  // dropped from the copy because the texture now holds them; only the glyph metrics are needed
  // for drawing.
  TextFont(IDirect3DDevice8 *D, IDirect3DTexture8 *T, const GlyphSheet &G)
      : Batch(D, true), Sheet(T), Glyphs(G) {
    Glyphs.Coverage.clear();
  }
  ~TextFont() override {
    // In an open batch the sheet may still be set on the device, so the batch ends and the earlier
    // texture returns before the sheet is released. The Batch member's own destructor would run
    // too late for that.
    Batch.OnLostDevice();
    if (Sheet) Sheet->Release();
  }
  HRESULT GetDevice(IDirect3DDevice8 **Out) override { return Batch.GetDevice(Out); }
  HRESULT Begin() override { return Batch.Begin(); }
  HRESULT End() override { return Batch.End(); }
  HRESULT OnLostDevice() override { return Batch.OnLostDevice(); }
  HRESULT OnResetDevice() override { return S_OK; }

  int DrawTextA(const char *Text, int Count, RECT *Rect, DWORD Format, D3DCOLOR Color) override {
    if (!Text || !Rect) return 0;
    size_t N = Count < 0 ? std::char_traits<char>::length(Text) : size_t(Count);
    // An empty or inverted rectangle turns clipping off and serves only as a starting point.
    bool Clip = !(Format & DT_NOCLIP) && Rect->right > Rect->left && Rect->bottom > Rect->top;
    float Cl = float(Rect->left), Ct = float(Rect->top), Cr = float(Rect->right), Cb = float(Rect->bottom);
    std::vector<ScreenVertex> V;
    float PenX = float(Rect->left);
    int LineTop = Rect->top, Lines = 1;
    const float Sw = float(Glyphs.SheetW), Sh = float(Glyphs.SheetH);
    for (size_t i = 0; i < N; ++i) {
      uint8_t B = uint8_t(Text[i]);
      if (B == '\n') {
        PenX = float(Rect->left);
        LineTop += Glyphs.LineHeight;
        ++Lines;
        continue;
      }
      if (B == '\r') continue;
      const GlyphSheet::Glyph &G = Glyphs.Glyphs[B];
      if (!G.Present) continue;
      if (G.W > 0 && G.H > 0) {
        // The pen keeps its fraction and only the drawn position is rounded, so errors do not add
        // up: with an advance of 7.4, glyphs land at 0, 7, 15 and 22. OffY is negative above the
        // baseline: line top 100, ascent 15 and offset -11 give 104.
        float X0 = std::nearbyint(PenX) + float(G.OffX), Y0 = float(LineTop + Glyphs.Ascent + G.OffY);
        float X1 = X0 + float(G.W), Y1 = Y0 + float(G.H);
        float U0 = float(G.X), V0 = float(G.Y), U1 = float(G.X + G.W), V1 = float(G.Y + G.H);
        if (Clip) {
          // Cut the quad to the rectangle (texture coordinates in texels
          // follow the screen one to one).
          if (X0 < Cl) U0 += Cl - X0, X0 = Cl;
          // A quad starting 3 pixels above the rectangle loses 3 rows of texels and starts at its
          // top edge, so the rest of the glyph is not squeezed.
          if (Y0 < Ct) V0 += Ct - Y0, Y0 = Ct;
          if (X1 > Cr) U1 -= X1 - Cr, X1 = Cr;
          if (Y1 > Cb) V1 -= Y1 - Cb, Y1 = Cb;
        }
        // A glyph wholly outside the rectangle ends up with crossed or equal edges here and is
        // dropped, though the pen still advances.
        if (X1 > X0 && Y1 > Y0) {
          auto Vert = [&](float X, float Y, float U, float Vv) {
            V.push_back(ScreenVertex{X - PixelOffset, Y - PixelOffset, 0.0f, 1.0f, Color, U / Sw, Vv / Sh});
          };
          Vert(X0, Y0, U0, V0);
          Vert(X1, Y0, U1, V0);
          Vert(X0, Y1, U0, V1);
          Vert(X1, Y0, U1, V0);
          Vert(X1, Y1, U1, V1);
          Vert(X0, Y1, U0, V1);
        }
      }
      PenX += G.Advance;
    }
    if (!V.empty()) {
      if (Failed(Batch.DrawScreenVertices(Sheet, D3DPT_TRIANGLELIST, UINT(V.size() / 3), V.data()))) return 0;
    }
    // Counts line feeds rather than visible glyphs: empty or fully clipped text still returns one
    // line height, and a trailing line feed adds another.
    return Lines * Glyphs.LineHeight;
  }

private:
  Batch2D Batch;
  IDirect3DTexture8 *Sheet;
  GlyphSheet Glyphs;
};

} // namespace

// The new sprite starts with one reference, which belongs to the caller, and holds its own on the
// device.
HRESULT D3DXCreateSprite(IDirect3DDevice8 *Device, ID3DXSprite **Out) {
  if (!Device || !Out) return D3DERR_INVALIDCALL;
  *Out = new Sprite(Device);
  return S_OK;
}

HFONT CreateFontA(int Height, int, int, int, int Weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  const char *FaceName) {
  HFONT F = new HFONT__();
  F->Height = Height;
  F->Weight = Weight;
  // A null name becomes an empty string, since a std::string cannot be built from a null pointer.
  F->FaceName = FaceName ? FaceName : "";
  return F;
}

BOOL DeleteObject(HFONT Font) {
  if (!Font) return FALSE;
  delete Font;
  return TRUE;
}

namespace platform {
// Returns the path itself, so assigning to it affects fonts created later; existing fonts keep
// their finished sheets.
std::string &FontFilePath() {
  static std::string Path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return Path;
}
} // namespace platform

HRESULT D3DXCreateFont(IDirect3DDevice8 *Device, HFONT Font, ID3DXFont **Out) {
  if (!Device || !Font || !Out) return D3DERR_INVALIDCALL;
  *Out = nullptr;
  // Every face is drawn with the one font file the system ships.
  std::ifstream In(platform::FontFilePath(), std::ios::binary);
  if (!In) return E_FAIL;
  std::vector<uint8_t> File((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  GlyphSheet Glyphs;
  // Only the height of the handle is read, and only during this call.
  if (!RasteriseGlyphs(File, Font->Height, Glyphs)) return E_FAIL;
  IDirect3DTexture8 *T = nullptr;
  HRESULT Hr = Device->CreateTexture(UINT(Glyphs.SheetW), UINT(Glyphs.SheetH), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &T);
  if (Failed(Hr)) return Hr;
  std::vector<uint32_t> &P = T->Levels[0].Pixels;
  // Texels are white with the coverage as alpha, so modulating by the vertex colour yields text in
  // that colour: coverage 128 becomes 0x80FFFFFF. Both arrays run row by row at the same width, so
  // one index serves both.
  for (size_t i = 0; i < P.size(); ++i) P[i] = (uint32_t(Glyphs.Coverage[i]) << 24) | 0x00FFFFFFu;
  // The pixels were written directly rather than through LockRect, so the flag is set by hand.
  T->Dirty = true;
  *Out = new TextFont(Device, T, Glyphs);
  return S_OK;
}
