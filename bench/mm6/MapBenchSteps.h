#pragma once
// The map adapter's steps on an opened map: "link" (a dependency linked, a
// relationship added to the map) and "resource_rename" (a resource renamed:
// the map-level lists and every topic that shows it). The state is the
// adapter's after it read the map: its document, its map and its task topics.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6bench {

// Prints "link <topics> <ms>" and "resource_rename <topics> <ms>".
void RunMapBenchSteps(mm6adapter::AdapterState& state, long topics);

} // namespace rux::mm6bench
