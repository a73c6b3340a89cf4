// The headless audio back end: no device is opened; the mixer runs only
// when the caller pumps it, and what it mixes is kept in memory.
#pragma once
#include "platform/audio.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class NullAudio : public IAudioBackend {
public:
  // Devices: what the device count reports (a test may play "no device").
  explicit NullAudio(uint32_t OutputRate = 44100, uint32_t Devices = 1);
  ~NullAudio() override;
  const char *Name() const override { return "null"; }
  uint32_t DeviceCount() const override { return Devices; }
  std::shared_ptr<AudioMixer> Mixer() override { return Mix; }

  // Mixes Frames stereo frames and appends them to Output.
  void Pump(size_t Frames);
  // Interleaved stereo 16-bit frames mixed so far.
  std::vector<int16_t> Output;
  uint32_t Devices;

private:
  std::shared_ptr<AudioMixer> Mix;
};

// Creates the null back end and installs it (SetAudioBackend); it removes
// itself when destroyed. The caller keeps the object for the whole run.
std::unique_ptr<NullAudio> CreateNullAudio();

} // namespace platform
