#include "frontend/kit/u_Cursor.h"

TCursor *Cursor = nullptr;

// Built with the cursor.
void TCursor::Draw(int8_t, int8_t, float, uint32_t) {}
