#pragma once
// The resource assignments of one task, sorted by ascending resource ID, at
// most one per resource. It lives inside its task: AddRef, Release and the
// owning ITask go to the task, and the task deletes it when it dies.
//
// Adding, removing and changing assignments through ITaskResources and
// ITaskResource is recorded as undo units; AddAssignment, RemoveAssignment and
// RuxTaskResource::SetUnits are what those units do, without undo. The list
// also keeps the task's employment records in the resources up to date.

#include "chart/model/resources/assignments/ITaskResourcesHost.h"
#include "chart/model/resources/assignments/RuxTaskResource.h"
#include "chart/model/resources/assignments/SoleAssignmentInputs.h"
#include "chart/model/resources/resource/ResourcesRef.h"

#include <vector>

namespace rux::model {

class RuxResources;
class RuxTask;

class RuxTaskResources : public ComEmbeddedObject<DispatchImpl<ITaskResources>> {
public:
    // outer is the task's IUnknown, which also answers ITask.
    RuxTaskResources(IUnknown* outer, ITaskResourcesHost* host) noexcept;
    // Assignments that clients still hold leave the list.
    ~RuxTaskResources() override;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, ITaskResource** assignment) override;
    // E_INVALIDARG, with a null result, when the task has no assignment of that resource.
    HRESULT ItemByID(LONG resourceId, ITaskResource** assignment) override;
    HRESULT get_Count(LONG* count) override;
    // Recorded as ucAddTaskResource inside the transaction "ucModifyTaskResource";
    // E_INVALIDARG for a task with subtasks that are not filtered.
    HRESULT Add(IResource* resource, ITaskResource** assignment) override;
    // Recorded as ucDeleteTaskResource; with one assignment or none left, the
    // task's dates are worked out again (RecalcStartEndDate) in the same step.
    HRESULT Delete(LONG resourceId) override;
    // Deletes every assignment, last first, as one transaction "ucDeleteAllTaskResources".
    HRESULT DeleteAll() override;
    HRESULT get_Task(ITask** task) override;

    // The chart control's resource collection, given when the task joins its tree
    // (null when the tree has none); a detached task keeps it with its assignments.
    void AttachToResources(RuxResources* resources);
    // The collection given; null when none was given or it is gone.
    RuxResources* Resources() const noexcept { return resources_.Get(); }

    LONG Count() const noexcept { return static_cast<LONG>(assignments_.size()); }
    // The assignment at the index, which the caller keeps within Count.
    RuxTaskResource* At(LONG index) const noexcept { return assignments_[static_cast<std::size_t>(index)]; }
    // The inputs read through the one assignment; null unless there is exactly one. Kept until the
    // list or the assignment's units change, or a change other than a task's own (a resource, a
    // calendar, the parameter map, an undo) is counted.
    const SoleAssignmentInputs* SoleAssignment() noexcept;
    // The assignment of the resource ID, not counted; null when there is none.
    RuxTaskResource* FindAssignment(LONG resourceId) const noexcept;
    // Assigns the resource without undo, announces it and enters the task's employment record;
    // E_FAIL for a resource that left its list or is assigned already.
    HRESULT AddAssignment(RuxResource* resource, ITaskResource** assignment);
    // Removes the assignment without undo, announcing it first; S_FALSE when there is none.
    HRESULT RemoveAssignment(LONG resourceId, bool fire);
    // Removes every assignment without undo (the resources are being deleted all at once,
    // and the unassigned resource's employments with them): the task is not entered as
    // unassigned work.
    void RemoveEveryAssignment();

    // Refreshes the task's employment record in every assigned resource, or in
    // the unassigned resource when the task has no assignment; with datesOnly, when nothing but the
    // task's dates changed, its dates and duration alone.
    void UpdateEmployments(bool datesOnly = false);
    // As UpdateEmployments(true), for the model's own task that owns the list:
    // its dates read from it directly, as every moved task's change asks.
    void UpdateEmploymentDates(const RuxTask& task);
    // Takes the task out of, or enters it into, the unassigned resource's employments.
    void RemoveUnassignedEmployment();
    void SetUnassignedEmployment();
    // Enters the task there exactly when it is no summary task and has no assignment; else takes it out.
    void UpdateUnassignedEmployment(bool isSummary);

    // The task's ID; -1 when it cannot be read.
    LONG TaskId();
    void AnnounceUnits(RuxTaskResource* assignment);

private:
    using Entry = std::vector<CComPtr<RuxTaskResource>>::iterator;

    // RemoveAssignment, entering the task as unassigned work after its last removal or not.
    HRESULT RemoveAssignment(LONG resourceId, bool fire, bool enterUnassignedWork);

    // Takes the task out of the unassigned resource's employments and hands its record back.
    CComPtr<RuxEmployment> TakeUnassignedEmployment();

    CComPtr<ITask> OwnerTask();
    // Sees again the record the sole assignment holds, after a call that may have changed it.
    void SeeSoleRecord() noexcept;
    // Forgets what sole_ holds: it is read again when next asked for.
    void ForgetSole() noexcept { soleReadAt_ = 0; }
    Entry LowerBound(LONG resourceId);
    bool IsSummaryTask();

    ITaskResourcesHost* host_;
    // Sorted by the resource ID each assignment was made with.
    std::vector<CComPtr<RuxTaskResource>> assignments_;
    ResourcesRef resources_;
    // The task's record in the unassigned resource's employments, as those keep it for the task.
    CComPtr<RuxEmployment> unassignedRecord_;
    SoleAssignmentInputs sole_;
    // The sum of the change counts sole_ was read at (SoleReadStamp); 0 while it is unread.
    unsigned long long soleReadAt_ = 0;
};

} // namespace rux::model
