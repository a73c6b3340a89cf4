// Keyboard and mouse, polled through DirectInput.
// (Placeholder declaration: the input module fills this in.)
#pragma once
#include "platform/win/window.h"

class TQVInputEngine {
public:
  static TQVInputEngine *Create(HWND Wnd);
  void Release();
};
