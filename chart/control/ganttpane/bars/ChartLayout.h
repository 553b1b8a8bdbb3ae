#pragma once
// The layout of the visible tasks: one TaskBarRecord per task, the rows on
// screen in task-tree order, the links that can reach them and the date
// extent of the project. Rebuilt for every paint and hit test; what does not
// depend on the rows on screen is kept in VisibleTaskShapes while the model
// and the visible tasks stay the same, and the records of tasks off screen
// are made when first asked for.

#include "chart/control/ganttpane/bars/TaskBarRecord.h"
#include "chart/control/ganttpane/bars/TaskFacts.h"
#include "chart/control/ganttpane/bars/VisibleTaskShapes.h"
#include "chart/control/ganttpane/timescale/ChartDateScale.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace rux::control {

struct LinkEntry {
    ITask* source = nullptr; // not reference-counted: the layout lives one paint
    ITask* dependent = nullptr;
    LONG type = 0;
};

struct ChartLayoutInput {
    IGanttChartControl* control = nullptr;
    RuxTimelineSubperiodType subperiod = stDay;
    ChartDateScale scale;
    LONG paneHeight = 0;
    LONG topMargin = 0;
};

// The rows of one printed page: visible task i lies from i × stripe to
// (i + 1) × stripe millimetres; the page shows tasks first .. last, placed in
// pixels from the top of the page's chart rectangle below the top margin.
struct PrintRows {
    std::size_t first = 0;
    std::size_t last = 0;
    LONG stripeMm = 0;
    LONG topMarginMm = 0;
    LONG pixels = 0;      // vertical resolution of the page
    LONG millimetres = 0; // its height
};

class ChartLayout {
public:
    void Rebuild(const ChartLayoutInput& input);
    // Printing: every visible task is measured once, then each page places
    // only its own rows (the links' far ends are placed when asked for).
    void PreparePrint(const ChartLayoutInput& input);
    void PlacePage(const ChartDateScale& scale, const PrintRows& rows);
    std::size_t TaskCount() const { return shapes_.Count(); }
    // The links between visible tasks whose rows span a row on screen.
    void BuildLinks();
    void Clear();
    // Clear, and lets go of the measured tasks too: their project is gone.
    void ForgetTasks();

    const std::vector<ITask*>& Rows() const { return rows_; }
    std::vector<const TaskBarRecord*> RowRecords() const;
    // The record of a visible task; null for a task that is not visible.
    const TaskBarRecord* Find(ITask* task) const;
    const std::vector<LinkEntry>& Links() const { return links_; }
    bool CriticalPathShown() const { return criticalPathShown_; }
    // The earliest displayed start and latest displayed end; false without tasks.
    bool DateExtent(DATE& earliest, DATE& latest) const { return shapes_.DateExtent(earliest, latest); }

private:
    std::size_t FirstRowBelowTop() const;
    bool Measure(const ChartLayoutInput& input);
    bool RowBounds(std::size_t index, LONG& top, LONG& bottom) const;
    TaskBarRecord PlacedRecord(std::size_t index) const;
    void AddScreenRow(std::size_t index, COLORREF defaultColor, bool costView);

    ChartLayoutInput input_;
    VisibleTaskShapes shapes_;
    mutable std::unordered_map<ITask*, TaskBarRecord> records_;
    std::vector<ITask*> rows_; // the tasks on screen
    std::size_t firstRow_ = 0; // index of the first row on screen among the visible tasks
    std::vector<LinkEntry> links_;
    // The colours of the rows placed, and of their ancestors, for this layout.
    TaskFacts::KnownColors knownColors_;
    bool criticalPathShown_ = false;
    bool costView_ = false;
    COLORREF defaultColor_ = 0;
    std::optional<PrintRows> page_;
};

} // namespace rux::control
