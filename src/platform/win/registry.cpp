/*
 * Imitates the few Windows registry calls the program uses with a map in memory. Each key is
 * stored flat under its full normalised path, built by Join, and holds upper-cased value names
 * with their strings. The Reg functions open, read and close handles, while the platform functions
 * change the contents. Both kinds take RegistryLock around access to the map.
 */
#include "platform/win/registry.h"
#include <cstring>
#include <map>
#include <mutex>

// A handle carries a path, not a pointer to the data, so it stays valid as a handle even when its
// key is deleted; queries through it then give ERROR_FILE_NOT_FOUND.
struct HKEY__ {
  std::string Path; // root name + "\" + upper-cased path
};

namespace {
HKEY__ LocalMachine{"HKLM"};
HKEY__ CurrentUser{"HKCU"};

struct TKeyData {
  std::map<std::string, std::string> Values; // upper-cased name -> value
};

// Guards the map behind Keys(). It is not recursive, so Fill, which ResetRegistry calls with the
// lock held, must not take it.
std::mutex RegistryLock;

std::string Upper(const std::string &S) {
  std::string R = S;
  for (char &C : R)
    if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
  return R;
}

// Root path plus the sub-path with its separators normalised: no leading,
// trailing or doubled backslashes.
std::string Join(const std::string &Base, const std::string &Sub) {
  std::string R = Base;
  std::string Part;
  // Runs one step past the end so that the last part is added too. "\Software\\Microsoft\" under
  // HKLM gives "HKLM\SOFTWARE\MICROSOFT".
  for (size_t i = 0; i <= Sub.size(); ++i) {
    if (i == Sub.size() || Sub[i] == '\\') {
      if (!Part.empty()) R += "\\" + Upper(Part);
      Part.clear();
    } else {
      Part += Sub[i];
    }
  }
  return R;
}

// Built on first use, so the map exists when Init fills it during static initialisation.
std::map<std::string, TKeyData> &Keys() {
  static std::map<std::string, TKeyData> K;
  return K;
}

void Fill() {
  Keys().clear();
  Keys()[Join("HKLM", "Software\\Microsoft\\DirectX")].Values["VERSION"] = "4.09.00.0904";
}

struct TInit {
  TInit() { Fill(); }
} Init;

bool IsKey(HKEY Key) { return Key != nullptr; }
} // namespace

const HKEY HKEY_LOCAL_MACHINE = &LocalMachine;
const HKEY HKEY_CURRENT_USER = &CurrentUser;

LONG RegOpenKeyExA(HKEY Key, const char *SubKey, DWORD, REGSAM, HKEY *Result) {
  if (!Result) return ERROR_INVALID_PARAMETER;
  *Result = nullptr;
  if (!IsKey(Key)) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> G(RegistryLock);
  std::string Path = Join(Key->Path, SubKey ? SubKey : "");
  // The two roots open even with no entries of their own. Any other path must be stored itself:
  // after Fill, the full DirectX path opens, but "Software" alone does not.
  if (Path != "HKLM" && Path != "HKCU" && !Keys().count(Path)) return ERROR_FILE_NOT_FOUND;
  *Result = new HKEY__{Path};
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY Key, const char *ValueName, DWORD *, DWORD *Type, BYTE *Data, DWORD *DataSize) {
  if (!IsKey(Key)) return ERROR_INVALID_HANDLE;
  // A buffer without its size could not be bounds-checked.
  if (Data && !DataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> G(RegistryLock);
  auto K = Keys().find(Key->Path);
  if (K == Keys().end()) return ERROR_FILE_NOT_FOUND;
  auto V = K->second.Values.find(Upper(ValueName ? ValueName : ""));
  if (V == K->second.Values.end()) return ERROR_FILE_NOT_FOUND;
  if (Type) *Type = REG_SZ;
  // Counts the terminating zero: "4.09.00.0904" has 12 characters and needs 13 bytes.
  DWORD Needed = DWORD(V->second.size() + 1);
  if (!Data) {
    if (DataSize) *DataSize = Needed;
    return ERROR_SUCCESS;
  }
  // Nothing is copied when the buffer is too small; the caller can enlarge it to the reported size
  // and ask again.
  if (*DataSize < Needed) {
    *DataSize = Needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(Data, V->second.c_str(), Needed);
  *DataSize = Needed;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY Key) {
  if (!Key) return ERROR_INVALID_HANDLE;
  // The roots are static objects, so closing them must not delete them. Every other handle came
  // from new in RegOpenKeyExA and is freed here.
  if (Key == &LocalMachine || Key == &CurrentUser) return ERROR_SUCCESS;
  delete Key;
  return ERROR_SUCCESS;
}

namespace platform {
void ResetRegistry() {
  std::lock_guard<std::mutex> G(RegistryLock);
  Fill();
}

void RegistrySetString(HKEY Root, const std::string &Path, const std::string &Name, const std::string &Value) {
  if (!Root) return;
  std::lock_guard<std::mutex> G(RegistryLock);
  Keys()[Join(Root->Path, Path)].Values[Upper(Name)] = Value;
}

void RegistryDeleteValue(HKEY Root, const std::string &Path, const std::string &Name) {
  if (!Root) return;
  std::lock_guard<std::mutex> G(RegistryLock);
  auto K = Keys().find(Join(Root->Path, Path));
  if (K != Keys().end()) K->second.Values.erase(Upper(Name));
}

void RegistryDeleteKey(HKEY Root, const std::string &Path) {
  if (!Root) return;
  std::lock_guard<std::mutex> G(RegistryLock);
  std::string P = Join(Root->Path, Path);
  for (auto K = Keys().begin(); K != Keys().end();) {
    // Removes the key and everything below it. The added "\" keeps neighbours that merely start
    // alike: deleting "HKLM\A" leaves "HKLM\AB".
    if (K->first == P || K->first.compare(0, P.size() + 1, P + "\\") == 0)
      K = Keys().erase(K);
    else
      ++K;
  }
}
} // namespace platform
