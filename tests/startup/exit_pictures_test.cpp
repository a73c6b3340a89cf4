// The exit pictures on a scripted clock: order, kinds, times from
// SPLASH.TXT, the language variants, the sounds, and what a click or a held
// key may cut short.
#include "frame_fixture.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace programtest;

// One picture start as RunFor saw it; Kind is the TransitionKind in force right after the frame
// that brought the picture up.
struct TShown {
  std::string Name;
  uint8_t Kind;
  uint32_t At; // ms after the state began
};

class ExitPictures : public FrameFixture {
protected:
  // Puts the state in place by hand, without the quit page or HandleCloseRequest. The due time is
  // the present tick, so the very first frame already starts a picture.
  void Enter(uint32_t Count, uint8_t Seconds, uint8_t Last) {
    ExitPictureCount = Count;
    ExitPictureSeconds = Seconds;
    LastExitPictureSeconds = Last;
    Start = GetTickCount();
    ExitPictureDue = Start;
    GameState = GameStateExitPictures;
  }
  // Frames until Ms have passed; every picture start is noted.
  void RunFor(uint32_t Ms, uint32_t Step = 20) {
    const uint32_t End = GetTickCount() + Ms;
    while (GetTickCount() < End) {
      const uint32_t Before = ExitPictureCount;
      // The tick is read before Frame moves the clock on, so At is the time at which the picture's
      // frame ran and not the time after it.
      const uint32_t Tick = GetTickCount();
      Frame(Step);
      // A changed count is the sign of a picture start. One frame yields at most one entry, so two
      // starts within a frame would show as one.
      if (ExitPictureCount != Before) Shown.push_back({BackgroundName, TransitionKind, Tick - Start});
    }
  }
  uint32_t Start = 0;
  std::vector<TShown> Shown;
};

TEST_F(ExitPictures, ThreePicturesFromTheQuitPage) {
  Enter(3, 4, 6);
  // The pictures take 4000 + 4000 + 6000 = 14000 ms, so after 16000 ms the last one's time is
  // over, which the sleep checks below depend on.
  RunFor(16000);
  ASSERT_EQ(Shown.size(), 3u);
  EXPECT_EQ(Shown[0].Name, "SPLASH3-0.K7G");
  EXPECT_EQ(Shown[0].Kind, 2) << "the screen before swings away";
  EXPECT_EQ(Shown[0].At, 0u) << "the first picture starts at once";
  EXPECT_EQ(Shown[1].Name, "SPLASH2-0.K7G");
  EXPECT_EQ(Shown[1].Kind, 2);
  EXPECT_EQ(Shown[1].At, 4000u);
  EXPECT_EQ(Shown[2].Name, "SPLASH1-0.K7G");
  EXPECT_EQ(Shown[2].Kind, 1) << "the last one is wiped in";
  EXPECT_EQ(Shown[2].At, 8000u);
  EXPECT_EQ(ExitPictureDue, Start + 8000 + 6000) << "the last picture's own time";
  EXPECT_EQ(ExitPictureSeconds, 6);
  // After its time each frame sleeps 500 ms and nothing changes.
  const uint32_t Before = GetTickCount();
  // With the last picture's time over, a click must change nothing. Frame(0) adds no time of its
  // own, so the 500 ms measured come from the frame itself.
  Mouse.LeftClick = true;
  Frame(0);
  EXPECT_EQ(GetTickCount() - Before, 500u);
  Frame(0);
  EXPECT_EQ(GetTickCount() - Before, 1000u);
  EXPECT_EQ(BackgroundName, "SPLASH1-0.K7G");
  EXPECT_EQ(GameState, GameStateExitPictures);
}

TEST_F(ExitPictures, AfterACloseTheFirstPictureSwapsAtOnceAndTheMusicStaysOff) {
  MusicTrack = 2;
  GameState = GameStateMenus;
  ExitPictureCount = 3;
  ExitPictureSeconds = 4;
  LastExitPictureSeconds = 6;
  Start = GetTickCount();
  // No frame has run yet in this test, so FrameTick is brought to the clock by hand before the
  // close request is handled.
  FrameTick = Start;
  bool CanClose = true;
  HandleCloseRequest(CanClose);
  EXPECT_EQ(MusicTrack, 0) << "the playlist starts nothing during the exit pictures";
  EXPECT_EQ(GameState, GameStateExitPictures);
  RunFor(100);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Name, "SPLASH3-0.K7G");
  EXPECT_EQ(TransitionKind, 0) << "swapped at once";
  EXPECT_EQ(BackgroundName, "SPLASH3-0.K7G");
}

TEST_F(ExitPictures, GermanPicturesAndThePictureWithoutLanguage) {
  Language = 1;
  // Picture 2 has no German variant but a picture without language digit.
  std::vector<uint8_t> Bytes;
  ASSERT_TRUE(Enc.LoadScrambledFile("GRAPHICS\\SPLASH2-0.K7G", Bytes, ProgramScrambleSeed));
  // The scrambling seed depends on the file name, so the English picture is scrambled again under
  // its new name; a plain copy would be read with the wrong seed.
  Enc.CodeStream(Bytes, 0, Enc.SeedFromName("GRAPHICS\\SPLASH2.K7G", ProgramScrambleSeed, false));
  ASSERT_TRUE(testsupport::WriteFile("GRAPHICS/SPLASH2.K7G", Bytes));
  fs::remove("GRAPHICS/SPLASH2-1.K7G");
  Enter(3, 4, 6);
  RunFor(9000);
  ASSERT_EQ(Shown.size(), 3u);
  EXPECT_EQ(Shown[0].Name, "SPLASH3-1.K7G");
  EXPECT_EQ(Shown[1].Name, "SPLASH2.K7G");
  EXPECT_EQ(Shown[2].Name, "SPLASH1-1.K7G");
  EXPECT_NE(NextBackgroundTexture.Texture, nullptr);
}

TEST_F(ExitPictures, ClicksDuringATransitionAreDroppedClicksAfterItEndThePicture) {
  Enter(3, 4, 6);
  RunFor(500); // picture 3 is still swinging in (1.5 s)
  Mouse.LeftClick = true;
  RunFor(1500); // its transition has ended now
  EXPECT_FALSE(Mouse.LeftClick) << "cleared in the transition frame";
  ASSERT_EQ(Shown.size(), 1u);
  RunFor(500);
  Mouse.RightClick = true;
  RunFor(100);
  ASSERT_EQ(Shown.size(), 2u);
  // The frames up to here cover 500 + 1500 + 500 = 2500 ms, and the click is seen by the next one.
  // Without it picture 2 would start at 4000.
  EXPECT_EQ(Shown[1].At, 2500u) << "the click ended picture 3 early";
}

TEST_F(ExitPictures, AHeldKeyEndsAPictureItsPressFrameAloneDoesNot) {
  Enter(2, 4, 6);
  // At 2000 ms the picture is still well short of its 4000 ms, so a second start can only come
  // from the key.
  RunFor(2000);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Name, "SPLASH2-0.K7G");
  Key(DikEscape, true);
  Frame();
  EXPECT_EQ(Shown.size(), 1u) << "the press frame of Escape does not count";
  EXPECT_TRUE(KeyPressEdge[1]);
  RunFor(20);
  ASSERT_EQ(Shown.size(), 2u) << "Escape held into the next frame ends the picture";
  Key(DikEscape, false);
  EXPECT_EQ(Shown[1].Name, "SPLASH1-0.K7G");
}

TEST_F(ExitPictures, OnePictureIsWipedInAndStaysItsLastTime) {
  // The two durations differ so that the due time shows which was used: a single picture is also
  // the last one and gets 9 s, not 4.
  Enter(1, 4, 9);
  RunFor(100);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Name, "SPLASH1-0.K7G");
  EXPECT_EQ(Shown[0].Kind, 1);
  EXPECT_EQ(ExitPictureDue, Start + 9000);
}

TEST_F(ExitPictures, EachPictureHasItsSound) {
  M.LoadSounds(true); // MusicChoice 0: no music
  ASSERT_EQ(MusicEngine->SoundCount, 7) << "slot 1 and the menu sounds in 2..7";
  struct Case {
    uint32_t Picture;
    int32_t Slot;
  } Cases[] = {{3, 5}, {2, 6}, {1, 3}};
  Enter(3, 4, 6);
  for (const Case &C : Cases) {
    // Silencing the slots first means that any sound found playing after the run was started
    // during it.
    for (int32_t S = 2; S <= 7; ++S)
      MusicEngine->StopSound(S);
    // Each run ends with the frame that starts the picture: 20 ms is the one frame at 0, the next
    // run reaches tick 4000 and the third tick 8000, so the sound has only just begun when it is
    // checked.
    RunFor(C.Picture == 3 ? 20 : 4000);
    for (int32_t S = 2; S <= 7; ++S)
      EXPECT_EQ(MusicEngine->IsSoundPlaying(S), S == C.Slot) << "picture " << C.Picture << " slot " << S;
  }
}

TEST_F(ExitPictures, MorePicturesThanThreeCrossFadeIn) {
  // Pictures 4 and 5 are made from picture 3, each scrambled with the seed of its own name.
  for (int N : {4, 5}) {
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(Enc.LoadScrambledFile("GRAPHICS\\SPLASH3-0.K7G", Bytes, ProgramScrambleSeed));
    const std::string Name = "GRAPHICS\\SPLASH" + std::to_string(N) + "-0.K7G";
    Enc.CodeStream(Bytes, 0, Enc.SeedFromName(Name, ProgramScrambleSeed, false));
    ASSERT_TRUE(testsupport::WriteFile("GRAPHICS/SPLASH" + std::to_string(N) + "-0.K7G", Bytes));
  }
  // At 2 s each, five pictures start at 0, 2000, 4000, 6000 and 8000 ms, all within the 9000 ms
  // run.
  Enter(5, 2, 3);
  RunFor(9000);
  ASSERT_EQ(Shown.size(), 5u);
  EXPECT_EQ(Shown[0].Name, "SPLASH5-0.K7G");
  EXPECT_EQ(Shown[0].Kind, 3);
  EXPECT_EQ(Shown[1].Kind, 3);
  EXPECT_EQ(Shown[2].Name, "SPLASH3-0.K7G");
  EXPECT_EQ(Shown[4].At, 8000u);
}

} // namespace
