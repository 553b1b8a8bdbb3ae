#pragma once
// The message the main program sends to the pane under the cursor while a
// template item is dragged over the chart; each pane answers in its own way.

#include "platform/base/WinTypes.h"

namespace rux::control {

inline constexpr UINT WM_PANE_TRACK = 0x1111;

} // namespace rux::control
