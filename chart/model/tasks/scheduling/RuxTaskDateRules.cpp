// The date rules of RuxTask: moving a task, summary tasks following their
// subtasks and links pushing their dependent tasks, each run through a
// TaskDatePropagation. Every change is a recorded edit of the caller's
// transaction, the changes of a run kept together in TaskScheduleEdits units.

#include "chart/model/calendars/CurrentDate.h"
#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/scheduling/SubtaskRangeScope.h"
#include "chart/model/tasks/scheduling/TaskDatePropagation.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include "chart/model/core/ModelContext.h"
#include "common/text/DurationUnits.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace rux::model {

namespace {

// A start-side or end-side bound of a dependent task, as an inclusive date.
DATE LinkLimit(const RuxTaskProperties& source, LONG type, bool endSide)
{
    if (!endSide && type == dtStartToStart)
        return source.startDate;
    if (!endSide && type == dtFinishToStart)
        return ExclusiveEndDate(source.endDate);
    if (endSide && type == dtStartToFinish)
        return HasTimePart(source.startDate) ? source.startDate : source.startDate - 1;
    if (endSide && type == dtFinishToFinish)
        return source.endDate;
    return 0;
}

} // namespace

bool RuxTask::IsAutocorrecting() const noexcept
{
    return Tree() != nullptr && Tree()->IsAutocorrecting();
}

void RuxTask::SetStartDateRecorded(DATE date, bool onWorkingTime)
{
    if (date != properties_.startDate)
        RecordSchedule(tpStartDate, date, onWorkingTime);
}

void RuxTask::SetEndDateRecorded(DATE date)
{
    if (date != properties_.endDate)
        RecordSchedule(tpEndDate, date);
}

void RuxTask::SetDurationRecorded(double days)
{
    if (days != properties_.duration)
        RecordSchedule(tpDuration, days);
}

namespace {

// The later of two limits; ends compare as the moments they end at, as a whole
// day ends after any time of that day. A limit of 0 is none.
DATE LaterLimit(DATE limit, DATE other, bool endSide)
{
    if (!endSide || limit == 0 || other == 0)
        return std::max(limit, other);
    return ExclusiveEndDate(other) > ExclusiveEndDate(limit) ? other : limit;
}

} // namespace

// Only ancestors with links are visited: a task's own links, then those of each
// linked ancestor in turn.
DATE RuxTask::GetPredecessorLimit(bool endSide) const
{
    DATE limit = 0;
    for (const RuxTask* task = this; task != nullptr; task = task->LinkedAncestor()) {
        const RuxTaskDependencies& links = task->predecessors_;
        for (LONG i = 0; i < links.Count(); ++i)
            if (const RuxTask* source = links.At(i)->Predecessor())
                limit = LaterLimit(limit, LinkLimit(source->properties_, links.At(i)->Type(), endSide), endSide);
    }
    return limit;
}

// The walk of GetPredecessorLimit, each link giving its bound to both sides at once.
TaskDatePropagation::Limits TaskDatePropagation::PredecessorLimits(const RuxTask& task)
{
    Limits limits;
    for (const RuxTask* linked = &task; linked != nullptr; linked = linked->LinkedAncestor()) {
        const RuxTaskDependencies& links = linked->predecessors_;
        for (LONG i = 0; i < links.Count(); ++i) {
            const RuxTaskDependency& link = *links.At(i);
            if (const RuxTask* source = link.Predecessor()) {
                const LONG type = link.Type();
                limits.start = std::max(limits.start, LinkLimit(source->properties_, type, false));
                limits.end = LaterLimit(limits.end, LinkLimit(source->properties_, type, true), true);
            }
        }
    }
    return limits;
}

// Both counts only ever grow, and the ancestry's starts at 1: their sum moves exactly when
// either does and is never 0, the stamp of a task not yet asked.
unsigned long long RuxTask::AncestorStampNow() noexcept
{
    return ancestryChanges_ + ModelContext::LinkChangeCount();
}

// Goes up to the first task whose answer still holds or whose parent has links,
// then gives every task passed the same answer, so that the tasks of a list and
// below it ask their parents once until a task moves or a link changes.

const RuxTask* RuxTask::LinkedAncestor() const
{
    const unsigned long long now = AncestorStampNow();
    const RuxTask* found = nullptr;
    const RuxTask* top = this;
    for (; top->parent_ != nullptr; top = top->parent_) {
        if (top->linkedAncestorStamp_ == now) {
            found = top->linkedAncestor_;
            break;
        }
        if (top->parent_->predecessors_.Count() > 0) {
            found = top->parent_;
            break;
        }
    }
    for (const RuxTask* task = this;; task = task->parent_) {
        task->linkedAncestor_ = found;
        task->linkedAncestorStamp_ = now;
        if (task == top)
            return found;
    }
}

// Each rule below is one whole run: the task and everything that follows from its change.
void RuxTask::CorrectAfterDateChange(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) {
        propagation.CorrectAfterDateChange(*this, startMoved, endMoved, oldStart, oldEnd);
    });
}

void RuxTask::MoveStart(DATE date)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.MoveStart(*this, date); });
}

void RuxTask::MoveKeepingDuration(DATE date)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.MoveKeepingDuration(*this, date); });
}

void RuxTask::EnsureEndNotBefore(DATE date)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.EnsureEndNotBefore(*this, date); });
}

void RuxTask::PushStartTo(DATE date)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.PushStartTo(*this, date); });
}

void RuxTask::FollowSubtasks(bool upwards)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) { propagation.FollowSubtasks(*this, upwards); });
}

void RuxTask::PropagateToSuccessors(bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd)
{
    TaskDatePropagation::Run([&](TaskDatePropagation& propagation) {
        propagation.PropagateToSuccessors(*this, startMoved, endMoved, oldStart, oldEnd);
    });
}

DATE RuxTask::StartOfLeafAgain() const
{
    if (parent_ != nullptr)
        return parent_->properties_.startDate;
    const RuxTasks* list = GetOwnerCollection();
    if (list == nullptr || list->Count() <= 1)
        return std::floor(CurrentOleDate());
    LONG index = list->IndexOf(this);
    return list->At(index > 0 ? index - 1 : 1)->properties_.startDate;
}

namespace {

// Where a task ends for its summary: a milestone at its start, any other task after its last day.
DATE RangeEndOf(const RuxTaskProperties& dates)
{
    return dates.duration == 0 ? dates.startDate : ExclusiveEndDate(dates.endDate);
}

} // namespace

void RuxTasks::ScanDateRange(DATE& first, DATE& last) const
{
    first = DBL_MAX;
    last = -DBL_MAX;
    for (const auto& task : tasks_) {
        if (task->IsFiltered())
            continue;
        const RuxTaskProperties& dates = task->Properties();
        first = std::min(first, dates.startDate);
        last = std::max(last, RangeEndOf(dates));
    }
}

void RuxTasks::GetDateRange(DATE& first, DATE& last) const
{
    if (range_ && range_->kept) {
        first = range_->first;
        last = range_->last;
#ifndef NDEBUG
        DATE scannedFirst = 0, scannedLast = 0;
        ScanDateRange(scannedFirst, scannedLast);
        assert(scannedFirst == first && scannedLast == last && "a subtask's date changed unannounced");
#endif
        return;
    }
    if (ownerTask_ == nullptr || !SubtaskRangeScope::IsOpen()) {
        ScanDateRange(first, last);
        return;
    }
    SubtaskRangeScope::Keep(*ownerTask_);
    // One pass finds the ends, counts the tasks at each and notes every task's dates: a long
    // list is read once, not once for the ends and again for the counts. Summaries follow at
    // the end of a run, long after it passed their subtasks: the tasks a few places ahead are
    // asked for early, so that their reads overlap.
    constexpr std::size_t kAhead = 8;
    const auto askFor = [this](std::size_t at) {
        if (at < tasks_.size()) {
            __builtin_prefetch(&tasks_[at]->properties_.startDate);
            __builtin_prefetch(&tasks_[at]->rangeFirst_, 1);
        }
    };
    for (std::size_t at = 0; at < kAhead; ++at)
        askFor(at);
    KeptRange range{DBL_MAX, -DBL_MAX, 0, 0, true};
    for (std::size_t at = 0; at < tasks_.size(); ++at) {
        askFor(at + kAhead);
        RuxTask* task = tasks_[at];
        const RuxTaskProperties& dates = task->Properties();
        task->rangeCounted_ = !task->IsFiltered();
        task->rangeFirst_ = dates.startDate;
        task->rangeLast_ = RangeEndOf(dates);
        if (!task->rangeCounted_)
            continue;
        if (task->rangeFirst_ < range.first) {
            range.first = task->rangeFirst_;
            range.atFirst = 1;
        } else if (task->rangeFirst_ == range.first) {
            ++range.atFirst;
        }
        if (task->rangeLast_ > range.last) {
            range.last = task->rangeLast_;
            range.atLast = 1;
        } else if (task->rangeLast_ == range.last) {
            ++range.atLast;
        }
    }
    first = range.first;
    last = range.last;
    // Without room for it the range is not kept: the next call scans again.
    if (!range_)
        range_.reset(new (std::nothrow) KeptRange);
    if (range_)
        *range_ = range;
}

// The task leaves the ends it sat at and takes its new dates; an end that no
// counted task holds any more is found again by the next scan.
void RuxTasks::NoteTaskChanged(RuxTask& task, LONG bits) noexcept
{
    if (!range_ || !range_->kept)
        return;
    if ((bits & tpFiltered) != 0) {
        range_->kept = false;
        return;
    }
    if ((bits & (tpStartDate | tpEndDate | tpDuration)) == 0 || !task.rangeCounted_)
        return;
    KeptRange& range = *range_;
    range.atFirst -= task.rangeFirst_ == range.first ? 1 : 0;
    range.atLast -= task.rangeLast_ == range.last ? 1 : 0;
    const RuxTaskProperties& dates = task.Properties();
    task.rangeFirst_ = dates.startDate;
    task.rangeLast_ = RangeEndOf(dates);
    if (task.rangeFirst_ < range.first) {
        range.first = task.rangeFirst_;
        range.atFirst = 1;
    } else if (task.rangeFirst_ == range.first) {
        ++range.atFirst;
    }
    if (task.rangeLast_ > range.last) {
        range.last = task.rangeLast_;
        range.atLast = 1;
    } else if (task.rangeLast_ == range.last) {
        ++range.atLast;
    }
    if (range.atFirst <= 0 || range.atLast <= 0)
        range.kept = false;
}

// Each list's owner is brought in line after every list below it, with a list of
// the open levels instead of a call per level; a filtered owner's list is left alone.
void RuxTasks::RecalcDates()
{
    std::vector<std::pair<RuxTasks*, LONG>> open;
    const auto enter = [&open](RuxTasks& list) {
        if (list.ownerTask_ == nullptr || !list.ownerTask_->IsFiltered())
            open.emplace_back(&list, 0);
    };
    enter(*this);
    while (!open.empty()) {
        auto& [list, next] = open.back();
        if (next < list->Count()) {
            enter(list->At(next++)->Subtasks());
            continue;
        }
        RuxTasks* done = list;
        open.pop_back();
        done->RecalcOwnerDates();
    }
}

// A summary owner follows its subtasks, another takes its duration from its dates;
// either way its successors follow it.
void RuxTasks::RecalcOwnerDates()
{
    if (ownerTask_ == nullptr)
        return;
    if (Count() > 0) {
        ownerTask_->FollowSubtasks(false);
    } else {
        const RuxTaskProperties& dates = ownerTask_->Properties();
        ownerTask_->SetDurationRecorded(DurationBetween(ownerTask_->GetCalendar(), dates.startDate, dates.endDate));
    }
    ownerTask_->PropagateToSuccessors(true, true, 0, 0);
}

} // namespace rux::model
