#pragma once
// Input from list: the active cell becomes an editable list cell offering the
// values that suit its column. Leaving edit mode writes the text back as any
// typed text; in the "Resources" column the chosen name is added to the names
// the cell held.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// The operation cell is kept.
HRESULT InputFromList(SheetContext& context);
// The document's resources and the column's field choices, sorted, less the
// resources the task of the row already has.
HRESULT InputResourceFromList(SheetContext& context, LONG col, LONG row);

} // namespace rux::taskscope
