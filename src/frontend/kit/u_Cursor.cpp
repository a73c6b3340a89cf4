#include "frontend/kit/u_Cursor.h"

TCursor *Cursor = nullptr;
