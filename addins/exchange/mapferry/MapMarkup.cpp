#include "addins/exchange/mapferry/MapMarkup.h"

#include "common/text/Base64.h"
#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/OleDate.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/random.h>

using rux::common::Base64GuidText;

namespace rux::mapferry {

// Random GUIDs (version 4), as CoCreateGuid makes them, from random bytes
// asked of the system for many at a time: an export of a big plan makes one
// for every topic and relationship, and one system call each cost a fifth of it.
OIdSource NewGuidSource()
{
    struct Pool {
        std::array<std::uint8_t, 4096> bytes{};
        std::size_t next = 4096;
    };
    auto pool = std::make_shared<Pool>();
    return [pool] {
        GUID guid{};
        if (pool->next == pool->bytes.size()) {
            if (getrandom(pool->bytes.data(), pool->bytes.size(), 0) != static_cast<ssize_t>(pool->bytes.size())) {
                CoCreateGuid(&guid); // a short or failed read: one at a time, as before
                return guid;
            }
            pool->next = 0;
        }
        std::memcpy(&guid, pool->bytes.data() + pool->next, sizeof guid);
        pool->next += sizeof guid;
        guid.Data3 = static_cast<WORD>((guid.Data3 & 0x0FFF) | 0x4000);   // version 4: random
        guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80); // variant 1
        return guid;
    };
}

std::string OIdText(const GUID& guid)
{
    const std::wstring text = Base64GuidText(guid);
    return std::string(text.begin(), text.end()); // base64 is ASCII
}

void AppendEscaped(std::string& out, std::wstring_view text)
{
    for (const wchar_t wide : text) {
        char32_t c = static_cast<char32_t>(wide);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD; // no UTF-8 form: the replacement character
        switch (c) {
        case U'"': out += "&quot;"; break;
        case U'&': out += "&amp;"; break;
        case U'\'': out += "&apos;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        default: rux::AppendUtf8(c, out);
        }
    }
}

std::string FormatMapDate(DATE date)
{
    SYSTEMTIME parts{};
    if (!VariantTimeToSystemTime(date, &parts))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%u-%02u-%02u", unsigned(parts.wYear), unsigned(parts.wMonth),
                  unsigned(parts.wDay));
    return text;
}

std::string FormatMapDateTime(DATE date)
{
    SYSTEMTIME parts{};
    if (!VariantTimeToSystemTime(date, &parts))
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%u-%02u-%02uT%02u:%02u:%02u", unsigned(parts.wYear), unsigned(parts.wMonth),
                  unsigned(parts.wDay), unsigned(parts.wHour), unsigned(parts.wMinute), unsigned(parts.wSecond));
    return text;
}

std::string FormatFileTime(std::uint64_t fileTime)
{
    // Days since 1601-01-01 into a civil date (days-from-civil inverted, epoch 0000-03-01).
    const std::uint64_t seconds = fileTime / 10000000u;
    const long long days = static_cast<long long>(seconds / 86400u) + 584694; // 1601-01-01 counted from 0000-03-01
    const unsigned secondOfDay = static_cast<unsigned>(seconds % 86400u);
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = static_cast<unsigned>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%lld-%02u-%02uT%02u:%02u:%02u", year, month, day, secondOfDay / 3600,
                  secondOfDay / 60 % 60, secondOfDay % 60);
    return text;
}

} // namespace rux::mapferry
