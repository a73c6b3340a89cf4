// Full-screen background pictures and their transitions. One instance
// `Effects`.
#pragma once

class TEffects {};

extern TEffects *Effects;
