#pragma once
// The resource assignments the Resources page edits: the assignments all
// selected tasks share, by resource ID with their load in percent (-1 where
// the tasks' loads differ), and the difference of the loaded and the edited
// map written to a task.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <map>

namespace rux::taskui {

// Resource ID to load in percent; kMixedLoad where the selected tasks' loads differ.
using LoadMap = std::map<LONG, LONG>;
inline constexpr LONG kMixedLoad = -1;

// The assignments every one of the first count tasks of the list has.
HRESULT ReadCommonAssignments(IEnumTasks* tasks, LONG count, LoadMap& loads);

// Removes what the edited map lost, sets the load that changed and assigns
// what it gained; a load left mixed is never written. Failures skip the entry.
void ApplyAssignmentEdits(ITask* task, IResources* resources, const LoadMap& loaded, const LoadMap& edited);

} // namespace rux::taskui
