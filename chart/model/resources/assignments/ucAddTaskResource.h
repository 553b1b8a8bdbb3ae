#pragma once
// Undo unit of a resource assigned to a task. The first Do hands the new
// assignment to the caller; a redo makes a new assignment (units 100).

#include "chart/model/undo/RuxUndoUnit.h"

struct ITaskResource;

namespace rux::model {

class ucAddTaskResource : public RuxUndoUnit {
public:
    ucAddTaskResource(LONG taskId, LONG resourceId, ITaskResource** result);

    // E_INVALIDARG for a missing task or resource, E_UNEXPECTED without a resource collection,
    // E_FAIL when the resource is assigned already.
    HRESULT Do() override;
    HRESULT Undo() override;

private:
    LONG taskId_;
    LONG resourceId_;
    ITaskResource** result_;
    bool firstRun_ = true;
};

} // namespace rux::model
