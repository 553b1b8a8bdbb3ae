#pragma once
// What the chart needs of every visible task whatever part of the chart is on
// screen: the dates of its bar, its kind, the links between visible tasks and
// the date extent of the project. Worked out again only when the visible tasks,
// the view's subperiod or the model (its change counts) differ from last time,
// so painting and hit testing cost what the rows on screen cost. After an edit
// of dates the tasks that changed are measured again in place (all of them
// when the model cannot tell which) and the links kept.

#include "chart/control/ganttpane/bars/LinkRowIndex.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rux::control {

struct TaskShape {
    DATE start = 0; // as stored
    DATE end = 0;   // as stored, a whole-day end moved to the next midnight
    DATE shownStart = 0;
    DATE shownEnd = 0;
    VARIANT_BOOL isMilestone = VARIANT_FALSE;
    bool hasSubtasks = false;
};

struct LinkBetweenRows {
    std::size_t source = 0; // indexes into the visible tasks
    std::size_t dependent = 0;
    LONG type = 0;
};

// The position of each visible task among them, in one array with open
// addressing: made once for all the visible tasks, with no allocation per task.
class TaskPositions {
public:
    // Empties the table and makes room for count tasks.
    void Reset(std::size_t count);
    void Clear();
    // Keeps the first position given for a task.
    void Add(ITask* task, std::size_t position);
    std::optional<std::size_t> Find(ITask* task) const;

private:
    struct Slot {
        ITask* task = nullptr;
        std::size_t position = 0;
    };
    std::size_t Home(ITask* task) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    unsigned shift_ = 60;
};

class VisibleTaskShapes {
public:
    // Takes the visible tasks in row order; keeps what it knows when nothing changed.
    void Update(IEnumTasks* tasks, RuxTimelineSubperiodType subperiod);
    void Clear();

    std::size_t Count() const { return tasks_.size(); }
    ITask* Task(std::size_t index) const { return tasks_[index]; }
    const TaskShape& Shape(std::size_t index) const { return shapes_[index]; }
    std::optional<std::size_t> IndexOf(ITask* task) const;
    // Every link between two visible tasks, worked out on first use.
    const std::vector<LinkBetweenRows>& Links();
    // The positions in Links() of the links whose rows meet rows first .. end - 1, ascending.
    std::vector<std::size_t> LinksMeeting(std::size_t first, std::size_t end);
    // The earliest displayed start and latest displayed end; false without tasks.
    bool DateExtent(DATE& earliest, DATE& latest) const;

private:
    bool SameTasks(IEnumTasks* tasks, LONG count) const;
    void Measure(IEnumTasks* tasks, LONG count);
    void MeasureAgain();
    // Measures again the tasks changed since the given change count; false when
    // the model cannot tell which changed.
    bool MeasureChangedTasks(unsigned long long since);
    TaskShape MeasureTask(ITask* task);
    void ExtendDateExtent(const TaskShape& shape, bool first);

    unsigned long long changeCount_ = 0;
    unsigned long long linkChangeCount_ = 0;
    RuxTimelineSubperiodType subperiod_ = stDay;
    bool known_ = false;
    std::vector<CComPtr<ITask>> tasks_;
    std::vector<TaskShape> shapes_;
    TaskPositions indexOf_;
    std::vector<LinkBetweenRows> links_;
    LinkRowIndex linkRows_;
    bool linksKnown_ = false;
    DATE earliest_ = 0;
    DATE latest_ = -1;
};

} // namespace rux::control
