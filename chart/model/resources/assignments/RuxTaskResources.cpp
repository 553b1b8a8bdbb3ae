/*
 * Keeps a task's assignments sorted by resource ID, one per resource, and the resources'
 * employment records in step with them. Add and Delete run undo units that carry IDs, and
 * DeleteAll calls Delete for each entry. AddAssignment and RemoveAssignment change the list
 * itself, tell the sink, set or remove the record and notify the host last. A task without
 * assignments can have a record at the unassigned resource instead. Date updates go through a
 * cached view of a sole assignment, which has to be forgotten when the list changes.
 */
#include "chart/model/resources/assignments/RuxTaskResources.h"

#include "chart/model/core/ITaskResourcesSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/resources/assignments/ucAddTaskResource.h"
#include "chart/model/resources/assignments/ucDeleteTaskResource.h"
#include "chart/model/resources/resource/CallResults.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "platform/dispatch/EnumVariant.h"

#include <algorithm>
#include <memory>
#include <new>

namespace rux::model {

namespace {

// Both counts only ever grow, and the parameters' starts at 1: their sum moves exactly when either
// does and is never 0, which stands for "not read".
unsigned long long SoleReadStamp() noexcept
{
    // With counts of 7 and 1 a reading is stamped 8; when either count grows by one the sum is 9
    // and the reading no longer matches.
    return ModelContext::OtherChangeCount() + ModelContext::ParametersChanges();
}

} // namespace

RuxTaskResources::RuxTaskResources(IUnknown* outer, ITaskResourcesHost* host) noexcept
    : ComEmbeddedObject(outer), host_(host)
{
}

RuxTaskResources::~RuxTaskResources()
{
    // Clients may still hold references to assignments; detaching clears their plain pointer to
    // this list before it dangles.
    for (const CComPtr<RuxTaskResource>& assignment : assignments_)
        assignment->Detach();
}

CComPtr<ITask> RuxTaskResources::OwnerTask()
{
    CComQIPtr<ITask> task(Owner());
    return task;
}

LONG RuxTaskResources::TaskId()
{
    LONG id = -1;
    if (CComPtr<ITask> task = OwnerTask(); !task || FAILED(task->get_ID(&id)))
        return -1;
    return id;
}

// A missing task or a failed read counts as no summary task.
bool RuxTaskResources::IsSummaryTask()
{
    VARIANT_BOOL summary = VARIANT_FALSE;
    CComPtr<ITask> task = OwnerTask();
    return task && SUCCEEDED(task->get_HasNonFilteredSubtasks(&summary)) && summary == VARIANT_TRUE;
}

HRESULT RuxTaskResources::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(assignments_, enumerator);
}

HRESULT RuxTaskResources::Item(LONG index, ITaskResource** assignment)
{
    if (assignment == nullptr)
        return E_POINTER;
    *assignment = nullptr;
    if (index < 0 || index >= Count())
        return E_INVALIDARG;
    return HandOutCounted<ITaskResource>(assignments_[static_cast<std::size_t>(index)], assignment);
}

HRESULT RuxTaskResources::ItemByID(LONG resourceId, ITaskResource** assignment)
{
    if (assignment == nullptr)
        return E_POINTER;
    *assignment = nullptr;
    RuxTaskResource* found = FindAssignment(resourceId);
    if (found == nullptr)
        return E_INVALIDARG;
    return HandOutCounted<ITaskResource>(found, assignment);
}

HRESULT RuxTaskResources::get_Count(LONG* count)
{
    return WriteOut(Count(), count);
}

HRESULT RuxTaskResources::Add(IResource* resource, ITaskResource** assignment)
{
    UndoTransactionScope transaction(L"ucModifyTaskResource");
    CComPtr<ITask> task = OwnerTask();
    if (!task)
        return E_UNEXPECTED;
    VARIANT_BOOL summary = VARIANT_FALSE;
    if (HRESULT hr = task->get_HasNonFilteredSubtasks(&summary); FAILED(hr))
        return hr;
    // Checked before the resource pointer, so a summary task answers E_INVALIDARG even for a null
    // resource.
    if (summary == VARIANT_TRUE)
        return E_INVALIDARG;
    if (resource == nullptr)
        return E_POINTER;
    LONG resourceId = -1, taskId = -1;
    if (HRESULT hr = resource->get_ID(&resourceId); FAILED(hr))
        return hr;
    if (HRESULT hr = task->get_ID(&taskId); FAILED(hr))
        return hr;
    HRESULT hr = RuxUndoManager::Instance().ExecuteNew<ucAddTaskResource>(taskId, resourceId, assignment);
    // With one assignment the task works by that resource's calendar.
    if (SUCCEEDED(hr))
        task->RecalcStartEndDate();
    return hr;
}

// As after an Add, the task's dates follow a change of its calendar, which
// follows the one assignment left (none: the default calendar), in the same step.
HRESULT RuxTaskResources::Delete(LONG resourceId)
{
    UndoTransactionScope transaction(L"ucDeleteTaskResource");
    CComPtr<ITask> task = OwnerTask();
    LONG taskId = -1;
    if (!task)
        return E_UNEXPECTED;
    if (HRESULT hr = task->get_ID(&taskId); FAILED(hr))
        return hr;
    const HRESULT hr = RuxUndoManager::Instance().Execute(std::make_unique<ucDeleteTaskResource>(taskId, resourceId));
    // The size is read after the unit has run: going from two assignments to one, or from one to
    // none, recalculates the dates, while going from three to two does not.
    if (SUCCEEDED(hr) && assignments_.size() <= 1)
        task->RecalcStartEndDate();
    return hr;
}

HRESULT RuxTaskResources::DeleteAll()
{
    return GuardedCall([&]() -> HRESULT {
        UndoTransactionScope transaction(L"ucDeleteAllTaskResources");
        // The IDs are copied first, because each Delete changes the list and would invalidate a
        // loop over it.
        std::vector<LONG> resourceIds;
        for (const CComPtr<RuxTaskResource>& assignment : assignments_)
            resourceIds.push_back(assignment->ResourceId());
        // From the highest ID down, each removal takes the last entry and shifts no others: 2, 5,
        // 9 go as 9, 5, 2.
        for (auto id = resourceIds.rbegin(); id != resourceIds.rend(); ++id)
            Delete(*id);
        // Also settles the unassigned record when the list was empty from the start and no Delete
        // ran.
        UpdateUnassignedEmployment(IsSummaryTask());
        return S_OK;
    });
}

HRESULT RuxTaskResources::get_Task(ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = OwnerTask().Detach();
    return *task != nullptr ? S_OK : E_UNEXPECTED;
}

void RuxTaskResources::AttachToResources(RuxResources* resources)
{
    resources_ = resources != nullptr ? resources->Ref() : ResourcesRef();
}

// Finds the first assignment whose resource ID is not below the wanted one. With IDs 2, 5, 9,
// asking for 5 gives 5, asking for 6 gives 9 and asking for 10 gives the end. It serves both
// lookup and insertion, so the list must stay sorted.
RuxTaskResources::Entry RuxTaskResources::LowerBound(LONG resourceId)
{
    return std::lower_bound(
        assignments_.begin(), assignments_.end(), resourceId,
        [](const CComPtr<RuxTaskResource>& assignment, LONG wanted) { return assignment->ResourceId() < wanted; });
}

RuxTaskResource* RuxTaskResources::FindAssignment(LONG resourceId) const noexcept
{
    // The cast is needed only because LowerBound returns a mutable iterator; nothing is changed.
    // The result may be the next higher ID, hence the comparison below.
    auto found = const_cast<RuxTaskResources*>(this)->LowerBound(resourceId);
    return found != assignments_.end() && (*found)->ResourceId() == resourceId ? found->p : nullptr;
}

HRESULT RuxTaskResources::AddAssignment(RuxResource* resource, ITaskResource** assignment)
{
    if (assignment == nullptr || resource == nullptr)
        return E_POINTER;
    *assignment = nullptr;
    return GuardedCall([&]() -> HRESULT {
        if (resource->IsRemoved())
            return E_FAIL;
        // A second assignment of the same resource is refused, which keeps the resource ID a
        // unique key.
        if (FindAssignment(resource->Id()) != nullptr)
            return E_FAIL;
        // The task's unassigned-work record leaves; nobody else holding it, it becomes the new record.
        CComPtr<RuxEmployment> unassignedRecord;
        // Must come before the insertion, after which the list is no longer empty.
        if (assignments_.empty())
            unassignedRecord = TakeUnassignedEmployment();
        CComPtr<RuxTaskResource> added = MakeComObject<RuxTaskResource>(this, resource);
        if (!added)
            return E_OUTOFMEMORY;
        assignments_.insert(LowerBound(resource->Id()), added);
        // Forgotten before the sink is called, since a handler may come back and ask for the sole
        // assignment.
        ForgetSole();
        HandOutCounted<ITaskResource>(added, assignment);
        if (ITaskResourcesSink* sink = host_->TaskResourcesSink())
            sink->OnTaskResourceAdded(added);
        // Without an owner task no record is made, and one taken above is simply released.
        if (CComPtr<ITask> task = OwnerTask())
            resource->Employments().SetTaskEmployment(task, resource, std::move(unassignedRecord),
                                                      added->KeptEmployment());
        // Comes last because the host refreshes the employment records, so the new one should be
        // in place by then.
        host_->AssignmentsChanged();
        return S_OK;
    });
}

// The short form enters the task as unassigned work when its last assignment goes.
HRESULT RuxTaskResources::RemoveAssignment(LONG resourceId, bool fire)
{
    return RemoveAssignment(resourceId, fire, true);
}

HRESULT RuxTaskResources::RemoveAssignment(LONG resourceId, bool fire, bool enterUnassignedWork)
{
    return GuardedCall([&]() -> HRESULT {
        // The counted pointer keeps the assignment alive even if a handler removes it from the
        // list during the notification.
        CComPtr<RuxTaskResource> assignment(FindAssignment(resourceId));
        if (!assignment)
            return S_FALSE;
        // The sink is told while the assignment is still in the list and still has its resource.
        if (ITaskResourcesSink* sink = host_->TaskResourcesSink())
            sink->OnTaskResourceDeleted(assignment, fire);
        // A handler may have removed it meanwhile.
        auto entry = LowerBound(resourceId);
        // The position is looked up only now, because a handler's change to the list would
        // invalidate an earlier iterator. Comparing the pointer also catches a new assignment made
        // for the same resource ID.
        if (entry == assignments_.end() || *entry != assignment.p)
            return S_OK;
        // Must precede Detach, which releases both the resource and the kept record needed here.
        if (RuxResource* resource = assignment->Resource())
            if (CComPtr<ITask> task = OwnerTask())
                resource->Employments().RemoveTaskEmployment(task, assignment->KeptEmployment());
        assignment->Detach();
        assignments_.erase(entry);
        ForgetSole();
        // Runs after the erase, because the choice depends on whether the list is now empty.
        if (enterUnassignedWork)
            UpdateUnassignedEmployment(IsSummaryTask());
        host_->AssignmentsChanged();
        return S_OK;
    });
}

// Removes from the back until nothing is left. It stops at the first result other than S_OK, since
// an entry that can't be removed would otherwise keep the loop running forever.
void RuxTaskResources::RemoveEveryAssignment()
{
    // The unassigned resource's employments are emptied after the resources
    // go: entering the task there on its last removal would be undone at once.
    while (!assignments_.empty())
        if (RemoveAssignment(assignments_.back()->ResourceId(), true, false) != S_OK)
            break;
}

void RuxTaskResources::AnnounceUnits(RuxTaskResource* assignment)
{
    // The order matters: the cached view is dropped, the handlers hear of the change, and then the
    // records take over the new units.
    ForgetSole();
    if (ITaskResourcesSink* sink = host_->TaskResourcesSink())
        sink->OnTaskResourceChanged(assignment);
    UpdateEmployments();
}

void RuxTaskResources::UpdateEmployments(bool datesOnly)
{
    CComPtr<ITask> task = OwnerTask();
    if (!task)
        return;
    for (const CComPtr<RuxTaskResource>& assignment : assignments_)
        if (RuxResource* resource = assignment->Resource())
            resource->Employments().UpdateTaskEmployment(task, resource, datesOnly, assignment->KeptEmployment());
    // The updates above get the address of each kept record and may replace it, so the cached
    // plain pointer is read again.
    SeeSoleRecord();
    if (assignments_.empty())
        if (RuxResources* resources = Resources())
            resources->Unassigned().Employments().UpdateTaskEmployment(task, &resources->Unassigned(), datesOnly,
                                                                       std::addressof(unassignedRecord_));
}

// Returns null unless there is exactly one assignment. The cached view is reused while its stamp
// equals the current one and is otherwise filled anew from the assignment and its resource.
const SoleAssignmentInputs* RuxTaskResources::SoleAssignment() noexcept
{
    if (assignments_.size() != 1)
        return nullptr;
    const unsigned long long stamp = SoleReadStamp();
    if (soleReadAt_ == stamp)
        return &sole_;
    RuxTaskResource& assignment = *assignments_.front();
    // Cleared first, so that an assignment without a resource leaves employments null and
    // UpdateEmploymentDates takes its general path.
    sole_ = {};
    if (RuxResource* resource = assignment.Resource()) {
        sole_.calendar = resource->Calendar();
        sole_.employments = &resource->Employments();
        sole_.recordHold = assignment.KeptEmployment();
        sole_.record = sole_.recordHold->p;
    }
    soleReadAt_ = stamp;
    return &sole_;
}

void RuxTaskResources::UpdateEmploymentDates(const RuxTask& task)
{
    // Every date a change along links moves comes here: a sole assignment's record is reached
    // without reading the assignment or its resource.
    if (const SoleAssignmentInputs* sole = SoleAssignment(); sole != nullptr && sole->employments != nullptr) {
        // The returned record is kept for the next call, which then need not read it from the
        // assignment.
        sole_.record = sole_.employments->UpdateTaskDates(task, *sole_.recordHold, sole_.record);
        return;
    }
    // Reached with several assignments, with none, or with a sole one that has no resource.
    for (const CComPtr<RuxTaskResource>& assignment : assignments_)
        if (RuxResource* resource = assignment->Resource())
            resource->Employments().UpdateTaskDates(task, *assignment->KeptEmployment());
    if (assignments_.empty())
        if (RuxResources* resources = Resources())
            resources->Unassigned().Employments().UpdateTaskDates(task, unassignedRecord_);
}

void RuxTaskResources::SeeSoleRecord() noexcept
{
    // A stamp of 0 means the view is not valid, so its pointer into an assignment must not be
    // followed.
    if (soleReadAt_ != 0 && sole_.recordHold != nullptr)
        sole_.record = sole_.recordHold->p;
}

void RuxTaskResources::RemoveUnassignedEmployment()
{
    // The returned reference is dropped at once, whereas AddAssignment keeps it to reuse the
    // record.
    TakeUnassignedEmployment();
}

CComPtr<RuxEmployment> RuxTaskResources::TakeUnassignedEmployment()
{
    RuxResources* resources = Resources();
    CComPtr<ITask> task = OwnerTask();
    if (resources == nullptr || !task)
        return nullptr;
    return resources->Unassigned().Employments().TakeTaskEmployment(task, std::addressof(unassignedRecord_));
}

// Passes null as the record to reuse, and does nothing without a resource collection or an owner
// task.
void RuxTaskResources::SetUnassignedEmployment()
{
    RuxResources* resources = Resources();
    CComPtr<ITask> task = OwnerTask();
    if (resources != nullptr && task)
        resources->Unassigned().Employments().SetTaskEmployment(task, &resources->Unassigned(), nullptr,
                                                                std::addressof(unassignedRecord_));
}

// A leaf task that still has other assignments is not unassigned work.
void RuxTaskResources::UpdateUnassignedEmployment(bool isSummary)
{
    // Only a leaf task with an empty list gets the record; a summary task loses it even when its
    // list is empty.
    if (isSummary || !assignments_.empty())
        RemoveUnassignedEmployment();
    else
        SetUnassignedEmployment();
}

} // namespace rux::model
