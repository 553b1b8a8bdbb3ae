#pragma once
// Where the cursor goes after Enter on a built-in sheet, kept per user as
// "SheetMove" followed by the sheet's list position (0 resources, 1 field
// names): 1 moves right, anything else (2 when absent) moves down.

#include "platform/base/WinTypes.h"

namespace rux::sheets {

namespace SheetMoveSetting {

DWORD Read(int position);
void Write(int position, DWORD value);

} // namespace SheetMoveSetting

} // namespace rux::sheets
