#pragma once
// The two private enumerators of the timeline pane's cells, each with its own
// cursor. The pane derives from both and says which cells they walk.

#include "chart/control/timeline/TimelineCells.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

namespace rux::control {

class TimelineCellSource {
public:
    // The print cells when `print`, else the screen cells.
    virtual const TimelineCells& CellsFor(bool print) const = 0;
    // The subperiod type the values are read by.
    virtual LONG CurrentSubperiodType() const = 0;

protected:
    ~TimelineCellSource() = default;
};

class TimelinePeriodCursor : public ITimelinePeriodEnum {
public:
    HRESULT Next(LONG* x) override;
    HRESULT Reset(LONG printCells) override;

protected:
    virtual const TimelineCellSource& PeriodSource() const = 0;

private:
    std::size_t cursor_ = 0;
    bool print_ = false;
};

class TimelineSubperiodCursor : public ITimelineSubperiodEnum {
public:
    HRESULT Next(LONG* x, LONG* value) override;
    HRESULT Reset(LONG printCells) override;

protected:
    virtual const TimelineCellSource& SubperiodSource() const = 0;

private:
    std::size_t cursor_ = 0;
    bool print_ = false;
};

} // namespace rux::control
