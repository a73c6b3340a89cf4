#include "frontend/u_MenuText.h"

// Built with the menu pages.
void TMenuText::BuildPage(bool) {}
// Built with the hint texts.
void TMenuText::BuildHint() {}
// Built with the options.
void TMenuText::ApplyOption(uint8_t) {}
