// The reader of RIFF WAVE data held in memory: PCM, 8-bit unsigned or
// 16-bit signed, mono or stereo, any rate. Every chunk size is checked
// against the bytes left; the format chunk must have at least 16 bytes;
// 0 channels, rate 0, a wrong block align or a format other than PCM are
// refused; a data chunk larger than the bytes left is clamped to them.
#pragma once
#include "platform/audio.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Decodes Data into Clip (16-bit samples); false, with Clip unchanged and
// a reason in Error, when the data is no usable WAVE.
bool ReadWave(const uint8_t *Data, size_t Size, PcmClip &Clip, std::string *Error = nullptr);

} // namespace platform
