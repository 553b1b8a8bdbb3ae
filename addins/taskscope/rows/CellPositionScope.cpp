/*
 * Saves a grid's operation cell on construction and restores it on destruction; with a null sheet
 * both do nothing.
 */
#include "addins/taskscope/rows/CellPositionScope.h"

namespace rux::taskscope {

CellPositionScope::CellPositionScope(IGrid* sheet) : sheet_(sheet)
{
    if (sheet_) {
        sheet_->get_Row(&row_);
        sheet_->get_Col(&col_);
    }
}

CellPositionScope::~CellPositionScope()
{
    if (sheet_) {
        sheet_->put_Col(col_);
        sheet_->put_Row(row_);
    }
}

} // namespace rux::taskscope
