#pragma once
// A file-backed registry with the Windows calls and result codes. Texts are
// wide strings; REG_SZ data are counted in bytes of OLECHAR, terminator included.
//
// The hives are the files user.reg and machine.reg in $RUX_REGISTRY_DIR, or in
// $XDG_CONFIG_HOME/Kestrelway/Registry when that is unset. Every change is on
// disk when the call returns (written beside the hive, then renamed over it),
// or, made inside a write batch (RegistryWriteBatch.h), when the batch ends;
// changes by other processes are seen by the next call. A damaged hive
// file is reported on stderr, set aside as "<file>.damaged-<time>" and the
// call that found it fails with ERROR_BADDB; a hive file of a newer format is
// left alone and its hive fails with ERROR_BADDB. A hive file without any
// write permission makes its hive read-only: opening with write rights and
// every change fail with ERROR_ACCESS_DENIED. Handles keep the rights they
// were opened with. Key names and value names ignore case and keep the first
// spelling; key names are at most 255 characters.

#include "platform/base/HResult.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The predefined roots. HKEY_CLASSES_ROOT is the merged view of the user's and
// the machine's "SOFTWARE\Classes": reads prefer the user's keys, writes go to the machine's.
// Subkeys enumerate as the union of both; a key the user has shows only the
// user's values. Deleting through the view removes the machine's key, or the
// user's when only the user has it.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t(0x80000000));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t(0x80000002));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);

// Windows buffer rules: a null data pointer asks for the size; a buffer too
// small gives ERROR_MORE_DATA with the needed size in *byteCount.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* byteCount);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD byteCount);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);

// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some). The
// subkey must be named: an empty one is ERROR_INVALID_PARAMETER.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Deletes a key with all its subkeys and values; a null subKey empties the key itself.
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);

// Subkeys in order of their folded names, values likewise. *nameChars gives the
// buffer's size in characters and comes back as the name's length; a buffer
// without room for the name and its terminator gives ERROR_MORE_DATA. Past the
// last item: ERROR_NO_MORE_ITEMS. Classes are empty and times zero.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR keyClass,
                   DWORD* classChars, FILETIME* lastWrite);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* byteCount);
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classChars, DWORD* reserved, DWORD* subKeyCount,
                      DWORD* maxSubKeyChars, DWORD* maxClassChars, DWORD* valueCount, DWORD* maxValueNameChars,
                      DWORD* maxValueBytes, DWORD* securityBytes, FILETIME* lastWrite);

// Short forms over the key's default (unnamed) value. RegSetValueW creates the
// subkey and stores the text with its terminator (byteCount is not used);
// RegQueryValueW reads a missing default value as an empty text.
LONG RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD byteCount);
LONG RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* byteCount);
