/*
 * Hands out the embedded assignment list with a reference added for the caller, and answers that
 * list's requests for a sink and for change handling.
 */
#include "AssignableTask.h"

#include "chart/model/tasks/RuxTaskTree.h"

HRESULT AssignableTask::get_Resources(ITaskResources** resources)
{
    if (resources == nullptr)
        return E_POINTER;
    *resources = &assignments;
    assignments.AddRef();
    return S_OK;
}

ITaskResourcesSink* AssignableTask::TaskResourcesSink()
{
    RuxTaskTree* tree = Tree();
    return tree != nullptr ? tree->TaskResourcesSink() : nullptr;
}

void AssignableTask::AssignmentsChanged()
{
    assignments.UpdateEmployments();
    NotifyChanged(tpResources, true);
}
