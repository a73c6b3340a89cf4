// links: shell platform_null
// A whole play frame of each demo machine on the null back end, through the
// dispatcher: the play frame driver with its keys, flow step, machine
// renderer, lines, hint, cursor (target: at most 20 microseconds).
#include <benchmark/benchmark.h>
#include "../tests/rendering/machine_scene.h"
#include "engine/qv_engine.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "platform/null/null_video.h"
#include "shell/u_Callbacks.h"

static void NullGameFrame(benchmark::State &State, const std::string &Entry) {
  platform::ResetWindowSystem();
  platform::NullVideo V;
  platform::SetVideoBackend(&V);
  TQVEngine E;
  Engine = &E;
  E.Width = 800;
  E.Height = 600;
  E.Fullscreen = false;
  if (Failed(E.Initialize())) {
    State.SkipWithError("no device");
    return;
  }
  TMenu Toolkit;
  TEffects Transitions;
  TMenuText Pages;
  TCursor Pointer;
  Menu = &Toolkit;
  Effects = &Transitions;
  MenuText = &Pages;
  Cursor = &Pointer;
  SoundOn = false;
  MusicChoice = 0;
  {
    machinescene::TMachineScene Scene;
    std::string Error;
    if (!Scene.Load(Entry, Error)) {
      State.SkipWithError(Error.c_str());
    } else {
      Scene.Prepare(machinescene::TMoment::Turning);
      TransitionKind = 0;
      E.OnDrawFrame = HandleFrame;
      for (auto _ : State) E.RunFrame();
      E.OnDrawFrame = nullptr;
    }
  }
  Menu = nullptr;
  Effects = nullptr;
  MenuText = nullptr;
  Cursor = nullptr;
  E.CloseScene();
  Engine = nullptr;
  platform::SetVideoBackend(nullptr);
}

static const int NullGameFramesRegistered = [] {
  for (const std::string &Entry : machinescene::DemoMachines())
    benchmark::RegisterBenchmark(("NullGameFrame/" + Entry.substr(0, Entry.size() - 4)).c_str(), NullGameFrame,
                                 Entry)
        ->Unit(benchmark::kMicrosecond);
  return 0;
}();
