// The date rules of RuxTask: moving a task, summary tasks following their
// subtasks and links pushing their dependent tasks. Every change is a
// recorded ucModifyTask unit in the caller's transaction.

#include "CurrentDate.h"
#include "RuxTask.h"
#include "RuxTaskTree.h"
#include "TaskDateMath.h"

#include "chart/model/core/ModelContext.h"
#include "common/DurationUnits.h"
#include "platform/oleaut/ComVariant.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A start-side or end-side bound of a dependent task, as an inclusive date.
DATE LinkLimit(const RuxTaskProperties& source, LONG type, bool endSide)
{
    if (!endSide && type == dtStartToStart)
        return source.startDate;
    // An end date without a time part includes that whole day, so a task ending on day 100 lets
    // its dependent start at 101.
    if (!endSide && type == dtFinishToStart)
        return ExclusiveEndDate(source.endDate);
    // The bound is returned as an inclusive end: reaching the start of day 100 is written as 99,
    // while a start of 100.5 has a time part and is used as it is.
    if (endSide && type == dtStartToFinish)
        return HasTimePart(source.startDate) ? source.startDate : source.startDate - 1;
    if (endSide && type == dtFinishToFinish)
        return source.endDate;
    // Zero means no bound. GetPredecessorLimit takes the maximum, so it has no effect there, and
    // MoveKeepingDuration tests its end limit against it.
    return 0;
}

// The task itself when it is no summary task, else every such task below it.
void CollectLeafTasks(RuxTask& task, std::vector<CComPtr<RuxTask>>& leaves)
{
    if (!task.IsSummary()) {
        leaves.emplace_back(&task);
        return;
    }
    // Filtered subtasks are visited too; only the test above decides where the descent stops.
    for (LONG i = 0; i < task.Subtasks().Count(); ++i)
        CollectLeafTasks(*task.Subtasks().At(i), leaves);
}

} // namespace

bool RuxTask::IsAutocorrecting() const noexcept { return Tree() != nullptr && Tree()->IsAutocorrecting(); }

void RuxTask::SetStartDateRecorded(DATE date)
{
    // Equal dates record nothing, so callers need no check of their own. They do rely on
    // properties_ holding the new date on return: MoveStart computes the end from it.
    if (date != properties_.startDate)
        RecordChange(tpStartDate, CComVariant(date));
}

void RuxTask::SetEndDateRecorded(DATE date)
{
    if (date != properties_.endDate)
        RecordChange(tpEndDate, CComVariant(date));
}

void RuxTask::SetDurationRecorded(double days)
{
    if (days != properties_.duration)
        RecordChange(tpDuration, CComVariant(days));
}

// A link on a summary task also binds the tasks below it, so the predecessors of each ancestor are
// included. The latest bound wins: 100 from the task itself and 103 from its parent give 103, and
// no links give 0.
DATE RuxTask::GetPredecessorLimit(bool endSide) const
{
    DATE limit = 0;
    for (const RuxTask* task = this; task != nullptr; task = task->parent_) {
        const RuxTaskDependencies& links = task->predecessors_;
        for (LONG i = 0; i < links.Count(); ++i)
            if (const RuxTask* source = links.At(i)->Predecessor())
                limit = std::max(limit, LinkLimit(source->properties_, links.At(i)->Type(), endSide));
    }
    return limit;
}

void RuxTask::CorrectAfterDateChange(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd)
{
    // A filtered task, or one whose tree is not autocorrecting, changes alone: neither its
    // ancestors nor its successors follow.
    if (!IsAutocorrecting() || IsFiltered())
        return;
    if (parent_ != nullptr)
        parent_->FollowSubtasks(true);
    PropagateToSuccessors(startMoved, endMoved, oldStart, oldEnd);
}

void RuxTask::MoveStart(DATE date)
{
    CComPtr<ICalendar> calendar = GetCalendar();
    date = FirstWorkingDay(calendar, date);
    if (IsAutocorrecting())
        date = std::max(date, GetPredecessorLimit(false));
    // Taken before anything is recorded, because successors are later compared with the old
    // position to see whether they sat against it.
    const DATE oldStart = properties_.startDate, oldEnd = properties_.endDate;
    SetStartDateRecorded(date);
    SetEndDateRecorded(EndDateFromStart(calendar, properties_.startDate, properties_.duration));
    // If the computed end closes before the start, the end becomes the start. The duration is then
    // measured from the dates actually stored, not from the one asked for.
    if (properties_.startDate > ExclusiveEndDate(properties_.endDate))
        SetEndDateRecorded(properties_.startDate);
    SetDurationRecorded(DurationBetween(calendar, properties_.startDate, properties_.endDate));
    CorrectAfterDateChange(true, true, oldStart, oldEnd);
}

void RuxTask::MoveKeepingDuration(DATE date)
{
    const bool autocorrect = IsAutocorrecting();
    // While autocorrecting, a summary task takes its dates from its subtasks, so it is not moved
    // here; PushStartTo hands such a move down to the subtasks.
    if (date == properties_.startDate || (autocorrect && IsSummary()))
        return;
    CComPtr<ICalendar> calendar = GetCalendar();
    const DATE oldStart = properties_.startDate, oldEnd = properties_.endDate;
    const double duration = properties_.duration;
    DATE newEnd = EndDateFromStart(calendar, date, duration);
    const DATE endLimit = autocorrect ? GetPredecessorLimit(true) : 0;
    if (autocorrect) {
        date = std::max(date, GetPredecessorLimit(false));
        // The end bound can override the requested start. With every day working, a two-day task
        // moved to 100 would end at 101; an end limit of 104 sets newEnd to 104 and date to 103.
        // Exclusive ends are compared so that dates with and without a time part can be mixed.
        if (endLimit != 0 && ExclusiveEndDate(newEnd) < ExclusiveEndDate(endLimit)) {
            newEnd = endLimit;
            date = StartDateFromEnd(calendar, endLimit, duration);
        }
    }
    if (date == properties_.startDate && newEnd == properties_.endDate)
        return;
    // The start is snapped to a working day, and the end is counted from the stored start. The
    // newEnd computed earlier serves only for the checks above.
    SetStartDateRecorded(FirstWorkingDay(calendar, date));
    SetEndDateRecorded(EndDateFromStart(calendar, properties_.startDate, duration));
    const bool startChanged = properties_.startDate != oldStart;
    if (autocorrect && endLimit != 0) {
        // The end bound is tested again on the recorded dates, now at its last working day. It can
        // only move the task later, never back.
        DATE latest = LastWorkingDay(calendar, endLimit);
        if (ExclusiveEndDate(latest) > ExclusiveEndDate(properties_.endDate)) {
            SetEndDateRecorded(latest);
            SetStartDateRecorded(StartDateFromEnd(calendar, properties_.endDate, duration));
        }
    }
    if (autocorrect && !IsFiltered()) {
        if (parent_ != nullptr)
            parent_->FollowSubtasks(true);
        if (startChanged)
            PropagateToSuccessors(true, true, oldStart, oldEnd);
    }
}

// Shifts the whole task instead of stretching it. With every day working, a two-day task ending at
// 101 that must end at 104 or later gets the start 103.
void RuxTask::EnsureEndNotBefore(DATE date)
{
    date = LastWorkingDay(GetCalendar(), date);
    if (properties_.endDate < date)
        MoveKeepingDuration(StartDateFromEnd(GetCalendar(), date, properties_.duration));
}

void RuxTask::PushStartTo(DATE date)
{
    // Works in one direction only. Each subtask repeats this test on its own start, so a push to
    // 102 moves a subtask at 100 and leaves one at 105 alone.
    if (properties_.startDate >= date)
        return;
    if (subtasks_.Count() == 0) {
        MoveKeepingDuration(date);
        return;
    }
    // The subtasks are copied with references held, because moving one can make this task and its
    // ancestors follow while the loop is still running.
    std::vector<CComPtr<RuxTask>> subtasks;
    for (LONG i = 0; i < subtasks_.Count(); ++i)
        subtasks.emplace_back(subtasks_.At(i));
    for (RuxTask* subtask : subtasks)
        subtask->PushStartTo(date);
}

// A summary task takes the range of its subtasks; any other task gets leaf dates again. When a
// summary's dates already match, the early return also ends the walk up to the ancestors, which
// would have nothing new to follow.
void RuxTask::FollowSubtasks(bool upwards)
{
    const DATE oldStart = properties_.startDate, oldEnd = properties_.endDate;
    if (IsSummary()) {
        DATE first = 0, last = 0;
        subtasks_.GetDateRange(first, last);
        // GetDateRange gives an exclusive end, while endDate is inclusive: 105 becomes 104, but
        // 104.75 has a time part and stays.
        if (!HasTimePart(last))
            last -= 1;
        const bool startChanged = first != properties_.startDate;
        if (startChanged)
            SetStartDateRecorded(first);
        if (last != properties_.endDate)
            SetEndDateRecorded(last);
        else if (!startChanged)
            return;
        FollowSummaryRange(oldStart, oldEnd);
    } else {
        BecomeLeafAgain(oldStart, oldEnd);
    }
    if (upwards && parent_ != nullptr)
        parent_->FollowSubtasks(true);
}

void RuxTask::FollowSummaryRange(DATE oldStart, DATE oldEnd)
{
    // For a summary task the duration comes from the dates, not the dates from the duration.
    SetDurationRecorded(DurationBetween(GetCalendar(), properties_.startDate, properties_.endDate));
    // The unit is chosen anew only when the duration rounds to at least one hour: 0.02 days is
    // 0.48 hours and keeps the unit, 0.03 days is 0.72 hours and rounds to 1.
    if (std::floor(properties_.duration * 24 + 0.5) > 0)
        put_DurationUnit(BestDurationUnit(ModelContext::ParametersMap(), properties_.duration));
    PropagateToSuccessors(true, true, oldStart, oldEnd);
}

DATE RuxTask::StartOfLeafAgain() const
{
    if (parent_ != nullptr)
        return parent_->properties_.startDate;
    const RuxTasks* list = GetOwnerCollection();
    // A top-level task with no neighbour has no date to borrow, so it starts today, without a time
    // of day.
    if (list == nullptr || list->Count() <= 1)
        return std::floor(CurrentOleDate());
    LONG index = list->IndexOf(this);
    // Takes the start of the task before it, or of the one after it when it is first: index 3 uses
    // 2, index 0 uses 1. The count check above guarantees that index 1 exists.
    return list->At(index > 0 ? index - 1 : 1)->properties_.startDate;
}

// A former summary task becomes a task of one default unit again.
void RuxTask::BecomeLeafAgain(DATE oldStart, DATE oldEnd)
{
    const LONG unit = Tree() != nullptr ? Tree()->DefaultDurationUnit() : ModelContext::DefaultDurationUnit();
    SetDurationRecorded(DurationUnitsToDays(ModelContext::ParametersMap(), 1, static_cast<RuxDurationUnit>(unit)));
    SetStartDateRecorded(StartOfLeafAgain());
    SetEndDateRecorded(EndDateFromStart(GetCalendar(), properties_.startDate, properties_.duration));
    // Runs after both dates are recorded, because the push compares with the stored start. Without
    // predecessors the limit is 0 and present-day dates stay put.
    PushStartTo(GetPredecessorLimit(false));
    PropagateToSuccessors(true, true, oldStart, oldEnd);
}

void RuxTask::PropagateToSuccessors(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd)
{
    if (Tree() == nullptr || successors_.Count() == 0)
        return;
    DATE oldExclusiveEnd = ExclusiveEndDate(oldEnd);
    // The list does not change while dates move, but the records are held for safety.
    std::vector<CComPtr<RuxTaskDependency>> links;
    for (LONG i = 0; i < successors_.Count(); ++i)
        links.emplace_back(successors_.At(i));
    for (RuxTaskDependency* link : links) {
        RuxTask* dependent = link->Successor();
        if (dependent == nullptr)
            continue;
        std::vector<CComPtr<RuxTask>> leaves;
        // A link to a summary task acts on the leaf tasks below it, since the summary's own dates
        // are derived from theirs.
        CollectLeafTasks(*dependent, leaves);
        for (RuxTask* leaf : leaves)
            PropagateAlongLink(*leaf, link->Type(), startMoved, endMoved, oldStart, oldExclusiveEnd);
    }
}

// With AutoAlign on, a successor that sat against the old position follows in
// both directions; every other successor is only pushed later.
void RuxTask::PropagateAlongLink(RuxTask& successor, LONG type, bool startMoved, bool endMoved, DATE oldStart,
                                 DATE& oldExclusiveEnd)
{
    // The tree is known to exist here: PropagateToSuccessors returns early without one.
    const bool autoAlign = Tree()->IsAutoAligning();
    const RuxTaskProperties& own = properties_;
    const RuxTaskProperties& other = successor.properties_;
    if (type == dtStartToStart && startMoved) {
        if (autoAlign && other.startDate == oldStart)
            successor.MoveKeepingDuration(own.startDate);
        else
            successor.PushStartTo(own.startDate);
    } else if (type == dtFinishToStart && endMoved) {
        if (autoAlign) {
            // On a Monday-to-Friday calendar, a task that ended on Friday has its exclusive end on
            // Saturday. Advancing that to Monday lets a successor starting on Monday count as
            // having sat against it.
            oldExclusiveEnd = FirstWorkingDay(GetCalendar(), oldExclusiveEnd);
            if (other.startDate == oldExclusiveEnd)
                successor.MoveKeepingDuration(ExclusiveEndDate(own.endDate));
            else
                successor.PushStartTo(ExclusiveEndDate(own.endDate));
        }
        // The successor starts after the whole of the last day, not on it.
        successor.PushStartTo(ExclusiveEndDate(own.endDate));
    } else if (type == dtStartToFinish && startMoved) {
        // The same conversion to an inclusive end as in LinkLimit.
        const DATE latestEnd = HasTimePart(own.startDate) ? own.startDate : own.startDate - 1;
        if (autoAlign && FirstWorkingDay(GetCalendar(), ExclusiveEndDate(other.endDate)) == oldStart)
            successor.put_EndDateWithDuration(latestEnd);
        else
            successor.EnsureEndNotBefore(latestEnd);
    } else if (type == dtFinishToFinish && endMoved) {
        if (autoAlign && ExclusiveEndDate(other.endDate) == oldExclusiveEnd)
            successor.put_EndDateWithDuration(own.endDate);
        else
            successor.EnsureEndNotBefore(own.endDate);
    }
}

// With no unfiltered task in the list, first stays DBL_MAX and last -DBL_MAX, which are not usable
// dates. FollowSubtasks therefore asks only after IsSummary has answered true.
void RuxTasks::GetDateRange(DATE& first, DATE& last) const
{
    first = DBL_MAX;
    last = -DBL_MAX;
    for (const auto& task : tasks_) {
        if (task->IsFiltered())
            continue;
        const RuxTaskProperties& dates = task->Properties();
        first = std::min(first, dates.startDate);
        // A task of zero duration takes up no time, so it extends the range to its start and not
        // to the end of that day.
        last = std::max(last, dates.duration == 0 ? dates.startDate : ExclusiveEndDate(dates.endDate));
    }
}

void RuxTasks::RecalcDates()
{
    if (ownerTask_ != nullptr && ownerTask_->IsFiltered())
        return;
    if (Count() > 0) {
        // Works from the bottom up: each nested list settles its owner's dates before this list's
        // owner takes the range. That is why FollowSubtasks is told not to climb.
        for (LONG i = 0; i < Count(); ++i)
            At(i)->Subtasks().RecalcDates();
        if (ownerTask_ != nullptr)
            ownerTask_->FollowSubtasks(false);
    } else if (ownerTask_ != nullptr) {
        // With no subtasks the stored dates are trusted and only the duration is derived from
        // them.
        const RuxTaskProperties& dates = ownerTask_->Properties();
        ownerTask_->SetDurationRecorded(DurationBetween(ownerTask_->GetCalendar(), dates.startDate, dates.endDate));
    }
    // No earlier position is known here, so zeros are passed. Present-day successors do not match
    // them and are only pushed later, even with AutoAlign on.
    if (ownerTask_ != nullptr)
        ownerTask_->PropagateToSuccessors(true, true, 0, 0);
}
