/*
 * Turns the date under a dragged bar edge into one the chart can keep, in two steps that share the
 * same hours-per-day rule. SnapDate rounds to the grid of the visible subperiod, and ToStoredDate
 * then converts a day cell's fraction into clock time after midnight.
 */
#include "chart/control/ganttpane/editing/DragDates.h"

#include "platform/oleaut/text/OleDate.h"

#include <cmath>

namespace rux::control {

namespace DragDates {

namespace {

// The month is counted from zero so that the division carries the year: December plus one is 12,
// giving January of the next year. A date that can't be converted comes back unchanged.
DATE FirstOfMonth(DATE date, int monthsLater)
{
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(date, &st))
        return date;
    int month = st.wMonth - 1 + monthsLater;
    st.wYear = static_cast<WORD>(st.wYear + month / 12);
    st.wMonth = static_cast<WORD>(month % 12 + 1);
    st.wDay = 1;
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    DATE first = date;
    SystemTimeToVariantTime(&st, &first);
    return first;
}

// A tie stays in the date's own month, as on 16 April at midnight, 15 days from both starts.
DATE NearestMonthStart(DATE date)
{
    const DATE own = FirstOfMonth(date, 0);
    const DATE next = FirstOfMonth(date, 1);
    return next - date < date - own ? next : own;
}

} // namespace

double UsableHoursPerDay(double hoursPerDay)
{
    // A missing or zero "daily" parameter would divide by zero.
    return hoursPerDay >= 1 && hoursPerDay <= 24 ? hoursPerDay : 8;
}

// Adding 0.5 before floor rounds halves up. In fine day mode with 8 hours, 0.3 of a cell is 2.4,
// which becomes 2/8.
DATE SnapDate(DATE date, bool fine, RuxTimelineSubperiodType subperiod, double hoursPerDay)
{
    const double h = UsableHoursPerDay(hoursPerDay);
    const DATE day = std::floor(date);
    switch (subperiod) {
    case stHour: return day + std::floor((date - day) * 24 + 0.5) / 24;
    case stDay: return fine ? std::floor(date * h + 0.5) / h : std::floor(date + 0.5);
    case stWeek: return std::floor(date + 0.5);
    case stMonth: return fine ? std::floor(date + 0.5) : NearestMonthStart(date);
    default: return date;
    }
}

// With 8 hours a day, a quarter of a cell becomes 2 hours after midnight.
DATE ToStoredDate(DATE date, RuxTimelineSubperiodType subperiod, double hoursPerDay, ICalendar* calendar)
{
    const DATE day = std::floor(date);
    if (subperiod != stHour)
        return day + UsableHoursPerDay(hoursPerDay) * (date - day) / 24;
    double hours = 0;
    if (!calendar || calendar->GetHoursFromDateTime(date, &hours) != S_OK)
        return day + 1;
    return day + hours;
}

} // namespace DragDates

} // namespace rux::control
