#pragma once
// What the typed-text fuzz targets share: a broken promise stops the run, the
// input bytes become a text that can hold any code unit, and each text is read
// under an American user and a German one.

#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/ProfileLocale.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace rux::fuzz {

inline void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Even first byte: the rest as UTF-8, or each byte one character when it is not UTF-8.
// Odd: the rest as raw wchar_t values, so any code unit can be reached. size must be at least 1.
inline std::wstring Decoded(const std::uint8_t* data, std::size_t size)
{
    if (data[0] % 2 == 0) {
        const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        return rux::WideFromUtf8(bytes).value_or(std::wstring(data + 1, data + size));
    }
    std::wstring text((size - 1) / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data + 1, text.size() * sizeof(wchar_t));
    return text;
}

// Runs check under an American user (decimal point) and a German one (decimal comma).
template <typename Check>
void UnderBothUsers(Check check)
{
    static const auto american = std::make_shared<rux::ProfileLocale>(rux::EnglishUnitedStatesProfile());
    static const auto german = std::make_shared<rux::ProfileLocale>(rux::test::GermanProfile());
    for (const auto& locale : {american, german}) {
        rux::SetCurrentLocale(locale);
        check();
    }
}

} // namespace rux::fuzz
