// soak [--frames N] [--seed S] [MACHINE ...]
//
// Plays each demo machine (all of them when none is named) on the null back
// end for N frames of a scripted clock with random input: coins by keys and
// clicks, starts, holds, stops, risk, nudges, pay-out, camera keys, Escape
// and back into play, a close of the window during play, and on disc
// machines the competition. Every frame runs through the real dispatcher.
// After every frame the money must add up: the credit plus what was paid
// out equals the coins inserted plus the wins booked minus the stakes
// taken, and it stays so across leaving and re-entering play (the state
// file in between). One line per machine; the exit status is not 0 when
// money appeared or vanished on any machine.
#include <chrono>
#include <cinttypes>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/input.h"
#include "platform/null/null_audio.h"
#include "platform/null/null_video.h"
#include "platform/win/files.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Callbacks.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr uint8_t DikEscape = 1, DikReturn = 28, DikSpace = 57, DikF1 = 59, DikF9 = 67, DikF12 = 88;
constexpr uint8_t CameraKeys[] = {200, 201, 203, 205, 208, 209, DikF9};

struct TOptions {
  uint64_t Frames = 20000;
  uint32_t Seed = 1;
  std::vector<std::string> Machines;
};

bool ParseOptions(int Argc, char **Argv, TOptions &O) {
  for (int i = 1; i < Argc; ++i) {
    std::string A = Argv[i];
    auto Number = [&](uint64_t &V) {
      if (i + 1 >= Argc) return false;
      char *End = nullptr;
      const char *Text = Argv[++i];
      if (*Text < '0' || *Text > '9') return false;
      errno = 0;
      V = std::strtoull(Text, &End, 10);
      return errno == 0 && End && *End == 0;
    };
    uint64_t V = 0;
    if (A == "--frames") {
      if (!Number(V) || V == 0) return false;
      O.Frames = V;
    } else if (A == "--seed") {
      if (!Number(V) || V > UINT32_MAX) return false;
      O.Seed = uint32_t(V);
    } else if (A.rfind("--", 0) == 0) {
      return false;
    } else {
      O.Machines.push_back(A);
    }
  }
  return true;
}

// The money of the machine that must not change: credit plus paid out
// minus what came in and went into play.
int64_t MoneyOffset() {
  const TMoneyLedger &L = MoneyLedger;
  return int64_t(Machine.Credit) + L.PaidOut - L.Inserted - L.Won + L.Staked;
}

class TSoak {
public:
  TSoak(const TOptions &O) : Options(O), Rng(O.Seed) {}

  // One machine of the list: the totals line; false on a fault.
  bool Run(uint8_t Index, const std::string &Entry);

private:
  bool EnterPlay(bool Competition, bool Restart);
  void LeavePlay(bool ByClose);
  void RandomInput();
  void Frame();
  bool Chance(double P) { return std::uniform_real_distribution<double>(0, 1)(Rng) < P; }
  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Rng); }

  const TOptions &Options;
  std::mt19937 Rng;
  platform::ScriptedClock *Clock = nullptr;
  int64_t Offset = 0;
  // Free play's offset and totals while a competition runs.
  int64_t FreeOffset = 0;
  TMoneyLedger FreeLedger;
  uint32_t MenuFrames = 0;   // frames left in the menus before play again
  uint32_t HeldFrames[256] = {};
  uint32_t ButtonFrames[2] = {};
  uint64_t Games = 0, Escapes = 0, Closes = 0, Competitions = 0;
  bool Restarted = false; // a close ended the program: the next entry starts it again

public:
  void SetClock(platform::ScriptedClock *C) { Clock = C; }
};

// Into play as the player gets there: after a close the program starts
// again and reads the machine's files; then the machine page's game line
// (2, or 19 for the competition) is clicked and the play page built.
bool TSoak::EnterPlay(bool Competition, bool Restart) {
  if (Restart) {
    MainGame->MachineStateFile(true);
    MainGame->LoadPresetFile();
    Restarted = false;
  }
  if (Competition) {
    FreeOffset = Offset;
    FreeLedger = MoneyLedger;
    ++Competitions;
  }
  GameState = GameStateMenus;
  MenuPage = PageMachine;
  HoveredLine = Competition ? 19 : 2;
  MenuText->ApplyOption(HoveredLine);
  PreviousMenuPage = MenuPage;
  MenuPage = PagePlay;
  MenuText->BuildPage(true);
  if (GameState != GameStatePlay) return false;
  // A competition starts from its own credit; free play goes on from what
  // the player had.
  if (Competition || Offset == INT64_MIN) Offset = MoneyOffset();
  return true;
}

void TSoak::LeavePlay(bool ByClose) {
  platform::Input().ClearHeld();
  for (auto &F : HeldFrames) F = 0;
  ButtonFrames[0] = ButtonFrames[1] = 0;
  if (ByClose) {
    bool CanClose = true;
    HandleCloseRequest(CanClose);
    // The program would end here; the soak starts it again (EnterPlay
    // reads the machine's files) and plays on.
    ShutdownPending = 0;
    CloseRequested = false;
    Restarted = true;
    ++Closes;
  } else {
    platform::Input().Keys[DikEscape] = 0x80;
    ++Escapes;
  }
  MenuFrames = 3 + uint32_t(Pick(20));
}

void TSoak::RandomInput() {
  platform::InputState &In = platform::Input();
  auto HoldKey = [&](uint8_t Key, uint32_t Frames) {
    In.Keys[Key] = 0x80;
    HeldFrames[Key] = Frames;
  };
  for (int k = 0; k < 256; ++k) {
    if (HeldFrames[k] > 0 && --HeldFrames[k] == 0) In.Keys[k] = 0;
  }
  for (int b = 0; b < 2; ++b)
    if (ButtonFrames[b] > 0 && --ButtonFrames[b] == 0) In.Buttons[b] = 0;
  const TMachine &M = Machine;
  // Coins: F1..F5, sometimes together with a start in the same step.
  if (Chance(0.02)) {
    HoldKey(uint8_t(DikF1 + Pick(5)), 1 + Pick(4));
    if (Chance(0.5)) HoldKey(DikSpace, 1 + Pick(3));
  }
  // The idle step of a machine that could start: a coin and the start
  // together, so that the coin still counts up while the bet is taken.
  const bool Idle = M.IsLeverMachine ? M.Phase == 5 : M.Phase == 10 || M.Phase == 255;
  if (Idle && M.DisplayedCredit == M.Credit && !In.Keys[DikF1] && Chance(0.05)) {
    HoldKey(uint8_t(DikF1 + Pick(5)), 1 + Pick(2));
    HoldKey(DikSpace, 1 + Pick(3));
  }
  // A pay-out request where the machine takes it (the lever machine in its
  // idle step only).
  if (Idle && Chance(0.004)) HoldKey(DikF12, 1 + Pick(3));
  if (Chance(0.08)) HoldKey(DikSpace, 1 + Pick(30));
  if (Chance(0.01)) HoldKey(DikReturn, 1 + Pick(3));
  if (Chance(0.0005)) HoldKey(DikF12, 1 + Pick(5));
  if (Chance(0.01)) HoldKey(CameraKeys[Pick(int(sizeof CameraKeys))], 1 + Pick(40));
  if (Chance(0.005)) In.Wheel += (Pick(2) ? 120 : -120);
  // The mouse: moves, presses and clicks on whatever lies under it.
  if (Chance(0.05))
    HandlePointerMove(0, uint16_t(Pick(int(Engine->Width))), uint16_t(Pick(int(Engine->Height))));
  if (Chance(0.03)) {
    int B = Pick(2);
    In.Buttons[B] = 0x80;
    ButtonFrames[B] = 1 + Pick(5);
    HandleButtonDown(B, 0, uint16_t(Mouse.X), uint16_t(Mouse.Y));
  }
}

void TSoak::Frame() {
  Clock->Advance(8 + uint32_t(Pick(40)));
  Engine->RunFrame();
}

bool TSoak::Run(uint8_t Index, const std::string &Entry) {
  MachineIndex = Index;
  MoneyLedger = TMoneyLedger();
  Offset = INT64_MIN;
  Games = Escapes = Closes = Competitions = 0;
  MainGame->InitDefaults();
  MainGame->SwitchMachine();
  const bool Disc = !Machine.IsLeverMachine;
  if (!EnterPlay(false, true)) {
    std::printf("%-14s the play page did not start play\n", Entry.c_str());
    return false;
  }
  platform::Input() = platform::InputState();
  for (auto &F : HeldFrames) F = 0;
  MenuFrames = 0;

  uint64_t Bad = 0;
  int64_t BadBy = 0;
  const auto Start = std::chrono::steady_clock::now();
  uint64_t f = 0;
  for (; f < Options.Frames; ++f) {
    if (GameState == GameStatePlay) {
      platform::Input().Keys[DikEscape] = 0;
      if (CompetitionIntro && Chance(0.02)) platform::Input().Keys[DikSpace] = 0x80;
      RandomInput();
      // Now and then leave play: Escape, or the window closed, preferably
      // while the display still counts a win.
      bool Counting = Machine.Credit != Machine.DisplayedCredit;
      if (Chance(Counting ? 0.002 : 0.0004)) LeavePlay(Chance(0.5));
    } else if (GameState == GameStateMenus) {
      platform::Input().ClearHeld();
      if (MenuFrames > 0) --MenuFrames;
      if (MenuFrames == 0) {
        // A competition's credit is not the player's: leaving it brought
        // the saved state back, and free play's totals go on.
        if (CompetitionOn) {
          Offset = FreeOffset;
          MoneyLedger = FreeLedger;
        }
        if (!EnterPlay(Disc && Chance(0.2), Restarted)) {
          std::printf("%-14s the play page did not start play\n", Entry.c_str());
          return false;
        }
      }
    }
    Frame();
    if (Offset != INT64_MIN && MoneyOffset() != Offset && GameState == GameStatePlay) {
      Bad = f + 1;
      BadBy = MoneyOffset() - Offset;
      break;
    }
  }
  const int64_t Staked = MoneyLedger.Staked;
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  const int32_t Stake = Disc ? int32_t(Machine.Stake) : std::max<int32_t>(Machine.Bet, 1);
  Games = Stake > 0 ? uint64_t(Staked / Stake) : 0;
  std::string Name = Entry.size() > 4 ? Entry.substr(0, Entry.size() - 4) : Entry;
  std::printf("%-14s frames %" PRIu64 "  %.0f frames/s  inserted %" PRId64 "  won %" PRId64 "  staked %" PRId64
              "  paid out %" PRId64 "  credit %d  counting %d  games ~%" PRIu64 "  escapes %" PRIu64
              "  closes %" PRIu64 "  competitions %" PRIu64 "  ",
              Name.c_str(), Bad ? Bad : f, Seconds > 0 ? double(f) / Seconds : 0.0, MoneyLedger.Inserted, MoneyLedger.Won,
              Staked, MoneyLedger.PaidOut, Machine.DisplayedCredit, Machine.Credit - Machine.DisplayedCredit,
              Games, Escapes, Closes, Competitions);
  if (Bad) {
    std::printf("money NOT conserved at frame %" PRIu64 " (%+" PRId64 " cents, phase %d)\n", Bad, BadBy,
                int(Machine.Phase));
    return false;
  }
  std::printf("money conserved\n");
  return true;
}

} // namespace

int main(int Argc, char **Argv) {
  TOptions Options;
  if (!ParseOptions(Argc, Argv, Options)) {
    std::fprintf(stderr, "usage: soak [--frames N] [--seed S] [MACHINE ...]\n");
    return 2;
  }
  // A copy of the data folder next to the program, so that the state and
  // hiscore files the run writes stay out of it.
  namespace fs = std::filesystem;
  const fs::path Datas = fs::path(platform::ExecutableDir()) / "DATAS";
  std::error_code Ec;
  const fs::path Work = fs::temp_directory_path(Ec) / ("zk-soak-" + std::to_string(::getpid()));
  // Removed on every way out, also after a copy that failed half-way.
  struct TCleanup {
    fs::path P;
    ~TCleanup() {
      std::error_code E;
      fs::remove_all(P, E);
    }
  } Cleanup{Work};
  fs::copy(Datas, Work, fs::copy_options::recursive, Ec);
  if (Ec || !platform::SetCurrentDir(Work.string())) {
    std::fprintf(stderr, "soak: cannot copy the data folder %s: %s\n", Datas.string().c_str(),
                 Ec.message().c_str());
    return 2;
  }

  platform::NullVideo Video;
  platform::ScriptedClock Clock;
  Clock.DayMs = Options.Seed % 86400000u;
  platform::NullAudio Audio{22050};
  platform::ResetWindowSystem();
  platform::SetVideoBackend(&Video);
  platform::SetClock(&Clock);
  platform::SetAudioBackend(&Audio);
  SetHaltHandler([](int Code) { throw THaltSignal{Code}; });

  TEncrypt Enc;
  Encryptor = &Enc;
  ScrambleBaseSeed = ProgramScrambleSeed;
  TStringList List = platform::FindFiles("Machines\\*.txt");
  MachineList = &List;
  SoundOn = false;
  MusicChoice = 0;

  Engine = new TQVEngine();
  // A small back buffer: the null device clears it every frame.
  Engine->Width = 160;
  Engine->Height = 120;
  Engine->Fullscreen = false;
  Engine->OnDrawFrame = HandleFrame;
  Engine->OnCloseRequest = HandleCloseRequest;
  if (Engine->Initialize() != S_OK) {
    std::fprintf(stderr, "soak: the null device did not open\n");
    return 2;
  }
  MusicEngine = new TQVMusicEngine();
  MusicEngine->Init(nullptr, 128, 8);
  Effects = new TEffects();
  Menu = new TMenu();
  MenuText = new TMenuText();
  MainGame = new TMainGame();
  Cursor = new TCursor();

  std::vector<std::string> Names = Options.Machines;
  if (Names.empty()) Names = List;
  TSoak Soak(Options);
  Soak.SetClock(&Clock);
  int Faults = 0;
  try {
    for (const std::string &Want : Names) {
      int Found = -1;
      for (size_t i = 0; i < List.size() && i < 255; ++i) {
        const std::string &E = List[i];
        if (strcasecmp(E.c_str(), Want.c_str()) == 0 || strcasecmp(E.c_str(), (Want + ".txt").c_str()) == 0)
          Found = int(i);
      }
      if (Found < 0) {
        std::printf("%-14s no such machine\n", Want.c_str());
        ++Faults;
        continue;
      }
      if (!Soak.Run(uint8_t(Found), List[size_t(Found)])) ++Faults;
    }
  } catch (const THaltSignal &H) {
    std::fprintf(stderr, "soak: the program halted with status %d\n", H.ExitCode);
    return 2;
  } catch (const std::exception &E) {
    std::fprintf(stderr, "soak: %s\n", E.what());
    return 2;
  }
  std::fflush(stdout);
  return Faults == 0 ? 0 : 1;
}
