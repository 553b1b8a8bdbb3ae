/*
 * Resolves both task IDs to tasks and then searches the source's successor list for the
 * dependent's ID, so a caller can keep IDs instead of pointers.
 */
#include "chart/model/dependencies/DependencyUnitLookup.h"

#include "chart/model/dependencies/RuxTaskDependencies.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

HRESULT FindLinkForUnit(LONG sourceId, LONG dependentId, RuxTaskDependency** link)
{
    *link = nullptr;
    RuxTask* source = FindTaskForUnit(sourceId);
    RuxTask* dependent = FindTaskForUnit(dependentId);
    if (source == nullptr || dependent == nullptr)
        return E_INVALIDARG;
    *link = source->Successors().FindLink(dependentId);
    // The pointer handed out carries no reference of its own; the lists hold the record.
    return *link != nullptr ? S_OK : E_FAIL;
}

RuxTaskTree* TreeForUnit()
{
    return ModelContext::CurrentTaskTree();
}

} // namespace rux::model
