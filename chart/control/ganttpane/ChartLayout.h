#pragma once
// The layout of the visible tasks: one TaskBarRecord per task, the rows on
// screen in task-tree order, the links that can reach them and the date
// extent of the project. Rebuilt for every paint and hit test; what does not
// depend on the rows on screen is kept in VisibleTaskShapes while the model
// and the visible tasks stay the same, and the records of tasks off screen
// are made when first asked for.

#include "ChartDateScale.h"
#include "TaskBarRecord.h"
#include "VisibleTaskShapes.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <unordered_map>
#include <vector>

struct LinkEntry {
    ITask* source = nullptr;     // not reference-counted: the layout lives one paint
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

class ChartLayout {
public:
    void Rebuild(const ChartLayoutInput& input);
    // The links between visible tasks whose rows span a row on screen.
    void BuildLinks();
    void Clear();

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
    bool RowBounds(ITask* task, LONG& top, LONG& bottom) const;
    TaskBarRecord PlacedRecord(std::size_t index) const;
    void AddScreenRow(std::size_t index, COLORREF defaultColor, bool costView);

    ChartLayoutInput input_;
    VisibleTaskShapes shapes_;
    mutable std::unordered_map<ITask*, TaskBarRecord> records_;
    std::vector<ITask*> rows_;   // the tasks on screen
    std::size_t firstRow_ = 0;   // index of the first row on screen among the visible tasks
    std::vector<LinkEntry> links_;
    bool criticalPathShown_ = false;
};
