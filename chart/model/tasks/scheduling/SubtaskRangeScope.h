#pragma once
// While a run of the date rules lasts, a summary task's subtask list keeps the
// range of its subtasks' dates and updates it as each subtask moves, instead
// of reading every subtask again each time one of them moves. Every date
// change inside a run is a recorded change that tells the list; outside a run
// nothing is kept, so a change made any other way can never leave a list with
// a stale range. The outermost scope forgets every kept range when it ends.
// Model thread only.

namespace rux::model {

class RuxTask;

class SubtaskRangeScope {
public:
    SubtaskRangeScope() noexcept;
    ~SubtaskRangeScope();
    SubtaskRangeScope(const SubtaskRangeScope&) = delete;
    SubtaskRangeScope& operator=(const SubtaskRangeScope&) = delete;

    static bool IsOpen() noexcept;
    // Notes a task whose subtask list keeps its range until the outermost scope ends.
    static void Keep(RuxTask& owner);
};

} // namespace rux::model
