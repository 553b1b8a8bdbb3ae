#pragma once
// The main frame's two constant tables from command id to IActionHandler
// member: one to run a command, one to ask for its state. Both are made from
// the rows of RUX_ACTION_HANDLER_COMMANDS (ShellCommandIds.h) and searched
// from the first entry.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <span>

namespace rux::shell {

using ExecuteMember = HRESULT (IActionHandler::*)();
using UpdateMember = HRESULT (IActionHandler::*)(VARIANT_BOOL*, RuxCheckState*);

struct ExecuteEntry {
    UINT id;
    ExecuteMember member;
};

struct UpdateEntry {
    UINT id;
    UpdateMember member;
};

std::span<const ExecuteEntry> ExecuteTable();
std::span<const UpdateEntry> UpdateTable();

// The member of the id, or null.
ExecuteMember FindExecuteMember(UINT id);
UpdateMember FindUpdateMember(UINT id);

} // namespace rux::shell
