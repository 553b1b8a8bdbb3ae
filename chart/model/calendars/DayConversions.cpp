/*
 * Walks a day's intervals in order to translate between clock time and accumulated working time,
 * keeping no state between calls. The functions differ in the side they take at an interval's
 * edge. With 08:00-12:00 and 14:00-18:00, four hours of work give 12:00 from EndClockTime but
 * 14:00 from BeginClockTime.
 */
#include "chart/model/calendars/DayConversions.h"

#include "common/text/DurationUnits.h"

#include <algorithm>
#include <cmath>
#include <vector>

using rux::common::RoundToWholeHours;

namespace rux::model {

namespace DayConversions {

namespace {

// Dates near 45,000 days carry about 1e-11 of rounding in their time of day;
// this is far above that and far below a minute.
constexpr double Tolerance = 1e-7;

bool IsNonWorking(const CalendarDay& day)
{
    return day.type == wdNotWorking;
}

// Drops empty slots so that neighbours in the result are real intervals; an empty one, starting at
// 0, would turn the gap before it negative.
std::vector<WorkingInterval> NonEmptyIntervals(const CalendarDay& day)
{
    std::vector<WorkingInterval> intervals;
    for (const WorkingInterval& interval : day.InUse())
        if (!interval.IsEmpty())
            intervals.push_back(interval);
    return intervals;
}

double RoundedToHour(double value)
{
    RoundToWholeHours(value);
    return value;
}

} // namespace

bool IsWorkingAt(const CalendarDay& day, double time)
{
    if (IsNonWorking(day))
        return false;
    // Intervals are half open: 08:00-12:00 includes 08:00 but not 12:00.
    for (const WorkingInterval& interval : day.InUse())
        if (!interval.IsEmpty() && interval.start <= time && time < interval.end)
            return true;
    return false;
}

HRESULT WorkingTimeBefore(const CalendarDay& day, double time, double* workingTime)
{
    *workingTime = 0;
    if (IsNonWorking(day))
        return S_FALSE;
    double before = 0;
    for (const WorkingInterval& interval : day.InUse()) {
        // A time in a gap stops here with the sum of the earlier intervals: 13:00 between
        // 08:00-12:00 and 14:00-18:00 gives 4 hours.
        if (time <= interval.start + Tolerance) {
            *workingTime = before;
            return S_OK;
        }
        if (time <= interval.end + Tolerance) {
            *workingTime = before + std::min(time, interval.end) - interval.start;
            return S_OK;
        }
        before += interval.end - interval.start;
    }
    return S_FALSE;
}

HRESULT EndClockTime(const CalendarDay& day, double workingTime, double* clockTime)
{
    const double dayTime = day.WholeHours() / 24.0;
    double left = workingTime == 0 ? dayTime : workingTime;
    if (left > dayTime + Tolerance || IsNonWorking(day))
        return E_INVALIDARG;
    for (const WorkingInterval& interval : day.InUse()) {
        left -= interval.end - interval.start;
        // Once the work is used up, the size of left is the unused tail of this interval. Five
        // hours leave 1 after 08:00-12:00 and -3 after 14:00-18:00, so the clock shows 18 - 3 =
        // 15:00.
        if (left < Tolerance) {
            *clockTime = RoundedToHour(interval.end - std::fabs(left));
            return S_OK;
        }
    }
    return E_UNEXPECTED;
}

HRESULT BeginClockTime(const CalendarDay& day, double workingTime, double* clockTime)
{
    *clockTime = 0;
    if (IsNonWorking(day))
        return S_FALSE;
    double left = workingTime;
    for (const WorkingInterval& interval : day.InUse()) {
        left -= interval.end - interval.start;
        // An interval used up exactly leaves about 0 and is passed over, which is what moves the
        // result to the next start.
        if (left < -Tolerance) {
            *clockTime = std::max(0.0, interval.end + left);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT WorkingTimeAtClockTime(const CalendarDay& day, double time, bool startOfWork, double* workingTime)
{
    const std::vector<WorkingInterval> intervals = NonEmptyIntervals(day);
    if (day.WholeHours() == 0 || intervals.empty())
        return E_INVALIDARG;
    const double firstStart = intervals.front().start;
    if (time < firstStart - Tolerance || (!startOfWork && std::fabs(time - firstStart) < 1e-8))
        return E_INVALIDARG;
    // Holds the time off since midnight, so clock time minus gaps is working time: 15:00 in
    // 14:00-18:00 after 08:00-12:00 gives 15 - (8 + 2) = 5 hours.
    double gaps = firstStart;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (i > 0)
            gaps += intervals[i].start - intervals[i - 1].end;
        const double lastTaken = intervals[i].end + (startOfWork ? Tolerance : 1e-8);
        // A time in the gap before this interval is lifted to its start: 13:00 becomes 14 - 10 = 4
        // hours, just what the earlier interval held.
        if (time < lastTaken) {
            *workingTime = std::max(time, intervals[i].start) - gaps;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

} // namespace DayConversions

} // namespace rux::model
