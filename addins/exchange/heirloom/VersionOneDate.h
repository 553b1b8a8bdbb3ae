#pragma once
// Dates as version-1 documents write them: day, month and year apart by "/",
// "-" or ".", then optionally a separator and one digit E (0 to 7) that adds E
// eighths of a day. "5.3.2004.4" is 5 March 2004, 12:00.

#include "platform/base/WinTypes.h"

#include <string_view>

namespace rux::heirloom {

// False, with date unchanged, for any other text and for a day the calendar
// does not have (31.02.2005).
bool ParseVersionOneDate(std::wstring_view text, DATE& date);

// Today's local date at midnight.
DATE TodayAtMidnight();

} // namespace rux::heirloom
