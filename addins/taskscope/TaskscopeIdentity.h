#pragma once
// The project view module's identities: its class, ProgIDs, AppID, type
// library and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::taskscope {

inline constexpr const wchar_t* kTaskscopeProgId = L"Taskscope.TaskscopeGrid.1";
inline constexpr const wchar_t* kTaskscopeVersionIndependentProgId = L"Taskscope.TaskscopeGrid";

const rux::addin::AddinModuleIdentity& TaskscopeIdentity();

} // namespace rux::taskscope
