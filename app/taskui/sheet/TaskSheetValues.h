#pragma once
// What the task properties sheet shows of the selected tasks: the first task's
// fields, each with a flag telling whether the other selected tasks differ in
// it. Dates and durations are compared to the whole hour. The sheet shows a
// field that differs blank and writes it only when the user sets it.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>

namespace rux::taskui {

// 0x2000000: a task without a colour of its own takes its nearest coloured ancestor's.
inline constexpr LONG kDefaultTaskColor = 0x2000000;
// The colour shown when the selected tasks' colours differ or no ancestor has one.
inline constexpr LONG kNeutralTaskColor = 0xFFE0C0;

struct TaskSheetValues {
    std::wstring name;
    bool nameDiffers = false;
    RuxPriority priority = prNone;
    bool priorityDiffers = false;
    double days = 0;
    RuxDurationUnit unit = duDay;
    bool durationDiffers = false;
    LONG percent = 0;
    bool percentDiffers = false;
    DATE start = 0;
    bool startDiffers = false;
    DATE finish = 0;
    bool finishDiffers = false;
    bool milestone = false;
    bool milestoneDiffers = false;
    CComPtr<ICalendar> calendar;
    bool calendarDiffers = false;
    LONG color = kDefaultTaskColor;
    bool colorDiffers = false;
    // The nearest coloured ancestor's colour of the first task, kNeutralTaskColor when it has none.
    LONG inheritedColor = kNeutralTaskColor;
    bool hasInheritedColor = false;
    bool inheritedColorDiffers = false;
    // Any selected task's name is ink.
    bool bitmapped = false;
    // Any selected task is a summary with visible subtasks.
    bool summary = false;
};

// Reads the tasks of the list; a failing read ends with its error and the values read so far.
HRESULT ReadTaskSheetValues(IEnumTasks* tasks, TaskSheetValues& values);

// The colour of the task's nearest ancestor whose colour is not the default; S_FALSE when none has one.
HRESULT InheritedTaskColor(ITask* task, LONG* color);

} // namespace rux::taskui
