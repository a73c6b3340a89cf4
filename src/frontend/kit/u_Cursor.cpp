#include "frontend/kit/u_Cursor.h"
#include "engine/qv_engine.h"
#include "engine/u_surface.h"
#include "shell/variables/u_Variables.h"

TCursor *Cursor = nullptr;
TQVTexture CursorTexture;

namespace {
// A screen position as the sprite takes it: negative becomes 0, beyond 16
// bits the largest position.
uint16_t ScreenPosition(int64_t V) { return uint16_t(V < 0 ? 0 : V > 65535 ? 65535 : V); }
} // namespace

void TCursor::Draw(int8_t DX, int8_t DY, float Scale, uint32_t Color) {
  if (!Engine || !Engine->SpriteEngine || !CursorTexture.Texture) return;
  const uint16_t X = ScreenPosition(int64_t(Mouse.X) + DX), Y = ScreenPosition(int64_t(Mouse.Y) + DY);
  if (Scale == 1.0f)
    Engine->SpriteEngine->Draw(X, Y, CursorTexture, Color);
  else
    Engine->SpriteEngine->DrawScaled(X, Y, Scale, Scale, CursorTexture, true, Color);
}
