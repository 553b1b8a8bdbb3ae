#pragma once
// Task notifications from the task tree to the chart control. Called
// synchronously in the middle of the model operation; no reference counting,
// the control outlives the tree that holds the pointer.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ITaskTreeSink {
public:
    // A task was created in the tree (it already has its ID and its place in its list).
    virtual void OnTaskAdded(ITask* task) = 0;
    // A task is about to leave its list; it is still attached.
    virtual void OnTaskDeleted(ITask* task) = 0;
    // Called after a task has left its list; nothing is expected.
    virtual void OnTaskNoop(ITask* task) = 0;
    // The whole tree is about to be emptied, before any task is touched.
    virtual void ClearTree() = 0;
    // A task now stands at its new place (parent and index).
    virtual void OnTaskMoved(ITask* task) = 0;
    // Properties of a task changed; mask holds RuxTaskProperty bits; fire asks for TaskChanged.
    virtual void OnTaskChanged(ITask* task, LONG mask, bool fire) = 0;
    // The chart and the tree window are to be redrawn.
    virtual void Redraw() = 0;

protected:
    ~ITaskTreeSink() = default;
};

} // namespace rux::model
