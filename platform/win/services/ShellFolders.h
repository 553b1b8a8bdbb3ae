#pragma once
// The shell's folder calls over the per-user folders of platform/files
// (UserFolders): where the program keeps its files, and creating folder paths.

#include "platform/base/HResult.h"

inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
// The documents folder shared by the users; here the user's own documents folder.
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder's path (at most MAX_PATH characters with the terminator)
// into path. With CSIDL_FLAG_CREATE a missing folder is created; without it a
// missing folder gives E_FAIL. An unknown folder gives E_INVALIDARG.
HRESULT SHGetFolderPathW(void* window, int folder, void* token, DWORD flags, LPWSTR path);

// Creates the folder and every missing folder above it. ERROR_SUCCESS when it
// was created, ERROR_ALREADY_EXISTS when it was there, ERROR_FILE_EXISTS when
// a file has that name, ERROR_BAD_PATHNAME for a relative path,
// ERROR_ACCESS_DENIED when it cannot be created.
LONG SHCreateDirectoryExW(void* window, LPCWSTR path, void* security);
