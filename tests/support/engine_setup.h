// The set-up that the tests and the benchmarks share, without the test
// framework: the platform of one run (a fresh window system with a video
// back end, a clock and an audio back end), the program's engine on it, the
// program's scrambler with a machine list, and silent clips for the sound
// slots. The tests' fixture on top of it is EngineTest (engine_fixture.h).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/variables/u_Variables.h"

namespace testsupport {

// A fresh window system with Video as the video back end, and Clock and
// Audio when given.
inline void OpenPlatform(platform::IVideoBackend *Video, platform::IClock *Clock = nullptr,
                         platform::IAudioBackend *Audio = nullptr) {
  platform::ResetWindowSystem();
  platform::SetVideoBackend(Video);
  if (Clock) platform::SetClock(Clock);
  if (Audio) platform::SetAudioBackend(Audio);
}

// The window system emptied and no back end, the system clock.
inline void ClosePlatform() {
  platform::SetAudioBackend(nullptr);
  platform::SetClock(nullptr);
  platform::ResetWindowSystem();
  platform::SetVideoBackend(nullptr);
}

// A new engine as `Engine` (not initialised).
inline TQVEngine *NewEngine() {
  TQVEngine *E = new TQVEngine();
  Engine = E;
  return E;
}

// Ends E's scene when it has a device and frees it and the camera it made;
// E and `Engine` are nullptr after.
inline void DeleteEngine(TQVEngine *&E) {
  if (E) {
    if (E->Device) E->CloseScene();
    delete E;
  }
  E = nullptr;
  Engine = nullptr;
  delete Camera;
  Camera = nullptr;
}

// A new engine as `Engine` for a window of Width x Height (not full
// screen), initialised (window, device, sprite, input, camera) when Device;
// nullptr, with nothing left behind, when that fails.
inline TQVEngine *StartEngine(uint32_t Width, uint32_t Height, bool Device = true) {
  TQVEngine *E = NewEngine();
  E->Width = Width;
  E->Height = Height;
  E->Fullscreen = false;
  if (Device && (Failed(E->Initialize()) || !E->Device)) DeleteEngine(E);
  return E;
}

// The program's scrambler as `Encryptor`, with the program's seed, while
// the object lives.
class ProgramScrambler {
public:
  ProgramScrambler() : Saved(Encryptor) {
    Encryptor = &Enc;
    ScrambleBaseSeed = ProgramScrambleSeed;
  }
  ~ProgramScrambler() { Encryptor = Saved; }
  ProgramScrambler(const ProgramScrambler &) = delete;
  ProgramScrambler &operator=(const ProgramScrambler &) = delete;
  TEncrypt Enc;

private:
  TEncrypt *Saved;
};

// The machines of a data folder as the game reads them: the program's
// scrambler, and List as `MachineList` with its first entry chosen, while
// the object lives.
class MachineData : public ProgramScrambler {
public:
  explicit MachineData(TStringList Entries = {}) : List(std::move(Entries)), SavedList(MachineList) {
    MachineList = &List;
    MachineIndex = 0;
  }
  ~MachineData() { MachineList = SavedList; }
  TStringList List;

private:
  TStringList *SavedList;
};

// RIFF WAVE bytes: Samples of 8-bit unsigned mono silence at 22050 Hz.
inline std::vector<uint8_t> SilentWave(uint32_t Samples) {
  std::vector<uint8_t> W;
  auto U32 = [&W](uint32_t V) {
    for (int i = 0; i < 4; ++i) W.push_back(uint8_t(V >> (8 * i)));
  };
  auto U16 = [&W](uint16_t V) {
    W.push_back(uint8_t(V));
    W.push_back(uint8_t(V >> 8));
  };
  auto Tag = [&W](const char *T) { W.insert(W.end(), T, T + 4); };
  Tag("RIFF");
  U32(36 + Samples);
  Tag("WAVE");
  Tag("fmt ");
  U32(16);
  U16(1);
  U16(1);
  U32(22050);
  U32(22050);
  U16(1);
  U16(8);
  Tag("data");
  U32(Samples);
  W.insert(W.end(), Samples, uint8_t(128));
  return W;
}

} // namespace testsupport
