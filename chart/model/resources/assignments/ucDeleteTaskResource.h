#pragma once
// Undo unit of an assignment taken off a task; Undo assigns the resource
// again (a new assignment object) with the units the removed one had.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucDeleteTaskResource : public RuxUndoUnit {
public:
    ucDeleteTaskResource(LONG taskId, LONG resourceId);

    // E_INVALIDARG when the task or its assignment of the resource is gone.
    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG taskId_;
    LONG resourceId_;
    LONG units_ = 100;
};

} // namespace rux::model
