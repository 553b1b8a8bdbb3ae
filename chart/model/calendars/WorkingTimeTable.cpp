/*
 * Answers how many working hours a span holds and on which day a given working hour falls.
 * SetTemplateHour rebuilds one weekday's record and the cached weekday and week totals, which the
 * counting functions rely on. Exceptions replace their weekday entirely, and their hours are read
 * afresh on each count, so they can be edited in place without a rebuild. Both walks alternate
 * between a stretch of ordinary days and the single exception that bounds it.
 */
#include "chart/model/calendars/WorkingTimeTable.h"

#include <algorithm>

namespace rux::model {

WorkingTimeTable::WorkingTimeTable()
{
    for (int weekday = 0; weekday < 7; ++weekday)
        RebuildTemplateDay(weekday);
}

int WorkingTimeTable::WeekdayOf(Day day)
{
    // Day 0, 30 December 1899, was a Saturday.
    return int(((day + 5) % 7 + 7) % 7);
}

// Neither index is checked: weekday must be 0 to 6 and hour 0 to 23.
void WorkingTimeTable::SetTemplateHour(int weekday, int hour, bool working)
{
    grid_[weekday][hour] = working;
    RebuildTemplateDay(weekday);
}

// Each run of working hours becomes an interval; runs beyond the three slots
// still count, so the day's working time always matches its hour grid.
void WorkingTimeTable::RebuildTemplateDay(int weekday)
{
    CalendarDay& record = week_[weekday];
    record.intervals.fill({});
    int runs = 0;
    for (int hour = 0; hour < 24;) {
        if (!grid_[weekday][hour]) {
            ++hour;
            continue;
        }
        const int runStart = hour;
        while (hour < 24 && grid_[weekday][hour])
            ++hour;
        // The end is the first hour not worked, so hours 8 to 11 become 8/24 to 12/24, and a run
        // up to midnight ends at 1.
        record.intervals[std::size_t(runs++)] = {runStart / 24.0, hour / 24.0};
    }
    record.used = std::max(runs, CalendarDay::Slots);
    // Swaps the day's old share of the week for the new one: with 40 hours, cutting a day from 8
    // to 7 gives 40 - 8 + 7 = 39.
    weekHours_ -= weekdayHours_[weekday];
    weekdayHours_[weekday] = record.WholeHours();
    weekHours_ += weekdayHours_[weekday];
}

const CalendarDay* WorkingTimeTable::FindException(Day day) const
{
    const auto found = exceptions_.find(day);
    return found != exceptions_.end() ? &found->second : nullptr;
}

CalendarDay* WorkingTimeTable::FindException(Day day)
{
    const auto found = exceptions_.find(day);
    return found != exceptions_.end() ? &found->second : nullptr;
}

CalendarDay& WorkingTimeTable::ExceptionFor(Day day, LONG type)
{
    // An exception already there keeps its intervals; only its type is replaced.
    CalendarDay& record = exceptions_[day];
    record.type = type;
    return record;
}

void WorkingTimeTable::RemoveException(Day day)
{
    exceptions_.erase(day);
}

const CalendarDay& WorkingTimeTable::DayRecord(Day day) const
{
    const CalendarDay* exception = FindException(day);
    return exception ? *exception : week_[WeekdayOf(day)];
}

std::int64_t WorkingTimeTable::DayHours(Day day) const
{
    const CalendarDay* exception = FindException(day);
    return exception ? exception->WholeHours() : WeekdayHours(day);
}

std::int64_t WorkingTimeTable::PatternHours(Day first, Day end) const
{
    const Day days = end - first;
    // Exceptions are ignored here. With five 8-hour days, 16 days from a Friday make two weeks, 80
    // hours, plus Friday's 8 and Saturday's 0.
    std::int64_t hours = days / 7 * weekHours_;
    // The days left over after the whole weeks start on the first day's weekday.
    int weekday = WeekdayOf(first);
    for (Day left = days % 7; left > 0; --left) {
        hours += weekdayHours_[std::size_t(weekday)];
        weekday = weekday == 6 ? 0 : weekday + 1;
    }
    return hours;
}

std::int64_t WorkingTimeTable::HoursBetween(Day first, Day end) const
{
    if (end <= first)
        return 0;
    std::int64_t hours = PatternHours(first, end);
    // Takes back the pattern's hours for each exception day and adds its own: three 40-hour weeks
    // with one 8-hour day off give 120 - 8 = 112.
    for (auto it = exceptions_.lower_bound(first); it != exceptions_.end() && it->first < end; ++it)
        hours += it->second.WholeHours() - WeekdayHours(it->first);
    return hours;
}

std::optional<WorkingTimeTable::DayHit> WorkingTimeTable::FindForward(Day first, std::int64_t hours, Day limit) const
{
    Day day = first;
    std::int64_t remaining = hours;
    auto next = exceptions_.lower_bound(first);
    while (day < limit) {
        const Day stretchEnd = next == exceptions_.end() ? limit : std::min(next->first, limit);
        // With an empty week only exceptions can hold hours; the test also prevents a division by
        // zero.
        if (weekHours_ > 0) {
            // Whole weeks that leave at least one hour to find.
            const std::int64_t weeks = std::min((remaining - 1) / weekHours_, (stretchEnd - day) / 7);
            // With 40 hours a week, 48 hours from Monday skip (48 - 1) / 40 = 1 week and leave 8,
            // found on the next Monday. Exactly 40 skip none, so the hit is Friday and not a day
            // after it.
            day += weeks * 7;
            remaining -= weeks * weekHours_;
            for (; day < stretchEnd; ++day) {
                const std::int64_t dayHours = WeekdayHours(day);
                if (dayHours >= remaining)
                    return DayHit{day, remaining};
                remaining -= dayHours;
            }
        } else {
            day = stretchEnd;
        }
        if (day >= limit)
            break;
        // Below limit, the stretch can only have ended at an exception, so next is valid and day
        // is its date.
        const std::int64_t dayHours = next->second.WholeHours();
        if (dayHours >= remaining)
            return DayHit{day, remaining};
        remaining -= dayHours;
        ++day;
        ++next;
    }
    return std::nullopt;
}

std::optional<WorkingTimeTable::DayHit> WorkingTimeTable::FindBackward(Day end, std::int64_t hours, Day limit) const
{
    Day day = end - 1;
    std::int64_t remaining = hours;
    // An exception on end itself is left out, as the walk starts the day before.
    auto after = exceptions_.lower_bound(end); // the exceptions before it are still ahead
    while (day >= limit) {
        const bool hasException = after != exceptions_.begin();
        const Day stretchFirst = hasException ? std::max(std::prev(after)->first + 1, limit) : limit;
        if (weekHours_ > 0) {
            // Both ends of the stretch are included here, hence the + 1 that the forward walk does
            // without.
            const std::int64_t weeks = std::min((remaining - 1) / weekHours_, (day - stretchFirst + 1) / 7);
            day -= weeks * 7;
            remaining -= weeks * weekHours_;
            for (; day >= stretchFirst; --day) {
                const std::int64_t dayHours = WeekdayHours(day);
                if (dayHours >= remaining)
                    return DayHit{day, remaining};
                remaining -= dayHours;
            }
        } else {
            day = stretchFirst - 1;
        }
        if (!hasException || day < limit)
            break;
        --after;
        // For 16 hours back from a Monday, with the Friday before as a holiday: Monday takes 8,
        // the weekend and this exception 0, and Thursday the last 8.
        const std::int64_t dayHours = after->second.WholeHours();
        if (dayHours >= remaining)
            return DayHit{day, remaining};
        remaining -= dayHours;
        --day;
    }
    return std::nullopt;
}

} // namespace rux::model
