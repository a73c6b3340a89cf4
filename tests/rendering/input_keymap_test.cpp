// The positional key table from SDL scancodes to DirectInput codes and
// virtual keys, and SDL key events reaching the input engine.
#include <gtest/gtest.h>
#include <SDL.h>
#include "engine/u_input.h"
#include "platform/input.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"

namespace {

// Each row is checked for both codes because neither stands in for the other: the two Shift keys
// have different DIK codes but share virtual key 0x10, and Return and keypad Enter share 0x0D.
// Letter rows use the character value as the virtual key.
TEST(KeyMap, KeysTheProgramReads) {
  struct Case {
    SDL_Scancode Sc;
    uint8_t Dik;
    uint16_t Vk;
  } Cases[] = {
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, DIK_SPACE, 0x20},
      {SDL_SCANCODE_RETURN, DIK_RETURN, 0x0D}, {SDL_SCANCODE_F1, DIK_F1, 0x70},
      {SDL_SCANCODE_F2, DIK_F2, 0x71},         {SDL_SCANCODE_F3, DIK_F3, 0x72},
      {SDL_SCANCODE_F4, DIK_F4, 0x73},         {SDL_SCANCODE_F5, DIK_F5, 0x74},
      {SDL_SCANCODE_F9, DIK_F9, 0x78},         {SDL_SCANCODE_F12, DIK_F12, 0x7B},
      {SDL_SCANCODE_UP, DIK_UP, 0x26},         {SDL_SCANCODE_DOWN, DIK_DOWN, 0x28},
      {SDL_SCANCODE_LEFT, DIK_LEFT, 0x25},     {SDL_SCANCODE_RIGHT, DIK_RIGHT, 0x27},
      {SDL_SCANCODE_PAGEUP, DIK_PRIOR, 0x21},  {SDL_SCANCODE_PAGEDOWN, DIK_NEXT, 0x22},
      {SDL_SCANCODE_LSHIFT, DIK_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT, 0x10},
      {SDL_SCANCODE_I, DIK_I, 'I'},
      // A few others: extended keys, the keypad, the ISO key of German
      // keyboards, and the positional Y/Z.
      {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER, 0x0D}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL, 0x11},
      {SDL_SCANCODE_RALT, DIK_RMENU, 0x12},           {SDL_SCANCODE_KP_5, DIK_NUMPAD5, 0x65},
      {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102, 0xE2}, {SDL_SCANCODE_Y, DIK_Y, 'Y'},
      {SDL_SCANCODE_Z, DIK_Z, 'Z'},                   {SDL_SCANCODE_DELETE, DIK_DELETE, 0x2E},
      {SDL_SCANCODE_PAUSE, DIK_PAUSE, 0x13},          {SDL_SCANCODE_F11, DIK_F11, 0x7A},
  };
  for (const Case &C : Cases) {
    platform::KeyCodes K = platform::KeyCodesFromScancode(C.Sc);
    // uint8_t is a character type, so the casts make a failure print plain numbers.
    EXPECT_EQ(int(K.Dik), int(C.Dik)) << SDL_GetScancodeName(C.Sc);
    EXPECT_EQ(K.Vk, C.Vk) << SDL_GetScancodeName(C.Sc);
  }
  // The loop compares against the same DIK_ macros the rows use, so a wrong macro value could pass
  // there. These literals pin a few of them independently.
  EXPECT_EQ(DIK_ESCAPE, 0x01);
  EXPECT_EQ(DIK_SPACE, 0x39);
  EXPECT_EQ(DIK_UP, 0xC8);
  EXPECT_EQ(DIK_F12, 0x58);
}

TEST(KeyMap, WholeKeyboardAndUnknownScancodes) {
  // Every letter, digit and function key has a code, and no two keys of the
  // main block share one.
  bool Seen[256] = {};
  // Relies on SDL numbering these scancodes contiguously, which also takes in Return, Escape, the
  // punctuation keys and Caps Lock.
  for (int Sc = SDL_SCANCODE_A; Sc <= SDL_SCANCODE_F12; ++Sc) {
    if (Sc == SDL_SCANCODE_NONUSHASH) continue; // shares the backslash position
    platform::KeyCodes K = platform::KeyCodesFromScancode(Sc);
    // Zero means "no code". The assert ends the test at the first unmapped key, before Seen[0]
    // could be marked.
    ASSERT_NE(K.Dik, 0) << SDL_GetScancodeName(SDL_Scancode(Sc));
    EXPECT_FALSE(Seen[K.Dik]) << SDL_GetScancodeName(SDL_Scancode(Sc));
    Seen[K.Dik] = true;
  }
  // Valid indices run from 0 to SDL_NUM_SCANCODES - 1, so these two values sit just outside either
  // end and must yield zero.
  EXPECT_EQ(platform::KeyCodesFromScancode(-1).Dik, 0);
  EXPECT_EQ(platform::KeyCodesFromScancode(SDL_NUM_SCANCODES).Dik, 0);
  EXPECT_EQ(platform::KeyCodesFromScancode(SDL_SCANCODE_UNKNOWN).Vk, 0);
}

class SdlKeys : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    // A skip here leaves In null and bypasses the test body, but gtest still calls TearDown.
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    platform::SetVideoBackend(&Video);
    platform::InputScript() = platform::DirectInputScript();
    In = TQVInputEngine::Create(nullptr);
    ASSERT_TRUE(In->Initialized);
  }
  void TearDown() override {
    if (In) {
      In->Release();
      delete In;
    }
    platform::ResetWindowSystem();
    // The backend pointer refers to the Video member, which is destroyed with the fixture right
    // after this, so it must not stay registered.
    platform::SetVideoBackend(nullptr);
  }
  // Only the scancode is filled in and keysym.sym stays zero, so the key must be recognised by
  // position. SDL_PushEvent copies the event, so a local is enough.
  void Key(SDL_Scancode Sc, bool Down, bool Repeat = false) {
    SDL_Event E;
    SDL_zero(E);
    E.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    E.key.state = Down ? SDL_PRESSED : SDL_RELEASED;
    E.key.repeat = Repeat ? 1 : 0;
    E.key.keysym.scancode = Sc;
    SDL_PushEvent(&E);
  }
  // Drains the message queue, discarding the messages, before a single Update. Events queued since
  // the last Poll are therefore seen as their combined result.
  void Poll() {
    MSG M;
    while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    }
    In->Update();
  }
  platform::SdlVideo Video;
  TQVInputEngine *In = nullptr;
};

TEST_F(SdlKeys, ScancodesBecomeHeldDirectInputKeys) {
  Key(SDL_SCANCODE_PAGEDOWN, true);
  Key(SDL_SCANCODE_I, true);
  Poll();
  EXPECT_TRUE(In->IsKeyDown(DIK_NEXT));
  EXPECT_TRUE(In->IsKeyDown(DIK_I));
  // Page Down gets no new event in this round and must still read as held afterwards.
  Key(SDL_SCANCODE_I, false);
  Key(SDL_SCANCODE_I, true, true); // a repeat after the release is not a press
  Poll();
  EXPECT_FALSE(In->IsKeyDown(DIK_I));
  EXPECT_TRUE(In->IsKeyDown(DIK_NEXT));
  Key(SDL_SCANCODE_PAGEDOWN, false);
  Poll();
  EXPECT_FALSE(In->IsKeyDown(DIK_NEXT));
}

} // namespace
