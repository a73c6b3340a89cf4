// The data folder the build generated (build-*/DATAS next to build-*/tests)
// as the current folder, read with the program's scrambling; the folder and
// the scrambler are given back when the object goes.
#pragma once
#include <string>
#include "platform/win/files.h"
#include "support/engine_setup.h"

namespace testsupport {

class GeneratedData : public ProgramScrambler {
public:
  GeneratedData() : Old(platform::CurrentDir()) { Entered = platform::SetCurrentDir(Folder()); }
  ~GeneratedData() { platform::SetCurrentDir(Old); }
  static std::string Folder() { return platform::ExecutableDir() + "../DATAS"; }
  // False when there is no generated folder.
  bool Entered = false;

private:
  std::string Old;
};

} // namespace testsupport
