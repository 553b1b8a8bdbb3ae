#pragma once
// Test documents as the document writer stores them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rux::xml::fixtures {

// UTF-16LE with a byte-order mark, as the document writer stores it; lone
// surrogates are written as they are.
inline std::vector<std::uint8_t> Utf16LeBytes(std::wstring_view text)
{
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    auto unit = [&](char32_t u) {
        bytes.push_back(std::uint8_t(u & 0xFF));
        bytes.push_back(std::uint8_t(u >> 8));
    };
    for (wchar_t c : text) {
        const char32_t code = char32_t(c);
        if (code < 0x10000) {
            unit(code);
        } else {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

} // namespace rux::xml::fixtures
