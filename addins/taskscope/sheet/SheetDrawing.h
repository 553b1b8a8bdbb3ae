#pragma once
// Owner-drawn cells of the project view: ink names in the "Task Name" column and
// the glyphs of the tree columns.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

HRESULT DrawSheetItem(SheetContext& context, LONG col, LONG row, HDC dc, LONG left, LONG top, LONG right, LONG bottom);

} // namespace rux::taskscope
