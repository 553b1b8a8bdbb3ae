/*
 * Suspends a sheet's drawing for an object's lifetime; redraw_ records whether there is anything
 * to restore.
 */
#include "addins/taskscope/rows/RedrawOffScope.h"

namespace rux::taskscope {

namespace {

constexpr LONG kHighlightOff = 0;
constexpr LONG kHighlightNormal = 1;

} // namespace

RedrawOffScope::RedrawOffScope(IGrid* sheet) : sheet_(sheet)
{
    // A null sheet ends up as drawing off, so testing redraw_ alone also guards the later uses of
    // sheet_.
    if (!sheet_ || FAILED(sheet_->get_ReDraw(&redraw_)))
        redraw_ = VARIANT_FALSE;
    if (redraw_ && SUCCEEDED(sheet_->put_ReDraw(VARIANT_FALSE)))
        sheet_->put_ActiveCellHighlightStyle(kHighlightOff);
}

RedrawOffScope::~RedrawOffScope()
{
    if (redraw_ && SUCCEEDED(sheet_->put_ReDraw(VARIANT_TRUE)))
        sheet_->put_ActiveCellHighlightStyle(kHighlightNormal);
}

} // namespace rux::taskscope
