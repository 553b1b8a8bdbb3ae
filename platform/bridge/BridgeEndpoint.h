#pragma once
// This process on the bus: the connection, the objects it exports, the
// proxies it holds, and the one D-Bus method "Call" of the object path
// kBridgePath that carries every request as bytes. Requests to a process
// that has a direct channel (PeerChannels) go there instead, as the same
// bytes. A call out waits in an event loop that serves incoming calls and
// repaints but takes no user input, with no timeout while the peer is on the
// bus; the peer leaving fails it at once.

#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeMessage.h"
#include "platform/bridge/ObjectExports.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bridge {

class PeerChannel;
class PeerChannels;
class PublishedClasses;
class RemoteObject;

inline constexpr const char* kBridgeInterface = "org.ruxgantt.Bridge1";
inline constexpr const char* kBridgePath = "/org/ruxgantt/Bridge1";
inline constexpr const char* kBadMessageError = "org.ruxgantt.Bridge1.Error.BadMessage";

class BridgeEndpoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ruxgantt.Bridge1")

public:
    // The endpoint of this process, connected on first use; null without an
    // application object or a bus.
    static BridgeEndpoint* Instance();
    ~BridgeEndpoint() override;

    const std::string& Name() const { return name_; }
    QDBusConnection& Connection() { return connection_; }
    ObjectExports& Exports() { return exports_; }

    // Sends a request and waits for its reply (see above). RPC_E_DISCONNECTED
    // when the peer is gone, RPC_E_INVALID_DATA for a reply that is not well formed.
    HRESULT Send(const std::string& peer, Operation operation, const std::string& request, Reply& reply);
    // Encodes a request (its objects for the peer) and sends it as Send does.
    HRESULT Ask(const std::string& peer, const Request& request, Reply& reply);
    // Sends a request whose answer nobody waits for.
    void Post(const std::string& peer, const std::string& request);
    // Sends it through the bus, as to a peer without a channel.
    void PostOnBus(const std::string& peer, const std::string& request);
    // Serves a request that came through a channel; a call is answered there.
    void Serve(PeerChannel& channel, uint32_t serial, std::string request, bool answer);
    // The peer left the bus or its channel closed: its references go, calls to it fail.
    void PeerGone(const std::string& peer);
    bool IsGone(const std::string& peer) const { return gone_.count(peer) != 0; }
    // Whether the name is a unique name the bus says has an owner now (asked of the bus).
    bool IsOnBus(const std::string& name);
    // Requests sent so far, waited for or not.
    uint64_t CallsSent() const { return callsSent_; }
    uint64_t CallsWaitedFor() const { return callsWaitedFor_; }

    // The proxy of (peer, id), new or with one more received reference.
    IUnknown* Import(const std::string& peer, uint64_t id);
    void Forget(const std::string& peer, uint64_t id);

    PublishedClasses& Classes() { return *classes_; }
    PeerChannels& Channels() { return *channels_; }

public slots:
    // The bus method: a request in, its reply out; refused with kBadMessageError.
    Q_SCRIPTABLE QByteArray Call(const QByteArray& request);

signals:
    // A bus name got a new owner ("" when it lost it).
    void NameOwnerChanged(const QString& name, const QString& newOwner);

private slots:
    void OnNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    explicit BridgeEndpoint(const QDBusConnection& connection);
    // Keeps a served request's arguments until the reply has gone.
    void ReleaseAfterReply(std::vector<CComVariant> arguments);
    // The reply to a request from sender; false with the reason in *refusal
    // for bytes that are not a well-formed request.
    bool Answer(const std::string& sender, std::string_view bytes, std::string& reply, std::string* refusal);
    HRESULT SendOnBus(const std::string& peer, const std::string& request, std::string& answer);

    QDBusConnection connection_;
    std::string name_;
    ObjectExports exports_;
    std::map<std::pair<std::string, uint64_t>, RemoteObject*> imports_;
    std::set<std::string> gone_;
    uint64_t callsSent_ = 0;
    uint64_t callsWaitedFor_ = 0;
    std::unique_ptr<PublishedClasses> classes_;
    std::unique_ptr<PeerChannels> channels_;
};

} // namespace bridge
