/*
 * Caches the dates, kinds and links of the visible tasks, and finds a task's row through a hash
 * table keyed by its address. Update comes first: it compares the task list, the subperiod and the
 * model's change counts with the last ones, then keeps, partly renews or rebuilds the shapes.
 * Links are gathered lazily from the tasks Update stored, and their row index is built in the same
 * step. tasks_, shapes_ and the table's positions share one numbering, so they have to change
 * together.
 */
#include "chart/control/ganttpane/bars/VisibleTaskShapes.h"

#include "chart/control/ganttpane/timescale/DisplayDates.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/tree/RuxEnumTasks.h"

#include <algorithm>
#include <cmath>

using rux::model::ModelContext;
using rux::model::RuxEnumTasks;

namespace rux::control {

namespace {

// A DATE counts days with the time of day as its fraction, so a whole number means midnight.
bool HasTimeOfDay(DATE date)
{
    return date != std::floor(date);
}

} // namespace

void TaskPositions::Reset(std::size_t count)
{
    // At most three quarters full: a search still meets an empty slot within a few steps, and a
    // chart of a million tasks takes half the room a table kept half full would.
    std::size_t size = 16;
    shift_ = 60;
    // Sixteen slots take 12 tasks; a count of 13 doubles the table to 32 and lowers shift_ to 59.
    // The size stays a power of two and 64 - shift_ its exponent, which keeps Home within the
    // table and lets the probes wrap with a mask.
    while (size - size / 4 < count) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, Slot{});
    used_ = 0;
}

void TaskPositions::Clear()
{
    slots_ = {};
    used_ = 0;
    shift_ = 60;
}

std::size_t TaskPositions::Home(ITask* task) const
{
    // Fibonacci hashing: the multiplication spreads the address's low bits,
    // which allocation alignment keeps alike, over the high ones taken.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(task) * 0x9E3779B97F4A7C15ull) >> shift_);
}

void TaskPositions::Grow()
{
    std::vector<Slot> kept = std::move(slots_);
    // Asking for as many tasks as there were slots doubles the table exactly: 16 slots hold 12, so
    // 32 are made. The Add calls below therefore cannot grow it again.
    Reset(kept.size());
    for (const Slot& slot : kept) {
        if (slot.task != nullptr)
            Add(slot.task, slot.position);
    }
}

void TaskPositions::Add(ITask* task, std::size_t position)
{
    // Growing before the probe guarantees an empty slot, without which the loop might not end. It
    // also gives a cleared table its first 16 slots.
    if (used_ + 1 > slots_.size() - slots_.size() / 4)
        Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Home(task);; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.task == task)
            return;
        if (slot.task == nullptr) {
            slot = {task, position};
            ++used_;
            return;
        }
    }
}

std::optional<std::size_t> TaskPositions::Find(ITask* task) const
{
    // A null task would match an empty slot and return its position 0, and a table without slots
    // would make the mask wrap round.
    if (slots_.empty() || task == nullptr)
        return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Home(task);; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.task == task)
            return slot.position;
        if (slot.task == nullptr)
            return std::nullopt;
    }
}

void VisibleTaskShapes::Clear()
{
    known_ = false;
    tasks_.clear();
    shapes_.clear();
    indexOf_.Clear();
    links_.clear();
    linkRows_.Clear();
    linksKnown_ = false;
    // A latest date before the earliest marks the extent as empty.
    earliest_ = 0;
    latest_ = -1;
}

void VisibleTaskShapes::Update(IEnumTasks* tasks, RuxTimelineSubperiodType subperiod)
{
    LONG count = 0;
    if (tasks == nullptr || FAILED(tasks->get_Count(&count)))
        count = 0;
    const bool sameTasks = known_ && SameTasks(tasks, count);
    if (sameTasks && changeCount_ == ModelContext::ChangeCount() && subperiod_ == subperiod)
        return;
    const bool sameSubperiod = subperiod_ == subperiod;
    // Saved before the member is overwritten, since MeasureChangedTasks needs the count at which
    // the shapes were last measured.
    const unsigned long long measuredAt = changeCount_;
    changeCount_ = ModelContext::ChangeCount();
    subperiod_ = subperiod;
    if (sameTasks) {
        // The shown dates depend on the subperiod, so a new one makes every shape stale, not just
        // those of edited tasks.
        if (!sameSubperiod || !MeasureChangedTasks(measuredAt))
            MeasureAgain();
        // Edits that leave the links alone keep the list, because its entries are row indexes and
        // the rows are the same here.
        if (linkChangeCount_ != ModelContext::LinkChangeCount()) {
            links_.clear();
            linkRows_.Clear();
            linksKnown_ = false;
        }
    } else {
        Clear();
        Measure(tasks, count);
        known_ = true;
    }
    linkChangeCount_ = ModelContext::LinkChangeCount();
}

// Identity is the pointer, compared in row order, so a reordered list counts as different. The
// kept references stop a freed task's address from coming back as another task.
bool VisibleTaskShapes::SameTasks(IEnumTasks* tasks, LONG count) const
{
    if (static_cast<std::size_t>(count) != tasks_.size())
        return false;
    // The model's own list is compared in place: no reference is taken per task.
    if (const auto* list = dynamic_cast<const RuxEnumTasks*>(tasks))
        return std::equal(tasks_.begin(), tasks_.end(), list->Tasks().begin(),
                          [](const CComPtr<ITask>& kept, const CComPtr<ITask>& now) { return kept.p == now.p; });
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Item(i, &task)) || task.p != tasks_[static_cast<std::size_t>(i)].p)
            return false;
    }
    return true;
}

void VisibleTaskShapes::Measure(IEnumTasks* tasks, LONG count)
{
    tasks_.reserve(static_cast<std::size_t>(count));
    shapes_.reserve(static_cast<std::size_t>(count));
    indexOf_.Reset(static_cast<std::size_t>(count));
    // A failing item ends the list with the tasks read so far.
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Item(i, &task)) || !task)
            break;
        shapes_.push_back(MeasureTask(task));
        // tasks_ grows last in this loop: while it is empty this is the first task, which starts
        // the extent afresh, and its size is the position stored for the task on the next line.
        ExtendDateExtent(shapes_.back(), tasks_.empty());
        indexOf_.Add(task, tasks_.size());
        tasks_.emplace_back(task);
    }
}

TaskShape VisibleTaskShapes::MeasureTask(ITask* task)
{
    TaskShape shape;
    task->get_StartDate(&shape.start);
    task->get_EndDate(&shape.end);
    // An end stored as day 5 becomes 6.0, so the bar covers the whole of day 5, while 5.75 stays
    // as it is.
    if (!HasTimeOfDay(shape.end))
        shape.end += 1;
    task->get_IsMilestone(&shape.isMilestone);
    VARIANT_BOOL hasSubtasks = VARIANT_FALSE;
    task->get_HasNonFilteredSubtasks(&hasSubtasks);
    shape.hasSubtasks = hasSubtasks == VARIANT_TRUE;

    // On a scale of days a whole-day date is shown as it stands; the calendar
    // is asked only for times of day or a scale of hours.
    CComPtr<ICalendar> calendar;
    if (subperiod_ == stHour || HasTimeOfDay(shape.start) || HasTimeOfDay(shape.end))
        task->get_Calendar(&calendar);
    shape.shownStart = DisplayDates::StartToDisplay(calendar, shape.start, subperiod_);
    shape.shownEnd = DisplayDates::EndToDisplay(calendar, shape.end, subperiod_);
    return shape;
}

void VisibleTaskShapes::ExtendDateExtent(const TaskShape& shape, bool first)
{
    // A milestone ends where it starts as far as the extent goes: one on day 10 has its end moved
    // to 11 but must not stretch the extent by that day. Subtasks take precedence, as in
    // TaskBarRecord::Kind.
    const bool milestone = !shape.hasSubtasks && shape.isMilestone != VARIANT_FALSE;
    const DATE last = milestone ? shape.shownStart : shape.shownEnd;
    earliest_ = first ? shape.shownStart : std::min(earliest_, shape.shownStart);
    latest_ = first ? last : std::max(latest_, last);
}

void VisibleTaskShapes::MeasureAgain()
{
    for (std::size_t index = 0; index < tasks_.size(); ++index) {
        shapes_[index] = MeasureTask(tasks_[index]);
        // Index 0 replaces the old extent instead of widening it, so the extent can shrink as well
        // as grow.
        ExtendDateExtent(shapes_[index], index == 0);
    }
}

bool VisibleTaskShapes::MeasureChangedTasks(unsigned long long since)
{
    std::vector<std::size_t> changed;
    // Changed tasks that are not visible have no index and are passed over.
    const bool complete = ModelContext::VisitTaskChangesSince(since, [&](ITask* task) {
        if (const std::optional<std::size_t> index = IndexOf(task))
            changed.push_back(*index);
    });
    if (!complete)
        return false;
    if (changed.empty())
        return true;
    std::sort(changed.begin(), changed.end());
    // A task reported several times is measured once.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (std::size_t index : changed)
        shapes_[index] = MeasureTask(tasks_[index]);
    // The whole extent is gone through again, since a changed task may have been the one that set
    // its earliest or latest date; this only compares stored shapes and asks the model nothing.
    for (std::size_t index = 0; index < shapes_.size(); ++index)
        ExtendDateExtent(shapes_[index], index == 0);
    return true;
}

std::optional<std::size_t> VisibleTaskShapes::IndexOf(ITask* task) const
{
    return indexOf_.Find(task);
}

// The reference and the positions from LinksMeeting hold until Update or Clear empties the list. A
// link whose dependent is not among the visible tasks is left out.
const std::vector<LinkBetweenRows>& VisibleTaskShapes::Links()
{
    if (linksKnown_)
        return links_;
    linksKnown_ = true;
    // Room for a link a task, the most plans have: the list is not copied as it grows.
    links_.reserve(tasks_.size());
    for (std::size_t source = 0; source < tasks_.size(); ++source) {
        CComPtr<ITaskDependencies> successors;
        LONG count = 0;
        if (FAILED(tasks_[source]->get_Successors(&successors)) || !successors || FAILED(successors->get_Count(&count)))
            continue;
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskDependency> dependency;
            CComPtr<ITask> dependent;
            if (FAILED(successors->Item(i, &dependency)) || !dependency || FAILED(dependency->get_PairTask(&dependent)))
                continue;
            const std::optional<std::size_t> index = dependent ? IndexOf(dependent) : std::nullopt;
            if (!index)
                continue;
            RuxDependencyType type = dtFinishToStart;
            dependency->get_Type(&type);
            links_.push_back({source, *index, type});
        }
    }
    std::vector<RowSpan> spans;
    spans.reserve(links_.size());
    // One span per link in the same order, so a position from the row index is also a position in
    // links_. A link from row 5 up to row 2 becomes the span 2 to 5.
    for (const LinkBetweenRows& link : links_)
        spans.push_back({std::min(link.source, link.dependent), std::max(link.source, link.dependent)});
    linkRows_.Build(spans);
    return links_;
}

std::vector<std::size_t> VisibleTaskShapes::LinksMeeting(std::size_t first, std::size_t end)
{
    // Called for its effect: the row index is empty until the links have been gathered.
    Links();
    return linkRows_.Meeting(first, end);
}

bool VisibleTaskShapes::DateExtent(DATE& earliest, DATE& latest) const
{
    // Both outputs are written even when the result is false; after Clear they read 0 and -1.
    earliest = earliest_;
    latest = latest_;
    return !tasks_.empty() && earliest_ <= latest_;
}

} // namespace rux::control
