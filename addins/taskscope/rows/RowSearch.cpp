/*
 * Measures a task's depth by climbing its parents, and finds the nearest shown row by stepping
 * through the sheet. The row searches move the sheet's operation row as they go, so each holds a
 * CellPositionScope.
 */
#include "addins/taskscope/rows/RowSearch.h"

#include "addins/taskscope/rows/CellPositionScope.h"

namespace rux::taskscope {

namespace {

// Only the automation value true counts as hidden.
bool IsShown(IGrid* sheet, LONG row)
{
    VARIANT_BOOL hidden = VARIANT_FALSE;
    // RowHidden takes no row number and answers for the operation row, which must be set first.
    sheet->put_Row(row);
    sheet->get_RowHidden(&hidden);
    return hidden != VARIANT_TRUE;
}

} // namespace

LONG TaskDepth(ITask* task)
{
    // Starting at -1 makes the task itself count as 0; a null task returns -1.
    LONG depth = -1;
    CComPtr<ITask> current(task);
    while (current) {
        ++depth;
        CComPtr<ITask> parent;
        if (current->get_ParentTask(&parent) != S_OK)
            break;
        current = parent;
    }
    return depth;
}

LONG FindPrevVisibleRow(IGrid* sheet, LONG row)
{
    if (sheet == nullptr)
        return -1;
    CellPositionScope keep(sheet);
    for (LONG n = row - 1; n >= 1; --n)
        if (IsShown(sheet, n))
            return n;
    return -1;
}

LONG FindNextVisibleRow(IGrid* sheet, LONG row)
{
    if (sheet == nullptr)
        return -1;
    CellPositionScope keep(sheet);
    LONG maxRows = 0;
    if (FAILED(sheet->get_MaxRows(&maxRows)) || row < 1 || row >= maxRows)
        return -1;
    for (LONG n = row + 1; n <= maxRows; ++n)
        if (IsShown(sheet, n))
            return n;
    return -1;
}

} // namespace rux::taskscope
