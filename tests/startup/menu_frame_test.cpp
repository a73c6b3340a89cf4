// The menu frame driver through whole frames: Escape by page, Shift+I,
// the machine preview's camera, and what a transition holds back.
#include "engine/u_camera.h"
#include "frame_fixture.h"
#include "game/u_Machine.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace programtest;

class MenuFrame : public FrameFixture {};

TEST_F(MenuFrame, EscapeByPage) {
  struct Case {
    uint8_t Page;
    uint8_t Transition;
    uint8_t WantPage;
    uint8_t WantTransition;
  } Cases[] = {
      {98, 0, 98, 0}, // the language choice cannot be left with Escape
      {1, 0, 99, 0},  // the main page opens the quit page
      {7, 3, 1, 0},   // any other page returns to the main page, cutting a transition short
      {99, 0, 1, 0},
  };
  for (const Case &C : Cases) {
    MenuPage = C.Page;
    TransitionKind = C.Transition;
    TransitionProgress = 0;
    Frame();
    Key(DikEscape, true);
    Frame();
    EXPECT_EQ(MenuPage, C.WantPage) << int(C.Page);
    EXPECT_EQ(KeyPressEdge[1], true);
    if (C.WantPage != C.Page) {
      EXPECT_EQ(PreviousMenuPage, C.Page);
      EXPECT_EQ(ClickedLineFont, 0);
    }
    Frame();
    EXPECT_FALSE(KeyPressEdge[1]) << "held Escape is no new press";
    EXPECT_EQ(MenuPage, C.WantPage) << "one press, one page change";
    Key(DikEscape, false);
    Frame();
    TransitionKind = 0;
  }
}

TEST_F(MenuFrame, ShiftAndIShowTheFpsLineUntilShiftIsReleased) {
  MenuPage = 1;
  Frame();
  EXPECT_FALSE(ShowFps);
  Key(DikLeftShift, true);
  Frame();
  EXPECT_FALSE(ShowFps) << "Shift alone";
  Key(DikI, true);
  Frame();
  EXPECT_TRUE(ShowFps);
  Key(DikI, false);
  Frame();
  EXPECT_TRUE(ShowFps) << "I released, Shift held";
  const int32_t Frames = E->FpsFrames;
  Frame();
  EXPECT_EQ(E->FpsFrames, Frames + 1) << "the line counts its frame once";
  Key(DikLeftShift, false);
  Frame();
  EXPECT_FALSE(ShowFps);
}

TEST_F(MenuFrame, ThePreviewCameraSwaysWithTheFrameTick) {
  MenuPage = 49;
  Machine.MenuLookAtHeight = 42;
  Clock.Advance(123457);
  Frame();
  const double T = double(FrameTick);
  EXPECT_FLOAT_EQ(Camera->Eye.x, float(150.0 * std::sin(T / 1000.0)));
  EXPECT_FLOAT_EQ(Camera->Eye.y, float(70.0 * std::sin(T / 2400.0) + 20.0));
  EXPECT_FLOAT_EQ(Camera->Eye.z, -350.0f);
  EXPECT_FLOAT_EQ(Camera->Target.y, 42.0f);
  // Other pages leave the camera alone.
  MenuPage = 1;
  const D3DVECTOR Eye = Camera->Eye;
  Clock.Advance(777);
  Frame();
  EXPECT_EQ(Camera->Eye.x, Eye.x);
}

TEST_F(MenuFrame, ClicksWaitWhileATransitionRuns) {
  MenuPage = 1;
  Effects->StartTransition("G-2.K7G", 3, 500, 0, true);
  Mouse.LeftClick = true;
  Frame();
  EXPECT_TRUE(Mouse.LeftClick) << "a page transition draws only the picture";
  for (int i = 0; i < 60 && TransitionKind != 0; ++i)
    Frame();
  EXPECT_EQ(TransitionKind, 0) << "the cross-fade and the follow-up fade have ended";
  Frame();
  EXPECT_FALSE(Mouse.LeftClick) << "handled once the menus are idle";
}

} // namespace
