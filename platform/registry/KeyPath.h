#pragma once
// Sub-key paths as the callers write them: names separated by "\". Empty
// names (doubled, leading or trailing separators) are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace rux::registry {

class KeyPath {
public:
    // The longest key name the registry accepts.
    static constexpr std::size_t MaxNameChars = 255;

    static std::vector<std::wstring> Split(std::wstring_view path);
    static bool NamesFit(const std::vector<std::wstring>& names);
};

} // namespace rux::registry
