// The program's own exception types. A failure that must reach an outer
// caller travels as one of these; the program's entry catches it, reports
// it and ends with a non-zero status.
#pragma once
#include <stdexcept>
#include <string>

class EProgramError : public std::runtime_error {
public:
  explicit EProgramError(const std::string &Msg) : std::runtime_error(Msg) {}
};

// A file could not be opened, read or written.
class EFileError : public EProgramError {
public:
  explicit EFileError(const std::string &Msg) : EProgramError(Msg) {}
};

// Text from a data file as a message may show it: bytes that are not
// printable (control characters, DEL and 0x80..0x9F) are written as \xNN,
// and text longer than MaxLength bytes is cut with "...".
inline std::string PrintableText(const std::string &Text, size_t MaxLength = 80) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string Out;
  const size_t N = Text.size() < MaxLength ? Text.size() : MaxLength;
  for (size_t i = 0; i < N; ++i) {
    const unsigned char C = static_cast<unsigned char>(Text[i]);
    if (C < 0x20 || (C >= 0x7F && C < 0xA0)) {
      Out += "\\x";
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    } else {
      Out += char(C);
    }
  }
  if (N < Text.size()) Out += "...";
  return Out;
}
