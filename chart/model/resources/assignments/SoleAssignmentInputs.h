#pragma once
// What a task with exactly one assignment reads through it for its date
// arithmetic, its cost and its employment record: the resource's own calendar,
// the figures the cost multiplies and the resource's records. A change of many
// tasks' dates reads them for every task, and they sit two objects away from
// the task; the task's assignment list keeps them.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::model {

class RuxEmployment;
class RuxEmployments;

struct SoleAssignmentInputs {
    // False when the assignment has lost its resource: the fields below are then unset.
    bool hasResource = false;
    // The resource's own calendar, not counted (the resource holds it); null for none.
    ICalendar* calendar = nullptr;
    // The resource's load times the assignment's units, as reals.
    double percents = 0;
    double cost = 0;
    double hoursPerCostUnit = 0;
    // The resource's employment records, which live as long as the resource.
    RuxEmployments* employments = nullptr;
    // The assignment's hold on the task's record there, and the record it held when last seen:
    // not counted, it lives while the hold still holds it, which the list sees to.
    CComPtr<RuxEmployment>* recordHold = nullptr;
    RuxEmployment* record = nullptr;
};

} // namespace rux::model
