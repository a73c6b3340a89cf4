// The SDL back end's window events as the program receives them: real SDL
// events pushed into SDL's queue become window messages (close, quit,
// focus, minimise and restore), one close request for one close action,
// mouse positions mapped through the letterbox into back-buffer pixels,
// and the frame pacer where the driver cannot wait for the display.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/frame_pacer.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"

namespace {

LRESULT Proc(HWND W, UINT M, WPARAM Wp, LPARAM Lp) { return DefWindowProcA(W, M, Wp, Lp); }

class SdlEvents : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    if (!Video.Init()) GTEST_SKIP() << "no SDL video driver: " << platform::SdlVideo::LastError();
    platform::SetVideoBackend(&Video);
    WNDCLASSA C;
    C.lpfnWndProc = Proc;
    C.lpszClassName = "SdlEvents";
    ASSERT_TRUE(RegisterClassA(&C));
    Wnd = CreateWindowA("SdlEvents", "events", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                        nullptr);
    ASSERT_NE(Wnd, nullptr);
    ASSERT_NE(Video.NativeWindow(), nullptr);
    Drain();
  }
  void TearDown() override {
    if (Wnd) DestroyWindow(Wnd);
    platform::ResetWindowSystem();
    platform::SetVideoBackend(nullptr);
  }
  void PushWindowEvent(Uint8 Kind) {
    SDL_Event E;
    SDL_zero(E);
    E.type = SDL_WINDOWEVENT;
    E.window.event = Kind;
    E.window.windowID = SDL_GetWindowID(Video.NativeWindow());
    ASSERT_EQ(SDL_PushEvent(&E), 1);
  }
  void PushQuit() {
    SDL_Event E;
    SDL_zero(E);
    E.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&E), 1);
  }
  void PushMotion(int X, int Y) {
    SDL_Event E;
    SDL_zero(E);
    E.type = SDL_MOUSEMOTION;
    E.motion.windowID = SDL_GetWindowID(Video.NativeWindow());
    E.motion.x = X;
    E.motion.y = Y;
    ASSERT_EQ(SDL_PushEvent(&E), 1);
  }
  // Every message the window layer makes of what is queued.
  std::vector<MSG> Drain() {
    std::vector<MSG> Out;
    MSG M;
    while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE))
      if (M.message != WM_TIMER) Out.push_back(M);
    return Out;
  }
  static int Count(const std::vector<MSG> &Ms, UINT Message) {
    int N = 0;
    for (const MSG &M : Ms) N += M.message == Message;
    return N;
  }
  platform::SdlVideo Video;
  HWND Wnd = nullptr;
};

TEST_F(SdlEvents, WindowEventsBecomeTheirMessages) {
  struct Case {
    const char *What;
    Uint8 Event; // 0: SDL_QUIT
    UINT Message;
    WPARAM W;
  } Cases[] = {
      {"close box", SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
      {"quit (a signal)", 0, WM_CLOSE, 0},
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
      {"focus regained", SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
      {"restored", SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    if (C.Event)
      PushWindowEvent(C.Event);
    else
      PushQuit();
    std::vector<MSG> Ms = Drain();
    ASSERT_EQ(Ms.size(), 1u);
    EXPECT_EQ(Ms[0].message, C.Message);
    EXPECT_EQ(Ms[0].wParam, C.W);
    EXPECT_EQ(Ms[0].hwnd, Wnd);
  }
}

// A click on the close box: SDL reports the window's close (and, as SDL
// does for the last window unless told otherwise, a quit): the program gets
// one close request. A close that arrives while the first is still queued
// adds none; once the program has taken it, a new close is a new request.
TEST_F(SdlEvents, OneCloseActionIsOneRequest) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushQuit();
  EXPECT_EQ(Count(Drain(), WM_CLOSE), 1);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(Count(Drain(), WM_CLOSE), 1);
  PushQuit();
  EXPECT_EQ(Count(Drain(), WM_CLOSE), 1);
  // Other messages between them stay.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushQuit();
  std::vector<MSG> Ms = Drain();
  EXPECT_EQ(Count(Ms, WM_CLOSE), 1);
  EXPECT_EQ(Count(Ms, WM_ACTIVATEAPP), 1);
}

// In full screen the back buffer is scaled into the desktop-size window
// with its aspect kept; pointer positions come back in back-buffer pixels,
// the bars clamped to the picture's edge.
TEST_F(SdlEvents, MouseInFullScreenMapsThroughTheLetterbox) {
  Video.SetWindowGeometry(0, 0, 800, 600, true);
  int Ww = 0, Wh = 0;
  SDL_GetWindowSize(Video.NativeWindow(), &Ww, &Wh);
  ASSERT_GT(Ww, 0);
  Drain(); // what the change of geometry reported
  // A back buffer twice as wide as the window's aspect: bars above and
  // below; then one half as wide: bars left and right.
  for (int Wide : {1, 0}) {
    SCOPED_TRACE(Wide ? "bars above and below" : "bars at the sides");
    const UINT Bw = Wide ? UINT(Ww) : UINT(Ww / 4), Bh = Wide ? UINT(Wh / 2) : UINT(Wh);
    ASSERT_TRUE(Video.Renderer()->ResetTarget(Bw, Bh, 0, false));
    int X, Y, W, H;
    platform::GlRenderer::Letterbox(Ww, Wh, Bw, Bh, X, Y, W, H);
    if (Wide) {
      EXPECT_EQ(X, 0);
      EXPECT_NEAR(Y, Wh / 4, 1);
    } else {
      EXPECT_NEAR(X, Ww * 3 / 8, 1);
      EXPECT_EQ(Y, 0);
    }
    struct Point {
      int Wx, Wy, Bx, By;
    } Points[] = {
        {X, Y, 0, 0},                                           // the picture's corner
        {X + W - 1, Y + H - 1, int(Bw) - 1, int(Bh) - 1},        // the opposite one
        {X + W / 2, Y + H / 2, int(Bw) / 2, int(Bh) / 2},        // the centre
        {0, 0, 0, 0},                                           // on a bar: the nearest edge
        {Ww - 1, Wh - 1, int(Bw) - 1, int(Bh) - 1},
    };
    for (const Point &P : Points) {
      PushMotion(P.Wx, P.Wy);
      std::vector<MSG> Ms = Drain();
      ASSERT_EQ(Ms.size(), 1u);
      ASSERT_EQ(Ms[0].message, WM_MOUSEMOVE);
      const int Bx = int(Ms[0].lParam & 0xFFFF), By = int((Ms[0].lParam >> 16) & 0xFFFF);
      EXPECT_NEAR(Bx, P.Bx, 1) << P.Wx << "," << P.Wy;
      EXPECT_NEAR(By, P.By, 1) << P.Wx << "," << P.Wy;
    }
  }
}

// The offscreen driver cannot wait for a display: the renderer paces its
// presents itself, unless the environment turns pacing off (as the tests'
// main does).
TEST_F(SdlEvents, PacingWhereTheDriverCannotWait) {
  auto *Gl = static_cast<platform::GlRenderer *>(Video.Renderer());
  ASSERT_NE(Gl, nullptr);
  EXPECT_FALSE(Gl->Pacer().Pacing()) << "turned off for the tests";
  EXPECT_EQ(Gl->Pacer().Interval(), 0.0);
  DestroyWindow(Wnd);
  const char *Saved = std::getenv("ZK_FRAME_PACING");
  setenv("ZK_FRAME_PACING", "on", 1);
  Wnd = CreateWindowA("SdlEvents", "events", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr, nullptr,
                      nullptr);
  if (Saved)
    setenv("ZK_FRAME_PACING", Saved, 1);
  else
    unsetenv("ZK_FRAME_PACING");
  ASSERT_NE(Wnd, nullptr);
  Gl = static_cast<platform::GlRenderer *>(Video.Renderer());
  ASSERT_NE(Gl, nullptr);
  EXPECT_TRUE(Gl->Pacer().Pacing());
  EXPECT_GT(Gl->Pacer().Interval(), 0.0);
  EXPECT_LE(Gl->Pacer().Interval(), 0.05);
}

} // namespace

namespace {

// Sets environment variables for one test and puts them back after it.
class EnvScope {
public:
  void Set(const char *Name, const char *Value) {
    const char *Old = std::getenv(Name);
    Saved.push_back({Name, Old != nullptr, Old ? Old : ""});
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~EnvScope() {
    for (auto It = Saved.rbegin(); It != Saved.rend(); ++It) {
      if (It->Had)
        setenv(It->Name.c_str(), It->Value.c_str(), 1);
      else
        unsetenv(It->Name.c_str());
    }
  }

private:
  struct Entry {
    std::string Name;
    bool Had;
    std::string Value;
  };
  std::vector<Entry> Saved;
};

// Without a display and without a driver the user chose, SDL would fall
// back to a driver nobody sees: the back end refuses and says why.
TEST(SdlDisplay, NoDisplayAndNoChosenDriverIsRefusedWithAReason) {
  EnvScope Env;
  Env.Set("SDL_VIDEODRIVER", nullptr);
  Env.Set("DISPLAY", nullptr);
  Env.Set("WAYLAND_DISPLAY", nullptr);
  platform::SdlVideo Video;
  if (Video.Init()) {
    if (!Video.Headless()) GTEST_SKIP() << "a display is reachable here";
    FAIL() << "a driver without a display was accepted";
  }
  const std::string Why = platform::SdlVideo::LastError();
  EXPECT_NE(Why.find("no display could be opened"), std::string::npos) << Why;
  EXPECT_NE(Why.find("DISPLAY is not set"), std::string::npos) << Why;
  EXPECT_NE(Why.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << Why;
}

// A driver the user chose is taken as it is; a window it cannot make is
// named on standard error.
TEST(SdlDisplay, AWindowThatCannotBeMadeIsNamed) {
  EnvScope Env;
  Env.Set("SDL_VIDEODRIVER", "dummy");
  platform::SdlVideo Video;
  ASSERT_TRUE(Video.Init()) << platform::SdlVideo::LastError();
  EXPECT_TRUE(Video.Headless());
  testing::internal::CaptureStderr();
  const bool Made = Video.CreateMainWindow("x", 0, 0, 64, 64, false);
  const std::string Err = testing::internal::GetCapturedStderr();
  if (Made) GTEST_SKIP() << "this SDL makes GL windows on its dummy driver";
  EXPECT_NE(Err.find("Cannot create the window (video driver dummy)"), std::string::npos) << Err;
}

} // namespace
