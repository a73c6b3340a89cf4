// The real back end: an SDL2 window with an OpenGL 2.1 compatibility
// context. The device renders into an offscreen framebuffer of back-buffer
// size; presenting scales it into the window with its aspect kept.
#pragma once
#include <memory>
#include <string>
#include "platform/video.h"

struct SDL_Window;
struct _XDisplay;

namespace platform {

class GlRenderer;

class SdlVideo : public IVideoBackend {
public:
  SdlVideo();
  ~SdlVideo() override;
  // Initialises SDL's video; false when no video driver works, and when
  // SDL could only fall back to a driver without a display (offscreen,
  // dummy) that the user did not choose (SDL_VIDEODRIVER): LastError then
  // says why.
  bool Init();
  static bool DriverChosenByUser();
  const char *Name() const override { return "sdl"; }
  bool CreateMainWindow(const std::string &Caption, int X, int Y, int Width, int Height, bool Visible) override;
  void DestroyMainWindow() override;
  bool HasWindow() const override { return Window != nullptr; }
  void SetWindowGeometry(int X, int Y, int Width, int Height, bool FullScreen) override;
  void SetCaption(const std::string &Caption) override;
  void ShowSystemCursor(bool Show) override;
  bool PollEvent(PlatformEvent &E) override;
  bool WaitEvent(PlatformEvent &E, uint32_t TimeoutMs) override;
  void DesktopSize(int &Width, int &Height, int &Bpp) override;
  void ShowMessageBox(const std::string &Caption, const std::string &Text, bool Error) override;
  std::vector<AdapterDescription> DescribeAdapters() override;
  IRenderBackend *Renderer() override;

  SDL_Window *NativeWindow() const { return Window; }
  // SDL's last error text.
  static std::string LastError();
  // Ends every SDL subsystem (audio threads included) before the process
  // exits: first the renderer, the GL context and the window of the back
  // end in use, then SDL, so that closing the display waits for nothing.
  // Without the display (it was lost) it does nothing.
  static void ShutdownAll();
  // What Xlib calls when the connection to the X server breaks: the
  // program's display-lost handling, which ends the process.
  static int DisplayConnectionBroke(_XDisplay *Display);
  // The display the back end runs on (DISPLAY for X11, else the driver's
  // name), or empty.
  static const std::string &DisplayName();
  // True for drivers without a display (offscreen, dummy).
  bool Headless() const { return HeadlessDriver; }

private:
  bool Translate(const void *SdlEvent, PlatformEvent &E);
  // On X11: Xlib's I/O error handler := DisplayConnectionBroke.
  static void WatchDisplayConnection();
  static const char *DriverName();
  void WindowToBackBuffer(int Wx, int Wy, int &Bx, int &By);

  SDL_Window *Window = nullptr;
  void *Context = nullptr;
  std::unique_ptr<GlRenderer> Gl;
  bool HeadlessDriver = false;
  bool Initialised = false;
};

} // namespace platform
