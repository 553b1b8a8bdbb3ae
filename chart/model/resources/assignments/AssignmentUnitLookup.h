#pragma once
// How assignment undo units find their task's assignment list and their
// resource again by ID on every Do and Undo: the task in the current task
// tree, the resource in the resource collection the task was given.

#include "chart/model/resources/assignments/TaskAssignmentsLookup.h"

namespace rux::model {

class RuxResource;

struct AssignmentUnitTarget {
    RuxTaskResources* assignments = nullptr;
    RuxResource* resource = nullptr;
};

// E_INVALIDARG when the task or the resource is gone, E_UNEXPECTED when the task has no resource collection.
HRESULT FindAssignmentTarget(LONG taskId, LONG resourceId, AssignmentUnitTarget& target);

} // namespace rux::model
