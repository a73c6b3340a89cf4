// The machine definition reader on arbitrary text; a definition that loads
// is then evaluated at stop positions taken from the input.
// links: game platform_null
// seeds: Machines/*.txt
#include <cstddef>
#include <cstdint>
#include "engine/u_Encrypt.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"

// Each run first resets the global machine state, so nothing carries over from the input before. A
// definition rejected by exception is a normal end; an accepted one is applied to the globals, and
// the same bytes are then reused in groups of five to set positions, state and flags before the
// win evaluation and the calls that follow it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  TStringList Lines = TEncrypt::SplitLines(Data, Size);
  Machine = TMachine{};
  for (auto &R : ReelMotion) R = TReelMotion{};
  NudgeSetup = TNudgeSetup{};
  TMachineDefinition Def = CurrentMachineDefinition();
  try {
    ParseMachineDefinition(Lines, "Machines\\FUZZ.txt", Def);
  } catch (const EMachineDefinitionError &) {
    return 0;
  }
  ApplyMachineDefinition(Def);
  TMainGame G;
  // Only whole groups count, 64 at most: 12 bytes give two.
  for (size_t i = 0; i + 5 <= Size && i < 64 * 5; i += 5) {
    // The remainder keeps each position below its reel's symbol count, which must not be zero.
    for (int r = 0; r < 5; ++r) Machine.ReelPosition[r] = uint8_t(Data[i + r] % Machine.ReelSymbols[r]);
    GameState = Data[i] & 1 ? GameStatePlay : (Data[i] & 2 ? GameStateLikelihood : GameStateSimulation);
    Machine.Phase = Data[i + 1] & 1 ? 100 : 0;
    Machine.DisplayedSpecialGames = Data[i + 2];
    Likelihood.Running = Data[i + 3] & 1;
    CompetitionOn = Data[i + 4] & 1;
    G.EvaluateWin(Data[i + 4] & 2);
    Machine.RiskPos = int8_t(Data[i + 3]);
    G.RiskStepExceedsLimit();
    G.ClearCompletedSeries();
    G.UpdateWinPlanLamps(Data[i] & 4);
  }
  return 0;
}
