#pragma once
// Link notifications from the task tree to the chart control; synchronous,
// not reference counted. A record gives its predecessor task, its dependent
// task and its type.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class RuxTaskDependency;

class ITaskDependenciesSink {
public:
    // A link was created.
    virtual void OnDependencyAdded(RuxTaskDependency* dependency) = 0;
    // A link is about to be removed; its tasks are still set.
    virtual void OnDependencyDeleted(RuxTaskDependency* dependency) = 0;
    // A link of the task was removed; other is the link's second task and is not used by the control.
    virtual void OnDependencyTaskChanged(ITask* task, ITask* other) = 0;
    // The type of a link changed.
    virtual void OnDependencyChanged(RuxTaskDependency* dependency) = 0;

protected:
    ~ITaskDependenciesSink() = default;
};

} // namespace rux::model
