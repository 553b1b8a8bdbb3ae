#pragma once
// How the link undo units find a link again: by its two task IDs, through the
// current task tree, on every Do and Undo.

#include "platform/base/WinTypes.h"

namespace rux::model {

class RuxTaskDependency;
class RuxTaskTree;

// The link from source to dependent; E_INVALIDARG when a task is gone, E_FAIL when the link is.
HRESULT FindLinkForUnit(LONG sourceId, LONG dependentId, RuxTaskDependency** link);
// The current task tree; null when none lives.
RuxTaskTree* TreeForUnit();

} // namespace rux::model
