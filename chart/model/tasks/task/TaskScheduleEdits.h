#pragma once
// Undo unit of a run of edits of tasks' schedule fields: start, end, duration
// and duration unit. The date rules make these edits by the thousand when a
// change moves along links; each edit still stores its value and announces
// itself (NotifyChanged) as a unit of its own would, in the same order.

#include "chart/model/undo/EditList.h"
#include "chart/model/undo/RuxUndoEditRun.h"

namespace rux::model {

class RuxTask;

// One schedule field of a task set to a value (a duration unit as its number).
// A start is moved onto working time as it is first written, unless the
// caller has just moved it there by the task calendar (onWorkingTime); a redo
// writes the value the first run wrote.
struct TaskScheduleEdit {
    LONG taskId;
    LONG bit;
    double value;
    bool onWorkingTime = false;
};

class TaskScheduleEdits final : public RuxUndoEditRun {
public:
    explicit TaskScheduleEdits(const TaskScheduleEdit& edit);

    // Takes on a further edit, performed by DoLast.
    void Append(const TaskScheduleEdit& edit);
    HRESULT DoLast() override;
    std::size_t EditCount() const noexcept override { return edits_.size(); }

    // Each edit in turn; at the first failure the edits already made are undone.
    HRESULT Do() override;
    HRESULT DoOnce() override;
    // Each edit in reverse order; at the first failure the edits already undone are made again.
    HRESULT Undo() override;

private:
    struct Edit {
        LONG taskId;
        LONG bit;
        double newValue;
        double oldValue;
    };
    // Writes edit `at` and announces it; with keepOld the value it replaces is stored first.
    HRESULT Perform(std::size_t at, bool keepOld);
    // The edit appended last, when its value needs no move onto working time on its first run.
    void NoteWorkingTime(const TaskScheduleEdit& edit) noexcept;
    HRESULT Revert(std::size_t at);

    EditList<Edit> edits_;
    std::size_t onWorkingTime_ = kNone;
    // The edits before this one have run once and hold the values they wrote.
    std::size_t performed_ = 0;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

} // namespace rux::model
