// links: engine
// seeds: *.TXT
// Splits arbitrary bytes into lines as a scrambled text list is read, and
// checks that joining and splitting again gives the same lines.
#include <cstdint>
#include <cstdlib>
#include "engine/u_Encrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  TStringList Lines = TEncrypt::SplitLines(Data, Size);
  std::vector<uint8_t> Joined = TEncrypt::JoinLines(Lines);
  if (TEncrypt::SplitLines(Joined.data(), Joined.size()) != Lines) std::abort();
  return 0;
}
