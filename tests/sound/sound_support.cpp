/*
 * Builds WAVE and Ogg Vorbis files in memory as test input, wraps such bytes in a stream for the
 * engine's loaders, and picks the left channel out of mixed stereo output.
 */
#include "sound_support.h"
#include <cmath>
#include <stdexcept>
#include "../../tools/datagen/ogg_encode.h"

namespace soundtest {

std::vector<uint8_t> MakeWave(const std::vector<int16_t> &Samples, uint16_t Channels, uint32_t Rate,
                              uint16_t Bits) {
  std::vector<uint8_t> B;
  auto U32 = [&](uint32_t V) {
    for (int K = 0; K < 4; ++K)
      B.push_back(uint8_t(V >> (8 * K)));
  };
  auto U16 = [&](uint16_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
  };
  uint16_t Align = uint16_t(Channels * Bits / 8);
  uint32_t DataBytes = uint32_t(Samples.size() * Bits / 8);
  B.insert(B.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the 8 bytes of its own tag and size field, so it is the other 36
  // header bytes plus the samples.
  U32(36 + DataBytes);
  B.insert(B.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  U32(16);
  U16(1);
  U16(Channels);
  U32(Rate);
  U32(Rate * Align);
  U16(Align);
  U16(Bits);
  B.insert(B.end(), {'d', 'a', 't', 'a'});
  U32(DataBytes);
  for (int16_t S : Samples) {
    // 8-bit output keeps the high byte and shifts it to unsigned: 0 becomes 128, -32768 becomes 0
    // and 32767 becomes 255.
    if (Bits == 16)
      U16(uint16_t(S));
    else
      B.push_back(uint8_t((S >> 8) + 128));
  }
  return B;
}

std::vector<uint8_t> MakeOgg(size_t Frames, uint32_t Rate, int Channels, int Serial) {
  std::vector<std::vector<float>> Planes(static_cast<size_t>(Channels), std::vector<float>(Frames));
  for (size_t I = 0; I < Frames; ++I)
    for (auto &P : Planes) P[I] = float(0.5 * std::sin(2 * 3.14159265358979 * 440.0 * double(I) / Rate));
  return datagen::EncodeOggVorbis(Planes, Rate, Serial);
}

TMemoryStream StreamOf(const std::vector<uint8_t> &Bytes) {
  TMemoryStream S;
  S.Data = Bytes;
  return S;
}

// From and Count are in frames, not samples; a From past the end gives an empty result.
std::vector<int16_t> Left(const std::vector<int16_t> &Stereo, size_t From, size_t Count) {
  std::vector<int16_t> L;
  for (size_t F = From; F < Stereo.size() / 2 && L.size() < Count; ++F)
    L.push_back(Stereo[F * 2]);
  return L;
}

} // namespace soundtest
