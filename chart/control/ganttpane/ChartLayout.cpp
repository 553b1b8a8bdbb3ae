/*
 * Turns the visible tasks of the task tree into bar rectangles, colours, labels and links. Rebuild
 * empties the layout and passes each task to AddTask, which stores a record for it, widens the
 * date extent and lists the task as a row if it is on screen. BuildLinks has to run after Rebuild,
 * because it walks the tasks gathered there and looks up both ends in the records. Rows and links
 * hold plain pointers, so the tasks must outlive the layout.
 */
#include "ChartLayout.h"

#include "DisplayDates.h"
#include "TaskFacts.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <cmath>

namespace {

// A DATE counts days, with the time of day as its fraction: 45000.5 is noon, 45000.0 is midnight
// and counts as having no time.
bool HasTimeOfDay(DATE date)
{
    return date != std::floor(date);
}

} // namespace

void ChartLayout::Clear()
{
    records_.clear();
    order_.clear();
    rows_.clear();
    links_.clear();
    earliest_ = 0;
    // An end before the start marks the extent as empty.
    latest_ = -1;
}

void ChartLayout::Rebuild(const ChartLayoutInput& input)
{
    Clear();
    CComPtr<ITaskTree> tree;
    if (!input.control || FAILED(input.control->get_TaskTree(&tree)) || !tree)
        return;
    VARIANT_BOOL criticalPath = VARIANT_FALSE;
    tree->get_CriticalPath(&criticalPath);
    criticalPathShown_ = criticalPath != VARIANT_FALSE;
    VARIANT_BOOL costView = VARIANT_FALSE;
    input.control->get_ViewAsResourceCost(&costView);
    const COLORREF defaultColor = TaskFacts::DefaultTaskColor(tree);

    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (FAILED(tree->EnumVisibleTasks(&tasks)) || !tasks || FAILED(tasks->get_Count(&count)))
        return;
    records_.reserve(static_cast<size_t>(count));
    order_.reserve(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        // The first task that cannot be fetched ends the loop; the tasks before it stay in the
        // layout.
        if (FAILED(tasks->Item(i, &task)) || !task)
            break;
        AddTask(task, input, defaultColor, costView != VARIANT_FALSE);
    }
}

void ChartLayout::AddTask(ITask* task, const ChartLayoutInput& input, COLORREF defaultColor, bool costView)
{
    TaskBarRecord r;
    VARIANT_BOOL hasSubtasks = VARIANT_FALSE;
    task->get_StartDate(&r.start);
    task->get_EndDate(&r.end);
    // An end without a time means the whole of that day, so it moves to the next midnight: 45000
    // becomes 45001, while 45000.75 stays.
    if (!HasTimeOfDay(r.end))
        r.end += 1;
    task->get_PercentComplete(&r.percentComplete);
    task->get_IsMilestone(&r.isMilestone);
    task->get_HasNonFilteredSubtasks(&hasSubtasks);
    r.hasSubtasks = hasSubtasks == VARIANT_TRUE;
    r.critical = TaskFacts::IsCritical(task);

    CComPtr<ICalendar> calendar;
    task->get_Calendar(&calendar);
    const DATE shownStart = DisplayDates::StartToDisplay(calendar, r.start, input.subperiod);
    const DATE shownEnd = DisplayDates::EndToDisplay(calendar, r.end, input.subperiod);
    const bool milestone = r.Kind() == BarKind::Milestone;
    // The first task sets the extent outright; taking the minimum with the initial 0 would leave
    // the earliest date stuck there.
    earliest_ = order_.empty() ? shownStart : std::min(earliest_, shownStart);
    // A milestone counts with its start alone, so its end cannot stretch the extent.
    const DATE last = milestone ? shownStart : shownEnd;
    latest_ = order_.empty() ? last : std::max(latest_, last);

    LONG top = 0, bottom = 0;
    input.control->GetTaskTreeItemBounds(task, &top, &bottom);
    r.rect = {input.scale.DateToX(shownStart), top + input.topMargin, input.scale.DateToX(shownEnd),
              bottom + input.topMargin};
    // A bar whose two dates fall on the same pixel still gets a width of one.
    if (r.rect.right == r.rect.left)
        r.rect.right = r.rect.left + 1;

    // Rows that merely touch an edge are off screen: in a pane 400 high, a top of 399 is shown and
    // a top of 400 is not.
    const bool onScreen = r.rect.bottom > 0 && r.rect.top < input.paneHeight;
    // Colours and labels are only ever drawn for rows on screen; rows off
    // screen serve the links and keep the marker colour.
    if (onScreen) {
        const COLORREF own = TaskFacts::EffectiveTaskColor(task);
        r.color = own == kDefaultColorMarker ? defaultColor : own;
        if (r.Kind() == BarKind::Task)
            r.label = TaskFacts::BarLabelText(task, costView);
        rows_.push_back(task);
    }
    records_.emplace(task, std::move(r));
    order_.push_back(task);
}

void ChartLayout::BuildLinks()
{
    links_.clear();
    // Asking each task for its successors only finds a link from its source's side, so it is not
    // added again from the dependent.
    for (ITask* task : order_) {
        CComPtr<ITaskDependencies> successors;
        LONG count = 0;
        if (FAILED(task->get_Successors(&successors)) || !successors || FAILED(successors->get_Count(&count)))
            continue;
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskDependency> dependency;
            CComPtr<ITask> dependent;
            // This type stands if get_Type fails without writing a value.
            RuxDependencyType type = dtFinishToStart;
            if (FAILED(successors->Item(i, &dependency)) || !dependency || FAILED(dependency->get_PairTask(&dependent)))
                continue;
            // A link needs a bar at both ends, so one that leads to a task without a record is
            // dropped.
            if (!dependent || !records_.contains(dependent))
                continue;
            dependency->get_Type(&type);
            links_.push_back({task, dependent, type});
        }
    }
}

// The pointers lead into records_ and are valid only until the next Clear or Rebuild. The lookup
// with at() finds each row, because AddTask stores a record for every task it lists.
std::vector<const TaskBarRecord*> ChartLayout::RowRecords() const
{
    std::vector<const TaskBarRecord*> rows;
    rows.reserve(rows_.size());
    for (ITask* task : rows_)
        rows.push_back(&records_.at(task));
    return rows;
}

const TaskBarRecord* ChartLayout::Find(ITask* task) const
{
    const auto found = records_.find(task);
    return found == records_.end() ? nullptr : &found->second;
}

// Both dates are written even when the result is false, so callers must check it before using
// them.
bool ChartLayout::DateExtent(DATE& earliest, DATE& latest) const
{
    earliest = earliest_;
    latest = latest_;
    return !order_.empty() && earliest_ <= latest_;
}
