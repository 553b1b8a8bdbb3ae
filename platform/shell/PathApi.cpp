/*
 * Handles paths as plain text with "/" between the parts; only finding the current folder and
 * testing for existence ask the system. A full path is built by putting the current folder before
 * a relative one and then resolving its parts in a list. The calls that cut or extend a path write
 * into the caller's buffer, and extension removal rests on the extension search, which in turn
 * rests on the file name search.
 */
#include "platform/shell/PathApi.h"

#include "platform/base/TextEncoding.h"

#include <cwchar>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring CurrentFolder()
{
    std::vector<char> buffer(4096);
    // Fails when the folder no longer exists or its name does not fit the buffer; relative paths
    // are then taken from the root.
    if (!::getcwd(buffer.data(), buffer.size()))
        return L"/";
    return rux::WideFromUtf8(buffer.data()).value_or(L"/");
}

// "/a/./b/../c" as "/a/c"; a trailing "/" stays.
std::wstring Normalised(const std::wstring& absolute)
{
    std::vector<std::wstring> parts;
    // Skips the leading "/", which the caller guarantees.
    std::size_t start = 1;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find(L'/', start);
        if (end == std::wstring::npos)
            end = absolute.size();
        const std::wstring part = absolute.substr(start, end - start);
        if (part == L"..") {
            // A ".." at the root has nothing to drop and is ignored, so "/../a" becomes "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring result;
    for (const std::wstring& part : parts)
        result += L"/" + part;
    if (result.empty() || (absolute.back() == L'/' && absolute.size() > 1))
        result += L"/";
    return result;
}

} // namespace

DWORD GetFullPathNameW(LPCWSTR path, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart)
{
    if (!path || !*path)
        return 0;
    const std::wstring given(path);
    const std::wstring full = Normalised(given.front() == L'/' ? given : CurrentFolder() + L"/" + given);
    // The terminator needs room too: "/a/c" has 4 characters and needs a length of 5. Too small a
    // buffer returns 5, success returns 4.
    if (!buffer || bufferLength <= full.size())
        return DWORD(full.size() + 1);
    std::wmemcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        const std::size_t slash = full.rfind(L'/');
        *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
    }
    return DWORD(full.size());
}

LPCWSTR PathFindFileNameW(LPCWSTR path)
{
    if (!path)
        return nullptr;
    const wchar_t* slash = std::wcsrchr(path, L'/');
    return slash ? slash + 1 : path;
}

LPCWSTR PathFindExtensionW(LPCWSTR path)
{
    if (!path)
        return nullptr;
    LPCWSTR name = PathFindFileNameW(path);
    const wchar_t* dot = std::wcsrchr(name, L'.');
    // Only the last part is searched, so a dot in a folder name does not count. "a.tar.gz" gives
    // ".gz"; ".profile" gives the terminator.
    return dot && dot != name ? dot : name + std::wcslen(name);
}

void PathRemoveExtensionW(LPWSTR path)
{
    // Without an extension this overwrites the terminator with itself, leaving the path as it was.
    if (path)
        *const_cast<LPWSTR>(PathFindExtensionW(path)) = L'\0';
}

BOOL PathRemoveFileSpecW(LPWSTR path)
{
    if (!path || !*path)
        return FALSE;
    wchar_t* slash = std::wcsrchr(path, L'/');
    if (!slash) {
        path[0] = L'\0';
        return TRUE;
    }
    // "/a" becomes "/", while "/" alone has nothing left to cut and gives FALSE.
    wchar_t* cut = slash == path ? slash + 1 : slash; // the root keeps its "/"
    if (*cut == L'\0')
        return FALSE;
    *cut = L'\0';
    return TRUE;
}

BOOL PathAppendW(LPWSTR path, LPCWSTR more)
{
    if (!path || !more)
        return FALSE;
    // A leading "/" does not restart at the root: "/a" with "/b" gives "/a/b".
    while (*more == L'/')
        ++more;
    std::wstring result(path);
    if (!result.empty() && result.back() != L'/' && *more)
        result += L'/';
    result += more;
    if (result.size() >= std::size_t(MAX_PATH))
        return FALSE;
    std::wmemcpy(path, result.c_str(), result.size() + 1);
    return TRUE;
}

BOOL PathFileExistsW(LPCWSTR path)
{
    if (!path)
        return FALSE;
    const auto bytes = rux::Utf8FromWide(path);
    struct stat status {};
    return bytes && ::stat(bytes->c_str(), &status) == 0;
}
