#include "addins/taskscope/commands/DraggedTaskMove.h"

namespace rux::taskscope {

namespace {

LONG IdOf(ITask* task)
{
    LONG id = 0;
    if (task != nullptr)
        task->get_ID(&id);
    return id;
}

CComPtr<ITask> ParentOf(ITask* task)
{
    CComPtr<ITask> parent;
    task->get_ParentTask(&parent);
    return parent;
}

// The index in T's list that puts the task directly after T. The move's index
// is the final position, so a task leaving the same list from a place before T
// makes T's place one smaller.
LONG IndexAfter(ITask* moved, ITask* target, LONG targetIndex)
{
    CComPtr<ITask> movedParent = ParentOf(moved);
    CComPtr<ITask> targetParent = ParentOf(target);
    LONG movedIndex = -1;
    if (IdOf(movedParent) == IdOf(targetParent) && SUCCEEDED(moved->get_Index(&movedIndex)) && movedIndex < targetIndex)
        return targetIndex;
    return targetIndex + 1;
}

} // namespace

void MoveDraggedTask(ITaskTree* tree, const RowList& rows, LONG source, LONG target, bool onto)
{
    const LONG count = rows.Count();
    if (tree == nullptr || count < 2 || source < 1 || source > count || (source == 1 && target == 0) || target < 0 ||
        target > count + 1)
        return;
    ITask* moved = rows.TaskAt(source);
    const LONG movedId = IdOf(moved);
    if (target == 0) {
        tree->MoveTask(movedId, 0, 0);
        return;
    }
    if (!onto)
        --target; // a gap at the top of a row: after the task of the row above
    if (target == source || target < 1)
        return;
    ITask* task = rows.TaskAt(target);
    LONG taskId = 0;
    LONG index = 0;
    if (task == nullptr || FAILED(task->get_ID(&taskId)) || FAILED(task->get_Index(&index)))
        return;
    VARIANT_BOOL group = VARIANT_FALSE;
    if (onto || (SUCCEEDED(task->get_HasNonFilteredSubtasks(&group)) && group == VARIANT_TRUE)) {
        tree->MoveTask(movedId, taskId, 0);
        return;
    }
    CComPtr<ITask> parent = ParentOf(task);
    tree->MoveTask(movedId, IdOf(parent), IndexAfter(moved, task, index));
}

} // namespace rux::taskscope
