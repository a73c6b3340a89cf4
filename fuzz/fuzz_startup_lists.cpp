// The start-up's list readers on arbitrary content: the counts of LANGS,
// MUSIC, MESHES, TEXTURES and FONTS, the exit-picture values of SPLASH.TXT
// and the cursor's CURSOR.TXT. The first byte chooses the file; the rest is
// its text as the reader sees it (scrambled first).
// links: frontend platform_null
// seeds: SPLASH.TXT
// seeds: CURSOR.TXT
// seeds: MUSIC.TXT
// seeds: LANGS.TXT
#include "fuzz_folder.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuFont.h"
#include "platform/win/files.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"

namespace {
TEncrypt Enc;
TMenu TheMenu;
const char *const Names[7] = {"LANGS.TXT", "MUSIC.TXT", "MESHES.TXT", "TEXTURES.TXT",
                              "FONTS.TXT", "SPLASH.TXT", "CURSOR.TXT"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzzsupport::EnterWorkFolder("/tmp/zk_fuzz_startup_lists_XXXXXX");
  // One machine, so the machine list is never empty and nothing may halt.
  platform::CreateDirectories("Machines");
  platform::WriteFileAtomic("Machines\\A.txt", "a", 1);
  SetHaltHandler([](int) { std::abort(); });
  Encryptor = &Enc;
  ScrambleBaseSeed = ProgramScrambleSeed;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  if (Size == 0) return 0;
  const std::string Name = Names[Data[0] % 7];
  std::vector<uint8_t> Body(Data + 1, Data + Size);
  Enc.CodeStream(Body, 0, Enc.SeedFromName(Name, ScrambleBaseSeed, false));
  if (!platform::WriteFileAtomic(Name, Body)) return 0;
  if (Name == "CURSOR.TXT") {
    TheMenu.LoadCursor();
  } else {
    TheMenu.LoadLists();
    if (LanguageCount == 0 || FontCount == 0 || ExitPictureCount > 255) std::abort();
  }
  std::remove(Name.c_str());
  return 0;
}
