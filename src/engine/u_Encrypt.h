// The scrambling layer of the data files. A scrambled file has the length
// of the plain one; byte i is shifted by the i-th draw of Random(256) from a
// seed derived from the file's name and the program's base seed. Text files
// are read and written whole as lists of lines under this scrambling.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/u_typedefs.h"

class TEncrypt {
public:
  // BaseSeed - (sum of position x code of the upper-cased name); 0 when
  // BaseSeed is 0. Signed 32-bit arithmetic (wrapping).
  int32_t SeedFromName(const std::string &FileName, int32_t BaseSeed, bool Positive);
  // Mode 0 scrambles, Mode 1 unscrambles; any other mode changes nothing.
  // The generator's seed is the same afterwards.
  void CodeBuffer(std::vector<uint8_t> &Stream, uint8_t Mode, int32_t Seed);
  void CodeBuffer(uint8_t *Data, size_t Size, uint8_t Mode, int32_t Seed);
  // CodeBuffer when Seed is not 0.
  void CodeStream(std::vector<uint8_t> &Stream, uint8_t Mode, int32_t Seed);
  // Reads a scrambled text list; a missing or unreadable file throws
  // EFileError.
  void LoadStringList(const std::string &FileName, uint8_t Mode, TStringList &List, int32_t Seed,
                      bool SeedFromName);
  // Writes the list (every line followed by CR LF), replacing the file
  // atomically; a failed write throws EFileError.
  void SaveStringList(const std::string &FileName, uint8_t Mode, const TStringList &List, int32_t Seed,
                      bool SeedFromName);
  // The names of the files matching Mask (no folders, no names beginning
  // with ".").
  void ListFiles(const std::string &Mask, TStringList &List);

  // Splits text into lines: a line ends at CR, LF or CR LF; a trailing line
  // break adds no empty line; a zero byte ends the text.
  static TStringList SplitLines(const uint8_t *Data, size_t Size);
  static std::vector<uint8_t> JoinLines(const TStringList &List);
  // Reads a whole data file and unscrambles it with the seed of its name.
  bool LoadScrambledFile(const std::string &FileName, std::vector<uint8_t> &Out, int32_t BaseSeed);
};

extern TEncrypt *Encryptor;
// The base seed of the data scrambling; set once at start-up.
extern int32_t ScrambleBaseSeed;
// The constant with which every data file of the program is scrambled.
constexpr int32_t ProgramScrambleSeed = 0x2A3E5F71;
