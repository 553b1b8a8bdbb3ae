#pragma once
// A direct channel to one other process: a connected unix stream socket that
// carries the bridge's requests and replies as frames (ChannelFrame.h),
// served from this thread's event loop. Calls out wait in an event loop that
// serves incoming requests and repaints but takes no user input; the socket
// closing fails them at once. The channel reports requests, its peer's hello
// and its end to its owner.

#include "platform/bridge/ChannelFrame.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;
class QSocketNotifier;

namespace bridge {

class PeerChannel : public std::enable_shared_from_this<PeerChannel> {
public:
    struct Events {
        // The peer named itself; false refuses it and closes the channel.
        std::function<bool(PeerChannel& channel, const std::string& name)> hello;
        // A request came; a call (`answer`) must be answered with Reply or Refuse and its serial.
        std::function<void(PeerChannel& channel, uint32_t serial, std::string request, bool answer)> request;
        // The channel closed: the peer ended, or broke the rules.
        std::function<void(PeerChannel& channel)> closed;
    };

    // Takes over the connected socket `fd`. `peer` is the unique bus name of
    // the process connected to, or "" for a connection accepted from one that
    // is still to name itself.
    PeerChannel(int fd, std::string peer, Events events);
    ~PeerChannel();
    PeerChannel(const PeerChannel&) = delete;
    PeerChannel& operator=(const PeerChannel&) = delete;

    enum class Outcome {
        Answered, // the reply is in `answer`
        Refused,  // the peer refused the request; its reason is in `answer`
        Closed,   // the channel closed before the answer
        Unheard,  // the channel closed before the peer named itself: the request was not served
    };
    // Sends a request and waits for its answer (see above).
    Outcome Call(const std::string& request, std::string& answer);
    void Post(const std::string& request);
    void Reply(uint32_t serial, const std::string& reply);
    void Refuse(uint32_t serial, const std::string& reason);
    void SendHello(const std::string& ownName);

    // The peer's unique bus name, "" until an accepted peer named itself.
    const std::string& Peer() const { return peer_; }
    bool Heard() const { return heard_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Requests posted before the peer named itself (to send another way when it never does).
    std::vector<std::string> TakeUnheardPosts() { return std::move(unheardPosts_); }
    // Closes the socket; `tell` reports it to the owner.
    void Close(bool tell = true);

private:
    struct Waiter {
        Outcome outcome = Outcome::Closed;
        bool done = false;
        std::string* answer = nullptr;
        QEventLoop* loop = nullptr;
    };

    void Write(FrameKind kind, uint32_t serial, const std::string& payload);
    void Flush();
    void OnReadable();
    // False when the frame broke the rules (the channel is closed then).
    bool Handle(FrameKind kind, uint32_t serial, std::string payload);

    int fd_;
    std::string peer_;
    bool heard_ = false;
    Events events_;
    QSocketNotifier* reading_ = nullptr;
    QSocketNotifier* writing_ = nullptr;
    std::string in_;
    size_t inStart_ = 0;
    std::string out_;
    size_t outStart_ = 0;
    uint32_t lastSerial_ = 0;
    std::map<uint32_t, Waiter*> waiters_;
    std::vector<std::string> unheardPosts_;
};

} // namespace bridge
