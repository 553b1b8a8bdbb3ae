/*
 * Folds names one character at a time by fixed code ranges and orders them by the folded
 * characters; when one name begins the other, the shorter comes first.
 */
#include "platform/registry/KeyName.h"

#include <algorithm>

namespace rux::registry {

wchar_t KeyName::FoldChar(wchar_t c)
{
    // ASCII, Latin-1, Greek and Cyrillic small letters fold to capitals.
    if (c >= L'a' && c <= L'z')
        return wchar_t(c - 0x20);
    if (c < 0x80)
        return c;
    // 0xF7 is the division sign and 0x3C2 the final sigma; neither has a capital 0x20 below it.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return wchar_t(c - 0x20);
    // These Cyrillic letters lie 0x50 above their capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return wchar_t(c - 0x50);
    return c;
}

std::wstring KeyName::Fold(std::wstring_view name)
{
    std::wstring folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
    return folded;
}

int KeyName::Compare(std::wstring_view a, std::wstring_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const wchar_t x = FoldChar(a[i]);
        const wchar_t y = FoldChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace rux::registry
