// The input engine over the DirectInput stand-in: keys and buttons from the
// window layer's state, the wheel consumed by each poll, the re-acquire of
// lost input and the uninitialised engine.
#include <gtest/gtest.h>
#include "engine/u_input.h"
#include "platform/input.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

// Fixture that joins a null video back end, a scripted clock and the global DirectInput script.
// Tests either push events and pump them, or write platform::Input() directly; in both cases the
// engine sees the change only at its next Update.
class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    // The script is global, so failures and counters left by one test would reach the next without
    // this reset.
    platform::InputScript() = platform::DirectInputScript();
  }
  void TearDown() override {
    if (In) {
      // A test may have called Release already, so Release has to tolerate a second call on the
      // same engine.
      In->Release();
      delete In;
    }
    // Must come before the script is reset, because the live device count is stored in it.
    EXPECT_EQ(platform::InputScript().LiveDevices, 0) << "every device was released";
    platform::InputScript() = platform::DirectInputScript();
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  // Keeps the engine in In for TearDown to free. A second call overwrites the pointer, so a test
  // that creates two engines must release and delete the first itself.
  TQVInputEngine *Make() {
    In = TQVInputEngine::Create(nullptr);
    return In;
  }
  // Back-end events reach the input state when the message queue is read.
  void Key(uint8_t Dik, bool Down, bool Repeat = false) {
    platform::PlatformEvent E;
    E.Type = Down ? platform::PlatformEvent::KeyDown : platform::PlatformEvent::KeyUp;
    E.Dik = Dik;
    E.Repeat = Repeat;
    Video.Push(E);
  }
  void Event(platform::PlatformEvent::Kind K, int32_t Button = 0, int32_t Delta = 0) {
    platform::PlatformEvent E;
    E.Type = K;
    E.Button = Button;
    E.Delta = Delta;
    Video.Push(E);
  }
  void Pump() {
    MSG M;
    // The body is empty because reading the messages is itself what carries the pushed events into
    // the input state.
    while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TQVInputEngine *In = nullptr;
};

TEST_F(InputTest, KeysAreSeenFromTheUpdateOn) {
  Make();
  ASSERT_TRUE(In->Initialized);
  EXPECT_FLOAT_EQ(In->WheelFactor, 1.0f);
  Key(DIK_SPACE, true);
  Pump();
  EXPECT_FALSE(In->IsKeyDown(DIK_SPACE)) << "before the first Update the state is zero";
  ASSERT_EQ(In->Update(), S_OK);
  EXPECT_TRUE(In->IsKeyDown(DIK_SPACE));
  EXPECT_FALSE(In->IsKeyDown(DIK_RETURN));
  // Reads between polls see the snapshot.
  Key(DIK_SPACE, false);
  // The release has now reached the live state, yet IsKeyDown still answers from the copy taken by
  // the last Update.
  Pump();
  EXPECT_TRUE(In->IsKeyDown(DIK_SPACE));
  In->Update();
  EXPECT_FALSE(In->IsKeyDown(DIK_SPACE));
}

TEST_F(InputTest, RepeatsAreIgnoredAndFocusLossClearsTheKeys) {
  Make();
  Key(DIK_F1, true);
  Key(DIK_LSHIFT, true);
  Key(DIK_F1, false);
  // If the repeat counted as a press, F1 would be down again after its release; left shift,
  // pressed once and still held, shows that normal presses do get through.
  Key(DIK_F1, true, true); // a late repeat of the released key
  Pump();
  In->Update();
  EXPECT_FALSE(In->IsKeyDown(DIK_F1));
  EXPECT_TRUE(In->IsKeyDown(DIK_LSHIFT));
  Event(platform::PlatformEvent::ButtonDown, 1);
  // Queued after the button press, so the focus loss has to clear a button that was already down
  // as well as the held shift key.
  Event(platform::PlatformEvent::FocusLost);
  Pump();
  In->Update();
  EXPECT_FALSE(In->IsKeyDown(DIK_LSHIFT)) << "a key released while the window had no focus stays down otherwise";
  EXPECT_FALSE(In->IsMouseButtonDown(1));
}

TEST_F(InputTest, ButtonsFromTheInputState) {
  Make();
  // 0x80 is the high bit with which DirectInput marks a pressed button. The state is written
  // directly here, so no Pump is needed.
  platform::Input().Buttons[0] = 0x80;
  platform::Input().Buttons[2] = 0x80;
  In->Update();
  EXPECT_TRUE(In->IsMouseButtonDown(0));
  EXPECT_FALSE(In->IsMouseButtonDown(1));
  EXPECT_TRUE(In->IsMouseButtonDown(2));
  // Indices off either end, 8 and -1, are answered with false.
  EXPECT_FALSE(In->IsMouseButtonDown(8));
  EXPECT_FALSE(In->IsMouseButtonDown(-1));
}

TEST_F(InputTest, WheelIsConsumedByEachPoll) {
  Make();
  EXPECT_EQ(In->WheelDelta(), 0.0f);
  // Windows reports 120 for one wheel notch; two notches before a single poll add up to 240.
  Event(platform::PlatformEvent::Wheel, 0, 120);
  Event(platform::PlatformEvent::Wheel, 0, 120);
  Pump();
  In->Update();
  EXPECT_FLOAT_EQ(In->WheelDelta(), 240.0f);
  EXPECT_FLOAT_EQ(In->WheelDelta(), 240.0f) << "reading does not consume";
  In->Update();
  EXPECT_FLOAT_EQ(In->WheelDelta(), 0.0f) << "the next poll saw no movement";
  Event(platform::PlatformEvent::Wheel, 0, -360);
  Pump();
  In->Update();
  EXPECT_FLOAT_EQ(In->WheelDelta(), -360.0f);
}

TEST_F(InputTest, LostInputIsAcquiredAgainAndReadInTheSameUpdate) {
  Make();
  // Read after Make, so that acquisitions during creation do not count towards the two expected
  // below, one for the keyboard and one for the mouse.
  int Acquires = platform::InputScript().Acquires;
  platform::Input().Keys[DIK_ESCAPE] = 0x80;
  platform::InputScript().KeyboardLostReads = 1;
  platform::InputScript().MouseLostReads = 1;
  EXPECT_EQ(In->Update(), S_OK);
  EXPECT_TRUE(In->IsKeyDown(DIK_ESCAPE));
  EXPECT_EQ(platform::InputScript().Acquires, Acquires + 2);
}

TEST_F(InputTest, StillLostReturnsTheErrorAndTheNextUpdateTriesAgain) {
  Make();
  platform::Input().Wheel = 120;
  // One Update reads the mouse, acquires it again and reads once more. Two lost reads therefore
  // use up both tries of the first call, and the second call succeeds at once.
  platform::InputScript().MouseLostReads = 2;
  EXPECT_EQ(In->Update(), DIERR_INPUTLOST);
  EXPECT_EQ(In->WheelDelta(), 0.0f);
  EXPECT_EQ(In->Update(), S_OK);
  EXPECT_FLOAT_EQ(In->WheelDelta(), 120.0f) << "the movement waited for the next good read";
}

TEST_F(InputTest, FailedReacquireEndsTheUpdateAndKeepsTheKeys) {
  Make();
  platform::Input().Keys[DIK_I] = 0x80;
  In->Update();
  // The live key is up from here on, so a key still reported as down can only come from the
  // previous snapshot.
  platform::Input().Keys[DIK_I] = 0;
  platform::InputScript().KeyboardLostReads = 1;
  // The keyboard read is lost and acquiring it again fails too, so Update returns that error
  // before it gets to the mouse.
  platform::InputScript().FailedAcquires = 1;
  platform::Input().Wheel = 120;
  EXPECT_EQ(In->Update(), DIERR_OTHERAPPHASPRIO);
  EXPECT_TRUE(In->IsKeyDown(DIK_I));
  EXPECT_EQ(platform::Input().Wheel, 120) << "the mouse was not read";
  EXPECT_EQ(In->Update(), S_OK);
  EXPECT_FALSE(In->IsKeyDown(DIK_I));
}

TEST_F(InputTest, OtherKeyboardFailureKeepsTheStateAndGoesOn) {
  Make();
  platform::Input().Keys[DIK_F9] = 0x80;
  In->Update();
  platform::Input().Keys[DIK_F9] = 0;
  platform::Input().Buttons[0] = 0x80;
  // A failure other than lost input is not retried or returned: the old keys stay, and the mouse
  // is still read, which gives button 0.
  platform::InputScript().KeyboardFailedReads = 1;
  EXPECT_EQ(In->Update(), S_OK) << "the result is the mouse's";
  EXPECT_TRUE(In->IsKeyDown(DIK_F9));
  EXPECT_TRUE(In->IsMouseButtonDown(0));
}

TEST_F(InputTest, WithoutAMouseTheEngineStaysUninitialised) {
  platform::InputScript().MouseAttached = false;
  Make();
  // Create still hands back an object when setup fails, so callers must check Initialized and not
  // the pointer.
  EXPECT_FALSE(In->Initialized);
  platform::Input().Keys[DIK_SPACE] = 0x80;
  platform::Input().Wheel = 120;
  // The key and wheel values set above stay out of the engine, because Update fails before taking
  // either.
  EXPECT_EQ(In->Update(), E_FAIL);
  EXPECT_FALSE(In->IsKeyDown(DIK_SPACE));
  EXPECT_EQ(In->WheelDelta(), 0.0f);
}

TEST_F(InputTest, CreationStopsAtTheFirstFailure) {
  platform::InputScript().FailKeyboard = true;
  Make();
  EXPECT_FALSE(In->Initialized);
  EXPECT_EQ(In->Mouse, nullptr) << "the mouse is not created after the keyboard failed";
  // Release must also cope with an engine whose creation stopped halfway, here with Mouse still
  // nil.
  In->Release();
  delete In;
  In = nullptr;
  // Clears FailKeyboard, so the second engine can fail only because of FailCreate, one step
  // earlier, before a keyboard exists.
  platform::InputScript() = platform::DirectInputScript();
  platform::InputScript().FailCreate = true;
  Make();
  EXPECT_FALSE(In->Initialized);
  EXPECT_EQ(In->Keyboard, nullptr);
}

TEST_F(InputTest, ReleaseUninitialisesAndFreesTheDevices) {
  Make();
  // One keyboard and one mouse.
  EXPECT_EQ(platform::InputScript().LiveDevices, 2);
  In->Release();
  EXPECT_FALSE(In->Initialized);
  EXPECT_EQ(platform::InputScript().LiveDevices, 0);
  EXPECT_EQ(In->Update(), E_FAIL);
}

} // namespace
