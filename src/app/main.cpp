// The program's executable: chooses the back ends and runs the program's
// entry. ZK_VIDEO=null runs without a window, GPU or audio device.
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

int main(int argc, char **argv) {
  const char *Choice = std::getenv("ZK_VIDEO");
  bool Headless = Choice && std::strcmp(Choice, "null") == 0;
  // The back ends live until the process ends and are never destroyed: no
  // destructor of theirs runs on the way out, whatever ends the process.
  if (Headless) {
    auto *Video = new platform::NullVideo();
    Video->PaceFrames();
    platform::SetVideoBackend(Video);
    // A headless run has no sound device: nothing would ever mix.
    platform::NullAudio *Audio = platform::CreateNullAudio().release();
    Audio->Devices = 0;
  } else {
    auto *Video = new platform::SdlVideo();
    if (!Video->Init()) {
      std::fprintf(stderr, "No video driver could be started: %s\n", platform::SdlVideo::LastError().c_str());
      return 1;
    }
    platform::SetVideoBackend(Video);
    // Without an audio device the program goes on silently.
    platform::CreateSdlAudio().release();
  }
  SetBeforeExit([] { platform::SdlVideo::ShutdownAll(); });
  try {
    MainProgram(argc, argv);
  } catch (const std::exception &E) {
    MessageBoxA(nullptr, E.what(), "Error", MB_OK | MB_ICONERROR);
    Halt(1);
  }
}
