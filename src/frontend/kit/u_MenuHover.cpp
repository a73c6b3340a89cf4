// Line animation, hover and clicks: once per frame the pulse, the fade
// toward the hover level, the hint box of the hovered line and the sounds;
// a click steps the hovered line's option and changes to its target page.
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuPages.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cmath>

namespace {

// Sounds mix with each other: default timing, secondary segment.
constexpr DWORD MenuSoundFlags = DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY;

// Menu sound number n plays slot n + 1; number 0 plays nothing, and so
// does a slot that failed to load (the engine keeps it empty).
void PlayMenuSound(uint8_t Number) {
  if (Number == 0 || !SoundOn || !MusicEngine) return;
  MusicEngine->PlaySound(MenuSoundFlags, int32_t(Number) + 1, nullptr);
}

int LineCount() { return MenuLineCount < MaxMenuLines ? MenuLineCount : MaxMenuLines; }

const TLineStyle &StyleOf(uint8_t Style) { return LineStyles[Style < 6 ? Style : 0]; }

double FrameSeconds() { return Engine ? double(Engine->FrameTime) : 0.0; }

// All four bounds inclusive; the right edge leaves out the spacing after
// the last glyph.
bool PointerOver(const TLine &L) {
  const int64_t MX = Mouse.X, MY = Mouse.Y;
  const int64_t Right = int64_t(L.X) + L.Width - FontVariants[L.Font < 4 ? L.Font : 0].Spacing;
  return int64_t(L.X) <= MX && MX <= Right && int64_t(L.Y) <= MY && MY <= int64_t(L.Y) + L.Height;
}

void FadeUp(float &Level, double High, int32_t Rate) {
  if (Level < High) {
    Level = float(double(Level) + double(Rate) * FrameSeconds());
    if (Level > High) Level = float(High);
  }
}

void FadeDown(float &Level, double Low, int32_t Rate) {
  if (Level > Low) {
    Level = float(double(Level) - double(Rate) * FrameSeconds());
    if (Level < Low) Level = float(Low);
  }
}

void ClearHovered() {
  for (int j = 1; j <= MaxMenuLines; ++j)
    MenuLines[j].Hovered = false;
}

// The hint box of a line that has just become hovered.
void ShowHintOf(TMenu &M, uint8_t Line) {
  M.ResetHint();
  if (MenuText) MenuText->BuildHint();
  HintBox.Line = Line;
}

} // namespace

void TMenu::UpdateHover() {
  const TLineStyle &HS = StyleOf(HintBox.Style);
  for (int i = 1; i <= LineCount(); ++i) {
    TLine &L = MenuLines[i];
    const TLineStyle &S = StyleOf(L.Style);
    const bool Over = PointerOver(L);
    if (L.PulseSpeed > 0) {
      // A triangle wave of the absolute level between PulseLow and
      // PulseHigh; the hover only decides the hint.
      L.Level = float(double(L.Level) + double(L.PulseSpeed) * FrameSeconds());
      if (std::fabs(double(L.Level)) > double(S.PulseHigh)) L.Level = float(-double(S.PulseHigh));
      if (std::fabs(double(L.Level)) < double(S.PulseLow)) L.Level = float(S.PulseLow);
      if (Over) {
        if (!L.Hovered) {
          ClearHovered();
          L.Hovered = true;
          if (L.HasHint) ShowHintOf(*this, uint8_t(i));
        }
        if (L.HasHint) FadeUp(HintBox.Level, HS.MaxLevel, HS.FadeInRate);
      } else {
        L.Hovered = false;
      }
      continue;
    }
    if (Over) {
      if (!L.Hovered) {
        ClearHovered();
        PlayMenuSound(L.HoverSound);
        L.Hovered = true;
        if (L.HasHint) ShowHintOf(*this, uint8_t(i));
      }
      if (L.HasHint) {
        if (!HS.LevelIsAlpha)
          HintBox.Level = 255999.0f; // shown at once
        else
          FadeUp(HintBox.Level, HS.MaxLevel, HS.FadeInRate);
      }
      FadeUp(L.Level, S.MaxLevel, S.FadeInRate);
    } else {
      if (L.Hovered) PlayMenuSound(L.LeaveSound);
      L.Hovered = false;
      FadeDown(L.Level, S.MinLevel, S.FadeOutRate);
    }
  }
  if (HintBox.Line != 0 && HintBox.Line <= MaxMenuLines && !MenuLines[HintBox.Line].Hovered) {
    if (!HS.LevelIsAlpha)
      HintBox.Level = 0; // gone at once
    else
      FadeDown(HintBox.Level, HS.MinLevel, HS.FadeOutRate);
  }
  HoveredLine = 0;
  for (int i = LineCount(); i >= 1; --i)
    if (MenuLines[i].Hovered) {
      HoveredLine = uint8_t(i);
      break;
    }
}

void TMenu::HandleClicks() {
  if (!Mouse.LeftClick && !Mouse.RightClick) return;
  for (int i = 1; i <= LineCount(); ++i) {
    TLine &L = MenuLines[i];
    if (!L.Hovered) continue;
    PlayMenuSound(L.ClickSound);
    if (L.OptionCount > 0 && L.Kind == 1) {
      const uint8_t N = L.OptionCount;
      if (Mouse.LeftClick) {
        if (L.Wrap && L.Option == 1)
          L.Option = N;
        else if (L.Option > 1)
          --L.Option;
      } else {
        if (L.Wrap && L.Option == N)
          L.Option = 1;
        else if (L.Option < N)
          ++L.Option;
      }
      if (L.Option > N) L.Option = 1;
      if (L.Option < 1) L.Option = N;
      if (MenuText) MenuText->ApplyOption(uint8_t(i));
    }
    // A transition still running from before the click repeats its sound.
    if (TransitionKind != 0 && Effects && Effects->TransitionSound != 0)
      PlayMenuSound(Effects->TransitionSound);
    if (L.TargetPage != 0 && L.Kind == 1) {
      const bool Changed = L.TargetPage != MenuPage;
      PreviousMenuPage = MenuPage;
      ClickedLineFont = L.Font;
      MenuPage = L.TargetPage;
      if (MenuText) MenuText->BuildPage(Changed);
    }
  }
  Mouse.LeftClick = false;
  Mouse.RightClick = false;
}

uint32_t TMenu::LineColor(uint8_t Line) {
  if (Line < 1 || Line > MaxMenuLines) return 0;
  const TLine &L = MenuLines[Line];
  const TLineStyle &S = StyleOf(L.Style);
  const int64_t D = int64_t(std::llabs(int64_t(RoundToEven(double(L.Level))))) - S.MinLevel;
  const int64_t Range = int64_t(S.MaxLevel) - S.MinLevel;
  const uint32_t Min = uint32_t(S.ColorAtMin), Max = uint32_t(S.ColorAtMax);
  if (Range == 0) return Max & 0xFFFFFFu;
  // Every channel moves linearly from its value at MinLevel to its value at
  // MaxLevel and is held within 0..255 on its own, so that a level beyond
  // the style's range never spills into the next channel.
  uint32_t Result = 0;
  for (int Shift = 16; Shift >= 0; Shift -= 8) {
    const int64_t Low = (Min >> Shift) & 0xFF, High = (Max >> Shift) & 0xFF;
    const int64_t Step = RoundToEven(double((High - Low) * D) / double(Range));
    Result |= uint32_t(ClampByte(Low + Step)) << Shift;
  }
  return Result;
}
