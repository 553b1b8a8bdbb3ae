/*
 * Reports a task's links through a callback, so the tree's rules can read them without holding the
 * dependency lists.
 */
#include "chart/model/tasks/tree/TaskLinkWalk.h"

#include "chart/model/tasks/task/RuxTask.h"

namespace rux::model {

void ForEachLink(RuxTask& task, bool successors, const std::function<void(LONG, RuxDependencyType)>& visit)
{
    RuxTaskDependencies& links = successors ? task.Successors() : task.Predecessors();
    // The count is read again at each step and links are taken by index, so visit should leave
    // this list unchanged.
    for (LONG i = 0; i < links.Count(); ++i)
        visit(links.PairIdAt(i), static_cast<RuxDependencyType>(links.At(i)->Type()));
}

} // namespace rux::model
