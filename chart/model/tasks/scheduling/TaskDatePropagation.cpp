#include "chart/model/tasks/scheduling/TaskDatePropagation.h"

#include "chart/model/calendars/CalendarForDates.h"
#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/scheduling/SummaryDeferral.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskWalk.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/text/DurationUnits.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

using rux::common::BestDurationUnit;
using rux::common::DurationUnitsToDays;

namespace rux::model {

namespace {

// The task itself when it is no summary task, else every such task below it.
void CollectLeafTasks(RuxTask& task, std::vector<CComPtr<RuxTask>>& leaves)
{
    ForEachLeaf(task, [&](RuxTask& leaf) { leaves.emplace_back(&leaf); });
}

} // namespace

TaskDatePropagation::KeptLists& TaskDatePropagation::Kept() noexcept
{
    static KeptLists kept;
    return kept;
}

TaskDatePropagation::TaskDatePropagation() noexcept
{
    calls_.swap(Kept().calls);
    changes_.swap(Kept().changes);
}

TaskDatePropagation::~TaskDatePropagation()
{
    calls_.clear();
    changes_.clear();
    KeptLists& kept = Kept();
    if (calls_.capacity() > kept.calls.capacity())
        calls_.swap(kept.calls);
    if (changes_.capacity() > kept.changes.capacity())
        changes_.swap(kept.changes);
}

void TaskDatePropagation::Then(Call call)
{
    calls_.push_back(std::move(call));
}

// The calls a call queued are turned around on top of the list, so the first
// runs next and everything it leaves runs before the second: the order of nested calls.
void TaskDatePropagation::Finish()
{
    try {
        std::size_t queuedFrom = 0;
        for (;;) {
            std::reverse(calls_.begin() + static_cast<std::ptrdiff_t>(queuedFrom), calls_.end());
            if (calls_.empty())
                return;
            Call call = std::move(calls_.back());
            calls_.pop_back();
            queuedFrom = calls_.size();
            Make(call);
        }
    } catch (...) {
        // Transactions opened by calls of this run still close.
        for (const Call& call : calls_)
            if (call.kind == Kind::EndTransaction)
                RuxUndoManager::Instance().EndTransaction();
        throw;
    }
}

void TaskDatePropagation::Make(const Call& call)
{
    RuxTask& task = *call.task;
    switch (call.kind) {
    case Kind::MoveKeepingDuration: MoveKeepingDuration(task, call.date); break;
    case Kind::PushStartTo: PushStartTo(task, call.date); break;
    case Kind::PushStartAfterEnd: PushStartTo(task, ExclusiveEndDate(call.source->properties_.endDate)); break;
    case Kind::FollowSubtasks: FollowSubtasks(task, call.upwards); break;
    case Kind::Propagate:
        if (task.Tree() == nullptr)
            break;
        // The call of a single link would run next with nothing between: it is made at once.
        if (task.successors_.Count() == 1) {
            CComPtr<RuxTaskDependency> link = task.successors_.At(0);
            PropagateAlong(*link, task, call.change);
            break;
        }
        for (LONG i = 0; i < task.successors_.Count(); ++i)
            Then({Kind::PropagateLink, call.task, nullptr, task.successors_.At(i), 0, false, call.change});
        break;
    case Kind::PropagateLink: PropagateAlong(*call.link, task, call.change); break;
    case Kind::PropagateToLeaf: PropagateToLeaf(*call.source, task, call.link->Type(), call.change); break;
    case Kind::EndTransaction: RuxUndoManager::Instance().EndTransaction(); break;
    }
}

void TaskDatePropagation::CorrectAfterDateChange(RuxTask& task, bool startMoved, bool endMoved, DATE oldStart,
                                                 DATE oldEnd)
{
    if (!task.IsAutocorrecting() || task.IsFiltered())
        return;
    if (task.parent_ != nullptr)
        Then({Kind::FollowSubtasks, task.parent_, nullptr, nullptr, 0, true, 0});
    PropagateToSuccessors(task, startMoved, endMoved, oldStart, oldEnd);
}

void TaskDatePropagation::MoveStart(RuxTask& task, DATE date)
{
    RuxTaskProperties& dates = task.properties_;
    CComPtr<ICalendar> calendar = task.GetCalendar();
    date = WorkingStart(calendar, date);
    if (task.IsAutocorrecting())
        date = std::max(date, task.GetPredecessorLimit(false));
    const DATE oldStart = dates.startDate, oldEnd = dates.endDate;
    task.SetStartDateRecorded(date);
    task.SetEndDateRecorded(EndDateFromStart(calendar, dates.startDate, dates.duration));
    if (dates.startDate > ExclusiveEndDate(dates.endDate))
        task.SetEndDateRecorded(dates.startDate);
    task.SetDurationRecorded(DurationBetween(calendar, dates.startDate, dates.endDate));
    if (task.IsAutocorrecting())
        KeepEndLimit(task, calendar);
    CorrectAfterDateChange(task, true, true, oldStart, oldEnd);
}

// An end moved earlier takes the start along: the start-side links into the
// task (or into a summary above it) then hold the whole task back.
void TaskDatePropagation::KeepStartLimit(RuxTask& task, ICalendar* calendar)
{
    RuxTaskProperties& dates = task.properties_;
    const DATE startLimit = task.GetPredecessorLimit(false);
    if (dates.startDate >= startLimit)
        return;
    task.SetStartDateRecorded(WorkingStart(calendar, startLimit), true);
    task.SetEndDateRecorded(EndDateFromStart(calendar, dates.startDate, dates.duration));
}

// A start moved earlier takes the end along: the finish-side links into the
// task then move the whole task on, as a pushed task moves.
void TaskDatePropagation::KeepEndLimit(RuxTask& task, ICalendar* calendar)
{
    RuxTaskProperties& dates = task.properties_;
    const DATE end = EndMeetingLimit(task, calendar, dates.endDate);
    if (end == dates.endDate)
        return;
    task.SetEndDateRecorded(end);
    task.SetStartDateRecorded(StartDateFromEnd(calendar, dates.endDate, dates.duration));
    KeepEndWithStart(task, calendar);
}

// The end the calendar gives for the start and duration, which a read of the
// document computes again: a start moved onto working time may end elsewhere
// than the end it was worked out from.
void TaskDatePropagation::KeepEndWithStart(RuxTask& task, ICalendar* calendar)
{
    RuxTaskProperties& dates = task.properties_;
    task.SetEndDateRecorded(EndDateFromStart(calendar, dates.startDate, dates.duration));
}

void TaskDatePropagation::MoveKeepingDuration(RuxTask& task, DATE date)
{
    RuxTaskProperties& dates = task.properties_;
    const bool autocorrect = task.IsAutocorrecting();
    if (date == dates.startDate || (autocorrect && task.IsSummary()))
        return;
    CComPtr<ICalendar> calendar = task.GetCalendar();
    const DATE oldStart = dates.startDate, oldEnd = dates.endDate;
    const double duration = dates.duration;
    DATE newEnd = EndDateFromStart(calendar, date, duration);
    // The start newEnd follows from; none once newEnd is a limit.
    DATE newEndStart = date;
    const Limits limits = autocorrect ? PredecessorLimits(task) : Limits{};
    const DATE endLimit = limits.end;
    if (autocorrect) {
        date = std::max(date, limits.start);
        if (endLimit != 0 && ExclusiveEndDate(newEnd) < ExclusiveEndDate(endLimit)) {
            newEnd = endLimit;
            // The start-side limit still holds when both sides bind.
            date = std::max(StartDateFromEnd(calendar, endLimit, duration), limits.start);
            newEndStart = std::nan("");
        }
    }
    if (date == dates.startDate && newEnd == dates.endDate)
        return;
    task.SetStartDateRecorded(WorkingStart(calendar, date), true);
    // A start already on working time keeps the end worked out for it.
    task.SetEndDateRecorded(dates.startDate == newEndStart ? newEnd
                                                           : EndDateFromStart(calendar, dates.startDate, duration));
    const bool startChanged = dates.startDate != oldStart;
    if (autocorrect && endLimit != 0) {
        const DATE moment = EndMomentFor(calendar, endLimit);
        if (moment > ExclusiveEndDate(dates.endDate)) {
            task.SetEndDateRecorded(EndDateAt(moment));
            task.SetStartDateRecorded(StartDateFromEnd(calendar, dates.endDate, duration));
            KeepEndWithStart(task, calendar);
        }
    }
    if (autocorrect && !task.IsFiltered()) {
        if (task.parent_ != nullptr)
            Then({Kind::FollowSubtasks, task.parent_, nullptr, nullptr, 0, true, 0});
        if (startChanged)
            PropagateToSuccessors(task, true, true, oldStart, oldEnd);
    }
}

// The bound is an end date: a whole day stands for the whole of that day, so
// the task ends no earlier than the last working day up to and including it;
// a time of day is a moment the task's end must reach.
void TaskDatePropagation::EnsureEndNotBefore(RuxTask& task, DATE date)
{
    CComPtr<ICalendar> calendar = task.GetCalendar();
    const DATE moment = EndMomentFor(calendar, date);
    if (ExclusiveEndDate(task.properties_.endDate) < moment)
        MoveKeepingDuration(task, StartDateFromEnd(calendar, EndDateAt(moment), task.properties_.duration));
}

void TaskDatePropagation::PushStartTo(RuxTask& task, DATE date)
{
    if (task.properties_.startDate >= date)
        return;
    if (task.subtasks_.Count() == 0) {
        MoveKeepingDuration(task, date);
        return;
    }
    for (LONG i = 0; i < task.subtasks_.Count(); ++i)
        Then({Kind::PushStartTo, task.subtasks_.At(i), nullptr, nullptr, date, false, 0});
}

void TaskDatePropagation::FollowSubtasks(RuxTask& task, bool upwards)
{
    // A follow caused by a change below waits for the open deferral to end.
    if (upwards && SummaryDeferral::IsOpen()) {
        SummaryDeferral::Note(task);
        return;
    }
    RuxTaskProperties& dates = task.properties_;
    const DATE oldStart = dates.startDate, oldEnd = dates.endDate;
    if (task.IsSummary()) {
        DATE first = 0, last = 0;
        SummaryRange(task, first, last);
        const bool startChanged = first != dates.startDate;
        if (startChanged)
            task.SetStartDateRecorded(first);
        if (last != dates.endDate)
            task.SetEndDateRecorded(last);
        else if (!startChanged)
            return;
        FollowSummaryRange(task, oldStart, oldEnd);
    } else {
        BecomeLeafAgain(task, oldStart, oldEnd);
    }
    if (upwards && task.parent_ != nullptr)
        Then({Kind::FollowSubtasks, task.parent_, nullptr, nullptr, 0, true, 0});
}

void TaskDatePropagation::SummaryRange(RuxTask& task, DATE& first, DATE& last)
{
    task.subtasks_.GetDateRange(first, last);
    // The range ends at a moment: a midnight after the start stands for the day before it, also
    // when the start has a time of day on that day; milestones at midnight alone end where they
    // start, not the day before.
    if (!HasTimePart(last))
        last = last > first ? last - 1 : first;
}

// Also when its dates stay, a summary's duration is counted again: its
// calendar may count the time between them otherwise now.
void TaskDatePropagation::RecalcSummary(RuxTask& task)
{
    RuxTaskProperties& dates = task.properties_;
    const DATE oldStart = dates.startDate, oldEnd = dates.endDate;
    DATE first = 0, last = 0;
    SummaryRange(task, first, last);
    task.SetStartDateRecorded(first);
    task.SetEndDateRecorded(last);
    FollowSummaryRange(task, oldStart, oldEnd);
    if (task.parent_ != nullptr && (dates.startDate != oldStart || dates.endDate != oldEnd))
        Then({Kind::FollowSubtasks, task.parent_, nullptr, nullptr, 0, true, 0});
}

void TaskDatePropagation::FollowSummaryRange(RuxTask& task, DATE oldStart, DATE oldEnd)
{
    RuxTaskProperties& dates = task.properties_;
    task.SetDurationRecorded(DurationBetween(task.CalendarForComputation().Get(), dates.startDate, dates.endDate));
    if (std::floor(dates.duration * 24 + 0.5) > 0)
        task.put_DurationUnit(BestDurationUnit(ModelContext::WorkingHoursPerUnit(), dates.duration));
    PropagateToSuccessors(task, true, true, oldStart, oldEnd);
}

// A former summary task becomes a task of one default unit again. The start it
// takes over (its parent's, a root neighbour's) may lie in time only another
// calendar works: it is moved onto the working time of its own calendar.
void TaskDatePropagation::BecomeLeafAgain(RuxTask& task, DATE oldStart, DATE oldEnd)
{
    const LONG unit = task.Tree() != nullptr ? task.Tree()->DefaultDurationUnit() : ModelContext::DefaultDurationUnit();
    task.SetDurationRecorded(
        DurationUnitsToDays(ModelContext::WorkingHoursPerUnit(), 1, static_cast<RuxDurationUnit>(unit)));
    CComPtr<ICalendar> calendar = task.GetCalendar();
    task.SetStartDateRecorded(WorkingStart(calendar, task.StartOfLeafAgain()), true);
    task.SetEndDateRecorded(EndDateFromStart(calendar, task.properties_.startDate, task.properties_.duration));
    PushStartTo(task, task.GetPredecessorLimit(false));
    PropagateToSuccessors(task, true, true, oldStart, oldEnd);
}

void TaskDatePropagation::PropagateToSuccessors(RuxTask& task, bool startMoved, bool endMoved, DATE oldStart,
                                                DATE oldEnd)
{
    if (task.Tree() == nullptr || task.successors_.Count() == 0)
        return;
    // A call names its change by a 32-bit index.
    if (changes_.size() >= UINT32_MAX)
        throw std::length_error("too many date changes in one run");
    changes_.push_back({startMoved, endMoved, oldStart, ExclusiveEndDate(oldEnd)});
    Then({Kind::Propagate, &task, nullptr, nullptr, 0, false, changes_.size() - 1});
}

void TaskDatePropagation::PropagateAlong(RuxTaskDependency& link, RuxTask& source, std::size_t change)
{
    RuxTask* dependent = link.Successor();
    if (dependent == nullptr)
        return;
    leaves_.clear();
    CollectLeafTasks(*dependent, leaves_);
    // As for a single link: one leaf's call is made at once.
    if (leaves_.size() == 1) {
        CComPtr<RuxTask> leaf = std::move(leaves_.front());
        leaves_.clear();
        PropagateToLeaf(source, *leaf, link.Type(), change);
        return;
    }
    for (RuxTask* leaf : leaves_)
        Then({Kind::PropagateToLeaf, leaf, &source, &link, 0, false, change});
    leaves_.clear();
}

// With AutoAlign on, a successor that sat against the old position follows in
// both directions; every other successor is only pushed later.
void TaskDatePropagation::PropagateToLeaf(RuxTask& source, RuxTask& successor, LONG type, std::size_t change)
{
    const bool autoAlign = source.Tree()->IsAutoAligning();
    const RuxTaskProperties& own = source.properties_;
    const RuxTaskProperties& other = successor.properties_;
    const SourceChange moved = changes_[change];
    if (type == dtStartToStart && moved.startMoved) {
        if (autoAlign && other.startDate == moved.oldStart)
            MoveKeepingDuration(successor, own.startDate);
        else
            PushStartTo(successor, own.startDate);
    } else if (type == dtFinishToStart && moved.endMoved) {
        if (autoAlign) {
            const DATE oldExclusiveEnd = FirstWorkingDay(source.CalendarForComputation().Get(), moved.oldExclusiveEnd);
            changes_[change].oldExclusiveEnd = oldExclusiveEnd;
            if (other.startDate == oldExclusiveEnd)
                MoveKeepingDuration(successor, ExclusiveEndDate(own.endDate));
            else
                PushStartTo(successor, ExclusiveEndDate(own.endDate));
            // The successor starts after the whole of the last day, not on it.
            Then({Kind::PushStartAfterEnd, &successor, &source, nullptr, 0, false, 0});
        } else {
            PushStartTo(successor, ExclusiveEndDate(own.endDate));
        }
    } else if (type == dtStartToFinish && moved.startMoved) {
        const DATE latestEnd = HasTimePart(own.startDate) ? own.startDate : own.startDate - 1;
        if (autoAlign &&
            FirstWorkingDay(source.CalendarForComputation().Get(), ExclusiveEndDate(other.endDate)) == moved.oldStart)
            EndDateWithDuration(successor, latestEnd);
        else
            EnsureEndNotBefore(successor, latestEnd);
    } else if (type == dtFinishToFinish && moved.endMoved) {
        if (autoAlign && ExclusiveEndDate(other.endDate) == moved.oldExclusiveEnd)
            EndDateWithDuration(successor, own.endDate);
        else
            EnsureEndNotBefore(successor, own.endDate);
    }
}

HRESULT TaskDatePropagation::EndDateWithDuration(RuxTask& task, DATE date)
{
    // While an undo or redo runs every unit is refused, so nothing could change.
    if (RuxUndoManager::Instance().IsInProgress())
        return E_FAIL;
    RuxUndoManager::Instance().BeginTransactionWithKey(L"ucModifyTask");
    HRESULT hr = S_OK;
    try {
        hr = MoveEndKeepingDuration(task, date);
        // The transaction closes after the changes that follow from this one.
        Then({Kind::EndTransaction, &task, nullptr, nullptr, 0, false, 0});
    } catch (...) {
        RuxUndoManager::Instance().EndTransaction();
        throw;
    }
    return hr;
}

DATE TaskDatePropagation::EndMeetingLimit(const RuxTask& task, ICalendar* calendar, DATE date)
{
    const DATE endLimit = task.GetPredecessorLimit(true);
    if (endLimit == 0)
        return date;
    const DATE moment = EndMomentFor(calendar, endLimit);
    return ExclusiveEndDate(date) < moment ? EndDateAt(moment) : date;
}

HRESULT TaskDatePropagation::MoveEndKeepingDuration(RuxTask& task, DATE date)
{
    if (task.IsAutocorrecting() && task.IsSummary())
        return S_FALSE;
    RuxTaskProperties& dates = task.properties_;
    CComPtr<ICalendar> calendar = task.GetCalendar();
    const DATE oldStart = dates.startDate, oldEnd = dates.endDate;
    task.SetEndDateRecorded(LastWorkingDay(calendar, dates.endDate));
    // Nothing more moves only when the task already ends at the date where its start and duration
    // end: an end moved back to a working day (from a Monday to the Saturday before) may now lie
    // before the start, and the task is then moved to end at the date as any other.
    if (dates.endDate == date && dates.endDate == EndDateFromStart(calendar, dates.startDate, dates.duration)) {
        // An end only moved onto a working day still moved: the summaries and links follow it.
        if (dates.endDate != oldEnd)
            CorrectAfterDateChange(task, false, true, oldStart, oldEnd);
        return S_OK;
    }
    if (task.IsAutocorrecting())
        date = EndMeetingLimit(task, calendar, date);
    task.SetEndDateRecorded(date);
    task.SetStartDateRecorded(StartDateFromEnd(calendar, date, dates.duration));
    if (dates.startDate > ExclusiveEndDate(dates.endDate))
        task.SetStartDateRecorded(dates.endDate);
    // An end asked for in time that is not worked ends with the work before it.
    KeepEndWithStart(task, calendar);
    if (task.IsAutocorrecting())
        KeepStartLimit(task, calendar);
    // The start moves with the end: start-side links follow it as well.
    CorrectAfterDateChange(task, dates.startDate != oldStart, true, oldStart, oldEnd);
    return S_OK;
}

} // namespace rux::model
