// A temporary folder that is the current folder while it lives.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class TempDir {
public:
  TempDir() {
    char Buf[4096];
    Old = getcwd(Buf, sizeof Buf) ? Buf : ".";
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    char Tmpl[] = "/tmp/zk_test_XXXXXX";
    Path = mkdtemp(Tmpl);
    if (chdir(Path.c_str()) != 0) std::abort();
  }
  ~TempDir() {
    // The old folder becomes current again before the temporary one is deleted.
    if (chdir(Old.c_str()) != 0) std::abort();
    std::string Cmd = "rm -rf '" + Path + "'";
    if (std::system(Cmd.c_str()) != 0) {
    }
  }
  std::string Path;

private:
  std::string Old;
};

// Bytes are appended to Out, which is not cleared first.
inline bool ReadFile(const std::string &Name, std::vector<uint8_t> &Out) {
  FILE *F = std::fopen(Name.c_str(), "rb");
  if (!F) return false;
  int C;
  while ((C = std::fgetc(F)) != EOF) Out.push_back(uint8_t(C));
  std::fclose(F);
  return true;
}

inline bool WriteFile(const std::string &Name, const std::vector<uint8_t> &B) {
  FILE *F = std::fopen(Name.c_str(), "wb");
  if (!F) return false;
  bool Ok = std::fwrite(B.data(), 1, B.size(), F) == B.size();
  // fclose runs even after a short write, and its result counts because buffered bytes may be
  // written only then.
  return std::fclose(F) == 0 && Ok;
}

inline bool Exists(const std::string &Name) {
  struct stat St;
  return stat(Name.c_str(), &St) == 0;
}

} // namespace testsupport
