#pragma once
// The key order of the chart control's name maps: UTF-16 code units compared
// one by one, case-sensitive, so "Daily" and "daily" are different keys and
// enumeration order does not depend on the user's locale.

#include <algorithm>
#include <string>
#include <string_view>

struct OrdinalKeyOrder {
    using is_transparent = void;

    // A character's place in UTF-16 order: characters beyond U+FFFF are written
    // with surrogates (0xD800 up), which sort below U+E000..U+FFFF.
    static unsigned long Weight(wchar_t c)
    {
        const unsigned long code = static_cast<unsigned long>(c);
        if (code >= 0x10000)
            return 0xD800 + (code - 0x10000);
        if (code >= 0xE000)
            return code + 0x100000;
        return code;
    }

    bool operator()(std::wstring_view left, std::wstring_view right) const
    {
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                            [](wchar_t a, wchar_t b) { return Weight(a) < Weight(b); });
    }
};
