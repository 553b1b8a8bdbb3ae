/*
 * Translates folder numbers into the paths UserFolders gives and creates folder paths on request.
 * Paths cross between wide strings and UTF-8 here, and outcomes become HRESULT or Win32 error
 * codes.
 */
#include "platform/win/services/ShellFolders.h"

#include "platform/base/TextEncoding.h"
#include "platform/files/UserFolders.h"

#include <cwchar>
#include <sys/stat.h>

HRESULT SHGetFolderPathW(void*, int folder, void*, DWORD, LPWSTR path)
{
    if (!path)
        return E_INVALIDARG;
    // Emptied before anything can fail, so that a caller who ignores the result reads an empty
    // path and no stale text.
    path[0] = L'\0';
    std::string bytes;
    switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_LOCAL_APPDATA: bytes = UserFolders::LocalApplicationData(); break;
    case CSIDL_APPDATA: bytes = UserFolders::ApplicationData(); break;
    case CSIDL_MYPICTURES: bytes = UserFolders::Pictures(); break;
    case CSIDL_COMMON_DOCUMENTS: bytes = UserFolders::Documents(); break;
    default: return E_INVALIDARG;
    }
    const std::wstring found = rux::WideFromUtf8(bytes).value_or(std::wstring());
    if (found.empty() || found.size() >= std::size_t(MAX_PATH))
        return E_FAIL;
    if (!UserFolders::IsFolder(bytes) && (!(folder & CSIDL_FLAG_CREATE) || !UserFolders::CreateFolderPath(bytes)))
        return E_FAIL;
    std::wmemcpy(path, found.c_str(), found.size() + 1);
    return S_OK;
}

LONG SHCreateDirectoryExW(void*, LPCWSTR path, void*)
{
    if (!path || path[0] != L'/')
        return ERROR_BAD_PATHNAME;
    const auto bytes = rux::Utf8FromWide(path);
    if (!bytes)
        return ERROR_BAD_PATHNAME;
    // stat follows symbolic links: a link to a folder counts as an existing folder, a link to a
    // file as a file.
    struct stat status {};
    if (::stat(bytes->c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    return UserFolders::CreateFolderPath(*bytes) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
