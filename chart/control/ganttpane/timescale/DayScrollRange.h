#pragma once
// The chart pane's horizontal scroll bar in whole day numbers.

#include "platform/base/WinTypes.h"

namespace rux::control {

struct DayScrollRange {
    LONG minimum = 0;
    LONG maximum = 0;
    LONG page = 0;
    LONG position = 0;

    bool operator==(const DayScrollRange&) const = default;
};

} // namespace rux::control
