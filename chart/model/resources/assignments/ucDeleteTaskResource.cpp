/*
 * Takes a resource off a task and can assign it again, carrying the units across in a field
 * because the removed assignment object is not kept.
 */
#include "chart/model/resources/assignments/ucDeleteTaskResource.h"

#include "chart/model/resources/assignments/AssignmentUnitLookup.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"

namespace rux::model {

ucDeleteTaskResource::ucDeleteTaskResource(LONG taskId, LONG resourceId)
    : RuxUndoUnit(L"ucDeleteTaskResource"), taskId_(taskId), resourceId_(resourceId)
{
}

HRESULT ucDeleteTaskResource::Do()
{
    RuxTaskResources* assignments = FindTaskAssignmentsForUnit(taskId_);
    if (assignments == nullptr)
        return E_INVALIDARG;
    RuxTaskResource* assignment = assignments->FindAssignment(resourceId_);
    if (assignment == nullptr)
        return E_INVALIDARG;
    // Read before the removal, while the assignment is still in the list; Undo depends on this
    // value.
    units_ = assignment->Units();
    return assignments->RemoveAssignment(resourceId_, true);
}

HRESULT ucDeleteTaskResource::Undo()
{
    AssignmentUnitTarget target;
    if (HRESULT hr = FindAssignmentTarget(taskId_, resourceId_, target); FAILED(hr))
        return hr;
    CComPtr<ITaskResource> added;
    HRESULT hr = target.assignments->AddAssignment(target.resource, &added);
    // With 50 units at deletion, Do keeps 50, and Undo sets 50 on the new assignment, which would
    // otherwise stay at the 100 it starts with.
    if (SUCCEEDED(hr))
        static_cast<RuxTaskResource*>(added.p)->SetUnits(units_);
    return hr;
}

} // namespace rux::model
