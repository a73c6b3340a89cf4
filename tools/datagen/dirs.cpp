#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Creates Path and its parents, then makes it the current folder.
bool MakeDirs(const std::string &Path) {
  std::string Cur;
  for (size_t i = 0; i <= Path.size(); ++i) {
    if (i == Path.size() || Path[i] == '/') {
      if (!Cur.empty() && mkdir(Cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < Path.size()) Cur += Path[i];
  }
  return chdir(Path.c_str()) == 0;
}
