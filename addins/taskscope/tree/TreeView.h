#pragma once
// What the tree operations of the project view work on: its sheet, the task tree
// and the rows.

#include "addins/taskscope/rows/RowList.h"

namespace rux::taskscope {

struct TreeView {
    IGrid* sheet = nullptr;
    ITaskTree* tree = nullptr;
    RowList& rows;
};

// The index of the task's row in the row list (its sheet row minus 1), -1 when it has no row.
inline LONG IndexOf(const RowList& rows, ITask* task)
{
    const LONG row = rows.RowOf(task);
    return row < 0 ? -1 : row - 1;
}

inline bool RowIsHidden(IGrid* sheet, LONG row)
{
    VARIANT_BOOL hidden = VARIANT_FALSE;
    sheet->put_Row(row);
    sheet->get_RowHidden(&hidden);
    return hidden == VARIANT_TRUE;
}

// The header column of tree level 0; level L stands in column kTreeLevelColumn + L.
inline constexpr LONG kTreeLevelColumn = -999;
// The row-number header column.
inline constexpr LONG kRowNumberColumn = -1000;

} // namespace rux::taskscope
