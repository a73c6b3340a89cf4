#include "frontend/u_MenuText.h"

TMenuText *MenuText = nullptr;

// Built with the menu pages.
void TMenuText::BuildPage(bool) {}
