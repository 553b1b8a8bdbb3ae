#pragma once
// A list of sibling tasks: a task's subtasks or the tree's root tasks.
// Embedded in its task or tree, whose reference count it shares; it holds a
// counted reference to each of its tasks.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>
#include <vector>

namespace rux::model {

class RuxTask;
class RuxTaskTree;

class RuxTasks : public ComEmbeddedObject<DispatchImpl<ITasks>> {
public:
    // ownerTask is null for the tree's root list.
    RuxTasks(IUnknown* outer, RuxTask* ownerTask, RuxTaskTree* tree) noexcept;
    ~RuxTasks() override;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, ITask** task) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(LONG index, BSTR name, ITask** newTask) override;
    HRESULT AddWithID(LONG taskId, LONG index, BSTR name, ITask** newTask) override;

    RuxTask* OwnerTask() const noexcept { return ownerTask_; }
    RuxTaskTree* Tree() const noexcept { return tree_; }
    void SetTree(RuxTaskTree* tree) noexcept { tree_ = tree; }
    void SetOwnerTask(RuxTask* ownerTask) noexcept { ownerTask_ = ownerTask; }

    LONG Count() const noexcept { return static_cast<LONG>(tasks_.size()); }
    RuxTask* At(LONG index) const noexcept { return tasks_[static_cast<std::size_t>(index)]; }
    // Position of the task in the list, or -1.
    LONG IndexOf(const RuxTask* task) const noexcept;
    bool HasNonFilteredTask() const noexcept;

    // Creates a task in this list under taskId (-1: a new ID), at index (-1 appends). No undo, no event.
    HRESULT CreateTaskInCollection(LONG taskId, LONG index, BSTR name, ITask** created);
    // Moves task from source (which holds it) into this list at index; S_FALSE when nothing moves.
    HRESULT InsertTask(RuxTasks& source, RuxTask* task, LONG index);
    // Takes task out of the list and detaches it; E_INVALIDARG when it is not here.
    HRESULT RemoveTask(RuxTask* task);
    // Detaches and releases every task.
    void Clear();
    // Releases every task without detaching it: the tree detaches them all itself.
    void ReleaseTasks() noexcept;
    // Unlinks the owner's start-to-finish and finish-to-finish predecessors, each
    // as a recorded step: a task that gains subtasks has its finish governed by them.
    void TakeOwnerFinishLinksOff();
    // Removes the resource's assignment from every task of the list and below; results are not needed.
    void DeleteResourceAssignments(LONG resourceId);
    // Smallest start and largest exclusive end of the unfiltered tasks; +-DBL_MAX when none counts.
    // A summary task's list keeps the range while a SubtaskRangeScope is open.
    void GetDateRange(DATE& first, DATE& last) const;
    // A task of the list changed the properties in bits: a kept range follows its dates.
    void NoteTaskChanged(RuxTask& task, LONG bits) noexcept;
    void ForgetDateRange() noexcept
    {
        if (range_)
            range_->kept = false;
    }
    // Brings the dates of every task below the list's owner in line with the date rules.
    void RecalcDates();

private:
    LONG CheckedPosition(LONG index) const noexcept;
    RuxTask* ReferenceTaskFor(LONG index) const noexcept;
    void UpdateOwnerEmployment();
    void RefreshPositionHints() const noexcept;
    void RecalcOwnerDates();
    HRESULT MoveWithinList(RuxTask* task, LONG index);
    HRESULT MoveFromOtherList(RuxTasks& source, RuxTask* task, LONG index);

    // The range GetDateRange gives and how many counted tasks sit at each of its ends.
    struct KeptRange {
        DATE first = 0;
        DATE last = 0;
        LONG atFirst = 0;
        LONG atLast = 0;
        bool kept = false;
    };
    void ScanDateRange(DATE& first, DATE& last) const;

    RuxTask* ownerTask_;
    RuxTaskTree* tree_;
    std::vector<CComPtr<RuxTask>> tasks_;
    // Made when a run first keeps the list's range: most lists, a leaf task's, never keep one.
    mutable std::unique_ptr<KeptRange> range_;
};

} // namespace rux::model
