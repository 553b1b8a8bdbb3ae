#pragma once
// The Task commands: new task (as a subtask or at the same level), delete,
// colour, move up and down, indent and outdent, link and unlink, and moving
// the project's start; and the rule that enables each. Every body works on
// the open project through the chart control and the task tree; what the user
// sees follows from the model's calls and the chart events they raise.

#include "app/shell/host/DocumentSite.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <memory>
#include <utility>

namespace rux::shell {

// The model refused a move that would make a dependency circular.
inline constexpr HRESULT kCircularDependency = static_cast<HRESULT>(0x80000300);

class TaskActions {
public:
    explicit TaskActions(std::unique_ptr<DocumentSite> owner) : owner_(std::move(owner)) {}

    HRESULT OnTaskNew() { return AddTask(false); }
    HRESULT OnTaskNewSameLevel() { return AddTask(true); }
    HRESULT OnTaskDelete();
    HRESULT OnTaskColor();
    HRESULT OnTaskShiftUp() { return ShiftTask(-1); }
    HRESULT OnTaskShiftDown() { return ShiftTask(1); }
    HRESULT OnTaskIndent();
    HRESULT OnTaskOutdent();
    HRESULT OnTaskDependencyLink();
    HRESULT OnTaskDependencyUnlink();
    // The task properties sheet over the selection; one undo step per OK.
    HRESULT OnTaskProperties();
    // The hyperlink dialog over the selected task's link; an emptied target removes the link.
    HRESULT OnTaskEditLink();
    // Moves every task so that it keeps its working-time distance from the
    // project's start, which becomes newStart; one undo step. S_FALSE when
    // the start is unchanged.
    HRESULT ShiftProjectStart(DATE newStart);
    // Asks the user for the project's new start date and shifts the project
    // there; nothing changes on Cancel or when the date stays the same.
    HRESULT OnProjectChangeStartDate();
    // Reads the handwriting of every task with the user's confirmation, as one
    // undo step; without a recogniser the user hears so once and nothing changes.
    HRESULT OnRecognizeAllTasks();

    // Update rules: each stores FALSE and unchecked, then enables when its condition holds.
    HRESULT OnUpdateTaskNew(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateTaskEditTabletTask(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateTaskDelete(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateAddAttachment(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateTaskProperties(VARIANT_BOOL* enabled, RuxCheckState* check);
    // Colour and hyperlink.
    HRESULT OnUpdateOneSelected(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateTaskShiftUp(VARIANT_BOOL* enabled, RuxCheckState* check)
    {
        return UpdateSibling(-1, enabled, check);
    }
    HRESULT OnUpdateTaskShiftDown(VARIANT_BOOL* enabled, RuxCheckState* check)
    {
        return UpdateSibling(1, enabled, check);
    }
    HRESULT OnUpdateTaskIndent(VARIANT_BOOL* enabled, RuxCheckState* check)
    {
        return UpdateSibling(-1, enabled, check);
    }
    HRESULT OnUpdateTaskOutdent(VARIANT_BOOL* enabled, RuxCheckState* check);
    // Link and unlink.
    HRESULT OnUpdateSeveralSelected(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnUpdateProjectChangeStartDate(VARIANT_BOOL* enabled, RuxCheckState* check);

    // The finish date shown for a task of that start and working duration:
    // a finish at midnight is shown as the day before, unless that would put
    // a task without duration before its start.
    static HRESULT GetTaskEndDate(DATE start, double duration, ICalendar* calendar, DATE* end);

    // The nearest sibling that the filter does not hide, before (step -1) or
    // after (step 1) the task: S_FALSE and no task when there is none.
    static HRESULT FindUnfilteredSibling(ITask* task, int step, ITask** sibling);

private:
    HRESULT AddTask(bool sameLevel);
    HRESULT ShiftTask(int step);
    // The chart's selected task: S_FALSE when there is none.
    HRESULT SelectedTask(ITask** task);
    HRESULT MoveAndReport(LONG id, LONG newParent, LONG index);
    void RefreshSheets(LONG selectId);
    // The selection with the two flags; S_OK with the list.
    HRESULT Selection(bool skipChild, bool withSubtasks, IEnumTasks** tasks);
    // The number of tasks in the selection with both flags FALSE.
    HRESULT SelectionCount(LONG* count);
    // The one selected task of a selection of exactly one, else null.
    HRESULT SoleSelected(ITask** task);
    bool InTaskView() const;
    HRESULT UpdateSibling(int step, VARIANT_BOOL* enabled, RuxCheckState* check);

    std::unique_ptr<DocumentSite> owner_;
};

} // namespace rux::shell
