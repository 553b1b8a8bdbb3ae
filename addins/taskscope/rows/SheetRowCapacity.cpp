/*
 * Tracks the sheet's row count in held_, which changes only when the sheet accepts a new one.
 */
#include "addins/taskscope/rows/SheetRowCapacity.h"

#include <algorithm>

namespace rux::taskscope {

SheetRowCapacity::SheetRowCapacity(IGrid* sheet) : sheet_(sheet)
{
    if (sheet_ == nullptr || FAILED(sheet_->get_MaxRows(&held_)))
        held_ = 0;
    first_ = held_;
}

void SheetRowCapacity::Ensure(LONG rows)
{
    if (sheet_ == nullptr || rows < held_)
        return;
    // Strictly more rows than tasks leaves space for the blank one: holding 500, a call for 500
    // asks for max(501, 750) = 750.
    const LONG wanted = std::max(rows + 1, held_ + held_ / 2);
    if (SUCCEEDED(sheet_->put_MaxRows(wanted)))
        held_ = wanted;
}

void SheetRowCapacity::Fit(LONG rows)
{
    const LONG wanted = std::max(rows + 1, first_);
    if (sheet_ != nullptr && wanted != held_ && SUCCEEDED(sheet_->put_MaxRows(wanted)))
        held_ = wanted;
}

} // namespace rux::taskscope
