/*
 * Turns compact layout strings into the positions, looks and behaviour of the menu lines and the
 * hint box, which are kept in globals that drawing and hover handling read each frame. One shared
 * routine splits a string into items and checks the line number, and each setter supplies a
 * callback that checks and stores its own fields. Placing measures the text, so the font, the
 * texts, offsets and extra spacing must be set beforehand. Setters return false at the first
 * invalid item, and the items before it stay applied.
 */
#include "frontend/kit/u_MenuLines.h"
#include <cmath>
#include <cstdio>
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuFont.h"
#include "shell/variables/u_Variables.h"

// Entry 0 is not a menu line: numbering starts at 1, as in the layout strings, and 0 serves as "no
// line" in HoveredLine and HintBox.Line.
TLine MenuLines[MaxMenuLines + 1];
uint8_t MenuLineCount = MaxMenuLines;
THint HintBox;
const TLineStyle DefaultLineStyles[6] = {
    {0, 255, 140, 250, 850, 1250, 0x00FF00, 0x00FFFF, true},
    {170, 255, 140, 250, 650, 650, 0xCC9900, 0xFFFF00, false},
    {170, 170, 140, 250, 750, 450, 0xAA0000, 0xAA0000, true},
    {240, 240, 50, 255, 750, 450, 0x00FF00, 0x00FF00, true},
    {240, 240, 50, 255, 750, 450, 0x007777, 0x00FFFF, true},
    {240, 240, 50, 255, 750, 450, 0x007777, 0x007777, true},
};
// The working copy, which LoadFont partly overwrites; the default table itself stays unchanged.
TLineStyle LineStyles[6] = {DefaultLineStyles[0], DefaultLineStyles[1], DefaultLineStyles[2],
                            DefaultLineStyles[3], DefaultLineStyles[4], DefaultLineStyles[5]};
// Drawing reads entries 1 to 3. All start disabled, so no shadow appears at first even though
// ShadowsEnabled is true.
TTextShadow TextShadows[4] = {{}, {false, 2, 2, 2}, {false, 3, 3, 4}, {false, 4, 4, 6}};
bool ShadowsEnabled = true;
TTransitionSetup TransitionSetup;

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. NaN gives 0, and values beyond 32
// bits are held at the limits before the cast, which would otherwise be undefined.
int32_t RoundToEven(double V) {
  const double R = std::nearbyint(V);
  if (R != R) return 0;
  if (R >= 2147483647.0) return INT32_MAX;
  if (R <= -2147483648.0) return INT32_MIN;
  return int32_t(R);
}

namespace {

constexpr size_t MaxLayoutLength = 255;


int32_t Clamp32(int64_t V) { return V > INT32_MAX ? INT32_MAX : V < INT32_MIN ? INT32_MIN : int32_t(V); }

int64_t ScreenWidth() { return Engine ? int64_t(Engine->Width) : 0; }

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The caller must ensure that From + Count lies within S. Value is only meaningful after true.
bool Digits(const std::string &S, size_t From, size_t Count, int &Value) {
  Value = 0;
  for (size_t i = From; i < From + Count; ++i) {
    if (!IsDigit(S[i])) return false;
    Value = Value * 10 + (S[i] - '0');
  }
  return true;
}

void ReportInvalid(const char *Operation, const std::string &Item, const std::string &Layout) {
  std::fprintf(stderr, "Internal error: %s: invalid layout item \"%s\" in \"%s\"\n", Operation, Item.c_str(),
               Layout.c_str());
}

// Runs Apply(line number, item, position of the fixed fields) for every
// comma-terminated item of Layout. Fixed is the width of the fields at the
// item's end, MaxLine the highest line number. Apply returns false for an
// invalid item; the run then stops. Count receives the items applied.
template <typename F>
bool ForEachItem(const char *Operation, const std::string &Layout, size_t Fixed, int MaxLine, F Apply,
                 int *Count = nullptr) {
  if (Count) *Count = 0;
  if (Layout.size() > MaxLayoutLength) {
    ReportInvalid(Operation, Layout.substr(0, 20) + "...", "(longer than 255 characters)");
    return false;
  }
  size_t Start = 0;
  // An item counts only once its comma is found: text after the last comma is ignored, and an
  // empty layout succeeds with no items.
  for (size_t Comma = Layout.find(','); Comma != std::string::npos; Comma = Layout.find(',', Start)) {
    const std::string Item = Layout.substr(Start, Comma - Start);
    Start = Comma + 1;
    int Line = 0;
    // The size test has to come first, since it keeps the subtraction from wrapping and the digits
    // within the item. With Fixed = 3, "12A01" has line number 12 and its fields start at position
    // 2. Apply comes last and so sees only valid line numbers.
    const bool Valid = Item.size() > Fixed && Item.size() <= Fixed + 2 &&
                       Digits(Item, 0, Item.size() - Fixed, Line) && Line >= 1 && Line <= MaxLine &&
                       Apply(Line, Item, Item.size() - Fixed);
    if (!Valid) {
      ReportInvalid(Operation, Item, Layout);
      return false;
    }
    if (Count) ++*Count;
  }
  return true;
}

// Width of a placed text: the measured width less the cell padding, plus
// the advance adjustment, for every character but the last.
int32_t PlacedWidth(const std::string &Text, int32_t Length, uint8_t Font) {
  // Brings the measured width in line with the pen steps of the drawing code. With 5 characters,
  // padding 3, adjustment 1 and scale 2 the cut is (3 - 1) * 4 * 2 = 16.
  const int64_t W = TMenu::TextWidth(Text, Font);
  const double Cut = (double(FontCellPadding) - double(FontAdvanceAdjust[Font])) * (double(Length) - 1.0) *
                     double(TextScaleX);
  return Clamp32(W - RoundToEven(Cut));
}

int32_t GlyphRowHeight(uint8_t Font) { return RoundToEven(double(FontVariants[Font].GlyphHeight) * double(TextScaleY)); }

} // namespace

void TMenu::ClearLines() {
  for (int i = 1; i <= MaxMenuLines; ++i) {
    TLine &L = MenuLines[i];
    L.Text.clear();
    L.X = L.ExtraSpacing = L.OffsetX = L.Y = L.Width = L.Length = 0;
    // Must run before the next statement clears the two fields it tests. A line that had options,
    // or led to another page, keeps its Option.
    if (L.OptionCount == 0 && L.TargetPage == MenuPage) L.Option = 0;
    L.OptionCount = L.HoverSound = L.LeaveSound = L.ClickSound = L.TargetPage = L.Kind = 0;
    L.HasHint = L.Wrap = false;
  }
  TransitionSetup = TTransitionSetup{};
  MenuLineCount = MaxMenuLines;
}

// Uses the colour of the style set in HintBox at this moment, so the style has to be chosen first.
// Level 0 hides the box until hovering raises it; HintBox.Line is left to the caller.
void TMenu::ResetHint() {
  const TLineStyle &S = LineStyles[HintBox.Style < 6 ? HintBox.Style : 0];
  for (int k = 1; k <= 3; ++k) {
    HintBox.Text[k].clear();
    HintBox.Color[k] = S.ColorAtMax;
    HintBox.Length[k] = 0;
  }
  HintBox.Level = 0;
}

bool TMenu::PlaceLines(const std::string &Layout) {
  return ForEachItem("PlaceLines", Layout, 3, MaxMenuLines, [](int i, const std::string &Item, size_t P) {
    const char Align = Item[P], FontDigit = Item[P + 1], Hint = Item[P + 2];
    if (FontDigit < '0' || FontDigit > '3') return false;
    TLine &L = MenuLines[i];
    L.Font = uint8_t(FontDigit - '0');
    L.HasHint = Hint == '1';
    L.Length = L.Text.size() < size_t(INT32_MAX) ? int32_t(L.Text.size()) : INT32_MAX;
    L.Width = PlacedWidth(L.Text, L.Length, L.Font);
    L.Height = GlyphRowHeight(L.Font);
    const int64_t W = ScreenWidth();
    const double S = double(ScaleX), O = double(L.OffsetX), E = double(L.ExtraSpacing);
    const double N1 = double(L.Length) - 1.0;
    if (Align >= 'A' && Align <= 'Z')
      L.X = RoundToEven(double(W) / 26.0 * double(Align - 'A') + O * S);
    else if (Align >= 'a' && Align <= 'z')
      L.X = Clamp32(W - RoundToEven(double(W) / 26.0 * double(Align - 'a') - (O - E * N1) * S) - int64_t(L.Width));
    else
      L.X = RoundToEven((O - E * N1 / 2.0) * S + double(W - int64_t(L.Width)) / 2.0);
    return true;
  });
}

bool TMenu::SetLineRows(const std::string &Layout) {
  return ForEachItem("SetLineRows", Layout, 3, MaxMenuLines, [](int i, const std::string &Item, size_t P) {
    int Row;
    if (!Digits(Item, P, 3, Row)) return false;
    MenuLines[i].Y = RoundToEven(double(Row) * double(ScaleY));
    return true;
  });
}

bool TMenu::SetLineBehavior(const std::string &Layout) {
  return ForEachItem("SetLineBehavior", Layout, 7, MaxMenuLines, [](int i, const std::string &Item, size_t P) {
    const char KindDigit = Item[P], StyleChar = Item[P + 1], Pulse = Item[P + 2];
    int Options, Target;
    // Kinds are 0..5; the kind also names the style of a "-" style.
    if (KindDigit < '0' || KindDigit > '5') return false;
    if (StyleChar != '-' && (StyleChar < '0' || StyleChar > '5')) return false;
    if (!Digits(Item, P + 3, 2, Options) || !Digits(Item, P + 5, 2, Target)) return false;
    TLine &L = MenuLines[i];
    L.Kind = uint8_t(KindDigit - '0');
    L.Style = StyleChar == '-' ? L.Kind : uint8_t(StyleChar - '0');
    // -1 makes DrawLines compute the colour from style and level; a fixed colour has to be set
    // after this call.
    L.Color = -1;
    // 'A' is 65 and gives 0, 'C' gives 60. Zero or less means no pulse to UpdateHover.
    L.PulseSpeed = float((int(uint8_t(Pulse)) - 65) * 30);
    L.OptionCount = uint8_t(Options);
    L.TargetPage = uint8_t(Target);
    // Reads the style chosen above and restarts any running fade at its lower end.
    L.Level = float(LineStyles[L.Style].MinLevel);
    return true;
  });
}

// Items are bare line numbers, such as "3,12,". Wrap is only switched on here; ClearLines switches
// it off.
bool TMenu::SetWrapLines(const std::string &Layout) {
  return ForEachItem("SetWrapLines", Layout, 0, MaxMenuLines, [](int i, const std::string &, size_t) {
    MenuLines[i].Wrap = true;
    return true;
  });
}

bool TMenu::PlaceHintLines(const std::string &Layout) {
  int Applied = 0;
  const bool Ok = ForEachItem(
      "PlaceHintLines", Layout, 2, 3,
      [](int k, const std::string &Item, size_t P) {
        const char Align = Item[P], FontDigit = Item[P + 1];
        if (FontDigit < '0' || FontDigit > '3') return false;
        THint &H = HintBox;
        H.Font[k] = uint8_t(FontDigit - '0');
        H.Length[k] = ClampWord(int64_t(H.Text[k].size()));
        // A hint line is drawn up to its Length characters; the width keeps
        // within its 16 bits.
        H.Width[k] = ClampWord(PlacedWidth(H.Text[k], H.Length[k], H.Font[k]));
        H.Height[k] = ClampWord(GlyphRowHeight(H.Font[k]));
        const int64_t W = ScreenWidth(), Width = H.Width[k];
        if (Align >= 'A' && Align <= 'Z')
          H.X[k] = RoundToEven(double(W) / 26.0 * double(Align - 'A'));
        else if (Align >= 'a' && Align <= 'z')
          H.X[k] = Clamp32(W - RoundToEven(double(W) / 26.0 * double(Align - 'a')) - Width);
        else
          H.X[k] = Clamp32((W - Width) / 2);
        return true;
      },
      &Applied);
  // Without any applied item the rows keep their earlier positions.
  if (!Ok || Applied == 0) return Ok;
  THint &H = HintBox;
  // Stacked upwards, so the order 3, 2, 1 matters. With DesignHeight 600, ScaleY 1 and heights of
  // 20, the rows start at 575, 553 and 531; the gap of 2 pixels is not scaled.
  H.Y[3] = Clamp32(int64_t(RoundToEven((double(DisplaySetup.DesignHeight) - 5.0) * double(ScaleY))) - H.Height[3]);
  H.Y[2] = Clamp32(int64_t(H.Y[3]) - H.Height[2] - 2);
  H.Y[1] = Clamp32(int64_t(H.Y[2]) - H.Height[1] - 2);
  return true;
}
