/*
 * Keeps a centre month and derives every other row from its distance to the middle. ChooseAt turns
 * a height into a row and remembers its month, while Track counts calls made with the mouse
 * outside the list and moves the centre through Step.
 */
#include "controls/monthcalendar/MonthYearDropModel.h"

namespace rux::monthcalendar {

namespace {

constexpr int FirstYear = 100;
constexpr int LastYear = 9999;
// A near mouse moves one month per ten calls. Beyond FarDistance each call counts double and a
// turn moves two months, so scrolling is four times as fast.
constexpr int TicksPerTurn = 10;
constexpr int FarDistance = 15;

} // namespace

MonthYearDropModel::MonthYearDropModel(int month, int year)
    : month_(month), year_(year), chosenMonth_(month), chosenYear_(year)
{
}

void MonthYearDropModel::SetMonthAndYear(int month, int year)
{
    if (month >= 1 && month <= 12)
        month_ = month;
    if (year >= FirstYear && year <= LastYear)
        year_ = year;
}

// An odd count of at least 3 gives the list a true middle row.
void MonthYearDropModel::SetRowCount(int rows)
{
    if (rows > 2 && rows % 2 == 1)
        rows_ = rows;
}

// With 7 rows around January 2024, row 0 is three months earlier: 24288 - 3 = 24285, October 2023.
void MonthYearDropModel::RowMonth(int row, int* month, int* year) const
{
    const int index = year_ * 12 + (month_ - 1) + row - rows_ / 2;
    *month = index % 12 + 1;
    *year = index / 12;
}

// Heights above the list give the first row and those below it the last.
int MonthYearDropModel::ChooseAt(int y, int rowHeight)
{
    int row = rowHeight > 0 && y >= 0 ? y / rowHeight : 0;
    if (row >= rows_)
        row = rows_ - 1;
    RowMonth(row, &chosenMonth_, &chosenYear_);
    return row;
}

// Stops on reaching a limiting year, so stepping goes no further than December 100 or January
// 9999.
void MonthYearDropModel::Step(int months)
{
    for (int step = 0; step < (months < 0 ? -months : months); ++step) {
        if (months < 0) {
            if (year_ <= FirstYear)
                return;
            month_ = month_ == 1 ? 12 : month_ - 1;
            // The month has already changed here; going back, 12 can only mean a wrap from
            // January.
            year_ -= month_ == 12 ? 1 : 0;
        } else {
            if (year_ >= LastYear)
                return;
            month_ = month_ == 12 ? 1 : month_ + 1;
            year_ += month_ == 1 ? 1 : 0;
        }
    }
}

// Turning round or coming back inside drops the count gathered so far.
void MonthYearDropModel::Track(int distanceAbove, int distanceBelow)
{
    if (distanceAbove > 0) {
        down_ = 0;
        const int added = distanceAbove > FarDistance ? 2 : 1;
        up_ += added;
        if (up_ >= TicksPerTurn) {
            Step(-added);
            up_ = 0;
        }
    } else if (distanceBelow > 0) {
        up_ = 0;
        const int added = distanceBelow > FarDistance ? 2 : 1;
        down_ += added;
        if (down_ >= TicksPerTurn) {
            Step(added);
            down_ = 0;
        }
    } else {
        up_ = 0;
        down_ = 0;
    }
}

} // namespace rux::monthcalendar
