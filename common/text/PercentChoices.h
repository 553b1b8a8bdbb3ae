#pragma once
// The nine steps of the percent-complete box: a task's percent shows as the
// step at or below it (60 and 64 show as 50 %, 65 as 65 %), and a chosen step
// writes its own value.

#include "platform/base/WinTypes.h"

namespace rux::common {

inline constexpr int kPercentChoiceCount = 9;

// The step shown for a percent, 0 to 8.
int PercentValueToChoice(LONG percent);
// The percent a step writes; 0 for a step outside the nine.
LONG PercentChoiceToValue(int choice);
// "0%", "10%" ... "100%": the same in every language.
const wchar_t* PercentChoiceText(int choice);

} // namespace rux::common
