/*
 * Hands out numbers for format names and turns a number into the MIME type under which its data
 * travels. A mutex-guarded registry holds the names by number for lookups and by lower-case key
 * for registration, so both must grow together.
 */
#include "platform/clipboard/ClipboardFormats.h"

#include <QUrl>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct Registry {
    std::mutex mutex;
    std::vector<std::wstring> names; // index = format - kFirstRegistered
    std::map<std::wstring, UINT> byKey;
};

Registry& Formats()
{
    static Registry registry;
    return registry;
}

std::wstring Key(std::wstring name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return name;
}

// Returns a copy made under the lock. Callers must not hold the mutex, which is not recursive.
// Numbers not handed out, the text format's included, give an empty name.
std::wstring NameOf(UINT format)
{
    Registry& registry = Formats();
    std::lock_guard lock(registry.mutex);
    if (format < kFirstRegistered || format - kFirstRegistered >= registry.names.size())
        return {};
    return registry.names[format - kFirstRegistered];
}

} // namespace

UINT RegisterClipboardFormatW(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    Registry& registry = Formats();
    std::lock_guard lock(registry.mutex);
    const std::wstring key = Key(name);
    if (auto found = registry.byKey.find(key); found != registry.byKey.end())
        return found->second;
    // Numbers end at 0xFFFE: the last one accepted is 0xC000 + 0x3FFE.
    if (registry.names.size() >= 0x3FFF)
        return 0;
    const UINT format = kFirstRegistered + UINT(registry.names.size());
    // The first spelling registered is the one kept and reported.
    registry.names.emplace_back(name);
    registry.byKey.emplace(key, format);
    return format;
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int capacity)
{
    const std::wstring value = NameOf(format);
    if (value.empty() || !name || capacity <= 0)
        return 0;
    // A name too long for the buffer is cut: capacity 10 takes 9 characters and the terminator.
    const std::size_t count = std::min<std::size_t>(value.size(), std::size_t(capacity - 1));
    std::wmemcpy(name, value.data(), count);
    name[count] = L'\0';
    return int(count);
}

namespace rux::clipboard {

// "Kit Format" and "KIT FORMAT" both become application/x-rux-kit%20format.
QString MimeTypeOf(UINT format)
{
    if (format == CF_UNICODETEXT)
        return QStringLiteral("text/plain");
    const std::wstring name = NameOf(format);
    if (name.empty())
        return {};
    // The name in lower case, as it compares, and percent-encoded to stay one MIME token.
    return QStringLiteral("application/x-rux-") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdWString(Key(name)), "-."));
}

} // namespace rux::clipboard
