/*
 * Records mixed sound in memory: Pump grows Output and mixes into the new tail, so successive
 * calls form one continuous recording.
 */
#include "platform/null/null_audio.h"

namespace platform {

NullAudio::NullAudio(uint32_t OutputRate, uint32_t DeviceCount)
    : Devices(DeviceCount), Mix(std::make_shared<AudioMixer>(OutputRate)) {}

NullAudio::~NullAudio() {
  // A back end installed later stays installed.
  if (Audio() == this) SetAudioBackend(nullptr);
}

void NullAudio::Pump(size_t Frames) {
  size_t Old = Output.size();
  Output.resize(Old + Frames * 2);
  Mix->Mix(Output.data() + Old, Frames);
}

std::unique_ptr<NullAudio> CreateNullAudio() {
  auto A = std::make_unique<NullAudio>();
  SetAudioBackend(A.get());
  return A;
}

} // namespace platform
