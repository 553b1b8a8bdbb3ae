/*
 * Keeps the shown tasks in parallel vectors of task, ID and depth, beside an index from ID to row
 * and a tally of rows per depth. Insert, Append and Erase update these together, since the
 * look-ups in both directions and MaxDepth rely on their agreeing. A row's ID is read once, when
 * the row enters, and the stored one is used from then on.
 */
#include "addins/taskscope/rows/RowList.h"

#include <algorithm>

namespace rux::taskscope {

namespace {

LONG IdOf(ITask* task)
{
    LONG id = 0;
    if (task == nullptr || FAILED(task->get_ID(&id)))
        return 0;
    return id;
}

} // namespace

ITask* RowList::TaskAt(LONG row) const
{
    if (row < 1 || row > Count())
        return nullptr;
    return tasks_[static_cast<size_t>(row - 1)];
}

LONG RowList::RowOf(ITask* task) const
{
    // The task's ID is read anew here and matched against the IDs stored when the rows were put.
    return task == nullptr ? -1 : RowOfId(IdOf(task));
}

LONG RowList::RowOfId(LONG taskId) const
{
    const LONG* found = index_.Find(taskId);
    return found == nullptr ? -1 : *found;
}

LONG RowList::MaxDepth() const
{
    // Erase lowers tallies without shortening the vector, so zeros may trail: tallies 3, 2, 0 give
    // a deepest level of 1.
    for (size_t depth = depthCounts_.size(); depth > 0; --depth)
        if (depthCounts_[depth - 1] > 0)
            return static_cast<LONG>(depth - 1);
    return 0;
}

void RowList::CountDepth(LONG depth, int step)
{
    // A negative depth is tallied as 0, both when added and when removed, so the tally stays
    // balanced.
    const auto at = static_cast<size_t>(depth < 0 ? 0 : depth);
    if (depthCounts_.size() <= at)
        depthCounts_.resize(at + 1, 0);
    depthCounts_[at] += step;
}

void RowList::Insert(LONG row, ITask* task, LONG depth)
{
    if (task != nullptr)
        Insert(row, {{CComPtr<ITask>(task), depth}});
}

void RowList::Insert(LONG row, const std::vector<std::pair<CComPtr<ITask>, LONG>>& tasks)
{
    // Count() + 1 is allowed and puts the tasks after the last row.
    if (row < 1 || row > Count() + 1 || tasks.empty())
        return;
    const auto at = static_cast<std::ptrdiff_t>(row - 1);
    std::vector<CComPtr<ITask>> added;
    std::vector<LONG> ids, depths;
    for (const auto& [task, depth] : tasks) {
        // Null tasks are skipped, so fewer rows may be added than were passed.
        if (task == nullptr)
            continue;
        added.push_back(task);
        ids.push_back(IdOf(task));
        depths.push_back(depth);
        CountDepth(depth, 1);
    }
    tasks_.insert(tasks_.begin() + at, added.begin(), added.end());
    ids_.insert(ids_.begin() + at, ids.begin(), ids.end());
    depths_.insert(depths_.begin() + at, depths.begin(), depths.end());
    Reindex(at); // the new rows and the rows below them, which moved down
}

void RowList::Append(ITask* task, LONG depth)
{
    // A fill appends every row: straight onto the lists, with no batch to gather first.
    if (task == nullptr)
        return;
    const LONG id = IdOf(task);
    tasks_.emplace_back(task);
    ids_.push_back(id);
    depths_.push_back(depth);
    CountDepth(depth, 1);
    // The task is already in the list, so Count() is its row number and no other row needs
    // renumbering.
    index_[id] = Count();
}

void RowList::Erase(LONG row, LONG count)
{
    if (row < 1 || row > Count() || count < 1)
        return;
    const auto at = static_cast<std::ptrdiff_t>(row - 1);
    // The end is held to the list: with 10 rows, erasing 5 from row 8 gives at 7 and end 10, so
    // three rows go.
    const auto end = at + std::min<std::ptrdiff_t>(count, Count() - row + 1);
    // The index and the tally are corrected first, as the IDs and depths they need are still in
    // the vectors.
    for (auto i = at; i < end; ++i) {
        index_.Erase(ids_[static_cast<size_t>(i)]);
        CountDepth(depths_[static_cast<size_t>(i)], -1);
    }
    tasks_.erase(tasks_.begin() + at, tasks_.begin() + end);
    ids_.erase(ids_.begin() + at, ids_.begin() + end);
    depths_.erase(depths_.begin() + at, depths_.begin() + end);
    Reindex(at); // the rows below moved up
}

void RowList::Clear()
{
    tasks_.clear();
    ids_.clear();
    depths_.clear();
    depthCounts_.clear();
    index_.Clear();
}

void RowList::Reindex(std::ptrdiff_t from)
{
    // Only the rows from the changed one down have a new number: the index entries above stay.
    for (auto i = static_cast<size_t>(from); i < ids_.size(); ++i)
        index_[ids_[i]] = static_cast<LONG>(i + 1);
}

LONG UsedRowCount(const RowList& rows)
{
    return rows.Count() + 1;
}

} // namespace rux::taskscope
