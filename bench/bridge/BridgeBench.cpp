// Calls across processes through the automation bridge, on a bus of the
// benchmark's own, to the bridge's test server beside this program:
//   qtdbus_call    N bare D-Bus round trips to the server's bridge method, waited
//                  for as the bridge waits: what a call through the bus daemon costs
//   channel_call   the same request through the direct channel the calls take:
//                  the transport's share of a call
//   invoke_i4      N calls of one number in, one out
//   invoke_strings N calls of 100 texts in and one text out by reference
//   callback       N calls that call back into this process once before answering
//   activate       from asking for the object to the server's first answer
//   dead_peer      from killing the server to the failed call
// Steps of other programs come from the functions below when a module defines them.

#include "platform/bridge/tests/BridgeTestTarget.h"
#include "platform/bridge/tests/PrivateBus.h"

#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/PeerChannels.h"
#include "platform/bridge/RemoteObject.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The map program's Show click to RuxGantt's host-mode window, and the project
// export across processes; each prints its own lines.
extern "C" __attribute__((weak)) void RuxBenchShowHost();
extern "C" __attribute__((weak)) void RuxBenchExportBridge(int count);

namespace {

using Clock = std::chrono::steady_clock;

void Print(const char* step, int count, Clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s %d %.1f\n", step, count, ms);
    std::fflush(stdout);
}

CComPtr<IDispatch> Create(REFCLSID clsid)
{
    CComPtr<IDispatch> object;
    if (FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)))) {
        std::fprintf(stderr, "bridge_bench: the test server did not start\n");
        std::exit(1);
    }
    return object;
}

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::fprintf(stderr, "bridge_bench: %s failed (0x%08X)\n", what, unsigned(hr));
        std::exit(1);
    }
}

// A request that asks the least of the server (giving back no references to
// an object it never gave out), answered at once: one message each way, through
// the bus and each process's D-Bus thread, then through the direct channel, and
// next to nothing of the bridge's.
void BareCalls(IDispatch* server, int count)
{
    CComPtr<bridge::RemoteObject> remote;
    Check(server->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote)), "qtdbus_call");
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    const QString peer = QString::fromStdString(remote->Peer());
    bridge::WireWriter request;
    request.U32(bridge::kMessageMark);
    request.U8(bridge::kWireVersion);
    request.U8(uint8_t(bridge::Operation::Release));
    request.U64(0);
    request.U32(0);
    const QByteArray bytes = QByteArray::fromStdString(request.Data());
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        QDBusMessage message = QDBusMessage::createMethodCall(peer, QString::fromLatin1(bridge::kBridgePath),
                                                              QString::fromLatin1(bridge::kBridgeInterface),
                                                              QStringLiteral("Call"));
        message << bytes;
        QDBusPendingCall pending = endpoint->Connection().asyncCall(message, INT_MAX);
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!pending.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (pending.reply().type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "bridge_bench: qtdbus_call got no reply\n");
            std::exit(1);
        }
    }
    Print("qtdbus_call", count, start);
    bridge::PeerChannel* channel = endpoint->Channels().To(remote->Peer());
    if (channel == nullptr) {
        std::fprintf(stderr, "bridge_bench: no direct channel to the server\n");
        return;
    }
    const auto direct = Clock::now();
    std::string answer;
    for (int i = 0; i < count; ++i)
        if (channel->Call(request.Data(), answer) != bridge::PeerChannel::Outcome::Answered) {
            std::fprintf(stderr, "bridge_bench: channel_call got no reply\n");
            std::exit(1);
        }
    Print("channel_call", count, direct);
}

void InvokeNumbers(IDispatch* server, int count)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        CComVariant argument(i), result;
        Check(DispatchCall(server, kEcho, DISPATCH_METHOD, &argument, 1, &result), "invoke_i4");
    }
    Print("invoke_i4", count, start);
}

void InvokeStrings(IDispatch* server, int count)
{
    std::vector<CComVariant> texts(100, CComVariant(L"a text of some forty characters, or so."));
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        CComBSTR out;
        std::vector<VARIANT> arguments(texts.begin(), texts.end());
        VARIANT byReference;
        byReference.vt = VT_BYREF | VT_BSTR;
        byReference.pbstrVal = &out.m_str;
        arguments.insert(arguments.begin(), byReference);
        CComVariant result;
        Check(DispatchCall(server, kFillOut, DISPATCH_METHOD, arguments.data(), UINT(arguments.size()), &result),
              "invoke_strings");
    }
    Print("invoke_strings", count, start);
}

void CallBack(IDispatch* server, int count)
{
    CComPtr<BridgeTestTarget> target = MakeComObject<BridgeTestTarget>();
    CComPtr<IDispatch> local(static_cast<IDispatch*>(target.p));
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        VARIANT arguments[2];
        arguments[0].vt = VT_I4;
        arguments[0].lVal = i;
        arguments[1].vt = VT_DISPATCH;
        arguments[1].pdispVal = local;
        CComVariant result;
        Check(DispatchCall(server, kCallBack, DISPATCH_METHOD, arguments, 2, &result), "callback");
    }
    Print("callback", count, start);
}

void DeadPeer()
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    CComVariant pid;
    Check(DispatchCall(server, kPid, DISPATCH_METHOD, nullptr, 0, &pid), "pid");
    const auto start = Clock::now();
    kill(pid.lVal, SIGKILL);
    CComVariant result;
    // The first call after the kill fails once the bus has seen the process go.
    while (SUCCEEDED(DispatchCall(server, kPid, DISPATCH_METHOD, nullptr, 0, &result)))
        result.Clear();
    Print("dead_peer", 1, start);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QCoreApplication application(argc, argv);
    PrivateBus bus;
    if (bus.Address().empty())
        return 1;
    TemporaryRegistry registry;
    const std::wstring server =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "bridge_test_server").wstring();
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_BridgeTestShared, L"LocalServer32"), nullptr,
                         L"\"" + server + L"\" shared");
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_BridgeTestSingle, L"LocalServer32"), nullptr,
                         L"\"" + server + L"\" single");

    const auto start = Clock::now();
    CComPtr<IDispatch> shared = Create(CLSID_BridgeTestShared);
    CComVariant pid;
    Check(DispatchCall(shared, kPid, DISPATCH_METHOD, nullptr, 0, &pid), "activate");
    Print("activate", 1, start);
    BareCalls(shared, count);
    InvokeNumbers(shared, count);
    InvokeStrings(shared, count);
    CallBack(shared, count);
    DeadPeer();
    if (RuxBenchShowHost)
        RuxBenchShowHost();
    if (RuxBenchExportBridge)
        RuxBenchExportBridge(count);
    return 0;
}
