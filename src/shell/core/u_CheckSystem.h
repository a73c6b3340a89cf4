// The checks and probes the program runs at start-up and after display
// changes. One instance `CheckSystem`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TCheckSystem {
public:
  // Asks the program to terminate (a quit message) when the registry shows
  // no or an older DirectX than 8.1.
  void CheckDirectXVersion();
  bool SoundDeviceAvailable();
  // Fills DisplayModes: window codes ("99" + size) of the modes at the
  // desktop's depth smaller than the desktop, then the full-screen codes
  // followed by the mode's index in the device's list. Halts on failure.
  void EnumerateDisplayModes(int32_t MinWidth, int32_t MinHeight, int32_t MaxWidth, int32_t MaxHeight,
                             int32_t MinBpp, int32_t MaxBpp, bool Only4to3);
  // True when the scrambled list Name holds its count and then exactly that
  // many names of existing files. When it fails, FileListFault tells why
  // and MissingFiles holds the first missing names (at most
  // MaxMissingNamed of them).
  bool CheckFileList(const std::string &Name);
  static constexpr size_t MaxMissingNamed = 5;
  std::string FileListFault;
  std::vector<std::string> MissingFiles;
  void ProbeMultiSampleTypes();
  void FitAntiAliasing();
  void ReadMaxTextureSize();
  // Sets the camera's projection for the current screen; true when a
  // full-screen run uses the aspect of a desktop that is not 4:3.
  bool AdjustCameraAspect();
};

// A DisplayModeCode: depth (or 99) as two digits, width and height as four.
std::string MakeDisplayModeCode(uint32_t Depth, uint32_t Width, uint32_t Height);

extern TCheckSystem *CheckSystem;
