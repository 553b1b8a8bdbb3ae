#pragma once
// The working time of one day: working intervals as fractions of a day
// (1 hour = 1/24) and a day type. The template week keeps one record per
// weekday, built from its hour grid; a date exception keeps its own record.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <array>
#include <span>

namespace rux::model {

struct WorkingInterval {
    double start = 0;
    double end = 0;

    // Start and end both 0: no working time.
    bool IsEmpty() const { return start == 0 && end == 0; }
};

struct CalendarDay {
    // Intervals 0 to 2 are the ones ICalendar's TimeFrom and TimeTo address.
    static constexpr int Slots = 3;
    // A weekday of the template week may hold a run of working hours for every
    // second hour of its 24, more than the three slots.
    static constexpr int MaxIntervals = 12;

    std::array<WorkingInterval, MaxIntervals> intervals{};
    int used = Slots;
    LONG type = wdDefault;

    // The intervals in order, empty ones among them: the three slots, or all runs of a weekday.
    std::span<const WorkingInterval> InUse() const { return {intervals.data(), std::size_t(used)}; }

    // The day's working time in whole hours; none for a non-working day.
    int WholeHours() const;
};

} // namespace rux::model
