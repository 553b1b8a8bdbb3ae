#pragma once
// What the chart reads from a task beyond its dates: the colour it inherits,
// the resource label and the critical-path mark.

#include "chart/control/ganttpane/bars/TaskBarRecord.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <unordered_map>

namespace rux::control {

namespace TaskFacts {

// The tree's default appearance colour, (192, 224, 255) when unreadable.
COLORREF DefaultTaskColor(ITaskTree* tree);
// Effective colours already worked out, by task, while the tasks stay as they are.
using KnownColors = std::unordered_map<ITask*, COLORREF>;
// The task's colour, else its nearest coloured ancestor's, else the marker.
// The walk up stops at a task of known; every task it passes is added, so
// the rows of one layout cost a step each however deep the tree nests.
COLORREF EffectiveTaskColor(ITask* task, KnownColors& known);
// Resource names joined by ",", with " %0.2f" of the cost in cost view.
std::wstring BarLabelText(ITask* task, bool costView);
bool IsCritical(ITask* task);

} // namespace TaskFacts

} // namespace rux::control
