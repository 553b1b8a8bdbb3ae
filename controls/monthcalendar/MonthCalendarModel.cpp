/*
 * Turns a shown month and a grid size into month blocks of 42 dated cells, and holds the selected
 * days as whole OLE dates. Paging and block lookup work on one running month number, so a change
 * of year needs no special case. The first weekday decides both the letters and the cell where a
 * block starts. A pick sets an anchor day first, and later extensions build the selection from
 * that anchor. Most setters leave the state as it was when a value is out of range.
 */
#include "controls/monthcalendar/MonthCalendarModel.h"

#include "platform/oleaut/text/OleDate.h"

#include <cmath>

namespace rux::monthcalendar {

namespace {

constexpr int FirstYear = 100;
constexpr int LastYear = 9999;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

DATE DayOf(DATE date)
{
    return std::floor(date);
}

// Months counted from year 0, for paging across years.
int MonthIndex(int month, int year)
{
    return year * 12 + (month - 1);
}

} // namespace

// OLE day 0 is a Saturday, so day 0 gives (0 + 6) % 7 + 1 = 7. Adding 7 and taking the remainder
// again keeps days before 0 in range: day -8 gives -2, then 5, then 6 for Friday.
int WeekdayOf(DATE date)
{
    const long long day = static_cast<long long>(std::floor(date));
    return int(((day + 6) % 7 + 7) % 7) + 1;
}

// The time fields stay zero, so a successful result is a whole number that can be compared
// directly with other days.
CalendarDate DateOf(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    DOUBLE value = 0;
    if (!SystemTimeToVariantTime(&time, &value))
        return {};
    return CalendarDate{value, true};
}

MonthCalendarModel::MonthCalendarModel(const LocaleProfile& locale, DATE today)
    : monthNames_(locale.monthNames), dayNames_(locale.dayNames)
{
    SYSTEMTIME now{};
    // When today cannot be converted, January 2000 from the member defaults stays.
    if (VariantTimeToSystemTime(today, &now)) {
        month_ = now.wMonth;
        if (InRange(now.wYear, FirstYear, LastYear))
            year_ = now.wYear;
    }
    // The locale counts 0 Monday .. 6 Sunday; the calendar 1 Sunday .. 7 Saturday.
    int first = locale.firstDayOfWeek + 2;
    // Sunday, 6 in the locale, becomes 8 and wraps to 1; Monday, 0, becomes 2.
    if (first > 7 || first < 1)
        first = 1;
    firstDay_ = first;
    RebuildWeekdayLetters();
}

// Month and year are checked separately, so a bad year does not stop a good month from being
// taken.
void MonthCalendarModel::SetShownMonth(int month, int year)
{
    if (InRange(month, 1, 12))
        month_ = month;
    if (InRange(year, FirstYear, LastYear))
        year_ = year;
}

void MonthCalendarModel::SetGrid(int rows, int columns)
{
    if (!InRange(rows, 1, 99) || !InRange(columns, 1, 99))
        return;
    rows_ = rows;
    columns_ = columns;
}

void MonthCalendarModel::PageForward(int count)
{
    // November 2024 is 24298; one page of two months gives 24300, which splits into month 1 of
    // 2025.
    const int index = MonthIndex(month_, year_) + count * rows_ * columns_;
    // Pages that would show a year outside 100-9999 are not turned.
    if (index < MonthIndex(1, FirstYear) || index > MonthIndex(12, LastYear))
        return;
    month_ = index % 12 + 1;
    year_ = index / 12;
}

void MonthCalendarModel::PageBack(int count)
{
    PageForward(-count);
}

void MonthCalendarModel::SetFirstDayOfWeek(int day)
{
    if (!InRange(day, 1, 7))
        return;
    firstDay_ = day;
    RebuildWeekdayLetters();
}

// Starts at the first weekday and wraps through the Sunday-first names: with first day 2, letter 1
// comes from dayNames_[1]. It overwrites letters given through SetWeekdayLetter, so those must be
// set after the first day.
void MonthCalendarModel::RebuildWeekdayLetters()
{
    for (int index = 0; index < 7; ++index) {
        const std::wstring& name = dayNames_[std::size_t((firstDay_ - 1 + index) % 7)];
        weekdayLetters_[std::size_t(index)] = name.substr(0, 1);
    }
}

void MonthCalendarModel::SetMonthName(int index, std::wstring name)
{
    if (InRange(index, 1, 12))
        monthNames_[std::size_t(index - 1)] = std::move(name);
}

std::wstring MonthCalendarModel::MonthName(int index) const
{
    return InRange(index, 1, 12) ? monthNames_[std::size_t(index - 1)] : std::wstring();
}

void MonthCalendarModel::SetWeekdayLetter(int index, std::wstring letter)
{
    if (InRange(index, 1, 7))
        weekdayLetters_[std::size_t(index - 1)] = std::move(letter);
}

std::wstring MonthCalendarModel::WeekdayLetter(int index) const
{
    return InRange(index, 1, 7) ? weekdayLetters_[std::size_t(index - 1)] : std::wstring();
}

void MonthCalendarModel::BlockMonth(int block, int* month, int* year) const
{
    const int index = MonthIndex(month_, year_) + block;
    *month = index % 12 + 1;
    *year = index / 12;
}

std::array<DayCell, MonthCalendarModel::CellsPerBlock> MonthCalendarModel::BlockDays(int block) const
{
    std::array<DayCell, CellsPerBlock> cells{};
    int month = 0;
    int year = 0;
    BlockMonth(block, &month, &year);
    const CalendarDate first = DateOf(year, month, 1);
    // A month that cannot be formed, such as one past 9999 in a later block, yields 42 undrawn
    // cells.
    if (!first.valid)
        return cells;
    DATE day = first.value;
    // Goes back at most six days. March 2024 starts on a Friday, so with Sunday first the grid
    // begins on 25 February; cells 5 to 35 are March and the last six are April.
    while (WeekdayOf(day) != firstDay_)
        day -= 1;
    const int lastBlock = rows_ * columns_ - 1;
    for (DayCell& cell : cells) {
        SYSTEMTIME time{};
        VariantTimeToSystemTime(day, &time);
        const bool inMonth = time.wMonth == month && time.wYear == year;
        const bool before = day < first.value;
        cell.date = day;
        // Leading days show only in the first block and trailing days only in the last, so
        // adjoining blocks do not repeat each other's days.
        cell.drawn = inMonth || (showAdjacentDays && ((before && block == 0) || (!before && block == lastBlock)));
        day += 1;
    }
    return cells;
}

void MonthCalendarModel::SetDate(DATE date, bool isNull)
{
    if (isNull) {
        ClearSelection();
        return;
    }
    selection_.first = CalendarDate{DayOf(date), true};
    selection_.last = selection_.first;
}

CalendarDate MonthCalendarModel::GetDate() const
{
    return rangeMode ? CalendarDate{} : selection_.first;
}

void MonthCalendarModel::SetSelection(CalendarDate first, CalendarDate last)
{
    if (!first.valid || !last.valid) {
        ClearSelection();
        return;
    }
    // Times are dropped before ordering, so the ends may come in either order and both days are
    // included.
    const DATE a = DayOf(first.value);
    const DATE b = DayOf(last.value);
    selection_.first = CalendarDate{std::min(a, b), true};
    selection_.last = CalendarDate{std::max(a, b), true};
}

// Expects a whole day, as BlockDays supplies: 10.5 would fall outside a selection that ends on 10.
bool MonthCalendarModel::IsSelected(DATE day) const
{
    return selection_.first.valid && selection_.last.valid && day >= selection_.first.value &&
           day <= selection_.last.value;
}

void MonthCalendarModel::BeginPick(DATE day)
{
    anchor_ = DayOf(day);
    SetDate(day, false);
}

// Needs BeginPick first in range mode. The anchor stays put while the other end moves: from anchor
// 20, day 15 selects 15 to 20, and day 25 then selects 20 to 25.
void MonthCalendarModel::ExtendPick(DATE day)
{
    if (rangeMode)
        SetSelection(CalendarDate{anchor_, true}, CalendarDate{day, true});
    else
        SetDate(day, false);
}

} // namespace rux::monthcalendar
