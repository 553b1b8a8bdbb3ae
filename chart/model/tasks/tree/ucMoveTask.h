#pragma once
// Undo unit of a task moved under another parent (0: the root list) or to
// another position; it keeps the old place for undo.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucMoveTask : public RuxUndoUnit {
public:
    ucMoveTask(LONG taskId, LONG newParentId, LONG newIndex);

    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG taskId_;
    LONG newParentId_;
    LONG oldParentId_ = 0;
    LONG newIndex_;
    LONG oldIndex_ = -1;
};

} // namespace rux::model
