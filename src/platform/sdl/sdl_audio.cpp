#include "platform/sdl/sdl_audio.h"
#include <SDL.h>
#include <cstdio>
#include <dlfcn.h>

namespace platform {

namespace {
constexpr int DeviceRate = 44100;

// The ALSA library prints every failed step of its configuration to
// standard error; without a sound card that is eight lines for one fact,
// which the program tells in one line of its own. The library is the one
// SDL loads; it stays loaded for the whole run, so SDL finds it with the
// handler set.
void AlsaQuiet(const char *, int, const char *, int, const char *, ...) {}
using AlsaErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

AlsaSetErrorHandler AlsaHandlerSetter() {
  static void *Lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  return Lib ? reinterpret_cast<AlsaSetErrorHandler>(dlsym(Lib, "snd_lib_error_set_handler")) : nullptr;
}
} // namespace

// The mixer exists from the start; the device opens only in Open.
SdlAudio::SdlAudio() : Mix(std::make_shared<AudioMixer>(DeviceRate)) {}

SdlAudio::~SdlAudio() {
  Close();
  if (Audio() == this) SetAudioBackend(nullptr);
}

void SdlAudio::Callback(void *User, uint8_t *Stream, int Len) {
  auto *Self = static_cast<SdlAudio *>(User);
  // A stereo 16-bit frame is 4 bytes, so 4096 bytes ask for 1024 frames.
  Self->Mix->Mix(reinterpret_cast<int16_t *>(Stream), size_t(Len) / 4);
}

bool SdlAudio::Open() {
  if (Device) return true;
  AlsaSetErrorHandler SetAlsaHandler = AlsaHandlerSetter();
  if (SetAlsaHandler) SetAlsaHandler(&AlsaQuiet);
  const bool Opened = OpenDevice();
  // Once a device plays, the library's messages are worth reading again.
  if (Opened && SetAlsaHandler) SetAlsaHandler(nullptr);
  return Opened;
}

bool SdlAudio::OpenDevice() {
  if (!SubsystemUp) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Error = SDL_GetError();
      return false;
    }
    SubsystemUp = true;
  }
  SDL_AudioSpec Want;
  SDL_zero(Want);
  Want.freq = DeviceRate;
  Want.format = AUDIO_S16SYS;
  Want.channels = 2;
  Want.samples = 1024;
  Want.callback = &SdlAudio::Callback;
  Want.userdata = this;
  SDL_AudioSpec Have;
  // No changes allowed: SDL converts to whatever the device needs.
  SDL_AudioDeviceID Id = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
  if (Id == 0) {
    Error = SDL_GetError();
    return false;
  }
  Device = Id;
  SDL_PauseAudioDevice(Device, 0);
  return true;
}

void SdlAudio::Close() {
  if (Device) {
    // After a full SDL_Quit the device is already gone, so only the fields are reset.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(Device);
    Device = 0;
  }
  if (SubsystemUp) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SubsystemUp = false;
  }
}

std::unique_ptr<SdlAudio> CreateSdlAudio() {
  auto A = std::make_unique<SdlAudio>();
  if (!A->Open())
    std::fprintf(stderr, "There is no audio device (%s); the program runs silently.\n", A->OpenError().c_str());
  SetAudioBackend(A.get());
  return A;
}

} // namespace platform
