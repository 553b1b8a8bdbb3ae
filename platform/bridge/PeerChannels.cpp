#include "platform/bridge/PeerChannels.h"

#include "platform/bridge/BridgeEndpoint.h"

#include <QtCore/QSocketNotifier>
#include <QtDBus/QDBusConnectionInterface>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace bridge {

namespace {

// A folder of this user's that nobody else may enter, made when missing;
// false for one someone else made, or a link planted in its place.
bool PrivateFolder(const std::string& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 0077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool PeerCredentials(int fd, ucred& credentials)
{
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials;
}

// The process id the bus gives for a unique name, 0 when it has none.
long BusPid(BridgeEndpoint& endpoint, const std::string& name)
{
    const QDBusReply<uint> pid = endpoint.Connection().interface()->servicePid(QString::fromStdString(name));
    return pid.isValid() ? long(pid.value()) : 0;
}

} // namespace

std::string PeerChannels::SocketFolder()
{
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        base = runtime;
        base += "/ruxgantt-bridge";
    } else {
        const char* temporary = std::getenv("TMPDIR");
        base = (temporary != nullptr && *temporary == '/') ? temporary : "/tmp";
        base += "/rux-runtime-" + std::to_string(::getuid());
        if (!PrivateFolder(base))
            return {};
        base += "/bridge";
    }
    return PrivateFolder(base) ? base : std::string();
}

std::string PeerChannels::SocketPath(const std::string& folder, long pid)
{
    return folder.empty() ? std::string() : folder + "/" + std::to_string(pid);
}

PeerChannels::PeerChannels(BridgeEndpoint& endpoint) : endpoint_(endpoint), folder_(SocketFolder())
{
    Listen();
}

PeerChannels::~PeerChannels()
{
    for (const auto& channel : channels_)
        channel->Close(false);
    if (listener_ >= 0) {
        delete accepting_;
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

void PeerChannels::Listen()
{
    const std::string path = SocketPath(folder_, long(::getpid()));
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // A socket of this process id left by an earlier process.
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    path_ = path;
    accepting_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(accepting_, &QSocketNotifier::activated, [this] { Accept(); });
}

void PeerChannels::Accept()
{
    Prune();
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        ucred credentials{};
        if (!PeerCredentials(fd, credentials) || credentials.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        Adopt(fd, std::string(), long(credentials.pid))->SendHello(endpoint_.Name());
    }
}

std::shared_ptr<PeerChannel> PeerChannels::Adopt(int fd, const std::string& peer, long acceptedPid)
{
    PeerChannel::Events events;
    if (peer.empty())
        events.hello = [this, acceptedPid](PeerChannel& channel, const std::string& name) {
            return AcceptHello(channel, name, acceptedPid);
        };
    events.request = [this](PeerChannel& channel, uint32_t serial, std::string request, bool answer) {
        endpoint_.Serve(channel, serial, std::move(request), answer);
    };
    events.closed = [this](PeerChannel& channel) { Closed(channel); };
    auto channel = std::make_shared<PeerChannel>(fd, peer, std::move(events));
    channels_.push_back(channel);
    return channel;
}

bool PeerChannels::AcceptHello(PeerChannel& channel, const std::string& name, long pid)
{
    // The bus vouches for the name: its owner must be the process at the other end.
    if (name == endpoint_.Name() || endpoint_.IsGone(name) || BusPid(endpoint_, name) != pid)
        return false;
    // Calls to it go on as they went: through an open channel, or through the bus once that was chosen.
    auto route = routes_.find(name);
    if (busOnly_.count(name) == 0 && (route == routes_.end() || !route->second->IsOpen())) {
        for (const auto& known : channels_)
            if (known.get() == &channel)
                routes_[name] = known;
    }
    return true;
}

PeerChannel* PeerChannels::To(const std::string& peer)
{
    auto route = routes_.find(peer);
    if (route != routes_.end())
        return route->second->IsOpen() ? route->second.get() : nullptr;
    // A process's calls to its own objects through the bus (a class it offers itself) stay there.
    if (busOnly_.count(peer) != 0 || peer == endpoint_.Name())
        return nullptr;
    Prune();
    std::shared_ptr<PeerChannel> channel = Open(peer);
    if (!channel) {
        busOnly_.insert(peer);
        return nullptr;
    }
    routes_[peer] = channel;
    return channel.get();
}

bool PeerChannels::IsDirect(const std::string& peer) const
{
    auto route = routes_.find(peer);
    return route != routes_.end() && route->second->IsOpen();
}

std::shared_ptr<PeerChannel> PeerChannels::Open(const std::string& peer)
{
    const long pid = BusPid(endpoint_, peer);
    sockaddr_un address{};
    if (pid <= 0 || !FillAddress(SocketPath(folder_, pid), address))
        return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    int connected = 0;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    // The listening socket must be the peer's own: its process, this user.
    ucred credentials{};
    if (connected != 0 || !PeerCredentials(fd, credentials) || long(credentials.pid) != pid ||
        credentials.uid != ::getuid()) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<PeerChannel> channel = Adopt(fd, peer, 0);
    channel->SendHello(endpoint_.Name());
    return channel;
}

void PeerChannels::Closed(PeerChannel& channel)
{
    const std::string peer = channel.Peer();
    if (peer.empty())
        return; // accepted, and never named itself
    if (channel.Heard()) {
        // The peer's end closed: it ended, or broke the rules; it is gone for this process.
        endpoint_.PeerGone(peer);
        return;
    }
    // Connected to, but the peer never said who it is: it takes the bus from now on,
    // with what was posted to it here; calls waiting for it send again.
    auto route = routes_.find(peer);
    if (route != routes_.end() && route->second.get() == &channel)
        routes_.erase(route);
    busOnly_.insert(peer);
    for (const std::string& request : channel.TakeUnheardPosts())
        endpoint_.PostOnBus(peer, request);
}

void PeerChannels::PeerLeft(const std::string& peer)
{
    const std::vector<std::shared_ptr<PeerChannel>> open = channels_;
    for (const auto& channel : open)
        if (channel->Peer() == peer)
            channel->Close();
}

void PeerChannels::Prune()
{
    // A closed channel still used further up the stack holds another reference;
    // a peer's route stays, closed, once the peer is gone.
    std::erase_if(channels_, [](const std::shared_ptr<PeerChannel>& channel) {
        return !channel->IsOpen() && channel.use_count() == 1;
    });
}

} // namespace bridge
