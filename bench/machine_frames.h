// The set-up the frame benchmarks share: an engine of 800 x 600 on a video
// back end, and the frames of a demo machine on the null back end with the
// reels turning, one benchmark per demo machine.
#pragma once
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include "../tests/rendering/machine_scene.h"
#include "platform/null/null_video.h"

namespace benchframes {

// The engine of a frame benchmark on Video; nullptr, with the benchmark
// skipped, when it has no device.
inline TQVEngine *StartEngine(benchmark::State &State, platform::IVideoBackend &Video) {
  TQVEngine *E = machinescene::StartEngine(Video, 800, 600);
  if (!E) State.SkipWithError("no device");
  return E;
}

// State's loop over the frames of the demo machine Entry on the null back
// end: the machine loaded and prepared with its reels turning, Ready called
// (when given), then in each iteration EachFrame (when given) and one engine
// frame with Draw as its frame routine.
inline void RunMachineFrames(benchmark::State &State, const std::string &Entry, TNotifyProc Draw,
                             const std::function<void()> &Ready = nullptr,
                             const std::function<void()> &EachFrame = nullptr) {
  platform::NullVideo V;
  TQVEngine *E = StartEngine(State, V);
  if (!E) return;
  {
    machinescene::TMachineScene Scene;
    std::string Error;
    if (!Scene.Load(Entry, Error)) {
      State.SkipWithError(Error.c_str());
    } else {
      Scene.Prepare(machinescene::TMoment::Turning);
      if (Ready) Ready();
      E->OnDrawFrame = Draw;
      for (auto _ : State) {
        if (EachFrame) EachFrame();
        E->RunFrame();
      }
      E->OnDrawFrame = nullptr;
    }
  }
  machinescene::StopEngine(E);
}

// Registers Run as "Name/<machine>" for every demo machine, in microseconds.
inline int RegisterForDemoMachines(const std::string &Name, void (*Run)(benchmark::State &, const std::string &)) {
  for (const std::string &Entry : machinescene::DemoMachines())
    benchmark::RegisterBenchmark((Name + "/" + Entry.substr(0, Entry.size() - 4)).c_str(), Run, Entry)
        ->Unit(benchmark::kMicrosecond);
  return 0;
}

} // namespace benchframes
