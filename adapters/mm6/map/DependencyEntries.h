#pragma once
// The text of the topic attributes "TaskSuccessors" and "TaskDependencies":
// entries of a double quote, the other topic's 24-character Guid, a two-letter
// type code and a double quote, one after the other. Only pieces of exactly 26
// characters between quotes are entries; anything else is dropped when a value
// is rewritten. The text comes from the map, so it is read without trusting it.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::mm6adapter {

inline constexpr std::size_t kTopicGuidLength = 24;
inline constexpr std::size_t kDependencyEntryLength = kTopicGuidLength + 2;

struct DependencyEntry {
    std::wstring guid;
    RuxDependencyType type;
    bool operator==(const DependencyEntry&) const = default;
};

// "SS", "SF", "FS" or "FF".
const wchar_t* DependencyTypeCode(RuxDependencyType type);
// The type of a code; any code but the four reads as start-to-finish.
RuxDependencyType DependencyTypeFromCode(std::wstring_view code);

// The pieces of 26 characters between the value's quotes, in order.
std::vector<std::wstring_view> DependencyPieces(std::wstring_view value);
// The entries of a value, in order; a bare or unknown code reads as start-to-finish.
std::vector<DependencyEntry> ReadDependencyEntries(std::wstring_view value);

// A quote, the piece and a quote.
std::wstring QuotedDependencyPiece(std::wstring_view piece);
// The value without the entries of that Guid (compared with case) and without its malformed pieces.
std::wstring RemoveDependencyEntry(std::wstring_view value, std::wstring_view guid);
// The value with the Guid's entries removed and, when code is not empty, one new entry for it at the end.
std::wstring ReplaceDependencyEntry(std::wstring_view value, std::wstring_view guid, std::wstring_view code);

} // namespace rux::mm6adapter
