// datagen: writes the program's data folder, and scrambles or unscrambles
// single files for inspection.
//   datagen generate DIR
//   datagen scramble NAME IN OUT     (NAME as the program passes it, e.g. SOUNDS\S0.K7V)
//   datagen unscramble NAME IN OUT
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "datagen.h"
#include "engine/u_Encrypt.h"

namespace {

bool ReadAll(const char *Path, std::vector<uint8_t> &Out) {
  FILE *F = std::fopen(Path, "rb");
  if (!F) return false;
  uint8_t Buf[65536];
  size_t N;
  while ((N = std::fread(Buf, 1, sizeof Buf, F)) > 0) Out.insert(Out.end(), Buf, Buf + N);
  // fread returns 0 both at the end of the file and after an error, so ferror decides whether the
  // bytes are complete. They are appended to Out, which callers therefore pass in empty.
  bool Ok = !std::ferror(F);
  std::fclose(F);
  return Ok;
}

bool WriteAll(const char *Path, const std::vector<uint8_t> &B) {
  FILE *F = std::fopen(Path, "wb");
  if (!F) return false;
  bool Ok = std::fwrite(B.data(), 1, B.size(), F) == B.size();
  // fclose stands first so that the file is closed even after a short write. It also writes out
  // what is still buffered, so a full disk may show only here.
  return std::fclose(F) == 0 && Ok;
}

int Usage() {
  std::fprintf(stderr, "usage: datagen generate DIR\n"
                       "       datagen scramble NAME IN OUT\n"
                       "       datagen unscramble NAME IN OUT\n");
  return 2;
}

} // namespace

bool MakeDirs(const std::string &Path);

int main(int argc, char **argv) {
  if (argc < 2) return Usage();
  std::string Cmd = argv[1];
  if (Cmd == "generate" && argc == 3) {
    if (!MakeDirs(argv[2])) {
      std::fprintf(stderr, "datagen: cannot create %s\n", argv[2]);
      return 1;
    }
    std::string Error;
    if (!datagen::GenerateAll(Error)) {
      std::fprintf(stderr, "datagen: %s\n", Error.c_str());
      return 1;
    }
    return 0;
  }
  if ((Cmd == "scramble" || Cmd == "unscramble") && argc == 5) {
    std::vector<uint8_t> B;
    if (!ReadAll(argv[3], B)) {
      std::fprintf(stderr, "datagen: cannot read %s\n", argv[3]);
      return 1;
    }
    TEncrypt E;
    // B is changed in place, with direction 0 to scramble and 1 to unscramble. The seed comes from
    // NAME, not from the IN path, so both directions need the same NAME wherever the file itself
    // lies.
    E.CodeStream(B, Cmd == "scramble" ? 0 : 1, E.SeedFromName(argv[2], ProgramScrambleSeed, false));
    if (!WriteAll(argv[4], B)) {
      std::fprintf(stderr, "datagen: cannot write %s\n", argv[4]);
      return 1;
    }
    return 0;
  }
  return Usage();
}
