#include "engine/u_Encrypt.h"
#include "platform/dsound/winmm.h"
#include "platform/win/files.h"
#include "sound_support.h"
#include "support/temp_dir.h"
#include <cmath>
#include <gtest/gtest.h>

using soundtest::EngineFixture;
using soundtest::Left;
using soundtest::MakeWave;

namespace {

const std::vector<int16_t> Ramp = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

class SoundEngine : public EngineFixture {
protected:
  void LoadSounds(int N) {
    for (int I = 0; I < N; ++I)
      ASSERT_EQ(Load(MakeWave(Ramp, 1, 22050), 0), S_OK);
  }
  // Left channel of what is mixed in the next Frames frames.
  std::vector<int16_t> Mix(size_t Frames) {
    size_t From = Audio.Output.size() / 2;
    Audio.Pump(Frames);
    return Left(Audio.Output, From);
  }
};

TEST_F(SoundEngine, SlotRule) {
  struct Case {
    int Loaded, Index;
    HRESULT Result;
    int CountAfter;
  } Cases[] = {
      {0, 0, S_OK, 1},   {0, 1, S_OK, 1}, {0, 2, E_FAIL, 0},  {3, 4, S_OK, 4}, {3, 0, S_OK, 4},
      {3, 5, E_FAIL, 3}, {3, 2, S_OK, 3}, {3, -1, E_FAIL, 3}, {3, 3, S_OK, 3},
  };
  for (const Case &C : Cases) {
    Engine = std::make_unique<TQVMusicEngine>();
    ASSERT_EQ(Engine->Init(nullptr, 128, 8), S_OK);
    LoadSounds(C.Loaded);
    EXPECT_EQ(Load(MakeWave(Ramp, 1, 22050), C.Index), C.Result) << C.Loaded << " loaded, index " << C.Index;
    EXPECT_EQ(Engine->SoundCount, C.CountAfter) << C.Loaded << " loaded, index " << C.Index;
  }
}

TEST_F(SoundEngine, ReplacingStopsTheOldSoundAndKeepsTheCount) {
  LoadSounds(5);
  Engine->SetSoundRepeats(999999999, 3);
  ASSERT_EQ(Engine->PlaySound(0x4080, 3, nullptr), S_OK);
  ASSERT_TRUE(Engine->IsSoundPlaying(3));
  ASSERT_EQ(Load(MakeWave({9, 9}, 1, 22050), 3), S_OK);
  EXPECT_EQ(Engine->SoundCount, 5);
  EXPECT_FALSE(Engine->IsSoundPlaying(3));
  EXPECT_EQ(Audio.Mixer()->VoiceCount(), 0u);
  // The old segment has left the loader's cache.
  EXPECT_EQ(Engine->Loader->CachedObjects(), 5u);
}

TEST_F(SoundEngine, AFailedLoadLeavesNoSound) {
  LoadSounds(2);
  const std::vector<uint8_t> Garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
  // A failed append does not count; the next append reuses the element.
  EXPECT_TRUE(Failed(Load(Garbage, 0)));
  EXPECT_EQ(Engine->SoundCount, 2);
  EXPECT_EQ(Load(MakeWave(Ramp, 1, 22050), 3), S_OK);
  EXPECT_EQ(Engine->SoundCount, 3);
  // A failed reload empties the slot, and every operation skips it.
  EXPECT_TRUE(Failed(Load(Garbage, 2)));
  EXPECT_EQ(Engine->SoundCount, 3);
  EXPECT_EQ(Engine->PlaySound(0x4080, 2, nullptr), E_FAIL);
  EXPECT_FALSE(Engine->IsSoundPlaying(2));
  Engine->SetSoundVolume(50, 2);
  Engine->SetSoundRepeats(3, 2);
  Engine->SetSoundFrequency(11025, 2);
  EXPECT_EQ(Engine->StopSound(2), 0);
  EXPECT_EQ(Engine->StopSound(0), 0);
  EXPECT_EQ(Engine->PlaySound(0x4080, 3, nullptr), S_OK);
}

TEST_F(SoundEngine, OutsideTheSlots) {
  EXPECT_EQ(Engine->StopSound(0), 0); // nothing loaded
  LoadSounds(2);
  for (int Index : {-1, 0, 3, 100}) {
    EXPECT_EQ(Engine->PlaySound(0x4080, Index, nullptr), E_FAIL) << Index;
    EXPECT_FALSE(Engine->IsSoundPlaying(Index)) << Index;
    Engine->SetSoundVolume(50, Index);
    Engine->SetSoundFrequency(11025, Index);
    Engine->SetSoundRepeats(2, Index);
    EXPECT_EQ(Engine->StopSound(Index), 0);
  }
}

TEST(SoundVolume, MapsStepsToHundredthsOfADecibel) {
  const std::pair<int, LONG> Cases[] = {{100, 0},    {50, -1500}, {10, -5000},  {2, -8500},
                                        {1, -10000}, {0, -10000}, {-7, -10000}, {75, -600}};
  for (auto [Volume, Db] : Cases)
    EXPECT_EQ(TQVMusicEngine::VolumeToHundredthsDb(Volume), Db) << Volume;
}

TEST_F(SoundEngine, VolumeAndFrequencyOfASlotsBuffer) {
  LoadSounds(1);
  IDirectSoundBuffer8 *B = Engine->Sounds[0]->Buffer;
  ASSERT_NE(B, nullptr);
  const std::pair<int, LONG> Volumes[] = {
      {50, -1500}, {200, -1500} /* +1500 is refused */, {0, -10000}, {100, 0}};
  for (auto [V, Expected] : Volumes) {
    Engine->SetSoundVolume(V, 1);
    LONG Got = 1;
    B->GetVolume(&Got);
    EXPECT_EQ(Got, Expected) << V;
  }
  // Frequencies: 0 restores the path's rate; outside 100..100000 refused.
  const std::pair<int, DWORD> Freqs[] = {{44100, 44100},   {99, 44100},  {100, 100}, {100001, 100},
                                         {100000, 100000}, {-1, 100000}, {0, 22050}, {16000, 16000}};
  for (auto [F, Expected] : Freqs) {
    Engine->SetSoundFrequency(F, 1);
    DWORD Got = 0;
    B->GetFrequency(&Got);
    EXPECT_EQ(Got, Expected) << F;
  }
}

TEST_F(SoundEngine, PlaysTheSamplesAtTheVolumeAndRate) {
  LoadSounds(1);
  Engine->SetSoundVolume(50, 1);
  const double Gain = std::pow(10.0, -1500 / 2000.0);
  ASSERT_EQ(Engine->PlaySound(0x4080, 1, nullptr), S_OK);
  std::vector<int16_t> Got = Mix(10);
  for (size_t I = 0; I < 10; ++I) {
    int16_t Expected = I < Ramp.size() ? int16_t(std::nearbyint(Ramp[I] * Gain)) : 0;
    EXPECT_EQ(Got[I], Expected) << I;
  }
  EXPECT_FALSE(Engine->IsSoundPlaying(1));
  // Twice the path's 22,050 Hz: an octave up, every second sample.
  Engine->SetSoundVolume(100, 1);
  Engine->SetSoundFrequency(44100, 1);
  Engine->PlaySound(0x4080, 1, nullptr);
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{1000, 3000, 5000, 7000, 0}));
  // Half: each sample, then the point half-way to the next.
  Engine->SetSoundFrequency(11025, 1);
  Engine->PlaySound(0x4080, 1, nullptr);
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{1000, 1500, 2000, 2500}));
  Engine->StopSound(1);
  // A clip of another rate plays at its own pitch at frequency 0.
  ASSERT_EQ(Load(MakeWave({100, 200, 300}, 1, 11025), 2), S_OK);
  Engine->PlaySound(0x4080, 2, nullptr);
  EXPECT_EQ(Mix(6), (std::vector<int16_t>{100, 150, 200, 250, 300, 300}));
  // A stereo clip keeps its channels.
  ASSERT_EQ(Load(MakeWave({10, -10, 20, -20}, 2, 22050), 3), S_OK);
  size_t From = Audio.Output.size();
  Engine->PlaySound(0x4080, 3, nullptr);
  Audio.Pump(2);
  EXPECT_EQ(std::vector<int16_t>(Audio.Output.begin() + ptrdiff_t(From), Audio.Output.end()),
            (std::vector<int16_t>{10, -10, 20, -20}));
}

// A tone that is already playing changes pitch and loudness from the next
// mixed sample on, without starting again (the risk tone rises this way).
// On a linear ramp every position reads as 100 x (position + 1), so the
// samples show how far the sound has moved.
TEST_F(SoundEngine, FrequencyAndVolumeChangeWhilePlaying) {
  std::vector<int16_t> Long(200);
  for (size_t I = 0; I < Long.size(); ++I) Long[I] = int16_t(100 * (I + 1));
  ASSERT_EQ(Load(MakeWave(Long, 1, 22050), 0), S_OK);
  Engine->SetSoundRepeats(999999999, 1);
  ASSERT_EQ(Engine->PlaySound(0x4080, 1, nullptr), S_OK);
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{100, 200, 300, 400}));
  Engine->SetSoundFrequency(44100, 1); // an octave up: two steps a sample
  EXPECT_EQ(Mix(3), (std::vector<int16_t>{500, 700, 900}));
  Engine->SetSoundFrequency(33075, 1); // one and a half steps
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{1100, 1250, 1400, 1550}));
  Engine->SetSoundFrequency(0, 1); // the original pitch again
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{1700, 1800}));
  EXPECT_TRUE(Engine->IsSoundPlaying(1));
  // Half the loudness step: -15 dB from the next sample on.
  Engine->SetSoundVolume(50, 1);
  const double Gain = std::pow(10.0, -1500 / 2000.0);
  std::vector<int16_t> Got = Mix(2);
  EXPECT_EQ(Got[0], int16_t(std::nearbyint(1900 * Gain)));
  EXPECT_EQ(Got[1], int16_t(std::nearbyint(2000 * Gain)));
  // Silent, and still playing: the volume comes back where it was.
  Engine->SetSoundVolume(0, 1);
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{0, 0}));
  Engine->SetSoundVolume(100, 1);
  EXPECT_EQ(Mix(1), (std::vector<int16_t>{2300}));
  // A rise in small steps, one each few samples, as the risk ladder's tone
  // does: each step goes on from where the last one left the sound.
  double Pos = 23;
  for (DWORD F = 22050; F <= 26460; F += 2205) {
    Engine->SetSoundFrequency(F, 1);
    for (int16_t V : Mix(3)) {
      EXPECT_NEAR(V, 100 * (Pos + 1), 1) << F;
      Pos += double(F) / 22050;
    }
  }
  Engine->StopSound(1);
}

TEST_F(SoundEngine, RepeatsLoopWithoutAGapAndPlaysOverlap) {
  ASSERT_EQ(Load(MakeWave({1, 2, 3}, 1, 22050), 0), S_OK);
  Engine->SetSoundRepeats(2, 1);
  Engine->PlaySound(0x4080, 1, nullptr);
  EXPECT_EQ(Mix(11), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 0, 0}));
  // A loop plays until it is stopped; a second play mixes over the first.
  Engine->SetSoundRepeats(999999999, 1);
  Engine->PlaySound(0x4080, 1, nullptr);
  Mix(1);
  Engine->PlaySound(0x4080, 1, nullptr);
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{2 + 1, 3 + 2, 1 + 3, 2 + 1}));
  Mix(30000);
  EXPECT_TRUE(Engine->IsSoundPlaying(1));
  Engine->StopSound(1);
  EXPECT_FALSE(Engine->IsSoundPlaying(1));
  EXPECT_EQ(Mix(3), (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(SoundEngine, LoadsScrambledFilesAndRefusesMidi) {
  testsupport::TempDir Dir;
  const int32_t Base = 0x1234567;
  auto Write = [&](const std::string &Name) {
    TEncrypt E;
    std::vector<uint8_t> B = MakeWave(Ramp, 1, 22050);
    E.CodeStream(B, 0, E.SeedFromName(Name, Base, false));
    ASSERT_TRUE(platform::CreateDirectories("SOUNDS"));
    ASSERT_TRUE(platform::WriteFileAtomic(Name, B));
  };
  Write("SOUNDS\\A.K7V");
  Write("SOUNDS\\B.mid");
  Write("SOUNDS\\C.MID");
  EXPECT_EQ(Engine->LoadSoundFile("SOUNDS\\A.K7V", 0, 1, Base, true), S_OK);
  EXPECT_TRUE(Failed(Engine->LoadSoundFile("SOUNDS\\A.K7V", 0, 1, Base + 1, true))) << "wrong seed";
  EXPECT_TRUE(Failed(Engine->LoadSoundFile("SOUNDS\\B.mid", 0, 1, Base, true))) << "no MIDI synthesizer";
  EXPECT_EQ(Engine->LoadSoundFile("SOUNDS\\C.MID", 0, 1, Base, true), S_OK) << "the extension test is exact";
  EXPECT_TRUE(Failed(Engine->LoadSoundFile("SOUNDS\\MISSING.K7V", 1, 1, Base, true)));
  EXPECT_EQ(Engine->SoundCount, 2);
  EXPECT_EQ(Engine->PlaySound(0x4080, 1, nullptr), S_OK) << "the missing file left slot 1 alone";
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{1000, 2000}));
}

TEST(SoundEngineWithoutDevice, EveryOperationFailsOrDoesNothing) {
  platform::NullAudio NoDevice(22050, 0);
  for (platform::IAudioBackend *Backend :
       {static_cast<platform::IAudioBackend *>(&NoDevice), static_cast<platform::IAudioBackend *>(nullptr)}) {
    platform::SetAudioBackend(Backend);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    TQVMusicEngine E;
    EXPECT_TRUE(Failed(E.Init(nullptr, 128, 8)));
    TMemoryStream W = soundtest::StreamOf(MakeWave(Ramp, 1, 22050));
    EXPECT_TRUE(Failed(E.LoadSound(W, int32_t(W.Data.size()), 0, false)));
    EXPECT_EQ(E.SoundCount, 0);
    EXPECT_EQ(E.PlaySound(0x4080, 1, nullptr), E_FAIL);
    EXPECT_FALSE(E.IsSoundPlaying(1));
    EXPECT_EQ(E.StopSound(0), 0);
    E.SetSoundVolume(50, 1);
    E.CollectGarbage();
    TMemoryStream O = soundtest::StreamOf(soundtest::MakeOgg(2000));
    EXPECT_TRUE(Failed(E.LoadOgg(O, int32_t(O.Data.size()), 0)));
    EXPECT_EQ(E.OggCount, 0);
    EXPECT_EQ(E.PlayOgg(1), E_FAIL);
    EXPECT_FALSE(E.IsOggPlaying(1));
    EXPECT_EQ(E.StopOgg(0), 0);
    StreamTimerProc(nullptr, WM_TIMER, 1, 0);
  }
  platform::SetAudioBackend(nullptr);
}

TEST(SoundDeviceCount, CountsTheOpenedDevices) {
  platform::NullAudio One(22050, 1);
  platform::SetAudioBackend(&One);
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  platform::SetAudioBackend(nullptr);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
}

} // namespace
