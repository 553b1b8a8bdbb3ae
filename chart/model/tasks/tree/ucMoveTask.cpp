/*
 * Moves a task and moves it back through the same MoveTaskTo call. Do reads the task's index and
 * parent before the move, and Undo passes them in; a redo runs Do again and reads them afresh.
 */
#include "chart/model/tasks/tree/ucMoveTask.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucMoveTask::ucMoveTask(LONG taskId, LONG newParentId, LONG newIndex)
    : RuxUndoUnit(L"ucMoveTask"), taskId_(taskId), newParentId_(newParentId), newIndex_(newIndex)
{
}

HRESULT ucMoveTask::Do()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    LONG oldIndex = -1;
    if (HRESULT hr = task->get_Index(&oldIndex); FAILED(hr))
        return hr;
    // A task at index 2 under parent 5 stores 2 and 5; one without a parent stores 0.
    oldIndex_ = oldIndex;
    oldParentId_ = task->Parent() != nullptr ? task->Parent()->Id() : 0;
    return task->Tree()->MoveTaskTo(taskId_, newParentId_, newIndex_);
}

HRESULT ucMoveTask::Undo()
{
    RuxTaskTree* tree = ModelContext::CurrentTaskTree();
    if (tree == nullptr)
        return E_INVALIDARG;
    return tree->MoveTaskTo(taskId_, oldParentId_, oldIndex_);
}

} // namespace rux::model
