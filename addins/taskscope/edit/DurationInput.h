#pragma once
// A duration typed into a Duration cell: a number, then optionally a unit
// letter matched against the translated unit names ("3d", "3 Days", "2w").

#include "addins/taskscope/sheet/SheetContext.h"

#include <optional>
#include <string>

namespace rux::taskscope {

struct DurationInput {
    double days = 0;
    RuxDurationUnit unit = duDay;
};

// The default unit is hours when durations show as hours, else the tree's
// default; a word that starts with no unit name's letter keeps the default
// unit. None for a text that is no number with at most one unit word after it
// (an empty text too), and for a negative or an endless number: the duration
// stays as it was. Only a text that reads as 0 makes a milestone.
std::optional<DurationInput> ParseDurationText(SheetContext& context, const std::wstring& text);

} // namespace rux::taskscope
