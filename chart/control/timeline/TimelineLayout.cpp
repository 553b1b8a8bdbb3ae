/*
 * Turns a start date, a period type and a period count into the pixel edges and labels of two
 * bands of cells. ComputeRange runs first, because it sets the view dates and the subperiod type
 * that the later steps read. The cells are then placed, and the labels come last, since whether
 * long names fit depends on the distance between edges. Both bands measure offsets from the view
 * start, so a cell that begins before it gets a negative x. The stepping methods work from that
 * same computed view and return a new start date without changing any state.
 */
#include "chart/control/timeline/TimelineLayout.h"

#include "chart/control/timeline/TimelineDates.h"

#include <cmath>
#include <utility>

namespace rux::control {

using namespace TimelineDates;

namespace {

constexpr double HourLength = 1.0 / 24;

// x = offset x width / units, to the nearest integer, halves up.
int Scale(double offset, int width, double units)
{
    // Each edge is scaled from the view start and not from the cell before it, so rounding errors
    // do not add up: 7 days over 100 pixels give 0, 14, 29, 43, 57, 71, 86 and 100.
    return static_cast<int>(std::floor(offset * width / units + 0.5));
}

std::wstring Cut(std::wstring text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::wstring Number(int value)
{
    return std::to_wstring(value);
}

// The day kind of the day after `day`'s eve: read from the calendar's selected date.
int DayMark(ICalendar* calendar, DATE day)
{
    // The calendar is stateful: SelectDate must succeed before the two properties are read, as
    // they describe the selected date. Without a calendar, or when a call fails, the day counts as
    // working.
    if (calendar == nullptr || FAILED(calendar->SelectDate(day)))
        return 0;
    RuxWorkingDay type = wdDefault;
    double duration = 0;
    if (FAILED(calendar->get_WorkingDay(&type)) || FAILED(calendar->get_DurationDay(&duration)))
        return 0;
    // Only a day without an exception counts as a weekly day off; an exception without work gets 2
    // below, whatever its duration. The small limit treats a duration that is nearly 0 as 0.
    if (duration < 0.00001 && type == wdDefault)
        return 1;
    if (type == wdNotWorking)
        return 2;
    if (type == wdNotDefault)
        return 3;
    return 0;
}

int HourMark(ICalendar* calendar, DATE hour)
{
    VARIANT_BOOL working = VARIANT_TRUE;
    // A failed call counts as working time, whatever it may have left in the variable.
    if (calendar != nullptr && FAILED(calendar->IsWorkingTime(hour, &working)))
        working = VARIANT_TRUE;
    return working != VARIANT_FALSE ? 1 : 0;
}

// Days from the view start to the same day `count` months later.
long long MonthSpanDays(DATE viewStart, int count)
{
    const CivilDate start = CivilOf(viewStart);
    // The rest of the first month counts from the start day itself. From 15 January 2023 over one
    // month, that is 17 days, plus 14 in February, which makes 31.
    long long days = DaysInMonth(start.year, start.month) - start.day + 1;
    int year = start.year;
    int month = start.month;
    for (int index = 0; index < count; ++index) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        if (index < count - 1)
            days += DaysInMonth(year, month);
        else
            days += std::min(start.day - 1, DaysInMonth(year, month));
    }
    return days;
}

} // namespace

TimelineLayout::TimelineLayout(TimelineNames names) : names_(std::move(names)) {}

void TimelineLayout::Recompute(TimelineCells& cells, int width, bool sizeOnly, ICalendar* calendar,
                               const MeasureText& measure)
{
    Range range;
    if (!ComputeRange(range))
        return;
    // Laying out makes the cells anew, so every pass writes their labels again.
    LayoutPeriodCells(cells, range, width);
    LayoutSubperiodCells(cells, range, width, calendar);
    MakePeriodLabels(cells);
    MakeSubperiodLabels(cells, sizeOnly, width, measure);
}

// Units are what the width is divided by: hours, days or months. Subperiods are the cells drawn in
// the lower band. periodStart and subperiodStart may lie before the view when it begins inside a
// period or week. An unknown type returns false, and Recompute then leaves the cells as they were.
bool TimelineLayout::ComputeRange(Range& range)
{
    const long long count = periodCount_;
    switch (periodType_) {
    case ptDay:
        // Only the day view keeps the time of day, so it can begin at any hour; the other types
        // start at midnight.
        viewStart_ = startDate_;
        range.subperiods = range.units = 24 * count;
        range.periodStart = range.subperiodStart = viewStart_;
        // The view end is the last day shown and not the day after it, so a view of one day ends
        // on its own start date.
        viewEnd_ = viewStart_ + count - 1;
        subperiodType_ = stHour;
        return true;
    case ptWeek:
        viewStart_ = Midnight(startDate_);
        range.subperiods = range.units = 7 * count;
        range.periodStart = WeekStartOf(viewStart_);
        range.subperiodStart = viewStart_;
        viewEnd_ = viewStart_ + 7 * count - 1;
        subperiodType_ = stDay;
        return true;
    case ptMonth: {
        viewStart_ = Midnight(startDate_);
        const long long days = MonthSpanDays(viewStart_, periodCount_);
        range.units = days;
        range.periodStart = MonthStartOf(viewStart_);
        viewEnd_ = viewStart_ + static_cast<double>(days) - 1;
        if (count == 1) {
            range.subperiods = days;
            range.subperiodStart = viewStart_;
            subperiodType_ = stDay;
        } else {
            // The days between Monday and the view start are added before rounding up to whole
            // weeks. With a view of 61 days from a Wednesday the lead is 2, and (61 + 2 + 6) / 7
            // gives 9 weeks.
            const long long lead = IsoDayOfWeek(viewStart_) - 1;
            range.subperiods = (days + lead + 6) / 7;
            range.subperiodStart = WeekStartOf(viewStart_);
            subperiodType_ = stWeek;
        }
        return true;
    }
    case ptYear:
        // The view moves back to the first of the month, while startDate_ keeps the day that was
        // set.
        viewStart_ = MonthStartOf(startDate_);
        range.subperiods = range.units = 12 * count;
        range.periodStart = YearStartOf(viewStart_);
        range.subperiodStart = viewStart_;
        viewEnd_ = AddMonthsClamped(viewStart_, 12 * periodCount_) - 1;
        subperiodType_ = stMonth;
        return true;
    default: return false;
    }
}

void TimelineLayout::LayoutPeriodCells(TimelineCells& cells, const Range& range, int width) const
{
    // One extra cell closes the band. A view that begins inside a period touches one period more
    // and needs a second: two weeks from a Wednesday reach into three weeks, so four cells are
    // made.
    const long long count = periodCount_ + (range.periodStart == viewStart_ ? 1 : 2);
    const double units = static_cast<double>(range.units);
    cells.periods.assign(static_cast<std::size_t>(count), PeriodCell{});
    DATE date = range.periodStart;
    double offset = 0;
    switch (periodType_) {
    case ptDay:
        // The first day begins at midnight, left of a view that starts later: a start at 06:00
        // gives -6 hours, which is x -60 when one day is 240 pixels wide.
        offset = (Midnight(range.periodStart) - viewStart_) * 24;
        date = Midnight(range.periodStart);
        break;
    case ptWeek:
    case ptMonth: offset = range.periodStart - viewStart_; break;
    // Years are placed in months: a view that begins in April starts its first year at -3.
    case ptYear: offset = 1 - CivilOf(viewStart_).month; break;
    }
    for (PeriodCell& cell : cells.periods) {
        cell.x = Scale(offset, width, units);
        const CivilDate civil = CivilOf(date);
        switch (periodType_) {
        case ptDay:
            // Weekdays count from Monday, as the name tables do.
            cell.day = civil.day;
            cell.week = IsoDayOfWeek(date);
            cell.month = civil.month;
            offset += 24;
            date += 1;
            break;
        case ptWeek: {
            const WeekNumber number = WeekNumberOf(date);
            cell.week = number.week;
            cell.month = number.month;
            cell.year = number.year;
            offset += 7;
            date += 7;
            break;
        }
        case ptMonth:
            cell.month = civil.month;
            cell.year = civil.year;
            // The offset grows by the real length of each month. The date stays on the first,
            // because periodStart is a first of the month.
            offset += DaysInMonth(civil.year, civil.month);
            date = AddMonthsClamped(date, 1);
            break;
        case ptYear:
            cell.year = civil.year;
            offset += 12;
            date = DateOf(civil.year + 1, 1, 1);
            break;
        }
    }
}

void TimelineLayout::LayoutSubperiodCells(TimelineCells& cells, const Range& range, int width,
                                          ICalendar* calendar) const
{
    // The extra cell gives the last right edge and, for hours and days, carries the mark of the
    // last drawn cell.
    cells.subperiods.assign(static_cast<std::size_t>(range.subperiods + 1), SubperiodCell{});
    const double units = static_cast<double>(range.units);
    // Zero unless the first week begins before the view; a view from a Wednesday gives -2 days.
    double offset = std::trunc(range.subperiodStart - viewStart_);
    const DATE start = range.subperiodStart;
    DATE running = start;
    // The small addition keeps a whole hour whole: a stored 07:00 can come out slightly below 7
    // and would otherwise be shown as 6.
    int hour = static_cast<int>(std::floor((start - Midnight(start)) * 24 + 1e-9));
    // Hours and days start one step early, because a cell's mark describes the cell before it. The
    // mark of the first drawn cell is therefore found in the second.
    if (subperiodType_ == stHour)
        running = start - HourLength;
    else if (subperiodType_ == stDay)
        running = Midnight(start) - 1;
    const double monthSpan = viewEnd_ - viewStart_ + 1;
    for (SubperiodCell& cell : cells.subperiods) {
        switch (subperiodType_) {
        case stHour:
            cell.hour = hour;
            cell.date = running;
            cell.mark = HourMark(calendar, running);
            cell.x = Scale(offset, width, units);
            offset += 1;
            hour = (hour + 1) % 24;
            // The time is rounded to a whole hour after each step, so the error of adding 1/24
            // does not build up over a long view.
            running = std::floor((running + HourLength) * 24 + 1e-6) / 24;
            break;
        case stDay: {
            const CivilDate civil = CivilOf(running + 1);
            cell.weekday = IsoDayOfWeek(running + 1);
            cell.day = civil.day;
            cell.month = civil.month;
            cell.year = civil.year;
            // The date is the cell's own day, while the mark below is read for the day before.
            cell.date = running + 1;
            cell.mark = DayMark(calendar, running);
            cell.x = Scale(offset, width, units);
            offset += 1;
            running += 1;
            break;
        }
        case stWeek:
            cell.date = running;
            cell.day = CivilOf(running).day;
            cell.x = Scale(offset, width, units);
            offset += 7;
            running += 7;
            break;
        case stMonth: {
            const CivilDate civil = CivilOf(running);
            cell.month = civil.month;
            cell.year = civil.year;
            // Months are as wide as their days. With 2023 shown over 730 pixels, a day takes 2, so
            // February begins at 62 and March at 118.
            cell.x = Scale(running - viewStart_, width, monthSpan);
            running = AddMonthsClamped(running, 1);
            break;
        }
        }
    }
}

void TimelineLayout::MakePeriodLabels(TimelineCells& cells) const
{
    const std::wstring weekWord = periodType_ == ptWeek ? TimelineNames::WeekWord() : std::wstring();
    // The closing cell is not drawn and gets no label.
    for (std::size_t index = 0; index + 1 < cells.periods.size(); ++index) {
        PeriodCell& cell = cells.periods[index];
        std::wstring label;
        switch (periodType_) {
        // In the day view the week field holds the weekday, and the expression maps 1 for Monday
        // to index 0 and 7 for Sunday to 6.
        case ptDay: label = names_.longWeekdays[(cell.week + 6) % 7] + L" - " + Number(cell.day); break;
        case ptWeek:
            label = L" " + weekWord + L" " + Number(cell.week) + L" - " + names_.longMonths[cell.month - 1] + L" " +
                    Number(cell.year);
            break;
        case ptMonth: label = names_.longMonths[cell.month - 1] + L" " + Number(cell.year); break;
        case ptYear: label = Number(cell.year); break;
        }
        cell.label = Cut(std::move(label), PeriodLabelLimit);
    }
}

bool TimelineLayout::CanShortenLabels() const noexcept
{
    // Only these two forms contain a weekday or month name; the other labels are plain numbers
    // with nothing to shorten.
    return (subperiodType_ == stDay && periodType_ == ptWeek) || subperiodType_ == stMonth;
}

void TimelineLayout::MakeSubperiodLabels(TimelineCells& cells, bool sizeOnly, int width,
                                         const MeasureText& measure) const
{
    // With long labels set at width 700, a resize to 800 keeps them unmeasured, and one to 600
    // measures again. Short labels work the other way round: only a wider pane tries the long
    // names again. lastWidth begins at INT_MAX, so the first size-only pass measures.
    const bool canShorten = CanShortenLabels();
    // A size-only pass measures again only when the width moved the way that may change the form.
    if (sizeOnly && (!canShorten || (cells.shortLabels ? width <= cells.lastWidth : width >= cells.lastWidth))) {
        WriteSubperiodLabels(cells, canShorten && cells.shortLabels);
        return;
    }
    // The long labels are written first because the loop below measures the text in the cells.
    // Without a measuring function they stay.
    WriteSubperiodLabels(cells, false);
    if (!canShorten || !measure)
        return;
    for (std::size_t index = 0; index + 1 < cells.subperiods.size(); ++index) {
        // Three pixels of each cell are kept free, so edges at 100 and 143 leave room for 40. One
        // label that does not fit shortens them all, which keeps the band uniform.
        const int room = cells.subperiods[index + 1].x - cells.subperiods[index].x - 3;
        if (measure(cells.subperiods[index].label) > room) {
            WriteSubperiodLabels(cells, true);
            return;
        }
    }
}

void TimelineLayout::WriteSubperiodLabels(TimelineCells& cells, bool shortForm) const
{
    // The form is remembered for the next size-only pass.
    cells.shortLabels = shortForm;
    for (SubperiodCell& cell : cells.subperiods) {
        std::wstring label;
        switch (subperiodType_) {
        case stHour: label = Number(cell.hour); break;
        case stDay:
            if (periodType_ == ptWeek)
                label = (shortForm ? names_.shortWeekdays : names_.longWeekdays)[cell.weekday - 1] + L" " +
                        Number(cell.day);
            else
                label = Number(cell.day);
            break;
        case stWeek: label = Number(cell.day); break;
        case stMonth: label = (shortForm ? names_.shortMonths : names_.longMonths)[cell.month - 1]; break;
        }
        cell.label = Cut(std::move(label), SubperiodLabelLimit);
    }
}

// Steps count from the computed view start, so a Recompute must have run first. A negative delta
// goes back, and month steps cut the day to the target month's length.
bool TimelineLayout::StartAfterPeriods(LONG delta, DATE& start) const
{
    switch (periodType_) {
    case ptDay: start = viewStart_ + delta; return true;
    case ptWeek: start = viewStart_ + 7.0 * delta; return true;
    case ptMonth: start = AddMonthsClamped(viewStart_, delta); return true;
    case ptYear: start = AddMonthsClamped(viewStart_, 12 * delta); return true;
    default: return false;
    }
}

bool TimelineLayout::StartAfterSubperiods(LONG delta, DATE& start) const
{
    switch (subperiodType_) {
    case stHour: start = viewStart_ + delta / 24.0; return true;
    case stDay: start = viewStart_ + delta; return true;
    case stWeek: {
        // From the middle of a week the first step only reaches the nearest Monday in its
        // direction. With the view at Wednesday 15 and Monday on 13, a delta of 1 gives 20, 2
        // gives 27, -1 gives 13 and -2 gives 6.
        const DATE monday = WeekStartOf(viewStart_);
        if (monday == viewStart_)
            start = viewStart_ + 7.0 * delta;
        else
            start = monday + 7.0 * (delta >= 1 ? delta : delta + 1);
        return true;
    }
    case stMonth: start = AddMonthsClamped(MonthStartOf(viewStart_), delta); return true;
    default: return false;
    }
}

} // namespace rux::control
