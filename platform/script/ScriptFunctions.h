#pragma once
// The functions an expression may call: Day, Month, Year, Weekday, Date,
// DateDiff, CStr, CDbl, Int, Abs and Round. Names compare without regard to case.

#include "platform/script/ScriptValue.h"

#include <string_view>
#include <vector>

namespace rux::script {

bool IsScriptFunction(std::wstring_view name);
// Raises ScriptError: WrongArgumentCount, TypeMismatch, InvalidArgument, Overflow.
// now is the current OLE date and time (for Date).
ScriptValue CallScriptFunction(std::wstring_view name, const std::vector<ScriptValue>& arguments, double now);

// Whole intervals between two dates, as DateDiff counts them: "yyyy", "q", "m",
// "y" and "d" (days), "w" (weeks), "ww" (weeks by their first day), "h", "n", "s".
double DateDifference(std::wstring_view interval, double first, double second, int firstDayOfWeek);

} // namespace rux::script
