#pragma once
// Reads date and time text written in the user's locale: numbers in the
// order of the short date pattern (or year first when it has 3-4 digits),
// month and day names of the profile, a time h:mm[:ss] with an optional
// AM/PM designator. Two-digit years 0-29 are 2000-2029, 30-99 1930-1999;
// a date without a year takes currentYear.

#include "platform/oleaut/text/Locale.h"

#include <optional>
#include <string_view>

namespace rux {

struct DateTimeFields {
    bool hasDate = false;
    int year = 0;
    int month = 0;
    int day = 0;
    bool hasTime = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Null for text that is no date or time; the calendar validity of the
// fields is left to the caller.
std::optional<DateTimeFields> ParseDateTimeText(std::wstring_view text, const LocaleProfile& profile, int currentYear);

} // namespace rux
