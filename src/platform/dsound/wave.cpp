/*
 * Decodes RIFF WAVE data in memory into a clip of 16-bit samples. ReadWave walks the chunks until
 * the first data chunk, checks the format chunk that must precede it, and converts the samples.
 * The caller's clip is replaced on success and left untouched on failure.
 */
#include "platform/dsound/wave.h"
#include <cstring>

namespace platform {
namespace {

// Built byte by byte, so it works at odd addresses and whatever the byte order of the machine.
uint32_t Le32(const uint8_t *P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}
uint16_t Le16(const uint8_t *P) { return uint16_t(P[0] | P[1] << 8); }

// Returns false so that a check can report and leave in one statement; Error may be null.
bool Fail(std::string *Error, const char *Why) {
  if (Error) *Error = Why;
  return false;
}

} // namespace

bool ReadWave(const uint8_t *Data, size_t Size, PcmClip &Clip, std::string *Error) {
  if (!Data || Size < 12) return Fail(Error, "too short for a RIFF header");
  if (std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
    return Fail(Error, "not RIFF WAVE data");
  // The RIFF size may claim more than there is; the chunks are read from
  // the bytes present.
  size_t End = Size;
  uint32_t RiffSize = Le32(Data + 4);
  // Added in 64 bits so that a huge size cannot wrap. With 1000 bytes present, a RIFF size of 492
  // sets End to 500; a size below 4 is ignored.
  if (RiffSize >= 4 && uint64_t(RiffSize) + 8 < End) End = size_t(RiffSize) + 8;
  size_t Pos = 12;
  bool HaveFormat = false;
  uint16_t Channels = 0, Bits = 0, Align = 0;
  uint32_t Rate = 0;
  const uint8_t *Samples = nullptr;
  size_t SampleBytes = 0;
  while (Pos <= End && End - Pos >= 8) {
    const uint8_t *Chunk = Data + Pos;
    uint32_t Len = Le32(Chunk + 4);
    size_t Left = End - Pos - 8;
    if (std::memcmp(Chunk, "fmt ", 4) == 0) {
      if (Len > Left) return Fail(Error, "format chunk larger than the data");
      if (Len < 16) return Fail(Error, "format chunk shorter than 16 bytes");
      const uint8_t *F = Chunk + 8;
      uint16_t Tag = Le16(F);
      Channels = Le16(F + 2);
      Rate = Le32(F + 4);
      Align = Le16(F + 12);
      Bits = Le16(F + 14);
      if (Tag != 1) return Fail(Error, "not PCM");
      if (Channels == 0) return Fail(Error, "no channels");
      if (Channels > 2) return Fail(Error, "more than two channels");
      if (Rate == 0) return Fail(Error, "sample rate 0");
      if (Bits != 8 && Bits != 16) return Fail(Error, "neither 8 nor 16 bits");
      if (Align != Channels * (Bits / 8)) return Fail(Error, "wrong block align");
      HaveFormat = true;
    } else if (std::memcmp(Chunk, "data", 4) == 0) {
      if (!HaveFormat) return Fail(Error, "data before the format chunk");
      Samples = Chunk + 8;
      SampleBytes = Len > Left ? Left : Len; // clamped to the bytes present
      break;
    } else if (Len > Left) {
      return Fail(Error, "chunk larger than the data");
    }
    // Chunks are padded to an even size.
    size_t Advance = 8 + size_t(Len) + (Len & 1);
    // An odd chunk of 5 bytes advances 14. If it ends the data without its pad byte, just 13
    // remain, and the walk stops instead of passing End.
    if (Advance > End - Pos) break;
    Pos += Advance;
  }
  if (!HaveFormat) return Fail(Error, "no format chunk");
  if (!Samples) return Fail(Error, "no data chunk");
  // Drops an incomplete last frame: 1001 bytes at Align 4 give 250 frames. Align cannot be 0 after
  // the format checks.
  size_t Frames = SampleBytes / Align;
  PcmClip Out;
  Out.Rate = Rate;
  Out.Channels = Channels;
  Out.Samples.resize(Frames * Channels);
  // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (Bits == 8) {
    for (size_t I = 0; I < Out.Samples.size(); ++I)
      Out.Samples[I] = int16_t((int(Samples[I]) - 128) * 256);
  } else {
    for (size_t I = 0; I < Out.Samples.size(); ++I)
      Out.Samples[I] = int16_t(Le16(Samples + I * 2));
  }
  Clip = std::move(Out);
  return true;
}

} // namespace platform
