/*
 * Finds the process that owns a class's bus name, sends it SIGTERM, reaps it as a child and then
 * waits for the bus to drop it.
 */
#include "platform/bridge/tests/ClassServerEnd.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/bridge/tests/PeerProcesses.h"

#include <QtDBus/QDBusConnectionInterface>

#include <csignal>
#include <sys/wait.h>

bool EndClassServer(REFCLSID clsid)
{
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    if (endpoint == nullptr)
        return false;
    const auto owner = endpoint->Connection().interface()->serviceOwner(bridge::ClassBusName(clsid));
    if (!owner.isValid() || owner.value().isEmpty())
        return false;
    // The owner is the connection's unique name, so the wait follows this process even if another
    // one takes the class name.
    const std::string name = owner.value().toStdString();
    const unsigned pid = PidOf(name);
    if (pid == 0)
        return false;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid), &status, 0);
    WaitUntilGone(name);
    return true;
}
