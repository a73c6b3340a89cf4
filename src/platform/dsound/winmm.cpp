/*
 * Forwards the device count of whichever audio back end is installed.
 */
#include "platform/dsound/winmm.h"
#include "platform/audio.h"

UINT waveOutGetNumDevs() { return platform::Audio() ? platform::Audio()->DeviceCount() : 0; }
