#include "addins/taskscope/rows/RowList.h"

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
    return task == nullptr ? -1 : RowOfId(IdOf(task));
}

LONG RowList::RowOfId(LONG taskId) const
{
    if (indexStale_)
        RebuildIndex();
    const auto found = index_.find(taskId);
    return found == index_.end() ? -1 : found->second;
}

LONG RowList::DepthAt(LONG row) const
{
    if (row < 1 || row > Count())
        return -1;
    return depths_[static_cast<size_t>(row - 1)];
}

LONG RowList::MaxDepth() const
{
    for (size_t depth = depthCounts_.size(); depth > 0; --depth)
        if (depthCounts_[depth - 1] > 0)
            return static_cast<LONG>(depth - 1);
    return 0;
}

void RowList::CountDepth(LONG depth, int step)
{
    const auto at = static_cast<size_t>(depth < 0 ? 0 : depth);
    if (depthCounts_.size() <= at)
        depthCounts_.resize(at + 1, 0);
    depthCounts_[at] += step;
}

void RowList::Insert(LONG row, ITask* task, LONG depth)
{
    if (row < 1 || row > Count() + 1 || task == nullptr)
        return;
    const auto at = static_cast<std::ptrdiff_t>(row - 1);
    tasks_.insert(tasks_.begin() + at, CComPtr<ITask>(task));
    ids_.insert(ids_.begin() + at, IdOf(task));
    depths_.insert(depths_.begin() + at, depth);
    CountDepth(depth, 1);
    if (row == Count() && !indexStale_)
        index_[ids_.back()] = row; // appended: no other row moved
    else
        indexStale_ = true;
}

void RowList::Append(ITask* task, LONG depth)
{
    Insert(Count() + 1, task, depth);
}

void RowList::Erase(LONG row)
{
    if (row < 1 || row > Count())
        return;
    const auto at = static_cast<std::ptrdiff_t>(row - 1);
    tasks_.erase(tasks_.begin() + at);
    ids_.erase(ids_.begin() + at);
    CountDepth(depths_[static_cast<size_t>(at)], -1);
    depths_.erase(depths_.begin() + at);
    indexStale_ = true;
}

void RowList::Clear()
{
    tasks_.clear();
    ids_.clear();
    depths_.clear();
    depthCounts_.clear();
    index_.clear();
    indexStale_ = false;
}

void RowList::RebuildIndex() const
{
    index_.clear();
    index_.reserve(ids_.size());
    for (size_t i = 0; i < ids_.size(); ++i)
        index_.emplace(ids_[i], static_cast<LONG>(i + 1));
    indexStale_ = false;
}

LONG UsedRowCount(const RowList& rows)
{
    return rows.Count() + 1;
}

} // namespace rux::taskscope
