#pragma once
// Window timers run on the event loop's clock, unless a test takes them over:
// then they fire only when the test moves a clock of its own on, so that no
// test waits for real time to pass.

#include "platform/base/WinTypes.h"

namespace rux::win {

// Switches every timer, those running and those set later, to the manual clock or back.
void SetManualTimerClock(bool manual);
// Moves the manual clock on, firing each timer that falls due on the way, in time order.
void AdvanceManualTimerClock(UINT milliseconds);

} // namespace rux::win
