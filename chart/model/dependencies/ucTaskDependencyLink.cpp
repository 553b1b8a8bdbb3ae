/*
 * Creates a link between two tasks and removes it again on undo. Each direction fetches the tree
 * anew and passes it the stored ids, so the unit holds no pointer; without a tree both return
 * E_INVALIDARG.
 */
#include "chart/model/dependencies/ucTaskDependencyLink.h"

#include "chart/model/dependencies/DependencyUnitLookup.h"

#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

ucTaskDependencyLink::ucTaskDependencyLink(LONG sourceId, LONG dependentId, LONG type)
    : RuxUndoUnit(L"ucTaskDependencyLink"), sourceId_(sourceId), dependentId_(dependentId), type_(type)
{
}

HRESULT ucTaskDependencyLink::Do()
{
    RuxTaskTree* tree = TreeForUnit();
    return tree != nullptr ? tree->LinkTasks(sourceId_, dependentId_, type_) : E_INVALIDARG;
}

HRESULT ucTaskDependencyLink::Undo()
{
    RuxTaskTree* tree = TreeForUnit();
    return tree != nullptr ? tree->UnlinkTasks(sourceId_, dependentId_) : E_INVALIDARG;
}

} // namespace rux::model
