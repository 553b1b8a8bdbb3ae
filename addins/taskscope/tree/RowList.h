#pragma once
// The tasks shown in the project view, one per sheet row: entry i is the task of
// sheet row i + 1. Each entry keeps the task's depth in the tree, and an index from
// task to entry answers where a task stands without walking the list.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <unordered_map>
#include <vector>

namespace rux::taskscope {

class RowList {
public:
    void Clear();
    LONG Count() const { return static_cast<LONG>(entries_.size()); }
    ITask* Task(LONG index) const { return entries_[static_cast<std::size_t>(index)].task; }
    LONG Depth(LONG index) const { return entries_[static_cast<std::size_t>(index)].depth; }
    // The task's index, compared as the same object; -1 when it has no row.
    LONG Find(ITask* task) const;
    void Append(ITask* task, LONG depth);
    void Insert(LONG index, ITask* task, LONG depth);
    void Remove(LONG index);
    // The largest depth of the list; 0 when it is empty.
    LONG MaxDepth() const;

private:
    struct Entry {
        CComPtr<ITask> task;
        LONG depth = 0;
    };
    void Renumber(std::size_t from);
    void CountDepth(LONG depth, int step);

    std::vector<Entry> entries_;
    std::unordered_map<ITask*, LONG> index_;
    std::vector<LONG> depthCounts_;
};

} // namespace rux::taskscope
