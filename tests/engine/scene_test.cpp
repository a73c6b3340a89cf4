/*
 * Runs the engine against a null video back end and a clock that moves only when a test advances
 * it. A test builds an engine with Make, initialises it, then queues platform events or sends
 * window messages and steps the loop by hand. The engine's callbacks are free functions, so what
 * they see lands in file-level counters, which the tests read together with the engine's and the
 * device's own state. The back end and clock are installed for the whole process, so they must be
 * in place before an engine is made and stay until it is deleted.
 */
#include <gtest/gtest.h>
#include "engine/qv_engine.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"

namespace {

int Frames = 0, Prepared = 0, Suspended = 0, Closes = 0, Downs = 0, Moves = 0;
bool AllowClose = false;
// These three keep the values of the last button press and are not cleared between tests, so they
// mean something only once Downs has gone up.
uint16_t LastX = 0, LastY = 0;
uint8_t LastShift = 0;

void CountFrame() { ++Frames; }
void CountPrepared() { ++Prepared; }
void CountSuspended() { ++Suspended; }
// The answer goes back through the reference. AllowClose starts as false, so a window survives a
// close request unless the test sets it first.
void CloseRequest(bool &CanClose) {
  ++Closes;
  CanClose = AllowClose;
}
void ButtonDown(int32_t, uint8_t Shift, uint16_t X, uint16_t Y) {
  ++Downs;
  LastShift = Shift;
  LastX = X;
  LastY = Y;
}
void PointerMove(uint8_t, uint16_t, uint16_t) { ++Moves; }

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    Frames = Prepared = Suspended = Closes = Downs = Moves = 0;
    AllowClose = false;
  }
  void TearDown() override {
    // The scene is closed while the back end and clock are still installed. Both are members of
    // the fixture and die with it, so the pointers to them are cleared afterwards.
    if (E) E->CloseScene();
    delete E;
    Engine = nullptr;
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  // Builds and wires up an engine but does not initialise it, so a test can still change adapters
  // or the clock. E and the global Engine name the same object, which TearDown deletes; a test
  // that calls this twice must delete the first engine itself.
  TQVEngine *Make(bool Full, uint32_t W = 800, uint32_t H = 600, int32_t Bpp = 16) {
    E = new TQVEngine();
    Engine = E;
    E->Width = W;
    E->Height = H;
    E->Bpp = Bpp;
    E->Fullscreen = Full;
    E->OnDrawFrame = CountFrame;
    E->OnDevicePrepared = CountPrepared;
    E->OnDeviceSuspended = CountSuspended;
    E->OnCloseRequest = CloseRequest;
    E->OnButtonDown = ButtonDown;
    E->OnPointerMove = PointerMove;
    return E;
  }
  // Runs loop passes until the queue is empty and one more pass.
  void Pump(int Passes = 5) {
    // The number of passes is fixed and does not depend on the queue. One pass takes one message
    // or draws, so the default of five covers one queued event and four idle passes.
    for (int i = 0; i < Passes; ++i) E->RunLoopStep();
  }
  // The same pair is stored as position and as size, so one helper serves moves, such as 50, 60,
  // and resizes, such as 640, 400.
  void Push(platform::PlatformEvent::Kind K, int32_t X = 0, int32_t Y = 0) {
    platform::PlatformEvent Ev;
    Ev.Type = K;
    Ev.X = Ev.W = X;
    Ev.Y = Ev.H = Y;
    Video.Push(Ev);
  }
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  TQVEngine *E = nullptr;
};

TEST_F(SceneTest, FullScreenModeMustExist) {
  Make(true, 1000, 700);
  EXPECT_EQ(E->Initialize(), E_FAIL);
  EXPECT_FALSE(Video.WindowOpen) << "no window is created";
  EXPECT_EQ(E->D3D, nullptr);
}

TEST_F(SceneTest, LastQualifyingAdapterIsChosen) {
  Video.Adapters.push_back(platform::NullVideo::StandardAdapter(1280, 1024, D3DFMT_X8R8G8B8));
  Make(true, 1024, 768, 32);
  ASSERT_EQ(E->Initialize(), S_OK);
  // Adapter 0 offers 1024 x 768 in 32 bits too, as ChangeDisplayMode relies on, so index 1 shows
  // that a later match replaces an earlier one.
  EXPECT_EQ(E->GraphicSystem.CurrentAdapter, 1u);
  EXPECT_TRUE(E->Ready);
  EXPECT_FALSE(E->Windowed);
  EXPECT_EQ(E->PresentParams.BackBufferWidth, 1024u);
  EXPECT_EQ(E->PresentParams.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_TRUE(Video.FullScreen);
  // The cast is needed because the style comes back signed and WS_POPUP is the top bit.
  EXPECT_EQ(DWORD(GetWindowLongA(E->Wnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_SYSMENU);
}

TEST_F(SceneTest, WindowNeedsAWindowCapableDevice) {
  // Caps2 holds the flag that says a device can render in a window; with it cleared, a windowed
  // start has no device to use.
  Video.Adapters[0].Caps.Caps2 = 0;
  Make(false);
  EXPECT_EQ(E->Initialize(), E_FAIL);
  delete E;
  Video.Adapters[0] = platform::NullVideo::StandardAdapter(1024, 768, D3DFMT_X8R8G8B8);
  Make(false, 700, 500);
  ASSERT_EQ(E->Initialize(), S_OK);
  const TD3DDeviceInfo &D = E->GraphicSystem.Adapters[0].Devices[0];
  // 700 x 500 is the window's size, not a display mode: the back buffer follows the window while
  // the selected mode is left alone.
  EXPECT_EQ(D.Modes[D.CurrentMode].Width, 640u) << "the default mode stays";
  EXPECT_TRUE(E->Windowed);
  EXPECT_EQ(E->PresentParams.BackBufferWidth, 700u);
  EXPECT_EQ(E->PresentParams.BackBufferHeight, 500u);
  EXPECT_EQ(E->PresentParams.BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(SceneTest, LoopRendersOnlyWhenIdleActiveAndReady) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  EXPECT_EQ(Prepared, 1);
  Push(platform::PlatformEvent::MouseMove, 5, 6);
  E->RunLoopStep(); // the move is dispatched: no frame in this pass
  EXPECT_EQ(Moves, 1);
  EXPECT_EQ(Frames, 0);
  E->RunLoopStep(); // an empty queue: a frame
  EXPECT_EQ(Frames, 1);
  EXPECT_EQ(Video.Render.Presents, 1);

  // Minimised, the loop waits for messages and renders nothing until the
  // window is restored.
  int Before = Frames;
  // All three events are queued at once because an inactive loop waits for a message, so each of
  // the next passes has to find one.
  Push(platform::PlatformEvent::Minimized);
  Push(platform::PlatformEvent::MouseMove, 1, 1);
  Push(platform::PlatformEvent::Restored);
  E->RunLoopStep(); // WM_SIZE minimised
  EXPECT_FALSE(E->Active);
  E->RunLoopStep(); // the move, taken by GetMessage
  E->RunLoopStep(); // WM_SIZE restored
  EXPECT_EQ(Frames, Before);
  EXPECT_TRUE(E->Active);
  E->RunLoopStep();
  EXPECT_EQ(Frames, Before + 1);

  Push(platform::PlatformEvent::FocusLost);
  E->RunLoopStep();
  EXPECT_FALSE(E->Active);
  Before = Frames;
  // Queued before the next pass for the same reason: without the focus the loop waits for a
  // message.
  Push(platform::PlatformEvent::FocusGained);
  E->RunLoopStep();
  EXPECT_EQ(Frames, Before);
  E->RunLoopStep();
  EXPECT_EQ(Frames, Before + 1);
}

TEST_F(SceneTest, LostDeviceSkipsFramesAndNotResetResets) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  E->Device->CooperativeState = IDirect3DDevice8::Cooperative::Lost;
  Pump();
  EXPECT_EQ(Frames, 0);
  EXPECT_EQ(Video.Render.Presents, 0);
  E->Device->CooperativeState = IDirect3DDevice8::Cooperative::NotReset;
  E->RunLoopStep();
  E->RunLoopStep();
  EXPECT_EQ(Suspended, 1);
  // Initialize counted the first preparation, so 2 means that exactly one followed the reset.
  EXPECT_EQ(Prepared, 2);
  EXPECT_EQ(E->Device->ResetCount, 1);
  Pump(2);
  EXPECT_GT(Frames, 0);
}

TEST_F(SceneTest, CloseRequest) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  SendMessageA(E->Wnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(Closes, 1);
  EXPECT_TRUE(IsWindow(E->Wnd)) << "CanClose false keeps the window";
  EXPECT_TRUE(E->Ready);
  AllowClose = true;
  // The handle is copied so that the check after the close does not depend on what E->Wnd then
  // holds.
  HWND W = E->Wnd;
  SendMessageA(W, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(W));
  EXPECT_EQ(E->Device, nullptr);
  MSG M;
  // WM_QUIT belongs to no window, so the queue is read with a null window handle.
  ASSERT_TRUE(PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(M.message, WM_QUIT);
}

TEST_F(SceneTest, FailingFrameSendsClose) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  E->Device->CooperativeState = IDirect3DDevice8::Cooperative::NotReset;
  E->Device->FailReset = true; // the reset fails: the frame fails
  Pump(3);
  // AllowClose is false, so the engine lives on and several failing passes may each ask; hence at
  // least one.
  EXPECT_GE(Closes, 1);
}

TEST_F(SceneTest, SystemCommandsInFullScreen) {
  Make(true, 800, 600, 16);
  ASSERT_EQ(E->Initialize(), S_OK);
  // An answer of 1 means the command was swallowed, so default handling cannot open the menu, move
  // or size the window, or switch the monitor off.
  for (WPARAM Cmd : {SC_KEYMENU, SC_MOVE, SC_SIZE, SC_MAXIMIZE, SC_MONITORPOWER})
    EXPECT_EQ(SendMessageA(E->Wnd, WM_SYSCOMMAND, Cmd, 0), 1) << Cmd;
  EXPECT_EQ(SendMessageA(E->Wnd, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
  EXPECT_EQ(Closes, 1) << "SC_CLOSE still reaches the close request";
}

TEST_F(SceneTest, SizeChangesResetOnlyWhenTheSizeChanged) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  Push(platform::PlatformEvent::Moved, 50, 60);
  Pump();
  EXPECT_EQ(E->Device->ResetCount, 0);
  Push(platform::PlatformEvent::Resized, 640, 400);
  Pump();
  EXPECT_EQ(E->Device->ResetCount, 1);
  EXPECT_EQ(E->PresentParams.BackBufferWidth, 640u);
  EXPECT_EQ(E->BackBufferDesc.Height, 400u);
  EXPECT_TRUE(E->Ready);
}

TEST_F(SceneTest, FailedResetAfterResizeIsRetriedAndCloseStillArrives) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  E->Device->FailReset = true;
  Push(platform::PlatformEvent::Resized, 700, 500);
  Pump();
  EXPECT_FALSE(E->Ready);
  int Before = Frames;
  // A close while the device is not ready still gets its frame.
  Push(platform::PlatformEvent::Close);
  Pump();
  EXPECT_GT(Frames, Before);
  // No new event is queued from here on: the engine has to retry the reset by itself in a later
  // pass.
  E->Device->FailReset = false;
  Pump();
  EXPECT_TRUE(E->Ready);
}

TEST_F(SceneTest, CloseWhileMinimisedStillGetsAFrame) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  Push(platform::PlatformEvent::Minimized);
  Push(platform::PlatformEvent::Close);
  E->RunLoopStep();
  EXPECT_FALSE(E->Active);
  // No idle pass ran before the window was minimised, so any frame counted now comes from the
  // close.
  int Before = Frames;
  E->RunLoopStep(); // the close, taken by GetMessage
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(Frames, Before + 1);
  EXPECT_EQ(Video.Render.Presents, 0) << "that frame is not presented";
}

TEST_F(SceneTest, ChangeDisplayMode) {
  Make(true, 800, 600, 16);
  ASSERT_EQ(E->Initialize(), S_OK);
  // An unlisted mode is refused before the device is touched, so Ready stays true. The failed
  // reset at the end of the test does clear it.
  EXPECT_EQ(E->ChangeDisplayMode(999, 999, 16, true), E_FAIL);
  EXPECT_TRUE(E->Ready);
  ASSERT_EQ(E->ChangeDisplayMode(1024, 768, 32, true), S_OK);
  EXPECT_EQ(E->PresentParams.BackBufferWidth, 1024u);
  EXPECT_EQ(E->PresentParams.BackBufferFormat, D3DFMT_X8R8G8B8);
  ASSERT_EQ(E->ChangeDisplayMode(640, 480, 32, false), S_OK);
  EXPECT_TRUE(E->Windowed);
  EXPECT_FALSE(Video.FullScreen);
  EXPECT_EQ(Video.WindowWidth, 640);
  EXPECT_EQ(E->PresentParams.BackBufferWidth, 640u);
  E->Device->FailReset = true;
  EXPECT_NE(E->ChangeDisplayMode(800, 600, 32, false), S_OK);
  EXPECT_FALSE(E->Ready);
}

TEST_F(SceneTest, MouseMessagesCarryPositionAndShift) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  // The low word of the last argument is X and the high word is Y. The pressed button is itself
  // part of the expected shift set.
  SendMessageA(E->Wnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, MAKELPARAM(123, 456));
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(LastX, 123);
  EXPECT_EQ(LastY, 456);
  EXPECT_EQ(LastShift, ssShift | ssCtrl | ssRight);
  // Key messages without key callbacks change nothing.
  EXPECT_EQ(SendMessageA(E->Wnd, WM_KEYDOWN, VK_SPACE, 0), 0);
}

TEST_F(SceneTest, FrameTimeSmoothing) {
  Make(false);
  // The clock moves between construction and Initialize, so the first frame sees 0.1 s, and a
  // tenth of that is 0.01.
  Clock.Advance(100);
  ASSERT_EQ(E->Initialize(), S_OK);
  // The first frame's time is a tenth of the time since the engine began.
  E->AdvanceFrame();
  EXPECT_NEAR(E->FrameTime, 0.01f, 1e-6);
  E->FrameTime = 0;
  E->TotalTime = 0;
  // Each step keeps nine tenths of the old value and adds a tenth of the 0.05 s passed: 0.9 x
  // 0.005 + 0.005 = 0.0095, then 0.9 x 0.0095 + 0.005 = 0.01355. TotalTime sums these smoothed
  // values, not the real time.
  const float Expected[] = {0.005f, 0.0095f, 0.01355f};
  for (float X : Expected) {
    Clock.Advance(50);
    E->AdvanceFrame();
    EXPECT_NEAR(E->FrameTime, X, 1e-6);
  }
  EXPECT_NEAR(E->TotalTime, 0.005f + 0.0095f + 0.01355f, 1e-6);
  // Frames per second: 0 during the first second.
  E->FrameTime = 0.25f;
  EXPECT_EQ(E->CountFPS(), 0);
  EXPECT_EQ(E->CountFPS(), 0);
  EXPECT_EQ(E->CountFPS(), 0);
  EXPECT_EQ(E->CountFPS(), 4);
  EXPECT_EQ(E->CountFPS(), 4);
}

TEST_F(SceneTest, FadeLevelColoursAndClamp) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  // Levels from 0 up give white with the level as alpha, so 100 becomes 0x64. Negative levels give
  // black with alpha one below the magnitude: -18 becomes 17, or 0x11, and -255 becomes 0xFE.
  // Levels are clamped to 255 either way first.
  struct Case {
    int32_t Level, Stored;
    D3DCOLOR Color;
  } Cases[] = {{0, 0, 0x00FFFFFF},     {100, 100, 0x64FFFFFF}, {-18, -18, 0x11000000}, {-180, -180, 0xB3000000},
               {300, 255, 0xFFFFFFFF}, {-400, -255, 0xFE000000}};
  for (const Case &C : Cases) {
    E->SetFadeLevel(C.Level);
    EXPECT_EQ(E->FadeLevel, C.Stored) << C.Level;
    for (const TScreenVertex &V : E->FadeQuad) EXPECT_EQ(V.Color, C.Color) << C.Level;
  }
  // The quad covers the back buffer, a strip of two triangles.
  EXPECT_EQ(E->FadeQuad[0].Y, 600.0f);
  EXPECT_EQ(E->FadeQuad[3].X, 800.0f);
  EXPECT_EQ(E->FadeQuad[1].Rhw, 0.5f);
  // Without a ready buffer nothing changes, not even the level.
  E->SuspendDevice();
  E->SetFadeLevel(50);
  // -255 is what the last case above left behind.
  EXPECT_EQ(E->FadeLevel, -255);
  // The level survives a reset.
  E->PrepareDevice();
  for (const TScreenVertex &V : E->FadeQuad) EXPECT_EQ(V.Color, 0xFE000000u);
}

TEST_F(SceneTest, PrepareDeviceStates) {
  Make(false);
  ASSERT_EQ(E->Initialize(), S_OK);
  const platform::DrawState &S = E->Device->State();
  EXPECT_EQ(S.RenderState[D3DRS_DITHERENABLE], 1u);
  EXPECT_EQ(S.RenderState[D3DRS_AMBIENT], 0xFF000000u);
  EXPECT_EQ(S.RenderState[D3DRS_CULLMODE], DWORD(D3DCULL_CCW));
  EXPECT_EQ(S.StageState[0][D3DTSS_COLOROP], DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(S.StageState[0][D3DTSS_COLORARG2], DWORD(D3DTA_DIFFUSE));
  // Texturing is off at stage 3, yet filters are set up to stage 7, the last of the eight stages
  // in Direct3D 8.
  EXPECT_EQ(S.StageState[3][D3DTSS_ALPHAOP], DWORD(D3DTOP_DISABLE));
  EXPECT_EQ(S.StageState[7][D3DTSS_MIPFILTER], DWORD(D3DTEXF_LINEAR));
}

} // namespace
