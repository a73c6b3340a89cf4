// Files as the program names them: Windows-style paths relative to the
// current (data) folder, such as "SOUNDS\S0.K7V". Backslashes become
// slashes and every component is matched case-insensitively. Names that are
// absolute or climb out with ".." are refused. Writes go to a temporary file
// in the same folder that is then renamed over the old one, so a crash in
// the middle of a write never loses the old file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// True when Name is relative and has no ".." component.
bool IsSafeDataPath(const std::string &Name);
// The path of an existing file or folder for Name (components matched
// case-insensitively), or, when it does not exist, the path to create it
// under (existing folders matched, the rest as written). Empty when Name is
// not a safe data path.
std::string ResolvePath(const std::string &Name);

bool FileExists(const std::string &Name);
bool DirectoryExists(const std::string &Name);
// Reads the whole file; false when it is missing, unreadable or larger
// than MaxSize bytes.
bool ReadFileBytes(const std::string &Name, std::vector<uint8_t> &Out, size_t MaxSize = size_t(512) << 20);
// Writes the whole file atomically (temporary file, then rename).
bool WriteFileAtomic(const std::string &Name, const void *Data, size_t Size);
bool WriteFileAtomic(const std::string &Name, const std::vector<uint8_t> &Data);
// Told of every write that failed: the absolute folder of the file, the
// file as the program named it, and the system's error number.
using WriteFailureHandler = void (*)(const std::string &Folder, const std::string &Name, int Error);
void SetWriteFailureHandler(WriteFailureHandler Handler);

// Takes the current folder for this process, so that a second process on
// the same folder can tell that it is in use. The lock is a lock file in
// the folder (the folder itself where the file cannot be created), held
// until the process ends, however it ends: the system releases it.
enum class TFolderLock {
  Taken,       // this process holds it (also when taken before)
  InUse,       // another process holds it
  Unavailable, // the folder cannot be locked (no lock taken)
};
TFolderLock LockCurrentFolder();
constexpr const char *FolderLockName = ".zufallskiste2.lock";
bool CreateDirectories(const std::string &Name);
// The names (without folder) of the files matching a Windows mask such as
// "SOUNDS\S*.K7V": '*' and '?' match case-insensitively, folders and names
// beginning with "." are skipped. Sorted by name.
std::vector<std::string> FindFiles(const std::string &Mask);
// Windows mask match of one name ('*', '?', case-insensitive).
bool MaskMatches(const std::string &Mask, const std::string &Name);

// The process's current folder (absolute paths allowed here).
bool SetCurrentDir(const std::string &Path);
std::string CurrentDir();
// The folder of the running executable, with a trailing '/'.
std::string ExecutableDir();

} // namespace platform
