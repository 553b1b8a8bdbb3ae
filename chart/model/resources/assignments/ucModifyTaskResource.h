#pragma once
// Undo unit of the units of an assignment set to a new value.

#include "chart/model/undo/RuxUndoUnit.h"

namespace rux::model {

class ucModifyTaskResource : public RuxUndoUnit {
public:
    ucModifyTaskResource(LONG taskId, LONG resourceId, LONG units);

    // E_INVALIDARG when the task or the assignment is gone, or for negative units.
    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG taskId_;
    LONG resourceId_;
    LONG newUnits_;
    LONG oldUnits_ = 100;
};

} // namespace rux::model
