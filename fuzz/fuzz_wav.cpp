// The WAVE reader on arbitrary bytes, and the mixer on what it accepts.
// links: platform
// seeds: SOUNDS/*.K7V
// seeds: SOUNDS/X/0.K7V
#include "platform/audio.h"
#include "platform/dsound/wave.h"
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  auto Clip = std::make_shared<platform::PcmClip>();
  if (!platform::ReadWave(Data, Size, *Clip)) return 0;
  if (Clip->Channels < 1 || Clip->Channels > 2 || Clip->Samples.size() % Clip->Channels) __builtin_trap();
  platform::AudioMixer Mixer(44100);
  auto Channel = std::make_shared<platform::AudioChannel>();
  Channel->Frequency = 11025;
  {
    std::lock_guard<std::mutex> G(Mixer.Lock);
    Mixer.PlayClip(Clip, Channel, 1, Clip.get());
  }
  int16_t Out[2 * 256];
  Mixer.Mix(Out, 256);
  return 0;
}
