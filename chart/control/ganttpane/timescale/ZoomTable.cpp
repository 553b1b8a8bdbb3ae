/*
 * Maps zoom levels to timeline periods and wanted periods back to levels over one table whose
 * index is the level. Rows must stay sorted by type, then count, because the upward search relies
 * on it.
 */
#include "chart/control/ganttpane/timescale/ZoomTable.h"

#include <algorithm>
#include <array>

namespace rux::control {

namespace {

constexpr std::array<ZoomRow, ZoomTable::kLastLevel + 1> kRows{{
    {ptDay, 1},
    {ptDay, 2},
    {ptWeek, 1},
    {ptWeek, 2},
    {ptMonth, 1},
    {ptMonth, 2},
    {ptMonth, 4},
    {ptMonth, 6},
    {ptYear, 1},
    {ptYear, 2},
    {ptYear, 4},
}};

} // namespace

LONG ZoomTable::Clamp(LONG level)
{
    return std::clamp<LONG>(level, 0, kLastLevel);
}

ZoomRow ZoomTable::Row(LONG level)
{
    return kRows[static_cast<size_t>(Clamp(level))];
}

LONG ZoomTable::LevelForPeriod(RuxTimelinePeriodType type, LONG count, ZoomRow& applied)
{
    size_t i = 0;
    while (i < kRows.size() && kRows[i].type < type)
        ++i;
    // Day 3 passes both day rows and stops at week 1, level 2.
    while (i < kRows.size() && kRows[i].type == type && kRows[i].count < count)
        ++i;
    if (i < kRows.size()) {
        applied = kRows[i];
        return static_cast<LONG>(i);
    }
    // Year 8 runs off the table: level 10 + 8 = 18.
    applied = {type, std::min(count, kMaxPeriodCount)};
    return kLastLevel + applied.count;
}

} // namespace rux::control
