#pragma once
// The classes the chart library serves: the chart control, the Gantt chart
// pane, the timeline pane and the splitter, each by class id and ProgID.

#include "platform/com/objects/ClassObjectTable.h"

namespace rux::control {

ClassObjectTable& ChartClasses();

// Makes the classes of this copy of the library known to the running process
// (class objects and ProgIDs), for programs and tests that link the library
// instead of loading its module. Once per process.
HRESULT RegisterChartClassesInProcess();

} // namespace rux::control
