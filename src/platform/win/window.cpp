/*
 * Carries out the Win32 window calls on one static WindowSystem that holds the main window, the
 * message queue, the timers and the key and pointer state. Back-end events pass through Translate,
 * which updates platform::Input() and queues messages; TakeMessage hands these out and
 * DispatchMessageA gives them to the window procedure. A class must be registered before
 * CreateWindowA can use it. Calls that act on the window look its handle up with Find and do
 * nothing once it is destroyed. The state is not locked, so the calls belong on one thread.
 */
#include "platform/win/window.h"
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "platform/win/timer.h"

namespace {

// The frame a captioned window adds around its client area.
constexpr LONG FrameSide = 3, FrameTop = 26, FrameBottom = 3;

// Bounds includes the frame, ClientW and ClientH do not: a captioned window of 806 by 629 has a
// client area of 800 by 600. The address of Handle serves as the HWND, so a window created after a
// destroyed one gets the same handle value.
struct WindowRecord {
  HWND__ Handle{1};
  bool Alive = false;
  WNDPROC Proc = nullptr;
  DWORD Style = 0;
  RECT Bounds;      // outer rectangle in screen coordinates
  LONG ClientW = 0; // client size
  LONG ClientH = 0;
  std::string Caption;
};

// Due is an absolute GetTickCount value. With a null Proc the timer reaches the window procedure
// as a plain WM_TIMER.
struct TimerRecord {
  HWND Wnd;
  uintptr_t Id;
  UINT Interval;
  DWORD Due;
  TIMERPROC Proc;
};

struct WindowSystem {
  std::map<std::string, WNDCLASSA> Classes;
  WindowRecord Main;
  std::deque<MSG> Queue;
  std::vector<TimerRecord> Timers;
  // Kept apart from Queue so that WM_QUIT comes out only after the matching queued messages have
  // been taken.
  bool QuitPosted = false;
  int QuitCode = 0;
  int CursorCount = 0;
  bool ShiftDown = false, CtrlDown = false, AltDown = false;
  bool PointerKnown = false;
  int32_t PointerX = 0, PointerY = 0;
};

WindowSystem &Sys() {
  static WindowSystem S;
  return S;
}

// WS_CAPTION consists of two bits and both must be set; WS_POPUP overrides them.
bool Captioned(DWORD Style) { return (Style & WS_CAPTION) == WS_CAPTION && !(Style & WS_POPUP); }

WindowRecord *Find(HWND Wnd) {
  WindowRecord &M = Sys().Main;
  return (M.Alive && Wnd == &M.Handle) ? &M : nullptr;
}

// The back end is given the origin of the client area, not of the frame: a captioned window with
// Bounds at 100, 50 is placed at 103, 76.
void ApplyGeometry(WindowRecord &W) {
  if (!platform::Video()) return;
  bool Full = (W.Style & WS_POPUP) != 0;
  LONG X = W.Bounds.left + (Captioned(W.Style) ? FrameSide : 0);
  LONG Y = W.Bounds.top + (Captioned(W.Style) ? FrameTop : 0);
  platform::Video()->SetWindowGeometry(X, Y, W.ClientW, W.ClientH, Full);
}

void Post(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  MSG M;
  M.hwnd = Wnd;
  M.message = Msg;
  M.wParam = W;
  M.lParam = L;
  M.time = GetTickCount();
  Sys().Queue.push_back(M);
}

WPARAM MouseFlags(const platform::PlatformEvent &E) {
  const platform::InputState &In = platform::Input();
  WPARAM F = 0;
  if (In.Buttons[0]) F |= MK_LBUTTON;
  if (In.Buttons[1]) F |= MK_RBUTTON;
  if (In.Buttons[2]) F |= MK_MBUTTON;
  if (E.Shift) F |= MK_SHIFT;
  if (E.Ctrl) F |= MK_CONTROL;
  return F;
}

// One request for one action: a second close before the program took the
// first adds no second WM_CLOSE.
void PostClose() {
  WindowSystem &S = Sys();
  if (S.Main.Alive &&
      std::none_of(S.Queue.begin(), S.Queue.end(), [](const MSG &M) { return M.message == WM_CLOSE; }))
    Post(&S.Main.Handle, WM_CLOSE, 0, 0);
}

// Turns one back-end event into the window messages it stands for.
void Translate(const platform::PlatformEvent &E) {
  WindowSystem &S = Sys();
  WindowRecord &W = S.Main;
  // Without a live window H is null: the input state is still kept up to date, but no message is
  // queued.
  HWND H = W.Alive ? &W.Handle : nullptr;
  platform::InputState &In = platform::Input();
  using PE = platform::PlatformEvent;
  switch (E.Type) {
  case PE::Quit:
  case PE::Close:
    // A close box may also make the back end report a quit: one close.
    PostClose();
    break;
  case PE::FocusGained:
    if (H) Post(H, WM_ACTIVATEAPP, 1, 0);
    break;
  case PE::FocusLost:
    In.ClearHeld();
    // Keys let go while another program has the focus may never be reported here, so a held Shift
    // would otherwise stay down for GetKeyState.
    S.ShiftDown = S.CtrlDown = S.AltDown = false;
    if (H) Post(H, WM_ACTIVATEAPP, 0, 0);
    break;
  case PE::Minimized:
    if (H) Post(H, WM_SIZE, SIZE_MINIMIZED, 0);
    break;
  case PE::Restored:
    if (H) Post(H, WM_SIZE, SIZE_RESTORED, MAKELPARAM(uint32_t(W.ClientW), uint32_t(W.ClientH)));
    break;
  case PE::Resized:
    // A popup window keeps the size the program gave it. Otherwise the event carries the client
    // size, and the frame is added to get the outer rectangle.
    if (H && !(W.Style & WS_POPUP)) {
      W.ClientW = E.W;
      W.ClientH = E.H;
      LONG Fw = Captioned(W.Style) ? 2 * FrameSide : 0, Fh = Captioned(W.Style) ? FrameTop + FrameBottom : 0;
      W.Bounds.right = W.Bounds.left + E.W + Fw;
      W.Bounds.bottom = W.Bounds.top + E.H + Fh;
      Post(H, WM_SIZE, SIZE_RESTORED, MAKELPARAM(uint32_t(E.W), uint32_t(E.H)));
      Post(H, WM_EXITSIZEMOVE, 0, 0);
    }
    break;
  case PE::Moved:
    if (H && !(W.Style & WS_POPUP)) {
      // Measured before left and top change, because right and bottom are rebuilt from it.
      LONG Wd = W.Bounds.right - W.Bounds.left, Ht = W.Bounds.bottom - W.Bounds.top;
      W.Bounds.left = E.X - (Captioned(W.Style) ? FrameSide : 0);
      W.Bounds.top = E.Y - (Captioned(W.Style) ? FrameTop : 0);
      W.Bounds.right = W.Bounds.left + Wd;
      W.Bounds.bottom = W.Bounds.top + Ht;
      Post(H, WM_EXITSIZEMOVE, 0, 0);
    }
    break;
  case PE::Exposed:
    if (H) Post(H, WM_PAINT, 0, 0);
    break;
  case PE::MouseMove:
    // The relative movement since the last poll, for the mouse device.
    if (S.PointerKnown) {
      // Added up, so that several moves between two polls count together: x going from 100 to 104
      // to 109 gives 9. The first position ever seen gives no movement, as there is nothing to
      // measure it from.
      In.MoveX += E.X - S.PointerX;
      In.MoveY += E.Y - S.PointerY;
    }
    S.PointerKnown = true;
    S.PointerX = E.X;
    S.PointerY = E.Y;
    if (H) Post(H, WM_MOUSEMOVE, MouseFlags(E), MAKELPARAM(uint32_t(E.X), uint32_t(E.Y)));
    break;
  case PE::ButtonDown:
  case PE::ButtonUp: {
    bool Down = E.Type == PE::ButtonDown;
    // Must come before MouseFlags reads the buttons: a left press then carries MK_LBUTTON and its
    // release does not. Buttons 3 to 7 are recorded here but have no window message.
    if (E.Button >= 0 && E.Button < 8) In.Buttons[E.Button] = Down ? 0x80 : 0;
    static const UINT DownMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT UpMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (H && E.Button >= 0 && E.Button < 3)
      Post(H, Down ? DownMsg[E.Button] : UpMsg[E.Button], MouseFlags(E), MAKELPARAM(uint32_t(E.X), uint32_t(E.Y)));
    break;
  }
  case PE::Wheel:
    In.Wheel += E.Delta;
    // The signed delta goes into the high word as 16 bits: -120 becomes 0xFF88 and wParam
    // 0xFF880000.
    if (H) Post(H, WM_MOUSEWHEEL, WPARAM(uint32_t(E.Delta & 0xFFFF) << 16), MAKELPARAM(uint32_t(E.X), uint32_t(E.Y)));
    break;
  case PE::KeyDown:
  case PE::KeyUp: {
    bool Down = E.Type == PE::KeyDown;
    S.ShiftDown = E.Shift;
    S.CtrlDown = E.Ctrl;
    S.AltDown = E.Alt;
    // For a modifier key, its own press or release counts more than the modifier flags sent with
    // the event.
    if (E.Vk == VK_SHIFT) S.ShiftDown = Down;
    if (E.Vk == VK_CONTROL) S.CtrlDown = Down;
    if (E.Vk == VK_MENU) S.AltDown = Down;
    if (!E.Repeat && E.Dik) In.Keys[E.Dik] = Down ? 0x80 : 0;
    if (!H) break;
    // AltDown is already updated here, so pressing Alt gives WM_SYSKEYDOWN, while letting it go
    // gives WM_KEYUP.
    bool Sys_ = S.AltDown || E.Vk == 0x79 /* F10 */;
    // Packs lParam the Win32 way: scan code from bit 16, extended key in bit 24, Alt in bit 29,
    // key already down in bit 30, release in bit 31. A first press of Dik 0x9D without Alt gives
    // 0x011D0000.
    LPARAM L = LPARAM(uint32_t(E.Dik & 0x7F) << 16);
    if (E.Dik & 0x80) L |= LPARAM(1) << 24;
    if (S.AltDown) L |= LPARAM(1) << 29;
    if (E.Repeat) L |= LPARAM(1) << 30;
    if (!Down) L |= LPARAM(3u << 30);
    UINT Msg = Down ? (Sys_ ? WM_SYSKEYDOWN : WM_KEYDOWN) : (Sys_ ? WM_SYSKEYUP : WM_KEYUP);
    Post(H, Msg, E.Vk, L);
    break;
  }
  default: break;
  }
}

// Takes everything the back end has ready, without waiting. Alive is tested before TakeEndRequest
// is called, so that a request is not used up while there is no window to close.
void PumpBackend() {
  platform::PlatformEvent E;
  if (platform::Video())
    while (platform::Video()->PollEvent(E)) Translate(E);
  // A signal that asks the process to end waits for the main window, to
  // which it is a close (the program then ends at once).
  if (Sys().Main.Alive && platform::TakeEndRequest()) PostClose();
}

bool TakeDueTimer(MSG *Msg) {
  WindowSystem &S = Sys();
  DWORD Now = GetTickCount();
  for (TimerRecord &T : S.Timers) {
    // The signed difference stays right when the tick count wraps: Now 5 and Due 0xFFFFFFF0 give
    // 21, which is due.
    if (int32_t(Now - T.Due) >= 0) {
      // Counted from now, so missed ticks are not made up: an interval of 100 that was due at 1000
      // and is seen at 1350 fires once and is next due at 1450.
      T.Due = Now + T.Interval;
      Msg->hwnd = T.Wnd;
      Msg->message = WM_TIMER;
      Msg->wParam = T.Id;
      Msg->lParam = LPARAM(reinterpret_cast<intptr_t>(T.Proc));
      Msg->time = Now;
      return true;
    }
  }
  return false;
}

bool Matches(const MSG &M, HWND Wnd) { return !Wnd || M.hwnd == Wnd || M.message == WM_QUIT; }

// Looks in a fixed order: queued messages that match Wnd, then a posted quit, then due timers. A
// posted quit is returned whatever window is asked for.
bool TakeMessage(MSG *Msg, HWND Wnd, bool Remove) {
  WindowSystem &S = Sys();
  PumpBackend();
  for (auto It = S.Queue.begin(); It != S.Queue.end(); ++It) {
    if (!Matches(*It, Wnd)) continue;
    *Msg = *It;
    if (Remove) S.Queue.erase(It);
    return true;
  }
  if (S.QuitPosted) {
    *Msg = MSG();
    Msg->message = WM_QUIT;
    Msg->wParam = WPARAM(S.QuitCode);
    if (Remove) S.QuitPosted = false;
    return true;
  }
  // Only when removing, because taking a timer moves its Due: a mere peek would use up the tick.
  if (Remove && TakeDueTimer(Msg)) return true;
  return false;
}

} // namespace

BOOL RegisterClassA(const WNDCLASSA *Class) {
  if (!Class || !Class->lpszClassName || !Class->lpfnWndProc) return 0;
  Sys().Classes[Class->lpszClassName] = *Class;
  return 1;
}

HWND CreateWindowA(const char *ClassName, const char *Caption, DWORD Style, int X, int Y, int Width, int Height,
                   HWND, void *, HINSTANCE, void *) {
  WindowSystem &S = Sys();
  auto It = S.Classes.find(ClassName ? ClassName : "");
  // Refuses a second window while the first is alive, since there is only one record.
  if (It == S.Classes.end() || S.Main.Alive) return nullptr;
  WindowRecord &W = S.Main;
  W = WindowRecord();
  W.Proc = It->second.lpfnWndProc;
  W.Style = Style;
  W.Caption = Caption ? Caption : "";
  W.Bounds = RECT{X, Y, X + Width, Y + Height};
  LONG Fw = Captioned(Style) ? 2 * FrameSide : 0, Fh = Captioned(Style) ? FrameTop + FrameBottom : 0;
  // At least 1 pixel, even when the requested size is smaller than the frame.
  W.ClientW = Width > Fw ? Width - Fw : 1;
  W.ClientH = Height > Fh ? Height - Fh : 1;
  if (platform::Video()) {
    LONG Cx = X + (Captioned(Style) ? FrameSide : 0), Cy = Y + (Captioned(Style) ? FrameTop : 0);
    if (!platform::Video()->CreateMainWindow(W.Caption, Cx, Cy, W.ClientW, W.ClientH, (Style & WS_VISIBLE) != 0))
      return nullptr;
  }
  // Set before WM_CREATE so that the procedure can already use the handle in other calls.
  // WM_CREATE comes with lParam 0, so it must not read creation data from it, and its result is
  // ignored.
  W.Alive = true;
  HWND H = &W.Handle;
  W.Proc(H, WM_CREATE, 0, 0);
  return H;
}

BOOL DestroyWindow(HWND Wnd) {
  WindowRecord *W = Find(Wnd);
  if (!W) return 0;
  // Sent while the window is still alive, so the procedure can use the handle one last time.
  // Messages still queued for it are dropped by DispatchMessageA, as Find then returns null.
  W->Proc(Wnd, WM_DESTROY, 0, 0);
  W->Alive = false;
  if (platform::Video()) platform::Video()->DestroyMainWindow();
  WindowSystem &S = Sys();
  for (auto It = S.Timers.begin(); It != S.Timers.end();)
    It = It->Wnd == Wnd ? S.Timers.erase(It) : It + 1;
  return 1;
}

BOOL IsWindow(HWND Wnd) { return Find(Wnd) != nullptr; }

BOOL GetWindowRect(HWND Wnd, RECT *R) {
  WindowRecord *W = Find(Wnd);
  if (!W || !R) return 0;
  *R = W->Bounds;
  return 1;
}

BOOL GetClientRect(HWND Wnd, RECT *R) {
  WindowRecord *W = Find(Wnd);
  if (!W || !R) return 0;
  *R = RECT{0, 0, W->ClientW, W->ClientH};
  return 1;
}

// Goes from client to outer rectangle, the reverse of the subtraction in CreateWindowA: 0, 0, 800,
// 600 becomes -3, -26, 803, 603.
BOOL AdjustWindowRect(RECT *R, DWORD Style, BOOL) {
  if (!R) return 0;
  if (Captioned(Style)) {
    R->left -= FrameSide;
    R->right += FrameSide;
    R->top -= FrameTop;
    R->bottom += FrameBottom;
  }
  return 1;
}

BOOL SetWindowPos(HWND Wnd, HWND, int X, int Y, int Cx, int Cy, UINT Flags) {
  WindowRecord *W = Find(Wnd);
  if (!W) return 0;
  // The old size is taken first, so a move with SWP_NOSIZE shifts all four edges. Cx and Cy are
  // outer sizes.
  LONG Wd = W->Bounds.right - W->Bounds.left, Ht = W->Bounds.bottom - W->Bounds.top;
  if (!(Flags & SWP_NOMOVE)) {
    W->Bounds.left = X;
    W->Bounds.top = Y;
  }
  if (!(Flags & SWP_NOSIZE)) {
    Wd = Cx;
    Ht = Cy;
  }
  W->Bounds.right = W->Bounds.left + Wd;
  W->Bounds.bottom = W->Bounds.top + Ht;
  LONG Fw = Captioned(W->Style) ? 2 * FrameSide : 0, Fh = Captioned(W->Style) ? FrameTop + FrameBottom : 0;
  W->ClientW = Wd > Fw ? Wd - Fw : 1;
  W->ClientH = Ht > Fh ? Ht - Fh : 1;
  ApplyGeometry(*W);
  return 1;
}

LONG GetWindowLongA(HWND Wnd, int Index) {
  WindowRecord *W = Find(Wnd);
  return (W && Index == GWL_STYLE) ? LONG(W->Style) : 0;
}

LONG SetWindowLongA(HWND Wnd, int Index, LONG Value) {
  WindowRecord *W = Find(Wnd);
  if (!W || Index != GWL_STYLE) return 0;
  LONG Old = LONG(W->Style);
  // Changes only the style and what ApplyGeometry derives from it. Bounds and the client size stay
  // as they were until SetWindowPos works them out for the new frame.
  W->Style = DWORD(Value);
  ApplyGeometry(*W);
  return Old;
}

BOOL SetWindowTextA(HWND Wnd, const char *Text) {
  WindowRecord *W = Find(Wnd);
  if (!W) return 0;
  W->Caption = Text ? Text : "";
  if (platform::Video()) platform::Video()->SetCaption(W->Caption);
  return 1;
}

// A counter, not a switch: the cursor shows while the count is 0 or more, so two hides need two
// shows.
int ShowCursor(BOOL Show) {
  WindowSystem &S = Sys();
  S.CursorCount += Show ? 1 : -1;
  if (platform::Video()) platform::Video()->ShowSystemCursor(S.CursorCount >= 0);
  return S.CursorCount;
}

HCURSOR SetCursor(HCURSOR Cursor) {
  static HCURSOR Last = nullptr;
  HCURSOR Old = Last;
  Last = Cursor;
  return Old;
}

HCURSOR LoadCursorA(HINSTANCE, const char *) {
  static HCURSOR__ Arrow{1};
  return &Arrow;
}

HINSTANCE GetModuleHandleA(const char *) {
  static HINSTANCE__ Module{1};
  return &Module;
}

int GetSystemMetrics(int Index) {
  int W = 1024, H = 768, Bpp = 32;
  if (platform::Video()) platform::Video()->DesktopSize(W, H, Bpp);
  return Index == SM_CXSCREEN ? W : Index == SM_CYSCREEN ? H : 0;
}

// Knows only Shift, Ctrl and Alt, as of the last translated event. A held key returns -32768, the
// high bit, so callers can test for a negative result.
int16_t GetKeyState(int Vk) {
  WindowSystem &S = Sys();
  bool Down = (Vk == VK_SHIFT && S.ShiftDown) || (Vk == VK_CONTROL && S.CtrlDown) || (Vk == VK_MENU && S.AltDown);
  return Down ? int16_t(-32768) : 0;
}

BOOL PeekMessageA(MSG *Msg, HWND Wnd, UINT, UINT, UINT Remove) {
  if (!Msg) return 0;
  return TakeMessage(Msg, Wnd, (Remove & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageA(MSG *Msg, HWND Wnd, UINT, UINT) {
  if (!Msg) return -1;
  for (;;) {
    if (TakeMessage(Msg, Wnd, true)) return Msg->message == WM_QUIT ? 0 : 1;
    // Wait for an event, but no longer than until the next timer is due.
    uint32_t Timeout = 100;
    DWORD Now = GetTickCount();
    for (const TimerRecord &T : Sys().Timers) {
      // An overdue timer gives 0, so there is no wait. The limit of 100 ms makes the loop come
      // back to PumpBackend, which also looks for end requests.
      int32_t Left = int32_t(T.Due - Now);
      if (Left < 0) Left = 0;
      if (uint32_t(Left) < Timeout) Timeout = uint32_t(Left);
    }
    platform::PlatformEvent E;
    if (platform::Video()) {
      // WaitEvent hands over the event itself, so it must be translated here or it would be lost.
      if (platform::Video()->WaitEvent(E, Timeout)) Translate(E);
    } else {
      // Never 0, because a scripted clock moves only by the time slept.
      Sleep(Timeout ? Timeout : 1);
    }
  }
}

BOOL TranslateMessage(const MSG *) { return 0; }

LRESULT DispatchMessageA(const MSG *Msg) {
  if (!Msg) return 0;
  // A timer procedure is called directly, so it also works for a timer without a window.
  if (Msg->message == WM_TIMER && Msg->lParam) {
    auto Proc = reinterpret_cast<TIMERPROC>(Msg->lParam);
    Proc(Msg->hwnd, WM_TIMER, Msg->wParam, Msg->time);
    return 0;
  }
  WindowRecord *W = Find(Msg->hwnd);
  if (!W) return 0;
  return W->Proc(Msg->hwnd, Msg->message, Msg->wParam, Msg->lParam);
}

LRESULT SendMessageA(HWND Wnd, UINT Message, WPARAM W, LPARAM L) {
  WindowRecord *R = Find(Wnd);
  if (!R) return 0;
  return R->Proc(Wnd, Message, W, L);
}

BOOL PostMessageA(HWND Wnd, UINT Message, WPARAM W, LPARAM L) {
  Post(Wnd, Message, W, L);
  return 1;
}

void PostQuitMessage(int ExitCode) {
  Sys().QuitPosted = true;
  Sys().QuitCode = ExitCode;
}

LRESULT DefWindowProcA(HWND Wnd, UINT Message, WPARAM W, LPARAM L) {
  switch (Message) {
  case WM_SYSKEYDOWN:
    // Alt+F4 goes through WM_SYSCOMMAND and WM_CLOSE by SendMessageA, so the program's procedure
    // sees each step and can stop the close by not passing it on.
    if (W == VK_F4 && (L & (LPARAM(1) << 29))) SendMessageA(Wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  case WM_SYSCOMMAND:
    if ((W & 0xFFF0) == SC_CLOSE) SendMessageA(Wnd, WM_CLOSE, 0, 0);
    return 0;
  case WM_CLOSE: DestroyWindow(Wnd); return 0;
  default: return 0;
  }
}

uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT ElapseMs, TIMERPROC Proc) {
  WindowSystem &S = Sys();
  // The shortest interval is 10 ms. Setting a timer again with the same window and id restarts it
  // instead of adding a second one.
  if (ElapseMs < 10) ElapseMs = 10;
  for (TimerRecord &T : S.Timers)
    if (T.Wnd == Wnd && T.Id == Id) {
      T.Interval = ElapseMs;
      T.Due = GetTickCount() + ElapseMs;
      T.Proc = Proc;
      return Id;
    }
  if (!Wnd && Id == 0) Id = 1000 + S.Timers.size();
  S.Timers.push_back(TimerRecord{Wnd, Id, ElapseMs, GetTickCount() + ElapseMs, Proc});
  return Id;
}

BOOL KillTimer(HWND Wnd, uintptr_t Id) {
  WindowSystem &S = Sys();
  for (auto It = S.Timers.begin(); It != S.Timers.end(); ++It)
    if (It->Wnd == Wnd && It->Id == Id) {
      S.Timers.erase(It);
      return 1;
    }
  return 0;
}

int MessageBoxA(HWND, const char *Text, const char *Caption, UINT Type) {
  std::string T = Text ? Text : "", C = Caption ? Caption : "";
  // Line breaks as CR LF, or a lone CR, become LF.
  std::string Flat;
  for (size_t i = 0; i < T.size(); ++i) {
    if (T[i] != '\r') Flat += T[i];
    else if (i + 1 >= T.size() || T[i + 1] != '\n') Flat += '\n';
  }
  std::fprintf(stderr, "%s%s%s\n", C.c_str(), C.empty() ? "" : ": ", Flat.c_str());
  std::fflush(stderr);
  // The icon is compared as a whole field: MB_ICONWARNING (0x30) contains the bit of MB_ICONERROR
  // (0x10), so a plain bit test would show warnings as errors.
  if (platform::Video()) platform::Video()->ShowMessageBox(C, Flat, (Type & 0xF0) == MB_ICONERROR);
  return 1;
}

namespace platform {
// Overwrites the state in place without sending WM_DESTROY or telling the video back end.
void ResetWindowSystem() {
  WindowSystem &S = Sys();
  S = WindowSystem();
  Input() = InputState();
  ResetEndRequests();
}
HWND MainWindow() { return Sys().Main.Alive ? &Sys().Main.Handle : nullptr; }
} // namespace platform
