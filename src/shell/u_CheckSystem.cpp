#include "shell/u_CheckSystem.h"

TCheckSystem *CheckSystem = nullptr;

// The checks themselves are built with the system checks; until then each
// one passes.
void TCheckSystem::CheckDirectXVersion() {}
bool TCheckSystem::SoundDeviceAvailable() { return false; }
void TCheckSystem::EnumerateDisplayModes(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}
bool TCheckSystem::CheckFileList(const std::string &) { return true; }
void TCheckSystem::ProbeMultiSampleTypes() {}
void TCheckSystem::FitAntiAliasing() {}
void TCheckSystem::ReadMaxTextureSize() {}
bool TCheckSystem::AdjustCameraAspect() { return false; }
