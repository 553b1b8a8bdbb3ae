#pragma once
// A duration typed into a Duration cell: a number, then optionally a unit
// letter matched against the translated unit names ("3d", "3 Days", "2w").

#include "addins/taskscope/sheet/SheetContext.h"

#include <string>

namespace rux::taskscope {

struct DurationInput {
    double days = 0;
    RuxDurationUnit unit = duDay;
};

// The default unit is hours when durations show as hours, else the tree's
// default. A text that is no number with at most one unit word after it, a
// negative or an endless number gives 0 days in the default unit; a word that
// starts with no unit name's letter keeps the default unit.
DurationInput ParseDurationText(SheetContext& context, const std::wstring& text);

} // namespace rux::taskscope
