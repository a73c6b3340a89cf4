// Line and hint drawing: every visible character of the menu lines and the
// hint box as one sprite rectangle of the font sheet, each under its
// enabled shadow layers, inside the caller's sprite batch. Nothing is kept
// between frames.
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_surface.h"
#include "frontend/kit/u_Menu.h"
#include "shell/variables/u_Variables.h"
#include <cmath>
#include <cstdlib>

namespace {

// The sheet rectangle of glyph G in variant V: the glyph lies in the highest
// row whose start lies left of its right boundary (a missing row, $FFFF,
// never does).
RECT GlyphCell(uint8_t G, uint8_t V) {
  const TFontVariant &F = FontVariants[V];
  int16_t XS = F.OriginX, YS = 0;
  for (int r = 4; r >= 1; --r)
    if (F.GlyphX[G + 1] > FontRowStarts[V][r - 1]) {
      XS = int16_t(int32_t(F.OriginX) - int32_t(FontRowStarts[V][r - 1]));
      YS = int16_t(int32_t(r) * int32_t(FontRowPitch));
      break;
    }
  RECT R;
  R.left = int32_t(F.GlyphX[G]) + XS;
  R.top = int32_t(F.OriginY) + YS;
  R.right = int32_t(F.GlyphX[G + 1]) + XS - int32_t(FontCellPadding);
  R.bottom = int32_t(F.OriginY) + int32_t(F.GlyphHeight) + YS;
  return R;
}

int32_t Advance(uint8_t G, uint8_t V, int32_t ExtraSpacing) {
  const TFontVariant &F = FontVariants[V];
  const int64_t Pixels = int64_t(F.GlyphX[G + 1]) - F.GlyphX[G] + F.Spacing - FontCellPadding +
                         FontAdvanceAdjust[V] + ExtraSpacing;
  return RoundToEven(double(Pixels) * double(TextScaleX));
}

D3DCOLOR DrawColor(uint32_t Alpha, uint32_t Rgb) { return (Alpha << 24) | (Rgb & 0xFFFFFFu); }

// One text: a menu line (Hint false) or a hint line. Positions are
// unsigned 16-bit screen pixels: a sum beyond them wraps, as the pen does.
struct TTextRun {
  int32_t X, Y;
  const std::string *Text;
  int64_t Length;
  uint8_t Font;
  uint32_t Rgb;
  float Level;
  uint8_t Style;
  int32_t ExtraSpacing;
  bool Hint;
};

void DrawCell(TQVSpriteEngine &S, int64_t X, int64_t Y, const RECT &Src, D3DCOLOR Color) {
  const uint16_t PX = uint16_t(uint32_t(X)), PY = uint16_t(uint32_t(Y));
  if (TextScaleY == 1.0f)
    S.DrawPart(PX, PY, Src, FontTexture, Color);
  else
    S.DrawPartRotated(PX, PY, TextScaleX, TextScaleY, Src, FontTexture, 0.0f, 0, 0, true, Color);
}

// One shadow layer of a text: its offset from the glyph and its colour.
struct TShadowLayer {
  int64_t DX, DY;
  D3DCOLOR Color;
};

// The enabled shadow layers of a text at its level, in the order they are
// drawn; their count (0 while shadows are off).
int ShadowLayers(const TTextRun &T, int64_t Level, TShadowLayer (&Out)[3]) {
  if (!ShadowsEnabled) return 0;
  int Count = 0;
  for (int s = 1; s <= 3; ++s) {
    const TTextShadow &Sh = TextShadows[s];
    if (!Sh.Enabled) continue;
    const uint16_t Divisor = Sh.AlphaDivisor ? Sh.AlphaDivisor : 1;
    TShadowLayer &L = Out[Count++];
    uint32_t Alpha;
    if (T.Hint) {
      L.DX = Sh.DX, L.DY = Sh.DY;
      Alpha = ClampByte(std::llabs(int64_t(RoundToEven(double(T.Level) / double(Divisor)))));
    } else {
      L.DX = RoundToEven(double(Sh.DX) * double(TextScaleX));
      L.DY = RoundToEven(double(Sh.DY) * double(TextScaleY));
      Alpha = ClampByte(Level / Divisor);
    }
    L.Color = DrawColor(Alpha, 0);
  }
  return Count;
}

void DrawRun(TQVSpriteEngine &S, const TTextRun &T) {
  const uint8_t V = T.Font < 4 ? T.Font : 0;
  const TLineStyle &Style = LineStyles[T.Style < 6 ? T.Style : 0];
  const int64_t Level = std::llabs(int64_t(RoundToEven(double(T.Level))));
  const uint32_t GlyphAlpha = Style.LevelIsAlpha ? ClampByte(Level) : 255u;
  TShadowLayer Shadows[3];
  const int ShadowCount = ShadowLayers(T, Level, Shadows);
  // The length never reaches past the text.
  int64_t N = T.Length < 0 ? 0 : T.Length;
  if (N > int64_t(T.Text->size())) N = int64_t(T.Text->size());
  uint16_t Pen = 0;
  for (int64_t p = 0; p < N; ++p) {
    const uint8_t G = TMenu::GlyphIndex((*T.Text)[size_t(p)]);
    if (G == GlyphNone) continue;
    const RECT Src = GlyphCell(G, V);
    for (int s = 0; s < ShadowCount; ++s)
      DrawCell(S, int64_t(T.X) + Pen + Shadows[s].DX, int64_t(T.Y) + Shadows[s].DY, Src, Shadows[s].Color);
    DrawCell(S, int64_t(T.X) + Pen, T.Y, Src, DrawColor(GlyphAlpha, T.Rgb));
    Pen = uint16_t(Pen + uint16_t(uint32_t(Advance(G, V, T.Hint ? 0 : T.ExtraSpacing))));
  }
}

} // namespace

void TMenu::DrawLines() {
  TQVSpriteEngine *S = EngineSprites();
  if (!S) return;
  const int Count = MenuLineCount < MaxMenuLines ? MenuLineCount : MaxMenuLines;
  for (int i = 1; i <= Count; ++i) {
    const TLine &L = MenuLines[i];
    if (L.Kind == 0) continue;
    const uint32_t Rgb = L.Color == -1 ? LineColor(uint8_t(i)) : uint32_t(L.Color);
    DrawRun(*S, {L.X, L.Y, &L.Text, L.Length, L.Font, Rgb, L.Level, L.Style, L.ExtraSpacing, false});
  }
}

void TMenu::DrawHint() {
  TQVSpriteEngine *S = EngineSprites();
  if (!S) return;
  const THint &H = HintBox;
  for (int k = 1; k <= 3; ++k) {
    if (!(H.Level > 0)) return;
    DrawRun(*S, {H.X[k], H.Y[k], &H.Text[k], H.Length[k], H.Font[k], uint32_t(H.Color[k]), H.Level, H.Style,
                 0, true});
  }
}
