#pragma once
// The fuzzers' bytes as the text a map attribute or a topic's XML gives the
// adapter: one character per byte, so every character the readers look for
// (quotes, separators, angle brackets) is one byte away.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rux::mm6adapter {

inline std::wstring FuzzText(const std::uint8_t* data, std::size_t size)
{
    std::wstring text(size, L'\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = wchar_t(data[i]);
    return text;
}

// The text cut in two at the first byte 0 (the whole text and nothing when there is none).
inline std::pair<std::wstring, std::wstring> FuzzTextPair(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzText(data, size);
    const std::size_t cut = text.find(L'\0');
    if (cut == std::wstring::npos)
        return {text, std::wstring()};
    return {text.substr(0, cut), text.substr(cut + 1)};
}

} // namespace rux::mm6adapter
