#pragma once
// One link between a source task (the predecessor) and a dependent task (the
// successor). The record is shared by the source's successor list and the
// dependent's predecessor list; each list hands out its own view, which
// differs only in the task PairTask names. Views count on the record.

#include "chart/model/core/ModelContext.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::model {

class RuxTask;
class RuxTaskDependency;

class RuxTaskDependencyView : public ComEmbeddedObject<DispatchImpl<ITaskDependency>> {
public:
    explicit RuxTaskDependencyView(RuxTaskDependency* record) noexcept;

    HRESULT get_PairTask(ITask** task) override;
    HRESULT get_Type(RuxDependencyType* type) override;
    HRESULT put_Type(RuxDependencyType type) override;

private:
    // The record is the owner, and which view this is follows from its place in the record:
    // a link is two views and a record, and a plan holds as many links as tasks.
    RuxTaskDependency& Record() const noexcept;
    bool IsPredecessorView() const noexcept;
};

class RuxTaskDependency : public ComObject<IUnknown> {
public:
    RuxTaskDependency(RuxTask* predecessor, RuxTask* successor) noexcept;

    RuxTask* Predecessor() const noexcept { return predecessor_; }
    RuxTask* Successor() const noexcept { return successor_; }
    LONG Type() const noexcept { return type_; }
    void SetType(LONG type) noexcept
    {
        type_ = type;
        ModelContext::NoteLinkChange();
    }
    // The link was removed: the record no longer names its tasks.
    void Detach() noexcept { predecessor_ = successor_ = nullptr; }

    ITaskDependency* PredecessorView() noexcept { return &predecessorView_; }
    ITaskDependency* SuccessorView() noexcept { return &successorView_; }

private:
    // First, so that it fills the room the reference count leaves before the views.
    LONG type_ = dtFinishToStart;
    RuxTaskDependencyView predecessorView_{this};
    RuxTaskDependencyView successorView_{this};
    RuxTask* predecessor_;
    RuxTask* successor_;
};

} // namespace rux::model
