#pragma once
// Walks over a task list and everything below it with a list of the open
// levels instead of a call per level, so a tree of any depth is walked.

#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTasks.h"

#include <utility>
#include <vector>

namespace rux::model {

// Visits every task of the list and below it, each before its subtasks, in list
// order; visit(task) returns whether to go on below the task. A list's count is
// read again at each step, as a loop over it would.
template <typename Visit>
void WalkTasks(RuxTasks& list, Visit&& visit)
{
    std::vector<std::pair<RuxTasks*, LONG>> open{{&list, 0}};
    while (!open.empty()) {
        auto& [tasks, next] = open.back();
        if (next >= tasks->Count()) {
            open.pop_back();
            continue;
        }
        RuxTask& task = *tasks->At(next++);
        if (visit(task))
            open.emplace_back(&task.Subtasks(), 0);
    }
}

// The same from the task itself.
template <typename Visit>
void WalkSubtree(RuxTask& task, Visit&& visit)
{
    if (visit(task))
        WalkTasks(task.Subtasks(), visit);
}

// The task itself when it is no summary task, else every such task below it, in list order.
template <typename Leaf>
void ForEachLeaf(RuxTask& task, Leaf&& leaf)
{
    WalkSubtree(task, [&](RuxTask& below) {
        if (below.IsSummary())
            return true;
        leaf(below);
        return false;
    });
}

} // namespace rux::model
