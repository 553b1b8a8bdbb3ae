/*
 * Sets the units of an existing assignment and puts the former value back, finding the assignment
 * again by task and resource ID on each run.
 */
#include "chart/model/resources/assignments/ucModifyTaskResource.h"

#include "chart/model/resources/assignments/AssignmentUnitLookup.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"

namespace rux::model {

ucModifyTaskResource::ucModifyTaskResource(LONG taskId, LONG resourceId, LONG units)
    : RuxUndoUnit(L"ucModifyTaskResource"), taskId_(taskId), resourceId_(resourceId), newUnits_(units)
{
}

HRESULT ucModifyTaskResource::Do()
{
    RuxTaskResources* assignments = FindTaskAssignmentsForUnit(taskId_);
    RuxTaskResource* assignment = assignments != nullptr ? assignments->FindAssignment(resourceId_) : nullptr;
    if (assignment == nullptr)
        return E_INVALIDARG;
    // Must come before SetUnits. Going from 100 to 50, Do keeps 100 and sets 50, and Undo sets
    // 100; a redo reads the old value again.
    oldUnits_ = assignment->Units();
    return assignment->SetUnits(newUnits_);
}

HRESULT ucModifyTaskResource::Undo()
{
    // This lookup also resolves the resource itself, so Undo fails when the resource is missing,
    // before the assignment is searched.
    AssignmentUnitTarget target;
    if (HRESULT hr = FindAssignmentTarget(taskId_, resourceId_, target); FAILED(hr))
        return hr;
    RuxTaskResource* assignment = target.assignments->FindAssignment(resourceId_);
    if (assignment == nullptr)
        return E_INVALIDARG;
    return assignment->SetUnits(oldUnits_);
}

} // namespace rux::model
