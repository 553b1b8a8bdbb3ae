// The critical path and the project cost of the task tree.

#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "common/settings/SettingsStore.h"

#include <algorithm>
#include <vector>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::model {

namespace {

// The unfiltered tasks of the list and below whose bars end latest, depth
// first; a filtered task hides its subtree. Ends before 0 never count. The
// walk clears the state of the unfiltered tasks it reads, and with
// hiddenToo that of the filtered subtrees as well, so that over the whole
// tree nothing of an earlier run remains.
class LatestEnds {
public:
    void Collect(RuxTasks& list, bool hiddenToo)
    {
        // The open levels, each with whether a filtered task above it hides it.
        struct Level {
            RuxTasks* list;
            LONG next;
            bool hidden;
        };
        std::vector<Level> open{{&list, 0, false}};
        while (!open.empty()) {
            Level& level = open.back();
            const LONG count = level.list->Count();
            if (level.next >= count) {
                open.pop_back();
                continue;
            }
            const LONG i = level.next++;
            if (i + kAhead < count)
                Prefetch(level.list->At(i + kAhead));
            RuxTask* task = level.list->At(i);
            const bool filtered = level.hidden || task->IsFiltered();
            if (filtered && !hiddenToo)
                continue;
            task->CriticalPath() = {};
            if (!filtered)
                Offer(task);
            open.push_back({&task->Subtasks(), 0, filtered});
        }
    }

    const std::vector<RuxTask*>& Tasks() const noexcept { return tasks_; }

private:
    // Tasks live apart in memory: asking for the next ones early lets their
    // loads overlap instead of waiting for each in turn.
    static constexpr LONG kAhead = 8;
    static void Prefetch(RuxTask* task)
    {
        __builtin_prefetch(&task->Properties().filtered);
        __builtin_prefetch(&task->Properties().endDate);
        __builtin_prefetch(&task->Subtasks());
        __builtin_prefetch(&task->CriticalPath(), 1);
    }

    void Offer(RuxTask* task)
    {
        const DATE end = ExclusiveEndDate(task->Properties().endDate);
        if (end > latest_) {
            latest_ = end;
            tasks_.clear();
        }
        if (end == latest_)
            tasks_.push_back(task);
    }

    DATE latest_ = 0;
    std::vector<RuxTask*> tasks_;
};

} // namespace

HRESULT RuxTaskTree::put_CriticalPath(VARIANT_BOOL criticalPath)
{
    // Any value other than VARIANT_TRUE is off, for the switch and the marks alike.
    criticalPath_ = criticalPath == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
    SettingsStore::WriteSetting(L"CriticalPath", static_cast<DWORD>(static_cast<LONG>(criticalPath_)));
    try {
        if (criticalPath_ == VARIANT_TRUE)
            ComputeCriticalPath(rootTasks_);
        else
            ForEachTaskById([](RuxTask* task) { task->CriticalPath().mark = VARIANT_FALSE; });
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
        ComputeCriticalPath(rootTasks_);
}

// Marks the path through the list, and within each summary task on it the path
// through its subtasks before the path goes on; the chains still being marked
// are kept in a list rather than a call per level.
void RuxTaskTree::ComputeCriticalPath(RuxTasks& list)
{
    struct Step {
        RuxTask* task;
        bool marked;
    };
    std::vector<Step> chains{{CriticalPathEnd(list), false}};
    while (!chains.empty()) {
        Step& step = chains.back();
        if (step.task == nullptr) {
            chains.pop_back();
        } else if (step.marked) {
            step = {step.task->CriticalPath().next, false};
        } else {
            step.marked = true;
            step.task->CriticalPath().mark = VARIANT_TRUE;
            if (step.task->Subtasks().Count() > 0) {
                RuxTask* inner = CriticalPathEnd(step.task->Subtasks());
                chains.push_back({inner, false});
            }
        }
    }
}

RuxTask* RuxTaskTree::CriticalPathEnd(RuxTasks& list)
{
    LatestEnds candidates;
    candidates.Collect(list, &list == &rootTasks_);
    RuxTask* best = nullptr;
    double bestValue = -1.0;
    for (RuxTask* candidate : candidates.Tasks()) {
        double value = LongestPath(*candidate);
        if (value > bestValue) {
            bestValue = value;
            best = candidate;
        }
    }
    return best;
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
