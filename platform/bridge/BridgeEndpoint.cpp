/*
 * Carries requests between this process and its peers and serves the ones that arrive. Going out,
 * Ask encodes a request and Send tries the peer's direct channel, then the bus, and decodes the
 * answer; Post sends and does not wait. Coming in, Call (bus) and Serve (channel) both go through
 * Answer, which decodes, serves and encodes. A wait on the bus runs a nested event loop, so other
 * calls can be served, and the endpoint's maps can change, before Send returns. Peers that left
 * are kept in gone_, which the sending paths check first.
 */
#include "platform/bridge/BridgeEndpoint.h"

#include "platform/bridge/BusSettings.h"
#include "platform/bridge/IncomingRequests.h"
#include "platform/bridge/PeerChannels.h"
#include "platform/bridge/PeerMarshaller.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/bridge/RemoteObject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusReply>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

namespace bridge {

namespace {

// The endpoint is a child of the application object and is deleted with it; the QPointer then
// turns null by itself, so Instance() cannot hand out a dangling pointer.
QPointer<BridgeEndpoint> current;
// Set by the first failed connection and not reset: later calls return null at once, without
// trying the bus or printing again. A missing application object does not set it, so a call made
// too early can still succeed later.
bool refused = false;

// D-Bus's own limit is infinite at INT_MAX: a call to a living peer waits as long as it takes.
constexpr int kNoTimeout = INT_MAX;

// The bus method "Call" of the peer with the request bytes.
QDBusMessage CallMessage(const std::string& peer, const std::string& request)
{
    static const QString path = QString::fromLatin1(kBridgePath);
    static const QString interface = QString::fromLatin1(kBridgeInterface);
    static const QString method = QStringLiteral("Call");
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromStdString(peer), path, interface, method);
    message << QByteArray(request.data(), qsizetype(request.size()));
    return message;
}

// The connection name here must match the one the destructor disconnects.
QDBusConnection ConnectToBus()
{
    const std::string& address = BusAddress();
    const QString connectionName = QStringLiteral("rux-bridge");
    if (address.empty())
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    return QDBusConnection::connectToBus(QString::fromStdString(address), connectionName);
}

} // namespace

BridgeEndpoint* BridgeEndpoint::Instance()
{
    if (current)
        return current;
    if (refused || QCoreApplication::instance() == nullptr)
        return nullptr;
    QDBusConnection connection = ConnectToBus();
    if (!connection.isConnected()) {
        refused = true;
        std::fprintf(stderr, "RuxGantt bridge: no session bus (%s): other processes cannot be reached\n",
                     connection.lastError().message().toUtf8().constData());
        return nullptr;
    }
    current = new BridgeEndpoint(connection);
    return current;
}

// The two helpers receive *this before the constructor body runs; connection_, name_ and exports_
// are declared before them and so already exist. `current` is set only after this returns, so
// nothing constructed here may call Instance().
BridgeEndpoint::BridgeEndpoint(const QDBusConnection& connection)
    : QObject(QCoreApplication::instance()), connection_(connection), name_(connection.baseService().toStdString()),
      classes_(std::make_unique<PublishedClasses>(*this)), channels_(std::make_unique<PeerChannels>(*this))
{
    // Only scriptable slots are exported, so Call can be reached from the bus and
    // OnNameOwnerChanged cannot.
    connection_.registerObject(QString::fromLatin1(kBridgePath), this, QDBusConnection::ExportScriptableSlots);
    connection_.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                        SLOT(OnNameOwnerChanged(QString, QString, QString)));
}

BridgeEndpoint::~BridgeEndpoint()
{
    // Arguments still waiting to be given back go now, while the proxies' endpoint is whole.
    QCoreApplication::removePostedEvents(this);
    // Reset by hand because the members would otherwise be destroyed only after the body, when the
    // bus connection has already been given up.
    channels_.reset();
    connection_.unregisterObject(QString::fromLatin1(kBridgePath));
    QDBusConnection::disconnectFromBus(QStringLiteral("rux-bridge"));
}

// S_OK means only that a reply came and could be decoded; the result of the served call itself is
// in reply.result, which may be a failure.
HRESULT BridgeEndpoint::Send(const std::string& peer, Operation operation, const std::string& request, Reply& reply)
{
    if (IsGone(peer))
        return RPC_E_DISCONNECTED;
    // Counted after the check for a gone peer, so calls failed there do not count. Three Sends and
    // two Posts to living peers give CallsSent() 5 and CallsWaitedFor() 3.
    ++callsSent_;
    ++callsWaitedFor_;
    std::string answer;
    HRESULT hr = E_FAIL;
    PeerChannel* channel = channels_->To(peer);
    // Only Unheard falls back to the bus. The other outcomes must not, since sending a request
    // again that may have been served could run it twice.
    switch (channel != nullptr ? channel->Call(request, answer) : PeerChannel::Outcome::Unheard) {
    case PeerChannel::Outcome::Answered: hr = S_OK; break;
    case PeerChannel::Outcome::Refused:
        std::fprintf(stderr, "RuxGantt bridge: %s refused a request: %s\n", peer.c_str(), answer.c_str());
        return RPC_E_INVALID_DATA;
    case PeerChannel::Outcome::Closed: return RPC_E_DISCONNECTED;
    case PeerChannel::Outcome::Unheard:
        // No channel, or one the peer never answered on: the request was not served, it goes through the bus.
        hr = SendOnBus(peer, request, answer);
        break;
    }
    if (FAILED(hr))
        return hr;
    PeerMarshaller marshaller(*this, peer);
    std::string error;
    if (!DecodeReply(answer, operation, reply, marshaller, &error)) {
        std::fprintf(stderr, "RuxGantt bridge: refused a reply from %s: %s\n", peer.c_str(), error.c_str());
        return RPC_E_INVALID_DATA;
    }
    return S_OK;
}

// Calls asynchronously and waits in a local event loop, so that a peer which calls back while
// serving this request gets its answer instead of both sides waiting for each other.
HRESULT BridgeEndpoint::SendOnBus(const std::string& peer, const std::string& request, std::string& answer)
{
    // Send has checked this already, but the peer may have left during the attempt on the channel.
    if (IsGone(peer))
        return RPC_E_DISCONNECTED;
    QDBusPendingCall pending = connection_.asyncCall(CallMessage(peer, request), kNoTimeout);
    if (!pending.isFinished()) {
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        const QString peerName = QString::fromStdString(peer);
        // With no timeout, this is what ends the wait when the peer leaves. OnNameOwnerChanged
        // records the peer as gone before it emits. The lambda refers to locals of this block;
        // having the loop as its context disconnects it when the loop is destroyed.
        connect(this, &BridgeEndpoint::NameOwnerChanged, &loop, [&](const QString& name, const QString& owner) {
            if (name == peerName && owner.isEmpty())
                loop.quit();
        });
        // Checked again once connected: the peer may have left in between.
        if (!IsGone(peer) && !pending.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop was ended, or not entered, because the peer left: there is no reply to read.
    if (!pending.isFinished())
        return RPC_E_DISCONNECTED;
    const QDBusMessage message = pending.reply();
    // Only the peer's own refusal of the bytes is reported as bad data; every other bus error
    // counts as a lost peer.
    if (message.type() == QDBusMessage::ErrorMessage) {
        if (message.errorName() == QLatin1String(kBadMessageError))
            return RPC_E_INVALID_DATA;
        return RPC_E_DISCONNECTED;
    }
    if (message.signature() != QLatin1String("ay"))
        return RPC_E_INVALID_DATA;
    const QByteArray bytes = message.arguments().value(0).toByteArray();
    answer.assign(bytes.constData(), size_t(bytes.size()));
    return S_OK;
}

// A request that cannot be encoded fails here with the marshaller's code, and nothing is sent.
HRESULT BridgeEndpoint::Ask(const std::string& peer, const Request& request, Reply& reply)
{
    PeerMarshaller marshaller(*this, peer);
    HRESULT hr = S_OK;
    const std::string bytes = EncodeRequest(request, marshaller, &hr);
    if (FAILED(hr))
        return hr;
    return Send(peer, request.operation, bytes, reply);
}

// Gives no sign of failure: a request to a peer that is gone is dropped without being counted.
void BridgeEndpoint::Post(const std::string& peer, const std::string& request)
{
    if (IsGone(peer))
        return;
    ++callsSent_;
    if (PeerChannel* channel = channels_->To(peer))
        channel->Post(request);
    else
        PostOnBus(peer, request);
}

void BridgeEndpoint::PostOnBus(const std::string& peer, const std::string& request)
{
    // Sent without asking for a reply: nobody would read it, and a reply is one
    // more message through the bus for each reference given back.
    connection_.send(CallMessage(peer, request));
}

// False only for bytes that do not decode. A served call that fails still returns true, with its
// failure inside the encoded reply.
bool BridgeEndpoint::Answer(const std::string& sender, std::string_view bytes, std::string& answer,
                            std::string* refusal)
{
    // What the served call does waits for its answers, whatever the caller it interrupted asked for.
    struct AnsweredCalls {
        // Restored by the destructor on both ways out. If the interrupted code had two scopes
        // open, the served call sees 0 and the interrupted code sees 2 again afterwards.
        int depth = std::exchange(UnansweredDepth(), 0);
        ~AnsweredCalls() { UnansweredDepth() = depth; }
    } answered;
    Request request;
    Reply reply;
    std::string error;
    PeerMarshaller marshaller(*this, sender);
    if (!DecodeRequest(bytes, request, marshaller, &error)) {
        *refusal = "Refused a request from " + sender + ": " + error;
        return false;
    }
    ServeRequest(*this, *classes_, sender, request, reply);
    answer = EncodeReply(request.operation, reply, marshaller);
    ReleaseAfterReply(std::move(request.arguments));
    return true;
}

QByteArray BridgeEndpoint::Call(const QByteArray& bytes)
{
    std::string answer, refusal;
    if (!Answer(message().service().toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())), answer,
                &refusal)) {
        // sendErrorReply marks the reply as handled, so Qt does not send the empty array returned
        // below as a second answer.
        sendErrorReply(QString::fromLatin1(kBadMessageError), QString::fromStdString(refusal));
        return {};
    }
    return QByteArray(answer.data(), qsizetype(answer.size()));
}

// The channel is used again after the request is served, which may take nested calls, so it must
// stay alive until then. A posted request has no one to refuse to, so its refusal is only printed.
void BridgeEndpoint::Serve(PeerChannel& channel, uint32_t serial, std::string request, bool answer)
{
    std::string reply, refusal;
    const std::string sender = channel.Peer();
    if (!Answer(sender, request, reply, &refusal)) {
        if (answer)
            channel.Refuse(serial, refusal);
        else
            std::fprintf(stderr, "RuxGantt bridge: %s\n", refusal.c_str());
        return;
    }
    if (answer)
        channel.Reply(serial, reply);
}

void BridgeEndpoint::ReleaseAfterReply(std::vector<CComVariant> arguments)
{
    // The objects among a request's arguments are given back once the reply is
    // on its way: the caller waits for the reply, not for them, and an object
    // passed again by the next call is still known here.
    const bool objects = std::any_of(arguments.begin(), arguments.end(), [](const CComVariant& argument) {
        return argument.vt == VT_DISPATCH || argument.vt == VT_UNKNOWN;
    });
    if (!objects)
        return;
    // Shared, so that copying the lambda does not copy the variants and add references. If the
    // endpoint goes first, its destructor drops the queued event and the arguments with it.
    auto held = std::make_shared<std::vector<CComVariant>>(std::move(arguments));
    QMetaObject::invokeMethod(
        this, [held] { held->clear(); }, Qt::QueuedConnection);
}

// Keeps one proxy for each (peer, id), so the same remote object is the same pointer here.
// Receiving id 7 three times from a peer while its proxy lives creates one proxy and calls
// CountReceived twice.
IUnknown* BridgeEndpoint::Import(const std::string& peer, uint64_t id)
{
    auto known = imports_.find({peer, id});
    if (known != imports_.end()) {
        known->second->AddRef();
        known->second->CountReceived();
        return known->second;
    }
    auto* proxy = new RemoteObject(*this, peer, id);
    // The map stores a plain pointer without a reference, so the entry must be removed through
    // Forget before the proxy is destroyed.
    imports_[{peer, id}] = proxy;
    return proxy;
}

void BridgeEndpoint::Forget(const std::string& peer, uint64_t id)
{
    imports_.erase({peer, id});
}

void BridgeEndpoint::PeerGone(const std::string& peer)
{
    // Inserting first makes a second call return at once and lets whatever runs below already see
    // the peer as gone. Names are not taken out again: the bus does not reuse unique names.
    if (!gone_.insert(peer).second)
        return;
    channels_->PeerLeft(peer);
    exports_.DropClient(peer);
}

bool BridgeEndpoint::IsOnBus(const std::string& name)
{
    // Only unique names such as ":1.42" are asked about; an empty or well-known name is false
    // without a round trip to the bus.
    if (name.size() < 2 || name[0] != ':' || IsGone(name))
        return false;
    // A name that leaves after the answer is heard of as it leaves (PeerGone); one that never
    // was would never be: only the bus can tell.
    const QDBusReply<bool> registered = connection_.interface()->isServiceRegistered(QString::fromStdString(name));
    return registered.isValid() && registered.value();
}

void BridgeEndpoint::OnNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    // A well-known name can lose its owner while the process lives on, so only unique names mark a
    // peer as gone. This comes before the signal because waiting calls check IsGone.
    if (newOwner.isEmpty() && name.startsWith(QLatin1Char(':')))
        PeerGone(name.toStdString());
    emit NameOwnerChanged(name, newOwner);
}

} // namespace bridge
