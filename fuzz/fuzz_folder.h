// A temporary working folder for fuzz targets that read and write files:
// created and entered once, removed when the process exits.
#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline std::string &WorkFolder() {
  static std::string Folder;
  return Folder;
}

inline void RemoveWorkFolder() {
  if (chdir("/") == 0 && !WorkFolder().empty()) {
    std::string Cmd = "rm -rf '" + WorkFolder() + "'";
    if (std::system(Cmd.c_str()) != 0) {
    }
  }
}

// Makes a folder from Template ("/tmp/name_XXXXXX") the current folder.
inline void EnterWorkFolder(const char *Template) {
  std::string T = Template;
  if (!mkdtemp(&T[0]) || chdir(T.c_str()) != 0) std::abort();
  WorkFolder() = T;
  std::atexit(RemoveWorkFolder);
}

} // namespace fuzzsupport
