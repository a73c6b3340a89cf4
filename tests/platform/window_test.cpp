/*
 * Drives the window, message, input and timer calls through a null video back end and a scripted
 * clock. Tests push platform events into Video, and Drain takes the resulting messages off the
 * queue and dispatches them to Proc, which records them in Seen. Time moves only through the
 * scripted clock, so timer results are exact. The fixture installs the back end and clock before
 * creating the window and removes them after the reset.
 */
#include <gtest/gtest.h>
#include <vector>
#include "platform/input.h"
#include "platform/null/null_video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

std::vector<MSG> Seen;
LRESULT Proc(HWND W, UINT M, WPARAM Wp, LPARAM Lp) {
  MSG Msg;
  Msg.hwnd = W;
  Msg.message = M;
  Msg.wParam = Wp;
  Msg.lParam = Lp;
  Seen.push_back(Msg);
  // Passing every message on matters: the default procedure is what destroys the window on
  // WM_CLOSE.
  return DefWindowProcA(W, M, Wp, Lp);
}

int TimerCalls = 0;
void TimerProc(HWND, UINT, uintptr_t, DWORD) { ++TimerCalls; }

class WindowTest : public ::testing::Test {
protected:
  // Seen is emptied before the window is created, so that its first entry is a message of this
  // window's creation.
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(&Video);
    platform::SetClock(&Clock);
    Seen.clear();
    TimerCalls = 0;
    WNDCLASSA C;
    C.lpfnWndProc = Proc;
    C.lpszClassName = "T";
    ASSERT_TRUE(RegisterClassA(&C));
    Wnd = CreateWindowA("T", "Caption", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 10, 20, 646, 509, nullptr, nullptr,
                        nullptr, nullptr);
    ASSERT_NE(Wnd, nullptr);
  }
  // The reset runs while the back end and clock are still installed. Both pointers are then
  // dropped before the fixture's members, which they point to, are destroyed.
  void TearDown() override {
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
    platform::SetClock(nullptr);
  }
  // Pumps until the queue is empty and returns the message numbers in the order they were removed.
  // Messages sent directly to the procedure, such as WM_CREATE, show up only in Seen.
  std::vector<UINT> Drain() {
    std::vector<UINT> Out;
    MSG M;
    while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
      Out.push_back(M.message);
      DispatchMessageA(&M);
    }
    return Out;
  }
  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  HWND Wnd = nullptr;
};

TEST_F(WindowTest, CreateSendsCreateAndKeepsTheClientSize) {
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.front().message, WM_CREATE);
  RECT C, W;
  GetClientRect(Wnd, &C);
  GetWindowRect(Wnd, &W);
  // Growing the client area by the same styles must give back the outer size the window reports.
  RECT Adjusted{0, 0, C.right, C.bottom};
  AdjustWindowRect(&Adjusted, WS_CAPTION | WS_SYSMENU, FALSE);
  EXPECT_EQ(Adjusted.right - Adjusted.left, W.right - W.left);
  EXPECT_EQ(Adjusted.bottom - Adjusted.top, W.bottom - W.top);
  EXPECT_EQ(Video.Caption, "Caption");
}

TEST_F(WindowTest, EventsBecomeMessages) {
  using PE = platform::PlatformEvent;
  PE E;
  E.Type = PE::MouseMove;
  E.X = 300;
  E.Y = 200;
  Video.Push(E);
  E.Type = PE::ButtonDown;
  // Button 1 is the right button, hence WM_RBUTTONDOWN below. E is reused, so fields set here stay
  // set in later events.
  E.Button = 1;
  Video.Push(E);
  E.Type = PE::KeyDown;
  E.Dik = 0x39;
  E.Vk = VK_SPACE;
  Video.Push(E);
  E.Repeat = true;
  Video.Push(E);
  E.Type = PE::FocusLost;
  Video.Push(E);
  E.Type = PE::Close;
  Video.Push(E);
  std::vector<UINT> Got = Drain();
  std::vector<UINT> Want{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_ACTIVATEAPP, WM_CLOSE};
  EXPECT_EQ(Got, Want);
  // The close reached the default procedure, which destroyed the window.
  EXPECT_FALSE(IsWindow(Wnd));
  // Focus loss cleared the held keys and buttons.
  EXPECT_EQ(platform::Input().Keys[0x39], 0);
  // The key and button were never released by an event of their own, so only the focus loss can
  // have cleared them.
  EXPECT_EQ(platform::Input().Buttons[1], 0);
}

TEST_F(WindowTest, HeldKeysIgnoreRepeats) {
  using PE = platform::PlatformEvent;
  PE E;
  E.Type = PE::KeyDown;
  E.Dik = 0x1C;
  Video.Push(E);
  // Input state is read only after a drain, once the pushed event has been taken in.
  Drain();
  EXPECT_EQ(platform::Input().Keys[0x1C], 0x80);
  E.Type = PE::KeyUp;
  Video.Push(E);
  E.Type = PE::KeyDown;
  E.Repeat = true; // a late repeat does not press the key again
  Video.Push(E);
  Drain();
  EXPECT_EQ(platform::Input().Keys[0x1C], 0);
}

TEST_F(WindowTest, PointerMovesAddUpForTheMouseDevice) {
  using PE = platform::PlatformEvent;
  PE E;
  E.Type = PE::MouseMove;
  for (auto P : {std::pair<int, int>{100, 100}, {110, 95}, {130, 90}}) {
    E.X = P.first;
    E.Y = P.second;
    Video.Push(E);
  }
  Drain();
  // The first position only sets the starting point. The steps 10 and 20 across give 30, and -5
  // twice gives -10.
  EXPECT_EQ(platform::Input().MoveX, 30);
  EXPECT_EQ(platform::Input().MoveY, -10);
}

TEST_F(WindowTest, AltF4BecomesClose) {
  using PE = platform::PlatformEvent;
  PE E;
  E.Type = PE::KeyDown;
  E.Vk = VK_F4;
  E.Dik = 0x3E;
  E.Alt = true;
  Video.Push(E);
  Drain();
  bool Closed = false;
  for (const MSG &M : Seen) Closed |= M.message == WM_CLOSE;
  EXPECT_TRUE(Closed);
}

// The period is 200 ms: nothing at 199, one call at 200. Drain's dispatch is what runs TimerProc.
TEST_F(WindowTest, TimersFireWhenDueAndCoalesce) {
  SetTimer(Wnd, 7, 200, TimerProc);
  Drain();
  EXPECT_EQ(TimerCalls, 0);
  Clock.Advance(199);
  Drain();
  EXPECT_EQ(TimerCalls, 0);
  Clock.Advance(1);
  Drain();
  EXPECT_EQ(TimerCalls, 1);
  Clock.Advance(1000); // five periods late: one message
  Drain();
  EXPECT_EQ(TimerCalls, 2);
  KillTimer(Wnd, 7);
  Clock.Advance(1000);
  Drain();
  EXPECT_EQ(TimerCalls, 2);
}

TEST_F(WindowTest, GetMessageWaitsForTheTimer) {
  SetTimer(Wnd, 1, 200, TimerProc);
  MSG M;
  // Nothing here advances the clock, so the wait itself must move it to the due time, 200 ms or
  // 200000 microseconds.
  ASSERT_GT(GetMessageA(&M, nullptr, 0, 0), 0);
  EXPECT_EQ(M.message, WM_TIMER);
  EXPECT_GE(Clock.Micros, 200000u);
  PostQuitMessage(3);
  // GetMessageA returns 0 for WM_QUIT, which ends a usual message loop, and wParam carries the
  // exit code.
  EXPECT_EQ(GetMessageA(&M, nullptr, 0, 0), 0);
  EXPECT_EQ(M.message, WM_QUIT);
  EXPECT_EQ(M.wParam, 3u);
}

TEST(Clock, TicksStartFarFromZero) {
  platform::ScriptedClock C;
  platform::SetClock(&C);
  EXPECT_GE(GetTickCount(), 10000000u);
  DWORD T0 = GetTickCount();
  Sleep(250);
  EXPECT_EQ(GetTickCount() - T0, 250u);
  int64_t F = 0, Q0 = 0, Q1 = 0;
  QueryPerformanceFrequency(&F);
  QueryPerformanceCounter(&Q0);
  C.AdvanceMicros(1500);
  QueryPerformanceCounter(&Q1);
  // 1500 microseconds is 0.0015 s. Dividing small whole counts rounds to the same double as the
  // literal, so no tolerance is needed.
  EXPECT_EQ(double(Q1 - Q0) / double(F), 0.0015);
  platform::SetClock(nullptr);
}

} // namespace

namespace {

TEST(MessageBox, LineBreaksReachTheBoxAsLineFeeds) {
  platform::NullVideo Video;
  platform::SetVideoBackend(&Video);
  testing::internal::CaptureStderr();
  // A lone carriage return and a CR LF pair each become one line feed.
  MessageBoxA(nullptr, "Error initiating Direct3D.\rPlease check\r\nProgram terminates...", "Error",
              MB_OK | MB_ICONERROR);
  std::string Err = testing::internal::GetCapturedStderr();
  // Video is local, so the back end is removed before an ASSERT can leave the test early.
  platform::SetVideoBackend(nullptr);
  ASSERT_EQ(Video.MessageBoxes.size(), 1u);
  EXPECT_EQ(Video.MessageBoxes[0], "Error: Error initiating Direct3D.\nPlease check\nProgram terminates...");
  EXPECT_EQ(Err, "Error: Error initiating Direct3D.\nPlease check\nProgram terminates...\n");
}

} // namespace
