#include "app/shell/opening/OpenFailureText.h"

#include "common/files/ReadableFile.h"
#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "common/text/WideFormat.h"

#include <cerrno>
#include <cstring>

using rux::common::PathFromWide;
using rux::common::Translator;

namespace rux::shell {

namespace {

// The translated key with "%c" replaced by the cause, then "%s" by the path.
std::wstring WithPath(std::wstring_view key, const std::wstring& path, const std::wstring& cause = {})
{
    return rux::common::FillMessage(Translator::Translate(key), path, cause);
}

} // namespace

int FileReadError(const std::wstring& path)
{
    return rux::common::FileReadError(PathFromWide(path));
}

std::wstring OpenFailureText(const std::wstring& path, const std::wstring& adapterText)
{
    return OpenFailureText(path, FileReadError(path), true, adapterText);
}

std::wstring OpenFailureText(const std::wstring& path, int readError, bool typeKnown, const std::wstring& adapterText)
{
    switch (readError) {
    case 0: break;
    case ENOENT:
    case ENOTDIR: return WithPath(L"sOpenFailedNotFound", path);
    case EACCES:
    case EPERM: return WithPath(L"sOpenFailedNoPermission", path);
    case EISDIR:
    case ENODEV: return WithPath(L"sOpenFailedNotAFile", path);
    default: {
        const char* cause = std::strerror(readError);
        return WithPath(L"sOpenFailedBecause", path, std::wstring(cause, cause + std::strlen(cause)));
    }
    }
    if (!typeKnown)
        return WithPath(L"sOpenFailedType", path);
    // The file reads, so its content is at fault; the adapter's account names the part when it has one.
    if (adapterText.empty())
        return WithPath(L"sOpenFailedDamaged", path);
    if (adapterText.find(path) != std::wstring::npos)
        return adapterText;
    return WithPath(L"sOpenFailedDamaged", path) + L"\n" + adapterText;
}

} // namespace rux::shell
