// The readers of the settings file, the design size file and the required
// file list on arbitrary content. The first byte chooses the file; the rest
// is its text as the reader sees it (scrambled first).
// links: shell platform_null
// seeds: DEFRESO.TXT
// seeds: FILELIST.TXT
#include "fuzz_folder.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "platform/win/files.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/u_Main.h"
#include "shell/variables/u_Variables.h"

namespace {
TEncrypt Enc;
TCheckSystem Checks;
TMenu TheMenu;
TStringList Modes{"9906400480", "16064004800", "16080006001", "32080006002"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzzsupport::EnterWorkFolder("/tmp/zk_fuzz_settings_XXXXXX");
  platform::CreateDirectories("SUB");
  platform::WriteFileAtomic("A.TXT", "a", 1);
  platform::WriteFileAtomic("SUB\\B.TXT", "b", 1);
  // Every mode list here offers a mode, so nothing may halt.
  SetHaltHandler([](int) { std::abort(); });
  Encryptor = &Enc;
  CheckSystem = &Checks;
  ScrambleBaseSeed = ProgramScrambleSeed;
  DisplayModes = &Modes;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  if (Size == 0) return 0;
  uint8_t Kind = Data[0] % 3;
  std::vector<uint8_t> Body(Data + 1, Data + Size);
  const char *Names[3] = {"FIRSTINT.CFG", "DEFRESO.TXT", "FILELIST.TXT"};
  std::string Name = Names[Kind];
  Enc.CodeStream(Body, 0, Enc.SeedFromName(Name, ScrambleBaseSeed, false));
  if (!platform::WriteFileAtomic(Name, Body)) return 0;
  CommandLineParameter = Data[0] & 4 ? "-g" : "";
  if (Kind == 2) {
    Checks.CheckFileList(Name);
  } else {
    TheMenu.LoadStartupSettings();
    if (DisplayModeIndex >= Modes.size()) std::abort();
    if (DisplaySetup.DesignWidth == 0 || DisplaySetup.DesignHeight == 0) std::abort();
    TheMenu.LoadSettings();
  }
  return 0;
}
