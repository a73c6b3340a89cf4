/*
 * Loads one bitmap font into shared globals and measures text with it. A load reads the font list,
 * then the sheet and the metrics into locals, checks the numbers, and only then copies them over
 * the globals. Row starts come last, because they depend on the new glyph boundaries and the new
 * sheet width. Measuring and drawing go through the same character mapping, so both skip the same
 * characters. A load also changes the text scale, so lines placed before it need placing again.
 */
#include "frontend/kit/u_MenuFont.h"
#include <cmath>
#include <cstdio>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

TFontVariant FontVariants[4];
TQVTexture FontTexture;
// No 16-bit boundary is greater than NoFontRow, so until a font is loaded GlyphCell finds no lower
// row and takes the top one.
uint16_t FontRowStarts[4][4] = {{NoFontRow, NoFontRow, NoFontRow, NoFontRow},
                                {NoFontRow, NoFontRow, NoFontRow, NoFontRow},
                                {NoFontRow, NoFontRow, NoFontRow, NoFontRow},
                                {NoFontRow, NoFontRow, NoFontRow, NoFontRow}};
uint16_t FontRowPitch = 0;
uint8_t FontCellPadding = 0;
int8_t FontAdvanceAdjust[4] = {};
uint16_t FontSizePercent = 100;
uint8_t FontCount = 1;
TFontFault FontFault;

namespace {

const char *const FontListFile = "FONTS.TXT";

// A decimal integer with an optional sign; blanks around it are allowed.
bool ParseDecimal(const std::string &S, int64_t &Value) {
  size_t i = 0, n = S.size();
  while (i < n && (S[i] == ' ' || S[i] == '\t')) ++i;
  while (n > i && (S[n - 1] == ' ' || S[n - 1] == '\t')) --n;
  bool Negative = false;
  if (i < n && (S[i] == '-' || S[i] == '+')) Negative = S[i++] == '-';
  // Rejects blank text and a lone sign. At most 18 digits, leading zeros included, keeps V below
  // 10^18, so the multiplication below cannot overflow 64 bits.
  if (i == n || n - i > 18) return false;
  int64_t V = 0;
  for (; i < n; ++i) {
    if (S[i] < '0' || S[i] > '9') return false;
    V = V * 10 + (S[i] - '0');
  }
  Value = Negative ? -V : V;
  return true;
}

// Reads the metrics lines in order, checking each against its range.
class TMetricsReader {
public:
  TMetricsReader(const TStringList &L, std::string &E) : Lines(L), Error(E) {}
  // Lines count from 0, in the error texts too. Value already holds the rejected number when the
  // range check fails, so it is meaningful only after true.
  bool At(size_t Line, int64_t Min, int64_t Max, int64_t &Value) {
    if (Line >= Lines.size()) return Fail("the file ends before line " + std::to_string(Line));
    if (!ParseDecimal(Lines[Line], Value)) return Fail("line " + std::to_string(Line) + " is not a number");
    if (Value < Min || Value > Max) return Fail("line " + std::to_string(Line) + " is out of range");
    return true;
  }
  // The next line of the variable part.
  bool Next(int64_t Min, int64_t Max, int64_t &Value) { return At(Pos++, Min, Max, Value); }
  size_t Pos = 11;

private:
  bool Fail(const std::string &Why) {
    Error = Why;
    return false;
  }
  const TStringList &Lines;
  std::string &Error;
};

// Prefers the shared Encryptor. Otherwise the result refers to the caller's Local, which must
// outlive its use.
TEncrypt &Scrambler(TEncrypt &Local) { return Encryptor ? *Encryptor : Local; }

// Rnd of a value that is summed up as a whole number: to nearest, a half to
// the even neighbour, held within the 64-bit range.
constexpr int64_t WideLimit = int64_t(1) << 48;
int64_t RoundWide(double V) {
  double R = std::nearbyint(V);
  // NaN is the one value unequal to itself. It would pass both limit tests below and reach the
  // integer conversion, which is undefined for it.
  if (R != R) return 0;
  if (R > double(WideLimit)) return WideLimit;
  if (R < -double(WideLimit)) return -WideLimit;
  return int64_t(R);
}

} // namespace

bool ParseFontMetrics(const TStringList &Lines, TFontMetrics &Out, std::string &Error) {
  TMetricsReader R(Lines, Error);
  int64_t V;
  // These three ranges are also the array bounds: N indexes 4 variants, M 6 styles and K 61
  // boundaries. M = -1 means no style, and the style loop then does not run.
  if (!R.At(7, 0, 3, V)) return false;
  const int N = int(V);
  if (!R.At(8, -1, 5, V)) return false;
  const int M = int(V);
  if (!R.At(9, 0, 60, V)) return false;
  const int K = int(V);
  Out.VariantCount = uint8_t(N + 1);
  Out.StyleCount = int8_t(M + 1);
  Out.BoundaryCount = uint8_t(K + 1);
  if (!R.At(10, -32768, 32767, V)) return false;
  for (int v = 0; v <= N; ++v) {
    if (!R.At(size_t(v), -32768, 32767, V)) return false;
    Out.Variants[v].OriginX = int16_t(V);
  }
  // Line 5: a line that is not a number gives 100.
  if (Lines.size() <= 5) return R.At(5, 0, 65535, V);
  if (ParseDecimal(Lines[5], V)) {
    if (!R.At(5, 0, 65535, V)) return false;
    Out.SizePercent = uint16_t(V);
  } else {
    Out.SizePercent = 100;
  }
  if (!R.At(6, 0, 65535, V)) return false;
  Out.RowPitch = uint16_t(V);
  for (int v = 0; v <= N; ++v) {
    TFontVariant &F = Out.Variants[v];
    if (!R.Next(-32768, 32767, V)) return false;
    F.Spacing = int16_t(V);
    // The second of a variant's four numbers is checked but not stored. It still has to be
    // consumed, or every later value would shift by one line.
    if (!R.Next(-32768, 32767, V)) return false;
    if (!R.Next(-32768, 32767, V)) return false;
    F.GlyphHeight = int16_t(V);
    if (!R.Next(-32768, 32767, V)) return false;
    F.OriginY = int16_t(V);
  }
  for (int s = 0; s <= M; ++s) {
    TFontMetrics::TStyleValues &S = Out.Styles[s];
    if (!R.Next(0, 255, V)) return false;
    S.MaxLevel = uint8_t(V);
    if (!R.Next(0, 255, V)) return false;
    S.MinLevel = uint8_t(V);
    if (!R.Next(0, 2147483647, V)) return false;
    S.FadeInRate = int32_t(V);
    if (!R.Next(0, 2147483647, V)) return false;
    S.FadeOutRate = int32_t(V);
    if (!R.Next(0, 2147483647, V)) return false;
    S.ColorAtMin = int32_t(V);
    if (!R.Next(0, 2147483647, V)) return false;
    S.ColorAtMax = int32_t(V);
  }
  // All boundaries of one variant precede those of the next. A variant needs one boundary more
  // than it has glyphs, since the last glyph ends at the final one.
  for (int v = 0; v <= N; ++v)
    for (int j = 0; j <= K; ++j) {
      if (!R.Next(0, 65535, V)) return false;
      Out.Variants[v].GlyphX[j] = uint16_t(V);
    }
  if (!R.Next(0, 255, V)) return false;
  Out.CellPadding = uint8_t(V);
  for (int v = 0; v <= N; ++v) {
    if (!R.Next(-128, 127, V)) return false;
    Out.AdvanceAdjust[v] = int8_t(V);
  }
  return true;
}

// Example with a sheet 256 wide and boundaries 0, 100, 200, 300, 400, 500: 300 exceeds 256, so the
// first entry becomes 200; 500 exceeds 200 + 256, so the second becomes 400. The other two stay
// NoFontRow. Row 0 begins at strip x 0 and has no entry, which is why GlyphCell reads entry r - 1
// for row r.
void ComputeFontRowStarts(const TFontVariant &Variant, uint8_t BoundaryCount, int32_t SheetWidth,
                          uint16_t RowStarts[4]) {
  for (int r = 0; r < 4; ++r) RowStarts[r] = NoFontRow;
  int64_t Start = 0;
  int r = 0;
  for (int j = 0; j + 1 < int(BoundaryCount) && j + 1 <= 60 && r < 4; ++j)
    if (int64_t(Variant.GlyphX[j + 1]) > int64_t(SheetWidth) + Start) {
      Start = Variant.GlyphX[j];
      RowStarts[r++] = uint16_t(Start);
    }
}

bool TMenu::LoadFont(uint8_t Index) {
  TEncrypt Local;
  TEncrypt &E = Scrambler(Local);
  // A count of 0 is taken as 1 so that Count - 1 cannot wrap. With 3 fonts, index 7 becomes 2.
  const uint8_t Count = FontCount > 0 ? FontCount : 1;
  if (Index >= Count) Index = uint8_t(Count - 1);
  // Captures Index by value, so it has to be created after the index is fitted; FontFault then
  // names the font really tried.
  auto Fail = [Index](const std::string &File, const std::string &Reason) {
    FontFault.Index = Index;
    FontFault.File = File;
    std::fprintf(stderr, "Font: %s\n", PrintableText(Reason, 240).c_str());
    return false;
  };
  TStringList List;
  if (!platform::FileExists(FontListFile))
    return Fail(FontListFile, std::string(FontListFile) + " is missing");
  try {
    E.LoadStringList(FontListFile, 1, List, ScrambleBaseSeed, true);
  } catch (const EProgramError &Ex) {
    return Fail(FontListFile, Ex.what());
  }
  if (Index >= List.size())
    return Fail(FontListFile, std::string(FontListFile) + " has no line " + std::to_string(Index));
  const std::string Name = List[Index];
  // Set before the sheet and metrics are tested, so after a later failure FontIndex names the
  // requested font while the font globals still describe the previous one.
  FontIndex = Index;
  if (Name.empty())
    return Fail(FontListFile, std::string(FontListFile) + " line " + std::to_string(Index) + " is empty");
  const std::string Sheet = "FONTS\\" + Name + ".K7P", Metrics = "FONTS\\" + Name + ".OFS";
  if (!platform::FileExists(Sheet)) return Fail(Sheet, Sheet + " is missing");

  // Sheet and metrics are read before anything of the font in use changes,
  // so an invalid font leaves the previous one whole.
  TQVTexture NewSheet;
  NewSheet.Width = FontTexture.Width, NewSheet.Height = FontTexture.Height, NewSheet.Format = FontTexture.Format;
  TStringList Lines;
  TFontMetrics Values;
  std::string Error;
  // Follows the file being read, so that the shared handler below reports the right one.
  const std::string *Reading = &Sheet;
  try {
    LoadTextureFromFile(Sheet, 0, 1, NewSheet, 1, ScrambleBaseSeed, true);
    Reading = &Metrics;
    if (!platform::FileExists(Metrics)) throw EFileError("Cannot open file \"" + Metrics + "\"");
    E.LoadStringList(Metrics, 1, Lines, ScrambleBaseSeed, true);
  } catch (const EProgramError &Ex) {
    ReleaseTexture(NewSheet);
    return Fail(*Reading, Ex.what());
  }
  if (!ParseFontMetrics(Lines, Values, Error)) {
    // The sheet is already loaded when the metrics prove invalid, so it must be released on this
    // path too.
    ReleaseTexture(NewSheet);
    return Fail(Metrics, Metrics + ": " + Error);
  }

  ReleaseTexture(FontTexture);
  FontTexture = NewSheet;
  // Only the variants present in the file are overwritten; the others keep their earlier values.
  const int N = Values.VariantCount - 1;
  for (int v = 0; v <= N; ++v) FontVariants[v].OriginX = Values.Variants[v].OriginX;
  FontSizePercent = Values.SizePercent;
  // Needs the new FontSizePercent. At 150 percent and a ScaleX of 2 the text scale is 3.
  TextScaleX = float(double(FontSizePercent) * double(ScaleX) / 100.0);
  TextScaleY = float(double(FontSizePercent) * double(ScaleY) / 100.0);
  FontRowPitch = Values.RowPitch;
  for (int v = 0; v <= N; ++v) {
    FontVariants[v].Spacing = Values.Variants[v].Spacing;
    FontVariants[v].GlyphHeight = Values.Variants[v].GlyphHeight;
    FontVariants[v].OriginY = Values.Variants[v].OriginY;
  }
  // The pulse limits and LevelIsAlpha are not part of the metrics and stay as they are, as do
  // styles beyond StyleCount.
  for (int s = 0; s < Values.StyleCount; ++s) {
    const TFontMetrics::TStyleValues &S = Values.Styles[s];
    LineStyles[s].MaxLevel = S.MaxLevel;
    LineStyles[s].MinLevel = S.MinLevel;
    LineStyles[s].FadeInRate = S.FadeInRate;
    LineStyles[s].FadeOutRate = S.FadeOutRate;
    LineStyles[s].ColorAtMin = S.ColorAtMin;
    LineStyles[s].ColorAtMax = S.ColorAtMax;
  }
  for (int v = 0; v <= N; ++v)
    for (int j = 0; j < Values.BoundaryCount; ++j) FontVariants[v].GlyphX[j] = Values.Variants[v].GlyphX[j];
  FontCellPadding = Values.CellPadding;
  for (int v = 0; v <= N; ++v) FontAdvanceAdjust[v] = Values.AdvanceAdjust[v];
  for (int v = 0; v <= N; ++v)
    ComputeFontRowStarts(FontVariants[v], Values.BoundaryCount, FontTexture.Width, FontRowStarts[v]);
  return true;
}

// The numbers are positions on the sheet: 'A' gives 10, 'Z' 35 and a blank 36. Lower-case letters
// have no glyph, so they are neither drawn nor given any width.
uint8_t TMenu::GlyphIndex(char Ch) {
  // Where char is signed, codes such as 0xC4 would be negative and miss their case labels without
  // this cast.
  const uint8_t C = uint8_t(Ch);
  if (C >= '0' && C <= '9') return uint8_t(C - '0');
  if (C >= 'A' && C <= 'Z') return uint8_t(C - 'A' + 10);
  switch (C) {
  case ' ': return 36;
  case '!': return 37;
  case '"': return 38;
  case '$': return 39;
  case '%': return 40;
  case '&': return 41;
  case '(': return 42;
  case ')': return 43;
  case '+': return 44;
  case ',': return 45;
  case '-': return 46;
  case '.': return 47;
  case '/': return 48;
  case ':': return 49;
  case '<': return 50;
  case '>': return 51;
  case '?': return 52;
  case '@': return 53;
  case '_': return 54;
  case 0xC4: return 55;
  case 0xD6: return 56;
  case 0xDC: return 57;
  default: return GlyphNone;
  }
}

// Each glyph is scaled and rounded on its own before summing. Two glyphs 20 wide with Spacing 2 at
// scale 1.5 give 33 each, 66 together, less 3 for the spacing after the last: 63. Cell padding and
// advance adjustment are left to PlacedWidth.
int32_t TMenu::TextWidth(const std::string &Text, uint8_t Variant) {
  const TFontVariant &F = FontVariants[Variant & 3];
  const size_t Length = ClampWord(int64_t(Text.size()));
  int64_t Sum = 0;
  for (size_t i = 0; i < Length; ++i) {
    const uint8_t G = GlyphIndex(Text[i]);
    if (G == GlyphNone) continue;
    Sum += RoundWide((double(F.GlyphX[G + 1]) - double(F.GlyphX[G]) + double(F.Spacing)) * double(TextScaleX));
    // Far beyond 32 bits the sum only needs to stay there.
    if (Sum > WideLimit) Sum = WideLimit;
    if (Sum < -WideLimit) Sum = -WideLimit;
  }
  // The comparison keeps an empty text at 0 when the spacing is zero or positive, instead of
  // letting it go negative.
  if (F.Spacing < Sum) Sum -= RoundWide(double(F.Spacing) * double(TextScaleX));
  if (Sum > INT32_MAX) return INT32_MAX;
  if (Sum < INT32_MIN) return INT32_MIN;
  return int32_t(Sum);
}
