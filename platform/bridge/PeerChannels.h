#pragma once
// The direct channels of this process to the others it talks to: each process
// listens on a unix socket named by its process id in a folder only its user
// may enter, and a process calling another for the first time connects there
// instead of sending every message through the bus daemon. Both ends name
// themselves by their unique bus names and check each other: the socket's
// peer must be of this user and have the process id the bus gives for the name
// it claims. A peer without such a socket, or that does not answer as
// expected, is reached through the bus.

#include "platform/bridge/PeerChannel.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QSocketNotifier;

namespace bridge {

class BridgeEndpoint;

class PeerChannels {
public:
    explicit PeerChannels(BridgeEndpoint& endpoint);
    ~PeerChannels();
    PeerChannels(const PeerChannels&) = delete;
    PeerChannels& operator=(const PeerChannels&) = delete;

    // The folder of the listening sockets: $XDG_RUNTIME_DIR/ruxgantt-bridge, or
    // rux-runtime-<uid>/bridge in the temporary folder; "" when none is safe.
    static std::string SocketFolder();
    // The listening socket of the process `pid`.
    static std::string SocketPath(const std::string& folder, long pid);

    // The open channel to peer, connected on first use; null when the peer is
    // reached through the bus.
    PeerChannel* To(const std::string& peer);
    // Whether calls to peer go through an open channel now.
    bool IsDirect(const std::string& peer) const;
    // The peer left the bus: its channels close.
    void PeerLeft(const std::string& peer);
    bool Listening() const { return listener_ >= 0; }

private:
    void Listen();
    void Accept();
    std::shared_ptr<PeerChannel> Open(const std::string& peer);
    std::shared_ptr<PeerChannel> Adopt(int fd, const std::string& peer, long acceptedPid);
    bool AcceptHello(PeerChannel& channel, const std::string& name, long pid);
    void Closed(PeerChannel& channel);
    // Drops closed channels nobody is using any more.
    void Prune();

    BridgeEndpoint& endpoint_;
    // Where this process listens and looks for its peers' sockets, chosen once.
    std::string folder_;
    int listener_ = -1;
    std::string path_;
    QSocketNotifier* accepting_ = nullptr;
    std::map<std::string, std::shared_ptr<PeerChannel>> routes_;
    std::vector<std::shared_ptr<PeerChannel>> channels_;
    std::set<std::string> busOnly_;
};

} // namespace bridge
