#pragma once
// The names of the resources a task is assigned, as the add-ins' resource columns read them.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::addin {

// Calls visit(name) with the name of the resource of each of the task's own assignments, in their order;
// an assignment whose resource or name cannot be read is passed over.
template <class Visit>
void ForEachAssignedResourceName(ITask* task, Visit&& visit)
{
    CComPtr<ITaskResources> resources;
    LONG count = 0;
    if (FAILED(task->get_Resources(&resources)) || !resources || FAILED(resources->get_Count(&count)))
        return;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        if (SUCCEEDED(resources->Item(at, &assignment)) && assignment &&
            SUCCEEDED(assignment->get_Resource(&resource)) && resource && SUCCEEDED(resource->get_Name(&name)))
            visit(name);
    }
}

} // namespace rux::addin
