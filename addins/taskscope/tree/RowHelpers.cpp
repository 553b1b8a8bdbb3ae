/*
 * Reads and restores sheet state that is reached through one shared operation cell. RowIsHidden
 * moves that cell and leaves it there, so FindPrevVisibleRow wraps its loop in a
 * CellPositionScope, and other callers must keep the position themselves. The redraw scope
 * remembers what it found and acts on that at both ends.
 */
#include "addins/taskscope/tree/RowHelpers.h"

namespace rux::taskscope {

CellPositionScope::CellPositionScope(IGrid* sheet) : sheet_(sheet)
{
    sheet_->get_Row(&row_);
    sheet_->get_Col(&col_);
}

CellPositionScope::~CellPositionScope()
{
    sheet_->put_Col(col_);
    sheet_->put_Row(row_);
}

RedrawOffScope::RedrawOffScope(IGrid* sheet) : sheet_(sheet)
{
    sheet_->get_ReDraw(&redraw_);
    if (redraw_ != VARIANT_FALSE && SUCCEEDED(sheet_->put_ReDraw(VARIANT_FALSE)))
        sheet_->put_ActiveCellHighlightStyle(0);
}

RedrawOffScope::~RedrawOffScope()
{
    // A nested scope recorded redraw as off, so it skips this and leaves the restoring to the
    // outermost one.
    if (redraw_ != VARIANT_FALSE && SUCCEEDED(sheet_->put_ReDraw(VARIANT_TRUE)))
        sheet_->put_ActiveCellHighlightStyle(1);
}

LONG TaskDepth(ITask* task)
{
    LONG depth = -1;
    CComPtr<ITask> current = task;
    while (current) {
        ++depth;
        CComPtr<ITask> parent;
        if (FAILED(current->get_ParentTask(&parent)))
            break;
        current = parent;
    }
    return depth;
}

bool RowIsHidden(IGrid* sheet, LONG row)
{
    VARIANT_BOOL hidden = VARIANT_FALSE;
    sheet->put_Row(row);
    sheet->get_RowHidden(&hidden);
    return hidden == VARIANT_TRUE;
}

LONG FindPrevVisibleRow(IGrid* sheet, LONG row)
{
    CellPositionScope keep(sheet);
    for (LONG above = row - 1; above >= 1; --above)
        if (!RowIsHidden(sheet, above))
            return above;
    return -1;
}

} // namespace rux::taskscope
