// The readers of the menu pages' data files on arbitrary content: an info
// page file (built as every page of the manual) and the language list
// (built as the language page). The first byte chooses the file and the
// page number; the rest is the file's text as the reader sees it
// (scrambled first). Every line shown must stay within its text.
// links: frontend platform_null
// seeds: INFOS/MANUAL0.TXT
// seeds: INFOS/CREDITS1.TXT
// seeds: LANGS.TXT
#include "fuzz_folder.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

namespace {
TEncrypt Enc;
TMenu TheMenu;
TMenuText Pages;

void CheckLines() {
  for (int i = 1; i <= MaxMenuLines; ++i) {
    const TLine &L = MenuLines[i];
    if (L.Kind > 5 || L.Style > 5 || L.Font > 3) std::abort();
    if (L.Length < 0 || size_t(L.Length) > L.Text.size()) std::abort();
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzzsupport::EnterWorkFolder("/tmp/zk_fuzz_info_page_XXXXXX");
  platform::CreateDirectories("INFOS");
  Encryptor = &Enc;
  Menu = &TheMenu;
  MenuText = &Pages;
  ScrambleBaseSeed = ProgramScrambleSeed;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  if (Size == 0) return 0;
  const bool LanguageList = Data[0] & 1;
  const std::string Name = LanguageList ? "LANGS.TXT" : "INFOS\\MANUAL0.TXT";
  std::vector<uint8_t> Body(Data + 1, Data + Size);
  Enc.CodeStream(Body, 0, Enc.SeedFromName(Name, ScrambleBaseSeed, false));
  if (!platform::WriteFileAtomic(Name, Body)) return 0;
  Language = 0;
  // A rebuild, not a page change by the user: no background is loaded.
  MenuPage = LanguageList ? PageLanguage : PageManual;
  PreviousMenuPage = PageMain;
  HoveredLine = 0;
  InfoPageId = PageManual;
  if (LanguageList) {
    Pages.BuildPage(true);
    CheckLines();
    return 0;
  }
  // The first pages and one far beyond the text.
  for (int32_t n : {0, 1, 2, 3, int32_t(Data[0] >> 1) * 1000}) {
    InfoPageNumber = n;
    Pages.BuildPage(n == 0);
    CheckLines();
  }
  return 0;
}
