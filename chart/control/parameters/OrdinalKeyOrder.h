#pragma once
// The key order of the chart control's name maps: UTF-16 code units compared
// one by one, case-sensitive, so "Daily" and "daily" are different keys and
// enumeration order does not depend on the user's locale.

#include <algorithm>
#include <string>
#include <string_view>

namespace rux::control {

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
        // Equal characters weigh the same: only differing ones are weighed.
        const std::size_t common = std::min(left.size(), right.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (left[i] == right[i])
                continue;
            const unsigned long a = Weight(left[i]);
            const unsigned long b = Weight(right[i]);
            if (a != b)
                return a < b;
        }
        return left.size() < right.size();
    }
};

} // namespace rux::control
