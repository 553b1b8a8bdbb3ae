/*
 * Works out the user's folders from environment variables and offers them, along with folder
 * creation, through the Windows shell calls. Paths are put together as UTF-8, handed to callers as
 * wide strings, and turned back into UTF-8 for the file system calls. The two shell functions
 * translate outcomes into HRESULT or Win32 codes, and both leave the making of missing parents to
 * CreateFolderPath. Nothing is cached, so a changed variable counts from the next call.
 */
#include "ShellFolders.h"

#include "platform/oleaut/TextEncoding.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

std::wstring Wide(const std::string& path)
{
    // Text that does not convert becomes an empty path, which SHGetFolderPathW answers with
    // E_FAIL.
    return rux::WideFromUtf8(path).value_or(std::wstring());
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::wstring ShellFolders::XdgFolder(const char* variable, std::string_view fallbackBelowHome)
{
    if (const char* value = std::getenv(variable); value && *value == '/')
        return Wide(value);
    return Wide(HomeFolder() + "/" + std::string(fallbackBelowHome));
}

std::wstring ShellFolders::LocalApplicationData()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::wstring ShellFolders::ApplicationData()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::wstring ShellFolders::State()
{
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::wstring ShellFolders::Pictures()
{
    return XdgFolder("XDG_PICTURES_DIR", "Pictures");
}

std::wstring ShellFolders::Documents()
{
    return XdgFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::wstring ShellFolders::Temporary()
{
    if (const char* value = std::getenv("TMPDIR"); value && *value == '/')
        return Wide(value);
    return L"/tmp";
}

bool ShellFolders::CreateFolderPath(const std::string& path)
{
    // Makes one level per round: "/a/b" gives "/a", then "/a/b". A level that already exists is no
    // failure. The last round has no further slash, and it must return before the step expression
    // would add 1 to npos.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return IsFolder(path);
    }
}

HRESULT SHGetFolderPathW(void*, int folder, void*, DWORD, LPWSTR path)
{
    if (!path)
        return E_INVALIDARG;
    path[0] = L'\0';
    std::wstring found;
    // The create flag is taken off before the comparison: 0x801C selects the same folder as
    // 0x001C.
    switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_LOCAL_APPDATA: found = ShellFolders::LocalApplicationData(); break;
    case CSIDL_APPDATA: found = ShellFolders::ApplicationData(); break;
    case CSIDL_MYPICTURES: found = ShellFolders::Pictures(); break;
    case CSIDL_COMMON_DOCUMENTS: found = ShellFolders::Documents(); break;
    default: return E_INVALIDARG;
    }
    const auto bytes = rux::Utf8FromWide(found);
    // A length of MAX_PATH is already too long, since the terminator needs a place too.
    if (found.empty() || found.size() >= std::size_t(MAX_PATH) || !bytes)
        return E_FAIL;
    if (!IsFolder(*bytes) && (!(folder & CSIDL_FLAG_CREATE) || !ShellFolders::CreateFolderPath(*bytes)))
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
    struct stat status {};
    // Looked up first because CreateFolderPath also returns true for a folder that was there
    // before.
    if (::stat(bytes->c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    return ShellFolders::CreateFolderPath(*bytes) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
