// The fixture that the test folders' own fixtures build on: the platform of
// one test on the null back ends (a fresh window system, the video back end
// Video, a scripted clock), the program's engine on it, and a sound engine on
// the null mixer with silent clips in its slots. Everything it sets up is
// given back in TearDown.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/null/null_video.h"
#include "sound/u_music.h"
#include "support/engine_setup.h"

namespace testsupport {

template <class TVideo = platform::NullVideo>
class EngineTest : public ::testing::Test {
protected:
  // The video back end of the engine's window: Video unless a fixture picks
  // another one.
  virtual platform::IVideoBackend *Backend() { return &Video; }
  void SetUp() override { OpenPlatform(Backend(), &Clock); }
  void TearDown() override {
    StopEngine();
    ClosePlatform();
  }
  // E (and `Engine`): an engine of Width x Height, with its window, device,
  // sprite and input when Device.
  void StartEngine(uint32_t Width, uint32_t Height, bool Device = true) {
    StopEngine();
    if (!Device) {
      E = NewEngine();
      E->Width = Width, E->Height = Height, E->Fullscreen = false;
      return;
    }
    E = testsupport::StartEngine(Width, Height, true);
    ASSERT_NE(E, nullptr) << "no engine with a device of " << Width << " x " << Height;
  }
  void StopEngine() { DeleteEngine(E); }

  TVideo Video;
  platform::ScriptedClock Clock;
  TQVEngine *E = nullptr;
};

// Music (and `MusicEngine`): a sound engine on the audio back end.
inline void StartSound(std::unique_ptr<TQVMusicEngine> &Music) {
  Music = std::make_unique<TQVMusicEngine>();
  MusicEngine = Music.get();
  ASSERT_EQ(Music->Init(nullptr, 128, 8), S_OK);
}

// Slots 1..Count of Music hold Samples of silence each.
inline void LoadSilentClips(TQVMusicEngine &Music, int32_t Count, uint32_t Samples) {
  const std::vector<uint8_t> W = SilentWave(Samples);
  for (int32_t i = 1; i <= Count; ++i) {
    TMemoryStream S;
    S.Data = W;
    ASSERT_EQ(Music.LoadSound(S, int32_t(W.size()), i, false), S_OK);
  }
}

} // namespace testsupport
