// Helpers of the sound tests: WAVE data, short Ogg Vorbis tracks, and a
// fixture with the null audio back end, a scripted clock and an engine.
#pragma once
#include "platform/null/null_audio.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "sound/u_music.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace soundtest {

// RIFF WAVE bytes of the given samples (16-bit when Bits is 16, else 8-bit
// unsigned from the high byte).
std::vector<uint8_t> MakeWave(const std::vector<int16_t> &Samples, uint16_t Channels, uint32_t Rate,
                              uint16_t Bits = 16);
// Ogg Vorbis bytes of Frames stereo frames of a 440 Hz tone at Rate.
std::vector<uint8_t> MakeOgg(size_t Frames, uint32_t Rate = 44100, int Channels = 2, int Serial = 7);
TMemoryStream StreamOf(const std::vector<uint8_t> &Bytes);
// The frames of the left channel of interleaved stereo output.
std::vector<int16_t> Left(const std::vector<int16_t> &Stereo, size_t From = 0, size_t Count = SIZE_MAX);

class EngineFixture : public ::testing::Test {
protected:
  explicit EngineFixture(uint32_t OutputRate = 22050) : Audio(OutputRate) {}
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::SetClock(&Clock);
    platform::SetAudioBackend(&Audio);
    Engine = std::make_unique<TQVMusicEngine>();
    ASSERT_EQ(Engine->Init(nullptr, 128, 8), S_OK);
  }
  void TearDown() override {
    Engine.reset();
    platform::SetAudioBackend(nullptr);
    platform::SetClock(nullptr);
    platform::ResetWindowSystem();
  }
  HRESULT Load(const std::vector<uint8_t> &Bytes, int32_t Index) {
    TMemoryStream S = StreamOf(Bytes);
    return Engine->LoadSound(S, int32_t(S.Data.size()), Index, false);
  }
  platform::ScriptedClock Clock;
  platform::NullAudio Audio;
  std::unique_ptr<TQVMusicEngine> Engine;
};

} // namespace soundtest
