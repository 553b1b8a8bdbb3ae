#pragma once
// What a task with exactly one assignment reads through it for its date
// arithmetic and its employment record: the resource's own calendar and the
// resource's records. A change of many tasks' dates reads them for every task,
// and they sit two objects away from the task; the task's assignment list
// keeps them. Every task keeps them, so they stay few: what the cost needs is
// read from the assignment when asked for.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::model {

class RuxEmployment;
class RuxEmployments;

struct SoleAssignmentInputs {
    // The resource's own calendar, not counted (the resource holds it); null for none.
    ICalendar* calendar = nullptr;
    // The resource's employment records, which live as long as the resource; null, with
    // the fields below unset, when the assignment has lost its resource.
    RuxEmployments* employments = nullptr;
    // The assignment's hold on the task's record there, and the record it held when last seen:
    // not counted, it lives while the hold still holds it, which the list sees to.
    CComPtr<RuxEmployment>* recordHold = nullptr;
    RuxEmployment* record = nullptr;
};

} // namespace rux::model
