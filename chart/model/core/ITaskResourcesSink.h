#pragma once
// Assignment notifications from the tasks' resource lists to the chart
// control; synchronous, not reference counted.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class ITaskResourcesSink {
public:
    // An assignment was added to a task.
    virtual void OnTaskResourceAdded(ITaskResource* assignment) = 0;
    // An assignment was removed; fire asks for the TaskResourceDeleted event.
    virtual void OnTaskResourceDeleted(ITaskResource* assignment, bool fire) = 0;
    // Units of an assignment changed.
    virtual void OnTaskResourceChanged(ITaskResource* assignment) = 0;

protected:
    ~ITaskResourcesSink() = default;
};

} // namespace rux::model
