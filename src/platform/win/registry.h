// The registry read by the program: keys and string values in memory.
// HKEY_LOCAL_MACHINE "Software\Microsoft\DirectX" holds "version"
// "4.09.00.0904", the version of the graphics and sound interfaces this
// platform provides. Key paths match case-insensitively; a leading "\"
// names the same key as without it. Tests change or remove entries.
#pragma once
#include <string>
#include "platform/win/types.h"

struct HKEY__;
using HKEY = HKEY__ *;
using REGSAM = DWORD;

extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_CURRENT_USER;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr DWORD REG_SZ = 1;
constexpr REGSAM KEY_READ = 0x20019;

// Opens an existing key below Key.
LONG RegOpenKeyExA(HKEY Key, const char *SubKey, DWORD Options, REGSAM Desired, HKEY *Result);
// Reads a value: with Data null only its size (with the terminating zero)
// is reported; a buffer that is too small gives ERROR_MORE_DATA and the size
// needed. String data is zero-terminated.
LONG RegQueryValueExA(HKEY Key, const char *ValueName, DWORD *Reserved, DWORD *Type, BYTE *Data, DWORD *DataSize);
LONG RegCloseKey(HKEY Key);

namespace platform {
// Back to the registry of a fresh start.
void ResetRegistry();
// Sets a string value, creating the key.
void RegistrySetString(HKEY Root, const std::string &Path, const std::string &Name, const std::string &Value);
void RegistryDeleteValue(HKEY Root, const std::string &Path, const std::string &Name);
void RegistryDeleteKey(HKEY Root, const std::string &Path);
} // namespace platform
