#pragma once
// The keyboard commands of a user sheet: Control+B, I and U toggle bold,
// italic and underline of the selected block from its first cell; Delete
// outside edit mode clears the block's values and formats and, in any mode,
// takes the active cell off the formula list; Enter writes the cell's text
// back and keeps the same cell in edit mode.

#include "addins/sheets/formulas/FormulaCellList.h"

namespace rux::sheets {

inline constexpr SHORT kControlShift = 2;
inline constexpr SHORT kDeleteKey = 46;
inline constexpr SHORT kEnterKey = 13;

// Runs the command of the key on the sheet; other keys do nothing.
void RunSheetKey(IGrid* sheet, SHORT key, SHORT shift, rux::formulas::FormulaCellList& formulas);

} // namespace rux::sheets
