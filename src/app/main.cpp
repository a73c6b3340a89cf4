// The program's executable: chooses the back ends and runs the program's
// entry. ZK_VIDEO=null runs without a window, GPU or audio device.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/u_error.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_video.h"
#include "platform/win/window.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"

namespace {
std::atomic<bool> QuitSignal{false};
void OnSignal(int) { QuitSignal = true; }
} // namespace

int main(int argc, char **argv) {
  const char *Choice = std::getenv("ZK_VIDEO");
  bool Headless = Choice && std::strcmp(Choice, "null") == 0;
  static platform::NullVideo NullVideo;
  static platform::SdlVideo SdlVideo;
  if (Headless) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    NullVideo.QuitFlag = &QuitSignal;
    platform::SetVideoBackend(&NullVideo);
    // A headless run has no sound device: nothing would ever mix.
    static std::unique_ptr<platform::NullAudio> Audio = platform::CreateNullAudio();
    Audio->Devices = 0;
  } else {
    if (!SdlVideo.Init()) {
      std::fprintf(stderr, "No video driver could be started: %s\n", platform::SdlVideo::LastError().c_str());
      return 1;
    }
    platform::SetVideoBackend(&SdlVideo);
    // Without an audio device the program goes on silently.
    static std::unique_ptr<platform::SdlAudio> Audio = platform::CreateSdlAudio();
  }
  SetBeforeExit([] { platform::SdlVideo::ShutdownAll(); });
  try {
    MainProgram(argc, argv);
  } catch (const std::exception &E) {
    MessageBoxA(nullptr, E.what(), "Error", MB_OK | MB_ICONERROR);
    Halt(1);
  }
}
