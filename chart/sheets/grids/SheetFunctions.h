#pragma once
// The functions the sheets' formulas may call beyond the spreadsheet's own:
// DATEDIFF, PROJECTCOST and PROJECTDURATION answered from the project, and
// RESOURCECOST, which only the owner of a user sheet answers.

#include "chart/sheets/grids/SpreadCalls.h"

namespace rux::model {
class RuxTaskTree;
}

struct ICalendar;

namespace rux::sheets {

namespace SheetFunctions {

// Registers the four functions with the spreadsheet.
void Register(const SpreadCalls& calls);
// Sets the result of a call of one of the project's functions (any letter case);
// other names are left to the sheet's owner.
void Answer(const std::wstring& name, const SpreadCalls& calls, rux::model::RuxTaskTree* tree, ICalendar* calendar);

} // namespace SheetFunctions

} // namespace rux::sheets
