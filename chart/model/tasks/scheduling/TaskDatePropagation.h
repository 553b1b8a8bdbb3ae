#pragma once
// One run of the date rules: a task moves, summary tasks follow their
// subtasks and links carry the change on to the dependent tasks. The rules
// call each other in a fixed depth-first order; the run keeps the calls still
// to make in a work list instead of on the call stack, so a chain of any
// length takes a change. Every change is a recorded edit (TaskScheduleEdits).

#include "chart/model/tasks/scheduling/SubtaskRangeScope.h"
#include "chart/model/tasks/task/RuxTask.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace rux::model {

class TaskDatePropagation {
public:
    // Runs rule on a new propagation, then every call it left, before returning.
    template <class Rule>
    static auto Run(Rule&& rule)
    {
        SubtaskRangeScope keptRanges;
        TaskDatePropagation propagation;
        if constexpr (std::is_void_v<decltype(rule(propagation))>) {
            rule(propagation);
            propagation.Finish();
        } else {
            auto result = rule(propagation);
            propagation.Finish();
            return result;
        }
    }

    // The rules. Each one changes the task now and leaves what follows from
    // the change to the run, in the order the rules would have made it.
    void MoveStart(RuxTask& task, DATE date);
    void MoveKeepingDuration(RuxTask& task, DATE date);
    void EnsureEndNotBefore(RuxTask& task, DATE date);
    void PushStartTo(RuxTask& task, DATE date);
    void FollowSubtasks(RuxTask& task, bool upwards);
    // A summary task's dates, duration and unit worked out again from its subtasks.
    void RecalcSummary(RuxTask& task);
    void CorrectAfterDateChange(RuxTask& task, bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd);
    void PropagateToSuccessors(RuxTask& task, bool startMoved, bool endMoved, DATE oldStart, DATE oldEnd);
    // The end moved to date with the duration kept, in a transaction of its own.
    HRESULT EndDateWithDuration(RuxTask& task, DATE date);

    // The end date, date or later, that ends no earlier than the finish-side links allow (compared as
    // the moments they end at: a whole day ends after any time of that day).
    static DATE EndMeetingLimit(const RuxTask& task, ICalendar* calendar, DATE date);

private:
    enum class Kind : std::uint8_t {
        MoveKeepingDuration,
        PushStartTo,
        PushStartAfterEnd,
        FollowSubtasks,
        Propagate,
        PropagateLink,
        PropagateToLeaf,
        EndTransaction
    };
    // A call still to make: the task it acts on and what it needs. Kept small, the kind, flag and
    // change index sharing one word: along a chain a call per link waits until the run's end.
    struct Call {
        Call(Kind kind, RuxTask* task, RuxTask* source, RuxTaskDependency* link, DATE date, bool upwards,
             std::size_t change)
            : kind(kind), upwards(upwards), change(static_cast<std::uint32_t>(change)), task(task), source(source),
              link(link), date(date)
        {
        }
        Kind kind;
        bool upwards;
        // Index into changes_, which PropagateToSuccessors keeps within this width.
        std::uint32_t change;
        CComPtr<RuxTask> task;
        CComPtr<RuxTask> source;
        CComPtr<RuxTaskDependency> link;
        DATE date;
    };
    // What one task's change was, shared by the calls it leaves along its links.
    struct SourceChange {
        bool startMoved;
        bool endMoved;
        DATE oldStart;
        // Moved onto working time by the first aligned finish-to-start link, then kept for the others.
        DATE oldExclusiveEnd;
    };

    // The start-side and end-side limits of the task's predecessor links (GetPredecessorLimit) from one walk.
    struct Limits {
        DATE start = 0;
        DATE end = 0;
    };
    static Limits PredecessorLimits(const RuxTask& task);

    // Takes the lists the last run left, with their room: along a chain of n links a run leaves a
    // call per link waiting and notes a change per moved task, and lists grown anew each time
    // would cost a reallocation and fresh pages per step. A nested run starts with empty lists.
    TaskDatePropagation() noexcept;
    // Gives the lists back, emptied, for the next run.
    ~TaskDatePropagation();
    TaskDatePropagation(const TaskDatePropagation&) = delete;
    TaskDatePropagation& operator=(const TaskDatePropagation&) = delete;
    // Queues a call after the ones the current call already queued.
    void Then(Call call);
    void Finish();
    void Make(const Call& call);
    // The start of a summary task's first subtask and the end of its last, as an end date.
    static void SummaryRange(RuxTask& task, DATE& first, DATE& last);
    void FollowSummaryRange(RuxTask& task, DATE oldStart, DATE oldEnd);
    void BecomeLeafAgain(RuxTask& task, DATE oldStart, DATE oldEnd);
    HRESULT MoveEndKeepingDuration(RuxTask& task, DATE date);
    // Moves the task on, keeping its duration, until it starts no earlier than its start-side links allow.
    void KeepStartLimit(RuxTask& task, ICalendar* calendar);
    // Moves the task on, keeping its duration, until it ends no earlier than its finish-side links allow.
    void KeepEndLimit(RuxTask& task, ICalendar* calendar);
    // Sets the end the calendar gives for the task's start and duration.
    static void KeepEndWithStart(RuxTask& task, ICalendar* calendar);
    void PropagateAlong(RuxTaskDependency& link, RuxTask& source, std::size_t change);
    void PropagateToLeaf(RuxTask& source, RuxTask& successor, LONG type, std::size_t change);

    // Calls left, the next one last, and above them the calls queued by the running call, in order.
    std::vector<Call> calls_;
    std::vector<SourceChange> changes_;
    // Leaf tasks found by the running call.
    std::vector<CComPtr<RuxTask>> leaves_;

    struct KeptLists {
        std::vector<Call> calls;
        std::vector<SourceChange> changes;
    };
    static KeptLists& Kept() noexcept;
};

} // namespace rux::model
