/*
 * Carries bridge frames over a stream socket to one other process, driven by Qt's socket
 * notifiers. Write sends at once what the socket takes and queues the rest in out_ for Flush;
 * OnReadable gathers bytes in in_, cuts them into frames and gives each to Handle. Call waits in a
 * nested event loop until Handle or Close settles its Waiter, found by serial in waiters_. Nothing
 * but a hello is accepted until the peer has named itself, which heard_ records. Close ends the
 * waiting calls and may run inside any of these, so they check IsOpen or hold a reference to the
 * channel.
 */
#include "platform/bridge/PeerChannel.h"

#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace bridge {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// Read at once before the frames are handled; the rest waits for the next round.
constexpr int kMostChunksAtOnce = 16;

} // namespace

PeerChannel::PeerChannel(int fd, std::string peer, Events events)
    : fd_(fd), peer_(std::move(peer)), events_(std::move(events))
{
    reading_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
    QObject::connect(reading_, &QSocketNotifier::activated, [this] { OnReadable(); });
    writing_ = new QSocketNotifier(fd_, QSocketNotifier::Write);
    // A socket with room is writable nearly all the time, so this notifier is on only while bytes
    // are queued.
    writing_->setEnabled(false);
    QObject::connect(writing_, &QSocketNotifier::activated, [this] {
        auto keep = shared_from_this();
        Flush();
    });
}

PeerChannel::~PeerChannel()
{
    // Without telling the owner, as that needs shared_from_this, which no longer works in a
    // destructor. The notifiers are deleted here rather than in Close, because Close may run
    // inside one's signal.
    Close(false);
    delete reading_;
    delete writing_;
}

void PeerChannel::Close(bool tell)
{
    if (fd_ < 0)
        return;
    // The notifiers stop before the descriptor is closed, as its number may soon belong to another
    // file.
    reading_->setEnabled(false);
    writing_->setEnabled(false);
    QObject::disconnect(reading_, nullptr, nullptr, nullptr);
    QObject::disconnect(writing_, nullptr, nullptr, nullptr);
    ::close(fd_);
    fd_ = -1;
    in_ = std::string();
    out_ = std::string();
    inStart_ = outStart_ = 0;
    // Each waiter lives on the stack of a Call still running. Marking it done and quitting its
    // loop lets that Call return; Unheard tells it that no hello ever came from the peer.
    for (auto& [serial, waiter] : waiters_) {
        waiter->outcome = heard_ ? Outcome::Closed : Outcome::Unheard;
        waiter->done = true;
        if (waiter->loop != nullptr)
            waiter->loop->quit();
    }
    waiters_.clear();
    if (tell && events_.closed) {
        // What the owner does about it may end the owner's last use of this channel.
        auto keep = shared_from_this();
        events_.closed(*this);
    }
}

void PeerChannel::SendHello(const std::string& ownName)
{
    Write(FrameKind::Hello, kChannelVersion, ownName);
}

PeerChannel::Outcome PeerChannel::Call(const std::string& request, std::string& answer)
{
    if (!IsOpen())
        return heard_ ? Outcome::Closed : Outcome::Unheard;
    // Requests served while waiting may drop the owner's last reference to the channel.
    auto keep = shared_from_this();
    // Serial 0 is left to posts, so after 0xFFFFFFFF the count goes on at 1.
    if (++lastSerial_ == 0)
        lastSerial_ = 1;
    const uint32_t serial = lastSerial_;
    Waiter waiter;
    waiter.answer = &answer;
    // Registered before writing, so that a Close inside Write finds this waiter and settles it.
    waiters_[serial] = &waiter;
    Write(FrameKind::Call, serial, request);
    // Write may already have closed the channel. Entering the loop then would wait for a quit that
    // has come and gone.
    if (!waiter.done) {
        QEventLoop loop;
        waiter.loop = &loop;
        // Incoming frames are still handled here, while user input is held back. A request served
        // in this loop may make a Call of its own; this one then returns only after that inner one
        // has, even if its answer came first.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Handle and Close have normally removed the entry already; this makes sure no pointer to the
    // local waiter stays behind.
    waiters_.erase(serial);
    return waiter.outcome;
}

void PeerChannel::Post(const std::string& request)
{
    // Remembered as well as sent, even on a closed channel, until the peer's hello clears the
    // list.
    if (!heard_)
        unheardPosts_.push_back(request);
    Write(FrameKind::Post, 0, request);
}

void PeerChannel::Reply(uint32_t serial, const std::string& reply)
{
    Write(FrameKind::Reply, serial, reply);
}

void PeerChannel::Refuse(uint32_t serial, const std::string& reason)
{
    Write(FrameKind::Refusal, serial, reason);
}

void PeerChannel::Write(FrameKind kind, uint32_t serial, const std::string& payload)
{
    if (!IsOpen())
        return;
    // The size field also counts the kind and the serial, 1 + 4 bytes, so the largest payload is
    // 134217728 - 5 = 134217723 bytes.
    if (payload.size() > kMaxFrameSize - 5) {
        // More than the peer takes: it would close the channel; the caller learns it as a closed one.
        std::fprintf(stderr, "RuxGantt bridge: a message of %zu bytes is too long for %s\n", payload.size(),
                     peer_.c_str());
        Close();
        return;
    }
    const std::string header = FrameHeader(kind, serial, payload.size());
    size_t sent = 0;
    // With bytes still queued the new frame must go behind them, or it would land in the middle of
    // another frame.
    if (outStart_ == out_.size()) {
        // Nothing queued: straight to the socket, header and payload at once.
        iovec parts[2] = {{const_cast<char*>(header.data()), header.size()},
                          {const_cast<char*>(payload.data()), payload.size()}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = 2;
        ssize_t written = 0;
        // MSG_NOSIGNAL turns a write to a vanished peer into an error instead of a signal that
        // ends the process. A full socket counts as 0 bytes sent.
        do
            written = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        while (written < 0 && errno == EINTR);
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            Close();
            return;
        }
        sent = written < 0 ? 0 : size_t(written);
        if (sent == header.size() + payload.size())
            return;
        out_.clear();
        outStart_ = 0;
    }
    // Queues what the socket did not take. With a 9 byte header and a payload of 100, 4 bytes sent
    // leave 5 of the header and the whole payload; 30 sent leave the payload from byte 21 on.
    if (sent < header.size()) {
        out_.append(header, sent, std::string::npos);
        out_.append(payload);
    } else {
        out_.append(payload, sent - header.size(), std::string::npos);
    }
    writing_->setEnabled(true);
}

void PeerChannel::Flush()
{
    while (IsOpen() && outStart_ < out_.size()) {
        const ssize_t written =
            ::send(fd_, out_.data() + outStart_, out_.size() - outStart_, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full socket keeps the rest queued and the notifier on, so the next round goes on from
        // outStart_.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                Close();
            return;
        }
        outStart_ += size_t(written);
    }
    if (!IsOpen())
        return;
    out_.clear();
    outStart_ = 0;
    writing_->setEnabled(false);
}

void PeerChannel::OnReadable()
{
    // A handler may release the owner's last reference while the loop below still uses the
    // members.
    auto keep = shared_from_this();
    bool ended = false;
    char chunk[kReadChunk];
    // At most 16 chunks of 64 KiB, 1 MiB, a round; the notifier fires again for what is left in
    // the socket.
    for (int chunks = 0; chunks < kMostChunksAtOnce;) {
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            in_.append(chunk, size_t(got));
            ++chunks;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Only noted here, so that frames sent just before the peer closed are still handled
        // below.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Each frame is taken off before it is handled: handling may wait in an
    // event loop that reads and handles the frames after it.
    while (IsOpen()) {
        Frame frame;
        size_t used = 0;
        std::string error;
        // Taken afresh each time, because a nested OnReadable during Handle may have changed both
        // in_ and inStart_.
        const std::string_view left = std::string_view(in_).substr(inStart_);
        // Until the peer has named itself, nothing larger than a hello is waited for.
        const FrameReader::Result result =
            FrameReader::Take(left, frame, &used, &error, heard_ ? kMaxFrameSize : kMaxHelloFrameSize);
        if (result == FrameReader::Result::NeedMore)
            break;
        if (result == FrameReader::Result::Bad) {
            std::fprintf(stderr, "RuxGantt bridge: closed the channel of %s: %s\n",
                         peer_.empty() ? "a process" : peer_.c_str(), error.c_str());
            Close();
            return;
        }
        // The frame's payload is a view into in_, so it is copied before the buffer is cleared or
        // moved.
        std::string payload(frame.payload);
        inStart_ += used;
        // Consumed bytes are erased only when they exceed one chunk and half of the buffer, which
        // keeps the copying low: 70000 used of 100000 are erased, 70000 of 200000 stay for now.
        if (inStart_ == in_.size()) {
            in_.clear();
            inStart_ = 0;
        } else if (inStart_ > kReadChunk && inStart_ * 2 > in_.size()) {
            in_.erase(0, inStart_);
            inStart_ = 0;
        }
        if (!Handle(frame.kind, frame.serial, std::move(payload)))
            return;
    }
    if (ended)
        Close();
}

bool PeerChannel::Handle(FrameKind kind, uint32_t serial, std::string payload)
{
    const auto broken = [this](const char* why) {
        std::fprintf(stderr, "RuxGantt bridge: closed the channel of %s: %s\n",
                     peer_.empty() ? "a process" : peer_.c_str(), why);
        Close();
        return false;
    };
    if (!heard_) {
        if (kind != FrameKind::Hello)
            return broken("it did not name itself first");
        const std::string& name = payload;
        // In a hello the serial carries the version. An empty peer_ means that the name was not
        // known beforehand; otherwise it must match.
        if (serial != kChannelVersion || !IsUniqueBusName(name) || (!peer_.empty() && name != peer_))
            return broken("its hello is not the one expected");
        // The owner has the last word on the name. heard_ is still false here, so after a refusal
        // waiting calls end as Unheard.
        if (events_.hello && !events_.hello(*this, name))
            return broken("it is not the process it names");
        peer_ = name;
        heard_ = true;
        unheardPosts_.clear();
        return true;
    }
    switch (kind) {
    case FrameKind::Hello: return broken("a second hello");
    case FrameKind::Call:
    case FrameKind::Post:
        if (events_.request)
            events_.request(*this, serial, std::move(payload), kind == FrameKind::Call);
        // The handler may have closed the channel; false then stops OnReadable from taking more
        // frames.
        return IsOpen();
    case FrameKind::Reply:
    case FrameKind::Refusal: {
        auto waiting = waiters_.find(serial);
        if (waiting == waiters_.end())
            return broken("an answer to no call");
        // Erasing removes only the map's pointer, as the waiter itself belongs to Call. A second
        // answer with the same serial then finds nothing and closes the channel.
        Waiter& waiter = *waiting->second;
        waiters_.erase(waiting);
        *waiter.answer = std::move(payload);
        waiter.outcome = kind == FrameKind::Reply ? Outcome::Answered : Outcome::Refused;
        waiter.done = true;
        // No loop means that Call has not begun to wait; it sees done and skips the loop.
        if (waiter.loop != nullptr)
            waiter.loop->quit();
        return true;
    }
    }
    return true;
}

} // namespace bridge
