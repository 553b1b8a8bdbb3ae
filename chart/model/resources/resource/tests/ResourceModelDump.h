#pragma once
// A text dump of the resources, the unassigned resource and every task's
// assignments, read through the data interfaces, for tests that check an edit
// and its undo leave them exactly as before. Employment records are listed
// sorted and without their IDs: records that come back by undo are new ones.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::model {

class RuxTaskTree;

std::string DumpResources(IResources* resources);
std::string DumpResource(IResource* resource);
// One line per task of the tree (ascending ID) that has assignments.
std::string DumpAssignments(RuxTaskTree& tree);

} // namespace rux::model
