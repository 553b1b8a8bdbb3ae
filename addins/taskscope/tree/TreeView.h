#pragma once
// What the tree operations of the project view work on: its sheet, the task tree
// and the rows.

#include "addins/taskscope/tree/RowList.h"

namespace rux::taskscope {

struct TreeView {
    IGrid* sheet = nullptr;
    ITaskTree* tree = nullptr;
    RowList& rows;
};

// The header column of tree level 0; level L stands in column kTreeLevelColumn + L.
inline constexpr LONG kTreeLevelColumn = -999;
// The row-number header column.
inline constexpr LONG kRowNumberColumn = -1000;

} // namespace rux::taskscope
