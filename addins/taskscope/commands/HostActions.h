#pragma once
// The main program's task and view commands, asked of the host at each use.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskscope {

// The host's action handler; null without a host or when it offers none.
CComPtr<IActionHandler> ActionHandlerOf(IApplication* application);

} // namespace rux::taskscope
