#pragma once
// The tasks shown in the project view's rows: the task of sheet row r (from 1)
// is entry r - 1. The sheet has one row more than the list, the empty row at the
// bottom in which a new task is typed. A task's row is found through an index
// by task ID, whose entries from an inserted or removed row down are renumbered. Each row keeps its
// task's depth in the tree, so the deepest level is known without a walk.

#include "addins/taskscope/rows/TaskIdTable.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace rux::taskscope {

class RowList {
public:
    // Number of task rows.
    LONG Count() const { return static_cast<LONG>(tasks_.size()); }
    bool Empty() const { return tasks_.empty(); }

    // The task of sheet row `row`; null for the header row, the empty row and beyond.
    ITask* TaskAt(LONG row) const;
    // The ID of the task of sheet row `row`, as it was when the row was put; 0 outside the list.
    LONG IdAt(LONG row) const { return row < 1 || row > Count() ? 0 : ids_[static_cast<std::size_t>(row - 1)]; }
    // The sheet row of the task (compared by its ID), -1 when it has no row.
    LONG RowOf(ITask* task) const;
    LONG RowOfId(LONG taskId) const;

    // The depth of the task of sheet row `row` (0 for a top-level task); -1 outside the list.
    LONG DepthAt(LONG row) const { return row < 1 || row > Count() ? -1 : depths_[static_cast<std::size_t>(row - 1)]; }
    // The largest depth in the list; 0 when it is empty.
    LONG MaxDepth() const;

    // Puts the task, at that depth, into sheet row `row` (1 to Count() + 1); later rows move down.
    void Insert(LONG row, ITask* task, LONG depth = 0);
    // Puts the tasks, each with its depth, into the rows from `row` on; later rows move down.
    void Insert(LONG row, const std::vector<std::pair<CComPtr<ITask>, LONG>>& tasks);
    void Append(ITask* task, LONG depth = 0);
    // Removes count sheet rows from `row` on; later rows move up. Rows outside the list are ignored.
    void Erase(LONG row, LONG count = 1);
    void Clear();

private:
    void Reindex(std::ptrdiff_t from);
    void CountDepth(LONG depth, int step);

    std::vector<CComPtr<ITask>> tasks_;
    std::vector<LONG> ids_;
    std::vector<LONG> depths_;
    std::vector<LONG> depthCounts_; // rows per depth
    TaskIdTable<LONG> index_;
};

// Rows in use: the task rows and the empty row below them.
LONG UsedRowCount(const RowList& rows);

} // namespace rux::taskscope
