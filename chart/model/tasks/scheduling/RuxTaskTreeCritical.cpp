// The critical path and the project cost of the task tree.

#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskWalk.h"

#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "common/settings/SettingsStore.h"

#include <algorithm>
#include <vector>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::model {

namespace {

// Where a list's critical path ends: among the unfiltered tasks of the list and
// below (a filtered task hides its subtree) those whose bars end latest, the
// first in tree order with the longest path. Ends before 0 never count.
struct PathEnd {
    RuxTask* task = nullptr;
    DATE end = 0;
};

// Offers a task that comes after the best so far in tree order: a later end
// wins, and at the same end a longer path.
template <class Length>
void Offer(PathEnd& best, RuxTask* task, DATE end, Length& length)
{
    if (task == nullptr || end < best.end)
        return;
    if (end > best.end || best.task == nullptr || length(*task) > length(*best.task))
        best = {task, end};
}

// A list's end; none when no task counts or its path is no longer than -1 day.
template <class Length>
RuxTask* Finished(const PathEnd& best, Length& length)
{
    return best.task != nullptr && length(*best.task) > -1.0 ? best.task : nullptr;
}

} // namespace

HRESULT RuxTaskTree::put_CriticalPath(VARIANT_BOOL criticalPath)
{
    // Any value other than VARIANT_TRUE is off, for the switch and the marks alike.
    criticalPath_ = criticalPath == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
    SettingsStore::WriteSetting(L"CriticalPath", static_cast<DWORD>(static_cast<LONG>(criticalPath_)));
    try {
        if (criticalPath_ == VARIANT_TRUE)
            ComputeCriticalPath();
        else
            ForEachTaskById([](RuxTask* task) { task->SetCritical(false); });
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (treeSink_ != nullptr)
        treeSink_->Redraw();
    return S_OK;
}

void RuxTaskTree::RecalcCriticalPath()
{
    if (criticalPath_ != VARIANT_FALSE)
        ComputeCriticalPath();
}

// Marks the path through the root list, and within each summary task on it the
// path through its subtasks before the path goes on; the chains still being
// marked are kept in a list rather than a call per level. A task met again
// is not followed twice: everything it leads to is marked already.
void RuxTaskTree::ComputeCriticalPath()
{
    struct Step {
        RuxTask* task;
        bool marked;
    };
    std::vector<Step> chains{{FindPathEnds(), false}};
    while (!chains.empty()) {
        Step& step = chains.back();
        if (step.task == nullptr || (!step.marked && step.task->IsCritical())) {
            chains.pop_back();
        } else if (step.marked) {
            step = {step.task->CriticalPath().next, false};
        } else {
            step.marked = true;
            step.task->SetCritical(true);
            if (RuxTask* inner = step.task->CriticalPath().pathEnd)
                chains.push_back({inner, false});
        }
    }
}

// Clears what an earlier run left on every task, filtered ones included, then
// finds in one pass after each list's subtasks where the path through each
// task's subtasks ends; returns where the root list's path ends. Each list's
// end is made of its tasks' own and their lists' ends, so the tree is read
// once however deep it nests.
RuxTask* RuxTaskTree::FindPathEnds()
{
    WalkTasks(rootTasks_, [](RuxTask& task) {
        task.CriticalPath() = {};
        task.SetCritical(false);
        return true;
    });
    const auto length = [this](RuxTask& task) { return LongestPath(task); };
    struct Level {
        RuxTasks* list;
        LONG next;
        RuxTask* owner;
        PathEnd best;
    };
    std::vector<Level> open{{&rootTasks_, 0, nullptr, {}}};
    for (;;) {
        Level& level = open.back();
        if (level.next < level.list->Count()) {
            RuxTask* task = level.list->At(level.next++);
            if (!task->IsFiltered())
                Offer(level.best, task, ExclusiveEndDate(task->Properties().endDate), length);
            if (task->Subtasks().Count() > 0)
                open.push_back({&task->Subtasks(), 0, task, {}});
            continue;
        }
        const PathEnd best = level.best;
        RuxTask* owner = level.owner;
        open.pop_back();
        if (owner == nullptr)
            return Finished(best, length);
        owner->CriticalPath().pathEnd = Finished(best, length);
        if (!owner->IsFiltered())
            Offer(open.back().best, best.task, best.end, length);
    }
}

// Longest chain of finish-to-start links ending at the task, memoised per run.
// The walk keeps its own stack, so long chains do not exhaust the thread's stack.
double RuxTaskTree::LongestPath(RuxTask& start)
{
    if (start.CriticalPath().value != -1.0)
        return start.CriticalPath().value;
    struct Frame {
        RuxTask* task;
        LONG position;
        double largest;
    };
    std::vector<Frame> stack{{&start, 0, 0.0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        RuxTaskDependencies& links = frame.task->Predecessors();
        if (frame.position < links.Count()) {
            RuxTaskDependency* link = links.At(frame.position);
            RuxTask* predecessor = link->Predecessor();
            if (link->Type() != dtFinishToStart || predecessor == nullptr) {
                ++frame.position;
                continue;
            }
            const double value = predecessor->CriticalPath().value;
            if (value == -1.0) {
                stack.push_back({predecessor, 0, 0.0});
                continue;
            }
            if (value > frame.largest) {
                frame.largest = value;
                frame.task->CriticalPath().next = predecessor;
            }
            ++frame.position;
            continue;
        }
        frame.task->CriticalPath().value = frame.task->Properties().duration + frame.largest;
        stack.pop_back();
    }
    return start.CriticalPath().value;
}

HRESULT RuxTaskTree::GetProjectCost(DOUBLE* cost)
{
    if (cost == nullptr)
        return E_POINTER;
    // Every edit that can change a cost moves the change count, so the sum
    // holds until it moves: sheet formulas ask for it cell after cell.
    const unsigned long long change = ModelContext::ChangeCount();
    if (projectCostKnown_ && projectCostChange_ == change) {
        *cost = projectCost_;
        return S_OK;
    }
    double total = 0;
    for (LONG i = 0; i < rootTasks_.Count(); ++i) {
        RuxTask* task = rootTasks_.At(i);
        if (task->IsFiltered())
            continue;
        double fixed = 0, variable = 0;
        if (HRESULT hr = task->GetCost(&fixed, &variable); FAILED(hr))
            return hr;
        total += fixed + variable;
    }
    *cost = total;
    projectCost_ = total;
    projectCostChange_ = change;
    projectCostKnown_ = true;
    return S_OK;
}

} // namespace rux::model
