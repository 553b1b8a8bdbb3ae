#pragma once
// Rules for names inside a zip archive: how they are compared and which are
// safe to turn into a path below a folder.

#include <string>
#include <string_view>

namespace rux::zip {

// Entry names compare without regard to ASCII case, as archive lookups always have.
bool EntryNamesEqual(std::string_view a, std::string_view b);

// True when the name stays inside the folder it is extracted to: not empty, not
// absolute, no drive prefix, no "." or ".." step, no control characters.
// Both "/" and "\" count as separators.
bool IsSafeEntryName(std::string_view name);

// The name with "\" separators turned into "/".
std::string NormalizedEntryName(std::string_view name);

} // namespace rux::zip
