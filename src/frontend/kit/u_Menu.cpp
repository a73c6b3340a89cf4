#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuPages.h"

TMenu *Menu = nullptr;
TMenuPages *MenuText = nullptr;
