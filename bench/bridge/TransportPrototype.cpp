// Prototype: round trips over a peer-to-peer D-Bus connection and over a bare
// unix socket, each side waiting in its Qt event loop.

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusServer>

#include <chrono>
#include <climits>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Compares what one small request and answer cost over three paths: a socket waited on in a Qt
// event loop, the same socket waited on with poll, and a D-Bus connection without a bus daemon.
// RunTransportPrototype forks one child for the socket and one for D-Bus, then plays the client
// for both in turn. Socket messages are a four-byte length in host byte order followed by the
// body. The D-Bus child hands its address back through a pipe, and both children are ended and
// reaped at the end.
class EchoObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ruxgantt.Proto")
public slots:
    // Answers with the first 16 bytes, so a 400-byte request gets as large an answer body as over
    // the socket.
    Q_SCRIPTABLE QByteArray Call(const QByteArray& request) { return request.left(16); }
};

namespace {

using Clock = std::chrono::steady_clock;

void Print(const char* step, int count, Clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s %d %.1f\n", step, count, ms);
    std::fflush(stdout);
}

// Loops because a stream socket may deliver a message in pieces. Returns false at end of stream or
// on an error, and true at once for size 0.
bool ReadAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

void SocketServer(int fd)
{
    int argc = 1;
    char name[] = "proto";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        uint32_t size = 0;
        // The read fails once every copy of the other end is closed; that is how this child learns
        // to stop.
        if (!ReadAll(fd, reinterpret_cast<char*>(&size), 4)) {
            QCoreApplication::quit();
            return;
        }
        std::string body(size, '\0');
        ReadAll(fd, body.data(), size);
        // 20 bytes go out: the length 16 in the first four, then 16 bytes of body.
        std::string reply(20, 'r');
        uint32_t replySize = 16;
        std::memcpy(reply.data(), &replySize, 4);
        (void)!write(fd, reply.data(), reply.size());
    });
    application.exec();
    // Ends the child here, so it never returns into the client code of RunTransportPrototype that
    // it inherited by the fork.
    _exit(0);
}

void DBusServer(int pipeOut)
{
    int argc = 1;
    char name[] = "proto";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QDBusServer server(QStringLiteral("unix:tmpdir=/tmp"));
    EchoObject echo;
    // Objects are registered per connection, so echo is registered anew on each one; the copy is
    // needed because the argument is const and registerObject is not.
    QObject::connect(&server, &QDBusServer::newConnection, [&](const QDBusConnection& connection) {
        QDBusConnection(connection).registerObject(QStringLiteral("/echo"), &echo,
                                                   QDBusConnection::ExportScriptableSlots);
    });
    // The newline tells the reader where the address ends. It is written once the server exists,
    // so the client cannot try to connect too early.
    const QByteArray address = server.address().toUtf8() + '\n';
    (void)!write(pipeOut, address.constData(), size_t(address.size()));
    close(pipeOut);
    application.exec();
    _exit(0);
}

} // namespace

// Forks the servers before the caller's application exists; then times them.
void RunTransportPrototype(int count)
{
    int pair[2];
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    const pid_t socketChild = fork();
    if (socketChild == 0) {
        // A copy of the parent's end kept here would hold the stream open, and this child would
        // never see it end.
        close(pair[0]);
        SocketServer(pair[1]);
    }
    close(pair[1]);
    int addressPipe[2];
    (void)!pipe(addressPipe);
    const pid_t busChild = fork();
    if (busChild == 0) {
        close(addressPipe[0]);
        DBusServer(addressPipe[1]);
    }
    // With the parent's write end closed, the read below returns 0 if the child dies before
    // writing an address, instead of blocking.
    close(addressPipe[1]);
    std::string address;
    char c = 0;
    while (read(addressPipe[0], &c, 1) == 1 && c != '\n')
        address += c;
    close(addressPipe[0]);

    int argc = 1;
    char name[] = "proto";
    char* argv[] = {name, nullptr};
    {
        QCoreApplication application(argc, argv);
        const int fd = pair[0];
        std::string request(400, 'q');
        const uint32_t size = uint32_t(request.size() - 4);
        // The length counts the body alone: 400 bytes are sent, and the first four hold 396.
        std::memcpy(request.data(), &size, 4);
        {
            // This block ends the notifier before the poll loop reads the same descriptor and
            // before it is closed.
            QSocketNotifier notifier(fd, QSocketNotifier::Read);
            bool done = false;
            QEventLoop* waiting = nullptr;
            QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
                uint32_t got = 0;
                ReadAll(fd, reinterpret_cast<char*>(&got), 4);
                std::string body(got, '\0');
                ReadAll(fd, body.data(), got);
                done = true;
                // waiting is set only while a loop exists, so the handler cannot quit one already
                // destroyed.
                if (waiting)
                    waiting->quit();
            });
            const auto start = Clock::now();
            for (int i = 0; i < count; ++i) {
                done = false;
                (void)!write(fd, request.data(), request.size());
                QEventLoop loop;
                waiting = &loop;
                if (!done)
                    loop.exec(QEventLoop::ExcludeUserInputEvents);
                waiting = nullptr;
            }
            Print("proto_socket_loop", count, start);
        }
        {
            const auto start = Clock::now();
            for (int i = 0; i < count; ++i) {
                (void)!write(fd, request.data(), request.size());
                // Blocks without an event loop, so the gap between this step and the previous one
                // shows what waiting in Qt adds.
                pollfd wait{fd, POLLIN, 0};
                poll(&wait, 1, -1);
                uint32_t got = 0;
                ReadAll(fd, reinterpret_cast<char*>(&got), 4);
                std::string body(got, '\0');
                ReadAll(fd, body.data(), got);
            }
            Print("proto_socket_poll", count, start);
        }
        close(fd);

        // The name p identifies the connection in Qt's table and must match the one passed to
        // disconnectFromPeer.
        QDBusConnection peer = QDBusConnection::connectToPeer(QString::fromStdString(address), QStringLiteral("p"));
        if (!peer.isConnected()) {
            std::fprintf(stderr, "no p2p: %s\n", peer.lastError().message().toUtf8().constData());
        } else {
            const QByteArray bytes(400, 'q');
            const auto start = Clock::now();
            for (int i = 0; i < count; ++i) {
                // The service name is empty because no bus stands between the two sides to route
                // by name.
                QDBusMessage message = QDBusMessage::createMethodCall(QString(), QStringLiteral("/echo"),
                                                                      QStringLiteral("org.ruxgantt.Proto"),
                                                                      QStringLiteral("Call"));
                message << bytes;
                // INT_MAX means no timeout, so a slow answer is not turned into an error.
                QDBusPendingCall pending = peer.asyncCall(message, INT_MAX);
                QEventLoop loop;
                QDBusPendingCallWatcher watcher(pending);
                QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
                if (!pending.isFinished())
                    loop.exec(QEventLoop::ExcludeUserInputEvents);
                if (pending.reply().type() != QDBusMessage::ReplyMessage) {
                    std::fprintf(stderr, "p2p: no reply %s\n", pending.reply().errorMessage().toUtf8().constData());
                    break;
                }
            }
            Print("proto_p2p_qtdbus", count, start);
        }
        QDBusConnection::disconnectFromPeer(QStringLiteral("p"));
    }
    // The D-Bus child has no end condition of its own, so it is stopped by a signal.
    kill(busChild, SIGTERM);
    int status = 0;
    waitpid(busChild, &status, 0);
    // The order matters: the D-Bus child was forked while pair[0] was open and holds a copy of it.
    // Only after it has gone does the socket child see the end of the stream and exit, so waiting
    // for the socket child first would hang.
    waitpid(socketChild, &status, 0);
}

#include "TransportPrototype.moc"
