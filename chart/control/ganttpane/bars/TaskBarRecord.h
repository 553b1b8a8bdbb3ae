#pragma once
// The layout of one visible task in the chart: its dates, progress, kind,
// label, bar extent across and row down, and colour.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <string>

namespace rux::control {

inline constexpr COLORREF kDefaultColorMarker = 0x2000000;
inline constexpr COLORREF kDefaultBarColor = RGB(192, 224, 255);
inline constexpr COLORREF kCriticalBarColor = RGB(255, 100, 100);

enum class BarKind { Task, Group, Milestone };

struct TaskBarRecord {
    DATE start = 0;
    DATE end = 0;
    LONG percentComplete = 0;
    VARIANT_BOOL isMilestone = VARIANT_FALSE;
    bool hasSubtasks = false;
    bool critical = false;
    std::wstring label;
    RECT rect{};
    COLORREF color = kDefaultColorMarker;

    BarKind Kind() const
    {
        if (hasSubtasks)
            return BarKind::Group;
        return isMilestone ? BarKind::Milestone : BarKind::Task;
    }
};

} // namespace rux::control
