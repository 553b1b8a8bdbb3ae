#pragma once
// What the month calendar shows and holds, apart from its window: the months
// of its grid of month blocks, the 42 day cells of each block, the month names
// and weekday letters of the user's locale, the first day of the week, paging
// and the selection of one day or a run of days.

#include "platform/base/WinTypes.h"
#include "platform/oleaut/text/Locale.h"

#include <array>
#include <string>
#include <vector>

namespace rux::monthcalendar {

// An OLE date with its status; an invalid one names no day.
struct CalendarDate {
    DATE value = 0;
    bool valid = false;
};

struct CalendarSelection {
    CalendarDate first;
    CalendarDate last;
};

// One of a block's six weeks of seven days.
struct DayCell {
    DATE date = 0;
    bool drawn = false; // a day of the block's month, or of a neighbouring month where those show
};

class MonthCalendarModel {
public:
    static constexpr int CellsPerBlock = 42;

    // Names and the first day of the week come from the locale; the shown month is today's.
    MonthCalendarModel(const LocaleProfile& locale, DATE today);

    int ShownMonth() const { return month_; }
    int ShownYear() const { return year_; }
    // Each is taken only when in 1-12 and 100-9999.
    void SetShownMonth(int month, int year);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Ignored unless both are 1-99.
    void SetGrid(int rows, int columns);
    // A page is Rows() x Columns() months.
    void PageBack(int count);
    void PageForward(int count);

    // 1 Sunday ... 7 Saturday; others are ignored. The weekday letters follow it.
    void SetFirstDayOfWeek(int day);
    int FirstDayOfWeek() const { return firstDay_; }
    void SetMonthName(int index, std::wstring name);
    std::wstring MonthName(int index) const;
    void SetWeekdayLetter(int index, std::wstring letter);
    // Letter 1 is that of the first day of the week.
    std::wstring WeekdayLetter(int index) const;

    bool showAdjacentDays = true;
    bool rangeMode = false;

    // The month and year of a block, counted in row-major order from the first.
    void BlockMonth(int block, int* month, int* year) const;
    // The block's days: from the first of its month back to the first day of
    // the week, then six weeks.
    std::array<DayCell, CellsPerBlock> BlockDays(int block) const;

    // Null clears the selection; otherwise the day (time dropped) is the whole selection.
    void SetDate(DATE date, bool isNull);
    // The selected day in single-day mode; invalid in range mode.
    CalendarDate GetDate() const;
    CalendarSelection GetSelection() const { return selection_; }
    // Either invalid selects nothing; otherwise the earlier day first.
    void SetSelection(CalendarDate first, CalendarDate last);
    void ClearSelection() { selection_ = {}; }
    bool IsSelected(DATE day) const;

    // A click on a day starts a pick; moving over days extends it in range mode.
    void BeginPick(DATE day);
    void ExtendPick(DATE day);

private:
    void RebuildWeekdayLetters();

    int month_ = 1;
    int year_ = 2000;
    int rows_ = 1;
    int columns_ = 1;
    int firstDay_ = 1;
    std::array<std::wstring, 12> monthNames_;
    std::array<std::wstring, 7> dayNames_; // Sunday first
    std::array<std::wstring, 7> weekdayLetters_;
    CalendarSelection selection_{{0, true}, {0, true}};
    DATE anchor_ = 0;
};

// 1 Sunday ... 7 Saturday.
int WeekdayOf(DATE date);
// The OLE date of a day; 0 with valid false when the date cannot be formed.
CalendarDate DateOf(int year, int month, int day);

} // namespace rux::monthcalendar
