/*
 * Holds the shared TCursor pointer, null until an object is assigned.
 */
#include "frontend/u_Cursor.h"

TCursor *Cursor = nullptr;
