#include "platform/bridge/tests/ClassServerEnd.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/PublishedClasses.h"

#include <QtCore/QEventLoop>
#include <QtDBus/QDBusConnectionInterface>

#include <csignal>
#include <sys/wait.h>

bool EndClassServer(REFCLSID clsid)
{
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    if (endpoint == nullptr)
        return false;
    QDBusConnectionInterface* bus = endpoint->Connection().interface();
    const auto owner = bus->serviceOwner(bridge::ClassBusName(clsid));
    if (!owner.isValid() || owner.value().isEmpty())
        return false;
    const auto pid = bus->servicePid(owner.value());
    if (!pid.isValid())
        return false;
    QEventLoop loop;
    QObject::connect(endpoint, &bridge::BridgeEndpoint::NameOwnerChanged, &loop,
                     [&](const QString& name, const QString& newOwner) {
                         if (name == owner.value() && newOwner.isEmpty())
                             loop.quit();
                     });
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid.value()), &status, 0);
    // Asked once the change would be seen: the name may be gone already.
    if (bus->isServiceRegistered(owner.value()))
        loop.exec();
    return true;
}
