#pragma once
// Topic colours onto task bars: the text, fill or line colour of each task's
// topic by the match-colours mode (1, 2, 3) becomes the bar colour.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6adapter {

// The bar colour (0x00bbggrr) of a map colour (0xAARRGGBB); 0x2000000, the
// default colour, when the map's colour is automatic.
LONG BarColorFromMapColor(LONG mapColor, bool automatic);

// Walks the tasks and their subtasks and gives each bar its topic's colour.
// A failing call (a task without a topic included) ends the walk of that
// collection; the collections above it go on.
void UpdateGdTaskColors(const AdapterState& state, ITasks* tasks);

} // namespace rux::mm6adapter
