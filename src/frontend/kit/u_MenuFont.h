// The bitmap font of all menu and game texts: a sheet with up to four
// variants of 58 glyphs (FONTS\<name>.K7P) and its metrics file
// (FONTS\<name>.OFS). The fonts are listed in FONTS.TXT. TMenu::LoadFont
// loads one, TMenu::GlyphIndex maps a character to its glyph and
// TMenu::TextWidth measures a text (declared in u_Menu.h).
#pragma once
#include <cstdint>
#include <string>
#include "engine/u_texture.h"
#include "engine/u_typedefs.h"

// The metrics of one variant. Glyph g covers strip x GlyphX[g] up to
// GlyphX[g + 1].
struct TFontVariant {
  uint16_t GlyphX[61] = {};
  int16_t GlyphHeight = 0;
  int16_t Spacing = 0;
  int16_t OriginX = 0;
  int16_t OriginY = 0;
};

constexpr uint8_t GlyphNone = 255;
constexpr uint16_t NoFontRow = 0xFFFF;

extern TFontVariant FontVariants[4];
extern TQVTexture FontTexture;
// For variant v, entry r - 1 is the strip x where glyph row r begins;
// NoFontRow when the variant has no such row.
extern uint16_t FontRowStarts[4][4];
extern uint16_t FontRowPitch;
extern uint8_t FontCellPadding;
extern int8_t FontAdvanceAdjust[4];
// Size of the text in percent; TextScaleX/Y = FontSizePercent x ScaleX/Y / 100.
extern uint16_t FontSizePercent;
// Lines in FONTS.TXT (1 without the file).
extern uint8_t FontCount;

// The last font that TMenu::LoadFont failed to load: its index (fitted to
// FontCount) and the file at fault (FONTS.TXT, the sheet or the metrics).
struct TFontFault {
  uint8_t Index = 0;
  std::string File;
};
extern TFontFault FontFault;

// The values of a metrics file as read, before they replace the font's.
struct TFontMetrics {
  uint8_t VariantCount = 0; // N + 1
  int8_t StyleCount = 0;    // M + 1 (0: no style)
  uint8_t BoundaryCount = 0; // K + 1
  uint16_t SizePercent = 100;
  uint16_t RowPitch = 0;
  TFontVariant Variants[4];
  struct TStyleValues {
    uint8_t MaxLevel, MinLevel;
    int32_t FadeInRate, FadeOutRate, ColorAtMin, ColorAtMax;
  } Styles[6] = {};
  uint8_t CellPadding = 0;
  int8_t AdvanceAdjust[4] = {};
};

// Reads the values of a metrics file (one decimal integer per line). False
// with a reason in Error when a line is missing, is not a decimal number
// (line 5 aside, which then gives 100) or lies outside its range.
bool ParseFontMetrics(const TStringList &Lines, TFontMetrics &Out, std::string &Error);
// Row starts of one variant on a sheet SheetWidth pixels wide: a row ends
// before the first glyph whose right boundary lies beyond the row's start
// plus the sheet width (at most four row starts).
void ComputeFontRowStarts(const TFontVariant &Variant, uint8_t BoundaryCount, int32_t SheetWidth,
                          uint16_t RowStarts[4]);
