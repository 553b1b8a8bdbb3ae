/*
 * Turns mouse points into edits of the week's hours. GridLayout, computed from the client size,
 * maps a point to a cell, and ButtonDown and MouseMove keep such cells as two opposite corners of
 * a selection. A press on a sample writes the rectangle between them into hours_ and the release
 * drops the selection, so the drag has to come before the sample click. The selection is held in
 * rows as shown while hours_ is indexed by weekday; WeekdayOfRow joins the two.
 */
#include "app/taskui/weektemplate/WeekTemplateModel.h"

#include <algorithm>

namespace rux::weektemplate {

namespace {

bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Integer division rounding down, so that points left of or above the grid
// fall into negative cells rather than into the first one.
int FloorDivide(int value, int divisor)
{
    // Division truncates toward zero, so -5 / 10 gives 0 with a remainder; the differing signs
    // then lower it to -1.
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

GridLayout GridLayout::For(int width, int height)
{
    GridLayout layout;
    // A width of 510 gives 260 / 24 = 10 pixels. The minimum of 1 keeps CellAt from dividing by
    // zero in a tiny window.
    layout.cellWidth = std::max(1, (width - 250) / WeekTemplateModel::Hours);
    layout.cellHeight = std::max(1, (height - 40) / WeekTemplateModel::Days);
    layout.workingSample = RECT{width - 165, height / 2 - 20, width - 135, height / 2 - 5};
    layout.notWorkingSample = RECT{width - 165, height / 2 + 5, width - 135, height / 2 + 20};
    return layout;
}

RECT GridLayout::CellRect(int hour, int row) const
{
    const int left = Left + hour * cellWidth;
    const int top = Top + row * cellHeight;
    // One pixel short of the next cell on the right and at the bottom.
    return RECT{left, top, left + cellWidth - 1, top + cellHeight - 1};
}

GridCell GridLayout::CellAt(POINT point) const
{
    // A drag may leave the grid on any side: its cell stays on the grid's edge.
    const int hour = FloorDivide(point.x - Left, cellWidth);
    const int row = FloorDivide(point.y - Top, cellHeight);
    return GridCell{std::clamp(hour, 0, WeekTemplateModel::Hours - 1), std::clamp(row, 0, WeekTemplateModel::Days - 1)};
}

// Unlike Contains, the right and bottom edges count as inside; CellAt clamps a point there to the
// last column or row.
bool GridLayout::InGrid(POINT point) const
{
    return point.x >= Left && point.y >= Top && point.x <= Left + WeekTemplateModel::Hours * cellWidth &&
           point.y <= Top + WeekTemplateModel::Days * cellHeight;
}

// A first day outside 0 to 6 falls back to Monday, which keeps WeekdayOfRow within the week.
WeekTemplateModel::WeekTemplateModel(int firstDayOfWeek)
    : firstDay_(firstDayOfWeek >= 0 && firstDayOfWeek < Days ? firstDayOfWeek : 0)
{
}

void WeekTemplateModel::SetHours(int weekday, int from, int to, int value)
{
    // A bad range is dropped whole, not trimmed, before any iterator is formed from it.
    if (weekday < 0 || weekday >= Days || from < 0 || from >= Hours || to > Hours || from >= to)
        return;
    std::fill(hours_[size_t(weekday)].begin() + from, hours_[size_t(weekday)].begin() + to, value);
}

int WeekTemplateModel::GetHour(int weekday, int hour) const
{
    if (weekday < 0 || weekday >= Days || hour < 0 || hour >= Hours)
        return 0;
    return hours_[size_t(weekday)][size_t(hour)];
}

bool WeekTemplateModel::IsSelected(int hour, int row) const
{
    if (!HasSelection())
        return false;
    return hour >= std::min(anchor_.hour, current_.hour) && hour <= std::max(anchor_.hour, current_.hour) &&
           row >= std::min(anchor_.row, current_.row) && row <= std::max(anchor_.row, current_.row);
}

void WeekTemplateModel::SetSelectedCells(int value)
{
    if (!HasSelection())
        return;
    // Rows become weekdays only here: with Sunday on top (6), row 1 writes weekday (1 + 6) % 7 =
    // 0, Monday.
    for (int row = std::min(anchor_.row, current_.row); row <= std::max(anchor_.row, current_.row); ++row)
        for (int hour = std::min(anchor_.hour, current_.hour); hour <= std::max(anchor_.hour, current_.hour); ++hour)
            hours_[size_t(WeekdayOfRow(row))][size_t(hour)] = value;
}

void WeekTemplateModel::ButtonDown(const GridLayout& layout, POINT point)
{
    if (Contains(layout.workingSample, point)) {
        workingPressed_ = true;
        // The hours change on the press; the selection lasts until ButtonUp.
        SetSelectedCells(1);
    } else if (Contains(layout.notWorkingSample, point)) {
        SetSelectedCells(0);
        notWorkingPressed_ = true;
    } else if (layout.InGrid(point)) {
        selecting_ = true;
        anchor_ = current_ = layout.CellAt(point);
    }
}

void WeekTemplateModel::MouseMove(const GridLayout& layout, POINT point)
{
    if (selecting_)
        current_ = layout.CellAt(point);
}

void WeekTemplateModel::ButtonUp()
{
    selecting_ = false;
    // Must run before the flags are reset. The release of a plain grid drag keeps its selection
    // for the sample click to come.
    if (workingPressed_ || notWorkingPressed_)
        ClearSelection();
    workingPressed_ = notWorkingPressed_ = false;
}

int WeekTemplateModel::CountPeriods(int weekday) const
{
    int periods = 0;
    bool previous = false;
    for (int hour = 0; hour < Hours; ++hour) {
        // Any nonzero value counts as working. A period is counted at its first hour, so 8-12 and
        // 13-17 give two.
        const bool working = GetHour(weekday, hour) != 0;
        if (working && !previous)
            ++periods;
        previous = working;
    }
    return periods;
}

WeekCheck WeekTemplateModel::Check() const
{
    bool anyWorking = false;
    for (int weekday = 0; weekday < Days; ++weekday)
        anyWorking = anyWorking || CountPeriods(weekday) > 0;
    if (!anyWorking)
        return WeekCheck::NoWorkingHour;
    for (int weekday = 0; weekday < Days; ++weekday)
        if (CountPeriods(weekday) > MaxPeriods)
            return WeekCheck::TooManyPeriods;
    return WeekCheck::Accepted;
}

} // namespace rux::weektemplate
