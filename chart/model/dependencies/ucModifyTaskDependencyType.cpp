/*
 * Changes the type of an existing link and puts the old type back on undo. Both directions go
 * through Store, which finds the link again by its two task ids, so no link pointer is kept
 * between calls. Do must run before Undo, because it records the type to restore.
 */
#include "chart/model/dependencies/ucModifyTaskDependencyType.h"

#include "chart/model/dependencies/DependencyUnitLookup.h"
#include "chart/model/dependencies/RuxTaskDependency.h"

#include "chart/model/core/ITaskDependenciesSink.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

ucModifyTaskDependencyType::ucModifyTaskDependencyType(LONG sourceId, LONG dependentId, LONG newType)
    : RuxUndoUnit(L"ucModifyTaskDependencyType"), sourceId_(sourceId), dependentId_(dependentId), newType_(newType)
{
}

HRESULT ucModifyTaskDependencyType::Store(LONG type, bool keepOld)
{
    RuxTaskDependency* link = nullptr;
    if (HRESULT hr = FindLinkForUnit(sourceId_, dependentId_, &link); FAILED(hr))
        return hr;
    // Read before SetType overwrites it.
    if (keepOld)
        oldType_ = link->Type();
    link->SetType(type);
    if (ITaskDependenciesSink* sink = TreeForUnit()->DependenciesSink())
        sink->OnDependencyChanged(link);
    return S_OK;
}

HRESULT ucModifyTaskDependencyType::Do()
{
    return Store(newType_, true);
}

HRESULT ucModifyTaskDependencyType::Undo()
{
    return Store(oldType_, false);
}

} // namespace rux::model
