/*
 * Keeps the two ends of a link in step: one record sits in the source's successor list under the
 * dependent's ID and in the dependent's predecessor list under the source's ID. The COM methods
 * hand out the record's view for the side this list stands on. DeleteAll goes through undo units,
 * while CreateLinkRecord, RemoveLink and DropAll change the lists directly. Insert, Erase and
 * DropAll report to ModelContext that links change.
 */
#include "chart/model/dependencies/RuxTaskDependencies.h"
#include "chart/model/core/ModelContext.h"

#include "chart/model/dependencies/ucTaskDependencyUnlink.h"

#include "chart/model/core/OutParameters.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "platform/dispatch/EnumVariant.h"

#include <algorithm>

namespace rux::model {

RuxTaskDependencies::RuxTaskDependencies(IUnknown* owner) noexcept : ComEmbeddedObject(owner) {}

bool RuxTaskDependencies::IsPredecessorList() const noexcept
{
    return this == &RuxTask::OfIdentity(Owner()).Predecessors();
}

ITaskDependency* RuxTaskDependencies::ViewOf(RuxTaskDependency* record) const noexcept
{
    return IsPredecessorList() ? record->PredecessorView() : record->SuccessorView();
}

HRESULT RuxTaskDependencies::get__NewEnum(IUnknown** enumerator)
{
    if (enumerator == nullptr)
        return E_POINTER;
    *enumerator = nullptr;
    try {
        std::vector<CComPtr<ITaskDependency>> views;
        views.reserve(links_.size());
        for (const Entry& entry : links_)
            views.emplace_back(ViewOf(entry.second));
        return CreateDispatchEnumerator(views, enumerator);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RuxTaskDependencies::Item(LONG index, ITaskDependency** dependency)
{
    if (dependency == nullptr)
        return E_POINTER;
    *dependency = nullptr;
    // Positions count from 0, so with three links 2 is the last one accepted.
    if (index < 0 || index >= Count())
        return E_INVALIDARG;
    return HandOutCounted(ViewOf(At(index)), dependency);
}

HRESULT RuxTaskDependencies::ItemByTaskID(LONG taskId, ITaskDependency** dependency)
{
    if (dependency == nullptr)
        return E_POINTER;
    *dependency = nullptr;
    RuxTaskDependency* record = FindLink(taskId);
    if (record == nullptr)
        return E_INVALIDARG;
    return HandOutCounted(ViewOf(record), dependency);
}

HRESULT RuxTaskDependencies::get_Count(LONG* count)
{
    return WriteOut(Count(), count);
}

// Backwards, so the positions still to visit stay valid while links go.
HRESULT RuxTaskDependencies::DeleteAll()
{
    UndoTransactionScope transaction(L"ucDeleteAllTaskDependencies");
    for (LONG i = Count() - 1; i >= 0; --i) {
        // Count is read again on each pass: if i is 4 and only three links remain, the position is
        // passed over instead of being read beyond the end.
        if (i >= Count())
            continue;
        RuxTaskDependency* record = At(i);
        // A detached record names no tasks, so there are no IDs to give the unit.
        if (record->Predecessor() == nullptr || record->Successor() == nullptr)
            continue;
        RuxUndoManager::Instance().Execute(
            std::make_unique<ucTaskDependencyUnlink>(record->Predecessor()->Id(), record->Successor()->Id()));
    }
    return S_OK;
}

const RuxTaskDependencies::Entry* RuxTaskDependencies::LowerBound(LONG pairId) const noexcept
{
    // Finds the first entry whose ID is not below pairId, which is also where a new one belongs.
    // With IDs 2, 5 and 9, looking for 5 gives position 1, 6 gives position 2 and 10 gives the
    // end.
    return std::lower_bound(links_.begin(), links_.end(), pairId,
                            [](const Entry& entry, LONG id) { return entry.first < id; });
}

RuxTaskDependency* RuxTaskDependencies::FindLink(LONG pairId) const noexcept
{
    auto found = LowerBound(pairId);
    return found != links_.end() && found->first == pairId ? found->second.p : nullptr;
}

void RuxTaskDependencies::Insert(LONG pairId, RuxTaskDependency* record)
{
    ModelContext::NoteLinkChange();
    // Duplicates are not checked here; CreateLinkRecord looks for an existing link before it
    // inserts.
    links_.insert(LowerBound(pairId), Entry(pairId, CComPtr<RuxTaskDependency>(record)));
}

bool RuxTaskDependencies::Erase(LONG pairId) noexcept
{
    ModelContext::NoteLinkChange();
    auto found = LowerBound(pairId);
    if (found == links_.end() || found->first != pairId)
        return false;
    links_.erase(found);
    return true;
}

CComPtr<RuxTaskDependency> RuxTaskDependencies::CreateLinkRecord(RuxTask& source, RuxTask& dependent)
{
    RuxTaskDependencies& successors = source.Successors();
    if (successors.FindLink(dependent.Id()) != nullptr)
        return nullptr;
    CComPtr<RuxTaskDependency> record(new RuxTaskDependency(&source, &dependent));
    successors.Insert(dependent.Id(), record);
    try {
        // This second insert can run out of memory. Without the rollback the source would list a
        // link that the dependent does not know.
        dependent.Predecessors().Insert(source.Id(), record);
    } catch (...) {
        successors.Erase(dependent.Id());
        throw;
    }
    return record;
}

HRESULT RuxTaskDependencies::RemoveLink(RuxTask& source, RuxTask& dependent)
{
    RuxTaskDependency* record = source.Successors().FindLink(dependent.Id());
    // Both lists must hold the very same record before either is touched, so a refusal leaves
    // everything as it was.
    if (record == nullptr || dependent.Predecessors().FindLink(source.Id()) != record)
        return S_FALSE;
    // The lists' references go last, so the record outlives the erasing.
    CComPtr<RuxTaskDependency> kept(record);
    record->Detach();
    source.Successors().Erase(dependent.Id());
    dependent.Predecessors().Erase(source.Id());
    return S_OK;
}

void RuxTaskDependencies::DropAll() noexcept
{
    ModelContext::NoteLinkChange();
    // Emptying the list first leaves only the far ends to erase below. The local list keeps its
    // references until the function returns, so each record outlives its removal from the other
    // task.
    const LinkList links = links_.TakeAll();
    const bool predecessors = IsPredecessorList();
    for (const Entry& entry : links) {
        RuxTaskDependency* record = entry.second;
        // Both pointers are read before Detach sets them to null.
        RuxTask* source = record->Predecessor();
        RuxTask* dependent = record->Successor();
        record->Detach();
        if (source == nullptr || dependent == nullptr)
            continue;
        // In a predecessor list the owner is the dependent, so the far end is the source's
        // successor list, where the link is stored under the owner's ID.
        if (predecessors)
            source->Successors().Erase(dependent->Id());
        else
            dependent->Predecessors().Erase(source->Id());
    }
}

} // namespace rux::model
