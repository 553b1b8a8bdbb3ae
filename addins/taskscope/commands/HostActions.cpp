/*
 * Queries the application object for its action handler and returns a counted reference.
 */
#include "addins/taskscope/commands/HostActions.h"

namespace rux::taskscope {

CComPtr<IActionHandler> ActionHandlerOf(IApplication* application)
{
    CComQIPtr<IActionHandler> handler(application);
    return CComPtr<IActionHandler>(handler.p);
}

} // namespace rux::taskscope
