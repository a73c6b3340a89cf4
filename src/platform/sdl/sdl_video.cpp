#include "platform/sdl/sdl_video.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_keymap.h"

namespace platform {

namespace {
// The back end that holds SDL's video, released before SDL ends.
SdlVideo *Live = nullptr;
std::string Display;
} // namespace

SdlVideo::SdlVideo() = default;

// An empty hint or variable counts as no choice. Init relies on this to tell a deliberate headless
// run from SDL's own fallback.
bool SdlVideo::DriverChosenByUser() {
  const char *Hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char *Env = std::getenv("SDL_VIDEODRIVER");
  return (Hint && *Hint) || (Env && *Env);
}

std::string SdlVideo::LastError() { return SDL_GetError(); }

const char *SdlVideo::DriverName() {
  const char *D = SDL_GetCurrentVideoDriver();
  return D ? D : "none";
}
void SdlVideo::ShutdownAll() {
  if (DisplayIsLost()) return;
  if (Live) Live->DestroyMainWindow();
  SDL_Quit();
}

SdlVideo::~SdlVideo() {
  if (Live == this) Live = nullptr;
  if (DisplayIsLost()) return;
  DestroyMainWindow();
  if (Initialised && SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const std::string &SdlVideo::DisplayName() { return Display; }

int SdlVideo::DisplayConnectionBroke(_XDisplay *) { DisplayConnectionLost(Display); }

void SdlVideo::WatchDisplayConnection() {
  const char *Driver = SDL_GetCurrentVideoDriver();
  const bool X11 = Driver && std::strcmp(Driver, "x11") == 0;
  const char *D = X11 ? std::getenv("DISPLAY") : Driver;
  Display = D ? D : "";
  if (!X11) return;
  // Xlib's own answer to a broken connection is exit(), which runs the
  // static destructors against the dead display. SDL loaded Xlib already;
  // the library stays loaded for the whole run.
  void *Xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!Xlib) return;
  using Handler = int (*)(_XDisplay *);
  using SetHandler = Handler (*)(Handler);
  if (auto Set = reinterpret_cast<SetHandler>(dlsym(Xlib, "XSetIOErrorHandler")))
    Set(&SdlVideo::DisplayConnectionBroke);
  dlclose(Xlib);
}

bool SdlVideo::Init() {
  if (Initialised) return true;
  // The program takes SIGINT and SIGTERM itself (platform/signals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The close box is a window event only.
#ifdef SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#endif
  GlRenderer::ChooseRasterizerThreads();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char *Driver = SDL_GetCurrentVideoDriver();
  HeadlessDriver = Driver && (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0);
  if (HeadlessDriver && !DriverChosenByUser()) {
    // SDL fell back to a driver without a display: the program would run
    // where nobody sees it and never end. Only a user's choice allows that.
    std::string Why = std::string("no display could be opened (") + (std::getenv("DISPLAY") ? "DISPLAY=" : "") +
                      (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "DISPLAY is not set") +
                      "), so no window would be visible; set SDL_VIDEODRIVER=offscreen or ZK_VIDEO=null to run "
                      "without one";
    // The program cannot go on: SDL ends whole (its session bus too).
    SDL_Quit();
    HeadlessDriver = false;
    SDL_SetError("%s", Why.c_str());
    return false;
  }
  Initialised = true;
  Live = this;
  WatchDisplayConnection();
  return true;
}

// The 1024 x 768 x 32 values stand whenever SDL is not started, the query fails or it reports an
// empty size, so callers get a usable mode in every case.
void SdlVideo::DesktopSize(int &Width, int &Height, int &Bpp) {
  Width = 1024;
  Height = 768;
  Bpp = 32;
  SDL_DisplayMode M;
  if (Initialised && SDL_GetDesktopDisplayMode(0, &M) == 0 && M.w > 0 && M.h > 0) {
    Width = M.w;
    Height = M.h;
    int B = int(SDL_BITSPERPIXEL(M.format));
    // Depth is reduced to the two kinds DescribeAdapters knows. A format with 24 used bits, such
    // as XRGB8888, counts as 32, and so does an unknown format (0); RGB565 gives 16.
    Bpp = B >= 24 || B == 0 ? 32 : 16;
  }
}

// Reports one adapter. The mode list and caps are the fixed standard ones, and only the desktop's
// size and depth come from the real display; the refresh rate is given as 60 to agree with the
// listed modes. Fields not set here keep the defaults of AdapterDescription.
std::vector<AdapterDescription> SdlVideo::DescribeAdapters() {
  AdapterDescription A;
  int W, H, Bpp;
  DesktopSize(W, H, Bpp);
  A.DesktopMode.Width = UINT(W);
  A.DesktopMode.Height = UINT(H);
  A.DesktopMode.RefreshRate = 60;
  A.DesktopMode.Format = Bpp == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  A.Modes = StandardDisplayModes();
  A.Caps = StandardCaps();
  return {A};
}

bool SdlVideo::CreateMainWindow(const std::string &Caption, int X, int Y, int Width, int Height, bool Visible) {
  if (!Init() || Window) return Window != nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth and stencil let a frame of the window's size be drawn straight
  // into the window; without them the offscreen target is always used.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 Flags = SDL_WINDOW_OPENGL | (Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  Window = SDL_CreateWindow(Caption.c_str(), X, Y, Width > 0 ? Width : 1, Height > 0 ? Height : 1, Flags);
  if (!Window) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Window = SDL_CreateWindow(Caption.c_str(), X, Y, Width > 0 ? Width : 1, Height > 0 ? Height : 1, Flags);
  }
  if (!Window) {
    std::fprintf(stderr, "Cannot create the window (video driver %s): %s\n", DriverName(), SDL_GetError());
    return false;
  }
  Context = SDL_GL_CreateContext(Window);
  if (!Context) {
    std::fprintf(stderr, "Cannot create an OpenGL 2.1 context (video driver %s): %s\n", DriverName(),
                 SDL_GetError());
    SDL_DestroyWindow(Window);
    Window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(Window, Context);
  // Presents wait for the display's refresh (the default presentation
  // interval); where the driver cannot wait, the renderer's pacer does.
  const bool SwapWaits = SDL_GL_SetSwapInterval(1) == 0 && !HeadlessDriver;
  Gl.reset(new GlRenderer(Window));
  // Without a display nobody sees the window: its frames are there to be
  // read back.
  Gl->KeepFramesForReadBack(HeadlessDriver);
  SDL_DisplayMode Mode;
  int Refresh = 60;
  if (SDL_GetWindowDisplayMode(Window, &Mode) == 0 && Mode.refresh_rate >= 20 && Mode.refresh_rate <= 1000)
    Refresh = Mode.refresh_rate;
  Gl->Pacer().Configure(FramePacer::EnabledByEnvironment() ? 1.0 / Refresh : 0.0, SwapWaits);
  return true;
}

// The renderer's GL objects go while its context is current; the context
// is released and deleted before its window, and both before SDL closes
// the display (a display closed under a live context can wait for the
// driver's render threads for ever).
void SdlVideo::DestroyMainWindow() {
  Gl.reset();
  if (Context) {
    SDL_GL_MakeCurrent(Window, nullptr);
    SDL_GL_DeleteContext(Context);
  }
  Context = nullptr;
  if (Window) SDL_DestroyWindow(Window);
  Window = nullptr;
}

void SdlVideo::SetWindowGeometry(int X, int Y, int Width, int Height, bool FullScreen) {
  if (!Window) return;
  if (FullScreen) {
    // A borderless window of the desktop's size; without a window manager
    // the full-screen request alone may leave the old size.
    int Dw, Dh, Bpp;
    DesktopSize(Dw, Dh, Bpp);
    SDL_SetWindowPosition(Window, 0, 0);
    SDL_SetWindowSize(Window, Dw, Dh);
    SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Full screen has to be left first, so that the size and position that follow apply to the
    // ordinary window.
    SDL_SetWindowFullscreen(Window, 0);
    SDL_SetWindowSize(Window, Width > 0 ? Width : 1, Height > 0 ? Height : 1);
    SDL_SetWindowPosition(Window, X, Y);
  }
  // Also reveals a window that was created hidden.
  SDL_ShowWindow(Window);
}

void SdlVideo::SetCaption(const std::string &Caption) {
  if (Window) SDL_SetWindowTitle(Window, Caption.c_str());
}

void SdlVideo::ShowSystemCursor(bool Show) {
  if (Initialised) SDL_ShowCursor(Show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlVideo::ShowMessageBox(const std::string &Caption, const std::string &Text, bool Error) {
  // A headless driver has nobody to press the button, so the box is skipped. Window may be null
  // here; SDL then shows the box without a parent.
  if (!Init() || HeadlessDriver) return;
  SDL_ShowSimpleMessageBox(Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, Caption.c_str(), Text.c_str(),
                           Window);
}

IRenderBackend *SdlVideo::Renderer() { return Gl.get(); }

// Undoes the letterboxing of the presented picture. Without a window, a renderer or a target size
// the coordinates are passed through unchanged.
void SdlVideo::WindowToBackBuffer(int Wx, int Wy, int &Bx, int &By) {
  Bx = Wx;
  By = Wy;
  if (!Window || !Gl || Gl->TargetWidth() == 0 || Gl->TargetHeight() == 0) return;
  int Ww, Wh;
  SDL_GetWindowSize(Window, &Ww, &Wh);
  int X, Y, W, H;
  GlRenderer::Letterbox(Ww, Wh, Gl->TargetWidth(), Gl->TargetHeight(), X, Y, W, H);
  if (W <= 0 || H <= 0) return;
  // Take off the bar, then scale. With X = 0, W = 1024 and a target 640 wide, Wx = 512 gives 512 *
  // 640 / 1024 = 320. The product is formed in 64 bits so it cannot overflow.
  Bx = int((int64_t(Wx - X) * int64_t(Gl->TargetWidth())) / W);
  By = int((int64_t(Wy - Y) * int64_t(Gl->TargetHeight())) / H);
  // Points on the black bars are pulled to the nearest edge pixel: in the same example Wx = 1024
  // gives 640, which becomes 639.
  if (Bx < 0) Bx = 0;
  if (By < 0) By = 0;
  if (Bx >= int(Gl->TargetWidth())) Bx = int(Gl->TargetWidth()) - 1;
  if (By >= int(Gl->TargetHeight())) By = int(Gl->TargetHeight()) - 1;
}

bool SdlVideo::Translate(const void *Raw, PlatformEvent &E) {
  const SDL_Event &S = *static_cast<const SDL_Event *>(Raw);
  // Start from a blank event so nothing from the caller's previous one remains. The modifier state
  // is then filled in for every kind of event, not just keys.
  E = PlatformEvent();
  SDL_Keymod Mod = SDL_GetModState();
  E.Shift = (Mod & KMOD_SHIFT) != 0;
  E.Ctrl = (Mod & KMOD_CTRL) != 0;
  E.Alt = (Mod & KMOD_ALT) != 0;
  switch (S.type) {
  case SDL_QUIT: E.Type = PlatformEvent::Quit; return true;
  case SDL_WINDOWEVENT:
    switch (S.window.event) {
    case SDL_WINDOWEVENT_CLOSE: E.Type = PlatformEvent::Close; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: E.Type = PlatformEvent::FocusGained; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: E.Type = PlatformEvent::FocusLost; return true;
    case SDL_WINDOWEVENT_MINIMIZED: E.Type = PlatformEvent::Minimized; return true;
    case SDL_WINDOWEVENT_RESTORED: E.Type = PlatformEvent::Restored; return true;
    case SDL_WINDOWEVENT_EXPOSED: E.Type = PlatformEvent::Exposed; return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // In full screen the size and position are the desktop's, not ones chosen for the window, so
      // neither change is reported.
      if (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) return false;
      E.Type = PlatformEvent::Resized;
      E.W = S.window.data1;
      E.H = S.window.data2;
      return true;
    case SDL_WINDOWEVENT_MOVED:
      if (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) return false;
      E.Type = PlatformEvent::Moved;
      E.X = S.window.data1;
      E.Y = S.window.data2;
      return true;
    default: return false;
    }
  case SDL_MOUSEMOTION:
    E.Type = PlatformEvent::MouseMove;
    WindowToBackBuffer(S.motion.x, S.motion.y, E.X, E.Y);
    return true;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    // Indexed by SDL's button number, where 1 is left, 2 middle and 3 right; the result uses 0
    // left, 1 right, 2 middle, then 3 and 4 for the extra buttons. Index 0 and numbers above 5 are
    // dropped.
    static const int Map[6] = {-1, 0, 2, 1, 3, 4};
    int B = S.button.button < 6 ? Map[S.button.button] : -1;
    if (B < 0) return false;
    E.Type = S.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::ButtonDown : PlatformEvent::ButtonUp;
    E.Button = B;
    WindowToBackBuffer(S.button.x, S.button.y, E.X, E.Y);
    return true;
  }
  case SDL_MOUSEWHEEL: {
    int Dy = S.wheel.y;
    // A flipped wheel reports reversed signs, so they are turned back before scaling: two notches
    // down give -2 * 120 = -240.
    if (S.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) Dy = -Dy;
    if (Dy == 0) return false;
    E.Type = PlatformEvent::Wheel;
    E.Delta = Dy * 120;
    return true;
  }
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    // Keys are looked up by scancode, the physical position, so the keyboard layout does not
    // matter. A key is dropped only when it has neither code.
    KeyCodes K = KeyCodesFromScancode(S.key.keysym.scancode);
    if (!K.Dik && !K.Vk) return false;
    E.Type = S.type == SDL_KEYDOWN ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
    E.Dik = K.Dik;
    E.Vk = K.Vk;
    E.Repeat = S.key.repeat != 0;
    return true;
  }
  default: return false;
  }
}

bool SdlVideo::PollEvent(PlatformEvent &E) {
  if (!Initialised) return false;
  SDL_Event S;
  // Events that Translate drops are skipped here, so false means the queue is empty, not that one
  // event was of no interest.
  while (SDL_PollEvent(&S))
    if (Translate(&S, E)) return true;
  return false;
}

bool SdlVideo::WaitEvent(PlatformEvent &E, uint32_t TimeoutMs) {
  if (!Initialised) {
    // Sleeping keeps a caller's wait loop from spinning at full speed before video is up.
    SDL_Delay(TimeoutMs);
    return false;
  }
  SDL_Event S;
  // A zero timeout is raised to 1 ms. If the awaited event is one Translate drops, the queue is
  // checked once more without waiting, so false may come back before the timeout has passed.
  if (SDL_WaitEventTimeout(&S, int(TimeoutMs ? TimeoutMs : 1)) && Translate(&S, E)) return true;
  return PollEvent(E);
}

} // namespace platform
