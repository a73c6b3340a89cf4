// Line animation, hover and clicks: the hit test, fading toward the hover
// level, the pulse, the hint box, the sounds of entering, leaving and
// clicking, option steps with both buttons, page changes, and the colour of
// a line from its style.
#include "kit_fixture.h"
#include <cmath>

namespace {

using kittest::KitFixture;

// Drives the menu line engine against recording pages and a null mixer, one fixed 10 ms frame at a
// time. Tests place lines directly in the global MenuLines and set the pointer. UpdateHover then
// turns that into hover flags, levels, hint state and sounds, and HandleClicks acts on the flags
// it left, so hover has to be updated before a click. Results are read back from the globals, from
// the calls the pages recorded, and from the sound slots still playing. The last group calls
// LineColor alone, with no frames.
class HoverTest : public KitFixture {
protected:
  // Rates are per second and FrameTime is 0.01, so one call moves a level by a hundredth of its
  // rate: 650 gives 6.5.
  void Frame() { M.UpdateHover(); }
  void Frames(int N) {
    for (int i = 0; i < N; ++i)
      M.UpdateHover();
  }
};

TEST_F(HoverTest, HitTestBoundsAreInclusiveAndLeaveOutTheSpacing) {
  // Line 4 at (100, 50), 100 x 20: x runs 100..198 (spacing 2), y 50..70.
  struct Case {
    int32_t X, Y;
    bool Over;
  } Cases[] = {
      {100, 50, true},  {198, 70, true},  {199, 60, false}, {99, 60, false},
      {150, 49, false}, {150, 71, false}, {150, 60, true},
  };
  for (const Case &C : Cases) {
    // Each case starts from fresh lines, so a hover flag or HoveredLine from the case before
    // cannot decide this one. The spacing is set again after the reset because the right edge
    // needs it: 100 + 100 - 2 = 198.
    fronttest::ResetFontAndLines();
    for (auto &V : FontVariants)
      V.Spacing = 2;
    ActiveLine(4, 100, 50);
    MoveTo(C.X, C.Y);
    Frame();
    EXPECT_EQ(MenuLines[4].Hovered, C.Over) << C.X << "," << C.Y;
    // HoveredLine is 0 when no line is hit, which is why line numbers start at 1.
    EXPECT_EQ(HoveredLine, C.Over ? 4 : 0) << C.X << "," << C.Y;
  }
}

TEST_F(HoverTest, StyleOneFadesUpAndDownWithOneSoundEach) {
  TLine &L = ActiveLine(3, 100, 100);
  L.LeaveSound = 3;
  MoveTo(120, 110);
  // 85 level units at 650 per second: 0.1308 s, so 13 frames of 10 ms fall
  // short and the 14th reaches 255.
  Frame();
  // Heard also stops every slot, so each call reports only what started since the last one. A menu
  // sound number n plays slot n + 1.
  EXPECT_EQ(Heard(), std::vector<int>{2}) << "hover sound 1 plays slot 2";
  EXPECT_NEAR(L.Level, 176.5f, 1e-3);
  // Together with the first frame this makes 13 steps: 170 + 13 x 6.5 = 254.5. One more step would
  // give 261, which is held at 255.
  Frames(12);
  EXPECT_NEAR(L.Level, 254.5f, 1e-3);
  Frame();
  EXPECT_EQ(L.Level, 255.0f);
  Frames(5);
  EXPECT_EQ(L.Level, 255.0f);
  EXPECT_TRUE(Heard().empty()) << "no second hover sound while the pointer stays";
  MoveTo(10, 10);
  Frame();
  EXPECT_EQ(Heard(), std::vector<int>{4}) << "leave sound 3 plays slot 4";
  EXPECT_FALSE(L.Hovered);
  EXPECT_NEAR(L.Level, 248.5f, 1e-3);
  // With the first frame down this makes 14 steps: 255 - 14 x 6.5 = 164, held at the style's lower
  // level of 170.
  Frames(13);
  EXPECT_EQ(L.Level, 170.0f);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(HoveredLine, 0);
}

TEST_F(HoverTest, PulsingLineRunsATriangleWaveAndShowsItsHintSilently) {
  TLine &L = ActiveLine(10, 100, 100);
  L.Kind = 3, L.Style = 3, L.PulseSpeed = 360, L.HasHint = true;
  L.HoverSound = 1, L.LeaveSound = 3;
  L.Level = 50;
  MoveTo(110, 110);
  double Low = 1e9, High = -1e9;
  int Jumps = 0, FirstJump = -1, SecondJump = -1;
  float Before = L.Level;
  // At 3.6 per frame a half wave of 205 takes about 57 frames, so the drops come near frames 57
  // and 171 and 300 frames hold both.
  for (int f = 0; f < 300; ++f) {
    Frame();
    // The level is signed: the falling half of the wave is stored as negative values that rise
    // toward zero, and the absolute value is what shows.
    const double A = std::fabs(double(L.Level));
    Low = std::min(Low, A), High = std::max(High, A);
    // The signed level drops just once per period, where it flips from the top to its negative.
    // Were the falling half stored as positive values, drops would come in adjacent frames and the
    // distance below would be 1.
    if (L.Level < Before) {
      if (++Jumps == 1) FirstJump = f;
      if (Jumps == 2) SecondJump = f;
    }
    Before = L.Level;
  }
  EXPECT_GE(Low, 50.0);
  EXPECT_LE(High, 255.0);
  // Sampling in steps of 3.6 can miss the turning points by up to one step, so the lowest value
  // seen may be 53.6 and the highest 251.4.
  EXPECT_LT(Low, 54.0);
  EXPECT_GT(High, 251.0);
  // Period 2 x (255 - 50) / 360 = 1.14 s: 114 frames of 10 ms between jumps.
  ASSERT_GT(SecondJump, FirstJump);
  EXPECT_NEAR(SecondJump - FirstJump, 114, 1);
  EXPECT_TRUE(Heard().empty()) << "a pulsing line plays no hover sound";
  EXPECT_TRUE(L.Hovered);
  EXPECT_EQ(HoveredLine, 10);
  EXPECT_EQ(Pages.Hints, 1);
  EXPECT_EQ(HintBox.Line, 10);
  EXPECT_EQ(HintBox.Level, 255.0f) << "style 0 fades the hint up to 255";
  MoveTo(0, 0);
  Frame();
  EXPECT_FALSE(L.Hovered);
  EXPECT_TRUE(Heard().empty()) << "nor a leave sound";
}

TEST_F(HoverTest, HintFadesInFromZeroAndOutAgain) {
  TLine &L = ActiveLine(2, 100, 100);
  L.HasHint = true;
  // BuildHint in the recording pages copies this text before writing its own, so an empty HintText
  // later shows that the old text was cleared first.
  HintBox.Text[1] = "OLD";
  HintBox.Level = 100; // a new hint always starts from 0
  MoveTo(110, 110);
  Frame();
  EXPECT_EQ(Pages.Hints, 1);
  EXPECT_EQ(Pages.HintText, "") << "ResetHint runs before BuildHint";
  EXPECT_EQ(HintBox.Text[1], "HINT");
  EXPECT_EQ(HintBox.Line, 2);
  EXPECT_NEAR(HintBox.Level, 8.5f, 1e-3) << "850 per second from 0";
  // 255 at 8.5 per frame takes 30 frames; the extra ones show that the level holds at the top and
  // that the hint is not built again.
  Frames(40);
  EXPECT_EQ(HintBox.Level, 255.0f);
  EXPECT_EQ(Pages.Hints, 1) << "built once per entry";
  MoveTo(0, 0);
  Frame();
  EXPECT_NEAR(HintBox.Level, 242.5f, 1e-3) << "1250 per second down to 0";
  // The way down takes 12.5 per frame, 21 frames in all, and then stays at 0 instead of going
  // negative.
  Frames(30);
  EXPECT_EQ(HintBox.Level, 0.0f);
  EXPECT_EQ(HintBox.Line, 2) << "the last hinted line stays named";
}

TEST_F(HoverTest, HintStyleWithoutAlphaShowsAndHidesAtOnce) {
  // The hint box takes its fade from style 0. With the flag off, a single frame must reach either
  // end, with no steps at 850 or 1250 per second.
  LineStyles[0].LevelIsAlpha = false;
  TLine &L = ActiveLine(2, 100, 100);
  L.HasHint = true;
  MoveTo(110, 110);
  Frame();
  EXPECT_EQ(HintBox.Level, 255999.0f);
  MoveTo(0, 0);
  Frame();
  EXPECT_EQ(HintBox.Level, 0.0f);
}

TEST_F(HoverTest, HiddenPlacedLineAtTheTopStillHoversAndHints) {
  // A kind-0 line a page placed without row or behaviour sits at y 0.
  TLine &L = MenuLines[7];
  L.Text = "HIDDEN";
  L.X = 300, L.Y = 0, L.Width = 80, L.Height = 20, L.HasHint = true, L.Kind = 0;
  // The pointer is exactly on the top edge, y 0, which counts as inside. Neither kind 0 nor y 0
  // may be taken as a sign of an unused line.
  MoveTo(310, 0);
  Frame();
  EXPECT_TRUE(L.Hovered);
  EXPECT_EQ(HoveredLine, 7);
  EXPECT_EQ(HintBox.Line, 7);
  // Cleared lines have no size (less than none, with the spacing taken off).
  MoveTo(0, 1);
  Frame();
  for (int i = 1; i <= 25; ++i)
    EXPECT_FALSE(MenuLines[i].Hovered) << i;
}

TEST_F(HoverTest, OverlappingLinesTakeTurnsAndTheHighestIsReported) {
  ActiveLine(3, 100, 100);
  ActiveLine(5, 100, 100);
  MoveTo(110, 110);
  Frame();
  // Line 3 is hovered first, line 5 then clears it and takes over.
  EXPECT_FALSE(MenuLines[3].Hovered);
  EXPECT_TRUE(MenuLines[5].Hovered);
  EXPECT_EQ(HoveredLine, 5);
}

TEST_F(HoverTest, AHoveredLineStaysHoveredAcrossAPageBuild) {
  ActiveLine(4, 100, 100);
  MoveTo(110, 110);
  Frame();
  ASSERT_EQ(Heard(), std::vector<int>{2});
  // The new page puts another active line under the pointer at number 4.
  M.ClearLines();
  TLine &L = ActiveLine(4, 100, 100);
  L.LeaveSound = 3;
  Frame();
  EXPECT_TRUE(Heard().empty()) << "still hovered: no new hover sound";
  M.ClearLines();
  TLine &N = ActiveLine(4, 400, 400);
  // Set after ActiveLine, which puts LeaveSound to 0. The flag kept from the old page meets a line
  // that is no longer under the pointer, so the frame counts as leaving.
  N.LeaveSound = 3;
  Frame();
  EXPECT_EQ(Heard(), std::vector<int>{4}) << "the new line's leave sound";
}

TEST_F(HoverTest, NoSoundWithoutTheSwitchAnEngineOrALoadedSlot) {
  ActiveLine(1, 100, 100);
  MoveTo(110, 110);
  SoundOn = false;
  Frame();
  EXPECT_TRUE(Heard().empty());
  // Without this the line would still be hovered, and the silence of the next frame would say
  // nothing about the missing engine.
  MenuLines[1].Hovered = false;
  SoundOn = true;
  MusicEngine = nullptr;
  Frame();
  MusicEngine = Sound.get();
  EXPECT_TRUE(Heard().empty());
  // Sound 9 names slot 10, which was never loaded; slot 3 failed to load.
  TMemoryStream Bad;
  Bad.Data = {'R', 'I', 'F', 'F', 1, 2};
  ASSERT_TRUE(Failed(Sound->LoadSound(Bad, int32_t(Bad.Data.size()), 3, false)));
  for (uint8_t Number : {uint8_t(9), uint8_t(2)}) {
    MenuLines[1].Hovered = false;
    MenuLines[1].HoverSound = Number;
    Frame();
    EXPECT_TRUE(Heard().empty()) << unsigned(Number);
    // Heard looks only at slots up to SoundCount and would not see slot 10, so the mixer itself is
    // asked as well.
    EXPECT_EQ(Audio.Mixer()->VoiceCount(), 0u);
  }
}

TEST_F(HoverTest, WithoutPagesTheHoverStillWorks) {
  // With no pages there is nobody to call for BuildHint, yet the hint state must still name the
  // line.
  MenuText = nullptr;
  TLine &L = ActiveLine(2, 100, 100);
  L.HasHint = true;
  MoveTo(110, 110);
  Frame();
  EXPECT_TRUE(L.Hovered);
  EXPECT_EQ(HintBox.Line, 2);
}

class ClickTest : public KitFixture {
protected:
  // Runs a hover frame first, since HandleClicks relies on the Hovered flags. That frame can start
  // a hover sound of its own, so tests that listen for click sounds enter the line and call Heard
  // beforehand.
  void Click(bool Left, bool Right) {
    Mouse.LeftClick = Left, Mouse.RightClick = Right;
    M.UpdateHover();
    M.HandleClicks();
  }
};

// Left steps down and right steps up. At either end Wrap goes round and otherwise the value holds.
// A value outside 1..Count comes back into range even without Wrap: 0 becomes 1 on a right click
// and 21 on a left one, while 30 becomes 1 with either.
TEST_F(ClickTest, OptionsStepWithBothButtonsAndWrap) {
  struct Case {
    uint8_t Count, Option;
    bool Wrap, Left, Right;
    uint8_t After;
  } Cases[] = {
      {21, 1, true, true, false, 21},   {21, 21, true, false, true, 1},  {21, 1, false, true, false, 1},
      {21, 21, false, false, true, 21}, {21, 5, false, true, false, 4},  {21, 5, true, false, true, 6},
      {21, 0, false, false, true, 1},   {21, 0, false, true, false, 21}, {21, 30, false, true, false, 1},
      {21, 30, false, false, true, 1},  {1, 1, true, true, false, 1},    {1, 1, true, false, true, 1},
      {3, 2, false, true, true, 1}, // both events: the left click counts
  };
  for (const Case &C : Cases) {
    fronttest::ResetFontAndLines();
    // The recorded calls belong to the fixture and outlast the line reset; left in place, they
    // would break the check for exactly one call per case.
    Pages.Options.clear();
    TLine &L = ActiveLine(6, 100, 100);
    L.OptionCount = C.Count, L.Option = C.Option, L.Wrap = C.Wrap;
    MoveTo(110, 110);
    Click(C.Left, C.Right);
    const std::string What = std::to_string(C.Option) + " of " + std::to_string(C.Count) +
                             (C.Wrap ? " wrapping" : "") + (C.Left ? " left" : "") +
                             (C.Right ? " right" : "");
    EXPECT_EQ(L.Option, C.After) << What;
    ASSERT_EQ(Pages.Options.size(), 1u) << "ApplyOption runs also without a change: " << What;
    EXPECT_EQ(Pages.Options[0].Line, 6);
    EXPECT_EQ(Pages.Options[0].Value, C.After) << "the new value is in place before ApplyOption";
    EXPECT_FALSE(Mouse.LeftClick);
    EXPECT_FALSE(Mouse.RightClick);
  }
}

TEST_F(ClickTest, OnlyActiveLinesStepAndChangePagesButEveryHoveredLineClicks) {
  TLine &L = ActiveLine(6, 100, 100);
  L.Kind = 2, L.ClickSound = 3, L.OptionCount = 5, L.Option = 2, L.TargetPage = 7;
  MoveTo(110, 110);
  M.UpdateHover();
  // Drains the hover sound, slot 2, so that the next look hears the click alone.
  Heard();
  Click(false, true);
  EXPECT_EQ(Heard(), std::vector<int>{4}) << "click sound 3 of a disabled line";
  EXPECT_EQ(L.Option, 2);
  EXPECT_TRUE(Pages.Options.empty());
  EXPECT_TRUE(Pages.Pages.empty());
  EXPECT_EQ(MenuPage, 0);
}

TEST_F(ClickTest, TargetPageChangesThePageAndRebuildsIt) {
  MenuPage = 1;
  TLine &L = ActiveLine(3, 100, 100);
  L.TargetPage = 6, L.Font = 2;
  MoveTo(110, 110);
  M.UpdateHover();
  Heard();
  Click(true, false);
  EXPECT_EQ(Heard(), std::vector<int>{3}) << "click sound 2";
  EXPECT_EQ(MenuPage, 6);
  EXPECT_EQ(PreviousMenuPage, 1);
  EXPECT_EQ(ClickedLineFont, 2);
  ASSERT_EQ(Pages.Pages.size(), 1u);
  // The recorder reads MenuPage inside BuildPage, so 6 here shows that the new page number is set
  // before the build is asked for.
  EXPECT_EQ(Pages.Pages[0].Id, 6);
  EXPECT_TRUE(Pages.Pages[0].Changed);
  // The same page again: rebuilt with PageChanged false.
  Click(false, true);
  ASSERT_EQ(Pages.Pages.size(), 2u);
  EXPECT_FALSE(Pages.Pages[1].Changed);
  // The previous page is overwritten on a repeated switch too: 1, then 6 once page 6 targets
  // itself.
  EXPECT_EQ(PreviousMenuPage, 6);
}

TEST_F(ClickTest, AnOptionLineWithATargetStepsFirstThenChangesPage) {
  MenuPage = 2;
  TLine &L = ActiveLine(4, 100, 100);
  // Option 3 of 3 wraps to 1, and the target equals the current page, so one click causes both an
  // option call and a rebuild without a page change.
  L.OptionCount = 3, L.Option = 3, L.Wrap = true, L.TargetPage = 2;
  MoveTo(110, 110);
  Click(false, true);
  ASSERT_EQ(Pages.Options.size(), 1u);
  EXPECT_EQ(Pages.Options[0].Value, 1);
  ASSERT_EQ(Pages.Pages.size(), 1u);
  EXPECT_FALSE(Pages.Pages[0].Changed);
}

TEST_F(ClickTest, TheLoopGoesOnOverTheRebuiltPage) {
  // The rebuilt page has a hovered option line further down: it is handled
  // in the same click.
  ActiveLine(2, 100, 100).TargetPage = 8;
  MoveTo(110, 110);
  M.UpdateHover();
  Pages.OnBuildPage = [] {
    TLine &L = MenuLines[9];
    L.Kind = 1, L.OptionCount = 4, L.Option = 1, L.Hovered = true;
  };
  Mouse.RightClick = true;
  M.HandleClicks();
  ASSERT_EQ(Pages.Options.size(), 1u);
  EXPECT_EQ(Pages.Options[0].Line, 9);
  EXPECT_EQ(Pages.Options[0].Value, 2);
}

TEST_F(ClickTest, NoHoveredLineOnlyClearsTheTwoClickEvents) {
  ActiveLine(3, 100, 100).TargetPage = 6;
  MoveTo(500, 500);
  // The middle button takes no part: its event is neither acted on nor cleared.
  Mouse.MiddleClick = true;
  Click(true, true);
  EXPECT_FALSE(Mouse.LeftClick);
  EXPECT_FALSE(Mouse.RightClick);
  EXPECT_TRUE(Mouse.MiddleClick);
  EXPECT_TRUE(Pages.Pages.empty());
  EXPECT_TRUE(Heard().empty());
  // Without a click nothing happens at all, even over a line.
  MoveTo(110, 110);
  M.UpdateHover();
  Heard();
  Mouse.MiddleClick = true;
  M.HandleClicks();
  EXPECT_TRUE(Pages.Pages.empty());
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ClickTest, ARunningTransitionRepeatsItsSoundOnAClick) {
  TEffects Fx;
  Effects = &Fx;
  Fx.TransitionSound = 4;
  TransitionKind = 3;
  TLine &L = ActiveLine(3, 100, 100);
  // Sound number 0 plays nothing, so slot 5 can only come from the transition.
  L.ClickSound = 0;
  MoveTo(110, 110);
  M.UpdateHover();
  Heard();
  Click(true, false);
  EXPECT_EQ(Heard(), std::vector<int>{5}) << "transition sound 4 plays slot 5";
  SoundOn = false;
  Click(true, false);
  EXPECT_TRUE(Heard().empty());
  SoundOn = true;
  TransitionKind = 0;
  Click(true, false);
  EXPECT_TRUE(Heard().empty()) << "no transition runs";
  // Effects points at a local object, so it is reset before that object goes out of scope;
  // TearDown would come too late.
  Effects = nullptr;
}

TEST_F(ClickTest, WithoutPagesAClickStillStepsAndSwitches) {
  MenuText = nullptr;
  TLine &L = ActiveLine(3, 100, 100);
  L.OptionCount = 2, L.Option = 1, L.TargetPage = 5;
  MoveTo(110, 110);
  Click(false, true);
  EXPECT_EQ(L.Option, 2);
  EXPECT_EQ(MenuPage, 5);
}

class LineColorTest : public KitFixture {};

// For level 212.5 red goes from 0xCC up 25 to 0xE5 and green from 0x99 up 50 to 0xCB. The negative
// level matters for pulsing lines, and equal level limits need their own path because the range
// would be a zero divisor.
TEST_F(LineColorTest, ChannelsMoveLinearlyAndStayInRange) {
  struct Case {
    uint8_t Style;
    float Level;
    uint32_t Color;
  } Cases[] = {
      {1, 212.5f, 0xE5CB00}, // Rnd 212, d 42 of 85: steps 25 and 50
      {1, 170.0f, 0xCC9900}, {1, 255.0f, 0xFFFF00}, {1, -212.5f, 0xE5CB00}, // the absolute level counts
      {2, 100.0f, 0xAA0000},                                                // MinLevel = MaxLevel: ColorAtMax
      {1, 120.0f, 0xAE5D00}, // below MinLevel: darker, steps -30 and -60
      {1, 0.0f, 0x660000},   // green would fall to -51: held at 0
  };
  for (const Case &C : Cases) {
    MenuLines[5].Style = C.Style;
    MenuLines[5].Level = C.Level;
    EXPECT_EQ(M.LineColor(5), C.Color) << std::hex << unsigned(C.Style) << " at " << C.Level;
  }
}

TEST_F(LineColorTest, ABrokenStyleIsHeldPerChannel) {
  // ColorAtMax has less blue than ColorAtMin, and the level lies far above
  // MaxLevel: red would pass 255 and blue fall below 0.
  LineStyles[4] = {0, 100, 0, 0, 0, 0, 0x8000FF, 0xFF0000, true};
  MenuLines[1].Style = 4;
  MenuLines[1].Level = 250;
  EXPECT_EQ(M.LineColor(1), 0xFF0000u);
  // Colour bits above the three channels do not reach the result.
  LineStyles[4] = {0, 0, 0, 0, 0, 0, 0x7F112233, 0x7F445566, true};
  EXPECT_EQ(M.LineColor(1), 0x445566u);
  // Lines run from 1 to 25, and a number on either side yields 0.
  EXPECT_EQ(M.LineColor(0), 0u);
  EXPECT_EQ(M.LineColor(26), 0u);
}

} // namespace
