/*
 * Assigns a resource to a task and takes it off again, keeping only the two IDs and looking the
 * task up afresh on each run, so no model pointer is held between undo and redo.
 */
#include "chart/model/resources/assignments/ucAddTaskResource.h"

#include "chart/model/resources/assignments/AssignmentUnitLookup.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

ucAddTaskResource::ucAddTaskResource(LONG taskId, LONG resourceId, ITaskResource** result)
    : RuxUndoUnit(L"ucAddTaskResource"), taskId_(taskId), resourceId_(resourceId), result_(result)
{
}

HRESULT ucAddTaskResource::Do()
{
    AssignmentUnitTarget target;
    if (HRESULT hr = FindAssignmentTarget(taskId_, resourceId_, target); FAILED(hr))
        return hr;
    if (!firstRun_) {
        // A redo has no caller waiting for the object, so this local pointer takes the reference
        // and releases it on return.
        CComPtr<ITaskResource> again;
        return target.assignments->AddAssignment(target.resource, &again);
    }
    // Cleared only after the lookup succeeded: a run that fails above still counts as first and
    // keeps the caller's pointer.
    firstRun_ = false;
    // The caller's pointer is used during this first run only.
    return target.assignments->AddAssignment(target.resource, std::exchange(result_, nullptr));
}

HRESULT ucAddTaskResource::Undo()
{
    RuxTaskResources* assignments = FindTaskAssignmentsForUnit(taskId_);
    if (assignments == nullptr)
        return E_INVALIDARG;
    return assignments->RemoveAssignment(resourceId_, true);
}

} // namespace rux::model
