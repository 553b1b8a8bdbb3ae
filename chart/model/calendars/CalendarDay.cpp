/*
 * Sums a day's intervals first and rounds once: 08:00-12:00 and 14:00-18:00 give 4 + 4 = 8.
 */
#include "chart/model/calendars/CalendarDay.h"

#include <cmath>

namespace rux::model {

int CalendarDay::WholeHours() const
{
    if (type == wdNotWorking)
        return 0;
    double sum = 0;
    for (const WorkingInterval& interval : InUse())
        sum += interval.end - interval.start;
    return int(std::floor(sum * 24 + 0.5));
}

} // namespace rux::model
