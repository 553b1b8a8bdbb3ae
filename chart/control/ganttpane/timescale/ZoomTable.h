#pragma once
// The chart pane's fixed zoom levels: each is a (period type, period count)
// pair given to the timeline. Levels above the table are 10 plus a year count.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

namespace rux::control {

struct ZoomRow {
    RuxTimelinePeriodType type;
    LONG count;
};

class ZoomTable {
public:
    static constexpr LONG kLastLevel = 10;
    // A period longer than any view the timeline can show sensibly; larger
    // counts (from stored view texts) are refused or cut to it.
    static constexpr LONG kMaxPeriodCount = 1000;

    // The row of a level clamped to 0..10.
    static ZoomRow Row(LONG level);
    static LONG Clamp(LONG level);

    // The level for a wanted period: the count is rounded up to the next count
    // of the table for that type (past the largest, the next type's first row);
    // a year count above the table gives 10 plus the count and keeps the period.
    // The period the timeline is to get is written to applied.
    static LONG LevelForPeriod(RuxTimelinePeriodType type, LONG count, ZoomRow& applied);
};

} // namespace rux::control
