#pragma once
// What the month/year drop list shows and chooses, apart from its window: a
// few consecutive months around a centre month, the row under the mouse as
// the choice, and the scrolling while the mouse is held above or below it.

namespace rux::monthcalendar {

class MonthYearDropModel {
public:
    MonthYearDropModel(int month, int year);

    // Each is taken only when in 1-12 and 100-9999.
    void SetMonthAndYear(int month, int year);
    // Taken only when above 2 and odd.
    void SetRowCount(int rows);
    int RowCount() const { return rows_; }
    int CentreMonth() const { return month_; }
    int CentreYear() const { return year_; }

    // The month and year a row shows; the centre month is in the middle row.
    void RowMonth(int row, int* month, int* year) const;
    // The row under the mouse (rows above the list count as the first, below as
    // the last) becomes the choice; the row's index is returned.
    int ChooseAt(int y, int rowHeight);
    int ChosenMonth() const { return chosenMonth_; }
    int ChosenYear() const { return chosenYear_; }

    // One mouse move or timer tick with the mouse that many pixels above or
    // below the list; both 0 while it is within the list's height.
    void Track(int distanceAbove, int distanceBelow);

private:
    void Step(int months);

    int month_;
    int year_;
    int rows_ = 7;
    int chosenMonth_;
    int chosenYear_;
    int up_ = 0;
    int down_ = 0;
};

} // namespace rux::monthcalendar
