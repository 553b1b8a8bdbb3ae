#pragma once
// Host mode: a map program that hosts the main program hands over its
// application object, and the adapter follows the host's active map until it
// is disconnected.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6adapter {

// Disconnects first, sets host mode, takes the host's application and active
// map, subscribes and rebuilds the document from the map when there is one.
// A failed query leaves host mode on and nothing subscribed.
HRESULT ConnectToHostApp(AdapterState& state, IUnknown* hostApp);
// Unsubscribes, drops the map program's objects and the maps; the Gantt
// document stays. Never fails.
HRESULT DisconnectFromHostApp(AdapterState& state);

} // namespace rux::mm6adapter
