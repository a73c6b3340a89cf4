// The video back end: one main window, its events, the desktop, message
// boxes, the display hardware description and the renderer. Chosen once at
// start (sdl or null).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/d3d/d3d8types.h"

namespace platform {

class IRenderBackend;

struct PlatformEvent {
  enum Kind {
    None,
    Quit,        // the back end's quit (the session ends; or the last window closed): a close
    Close,       // the window's close box or Alt+F4 from the window manager
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Resized,     // client size changed to W x H
    Moved,
    Exposed,
    MouseMove,   // X, Y in back-buffer pixels
    ButtonDown,  // Button 0 left, 1 right, 2 middle
    ButtonUp,
    Wheel,       // Delta in units of 120 per notch
    KeyDown,     // Dik (DirectInput code), Vk (virtual key), Repeat
    KeyUp,
  } Type = None;
  int32_t X = 0, Y = 0, W = 0, H = 0;
  int32_t Button = 0;
  int32_t Delta = 0;
  uint8_t Dik = 0;
  uint16_t Vk = 0;
  bool Repeat = false;
  bool Shift = false, Ctrl = false, Alt = false;
};

// What the display hardware offers, as the Direct3D object reports it.
struct AdapterDescription {
  D3DDISPLAYMODE DesktopMode{};
  std::vector<D3DDISPLAYMODE> Modes; // with refresh rates, in the system's order
  D3DCAPS8 Caps{};
  std::vector<D3DFORMAT> DepthFormats{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  std::vector<D3DFORMAT> BackBufferFormats{D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
  // Multisample types (2..16) that work in full screen and in a window.
  std::vector<int> MultiSampleFullScreen{2, 4};
  std::vector<int> MultiSampleWindowed{2, 4};
  bool HasHalDevice = true;
  bool CreateDeviceFails = false;
};

class IVideoBackend {
public:
  virtual ~IVideoBackend() = default;
  virtual const char *Name() const = 0;
  // The main window with the given client size and position; Popup means a
  // borderless full-screen window of the desktop's size.
  virtual bool CreateMainWindow(const std::string &Caption, int X, int Y, int Width, int Height, bool Visible) = 0;
  virtual void DestroyMainWindow() = 0;
  virtual bool HasWindow() const = 0;
  // Window geometry: in a window the client rectangle at (X, Y); in full
  // screen a desktop-size borderless window.
  virtual void SetWindowGeometry(int X, int Y, int Width, int Height, bool FullScreen) = 0;
  virtual void SetCaption(const std::string &Caption) = 0;
  virtual void ShowSystemCursor(bool Show) = 0;
  // Takes one event without waiting; false when none is pending.
  virtual bool PollEvent(PlatformEvent &E) = 0;
  // Waits up to TimeoutMs for an event.
  virtual bool WaitEvent(PlatformEvent &E, uint32_t TimeoutMs) = 0;
  virtual void DesktopSize(int &Width, int &Height, int &Bpp) = 0;
  virtual void ShowMessageBox(const std::string &Caption, const std::string &Text, bool Error) = 0;
  virtual std::vector<AdapterDescription> DescribeAdapters() = 0;
  virtual IRenderBackend *Renderer() = 0;
};

// Installs the back end used by the window and device layers; the caller
// keeps ownership.
void SetVideoBackend(IVideoBackend *Backend);
IVideoBackend *Video();

// The program's answer to a lost display connection (the X server ended,
// the window was killed): it may write files, but make no display call.
using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler Handler);
// Called by a back end whose display connection broke: names the display
// on standard error, runs the program's handler and ends the process with
// status 1 (when the handler does not end it itself). From then on no back
// end makes a display call.
[[noreturn]] void DisplayConnectionLost(const std::string &Display);
bool DisplayIsLost();

// The standard 4:3 display modes from 640 x 480 to 1600 x 1200 in a 16-bit
// and a 32-bit format.
std::vector<D3DDISPLAYMODE> StandardDisplayModes();
// Caps of the one hardware device the back ends offer.
D3DCAPS8 StandardCaps();

} // namespace platform
