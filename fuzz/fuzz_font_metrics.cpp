// links: frontend
// seeds: FONTS/*.OFS
// Reads arbitrary bytes as a font metrics file; a file that is taken must
// give values inside their ranges, row starts within the strip, and text
// widths measured without overflow.
#include <cstdint>
#include <cstdlib>
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "shell/variables/u_Variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  TStringList Lines = TEncrypt::SplitLines(Data, Size);
  TFontMetrics M;
  std::string Error;
  if (!ParseFontMetrics(Lines, M, Error)) {
    if (Error.empty()) std::abort();
    return 0;
  }
  if (M.VariantCount < 1 || M.VariantCount > 4 || M.StyleCount < 0 || M.StyleCount > 6) std::abort();
  if (M.BoundaryCount < 1 || M.BoundaryCount > 61) std::abort();
  for (int v = 0; v < M.VariantCount; ++v) {
    uint16_t R[4];
    ComputeFontRowStarts(M.Variants[v], M.BoundaryCount, Size % 2048, R);
    for (int r = 0; r < 4; ++r)
      if (R[r] != NoFontRow && r > 0 && R[r - 1] == NoFontRow) std::abort();
    FontVariants[v] = M.Variants[v];
  }
  TextScaleX = float(M.SizePercent) / 100.0f;
  for (int v = 0; v < M.VariantCount; ++v) TMenu::TextWidth("ZUFALLSKISTE 2: \xC4\xD6\xDC ?!", uint8_t(v));
  return 0;
}
