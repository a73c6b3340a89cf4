// The readers of the machine state, hiscore and preset files on arbitrary
// content. The first byte chooses the file; the rest is its text as the
// reader sees it (scrambled first where the file is scrambled).
// links: game platform_null
// seeds: Machines/*.txt
#include "fuzz_folder.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/u_Encrypt.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

namespace {
TEncrypt Enc;
TStringList List{"FUZZ.txt"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzzsupport::EnterWorkFolder("/tmp/zk_fuzz_files_XXXXXX");
  platform::CreateDirectories("MACHINES");
  Encryptor = &Enc;
  ScrambleBaseSeed = ProgramScrambleSeed;
  MachineList = &List;
  MachineIndex = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  if (Size == 0) return 0;
  uint8_t Kind = Data[0] % 4;
  std::vector<uint8_t> Body(Data + 1, Data + Size);
  const char *Names[4] = {"MACHINES\\FUZZ.CFG", "MACHINES\\FUZZ.SHI", "MACHINES\\FUZZ.HI", "MACHINES\\FUZZ.cht"};
  std::string Name = Names[Kind];
  if (Kind < 3) Enc.CodeStream(Body, 0, Enc.SeedFromName(Name, ScrambleBaseSeed, false));
  if (!platform::WriteFileAtomic(Name, Body)) return 0;
  Machine = TMachine{};
  Machine.IsLeverMachine = Data[0] & 4 ? 1 : 0;
  Machine.JackpotStart = Data[0] & 8 ? 500 : 0;
  for (int s = 1; s <= 8; ++s) Machine.BetStepAllowed[s] = (Data[0] >> 4) & 1 ? s % 2 : 0;
  CameraDistanceMin = 150, CameraDistanceMax = 300;
  TMainGame G;
  std::string Text;
  switch (Kind) {
  case 0: G.MachineStateFile(true); break;
  case 1: Machine.IsLeverMachine = 1; G.HiscoreFile(true, Text); break;
  case 2: Machine.IsLeverMachine = 0; G.HiscoreFile(true, Text); break;
  default: G.LoadPresetFile(); break;
  }
  return 0;
}
