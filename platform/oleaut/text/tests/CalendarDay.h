#pragma once
// The automation date of a calendar day at midnight, for tests that set their own dates.

#include "platform/oleaut/text/OleDate.h"

namespace rux::test {

inline DATE CalendarDay(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    DATE date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

} // namespace rux::test
