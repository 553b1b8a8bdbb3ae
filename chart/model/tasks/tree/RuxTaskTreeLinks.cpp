// The tree's link operations: the model operations the link undo units run,
// the recorded ITaskTree members and the alignment of a dependent task.

#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include "chart/model/core/ITaskDependenciesSink.h"
#include "chart/model/dependencies/ucTaskDependencyLink.h"
#include "chart/model/dependencies/ucTaskDependencyUnlink.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"

#include <new>

namespace rux::model {

namespace {

// Creates and removes dependency links between tasks and shifts a dependent's dates to fit a new
// link. DependencyLink and DependencyUnlink each open an undo transaction and execute a unit,
// while LinkTasks and UnlinkTasks change the link records directly and notify the dependencies
// sink, if one is set. Exceptions in those two become HRESULTs through the guard here:
// E_OUTOFMEMORY for a failed allocation, E_FAIL for the rest.
template <class Operation>
HRESULT GuardedLinkOperation(Operation&& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace

HRESULT RuxTaskTree::LinkTasks(LONG sourceId, LONG dependentId, LONG type)
{
    return GuardedLinkOperation([&]() -> HRESULT {
        if (sourceId == dependentId)
            return E_FAIL;
        RuxTask* source = FindTask(sourceId);
        RuxTask* dependent = FindTask(dependentId);
        if (source == nullptr || dependent == nullptr)
            return E_INVALIDARG;
        // A dependent with subtasks accepts only links that bind its start; CollectLinksToBreak
        // keeps the same rule by listing the finish links of a task about to gain its first
        // subtask.
        if (dependent->Subtasks().Count() > 0 && type != dtStartToStart && type != dtFinishToStart)
            return E_FAIL;
        // A path back from the dependent would close a cycle; ancestors and descendants count as connected.
        if (PathExists(dependent, source, {}))
            return E_FAIL;
        // All checks on the tasks and the type come before this call, so a refused link leaves
        // both tasks unchanged.
        CComPtr<RuxTaskDependency> record = RuxTaskDependencies::CreateLinkRecord(*source, *dependent);
        if (!record)
            return E_FAIL;
        // Set before the sink is called, so that listeners see the record with its final type.
        record->SetType(type);
        if (dependenciesSink_ != nullptr)
            dependenciesSink_->OnDependencyAdded(record);
        return S_OK;
    });
}

HRESULT RuxTaskTree::UnlinkTasks(LONG sourceId, LONG dependentId)
{
    return GuardedLinkOperation([&]() -> HRESULT {
        CComPtr<RuxTask> source(FindTask(sourceId));
        CComPtr<RuxTask> dependent(FindTask(dependentId));
        if (!source || !dependent)
            return E_INVALIDARG;
        CComPtr<RuxTaskDependency> record(source->Successors().FindLink(dependentId));
        // A missing link is no error: S_FALSE still passes SUCCEEDED, and the sink hears nothing.
        if (!record)
            return S_FALSE;
        // The sink gets the record while the link still exists; the task change follows only once
        // removal returns S_OK.
        if (dependenciesSink_ != nullptr)
            dependenciesSink_->OnDependencyDeleted(record);
        HRESULT hr = RuxTaskDependencies::RemoveLink(*source, *dependent);
        if (hr == S_OK && dependenciesSink_ != nullptr)
            dependenciesSink_->OnDependencyTaskChanged(source, dependent);
        return hr;
    });
}

void RuxTaskTree::AlignDependent(RuxTask& source, RuxTask& dependent, LONG type)
{
    if (!IsAutocorrecting())
        return;
    const RuxTaskProperties& dates = source.Properties();
    // Finish-side bounds are inclusive ends, as the predecessor limits count them.
    switch (type) {
    case dtStartToStart: dependent.PushStartTo(dates.startDate); break;
    case dtStartToFinish:
        // A start without a time part excludes that day from the inclusive end: start 10.0 gives
        // bound 9.0, while 10.5 stays 10.5.
        dependent.EnsureEndNotBefore(HasTimePart(dates.startDate) ? dates.startDate : dates.startDate - 1);
        break;
    case dtFinishToStart: dependent.PushStartTo(ExclusiveEndDate(dates.endDate)); break;
    case dtFinishToFinish: dependent.EnsureEndNotBefore(dates.endDate); break;
    default: break;
    }
}

HRESULT RuxTaskTree::DependencyLink(LONG sourceTaskId, LONG dependentTaskId, RuxDependencyType type)
{
    UndoTransactionScope transaction(L"ucTaskDependencyLink");
    HRESULT hr = RuxUndoManager::Instance().ExecuteNew<ucTaskDependencyLink>(sourceTaskId, dependentTaskId, type);
    if (FAILED(hr))
        return hr;
    CComPtr<RuxTask> source(FindTask(sourceTaskId));
    CComPtr<RuxTask> dependent(FindTask(dependentTaskId));
    if (!source || !dependent)
        return E_INVALIDARG;
    // Reached only after the link unit succeeded, with the transaction still open.
    AlignDependent(*source, *dependent, type);
    return hr;
}

HRESULT RuxTaskTree::DependencyUnlink(LONG sourceTaskId, LONG dependentTaskId)
{
    UndoTransactionScope transaction(L"ucTaskDependencyUnlink");
    return RuxUndoManager::Instance().Execute(std::make_unique<ucTaskDependencyUnlink>(sourceTaskId, dependentTaskId));
}

} // namespace rux::model
