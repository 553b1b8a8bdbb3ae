#pragma once
// The per-user folders the program keeps its files in, after the XDG base
// directory rules: local application data in $XDG_DATA_HOME (~/.local/share),
// application settings in $XDG_CONFIG_HOME (~/.config), state such as the
// trace log in $XDG_STATE_HOME (~/.local/state), temporary files in $TMPDIR (/tmp).
// Relative values of the variables are ignored, as the rules say.

#include "platform/com/HResult.h"

#include <string>
#include <string_view>

inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
// There is no documents folder shared by all users here: the user's own stands for it.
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

class ShellFolders {
public:
    static std::wstring LocalApplicationData();
    static std::wstring ApplicationData();
    static std::wstring State();
    static std::wstring Pictures();
    static std::wstring Documents();
    static std::wstring Temporary();

    // Creates the folder with its parents; true when it exists afterwards.
    static bool CreateFolderPath(const std::string& path);

private:
    static std::wstring XdgFolder(const char* variable, std::string_view fallbackBelowHome);
};
