// links: shell platform_null
// A whole play frame of each demo machine on the null back end, through the
// dispatcher: the play frame driver with its keys, flow step, machine
// renderer, lines, hint, cursor (target: at most 20 microseconds).
#include <benchmark/benchmark.h>
#include "machine_frames.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "shell/u_Callbacks.h"

static void NullGameFrame(benchmark::State &State, const std::string &Entry) {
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
  benchframes::RunMachineFrames(State, Entry, HandleFrame, [] { TransitionKind = 0; });
  Menu = nullptr;
  Effects = nullptr;
  MenuText = nullptr;
  Cursor = nullptr;
}

static const int NullGameFramesRegistered = benchframes::RegisterForDemoMachines("NullGameFrame", NullGameFrame);
