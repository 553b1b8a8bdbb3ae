#pragma once
// Reading a task's links through its dependency lists, for the tree's rules
// that look at links without owning them.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>

namespace rux::model {

class RuxTask;

// Calls visit(pair task ID, link type) for each link of the task's successor
// (or predecessor) list in list order; a list the task cannot give is empty.
void ForEachLink(RuxTask& task, bool successors, const std::function<void(LONG, RuxDependencyType)>& visit);

} // namespace rux::model
