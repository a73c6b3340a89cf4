#include "frontend/kit/u_Cursor.h"
#include "engine/qv_engine.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_surface.h"
#include "shell/variables/u_Variables.h"

TCursor *Cursor = nullptr;
TQVTexture CursorTexture;

void TCursor::Draw(int8_t DX, int8_t DY, float Scale, uint32_t Color) {
  if (!Engine || !Engine->SpriteEngine || !CursorTexture.Texture) return;
  // A position as the sprite takes it: negative becomes 0, beyond 16 bits
  // the largest position.
  const uint16_t X = ClampWord(int64_t(Mouse.X) + DX), Y = ClampWord(int64_t(Mouse.Y) + DY);
  if (Scale == 1.0f)
    Engine->SpriteEngine->Draw(X, Y, CursorTexture, Color);
  else
    Engine->SpriteEngine->DrawScaled(X, Y, Scale, Scale, CursorTexture, true, Color);
}
