// Windows, window messages, the message queue and window timers, on the
// video back end. There is one main window. Back-end events become the
// messages the program handles; PeekMessage never blocks; GetMessage waits
// for an event or a due timer; timers fire as WM_TIMER on the main thread
// when the queue is otherwise empty. The window never closes by itself: a
// close is a WM_CLOSE the program answers.
#pragma once
#include <cstdint>
#include <string>
#include "platform/win/types.h"

struct HWND__ {
  int Id;
};
using HWND = HWND__ *;
struct HINSTANCE__ {
  int Id;
};
using HINSTANCE = HINSTANCE__ *;
struct HCURSOR__ {
  int Id;
};
using HCURSOR = HCURSOR__ *;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, uintptr_t, DWORD);

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0, cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  const char *hIcon = nullptr; // resource name
  HCURSOR hCursor = nullptr;
  uintptr_t hbrBackground = 0;
  const char *lpszMenuName = nullptr;
  const char *lpszClassName = nullptr;
};

struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// Messages.
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012,
               WM_ACTIVATEAPP = 0x001C, WM_SETCURSOR = 0x0020, WM_GETMINMAXINFO = 0x0024,
               WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
               WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113,
               WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_MBUTTONDOWN = 0x0207,
               WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A, WM_EXITSIZEMOVE = 0x0232;
// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3, SIZE_MAXHIDE = 4;
// WM_SYSCOMMAND commands.
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                 SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120, SC_MONITORPOWER = 0xF170;
// Mouse key-state flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;
// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000u, WS_CAPTION = 0x00C00000u,
                WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u, WS_MINIMIZEBOX = 0x00020000u;
constexpr int GWL_STYLE = -16;
// PeekMessage.
constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_SHOWWINDOW = 0x40;
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(intptr_t(-2)))
// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1;
// Message boxes.
constexpr UINT MB_OK = 0x0, MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
// Virtual keys read by the program.
constexpr int VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_F4 = 0x73, VK_SPACE = 0x20;

BOOL RegisterClassA(const WNDCLASSA *Class);
HWND CreateWindowA(const char *ClassName, const char *Caption, DWORD Style, int X, int Y, int Width, int Height,
                   HWND Parent, void *Menu, HINSTANCE Instance, void *Param);
BOOL DestroyWindow(HWND Wnd);
BOOL IsWindow(HWND Wnd);
BOOL GetWindowRect(HWND Wnd, RECT *R);
BOOL GetClientRect(HWND Wnd, RECT *R);
BOOL AdjustWindowRect(RECT *R, DWORD Style, BOOL Menu);
BOOL SetWindowPos(HWND Wnd, HWND After, int X, int Y, int Cx, int Cy, UINT Flags);
LONG GetWindowLongA(HWND Wnd, int Index);
LONG SetWindowLongA(HWND Wnd, int Index, LONG Value);
BOOL SetWindowTextA(HWND Wnd, const char *Text);
int ShowCursor(BOOL Show);
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR LoadCursorA(HINSTANCE Instance, const char *Name);
HINSTANCE GetModuleHandleA(const char *Name);
int GetSystemMetrics(int Index);
int16_t GetKeyState(int VirtualKey);

BOOL PeekMessageA(MSG *Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT Remove);
BOOL GetMessageA(MSG *Msg, HWND Wnd, UINT FilterMin, UINT FilterMax);
BOOL TranslateMessage(const MSG *Msg);
LRESULT DispatchMessageA(const MSG *Msg);
LRESULT SendMessageA(HWND Wnd, UINT Message, WPARAM W, LPARAM L);
BOOL PostMessageA(HWND Wnd, UINT Message, WPARAM W, LPARAM L);
void PostQuitMessage(int ExitCode);
LRESULT DefWindowProcA(HWND Wnd, UINT Message, WPARAM W, LPARAM L);

uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT ElapseMs, TIMERPROC Proc);
BOOL KillTimer(HWND Wnd, uintptr_t Id);

// Shows a message box (or, without a display, writes it to standard
// error); the text always goes to standard error as well. Never blocks a
// headless run. Returns IDOK (1).
int MessageBoxA(HWND Wnd, const char *Text, const char *Caption, UINT Type);

namespace platform {
// Drops every window, class, timer and queued message (tests).
void ResetWindowSystem();
// The main window, or nullptr.
HWND MainWindow();
} // namespace platform
