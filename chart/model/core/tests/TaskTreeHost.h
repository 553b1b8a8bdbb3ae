#pragma once
// A stand-in for the chart control in model tests: it embeds a task tree,
// hands it a recording double of every sink, publishes the tree and the
// transaction events as the control does, and starts and ends with an empty
// undo history. A host made while another lives gives the other's entries
// back when it goes.

#include "chart/model/core/tests/RecordingModelSinks.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "platform/com/objects/ComObject.h"

namespace rux::model {

class TaskTreeHost : public ComObject<IUnknown> {
public:
    static CComPtr<TaskTreeHost> Create();
    ~TaskTreeHost() override;

    RecordingModelSinks sinks;
    RuxTaskTree tree{static_cast<IUnknown*>(this)};

    ITaskTree* Tree() { return &tree; }

private:
    TaskTreeHost();

    RuxTaskTree* previousTree_;
    ITransactionEvents* previousEvents_;
};

} // namespace rux::model
