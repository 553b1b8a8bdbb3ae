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
    RuxTaskDependencyView(RuxTaskDependency* record, bool predecessorView) noexcept;

    HRESULT get_PairTask(ITask** task) override;
    HRESULT get_Type(RuxDependencyType* type) override;
    HRESULT put_Type(RuxDependencyType type) override;

private:
    RuxTaskDependency* record_;
    bool predecessorView_;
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
    RuxTaskDependencyView predecessorView_{this, true};
    RuxTaskDependencyView successorView_{this, false};
    RuxTask* predecessor_;
    RuxTask* successor_;
    LONG type_ = dtFinishToStart;
};

} // namespace rux::model
