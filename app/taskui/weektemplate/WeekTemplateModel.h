#pragma once
// What the week working-time grid holds apart from its window: a week of 7
// days x 24 hours, working or not, shown with the user's first day of the week
// on top; the cells the user drags over; the two legend samples that set the
// selected cells working or not working; the layout of a client area; and the
// check of a week before it is written back (some working hour, at most three
// working periods a day).

#include "platform/base/WinGeometry.h"

#include <array>

namespace rux::weektemplate {

// A cell of the grid as shown: hour column 0-23, row 0-6 from the top.
struct GridCell {
    int hour = -1;
    int row = -1;
    bool operator==(const GridCell&) const = default;
};

// Where things lie in a client area of width x height pixels.
struct GridLayout {
    static constexpr int Left = 80; // the cells start here, after the day labels
    static constexpr int Top = 30;  // below the hour labels
    int cellWidth = 0;
    int cellHeight = 0;
    RECT workingSample{};
    RECT notWorkingSample{};

    static GridLayout For(int width, int height);
    RECT CellRect(int hour, int row) const;
    // The cell under a point of the grid's area, clamped to the grid.
    GridCell CellAt(POINT point) const;
    bool InGrid(POINT point) const;
};

enum class WeekCheck {
    Accepted,
    NoWorkingHour,  // not one working hour in the week
    TooManyPeriods, // a day with four or more working periods
};

class WeekTemplateModel {
public:
    static constexpr int Days = 7;
    static constexpr int Hours = 24;
    static constexpr int MaxPeriods = 3;

    // firstDayOfWeek: 0 Monday .. 6 Sunday, the weekday of the top row.
    explicit WeekTemplateModel(int firstDayOfWeek);

    int FirstDayOfWeek() const { return firstDay_; }
    // The weekday (0 Monday .. 6 Sunday) a row shows.
    int WeekdayOfRow(int row) const { return (row + firstDay_) % Days; }

    // Sets the hours [from, to) of a weekday; nothing for a weekday above 6,
    // from above 23, to above 24 or from >= to.
    void SetHours(int weekday, int from, int to, int value);
    // 0 for a weekday above 6 or an hour above 23.
    int GetHour(int weekday, int hour) const;

    // The selection: from the anchor to the current cell, both included, in
    // either direction; none when the anchor is unset.
    bool HasSelection() const { return anchor_.hour >= 0; }
    GridCell Anchor() const { return anchor_; }
    GridCell Current() const { return current_; }
    bool IsSelected(int hour, int row) const;
    void ClearSelection() { anchor_ = current_ = GridCell{}; }
    // Sets every selected cell to the value; nothing without a selection.
    void SetSelectedCells(int value);

    // The mouse, in client pixels of the layout's area.
    void ButtonDown(const GridLayout& layout, POINT point);
    void MouseMove(const GridLayout& layout, POINT point);
    void ButtonUp();
    void RightButtonDown() { ClearSelection(); }
    bool Selecting() const { return selecting_; }
    bool WorkingSamplePressed() const { return workingPressed_; }
    bool NotWorkingSamplePressed() const { return notWorkingPressed_; }

    // Maximal runs of working hours within the weekday; none crosses midnight.
    int CountPeriods(int weekday) const;
    WeekCheck Check() const;

private:
    int firstDay_;
    std::array<std::array<int, Hours>, Days> hours_{};
    GridCell anchor_;
    GridCell current_;
    bool selecting_ = false;
    bool workingPressed_ = false;
    bool notWorkingPressed_ = false;
};

} // namespace rux::weektemplate
