#include "chart/model/tasks/task/TaskScheduleEdits.h"

#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

namespace {

double Read(const RuxTask& task, LONG bit)
{
    const RuxTaskProperties& stored = task.Properties();
    switch (bit) {
    case tpStartDate: return stored.startDate;
    case tpEndDate: return stored.endDate;
    case tpDuration: return stored.duration;
    case tpDurationUnit: return stored.durationUnit;
    default: return 0;
    }
}

// A start is moved onto a working day of the task calendar as it is written,
// unless it is known to be on one.
HRESULT Write(RuxTask& task, LONG bit, double value, bool onWorkingTime)
{
    RuxTaskProperties& stored = task.Properties();
    switch (bit) {
    case tpStartDate:
        if (onWorkingTime) {
            stored.startDate = value;
            return S_OK;
        }
        return task.ApplyStartDate(value);
    case tpEndDate: stored.endDate = value; return S_OK;
    case tpDuration: stored.duration = value; return S_OK;
    case tpDurationUnit: return task.ApplyDurationUnit(static_cast<LONG>(value));
    default: return E_INVALIDARG;
    }
}

} // namespace

TaskScheduleEdits::TaskScheduleEdits(const TaskScheduleEdit& edit) : RuxUndoEditRun(L"ucModifyTask")
{
    Append(edit);
}

void TaskScheduleEdits::Append(const TaskScheduleEdit& edit)
{
    edits_.push_back({edit.taskId, edit.bit, edit.value, 0});
    NoteWorkingTime(edit);
}

void TaskScheduleEdits::NoteWorkingTime(const TaskScheduleEdit& edit) noexcept
{
    onWorkingTime_ = edit.onWorkingTime ? edits_.size() - 1 : kNone;
}

// Handlers of the announcement may append further edits: nothing of edits_ is
// held across it.
HRESULT TaskScheduleEdits::Perform(std::size_t at, bool keepOld)
{
    const Edit edit = edits_[at];
    const bool exact = at == onWorkingTime_ || at < performed_;
    onWorkingTime_ = kNone;
    RuxTask* task = FindTaskForUnit(edit.taskId);
    if (task == nullptr)
        return E_INVALIDARG;
    const double old = Read(*task, edit.bit);
    if (HRESULT hr = Write(*task, edit.bit, edit.newValue, exact); FAILED(hr))
        return hr;
    // A redo writes what this run wrote: the start as it was moved onto
    // working time, or as it was taken where it stood off it.
    if (at >= performed_) {
        edits_[at].newValue = Read(*task, edit.bit);
        performed_ = at + 1;
    }
    if (keepOld)
        edits_[at].oldValue = old;
    task->NotifyChanged(edit.bit, true);
    return S_OK;
}

// The old start was valid under the calendar of its time; a later edit of the
// same step may have changed the task calendar (an assignment) and is undone
// only after this one, so the start is not moved again.
HRESULT TaskScheduleEdits::Revert(std::size_t at)
{
    const Edit edit = edits_[at];
    RuxTask* task = FindTaskForUnit(edit.taskId);
    if (task == nullptr)
        return E_INVALIDARG;
    if (edit.bit == tpStartDate)
        task->Properties().startDate = edit.oldValue;
    else if (HRESULT hr = Write(*task, edit.bit, edit.oldValue, false); FAILED(hr))
        return hr;
    task->NotifyChanged(edit.bit, true);
    return S_OK;
}

// A failure comes before the announcement: the failed edit is still the last.
HRESULT TaskScheduleEdits::DoLast()
{
    const HRESULT hr = Perform(edits_.size() - 1, true);
    if (FAILED(hr))
        edits_.pop_back();
    return hr;
}

// Edits appended by handlers while this runs have run already.
HRESULT TaskScheduleEdits::Do()
{
    const std::size_t count = edits_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (HRESULT hr = Perform(i, true); FAILED(hr)) {
            while (i-- > 0)
                Revert(i);
            return hr;
        }
    }
    return S_OK;
}

HRESULT TaskScheduleEdits::DoOnce()
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (HRESULT hr = Perform(i, false); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT TaskScheduleEdits::Undo()
{
    for (std::size_t i = edits_.size(); i-- > 0;) {
        if (HRESULT hr = Revert(i); FAILED(hr)) {
            for (++i; i < edits_.size(); ++i)
                Perform(i, false);
            return hr;
        }
    }
    return S_OK;
}

} // namespace rux::model
