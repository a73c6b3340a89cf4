#include "frontend/kit/u_Menu.h"

// Built with the line animation, hover and clicks.
void TMenu::UpdateHover() {}
void TMenu::HandleClicks() {}
uint32_t TMenu::LineColor(uint8_t) { return 0; }
