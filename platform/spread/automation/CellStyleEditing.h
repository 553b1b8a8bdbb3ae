#pragma once
// Reading and changing one style setting over the addressed cells of the
// working sheet: a cell, a block, whole rows or columns, or the whole sheet.

#include "platform/spread/control/SpreadState.h"
#include "platform/spread/workbook/Workbook.h"

namespace rux::spread {

// The style the addressed cell shows; whole rows, columns or the sheet answer their own style.
const CellStyle& AddressedStyle(Workbook& workbook, int sheet, const SpreadState& state);
// False when the value does not fit the setting; nothing changes then.
bool ApplyStyleSetting(Workbook& workbook, int sheet, const SpreadState& state, StyleField field,
                       const StyleValue& value);

} // namespace rux::spread
