#pragma once
// What the task information pane shows for the selected tasks: the first
// task's values, and for each field whether another selected task differs.
// Dates and durations count as equal to the whole hour; a colour that
// differs, or a task without a coloured ancestor, shows the neutral colour.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <vector>

namespace rux::pane {

using TaskList = std::vector<CComPtr<ITask>>;

inline constexpr LONG kDefaultColor = 0x2000000; // the task takes its parent's colour
inline constexpr LONG kNeutralColor = 0xFFE0C0;

struct ShownTaskValues {
    LONG mask = 0; // the properties read
    DATE start = 0;
    DATE end = 0;
    double duration = 0;
    RuxDurationUnit unit = duDay;
    RuxPriority priority = prNone;
    LONG percent = 0;
    std::wstring name;
    LONG color = kNeutralColor;
    LONG inheritedColor = kNeutralColor;
    bool startDiffers = false;
    bool endDiffers = false;
    bool durationDiffers = false;
    bool priorityDiffers = false;
    bool percentDiffers = false;
    bool nameDiffers = false;
    bool colorDiffers = false;
    bool summary = false;   // some selected task has subtasks the filter shows
    bool milestone = false; // every selected task is a milestone
};

// Reads the fields the mask names (RuxTaskProperty bits) of the tasks; a
// failing read is returned and leaves the values incomplete.
HRESULT ReadShownValues(const TaskList& tasks, LONG mask, ShownTaskValues& values);

// The colour of the nearest ancestor that has one of its own; the neutral colour without one.
LONG InheritedColor(ITask* task);

// The start or finish of every task counts as one value (to the whole hour): false when they differ.
bool SameDates(const TaskList& tasks, bool finish);

} // namespace rux::pane
