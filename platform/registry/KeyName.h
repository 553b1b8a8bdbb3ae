#pragma once
// Key and value names compare without regard to case, as the registry's callers
// expect ("Software" and "SOFTWARE" are one key); the first spelling is kept.
// Folding is fixed, independent of the process locale, so every process sorts
// and matches names alike.

#include <string>
#include <string_view>

namespace rux::registry {

class KeyName {
public:
    static wchar_t FoldChar(wchar_t c);
    static std::wstring Fold(std::wstring_view name);
    // <0, 0, >0 like wcscmp, on folded names.
    static int Compare(std::wstring_view a, std::wstring_view b);
    static bool Equal(std::wstring_view a, std::wstring_view b) { return Compare(a, b) == 0; }
};

} // namespace rux::registry
