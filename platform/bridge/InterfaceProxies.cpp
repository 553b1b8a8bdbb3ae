/*
 * Maps interface ids to the factories that make their typed proxies, starting with the bridge's
 * own two for connection points.
 */
#include "platform/bridge/InterfaceProxies.h"

#include "platform/bridge/ConnectionPointCalls.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"

#include <map>
#include <mutex>

namespace bridge {

namespace {

struct Registered {
    std::mutex mutex;
    // Connection points cross by the bridge's own proxies.
    std::map<IID, InterfaceProxyFactory> factories{{IID_IConnectionPointContainer, &MakeConnectionPointContainerProxy},
                                                   {IID_IConnectionPoint, &MakeConnectionPointProxy}};
};

Registered& Table()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static Registered table;
    return table;
}

} // namespace

void RegisterInterfaceProxy(REFIID iid, InterfaceProxyFactory factory)
{
    std::lock_guard lock(Table().mutex);
    // A second registration for the same IID replaces the first.
    Table().factories[iid] = factory;
}

InterfaceProxyFactory FindInterfaceProxy(REFIID riid)
{
    // The factory is copied out under the lock and called by the caller without it.
    std::lock_guard lock(Table().mutex);
    auto found = Table().factories.find(riid);
    return found == Table().factories.end() ? nullptr : found->second;
}

} // namespace bridge
