// The generator of the data folder. Each part of the data registers a
// generator function; `datagen generate DIR` runs them all in order into
// DIR and writes FILELIST.TXT last, naming every file written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/u_typedefs.h"

namespace datagen {

class DataWriter {
public:
  // Writes Plain scrambled with the seed of Name (the name exactly as the
  // program passes it, for example "SOUNDS\S0.K7V").
  void WriteScrambled(const std::string &Name, const std::vector<uint8_t> &Plain);
  // Writes a scrambled text list (lines with CR LF).
  void WriteTextList(const std::string &Name, const TStringList &Lines);
  // Writes a file as it is (not scrambled).
  void WritePlain(const std::string &Name, const std::vector<uint8_t> &Bytes);
  // Every file written so far, as the program names it.
  const std::vector<std::string> &Written() const { return Files; }
  // Whether the file is listed in FILELIST.TXT (default true).
  bool ListInFileList = true;

private:
  void Store(const std::string &Name, const std::vector<uint8_t> &Bytes);
  std::vector<std::string> Files;
};

using GeneratorFn = void (*)(DataWriter &);

// Registers a generator; lower Order runs first.
struct Registration {
  Registration(const char *Name, int Order, GeneratorFn Fn);
};

// The characters of the menu fonts' glyphs in glyph order (Windows-1252);
// every menu and info text is written with these only.
const std::string &MenuFontCharacters();

// Runs every generator into the current folder; false on a failure.
bool GenerateAll(std::string &Error);

} // namespace datagen
