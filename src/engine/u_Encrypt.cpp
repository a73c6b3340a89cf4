/*
 * Shifts bytes by a key stream that depends on a file's name and a base seed, and turns text into
 * line lists and back. Loading reads the whole file, undoes the shift and then splits; saving
 * joins, shifts and then writes. Both sides must derive the same seed, so a scrambled file cannot
 * simply be renamed. No state is kept between calls.
 */
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_random.h"
#include "platform/win/files.h"

TEncrypt *Encryptor = nullptr;
int32_t ScrambleBaseSeed = 0;

// The whole string counts, including any folder part, while the case of a to z does not. For "ab"
// the sum is 1 * 65 + 2 * 66 = 197, so base 1000 gives 803, or 1197 with Positive.
int32_t TEncrypt::SeedFromName(const std::string &FileName, int32_t BaseSeed, bool Positive) {
  if (BaseSeed == 0) return 0;
  uint32_t S = 0;
  for (size_t i = 0; i < FileName.size(); ++i) {
    uint8_t C = static_cast<uint8_t>(FileName[i]);
    if (C >= 'a' && C <= 'z') C = uint8_t(C - 32);
    S += uint32_t(i + 1) * C;
  }
  uint32_t B = static_cast<uint32_t>(BaseSeed);
  return static_cast<int32_t>(Positive ? B + S : B - S);
}

void TEncrypt::CodeBuffer(uint8_t *Data, size_t Size, uint8_t Mode, int32_t Seed) {
  if (Mode > 1) return;
  // The program's generator seeded with Seed, on a seed of its own so that
  // the program's stays as it was: byte i's key is the seed's top byte
  // after step i + 1 (Random(256)). Four seeds, each four steps apart, go
  // on side by side with the generator's four-step form.
  constexpr uint32_t A = 134775813u, A2 = A * A, A4 = A2 * A2;
  // One step is S * A + 1. Two steps give S * A2 + A + 1, and applying that twice gives S * A4 +
  // C2 * A2 + C2.
  constexpr uint32_t C2 = A + 1u, C4 = C2 * A2 + C2;
  uint32_t S[4];
  S[0] = NextSeed(static_cast<uint32_t>(Seed));
  for (int k = 1; k < 4; ++k)
    S[k] = NextSeed(S[k - 1]);
  // Bytes wrap modulo 256, which makes the two modes exact inverses: 250 with key 10 becomes 4,
  // and 4 - 10 becomes 250 again.
  const int Sign = Mode == 0 ? 1 : -1;
  size_t i = 0;
  for (; i + 4 <= Size; i += 4)
    for (int k = 0; k < 4; ++k) {
      Data[i + k] = uint8_t(Data[i + k] + Sign * int(S[k] >> 24));
      S[k] = S[k] * A4 + C4;
    }
  // The seeds already stand at the next keys, so the last one to three bytes need no further step.
  for (int k = 0; i < Size; ++i, ++k)
    Data[i] = uint8_t(Data[i] + Sign * int(S[k] >> 24));
}

void TEncrypt::CodeBuffer(std::vector<uint8_t> &Stream, uint8_t Mode, int32_t Seed) {
  CodeBuffer(Stream.data(), Stream.size(), Mode, Seed);
}

void TEncrypt::CodeStream(std::vector<uint8_t> &Stream, uint8_t Mode, int32_t Seed) {
  // CodeBuffer has no special case for seed 0 and would still change bytes, so the test for
  // unscrambled data belongs here.
  if (Seed != 0) CodeBuffer(Stream, Mode, Seed);
}

TStringList TEncrypt::SplitLines(const uint8_t *Data, size_t Size) {
  TStringList L;
  std::string Cur;
  size_t i = 0;
  bool Pending = false; // characters seen since the last line break
  for (; i < Size; ++i) {
    uint8_t C = Data[i];
    if (C == 0) break;
    if (C == '\r' || C == '\n') {
      L.push_back(Cur);
      Cur.clear();
      Pending = false;
      // CR LF counts as one break, while a lone LF after it adds an empty line: "a", CR, LF, LF,
      // "b" gives "a", "" and "b".
      if (C == '\r' && i + 1 < Size && Data[i + 1] == '\n') ++i;
    } else {
      Cur += char(C);
      Pending = true;
    }
  }
  if (Pending) L.push_back(Cur);
  return L;
}

std::vector<uint8_t> TEncrypt::JoinLines(const TStringList &List) {
  std::vector<uint8_t> Out;
  for (const std::string &S : List) {
    Out.insert(Out.end(), S.begin(), S.end());
    Out.push_back('\r');
    Out.push_back('\n');
  }
  return Out;
}

void TEncrypt::LoadStringList(const std::string &FileName, uint8_t Mode, TStringList &List, int32_t Seed,
                              bool FromName) {
  if (FromName) Seed = SeedFromName(FileName, Seed, false);
  std::vector<uint8_t> Stream;
  // Thrown before List is assigned, so a failed load leaves the caller's list as it was.
  if (!platform::ReadFileBytes(FileName, Stream)) throw EFileError("Cannot open file \"" + FileName + "\"");
  if (Seed != 0) CodeBuffer(Stream, Mode, Seed);
  List = SplitLines(Stream.data(), Stream.size());
}

void TEncrypt::SaveStringList(const std::string &FileName, uint8_t Mode, const TStringList &List, int32_t Seed,
                              bool FromName) {
  if (FromName) Seed = SeedFromName(FileName, Seed, false);
  std::vector<uint8_t> Stream = JoinLines(List);
  if (Seed != 0) CodeBuffer(Stream, Mode, Seed);
  if (!platform::WriteFileAtomic(FileName, Stream)) throw EFileError("Cannot create file \"" + FileName + "\"");
}

void TEncrypt::ListFiles(const std::string &Mask, TStringList &List) { List = platform::FindFiles(Mask); }

bool TEncrypt::LoadScrambledFile(const std::string &FileName, std::vector<uint8_t> &Out, int32_t BaseSeed) {
  if (!platform::ReadFileBytes(FileName, Out)) return false;
  CodeStream(Out, 1, SeedFromName(FileName, BaseSeed, false));
  return true;
}
