// The records of the line engine: the 25 menu lines, the three-line hint
// box, the six line styles, the three text shadow layers and the page
// transition setup. The layout strings that place them (TMenu::PlaceLines,
// SetLineRows, SetLineBehavior, SetWrapLines, PlaceHintLines) and
// TMenu::ClearLines / ResetHint are declared in u_Menu.h.
//
// A layout string is a row of items, each ended by a comma; an item ends
// in fixed-width fields and begins with the line number (one or two
// digits). An invalid item stops the string there: the items before it
// stay applied, the operation reports the item on standard error and
// returns false.
#pragma once
#include <cstdint>
#include <string>

// One menu line.
struct TLine {
  int32_t X = 0;
  int32_t ExtraSpacing = 0;
  int32_t OffsetX = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Length = 0;
  int32_t Color = 0; // 0x00RRGGBB, or -1: the colour of the style
  float Level = 0;
  float PulseSpeed = 0;
  uint8_t OptionCount = 0;
  uint8_t Option = 0;
  uint8_t Kind = 0;
  uint8_t HoverSound = 0;
  uint8_t LeaveSound = 0;
  uint8_t ClickSound = 0;
  uint8_t TargetPage = 0;
  uint8_t Style = 0;
  uint8_t Font = 0;
  bool Hovered = false;
  bool HasHint = false;
  bool Wrap = false;
  std::string Text;
};

// The hint box; its arrays are used at 1..3 (entry 0 unused).
struct THint {
  std::string Text[4];
  int32_t X[4] = {};
  int32_t Y[4] = {};
  uint16_t Width[4] = {};
  uint16_t Height[4] = {};
  uint16_t Length[4] = {};
  uint8_t Font[4] = {};
  int32_t Color[4] = {};
  float Level = 0;
  uint8_t Style = 0;
  uint8_t Line = 0;
};

// How a line's level and colour behave.
struct TLineStyle {
  uint8_t MinLevel = 0;
  uint8_t MaxLevel = 0;
  int32_t PulseLow = 0;
  int32_t PulseHigh = 0;
  int32_t FadeInRate = 0;
  int32_t FadeOutRate = 0;
  int32_t ColorAtMin = 0;
  int32_t ColorAtMax = 0;
  bool LevelIsAlpha = false;
};

// One shadow layer drawn under every glyph of the menu texts.
struct TTextShadow {
  bool Enabled = false;
  int16_t DX = 0;
  int16_t DY = 0;
  uint16_t AlphaDivisor = 1;
};

// How a page change changes the background picture.
struct TTransitionSetup {
  uint8_t PageKind = 3;
  uint8_t FadeKind = 4;
  uint16_t PageDuration = 250;
  uint16_t FadeDuration = 350;
};

constexpr uint8_t MaxMenuLines = 25;

// Lines 1..25 (entry 0 unused).
extern TLine MenuLines[MaxMenuLines + 1];
extern uint8_t MenuLineCount;
extern THint HintBox;
// Styles 0..5, with the start values of the visual defaults until those
// (and the font's metrics) set them.
extern TLineStyle LineStyles[6];
// The start values of the six styles.
extern const TLineStyle DefaultLineStyles[6];
// Layers 1..3 (entry 0 unused).
extern TTextShadow TextShadows[4];
extern bool ShadowsEnabled;
extern TTransitionSetup TransitionSetup;

// Shared by the line animation and the line drawing: Rnd of the line
// engine, to nearest with a half going to the even neighbour, held within
// 32 bits (not a number gives 0).
int32_t RoundToEven(double V);
