/*
 * Cuts a path into its names at the backslashes and checks their lengths.
 */
#include "platform/registry/KeyPath.h"

#include <algorithm>

namespace rux::registry {

std::vector<std::wstring> KeyPath::Split(std::wstring_view path)
{
    std::vector<std::wstring> names;
    while (!path.empty()) {
        const std::size_t separator = path.find(L'\\');
        // A separator at 0 means an empty name; npos passes the test too and makes substr take the
        // whole rest, the last name.
        if (separator != 0)
            names.emplace_back(path.substr(0, separator));
        path.remove_prefix(separator == std::wstring_view::npos ? path.size() : separator + 1);
    }
    return names;
}

bool KeyPath::NamesFit(const std::vector<std::wstring>& names)
{
    return std::all_of(names.begin(), names.end(),
                       [](const std::wstring& name) { return name.size() <= MaxNameChars; });
}

} // namespace rux::registry
