#pragma once
// Shapes and colours of bars on screen: the bar rectangle of each kind, the
// progress strip and the colour a task bar is filled with.

#include "chart/control/ganttpane/bars/ChartSizes.h"
#include "chart/control/ganttpane/bars/TaskBarRecord.h"

namespace rux::control {

namespace BarGeometry {

// The bar shape used by links, hit tests and the drag frame, in the sizes of
// the screen or, when given, of a printed page.
RECT BarRect(const TaskBarRecord& record, const ChartSizes& sizes = {});
// The right end of the progress strip, which starts at left + 1.
LONG ProgressRight(const RECT& bar, LONG percent);
// The fill colour: the record colour, the default one for the "default" marker,
// the default one for every bar while the critical path is shown, red for a
// task marked critical whatever the setting.
COLORREF TaskFillColor(const TaskBarRecord& record, bool criticalPathShown);
LONG ColorLuminance(COLORREF color);
// Black on light bars, silver on dark ones.
COLORREF ProgressColor(COLORREF fill);
// The text beside a bar: "[40%] label", the label alone at 0 %, the start date
// for milestones (formatted by the caller).
std::wstring BarText(const TaskBarRecord& record);

} // namespace BarGeometry

} // namespace rux::control
