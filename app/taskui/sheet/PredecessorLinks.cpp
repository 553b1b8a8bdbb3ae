/*
 * Reads the links of one task into maps and writes an edited map back through the task tree.
 * Candidates are found by listing the whole tree and then taking out what a walk over successor
 * links reaches from the task. After a failed HRESULT a reader's map may be filled only in part
 * and must not be used; applying edits reports nothing and carries on past single failures.
 */
#include "app/taskui/sheet/PredecessorLinks.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rux::taskui {

namespace {

// The walk over links from a task, as the model's path search goes: a task
// stands for the leaf tasks at or below it, and a leaf follows the successor
// links of itself and of each of its ancestors. Every task is expanded once.
class FollowerWalk {
public:
    // Takes leaves from the back of the queue until none is left. A leaf may add more, but
    // expanded_ lets a task in once, so the walk ends even if the links form a loop. With A linked
    // to B and B to C, starting at A it excludes all three.
    HRESULT Run(ITask* start)
    {
        HRESULT hr = QueueLeaves(start);
        while (SUCCEEDED(hr) && !queue_.empty()) {
            CComPtr<ITask> leaf = queue_.back();
            queue_.pop_back();
            hr = FollowHolders(leaf);
        }
        return hr;
    }

    // The leaves reached, the start's own included, and every ancestor of them.
    const std::unordered_set<LONG>& Excluded() const { return excluded_; }

private:
    HRESULT Id(ITask* task, LONG* id) { return task->get_ID(id); }

    // Appends the leaves at or below the task that were not reached yet.
    HRESULT QueueLeaves(ITask* task)
    {
        LONG id = 0;
        HRESULT hr = Id(task, &id);
        if (FAILED(hr) || !expanded_.insert(id).second)
            return hr;
        CComPtr<ITasks> subtasks;
        LONG count = 0;
        hr = task->get_Subtasks(&subtasks);
        if (SUCCEEDED(hr) && subtasks)
            hr = subtasks->get_Count(&count);
        if (FAILED(hr))
            return hr;
        // Only leaves are queued. A summary task gets excluded through the climb from its leaves,
        // and its own links are followed when FollowHolders climbs from them.
        if (count == 0) {
            queue_.push_back(task);
            return MarkWithAncestors(task, id);
        }
        for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
            CComPtr<ITask> subtask;
            hr = subtasks->Item(index, &subtask);
            if (SUCCEEDED(hr) && subtask)
                hr = QueueLeaves(subtask);
        }
        return hr;
    }

    // A reached leaf and its ancestors can no longer be offered; the climb stops at a marked ancestor.
    HRESULT MarkWithAncestors(ITask* leaf, LONG id)
    {
        excluded_.insert(id);
        CComPtr<ITask> ancestor;
        HRESULT hr = leaf->get_ParentTask(&ancestor);
        while (SUCCEEDED(hr) && ancestor) {
            LONG ancestorId = 0;
            // Stopping early loses nothing: whichever climb marked this ancestor went on upwards
            // from it, so the tasks above it are marked too.
            if (hr = Id(ancestor, &ancestorId); FAILED(hr) || !excluded_.insert(ancestorId).second)
                return hr;
            CComPtr<ITask> parent;
            hr = ancestor->get_ParentTask(&parent);
            ancestor = parent;
        }
        return hr;
    }

    // Links on a summary task bind the tasks under it, so the climb covers the ancestors as well.
    // Two leaves of one summary share it: the second climb ends there, since its links and those
    // above were followed the first time.
    HRESULT FollowHolders(ITask* leaf)
    {
        CComPtr<ITask> holder(leaf);
        HRESULT hr = S_OK;
        while (SUCCEEDED(hr) && holder) {
            LONG id = 0;
            if (hr = Id(holder, &id); FAILED(hr) || !followed_.insert(id).second)
                return hr;
            hr = FollowSuccessors(holder);
            CComPtr<ITask> parent;
            if (SUCCEEDED(hr))
                hr = holder->get_ParentTask(&parent);
            holder = parent;
        }
        return hr;
    }

    HRESULT FollowSuccessors(ITask* holder)
    {
        CComPtr<ITaskDependencies> links;
        LONG count = 0;
        HRESULT hr = holder->get_Successors(&links);
        if (SUCCEEDED(hr) && links)
            hr = links->get_Count(&count);
        for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
            CComPtr<ITaskDependency> link;
            CComPtr<ITask> dependent;
            hr = links->Item(index, &link);
            if (SUCCEEDED(hr) && link)
                hr = link->get_PairTask(&dependent);
            if (SUCCEEDED(hr) && dependent)
                hr = QueueLeaves(dependent);
        }
        return hr;
    }

    std::vector<CComPtr<ITask>> queue_;
    std::unordered_set<LONG> expanded_; // tasks whose leaves are queued
    std::unordered_set<LONG> followed_; // tasks whose successor links were followed
    std::unordered_set<LONG> excluded_;
};

HRESULT ReadAllTasks(ITask* task, CandidateMap& candidates)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    HRESULT hr = task->get_TaskTree(&tree);
    if (SUCCEEDED(hr) && tree)
        hr = tree->EnumTasks(&tasks);
    if (SUCCEEDED(hr) && tasks)
        hr = tasks->get_Count(&count);
    if (FAILED(hr))
        return hr;
    // The hint only saves search time; the map stays right if the order differs, and a repeated ID
    // keeps its first name.
    auto hint = candidates.end();
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> item;
        if (FAILED(tasks->Item(index, &item)) || !item)
            continue; // a task that cannot be read is not offered
        LONG id = 0;
        CComBSTR name;
        // Unlike an item that cannot be fetched, one whose ID or name fails ends the whole read.
        if (FAILED(hr = item->get_ID(&id)) || FAILED(hr = item->get_Name(&name)))
            return hr;
        // The list comes in ascending ID order, so each insert lands at the end.
        hint = candidates.emplace_hint(hint, id, name.m_str ? name.m_str : L"");
    }
    return S_OK;
}

} // namespace

HRESULT ReadCandidates(ITask* task, CandidateMap& candidates)
{
    if (task == nullptr)
        return E_POINTER;
    candidates.clear();
    HRESULT hr = ReadAllTasks(task, candidates);
    if (FAILED(hr))
        return hr;
    FollowerWalk walk;
    hr = walk.Run(task);
    LONG id = 0;
    if (SUCCEEDED(hr))
        hr = task->get_ID(&id);
    if (FAILED(hr))
        return hr;
    // Erasing an ID the map lacks does nothing, so excluded tasks that were not listed, or the
    // task's own ID coming up twice, need no check.
    candidates.erase(id);
    for (LONG excluded : walk.Excluded())
        candidates.erase(excluded);
    return S_OK;
}

HRESULT ReadPredecessors(ITask* task, DependencyMap& predecessors)
{
    if (task == nullptr)
        return E_POINTER;
    predecessors.clear();
    CComPtr<ITaskDependencies> links;
    LONG count = 0;
    HRESULT hr = task->get_Predecessors(&links);
    if (SUCCEEDED(hr) && links)
        hr = links->get_Count(&count);
    for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
        CComPtr<ITaskDependency> link;
        CComPtr<ITask> source;
        LONG id = 0;
        RuxDependencyType type = dtFinishToStart;
        hr = links->Item(index, &link);
        // An empty item or source counts as a failure here: a skipped link would be missing from
        // the loaded map, and the edits are worked out from that map.
        if (SUCCEEDED(hr) && !link)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = link->get_PairTask(&source);
        if (SUCCEEDED(hr) && !source)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = source->get_ID(&id);
        if (SUCCEEDED(hr))
            hr = link->get_Type(&type);
        if (SUCCEEDED(hr))
            predecessors[id] = type;
    }
    // Other success codes are folded into S_OK.
    return FAILED(hr) ? hr : S_OK;
}

// Loaded IDs are handled before gained ones, so new links are made after the dropped ones were
// unlinked. With 2 and 3 loaded and 3 and 5 edited, 2 is unlinked, 3 is retyped if its type
// differs, and 5 is linked.
void ApplyPredecessorEdits(ITaskTree* tree, LONG taskId, ITaskDependencies* predecessors, const DependencyMap& loaded,
                           const DependencyMap& edited)
{
    if (tree == nullptr)
        return;
    // Without the predecessors collection, type changes are passed over, while unlinking still
    // works through the tree.
    for (const auto& [id, type] : loaded) {
        const auto found = edited.find(id);
        if (found == edited.end()) {
            tree->DependencyUnlink(id, taskId);
        } else if (found->second != type && predecessors != nullptr) {
            CComPtr<ITaskDependency> link;
            if (SUCCEEDED(predecessors->ItemByTaskID(id, &link)) && link)
                link->put_Type(found->second);
        }
    }
    for (const auto& [id, type] : edited)
        if (!loaded.contains(id))
            tree->DependencyLink(id, taskId, type);
}

} // namespace rux::taskui
