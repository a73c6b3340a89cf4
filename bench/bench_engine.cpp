// links: render platform_sdl platform_null
// The scrambler's throughput and the cost of one empty frame through the
// engine on the null and the OpenGL (offscreen) back ends, and a play frame
// of each demo machine on the null back end (flow step and machine
// renderer inside the engine's frame).
#include <benchmark/benchmark.h>
#include "../tests/rendering/machine_scene.h"
#include <cstdlib>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "platform/null/null_video.h"
#include "platform/sdl/sdl_video.h"

static void Scramble(benchmark::State &State) {
  std::vector<uint8_t> B(size_t(State.range(0)), 7);
  TEncrypt E;
  for (auto _ : State) {
    E.CodeBuffer(B, 0, 12345);
    benchmark::DoNotOptimize(B.data());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * State.range(0));
}
BENCHMARK(Scramble)->Arg(1 << 20);

static void Frame(benchmark::State &State, platform::IVideoBackend &Video) {
  platform::ResetWindowSystem();
  platform::SetVideoBackend(&Video);
  TQVEngine E;
  Engine = &E;
  E.Width = 800;
  E.Height = 600;
  E.Fullscreen = false;
  if (Failed(E.Initialize())) {
    State.SkipWithError("no device");
    return;
  }
  for (auto _ : State) E.RunFrame();
  E.CloseScene();
  Engine = nullptr;
  platform::SetVideoBackend(nullptr);
}

static void NullFrame(benchmark::State &State) {
  platform::NullVideo V;
  Frame(State, V);
}
BENCHMARK(NullFrame);

static void GlFrame(benchmark::State &State) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ZK_FRAME_PACING", "off", 0); // measured unpaced
  platform::SdlVideo V;
  if (!V.Init()) {
    State.SkipWithError("no SDL video");
    return;
  }
  Frame(State, V);
}
BENCHMARK(GlFrame);

namespace {
// One play frame: the mouse ray through the middle of the screen (as the
// frame driver computes it), the flow step and the machine.
void PlayStep() {
  Engine->UpdatePickRay(POINT{400, 300});
  if (Machine.IsLeverMachine)
    MainGame->RunLeverMachine();
  else
    MainGame->RunDiscMachine();
  MainGame->RenderMachine();
}
} // namespace

static void NullPlayFrame(benchmark::State &State, const std::string &Entry) {
  platform::NullVideo V;
  TQVEngine *E = machinescene::StartEngine(V, 800, 600);
  if (!E) {
    State.SkipWithError("no device");
    return;
  }
  {
    machinescene::TMachineScene Scene;
    std::string Error;
    if (!Scene.Load(Entry, Error)) {
      State.SkipWithError(Error.c_str());
    } else {
      Scene.Prepare(machinescene::TMoment::Turning);
      E->OnDrawFrame = PlayStep;
      for (auto _ : State) {
        FrameTick += 16;
        E->RunFrame();
      }
      E->OnDrawFrame = nullptr;
    }
  }
  machinescene::StopEngine(E);
}

static const int NullPlayFramesRegistered = [] {
  for (const std::string &Entry : machinescene::DemoMachines())
    benchmark::RegisterBenchmark(("NullPlayFrame/" + Entry.substr(0, Entry.size() - 4)).c_str(), NullPlayFrame,
                                 Entry)
        ->Unit(benchmark::kMicrosecond);
  return 0;
}();
