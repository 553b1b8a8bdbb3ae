#pragma once
// Clearing the map program's own task information on a topic.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"

namespace rux::mm6adapter {

// Writes start 0, due 0, duration 0, priority 0, complete -1, an empty text and
// empty resources, in this order; the first failing write ends it silently.
void ClearMmTaskInfo(IMindMapTopic* topic);

} // namespace rux::mm6adapter
