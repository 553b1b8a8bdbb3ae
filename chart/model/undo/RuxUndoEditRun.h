#pragma once
// A unit that holds a run of edits of one kind, performed first to last and
// undone last to first, and takes on further edits while it is the latest unit
// of the open transaction (RuxUndoManager::ExecuteEdit): a change carried
// through thousands of tasks is then one unit instead of one per edit.

#include "chart/model/undo/RuxUndoUnit.h"

#include <cstddef>

namespace rux::model {

class RuxUndoEditRun : public RuxUndoUnit {
public:
    // Performs the edit appended last, on its first run; a failed edit is dropped again.
    virtual HRESULT DoLast() = 0;
    // How many edits the run holds.
    virtual std::size_t EditCount() const noexcept = 0;

protected:
    using RuxUndoUnit::RuxUndoUnit;
};

} // namespace rux::model
