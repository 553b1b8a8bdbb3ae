// Structural edits of the task tree: deleting, moving, emptying, and the
// undo-free model operations that the task units run.

#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/ucDeleteTask.h"
#include "chart/model/tasks/tree/ucMoveTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTakeBackPoint.h"
#include "chart/model/undo/UndoTransactionScope.h"

#include <new>
#include <vector>

namespace rux::model {

namespace {

// Runs a structural edit, turning exceptions into results.
template <class Edit>
HRESULT Guarded(Edit&& edit)
{
    try {
        return edit();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

void DeleteAssignments(RuxTask& task)
{
    CComPtr<ITaskResources> assignments;
    if (SUCCEEDED(task.get_Resources(&assignments)))
        assignments->DeleteAll();
}

} // namespace

HRESULT RuxTaskTree::DeleteTask(LONG taskId)
{
    return Guarded([&]() -> HRESULT {
        UndoTransactionScope transaction(L"ucDeleteTask");
        CComPtr<RuxTask> task(FindTask(taskId));
        if (!task)
            return E_INVALIDARG;
        // Subtasks go first, depth first in list order, each as a step of its own;
        // the order is worked out beforehand instead of by a call per level.
        std::vector<CComPtr<RuxTask>> order;
        for (std::vector<RuxTask*> pending{task.p}; !pending.empty();) {
            RuxTask* next = pending.back();
            pending.pop_back();
            order.emplace_back(next);
            for (LONG i = 0; i < next->Subtasks().Count(); ++i)
                pending.push_back(next->Subtasks().At(i));
        }
        for (auto deleted = order.rbegin(); deleted != order.rend(); ++deleted)
            if (HRESULT hr = DeleteOneTask(**deleted); FAILED(hr))
                return hr;
        return S_OK;
    });
}

HRESULT RuxTaskTree::DeleteOneTask(RuxTask& task)
{
    UndoTransactionScope transaction(L"ucDeleteTask");
    const bool wasFiltered = task.IsFiltered();
    CComPtr<RuxTask> formerParent(task.Parent());
    RemoveLinksAndAssignments(task);
    HRESULT hr = RuxUndoManager::Instance().Execute(std::make_unique<ucDeleteTask>(task.Id()));
    if (SUCCEEDED(hr) && IsAutocorrecting() && !wasFiltered && formerParent)
        formerParent->FollowSubtasks(true);
    return hr;
}

// Each removal goes through its own member so that it is recorded; results are not needed.
void RuxTaskTree::RemoveLinksAndAssignments(RuxTask& task)
{
    CComPtr<ITaskDependencies> successors, predecessors;
    if (SUCCEEDED(task.get_Successors(&successors)))
        successors->DeleteAll();
    if (SUCCEEDED(task.get_Predecessors(&predecessors)))
        predecessors->DeleteAll();
    DeleteAssignments(task);
}

HRESULT RuxTaskTree::MoveTask(LONG taskId, LONG newParentTaskId, LONG newIndex)
{
    return Guarded([&]() -> HRESULT {
        UndoTransactionScope transaction(L"ucMoveTask");
        CComPtr<RuxTask> task(FindTask(taskId));
        if (!task)
            return E_INVALIDARG;
        CComPtr<RuxTask> oldParent(task->Parent());
        UndoTakeBackPoint takeBack;
        // The links the move breaks (a new summary's finish links, links
        // between the moved tasks and their new ancestors) go as steps of
        // their own before the move, so that undo moves the task out before
        // it puts the links back.
        RuxTask* target = newParentTaskId != 0 ? FindTask(newParentTaskId) : nullptr;
        if (target != nullptr && target != task && !target->HasAncestor(task))
            for (const auto& [sourceId, dependentId] : CollectLinksToBreak(target->Subtasks(), *task))
                DependencyUnlink(sourceId, dependentId);
        HRESULT hr =
            RuxUndoManager::Instance().Execute(std::make_unique<ucMoveTask>(taskId, newParentTaskId, newIndex));
        if (FAILED(hr)) {
            takeBack.TakeBack();
            return hr;
        }
        takeBack.End();
        RuxTask* newParent = task->Parent();
        // A task with subtasks carries no assignments.
        if (newParent != nullptr && newParent != oldParent)
            DeleteAssignments(*newParent);
        if (IsAutocorrecting() && !task->IsFiltered())
            CorrectDatesAfterMove(*task, oldParent);
        return hr;
    });
}

void RuxTaskTree::CorrectDatesAfterMove(RuxTask& task, RuxTask* oldParent)
{
    if (oldParent != nullptr)
        oldParent->FollowSubtasks(true);
    RuxTask* newParent = task.Parent();
    if (newParent != nullptr && newParent != oldParent) {
        newParent->FollowSubtasks(true);
        newParent->PushStartTo(newParent->GetPredecessorLimit(false));
    }
}

HRESULT RuxTaskTree::DeleteAllTasks()
{
    return Guarded([&]() -> HRESULT {
        clearing_ = VARIANT_TRUE;
        if (treeSink_ != nullptr)
            treeSink_->ClearTree();
        EmptyTree();
        clearing_ = VARIANT_FALSE;
        RuxUndoManager::Instance().Clear();
        return S_OK;
    });
}

// Every task is detached as RuxTask::Detach would, but once: no list is searched and no
// entry removed one by one; the lists and the ID map then drop their references whole.
void RuxTaskTree::EmptyTree() noexcept
{
    ModelContext::NoteChange();
    ForEachTaskById([](RuxTask* task) { task->LeaveEmptiedTree(); });
    rootTasks_.ReleaseTasks();
    rangeStale_ = true;
    tasks_.Clear();
    // The tasks noted as unassigned work are gone with the rest.
    unassignedWork_.clear();
}

HRESULT RuxTaskTree::Reset()
{
    return Guarded([&]() -> HRESULT {
        DeleteAllTasks();
        attributes_->DeleteAll();
        autocorrectTaskDates_ = VARIANT_TRUE;
        autoAlign_ = VARIANT_TRUE;
        defaultAppearance_.put_Color(DefaultBarColor);
        return S_OK;
    });
}

HRESULT RuxTaskTree::DetachTask(LONG id)
{
    RuxTask* task = FindTask(id);
    if (task == nullptr)
        return E_INVALIDARG;
    return task->GetOwnerCollection()->RemoveTask(task);
}

HRESULT RuxTaskTree::MoveTaskTo(LONG id, LONG newParentId, LONG index)
{
    return Guarded([&]() -> HRESULT {
        RuxTask* task = FindTask(id);
        if (task == nullptr)
            return E_INVALIDARG;
        RuxTasks* destination = &rootTasks_;
        if (newParentId != 0) {
            RuxTask* newParent = FindTask(newParentId);
            if (newParent == nullptr)
                return E_INVALIDARG;
            destination = &newParent->Subtasks();
        }
        HRESULT hr = destination->InsertTask(*task->GetOwnerCollection(), task, index);
        if (hr == S_OK && treeSink_ != nullptr)
            treeSink_->OnTaskMoved(task);
        return hr;
    });
}

} // namespace rux::model
