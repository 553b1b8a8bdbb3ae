#include "platform/bridge/InterfaceProxies.h"

#include <map>
#include <mutex>

namespace bridge {

namespace {

struct Registered {
    std::mutex mutex;
    std::map<IID, InterfaceProxyFactory> factories;
};

Registered& Table()
{
    static Registered table;
    return table;
}

} // namespace

void RegisterInterfaceProxy(REFIID iid, InterfaceProxyFactory factory)
{
    std::lock_guard lock(Table().mutex);
    Table().factories[iid] = factory;
}

InterfaceProxyFactory FindInterfaceProxy(REFIID riid)
{
    std::lock_guard lock(Table().mutex);
    auto found = Table().factories.find(riid);
    return found == Table().factories.end() ? nullptr : found->second;
}

} // namespace bridge
