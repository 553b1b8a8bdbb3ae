#pragma once
// The predecessors of one task as the Predecessors page edits them: the
// loaded and the edited map from predecessor ID to link type, the tasks that
// may become predecessors, and the difference of the two maps turned into
// links, unlinks and type changes.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <map>
#include <string>

namespace rux::taskui {

using DependencyMap = std::map<LONG, RuxDependencyType>;
using CandidateMap = std::map<LONG, std::wstring>;

// Every task of the task's tree by ID with its name, except the task itself
// and every task a link would close a cycle with: the task's own subtasks and
// ancestors and every task that already follows it through links. The
// followers are found in one walk over the links.
HRESULT ReadCandidates(ITask* task, CandidateMap& candidates);

// The task's predecessors by ID.
HRESULT ReadPredecessors(ITask* task, DependencyMap& predecessors);

// Unlinks what the edited map lost, retypes what changed type and links what
// it gained, in ascending ID order. The model's refusals (a cycle) are left as they are.
void ApplyPredecessorEdits(ITaskTree* tree, LONG taskId, ITaskDependencies* predecessors, const DependencyMap& loaded,
                           const DependencyMap& edited);

} // namespace rux::taskui
