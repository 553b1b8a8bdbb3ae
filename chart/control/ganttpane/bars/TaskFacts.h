#pragma once
// What the chart reads from a task beyond its dates: the colour it inherits,
// the resource label and the critical-path mark.

#include "chart/control/ganttpane/bars/TaskBarRecord.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::control {

namespace TaskFacts {

// The tree's default appearance colour, (192, 224, 255) when unreadable.
COLORREF DefaultTaskColor(ITaskTree* tree);
// The task's colour, else its nearest coloured ancestor's, else the marker.
COLORREF EffectiveTaskColor(ITask* task);
// Resource names joined by ",", with " %0.2f" of the cost in cost view.
std::wstring BarLabelText(ITask* task, bool costView);
bool IsCritical(ITask* task);

} // namespace TaskFacts

} // namespace rux::control
