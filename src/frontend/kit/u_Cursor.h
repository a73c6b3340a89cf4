// The drawn mouse cursor (the system cursor is hidden): a picture with
// alpha at the mouse position, moved by a hot-spot offset, scaled with the
// screen and tinted. One instance `Cursor`; every frame driver that shows a
// cursor draws it last in its sprite batch.
#pragma once

#include "engine/u_texture.h"
#include <cstdint>

class TCursor {
public:
  // Draws CursorTexture at the mouse moved by (DX, DY), a negative
  // position becoming 0; Scale 1.0 exactly draws it unscaled, any other
  // value scales it by Scale in both directions. Color is ARGB. Nothing is
  // drawn without a cursor picture.
  void Draw(int8_t DX, int8_t DY, float Scale, uint32_t Color);
};

extern TCursor *Cursor;
// GRAPHICS\CURSOR.K7P, loaded by TMenu::LoadCursor; empty without it.
extern TQVTexture CursorTexture;
