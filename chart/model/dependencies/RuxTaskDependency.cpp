/*
 * A link record embeds two views that reach it through their owner pointer and tell by their own
 * address which end they name. Changing the type through either view runs an undo unit on the two
 * task IDs inside a transaction, and then the tree aligns the dependent task to the new type.
 */
#include "chart/model/dependencies/RuxTaskDependency.h"

#include "chart/model/dependencies/ucModifyTaskDependencyType.h"

#include "chart/model/core/OutParameters.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"

namespace rux::model {

RuxTaskDependencyView::RuxTaskDependencyView(RuxTaskDependency* record) noexcept
    : ComEmbeddedObject(static_cast<IUnknown*>(record))
{
}

RuxTaskDependency& RuxTaskDependencyView::Record() const noexcept
{
    // The cast holds because the constructor passes the record itself as the owner.
    return *static_cast<RuxTaskDependency*>(Owner());
}

bool RuxTaskDependencyView::IsPredecessorView() const noexcept
{
    return Record().PredecessorView() == static_cast<const ITaskDependency*>(this);
}

HRESULT RuxTaskDependencyView::get_PairTask(ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    RuxTask* pair = IsPredecessorView() ? Record().Predecessor() : Record().Successor();
    if (pair == nullptr)
        return E_FAIL;
    return HandOutCounted<ITask>(pair, task);
}

HRESULT RuxTaskDependencyView::get_Type(RuxDependencyType* type)
{
    return WriteOut(static_cast<RuxDependencyType>(Record().Type()), type);
}

HRESULT RuxTaskDependencyView::put_Type(RuxDependencyType type)
{
    UndoTransactionScope transaction(L"ucModifyTaskDependencyType");
    // An equal type succeeds without a unit, even on a removed link, since this test comes before
    // the one for missing tasks.
    if (type == Record().Type())
        return S_OK;
    RuxTask* source = Record().Predecessor();
    RuxTask* dependent = Record().Successor();
    // A removed link names no tasks: there is nothing to change.
    if (source == nullptr || dependent == nullptr || dependent->Tree() == nullptr)
        return E_FAIL;
    // A dependent with subtasks accepts only links that act on its start. Refusing here, before
    // Execute, leaves the type unchanged.
    if (dependent->Subtasks().Count() > 0 && type != dtStartToStart && type != dtFinishToStart)
        return E_FAIL;
    // The record's task pointers are not counted, so these references keep both tasks alive
    // through Execute and the alignment.
    CComPtr<RuxTask> keptSource(source), keptDependent(dependent);
    HRESULT hr = RuxUndoManager::Instance().Execute(
        std::make_unique<ucModifyTaskDependencyType>(source->Id(), dependent->Id(), type));
    if (FAILED(hr))
        return hr;
    dependent->Tree()->AlignDependent(*keptSource, *keptDependent, type);
    return S_OK;
}

RuxTaskDependency::RuxTaskDependency(RuxTask* predecessor, RuxTask* successor) noexcept
    : predecessor_(predecessor), successor_(successor)
{
}

} // namespace rux::model
