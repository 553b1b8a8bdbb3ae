/*
 * Answers questions about peer processes through the bridge endpoint's bus connection. Without an
 * endpoint, PidOf gives 0 and WaitUntilGone returns at once.
 */
#include "platform/bridge/tests/PeerProcesses.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/RemoteObject.h"

#include <QtCore/QEventLoop>
#include <QtDBus/QDBusConnectionInterface>

std::string OwnerOf(IUnknown* object)
{
    // Only proxies are expected to answer this private interface, so a failed query means an
    // object of this process.
    bridge::RemoteObject* remote = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote))))
        return {};
    std::string peer = remote->Peer();
    remote->Release();
    return peer;
}

unsigned PidOf(const std::string& name)
{
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    // A failed bus reply yields a default value, which is 0 for the process id.
    return endpoint == nullptr ? 0u
                               : endpoint->Connection().interface()->servicePid(QString::fromStdString(name)).value();
}

void WaitUntilGone(const std::string& name)
{
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    if (endpoint == nullptr)
        return;
    const QString watched = QString::fromStdString(name);
    QEventLoop loop;
    // Connected before the bus is asked, so a name lost between the two steps still ends the loop.
    QObject::connect(endpoint, &bridge::BridgeEndpoint::NameOwnerChanged, &loop,
                     [&](const QString& changed, const QString& owner) {
                         if (changed == watched && owner.isEmpty())
                             loop.quit();
                     });
    // Asked once the change would be seen: the name may be gone already.
    if (endpoint->Connection().interface()->isServiceRegistered(watched))
        loop.exec();
}
