#pragma once
// Starting things through the shell. A web page or mail address (http:,
// https:, mailto:), a folder or a document opens with the desktop's handler
// for it; a program, or a file that would run when opened (a script, a desktop
// entry: RunnableFiles), only after the user agreed, whether named by a path or
// by a file: URL of this computer; a link of any other scheme (smb:, sftp:,
// javascript:, a file: URL of another host) also only after the user agreed. When nothing opens the
// target the user is told, unless the caller reports failures itself
// (SEE_MASK_FLAG_NO_UI). Relative paths are taken from the given folder, else
// the current one.

#include "platform/base/HResult.h"
#include "platform/base/WinHandles.h"

inline constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// hInstApp after a call: above 32 for success, otherwise one of these.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5; // also: the user declined to run the program
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int kShellSuccess = 42;

inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_BAD_FORMAT = 11;

struct SHELLEXECUTEINFOW {
    DWORD cbSize = sizeof(SHELLEXECUTEINFOW);
    ULONG fMask = 0;
    HWND hwnd = nullptr;
    LPCWSTR lpVerb = nullptr;       // "open" or null; others are treated as "open"
    LPCWSTR lpFile = nullptr;       // a URL, a document, a folder or a program
    LPCWSTR lpParameters = nullptr; // a program's arguments, quoted as a command line
    LPCWSTR lpDirectory = nullptr;
    int nShow = 0;
    HINSTANCE hInstApp = nullptr; // the result code, as a number
};

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
// The result code as a handle: above 32 for success.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
// Runs a command line ("program" or "\"program\" arguments"); the program is
// found by its path or on PATH. Above 31 for success; ERROR_FILE_NOT_FOUND,
// ERROR_BAD_FORMAT for a file that is no program, ERROR_ACCESS_DENIED when the user declined.
UINT WinExec(const char* commandLine, UINT show);
