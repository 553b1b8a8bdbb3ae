#pragma once
// The layout of the visible tasks: one TaskBarRecord per task, the rows on
// screen in task-tree order, the links between laid-out tasks and the date
// extent of the project. Rebuilt from the model for every paint and hit test.

#include "ChartDateScale.h"
#include "TaskBarRecord.h"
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
    void BuildLinks();
    void Clear();

    const std::vector<ITask*>& Rows() const { return rows_; }
    std::vector<const TaskBarRecord*> RowRecords() const;
    const TaskBarRecord* Find(ITask* task) const;
    const std::vector<LinkEntry>& Links() const { return links_; }
    bool CriticalPathShown() const { return criticalPathShown_; }
    // The earliest displayed start and latest displayed end; false without tasks.
    bool DateExtent(DATE& earliest, DATE& latest) const;

private:
    void AddTask(ITask* task, const ChartLayoutInput& input, COLORREF defaultColor, bool costView);

    std::unordered_map<ITask*, TaskBarRecord> records_;
    std::vector<ITask*> order_;  // every laid-out task, in task-tree order
    std::vector<ITask*> rows_;   // the tasks on screen
    std::vector<LinkEntry> links_;
    bool criticalPathShown_ = false;
    DATE earliest_ = 0;
    DATE latest_ = -1;
};
