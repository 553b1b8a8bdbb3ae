#pragma once
// The project view around an export of its sheet: before it, every row is
// shown, the percent and priority pictures become plain numbers and the
// start and end dates, texts while the view shows them, become date values,
// so that the file holds numbers, dates and every task; after it, the
// pictures, the date texts and the rows hidden under collapsed tasks come
// back. Columns not shown as pictures are not touched.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// before: TRUE ahead of the export, FALSE after it. The first failing sheet or task call is returned.
HRESULT PrepareExport(SheetContext& context, VARIANT_BOOL before);

} // namespace rux::taskscope
