#pragma once
// The timeline's date range and cell layout for a period type, a period count
// and a start date: what the pane draws and hands to the chart pane, computed
// without a window so that tests reach it.

#include "chart/control/timeline/TimelineCells.h"
#include "chart/control/timeline/TimelineNames.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>

namespace rux::control {

class TimelineLayout {
public:
    // Width in pixels of a label drawn with the subperiod font.
    using MeasureText = std::function<int(const std::wstring&)>;

    // The largest period count a pane accepts: it bounds the cells of a layout.
    static constexpr LONG MaxPeriodCount = 10000;

    explicit TimelineLayout(TimelineNames names);

    LONG PeriodType() const noexcept { return periodType_; }
    void SetPeriodType(LONG type) noexcept { periodType_ = type; }
    LONG PeriodCount() const noexcept { return periodCount_; }
    void SetPeriodCount(LONG count) noexcept { periodCount_ = count; }
    DATE StartDate() const noexcept { return startDate_; }
    void SetStartDate(DATE date) noexcept { startDate_ = date; }
    DATE ViewStart() const noexcept { return viewStart_; }
    DATE ViewEnd() const noexcept { return viewEnd_; }
    LONG SubperiodType() const noexcept { return subperiodType_; }
    const TimelineNames& Names() const noexcept { return names_; }

    // Lays the cells out across `width`, marking non-working time from the
    // calendar (none: all working), and labels them. A sizeOnly pass keeps the
    // long or short form of the subperiod labels unless the new width calls for the other.
    void Recompute(TimelineCells& cells, int width, bool sizeOnly, ICalendar* calendar, const MeasureText& measure);

    // The start date ChangeStartPeriod and ChangeStartSubperiod move to; false for period types without a layout.
    bool StartAfterPeriods(LONG delta, DATE& start) const;
    bool StartAfterSubperiods(LONG delta, DATE& start) const;

private:
    struct Range {
        long long subperiods = 0; // S
        long long units = 0;      // U
        DATE periodStart = 0;     // P
        DATE subperiodStart = 0;  // Q
    };

    bool ComputeRange(Range& range);
    void LayoutPeriodCells(TimelineCells& cells, const Range& range, int width) const;
    void LayoutSubperiodCells(TimelineCells& cells, const Range& range, int width, ICalendar* calendar) const;
    void MakePeriodLabels(TimelineCells& cells) const;
    void MakeSubperiodLabels(TimelineCells& cells, bool sizeOnly, int width, const MeasureText& measure) const;
    void WriteSubperiodLabels(TimelineCells& cells, bool shortForm) const;
    bool CanShortenLabels() const noexcept;

    TimelineNames names_;
    LONG periodType_ = ptWeek;
    LONG periodCount_ = 2;
    DATE startDate_ = 0;
    DATE viewStart_ = 0;
    DATE viewEnd_ = 0;
    LONG subperiodType_ = stDay;
};

} // namespace rux::control
