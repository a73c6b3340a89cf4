/*
 * Maps data file names, written with either slash and in any letter case, onto a case-sensitive
 * file system, and reads, writes, searches and locks there. Names go through ResolvePath, which
 * answers a refused name with an empty string and otherwise gives a path relative to the current
 * folder, so SetCurrentDir changes what later names mean. Writing fills a temporary file beside
 * the target and renames it over the target; a failed write is reported to one process-wide
 * handler.
 */
#include "platform/win/files.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Folds ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65). Bytes of accented
// letters must match exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool SameNoCase(const std::string &A, const std::string &B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (Upper(A[i]) != Upper(B[i])) return false;
  return true;
}

// Empty parts are dropped, so "Data\\Maps/" with its doubled slash gives Data and Maps. A single
// "." stays a part.
std::vector<std::string> SplitComponents(const std::string &Name) {
  std::vector<std::string> Parts;
  std::string Cur;
  for (char c : Name) {
    if (c == '\\' || c == '/') {
      if (!Cur.empty()) Parts.push_back(Cur);
      Cur.clear();
    } else {
      Cur += c;
    }
  }
  if (!Cur.empty()) Parts.push_back(Cur);
  return Parts;
}

// stat follows symbolic links, so a link counts as what it points to and a dangling one as neither
// kind.
bool StatIs(const std::string &Path, bool WantDir) {
  struct stat St;
  if (stat(Path.c_str(), &St) != 0) return false;
  return WantDir ? S_ISDIR(St.st_mode) : S_ISREG(St.st_mode);
}

// Finds Component in folder Dir, exactly or ignoring case.
bool MatchInDir(const std::string &Dir, const std::string &Component, std::string &Found) {
  std::string Exact = Dir.empty() ? Component : Dir + "/" + Component;
  struct stat St;
  // The exact spelling wins, which spares the folder scan and settles the choice when two names
  // differ only in case.
  if (lstat(Exact.c_str(), &St) == 0) {
    Found = Component;
    return true;
  }
  DIR *D = opendir(Dir.empty() ? "." : Dir.c_str());
  if (!D) return false;
  bool Ok = false;
  while (dirent *E = readdir(D)) {
    if (SameNoCase(E->d_name, Component)) {
      Found = E->d_name;
      Ok = true;
      break;
    }
  }
  closedir(D);
  return Ok;
}

} // namespace

bool IsSafeDataPath(const std::string &Name) {
  if (Name.empty()) return false;
  if (Name[0] == '/' || Name[0] == '\\') return false;
  if (Name.size() >= 2 && Name[1] == ':') return false;
  // Only a whole part of two dots is refused; "a..b" passes.
  for (const std::string &C : SplitComponents(Name))
    if (C == "..") return false;
  return true;
}

std::string ResolvePath(const std::string &Name) {
  if (!IsSafeDataPath(Name)) return std::string();
  std::string Path;
  bool Exists = true;
  for (const std::string &C : SplitComponents(Name)) {
    std::string Found = C;
    // After the first missing part the rest is taken as spelled, so names of new files resolve
    // too: with only "Save" on disk, "SAVE\New\a.dat" becomes "Save/New/a.dat".
    if (Exists && !MatchInDir(Path, C, Found)) Exists = false;
    Path = Path.empty() ? Found : Path + "/" + Found;
  }
  return Path;
}

bool FileExists(const std::string &Name) {
  std::string P = ResolvePath(Name);
  return !P.empty() && StatIs(P, false);
}

bool DirectoryExists(const std::string &Name) {
  std::string P = ResolvePath(Name);
  return !P.empty() && StatIs(P, true);
}

bool ReadFileBytes(const std::string &Name, std::vector<uint8_t> &Out, size_t MaxSize) {
  Out.clear();
  std::string P = ResolvePath(Name);
  if (P.empty() || !StatIs(P, false)) return false;
  FILE *F = fopen(P.c_str(), "rb");
  if (!F) return false;
  bool Ok = true;
  uint8_t Buf[65536];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, F)) > 0) {
    // Checked before the bytes are added, so Out never holds more than MaxSize; a file of exactly
    // MaxSize bytes is accepted.
    if (Out.size() + N > MaxSize) {
      Ok = false;
      break;
    }
    Out.insert(Out.end(), Buf, Buf + N);
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  if (ferror(F)) Ok = false;
  fclose(F);
  if (!Ok) Out.clear();
  return Ok;
}

bool CreateDirectories(const std::string &Name) {
  std::string P = ResolvePath(Name);
  if (P.empty()) return false;
  std::string Cur;
  // mkdir makes one level at a time, so "A/B/C" is built as A, then A/B, then A/B/C.
  for (const std::string &C : SplitComponents(P)) {
    Cur = Cur.empty() ? C : Cur + "/" + C;
    if (!StatIs(Cur, true) && mkdir(Cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

namespace {
WriteFailureHandler OnWriteFailure = nullptr;

bool WriteResolved(const std::string &P, const void *Data, size_t Size, int &Error) {
  if (StatIs(P, true)) {
    Error = EISDIR;
    return false;
  }
  std::string Tmp = P + ".tmp~";
  int Fd = open(Tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (Fd < 0) {
    Error = errno;
    return false;
  }
  const uint8_t *B = static_cast<const uint8_t *>(Data);
  size_t Left = Size;
  bool Ok = true;
  while (Left > 0) {
    ssize_t W = write(Fd, B, Left);
    if (W < 0) {
      // An interrupted call wrote nothing, so the same bytes are tried again. A short write moves
      // B on and the loop sends the rest.
      if (errno == EINTR) continue;
      Error = errno;
      Ok = false;
      break;
    }
    B += W;
    Left -= size_t(W);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (Ok && fsync(Fd) != 0) Error = errno, Ok = false;
  if (close(Fd) != 0 && Ok) Error = errno, Ok = false;
  if (Ok && rename(Tmp.c_str(), P.c_str()) != 0) Error = errno, Ok = false;
  // Until the rename succeeds the old target is untouched, so a failure costs only the temporary
  // file.
  if (!Ok) unlink(Tmp.c_str());
  return Ok;
}
} // namespace

void SetWriteFailureHandler(WriteFailureHandler Handler) { OnWriteFailure = Handler; }

bool WriteFileAtomic(const std::string &Name, const void *Data, size_t Size) {
  std::string P = ResolvePath(Name);
  // A refused name fails without a call to the handler, which hears only of errors from the
  // system.
  if (P.empty()) return false;
  int Error = 0;
  if (WriteResolved(P, Data, Size, Error)) return true;
  if (OnWriteFailure) {
    size_t Cut = P.find_last_of('/');
    std::string Folder = CurrentDir();
    if (Cut != std::string::npos) Folder += "/" + P.substr(0, Cut);
    OnWriteFailure(Folder, Name, Error);
  }
  return false;
}

bool WriteFileAtomic(const std::string &Name, const std::vector<uint8_t> &Data) {
  return WriteFileAtomic(Name, Data.data(), Data.size());
}

// The whole name must match, ignoring ASCII case. "*.*" needs a real dot here, so it does not
// match "README".
bool MaskMatches(const std::string &Mask, const std::string &Name) {
  // Iterative wildcard match with backtracking on the last '*'.
  size_t m = 0, n = 0, Star = std::string::npos, Mark = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && (Mask[m] == '?' || Upper(Mask[m]) == Upper(Name[n]))) {
      ++m;
      ++n;
    } else if (m < Mask.size() && Mask[m] == '*') {
      Star = m++;
      Mark = n;
    } else if (Star != std::string::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it:
      // "*.dat" on "a.b.dat" fails at the b, goes back, and succeeds from the second dot.
      m = Star + 1;
      n = ++Mark;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == '*') ++m;
  return m == Mask.size();
}

// Gives bare names without the folder, regular files only. A folder that is refused or does not
// exist gives an empty list.
std::vector<std::string> FindFiles(const std::string &Mask) {
  std::vector<std::string> Result;
  std::string Folder, Pattern = Mask;
  size_t Cut = Mask.find_last_of("\\/");
  if (Cut != std::string::npos) {
    Folder = Mask.substr(0, Cut);
    Pattern = Mask.substr(Cut + 1);
  }
  std::string Dir = ".";
  if (!Folder.empty()) {
    Dir = ResolvePath(Folder);
    if (Dir.empty() || !StatIs(Dir, true)) return Result;
  } else if (!IsSafeDataPath(Pattern.empty() ? "x" : Pattern)) {
    return Result;
  }
  DIR *D = opendir(Dir.c_str());
  if (!D) return Result;
  while (dirent *E = readdir(D)) {
    std::string N = E->d_name;
    // Skips "." and ".." along with hidden files.
    if (N.empty() || N[0] == '.') continue;
    if (!StatIs(Dir + "/" + N, false)) continue;
    if (MaskMatches(Pattern, N)) Result.push_back(N);
  }
  closedir(D);
  // readdir has no defined order; sorting by byte value makes the result repeatable, with "B"
  // before "a".
  std::sort(Result.begin(), Result.end());
  return Result;
}

TFolderLock LockCurrentFolder() {
  // One folder per process: a lock on another folder is given up.
  static int Held = -1;
  static dev_t HeldDev = 0;
  static ino_t HeldIno = 0;
  struct stat Here;
  if (stat(".", &Here) != 0) return TFolderLock::Unavailable;
  if (Held >= 0) {
    // Device and inode identify the folder whatever path led to it. A repeated call must stop
    // here: flock belongs to the open file, so a second open would collide with this process's own
    // lock.
    if (Here.st_dev == HeldDev && Here.st_ino == HeldIno) return TFolderLock::Taken;
    close(Held);
    Held = -1;
  }
  // The lock file, or, where it cannot be created (a folder that cannot be
  // written), the folder itself.
  int Fd = open(FolderLockName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access, so an existing lock file that is read-only still serves.
  if (Fd < 0) Fd = open(FolderLockName, O_RDONLY | O_CLOEXEC);
  if (Fd < 0) Fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return TFolderLock::Unavailable;
  while (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool InUse = errno == EWOULDBLOCK;
    close(Fd);
    return InUse ? TFolderLock::InUse : TFolderLock::Unavailable;
  }
  // The descriptor stays open on purpose, since closing it would release the lock.
  Held = Fd;
  HeldDev = Here.st_dev;
  HeldIno = Here.st_ino;
  return TFolderLock::Taken;
}

bool SetCurrentDir(const std::string &Path) { return chdir(Path.c_str()) == 0; }

std::string CurrentDir() {
  char Buf[4096];
  return getcwd(Buf, sizeof Buf) ? std::string(Buf) : std::string();
}

std::string ExecutableDir() {
  char Buf[4096];
  ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
  if (N <= 0) return "./";
  // readlink adds no terminating zero, so the length must bound the string.
  std::string P(Buf, size_t(N));
  size_t Cut = P.find_last_of('/');
  // The slash is kept so that a file name can be appended directly: "/opt/app/run" gives
  // "/opt/app/".
  return Cut == std::string::npos ? "./" : P.substr(0, Cut + 1);
}

} // namespace platform
