// The multimedia-system call of the sound device check.
#pragma once
#include "platform/win/types.h"

// The number of wave output devices: those the audio back end opened (0
// when none opened or no back end is installed).
UINT waveOutGetNumDevs();
