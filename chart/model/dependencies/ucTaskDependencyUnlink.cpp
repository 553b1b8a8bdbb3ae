/*
 * Removes a link and recreates it on undo from the two ids and the type. Do must run first,
 * because it fills in the type that Undo hands to LinkTasks.
 */
#include "chart/model/dependencies/ucTaskDependencyUnlink.h"

#include "chart/model/dependencies/DependencyUnitLookup.h"
#include "chart/model/dependencies/RuxTaskDependency.h"

#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

ucTaskDependencyUnlink::ucTaskDependencyUnlink(LONG sourceId, LONG dependentId)
    : RuxUndoUnit(L"ucTaskDependencyUnlink"), sourceId_(sourceId), dependentId_(dependentId)
{
}

HRESULT ucTaskDependencyUnlink::Do()
{
    RuxTaskDependency* link = nullptr;
    if (HRESULT hr = FindLinkForUnit(sourceId_, dependentId_, &link); FAILED(hr))
        return hr;
    // Must be read before UnlinkTasks removes the link that holds it.
    type_ = link->Type();
    return TreeForUnit()->UnlinkTasks(sourceId_, dependentId_);
}

HRESULT ucTaskDependencyUnlink::Undo()
{
    RuxTaskTree* tree = TreeForUnit();
    return tree != nullptr ? tree->LinkTasks(sourceId_, dependentId_, type_) : E_INVALIDARG;
}

} // namespace rux::model
