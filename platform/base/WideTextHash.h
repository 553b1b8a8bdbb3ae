#pragma once
// A hash for maps keyed by wide text that are looked up by a view of the text:
// with std::equal_to<> as the comparison, find() takes a std::wstring_view (or
// a wchar_t pointer) and builds no key per lookup.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rux {

struct WideTextHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view text) const noexcept { return std::hash<std::wstring_view>{}(text); }
};

// An unordered map from wide text, found by view.
template <typename Value>
using WideTextMap = std::unordered_map<std::wstring, Value, WideTextHash, std::equal_to<>>;

} // namespace rux
