// The data folder the build generated (build-*/DATAS next to build-*/tests)
// as the current folder, read with the program's scrambling; the folder and
// the scrambler are given back when the object goes.
#pragma once
#include <string>
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"

namespace testsupport {

class GeneratedData {
public:
  GeneratedData() : Old(platform::CurrentDir()) {
    Entered = platform::SetCurrentDir(Folder());
    Saved = Encryptor;
    Encryptor = &Enc;
    ScrambleBaseSeed = ProgramScrambleSeed;
  }
  ~GeneratedData() {
    platform::SetCurrentDir(Old);
    Encryptor = Saved;
  }
  GeneratedData(const GeneratedData &) = delete;
  GeneratedData &operator=(const GeneratedData &) = delete;
  static std::string Folder() { return platform::ExecutableDir() + "../DATAS"; }
  // False when there is no generated folder.
  bool Entered = false;
  TEncrypt Enc;

private:
  std::string Old;
  TEncrypt *Saved = nullptr;
};

} // namespace testsupport
