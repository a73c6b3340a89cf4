/*
 * Runs background transitions on a small engine with pictures the tests write themselves.
 * StartTransition loads a picture into NextBackgroundTexture and sets the transition globals;
 * Render, called once per frame, compares FrameTick with the start and finally makes the next
 * picture the current one. Kind 0 swaps without waiting for a frame, and kind 4 ends without a
 * swap. The state lives in globals that outlast a test, so the fixture clears it before and after
 * each one.
 */
#include <gtest/gtest.h>
#include <vector>
#include "engine/u_surface.h"
#include "frontend/kit/u_Effects.h"
#include "frontend_fixture.h"
#include "platform/win/files.h"
#include "support/temp_dir.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace fronttest;

namespace {

// Collects the PNG bytes in the vector behind Ctx, adding to it because the writer may call more
// than once.
void AppendPicture(void *Ctx, void *Data, int Size) {
  auto *Out = static_cast<std::vector<uint8_t> *>(Ctx);
  Out->insert(Out->end(), static_cast<uint8_t *>(Data), static_cast<uint8_t *>(Data) + Size);
}

// Holds the effects object under test and the helpers that write a scrambled picture and draw one
// frame.
class EffectsTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartEngine(320, 240, true);
    platform::CreateDirectories("GRAPHICS");
    // A transition left over from an earlier test would otherwise go on in this one.
    TransitionKind = 0, TransitionStart = 0, TransitionDuration = 0, TransitionProgress = 0;
    BackgroundName.clear();
    FrameTick = 1000;
  }
  void TearDown() override {
    // Both records may point to the same texture after a swap, yet each holds its own reference,
    // so both are released, and that happens before the base class shuts down. The assignment
    // after this also clears the sizes, which a release leaves in place.
    ReleaseTexture(BackgroundTexture);
    ReleaseTexture(NextBackgroundTexture);
    BackgroundTexture = NextBackgroundTexture = TQVTexture{};
    BackgroundName.clear();
    TransitionKind = 0;
    EngineFixture::TearDown();
  }
  // A picture of W x H pixels under GRAPHICS\<Name>.
  void WritePicture(const std::string &Name, int W, int H) {
    // Every byte is 200, because the tests tell pictures apart by their size and not by their
    // colour.
    std::vector<uint8_t> Px(size_t(W) * size_t(H) * 4, 200), P;
    stbi_write_png_to_func(AppendPicture, &P, W, H, 4, Px.data(), W * 4);
    const std::string File = "GRAPHICS\\" + Name;
    // The seed depends on the name with its folder, so it must be made from the same string the
    // effects code loads.
    Enc.CodeStream(P, 0, Enc.SeedFromName(File, ScrambleBaseSeed, false));
    ASSERT_TRUE(platform::WriteFileAtomic(File, P));
  }
  // Sets the clock by hand and draws one frame. Render draws through the sprite engine and
  // therefore runs between BeginDraw and EndDraw.
  void Frame(uint32_t Tick) {
    FrameTick = Tick;
    E->SpriteEngine->BeginDraw();
    Fx.Render(255, true, true);
    E->SpriteEngine->EndDraw();
  }
  // Built with the fixture object, so before SetUp creates GRAPHICS, and destroyed after TearDown.
  testsupport::TempDir Dir;
  TEffects Fx;
};

TEST_F(EffectsTest, LoadsThePictureOrTheFallbackOnce) {
  WritePicture("A.K7G", 8, 4);
  WritePicture("DEFAULT.K7G", 2, 2);
  // The arguments are picture, kind, duration in milliseconds, sound and Force.
  Fx.StartTransition("A.K7G", 3, 500, 2, false);
  EXPECT_EQ(BackgroundName, "A.K7G");
  EXPECT_EQ(NextBackgroundTexture.Width, 8);
  EXPECT_EQ(TransitionKind, 3);
  EXPECT_EQ(Fx.TransitionSound, 2);

  // The same picture in another case without Force: nothing happens.
  TransitionKind = 0;
  // Kind was set to 0 just before as a marker: if the ignored call did start something, it would
  // change.
  IDirect3DTexture8 *Loaded = NextBackgroundTexture.Texture;
  Fx.StartTransition("a.k7g", 1, 300, 0, false);
  EXPECT_EQ(TransitionKind, 0);
  EXPECT_EQ(NextBackgroundTexture.Texture, Loaded);
  // With Force the same picture starts again, and the name is stored in its new spelling.
  Fx.StartTransition("a.k7g", 1, 300, 0, true);
  EXPECT_EQ(TransitionKind, 1);
  EXPECT_EQ(BackgroundName, "a.k7g");

  // A missing picture falls back to DEFAULT.K7G, then is ignored.
  Fx.StartTransition("MISSING.K7G", 3, 300, 0, false);
  EXPECT_EQ(BackgroundName, "DEFAULT.K7G");
  EXPECT_EQ(NextBackgroundTexture.Width, 2);
  TransitionKind = 0;
  // This picture is missing too, but the fallback it leads to is already the current one, so no
  // transition starts.
  Fx.StartTransition("OTHER.K7G", 3, 300, 0, false);
  EXPECT_EQ(TransitionKind, 0);
  EXPECT_EQ(BackgroundName, "DEFAULT.K7G");
}

TEST_F(EffectsTest, KindZeroSwapsAtOnceAndTheOldPictureSurvivesTheNextLoad) {
  WritePicture("A.K7G", 8, 4);
  WritePicture("B.K7G", 16, 8);
  Fx.StartTransition("A.K7G", 0, 500, 0, false);
  EXPECT_EQ(TransitionKind, 0);
  // After the swap both records show the same texture.
  EXPECT_EQ(BackgroundTexture.Texture, NextBackgroundTexture.Texture);
  ASSERT_NE(BackgroundTexture.Texture, nullptr);
  EXPECT_EQ(BackgroundTexture.Width, 8);
  // Loading the next picture leaves the current one usable.
  Fx.StartTransition("B.K7G", 3, 500, 0, false);
  ASSERT_NE(BackgroundTexture.Texture, nullptr);
  EXPECT_NE(BackgroundTexture.Texture, NextBackgroundTexture.Texture);
  // Reading a level through the pointer shows that the old texture is still alive, not just that
  // the pointer is set.
  EXPECT_EQ(BackgroundTexture.Texture->Levels[0].Width, 8u);
  EXPECT_EQ(BackgroundTexture.Width, 8);
}

// A kind without a drawing of its own swaps the pictures at once as kind 0
// does, so the screen never stays without a background.
TEST_F(EffectsTest, AnUnknownKindSwapsAtOnce) {
  WritePicture("A.K7G", 8, 4);
  WritePicture("B.K7G", 16, 8);
  for (uint8_t Kind : {uint8_t(5), uint8_t(9), uint8_t(255)}) {
    SCOPED_TRACE(int(Kind));
    // Alternates between the pictures, because a repeated name without Force would be ignored. The
    // three kinds load A, B and A.
    Fx.StartTransition(BackgroundName == "A.K7G" ? "B.K7G" : "A.K7G", Kind, 500, 0, false);
    EXPECT_EQ(TransitionKind, 0);
    ASSERT_NE(BackgroundTexture.Texture, nullptr);
    EXPECT_EQ(BackgroundTexture.Texture, NextBackgroundTexture.Texture);
  }
  // Set from elsewhere, an unknown kind ends at the next frame.
  Fx.StartTransition("A.K7G", 3, 500, 0, false);
  // Written directly to get past the check in StartTransition, so that Render itself meets an
  // unknown kind.
  TransitionKind = 7;
  Frame(1100);
  EXPECT_EQ(TransitionKind, 0);
  EXPECT_EQ(BackgroundTexture.Width, 8);
}

TEST_F(EffectsTest, AnUndecodablePictureLeavesAnEmptyTexture) {
  // The file exists but its bytes are no picture. The fallback is for missing files, so the name
  // stays BAD.K7G and the texture is null.
  ASSERT_TRUE(platform::WriteFileAtomic("GRAPHICS\\BAD.K7G", std::vector<uint8_t>(37, 0x5A)));
  Fx.StartTransition("BAD.K7G", 0, 0, 0, false);
  EXPECT_EQ(BackgroundName, "BAD.K7G");
  EXPECT_EQ(BackgroundTexture.Texture, nullptr);
  Frame(1000); // nothing runs, nothing to draw
}

// Each kind: its end value at the first frame, then the end at its duration.
TEST_F(EffectsTest, EveryKindRunsForItsDuration) {
  WritePicture("A.K7G", 8, 4);
  WritePicture("B.K7G", 8, 4);
  Fx.StartTransition("A.K7G", 0, 0, 0, false);
  struct Case {
    uint8_t Kind;
    uint32_t End;
  };
  // End is the value TransitionProgress must have after the first frame; it differs by kind.
  const Case Cases[] = {{1, 600}, {2, 900}, {3, 255}, {4, 255}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(int(C.Kind));
    // Kept to prove that kind 4 leaves the current picture in place.
    IDirect3DTexture8 *Old = BackgroundTexture.Texture;
    Fx.StartTransition(BackgroundName == "A.K7G" ? "B.K7G" : "A.K7G", C.Kind, 400, 0, false);
    EXPECT_EQ(TransitionKind, C.Kind);
    EXPECT_EQ(TransitionProgress, 0u);
    // The start is taken at the first frame and not in StartTransition. With a start of 5000 and
    // 400 ms, the frame at 5399 still runs and the one at 5400 ends it.
    Frame(5000);
    EXPECT_EQ(TransitionProgress, C.End);
    EXPECT_EQ(TransitionStart, 5000u);
    Frame(5200);
    Frame(5399);
    EXPECT_EQ(TransitionKind, C.Kind);
    Frame(5400);
    EXPECT_EQ(TransitionKind, 0);
    if (C.Kind == 4)
      EXPECT_EQ(BackgroundTexture.Texture, Old) << "the fade keeps the picture";
    else
      EXPECT_EQ(BackgroundTexture.Texture, NextBackgroundTexture.Texture);
  }
}

TEST_F(EffectsTest, LongPausesAndLimitsEndTransitions) {
  WritePicture("A.K7G", 8, 4);
  Fx.StartTransition("A.K7G", 3, 500, 0, false);
  Frame(1000);
  // One step of an hour, far beyond the 500 ms, must end the transition at once.
  Frame(1000 + 3600000);
  EXPECT_EQ(TransitionKind, 0);
  // Kind 4 stops once v exceeds A: 100 ms of 255 ms gives v = 100.
  Fx.StartTransition("", 4, 255, 0, false);
  // Render is called directly here because Frame passes 255 as its first argument and this case
  // needs 99. At 2099 v is 99, which does not exceed 99; at 2100 it is 100 and the transition
  // stops.
  FrameTick = 2000;
  Fx.Render(99, true, true);
  FrameTick = 2099;
  Fx.Render(99, true, true);
  EXPECT_EQ(TransitionKind, 4);
  FrameTick = 2100;
  Fx.Render(99, true, true);
  EXPECT_EQ(TransitionKind, 0);
  // A zero duration ends at the second frame.
  Fx.StartTransition("A.K7G", 1, 0, 0, true);
  // The first frame only fixes the start, so even a duration of 0 lasts until the next frame,
  // although the tick is the same.
  Frame(3000);
  EXPECT_EQ(TransitionKind, 1);
  Frame(3000);
  EXPECT_EQ(TransitionKind, 0);
}

// The pictures the generator writes load; an unknown page picture falls
// back to the generated DEFAULT.K7G.
TEST_F(EffectsTest, GeneratedPicturesLoad) {
  const std::string Old = platform::CurrentDir();
  // Found relative to the test program, so it does not matter where the tests are started from.
  const std::string Datas = platform::ExecutableDir() + "../DATAS";
  ASSERT_TRUE(platform::SetCurrentDir(Datas)) << "no generated data folder at " << Datas;
  for (const char *Name : {"G-1.K7G", "G-2.K7G", "G-49.K7G", "G-99.K7G", "LANGUAGE.K7G", "DEFAULT.K7G"}) {
    SCOPED_TRACE(Name);
    // Kind 0 swaps at once, so the loaded picture can be checked without drawing a frame.
    Fx.StartTransition(Name, 0, 0, 0, true);
    EXPECT_EQ(BackgroundName, Name);
    EXPECT_NE(BackgroundTexture.Texture, nullptr);
    EXPECT_GT(BackgroundTexture.Width, 0);
  }
  Fx.StartTransition("G-1.K7G", 0, 0, 0, true);
  // Empties the record first, so the texture found below must come from the fallback load.
  ReleaseTexture(NextBackgroundTexture);
  Fx.StartTransition("G-1000.K7G", 0, 0, 0, true);
  EXPECT_EQ(BackgroundName, "DEFAULT.K7G");
  EXPECT_NE(NextBackgroundTexture.Texture, nullptr);
  // The current directory belongs to the whole process, so later tests would inherit it.
  platform::SetCurrentDir(Old);
}

} // namespace
