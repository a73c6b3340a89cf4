// Ogg Vorbis encoding of generated sound (libvorbisenc).
#pragma once
#include <cstdint>
#include <vector>

namespace datagen {

// Encodes planar channels (one vector of samples in -1..1 each, all of one
// length) as an Ogg Vorbis stream at the given quality (libvorbisenc's VBR
// scale: 0.1 is small, 0.3 what common encoders use by default); Serial
// numbers the stream. Throws std::runtime_error when the encoder cannot be
// set up.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>> &Channels, uint32_t Rate, int Serial,
                                     float Quality = 0.1f);

} // namespace datagen
