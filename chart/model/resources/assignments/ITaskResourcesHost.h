#pragma once
// What a task's assignment list needs from the task that embeds it, beyond
// the ITask members it reads through QueryInterface on its outer object. The
// task implements it and hands it to the RuxTaskResources constructor; no
// reference counting.

namespace rux::model {

class ITaskResourcesSink;

class ITaskResourcesHost {
public:
    // The chart control's assignment sink, reached through the task's tree; null when the task is in no tree.
    virtual ITaskResourcesSink* TaskResourcesSink() = 0;
    // The task's assignments changed: the task refreshes its employment records
    // (RuxTaskResources::UpdateEmployments) and announces tpResources with fire TRUE.
    virtual void AssignmentsChanged() = 0;

protected:
    ~ITaskResourcesHost() = default;
};

} // namespace rux::model
