#pragma once
// How the import reads the values of a map's task information and the labels
// of its relationships.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <optional>
#include <string_view>

namespace rux::mapferry {

// The decimal number of the text's leading digits: 0 when it starts with none,
// the largest LONG for more digits than that holds.
LONG LeadingNumber(std::wstring_view text);

// A priority marker's last character as a digit ("urn:mindjet:Prio3" gives 3); 0 for any other character.
int PriorityDigit(std::wstring_view text);

// The date of the text's first 10 characters in the form YYYY-MM-DD (a year of
// one to four digits, a month and a day of one or two); none when they hold no
// such date or the day does not exist.
std::optional<DATE> ParseMapDate(std::wstring_view text);

// "SS", "SF" and "FF" give their types; every other label, the empty one too, gives finish-to-start.
RuxDependencyType DependencyTypeOfLabel(std::wstring_view label);

} // namespace rux::mapferry
