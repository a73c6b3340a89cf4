#include "frontend/kit/u_Menu.h"

// Built with the line and hint drawing.
void TMenu::DrawLines() {}
void TMenu::DrawHint() {}
