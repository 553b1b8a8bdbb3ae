/*
 * Resolves IDs against whichever tree ModelContext names at the moment of the call, so a result is
 * good for that step and is not meant to be kept.
 */
#include "chart/model/tasks/tree/TaskUnitLookup.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

RuxTask* FindTaskForUnit(LONG taskId)
{
    RuxTaskTree* tree = ModelContext::CurrentTaskTree();
    return tree != nullptr ? tree->FindTask(taskId) : nullptr;
}

RuxTasks* FindTaskListForUnit(LONG parentId)
{
    RuxTaskTree* tree = ModelContext::CurrentTaskTree();
    if (tree == nullptr)
        return nullptr;
    // 0 can stand for the root list because CreateTaskInCollection refuses task IDs below 1.
    if (parentId == 0)
        return &tree->RootTaskList();
    RuxTask* parent = tree->FindTask(parentId);
    return parent != nullptr ? &parent->Subtasks() : nullptr;
}

} // namespace rux::model
