#pragma once
// The typed proxies registered for dual interfaces, by IID.

#include "platform/bridge/Bridge.h"

namespace bridge {

// The factory registered for riid, or null.
InterfaceProxyFactory FindInterfaceProxy(REFIID riid);

} // namespace bridge
