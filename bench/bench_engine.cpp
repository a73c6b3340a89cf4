// links: render platform_sdl platform_null
// The scrambler's throughput and the cost of one empty frame through the
// engine on the null and the OpenGL (offscreen) back ends, and a play frame
// of each demo machine on the null back end (flow step and machine
// renderer inside the engine's frame).
#include <benchmark/benchmark.h>
#include "machine_frames.h"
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
  TQVEngine *E = benchframes::StartEngine(State, Video);
  if (!E) return;
  for (auto _ : State) E->RunFrame();
  machinescene::StopEngine(E);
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
  benchframes::RunMachineFrames(State, Entry, PlayStep, nullptr, [] { FrameTick += 16; });
}

static const int NullPlayFramesRegistered = benchframes::RegisterForDemoMachines("NullPlayFrame", NullPlayFrame);
