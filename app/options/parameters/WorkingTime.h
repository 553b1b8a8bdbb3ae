#pragma once
// The working time the main parameters page edits: hours in a day, days in a
// week and days in a month, and their exchange with the chart control's
// parameter map, which keeps working hours per day, week, month and year.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::options {

struct WorkingTime {
    int hoursInDay = 8;
    int daysInWeek = 5;
    int daysInMonth = 22;
    bool operator==(const WorkingTime&) const = default;
};

// The ranges the page accepts.
inline constexpr int kMaxHoursInDay = 24;
inline constexpr int kMaxDaysInWeek = 7;
inline constexpr int kMaxDaysInMonth = 31;

// Working hours per unit, as the map stores them.
struct WorkingHours {
    double daily = 0;
    double weekly = 0;
    double monthly = 0;
    double yearly = 0;
    bool operator==(const WorkingHours&) const = default;
};

// The four map values of a working time: products of whole numbers.
WorkingHours HoursOf(const WorkingTime& time);

// The working time the map describes: "daily", "weekly" and "monthly", each
// cut to a whole number, the last two divided by the hours of a day. A value
// the map lacks, or one that is not above 0, reads as the default hours; a
// day of less than one whole hour counts as the default day, so the division
// always has a divisor. No map gives the defaults.
WorkingTime ReadWorkingTime(IParametersMap* map);

// Writes the four values of the working time into the map.
void WriteWorkingTime(IParametersMap* map, const WorkingTime& time);

// The number a text starts with, as an edit box's range colour reads it:
// blanks and a sign first, digits up to the first other character; 0 when no
// digit follows; beyond the range of an int it is clamped.
int LeadingInteger(const std::wstring& text);

} // namespace rux::options
