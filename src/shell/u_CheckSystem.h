// The checks and probes the program runs at start-up and after display
// changes. One instance `CheckSystem`.
#pragma once
#include <cstdint>
#include <string>

class TCheckSystem {
public:
  void CheckDirectXVersion();
  bool SoundDeviceAvailable();
  void EnumerateDisplayModes(int32_t MinWidth, int32_t MinHeight, int32_t MaxWidth, int32_t MaxHeight,
                             int32_t MinBpp, int32_t MaxBpp, bool Only4to3);
  bool CheckFileList(const std::string &Name);
  void ProbeMultiSampleTypes();
  void FitAntiAliasing();
  void ReadMaxTextureSize();
  bool AdjustCameraAspect();
};

extern TCheckSystem *CheckSystem;
