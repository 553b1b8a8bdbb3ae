#pragma once
// The one check of names that become a file or folder name inside a folder the
// program owns (attachment names, template folders, template names): a name
// that could reach outside that folder is refused.

#include <string_view>

namespace rux::common {

// True for a plain name: not empty, not "." or "..", and without path
// separators ("/" or "\") or embedded zeros.
bool IsPlainFileName(std::wstring_view name);

} // namespace rux::common
