/*
 * Holds the shared TEffects pointer, which starts null; nothing is created here.
 */
#include "frontend/u_Effects.h"

TEffects *Effects = nullptr;
