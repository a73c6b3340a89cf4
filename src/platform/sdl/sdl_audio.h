// The real audio back end: one SDL audio device (44,100 Hz, 16-bit stereo)
// whose callback runs the mixer on SDL's audio thread. Where no device
// opens, the device count is 0 and nothing is heard.
#pragma once
#include "platform/audio.h"
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class SdlAudio : public IAudioBackend {
public:
  SdlAudio();
  ~SdlAudio() override;
  // Opens the default output device; false when none opens.
  bool Open();
  void Close();
  const char *Name() const override { return "sdl"; }
  uint32_t DeviceCount() const override { return Device ? 1 : 0; }
  std::shared_ptr<AudioMixer> Mixer() override { return Mix; }
  // Why the device did not open (SDL's error text), or empty.
  const std::string &OpenError() const { return Error; }

private:
  static void Callback(void *User, uint8_t *Stream, int Len);
  bool OpenDevice();
  uint32_t Device = 0;
  bool SubsystemUp = false;
  std::string Error;
  std::shared_ptr<AudioMixer> Mix;
};

// Opens the SDL audio device (when one opens; otherwise it says so in one
// line on standard error), installs the back end (SetAudioBackend) and
// returns it; it removes itself when destroyed. The caller keeps the
// object for the whole run.
std::unique_ptr<SdlAudio> CreateSdlAudio();

} // namespace platform
