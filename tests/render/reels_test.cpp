// Reels and discs: the shared spin, the sharp and blurred strip cells, the
// damped bounce and the picking in the likelihood calculation, checked on
// the recorded draws of the null device.
#include "render/render_fixture.h"
#include <cmath>
#include <limits>

namespace {

// Sets up reels and swings in the global machine state, renders them, and compares the recorded
// draws with expected world matrices, texture cells and hover flags. StartSwing fills a reel's
// ReelMotion record, and a bounce step, called directly or from a render, moves that record on by
// one frame. NextBounce therefore has to be asked before the render whose angle it predicts. Draws
// pile up until ClearDraws, so a test that renders again and indexes the draws clears them first.
constexpr float Pi = 3.14159265358979f;

using rendertest::TDrawRecord;

class ReelsTest : public rendertest::RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    TMachine &M = Machine;
    for (int r = 0; r < 5; ++r) {
      // The reels stand at x = -20, -10, 0, 10 and 20. The fixture quads are 2 wide, so a ray
      // aimed at one reel's x misses its neighbours.
      M.ReelX[r] = -20.0f + 10.0f * float(r);
      M.ReelY[r] = 5;
      M.ReelZ[r] = 3;
    }
    M.SpinSpeed = 10;
    // A 20 ms frame: the shared spin advances by 10 x 0.02 = 0.2 radians, and a swing of amplitude
    // 10 by 100 / 10 x 0.02 x 100 = 20 degrees of phase.
    Frame(20);
  }
  // A swing of reel r as the flows start it.
  static void StartSwing(int r, uint8_t Swings, float Amplitude, float Damping, float Threshold = 0.5f) {
    TReelMotion &R = ReelMotion[r];
    R.SwingsLeft = Swings;
    R.SwingAmplitude = Amplitude;
    R.SwingSpeed = 100;
    R.SwingPhase = 0;
    // The remembered sine starts positive, so the first step to sin 20 is no change of side and
    // uses up no half swing.
    R.SwingSine = 1;
    R.SwingDamping = Damping;
    R.StopThreshold = Threshold;
    R.SwingDirection = 1;
    R.SignedSwing = true;
    R.StartPhase = 1;
  }
  // The swing angle the next bounce step of reel r gives, without
  // changing the reel's record.
  float NextBounce(int r) {
    // The bounce writes its progress back into the record, so the whole record is copied and
    // restored; the next render then takes the very same step.
    TReelMotion Saved = ReelMotion[r];
    float A = Game.ReelBounce(uint8_t(r));
    ReelMotion[r] = Saved;
    return A;
  }
};

TEST_F(ReelsTest, ASwingThatCannotBeComputedEndsAtOnce) {
  const float Inf = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float Amplitude, Damping;
  } Cases[] = {{10, 0}, {10, -2}, {NaN, 2}, {Inf, 2}, {-Inf, 2}, {0, 2}};
  for (const Case &C : Cases) {
    StartSwing(0, 3, C.Amplitude, C.Damping);
    EXPECT_EQ(Game.ReelBounce(0), 0.0f) << C.Amplitude << " " << C.Damping;
    EXPECT_EQ(ReelMotion[0].SwingsLeft, 0);
    // The renderer's matrix stays finite.
    StartSwing(0, 3, C.Amplitude, C.Damping);
    ClearDraws();
    Game.RenderLeverReels();
    ASSERT_EQ(Draws().size(), 3u);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(std::isfinite(Draws()[0].World.m[r][c]));
    EXPECT_EQ(ReelMotion[0].SwingsLeft, 0);
  }
}

TEST_F(ReelsTest, TheSwingIsDampedAtEachHalfSwingAndEnds) {
  StartSwing(0, 3, 10, 2);
  float Amplitude = 10;
  int HalfSwings = 0, Frames = 0;
  while (ReelMotion[0].SwingsLeft > 0 && Frames++ < 1000) {
    uint8_t Before = ReelMotion[0].SwingsLeft;
    float A = Game.ReelBounce(0);
    EXPECT_LE(std::fabs(A), Amplitude + 1e-4f);
    if (ReelMotion[0].SwingsLeft != Before) {
      ++HalfSwings;
      Amplitude /= 2;
      if (ReelMotion[0].SwingsLeft > 0) {
        EXPECT_FLOAT_EQ(ReelMotion[0].SwingAmplitude, Amplitude);
      }
    }
  }
  EXPECT_EQ(HalfSwings, 3);
  EXPECT_EQ(Game.ReelBounce(0), 0.0f);
}

TEST_F(ReelsTest, DampingOneKeepsTheAmplitudeAndAnAmplitudeAtTheThresholdEndsAtTheFirstHalfSwing) {
  StartSwing(0, 2, 10, 1, 0);
  int Frames = 0;
  while (ReelMotion[0].SwingsLeft > 0 && Frames++ < 1000)
    Game.ReelBounce(0);
  EXPECT_EQ(ReelMotion[0].SwingsLeft, 0);
  EXPECT_FLOAT_EQ(ReelMotion[0].SwingAmplitude, 10);
  // Two half swings span 360 degrees of phase, about 18 frames of 20 degrees, so a count above 10
  // shows that the swing ran its course.
  EXPECT_GT(Frames, 10);

  StartSwing(1, 5, 1, 2, 1);
  Frames = 0;
  while (ReelMotion[1].SwingsLeft == 5 && Frames++ < 1000)
    Game.ReelBounce(1);
  // The count drops from 5 straight to 0: reaching the threshold discards the four swings that
  // were left.
  EXPECT_EQ(ReelMotion[1].SwingsLeft, 0);
}

TEST_F(ReelsTest, ASwingOfAWholeTurnPerFrameStillEnds) {
  // 600 / 5 x 0.03 s x 100 = 360 degrees a frame: the sine alone would
  // never change side.
  Frame(30);
  StartSwing(2, 3, 5, 1.6f);
  ReelMotion[2].SwingSpeed = 600;
  int Frames = 0;
  while (ReelMotion[2].SwingsLeft > 0 && Frames++ < 100)
    Game.ReelBounce(2);
  // Three frames for three half swings: a step of 360 degrees or more has to use up one swing per
  // frame, even where the sine comes back to the same side.
  EXPECT_LE(Frames, 3);
  // A swing far too fast to follow ends at once.
  StartSwing(2, 3, 0.001f, 2);
  ReelMotion[2].SwingSpeed = 1e6f;
  EXPECT_EQ(Game.ReelBounce(2), 0.0f);
  EXPECT_EQ(ReelMotion[2].SwingsLeft, 0);
}

TEST_F(ReelsTest, ASineLandingOnZeroIsNotYetAChangeOfSide) {
  StartSwing(0, 3, 10, 2);
  TReelMotion &R = ReelMotion[0];
  // One frame's step (about 20 degrees) back from 0.
  R.SwingPhase = -(R.SwingSpeed / R.SwingAmplitude * Engine->FrameTime * 100.0f);
  // With the remembered sine negative, the step to 0 leaves the count at 3. The next step goes
  // from 0 to sin 20 and counts once, so the crossing is neither missed nor counted twice.
  R.SwingSine = -0.3f;
  Game.ReelBounce(0);
  EXPECT_EQ(R.SwingSine, 0.0f);
  EXPECT_EQ(R.SwingsLeft, 3);
  Game.ReelBounce(0);
  EXPECT_GT(R.SwingSine, 0.0f);
  EXPECT_EQ(R.SwingsLeft, 2);
}

TEST_F(ReelsTest, AnUnsignedSwingStaysOnTheSideOfItsStartPhase) {
  for (int8_t Start : {1, -1}) {
    StartSwing(0, 4, 10, 1.5f);
    ReelMotion[0].SignedSwing = false;
    ReelMotion[0].StartPhase = Start;
    // With direction -1 a swing of 4 degrees becomes -4 for start phase 1 and +4 for start phase
    // -1; the zero of an ended swing passes both checks.
    ReelMotion[0].SwingDirection = -1;
    for (int i = 0; i < 200 && ReelMotion[0].SwingsLeft > 0; ++i) {
      float A = Game.ReelBounce(0);
      // |result| x direction, mirrored for a negative start phase.
      if (Start >= 0)
        EXPECT_LE(A, 0.0f);
      else
        EXPECT_GE(A, 0.0f);
    }
  }
}

TEST_F(ReelsTest, LeverReelsSpinTogetherAndAStoppedOneShowsItsSharpCellWithTheSwing) {
  TMachine &M = Machine;
  M.ReelCount = 3;
  M.ReelTilt = 0.25f;
  M.StopAngleOffset = 0.1f;
  M.SpinAngle = 1.0f;
  M.ReelSpinning[0] = M.ReelSpinning[2] = 1;
  M.ReelAngle[1] = 2.0f;
  StartSwing(1, 3, 10, 2);
  const float Swing = NextBounce(1);
  Game.RenderLeverReels();
  EXPECT_FLOAT_EQ(M.SpinAngle, 1.2f);
  ASSERT_EQ(Draws().size(), 3u);
  for (int r : {0, 2}) {
    ExpectMatrixNear(Draws()[size_t(r)].World, World(M.ReelX[r], 5, 3, 1.2f, 0, 0.25f));
    // Blurred rows start at 255/512 and lie 51/512 apart, so reel 2 reads at 357/512. The stopped
    // reel 1 below uses its sharp row at 51/512.
    ExpectCell(Draws()[size_t(r)], 63.0f / 64, 51.0f / 512, 0, 255.0f / 512 + float(r) * 51.0f / 512);
  }
  ExpectMatrixNear(Draws()[1].World, World(M.ReelX[1], 5, 3, 2.0f - 0.1f + Swing * Pi / 180, 0, 0.25f));
  ExpectCell(Draws()[1], 63.0f / 64, 51.0f / 512, 0, 51.0f / 512);
  EXPECT_FALSE(Draws()[1].Blend);
}

TEST_F(ReelsTest, TheSwingTakesPrecedenceOverTheNudgeAngle) {
  TMachine &M = Machine;
  M.ReelCount = 3;
  M.ReelAngle[0] = 1.0f;
  NudgeSetup.NudgeMoving[0] = 1;
  NudgeSetup.NudgeAnimAngle[0] = 18;
  Game.RenderLeverReels();
  ExpectMatrixNear(Draws()[0].World, World(M.ReelX[0], 5, 3, 1.0f + 18 * Pi / 180, 0, 0));
  StartSwing(0, 3, 10, 2);
  const float Swing = NextBounce(0);
  ClearDraws();
  Game.RenderLeverReels();
  ExpectMatrixNear(Draws()[0].World, World(M.ReelX[0], 5, 3, 1.0f + Swing * Pi / 180, 0, 0));
}

TEST_F(ReelsTest, ReelCountChoosesTheDrawnReelsAndTheSpinAngleStartsAgainBeyondItsLimit) {
  // A count of 0 draws three reels, just as 3 does, and 7, above the five places, draws four.
  struct Case {
    uint8_t Count;
    size_t Drawn;
  } Cases[] = {{0, 3}, {3, 3}, {4, 4}, {5, 5}, {7, 4}};
  for (const Case &C : Cases) {
    Machine.ReelCount = C.Count;
    ClearDraws();
    Game.RenderLeverReels();
    EXPECT_EQ(Draws().size(), C.Drawn) << int(C.Count);
  }
  // One step gives 24999.9 + 0.2 = 25000.1, and the angle restarts at exactly 0 without keeping
  // the excess. The negative end does the same.
  Machine.SpinAngle = 24999.9f;
  Game.RenderLeverReels();
  EXPECT_EQ(Machine.SpinAngle, 0.0f);
  Machine.SpinSpeed = -100;
  Machine.SpinAngle = -24999.9f;
  Game.RenderLeverReels();
  EXPECT_EQ(Machine.SpinAngle, 0.0f);
}

TEST_F(ReelsTest, DiscsAreDrawnMiddleFirstWithTheirCells) {
  TMachine &M = Machine;
  M.ReelWindows = 3;
  M.SpinAngle = 0.5f;
  M.ReelSpinning[0] = 1;
  M.ReelAngle[1] = 0.7f;
  M.ReelAngle[2] = 1.1f;
  M.StopAngleOffset = 0.3f; // discs ignore it
  Game.RenderDiscs();
  ASSERT_EQ(Draws().size(), 3u);
  ExpectMatrixNear(Draws()[0].World, World(M.ReelX[1], 5, 3, 0, 0, 0.7f));
  ExpectCell(Draws()[0], 0.5f, 0.5f, 0, 0.5f);
  // The left disc spins at minus the shared angle, which this render moved from 0.5 to 0.7.
  ExpectMatrixNear(Draws()[1].World, World(M.ReelX[0], 5, 3, 0, 0, -0.7f));
  ExpectCell(Draws()[1], 255.0f / 1024, 255.0f / 1024, 513.0f / 1024, 513.0f / 1024);
  ExpectMatrixNear(Draws()[2].World, World(M.ReelX[2], 5, 3, 0, 0, 1.1f));
  ExpectCell(Draws()[2], 0.5f, 0.5f, 0.5f, 0);
  // Blurred cells of the middle and right discs.
  M.ReelSpinning[1] = M.ReelSpinning[2] = 1;
  ClearDraws();
  Game.RenderDiscs();
  ExpectCell(Draws()[0], 255.0f / 1024, 257.0f / 1024, 513.0f / 1024, 767.0f / 1024);
  ExpectCell(Draws()[2], 257.0f / 1024, 255.0f / 1024, 767.0f / 1024, 513.0f / 1024);
  // One window: the middle disc only.
  M.ReelWindows = 1;
  ClearDraws();
  Game.RenderDiscs();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FLOAT_EQ(Draws()[0].X(), M.ReelX[1]);
}

TEST_F(ReelsTest, DiscSwingsShowFromPhaseFifty) {
  TMachine &M = Machine;
  M.ReelWindows = 3;
  M.ReelAngle[1] = 0.7f;
  StartSwing(1, 3, 10, 2);
  M.Phase = 49;
  Game.RenderDiscs();
  ExpectMatrixNear(Draws()[0].World, World(M.ReelX[1], 5, 3, 0, 0, 0.7f));
  // An untouched phase shows that the bounce was not even run at phase 49, so the swing still
  // begins at its start when phase 50 comes.
  EXPECT_EQ(ReelMotion[1].SwingPhase, 0.0f);
  M.Phase = 50;
  const float Swing = NextBounce(1);
  ClearDraws();
  Game.RenderDiscs();
  ExpectMatrixNear(Draws()[0].World, World(M.ReelX[1], 5, 3, 0, 0, 0.7f + Swing * Pi / 180));
}

TEST_F(ReelsTest, DiscMachineReelsInFiveWindowsSwingTwiceAsFastOnTheOuterReels) {
  TMachine &M = Machine;
  M.ReelWindows = 5;
  M.ReelTilt = 3 * Pi / 2;
  M.Phase = 60;
  for (int r = 0; r < 3; ++r)
    StartSwing(r, 3, 10, 2);
  Game.RenderDiscReels();
  ASSERT_EQ(Draws().size(), 5u);
  for (int w = 0; w < 5; ++w)
    EXPECT_FLOAT_EQ(Draws()[size_t(w)].X(), M.ReelX[w]) << w;
  // Reels 0 and 2 fill two windows apiece, and drawing a window runs the bounce, so their phase
  // moves 2 x 20 = 40 degrees in a frame against 20 for the middle reel.
  EXPECT_FLOAT_EQ(ReelMotion[0].SwingPhase, 40);
  EXPECT_FLOAT_EQ(ReelMotion[1].SwingPhase, 20);
  EXPECT_FLOAT_EQ(ReelMotion[2].SwingPhase, 40);
  // Tilted sharp cells of windows 1..5.
  const float V[5] = {0, 31.0f / 256, 31.0f / 128, 93.0f / 256, 31.0f / 64};
  for (int w = 0; w < 5; ++w)
    ExpectCell(Draws()[size_t(w)], 125.0f / 128, 31.0f / 256, 0, V[w]);
  M.ReelSpinning[2] = 1;
  ClearDraws();
  Game.RenderDiscReels();
  ExpectCell(Draws()[3], 125.0f / 256, 31.0f / 512, 0, 403.0f / 512);
  ExpectCell(Draws()[4], 125.0f / 256, 31.0f / 512, 0, 217.0f / 256);
}

TEST_F(ReelsTest, UprightDiscMachineReelsInThreeWindows) {
  TMachine &M = Machine;
  M.ReelWindows = 3;
  M.ReelSpinning[1] = 1;
  Game.RenderDiscReels();
  ASSERT_EQ(Draws().size(), 3u);
  EXPECT_FLOAT_EQ(Draws()[0].X(), M.ReelX[0]);
  EXPECT_FLOAT_EQ(Draws()[1].X(), M.ReelX[2]);
  EXPECT_FLOAT_EQ(Draws()[2].X(), M.ReelX[3]);
  ExpectCell(Draws()[0], 63.0f / 64, 83.0f / 512, 0, 1.0f / 512);
  ExpectCell(Draws()[1], 63.0f / 64, 83.0f / 512, 0, 341.0f / 512);
  ExpectCell(Draws()[2], 63.0f / 64, 83.0f / 512, 0, 171.0f / 512);
  M.ReelWindows = 1;
  ClearDraws();
  Game.RenderDiscReels();
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(ReelsTest, InTheLikelihoodCalculationARayThroughAReelSetsItsFlagAndNothingElse) {
  TMachine &M = Machine;
  M.ReelCount = 3;
  for (int i = 0; i < 30; ++i)
    M.Hover[i] = 7;
  GameState = GameStateLikelihood;
  AimAt(M.ReelX[1], 5);
  Game.RenderLeverReels();
  // The render clears flags 25 to 29 and sets 25 + reel, here 26; the preset 7 shows that the
  // lower flags were left alone.
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(M.Hover[i], i == 26 ? 1 : i >= 25 ? 0 : 7) << i;
  // Discs: left 25, middle 26, right 27.
  M.ReelWindows = 3;
  AimAt(M.ReelX[2], 5);
  Game.RenderDiscs();
  for (int i = 25; i < 30; ++i)
    EXPECT_EQ(M.Hover[i], i == 27 ? 1 : 0) << i;
  // Outside the likelihood calculation nothing is picked and the flags stay.
  GameState = GameStatePlay;
  // The ray now meets reel 0, so a pick would move the set flag from 27 to 25.
  AimAt(M.ReelX[0], 5);
  Game.RenderDiscs();
  Game.RenderLeverReels();
  for (int i = 25; i < 30; ++i)
    EXPECT_EQ(M.Hover[i], i == 27 ? 1 : 0) << i;
}

TEST_F(ReelsTest, FiveReelWindowsReportTheirReel) {
  TMachine &M = Machine;
  M.ReelWindows = 5;
  M.PanelLayout = 2;
  M.ReelTilt = 3 * Pi / 2;
  GameState = GameStateLikelihood;
  // Windows 0 and 1 show reel 0, window 2 reel 1, windows 3 and 4 reel 2; a hit on window 3 sets
  // flag 27.
  const int Reel[5] = {0, 0, 1, 2, 2};
  for (int w = 0; w < 5; ++w) {
    AimAt(M.ReelX[w], 5);
    Game.RenderDiscReels();
    for (int i = 25; i < 30; ++i)
      EXPECT_EQ(M.Hover[i], i == 25 + Reel[w] ? 1 : 0) << "window " << w << " flag " << i;
  }
  // Three windows are reels 0, 1, 2 as they stand.
  M.ReelWindows = 3;
  M.ReelTilt = 0;
  const int Pos[3] = {0, 2, 3};
  for (int r = 0; r < 3; ++r) {
    AimAt(M.ReelX[Pos[r]], 5);
    Game.RenderDiscReels();
    for (int i = 25; i < 30; ++i)
      EXPECT_EQ(M.Hover[i], i == 25 + r ? 1 : 0) << "reel " << r << " flag " << i;
  }
}

TEST_F(ReelsTest, AnEmptySlotIsNeitherDrawnNorPicked) {
  EmptySlot(SlotReel);
  EmptySlot(SlotDisc);
  GameState = GameStateLikelihood;
  Machine.ReelWindows = 3;
  // The ray would hit the second reel and the middle disc if their slots held a model.
  AimAt(Machine.ReelX[1], 5);
  Game.RenderLeverReels();
  Game.RenderDiscs();
  Game.RenderDiscReels();
  EXPECT_TRUE(Draws().empty());
  for (int i = 25; i < 30; ++i)
    EXPECT_EQ(Machine.Hover[i], 0);
}

} // namespace
