#pragma once
// The cells of one timeline layout: the periods of the upper band and the
// subperiods of the lower band. Each vector holds one cell more than is drawn:
// the last cell only gives the right edge of the one before it.

#include "platform/base/WinTypes.h"

#include <climits>
#include <string>
#include <vector>

namespace rux::control {

struct PeriodCell {
    int day = 0;
    int week = 0; // week number (weeks) or ISO weekday, 1 Monday (days)
    int month = 0;
    int year = 0;
    int x = 0; // left edge relative to the pane's left
    std::wstring label;
};

struct SubperiodCell {
    // Hours: 1 for working time. Days: 0 working, 1 weekly day off, 2 exception
    // without work, 3 exception with changed work. Describes the cell before it.
    int mark = 0;
    int hour = 0;
    int weekday = 0; // 1 Monday .. 7 Sunday
    int day = 0;
    int month = 0;
    int year = 0;
    DATE date = 0; // hours: start of the hour the mark describes; days: the day; weeks: the Monday
    int x = 0;
    std::wstring label;
};

struct TimelineCells {
    std::vector<PeriodCell> periods;
    std::vector<SubperiodCell> subperiods;
    bool shortLabels = false;
    int lastWidth = INT_MAX; // width of the last layout that set the labels
};

// Label buffers of the cells: longer texts are cut.
inline constexpr std::size_t PeriodLabelLimit = 31;
inline constexpr std::size_t SubperiodLabelLimit = 17;

} // namespace rux::control
