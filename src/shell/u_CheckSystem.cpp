#include "shell/u_CheckSystem.h"
#include "platform/dsound/winmm.h"

TCheckSystem *CheckSystem = nullptr;

bool TCheckSystem::SoundDeviceAvailable() { return waveOutGetNumDevs() > 0; }

// The other checks are built with the system checks; until then each one
// passes.
void TCheckSystem::CheckDirectXVersion() {}
void TCheckSystem::EnumerateDisplayModes(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}
bool TCheckSystem::CheckFileList(const std::string &) { return true; }
void TCheckSystem::ProbeMultiSampleTypes() {}
void TCheckSystem::FitAntiAliasing() {}
void TCheckSystem::ReadMaxTextureSize() {}
bool TCheckSystem::AdjustCameraAspect() { return false; }
