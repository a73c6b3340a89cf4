/*
 * Gathers generator functions during static construction, then runs them by ascending order number
 * against one writer. The scrambled and plain write calls end in the same store step, which
 * creates the folder, writes the file and notes its name once. The file list is built from those
 * names after the last generator has returned.
 */
#include "datagen.h"
#include <algorithm>
#include <stdexcept>
#include "engine/u_Encrypt.h"
#include "platform/win/files.h"

namespace datagen {
namespace {
struct Entry {
  const char *Name;
  int Order;
  GeneratorFn Fn;
};
// Built on first use, so a registration in another source file works whatever order the static
// objects are constructed in.
std::vector<Entry> &Entries() {
  static std::vector<Entry> E;
  return E;
}
} // namespace

Registration::Registration(const char *Name, int Order, GeneratorFn Fn) { Entries().push_back({Name, Order, Fn}); }

void DataWriter::Store(const std::string &Name, const std::vector<uint8_t> &Bytes) {
  size_t Cut = Name.find_last_of('\\');
  if (Cut != std::string::npos && !platform::CreateDirectories(Name.substr(0, Cut)))
    throw std::runtime_error("cannot create the folder of " + Name);
  if (!platform::WriteFileAtomic(Name, Bytes)) throw std::runtime_error("cannot write " + Name);
  if (ListInFileList && std::find(Files.begin(), Files.end(), Name) == Files.end()) Files.push_back(Name);
}

void DataWriter::WriteScrambled(const std::string &Name, const std::vector<uint8_t> &Plain) {
  TEncrypt E;
  std::vector<uint8_t> B = Plain;
  E.CodeStream(B, 0, E.SeedFromName(Name, ProgramScrambleSeed, false));
  Store(Name, B);
}

void DataWriter::WriteTextList(const std::string &Name, const TStringList &Lines) {
  WriteScrambled(Name, TEncrypt::JoinLines(Lines));
}

void DataWriter::WritePlain(const std::string &Name, const std::vector<uint8_t> &Bytes) { Store(Name, Bytes); }

bool GenerateAll(std::string &Error) {
  std::vector<Entry> List = Entries();
  std::stable_sort(List.begin(), List.end(), [](const Entry &A, const Entry &B) { return A.Order < B.Order; });
  DataWriter W;
  try {
    for (const Entry &E : List) E.Fn(W);
    TStringList Lines{std::to_string(W.Written().size())};
    for (const std::string &F : W.Written()) Lines.push_back(F);
    // Keeps the list out of the names already counted in its first line.
    W.ListInFileList = false;
    W.WriteTextList("FILELIST.TXT", Lines);
  } catch (const std::exception &Ex) {
    Error = Ex.what();
    return false;
  }
  return true;
}

} // namespace datagen
