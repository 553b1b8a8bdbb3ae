/*
 * Resolves the task first, because the resource is looked up in the collection that task's
 * assignment list holds; target.assignments therefore stays filled when the resource is not found,
 * while target.resource is null.
 */
#include "chart/model/resources/assignments/AssignmentUnitLookup.h"

#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

HRESULT FindAssignmentTarget(LONG taskId, LONG resourceId, AssignmentUnitTarget& target)
{
    target.assignments = FindTaskAssignmentsForUnit(taskId);
    if (target.assignments == nullptr)
        return E_INVALIDARG;
    RuxResources* resources = target.assignments->Resources();
    if (resources == nullptr)
        return E_UNEXPECTED;
    target.resource = resources->FindByID(resourceId);
    return target.resource != nullptr ? S_OK : E_INVALIDARG;
}

} // namespace rux::model
