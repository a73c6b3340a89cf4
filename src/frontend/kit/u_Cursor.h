// The drawn mouse cursor. One instance `Cursor`.
#pragma once

#include <cstdint>

class TCursor {
public:
  // Draws the cursor at the mouse, moved by the hot spot (DX, DY), scaled by
  // Scale and tinted by the ARGB Color (built with the cursor).
  void Draw(int8_t DX, int8_t DY, float Scale, uint32_t Color);
};

extern TCursor *Cursor;
