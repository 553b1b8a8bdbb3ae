/*
 * Keeps three structures in step: the entries in row order, a map from task pointer to index, and
 * a count of entries for each depth. Insert and Remove update all three and then renumber from the
 * changed place to the end. Indexes start at 0 and are not checked, so callers must pass valid
 * ones.
 */
#include "addins/taskscope/tree/RowList.h"

namespace rux::taskscope {

void RowList::Clear()
{
    entries_.clear();
    index_.clear();
    depthCounts_.clear();
}

LONG RowList::Find(ITask* task) const
{
    const auto found = index_.find(task);
    return found == index_.end() ? -1 : found->second;
}

void RowList::Append(ITask* task, LONG depth)
{
    Insert(Count(), task, depth);
}

void RowList::Insert(LONG index, ITask* task, LONG depth)
{
    const auto at = static_cast<std::size_t>(index);
    Entry entry;
    entry.task = task;
    entry.depth = depth;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    CountDepth(depth, 1);
    Renumber(at);
}

void RowList::Remove(LONG index)
{
    const auto at = static_cast<std::size_t>(index);
    // The map entry goes first, while the list entry still supplies the task pointer.
    index_.erase(entries_[at].task.p);
    CountDepth(entries_[at].depth, -1);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(at);
}

LONG RowList::MaxDepth() const
{
    // Counts of 2, 3, 0 give 1: emptied depths stay in the vector and are skipped.
    for (std::size_t depth = depthCounts_.size(); depth > 0; --depth)
        if (depthCounts_[depth - 1] > 0)
            return static_cast<LONG>(depth - 1);
    return 0;
}

void RowList::Renumber(std::size_t from)
{
    for (std::size_t at = from; at < entries_.size(); ++at)
        index_[entries_[at].task.p] = static_cast<LONG>(at);
}

void RowList::CountDepth(LONG depth, int step)
{
    const auto at = static_cast<std::size_t>(depth < 0 ? 0 : depth);
    if (depthCounts_.size() <= at)
        depthCounts_.resize(at + 1, 0);
    depthCounts_[at] += step;
}

} // namespace rux::taskscope
