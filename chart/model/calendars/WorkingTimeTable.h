#pragma once
// The working time of a calendar: a template week (an hour grid and the day
// records built from it, Monday first) and date exceptions keyed by whole day.
// Spans are counted in whole working hours; walks over long spans skip whole
// weeks arithmetically and visit only the exceptions on the way, so their cost
// does not grow with the length of the span.

#include "chart/model/calendars/CalendarDay.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace rux::model {

class WorkingTimeTable {
public:
    using Day = std::int64_t; // whole OLE date: days since 1899-12-30

    // The day on which a walk's last working hour falls, and how many of that
    // day's hours the walk takes.
    struct DayHit {
        Day day;
        std::int64_t hoursTaken;
    };

    WorkingTimeTable();

    // Monday = 0 .. Sunday = 6.
    static int WeekdayOf(Day day);

    void SetTemplateHour(int weekday, int hour, bool working);
    bool TemplateHour(int weekday, int hour) const { return grid_[weekday][hour]; }
    const CalendarDay& TemplateDay(int weekday) const { return week_[weekday]; }
    // Takes over another table's hour grid and exceptions.
    void CopyFrom(const WorkingTimeTable& other) { *this = other; }

    const CalendarDay* FindException(Day day) const;
    CalendarDay* FindException(Day day);
    // The day's exception, made with all intervals empty when it has none.
    CalendarDay& ExceptionFor(Day day, LONG type);
    void RemoveException(Day day);
    const std::map<Day, CalendarDay>& Exceptions() const { return exceptions_; }

    // The day's exception, or its weekday's record.
    const CalendarDay& DayRecord(Day day) const;
    std::int64_t DayHours(Day day) const;
    // Working hours of the days from first up to, not including, end.
    std::int64_t HoursBetween(Day first, Day end) const;

    // Walking forward from first: the day on which working hour number hours
    // (above 0) falls. None when no such day comes before limit.
    std::optional<DayHit> FindForward(Day first, std::int64_t hours, Day limit) const;
    // Walking back from the day before end: the day on which working hour
    // number hours (above 0), counted backwards, falls. None before limit.
    std::optional<DayHit> FindBackward(Day end, std::int64_t hours, Day limit) const;

private:
    void RebuildTemplateDay(int weekday);
    std::int64_t WeekdayHours(Day day) const { return weekdayHours_[WeekdayOf(day)]; }
    std::int64_t PatternHours(Day first, Day end) const;

    std::array<std::array<bool, 24>, 7> grid_{};
    std::array<CalendarDay, 7> week_{};
    std::array<std::int64_t, 7> weekdayHours_{};
    std::int64_t weekHours_ = 0;
    std::map<Day, CalendarDay> exceptions_;
};

} // namespace rux::model
