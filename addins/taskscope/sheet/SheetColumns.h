#pragma once
// The project view's sixteen columns: identifiers, cell types, captions, widths
// and the sheet options, set up when a sheet is bound.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Lays the bound sheet out: columns, saved layout, captions, widths, options, fonts.
void SetUpTaskscopeSheet(SheetContext& context);
// Writes the field captions into row 0 and records the caption map.
void WriteCaptionCells(SheetContext& context);
// Reads the two row fonts and puts the currency symbol on the "Cost" column.
void ReadTaskFonts(SheetContext& context);
LONG ColumnOf(IGrid* sheet, const wchar_t* id);

} // namespace rux::taskscope
