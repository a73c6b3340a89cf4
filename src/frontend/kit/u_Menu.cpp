#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuPages.h"

TMenu *Menu = nullptr;
TMenuPages *MenuText = nullptr;

// Built with the menu frame driver.
void TMenu::DrawFps() {}
