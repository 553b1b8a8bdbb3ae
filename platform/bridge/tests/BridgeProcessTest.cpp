// The bridge between processes, on a bus of the test's own: values of every
// kind both ways, by-reference arguments, errors, callbacks, references
// through a third process, killed peers, single use, servers that never come
// up, and messages that are not ours.

#include "platform/bridge/tests/BridgeTestTarget.h"
#include "platform/bridge/tests/PeerProcesses.h"
#include "platform/bridge/tests/PrivateBus.h"

#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/ChannelFrame.h"
#include "platform/bridge/ConnectionPointCalls.h"
#include "platform/bridge/PeerChannel.h"
#include "platform/bridge/PeerChannels.h"
#include "platform/bridge/PeerMarshaller.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/bridge/RemoteObject.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the tests share: a Qt application, a bus of their own, a temporary registry and the
// commands of the three test servers. The tests rely on SetUp having run, since Create finds a
// server only through the commands written there.
class BridgeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
        // static and outlast this method.
        static int argc = 1;
        static char name[] = "bridge_process_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QCoreApplication(argc, argv);
        bus_ = new PrivateBus;
        // The registry is replaced before the Register calls below write, so the commands land in
        // the temporary one.
        registry_ = new TemporaryRegistry;
        // The path is quoted because a folder name may hold spaces. The word after it reaches the
        // server as argv[1] and chooses its mode, which has to match the class registered with it.
        const std::wstring server = (BinaryFolder() / "bridge_test_server").wstring();
        Register(CLSID_BridgeTestShared, L"\"" + server + L"\" shared");
        Register(CLSID_BridgeTestSingle, L"\"" + server + L"\" single");
        Register(CLSID_BridgeTestSilent, L"\"" + server + L"\" silent");
    }
    // The application goes first and the bus last, so the connection is closed while there is
    // still a bus at its other end.
    void TearDown() override
    {
        delete application_; // the bridge's connection goes with it
        delete registry_;
        delete bus_;
    }

private:
    // The command is the text of the class's LocalServer32 key itself, hence the null value name.
    static void Register(REFCLSID clsid, const std::wstring& command)
    {
        WriteClassesRootText(ClassesRootKeys::ClassKeyPath(clsid, L"LocalServer32"), nullptr, command);
    }
    QCoreApplication* application_ = nullptr;
    PrivateBus* bus_ = nullptr;
    TemporaryRegistry* registry_ = nullptr;
};

// Initialised before main, which puts the environment in place before the tests run. GoogleTest
// owns the object and deletes it; the variable exists to have something to initialise.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new BridgeEnvironment);

// Asks for a local server and nothing else, so the object lives in another process and what comes
// back is a proxy. A failed activation gives a null pointer; its code is seen if the caller passes
// hr.
CComPtr<IDispatch> Create(REFCLSID clsid, HRESULT* hr = nullptr)
{
    CComPtr<IDispatch> object;
    const HRESULT result =
        CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
    if (hr != nullptr)
        *hr = result;
    return object;
}

// Calls a member with arguments in reading order. With hr the caller judges the outcome; without
// it anything but S_OK fails the test here, so a test that expects a failure must pass hr.
CComVariant Call(IDispatch* target, DISPID id, std::vector<CComVariant> arguments = {}, HRESULT* hr = nullptr)
{
    // IDispatch takes its arguments last first: Call(server, kIsSame, {a, b}) hands over {b, a}.
    // These are shallow copies whose strings and references still belong to the variants in
    // arguments, so they must not be cleared.
    std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
    CComVariant result;
    const HRESULT called = DispatchCall(target, id, DISPATCH_METHOD, lastFirst.data(), UINT(lastFirst.size()), &result);
    if (hr != nullptr)
        *hr = called;
    else
        EXPECT_EQ(called, S_OK) << "member " << id;
    return result;
}

// The member is answered by the process where the object lives, so its process id tells which
// server a proxy leads to.
LONG Pid(IDispatch* target)
{
    return Call(target, kPid).lVal;
}

// Waits for a server this process started to end (it is our child).
bool Ends(LONG pid)
{
    int status = 0;
    // Blocks until the process has ended and collects it, so it succeeds once per child. A server
    // kept alive by a forgotten reference therefore shows as a test that hangs here.
    return waitpid(pid, &status, 0) == pid;
}

// Lengths are taken in bytes, since a length in characters would drop the tail of a string such as
// the three-byte one below, and a comparison as text would stop at the first zero.
bool SameBytes(BSTR a, BSTR b)
{
    return SysStringByteLen(a) == SysStringByteLen(b) && std::memcmp(a, b, SysStringByteLen(a)) == 0;
}

// Tells whether calls to the object go over a channel between the two processes. An object that is
// no proxy of the bridge does not know IID_IRemoteObject and counts as not direct.
bool IsDirect(IDispatch* object)
{
    bridge::RemoteObject* remote = nullptr;
    if (FAILED(object->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote))))
        return false;
    const bool direct = bridge::BridgeEndpoint::Instance()->Channels().IsDirect(remote->Peer());
    // QueryInterface added a reference; kept, it would hold the proxy, and with it the server,
    // alive past the test.
    remote->Release();
    return direct;
}

// An array with lower bound 1 and two elements, at indexes 1 and 2. A bound other than 0 lets the
// test see that the bounds cross as well. The caller owns the array.
SAFEARRAY* TextArray()
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 1, 2);
    CComBSTR one(L"one"), two(L"two");
    LONG index = 1;
    // SafeArrayPutElement stores a copy of the string, so one and two can free their own when they
    // go out of scope.
    SafeArrayPutElement(array, &index, one.m_str);
    index = 2;
    SafeArrayPutElement(array, &index, two.m_str);
    return array;
}

} // namespace

// Sends each value to kEcho and compares what returns, so a value has to survive the way there and
// the way back.
TEST(BridgeProcess, ValuesOfEveryKindCrossBothWaysUnchanged)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    // 0xDC01 is the second half of a surrogate pair without its first half. That is not valid
    // Unicode text, so a conversion that checks or replaces such characters would change it.
    const OLECHAR lone[] = {L'x', OLECHAR(0xDC01), L'y', 0};
    CComVariant oddBytes;
    oddBytes.vt = VT_BSTR;
    // Three bytes do not make a whole number of characters, yet a BSTR may hold them, and its byte
    // length must come back as 3. The variant owns the string and frees it.
    oddBytes.bstrVal = SysAllocStringByteLen("odd", 3);
    // An error value of DISP_E_PARAMNOTFOUND is how Automation marks an optional argument that was
    // left out.
    CComVariant omitted(int(DISP_E_PARAMNOTFOUND), VT_ERROR);
    CComVariant array;
    array.vt = VT_ARRAY | VT_BSTR;
    // The variant takes the array over and destroys it; the table below gets a copy.
    array.parray = TextArray();
    struct Case {
        const char* what;
        CComVariant value;
    } cases[] = {
        {"I2", CComVariant(short(-32768))},
        {"I4", CComVariant(-2147483647)},
        {"R8", CComVariant(-0.1)},
        {"BOOL", CComVariant(true)},
        {"BSTR", CComVariant(L"caf\u00e9 \U0001F600")},
        {"empty BSTR", CComVariant(L"")},
        {"lone surrogate", CComVariant(lone)},
        {"odd-byte BSTR", oddBytes},
        {"DATE", CComVariant(45291.75, VT_DATE)},
        {"NaN DATE", CComVariant(std::nan("1"), VT_DATE)},
        {"omitted optional", omitted},
        {"null", CComVariant()},
        {"array of BSTR", array},
    };
    // Row 11, counted from 0, is "null": it was built as an empty variant and gets its type here.
    // A row inserted before it moves this index.
    cases[11].value.vt = VT_NULL;
    // Through the channel between the two processes, not the bus daemon.
    EXPECT_TRUE(IsDirect(server));
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        const CComVariant back = Call(server, kEcho, {c.value}, &hr);
        ASSERT_EQ(hr, S_OK) << c.what;
        // The type must match before anything else is read, because it decides which member of the
        // union holds the value.
        ASSERT_EQ(back.vt, c.value.vt) << c.what;
        if (back.vt == VT_BSTR) {
            EXPECT_TRUE(SameBytes(back.bstrVal, c.value.bstrVal)) << c.what;
        } else if (back.vt == (VT_ARRAY | VT_BSTR)) {
            // With lower bound 1, index 2 is the last of the two elements.
            LONG index = 2;
            CComBSTR second;
            SafeArrayGetElement(back.parray, &index, &second);
            EXPECT_STREQ(second, L"two") << c.what;
            LONG lower = 0;
            SafeArrayGetLBound(back.parray, 1, &lower);
            EXPECT_EQ(lower, 1) << c.what;
        } else {
            // Compared as bytes and not as numbers: a NaN is unequal even to itself, and its
            // payload should arrive unchanged too. The members of the union start at the same
            // address, so llVal serves for each plain type.
            EXPECT_EQ(std::memcmp(&back.llVal, &c.value.llVal, bridge::ValueSize(back.vt)), 0) << c.what;
        }
    }
}

TEST(BridgeProcess, ByReferenceArgumentsComeBackFilled)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    SHORT i2 = 0;
    LONG i4 = 0;
    DOUBLE r8 = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    DATE date = 0;
    // The string and the variant start out filled, so what comes back has to replace an old value
    // and not just fill an empty place.
    CComBSTR text(L"old text");
    CComVariant any(L"old variant");
    VARIANT arguments[7];
    const VARTYPE types[] = {VT_I2, VT_I4, VT_R8, VT_BOOL, VT_DATE, VT_BSTR, VT_VARIANT};
    // Each place must have the type at the same index in types, because the callee writes through
    // the pointer as that type. For the string this is the address of the BSTR itself.
    void* places[] = {&i2, &i4, &r8, &flag, &date, &text.m_str, static_cast<VARIANT*>(&any)};
    for (int i = 0; i < 7; ++i) {
        // These go straight to DispatchCall and not through Call, so nothing turns them round:
        // arguments[0] is the member's last argument, and the short at its place receives -12.
        arguments[i].vt = VT_BYREF | types[i];
        arguments[i].byref = places[i];
    }
    CComVariant result;
    ASSERT_EQ(DispatchCall(server, kFillOut, DISPATCH_METHOD, arguments, 7, &result), S_OK);
    EXPECT_EQ(result.lVal, 7);
    EXPECT_EQ(i2, -12);
    EXPECT_EQ(i4, 42);
    EXPECT_EQ(r8, 2.5);
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(date, 45000.25);
    EXPECT_STREQ(text, L"filled");
    ASSERT_EQ(any.vt, VT_BSTR);
    EXPECT_STREQ(any.bstrVal, L"filled variant");
}

// One failure is asked for twice, with and without room for the exception, because IDispatch
// callers learn of it in two different ways.
TEST(BridgeProcess, FailuresCarryTheirErrorInformationAndNamesTheirIds)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO exception{};
    CComVariant result;
    // Given an EXCEPINFO, the call returns the general DISP_E_EXCEPTION and puts the member's own
    // code in scode.
    EXPECT_EQ(server->Invoke(kFail, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    EXPECT_STREQ(exception.bstrSource, L"BridgeTest");
    EXPECT_STREQ(exception.bstrDescription, L"told to fail");
    // The strings of an EXCEPINFO belong to the caller. SysFreeString accepts null, so the help
    // file may be unset.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);

    // Without room for the exception: its code, and the description as error information.
    EXPECT_EQ(server->Invoke(kFail, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), E_INVALIDARG);
    CComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so it can be fetched once
    // and has to be read before another call sets a new one.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    CComBSTR description;
    info->GetDescription(&description);
    EXPECT_STREQ(description, L"told to fail");

    EXPECT_EQ(server->Invoke(999, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // The first name is the member and later ones are its parameters. Asked for one name the call
    // succeeds; asked for both it fails as a whole and marks the name it did not find.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"Pid"), const_cast<LPOLESTR>(L"Nothing")};
    DISPID ids[2] = {};
    EXPECT_EQ(server->GetIDsOfNames(GUID_NULL, names, 1, 0, ids), S_OK);
    EXPECT_EQ(ids[0], kPid);
    EXPECT_EQ(server->GetIDsOfNames(GUID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

// The server calls an object of this process while this process is itself waiting for the server,
// so the wait has to serve incoming calls or both sides would block.
TEST(BridgeProcess, AServerCallsBackIntoTheWaitingClient)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    CComPtr<BridgeTestTarget> target = MakeComObject<BridgeTestTarget>();
    CComPtr<IDispatch> local(static_cast<IDispatch*>(target.p));
    // kCallBack has the server call our object with the text; the text returning shows the whole
    // round.
    const CComVariant back = Call(server, kCallBack, {CComVariant(local.p), CComVariant(L"called back")});
    ASSERT_EQ(back.vt, VT_BSTR);
    EXPECT_STREQ(back.bstrVal, L"called back");
    // Our object came back as itself, not as a proxy of a proxy.
    EXPECT_EQ(Call(server, kIsSame, {CComVariant(local.p), CComVariant(local.p)}).boolVal, VARIANT_TRUE);
    // The server gives our object back after its replies: in the end only our two references are left.
    const auto references = [&] {
        // AddRef followed by Release leaves the count as it was and returns it.
        target.p->AddRef();
        return target.p->Release();
    };
    // The two references left are target and local. The server's releases arrive as events, so the
    // loop handles them, sleeping in between. If a reference were not given back, the test would
    // stay here.
    while (references() > 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A sink of the target's events in this process: writes down the values raised.
class RecordingSink final : public UnlockedComObject<IDispatch> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // The events' interface has no methods beyond IDispatch, so the same pointer answers for
        // both ids. Other ids, and a null place for the result, go to the base class.
        if (riid != IID_BridgeTestEvents || object == nullptr)
            return UnlockedComObject::QueryInterface(riid, object);
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // The argument count is checked before rgvarg[0] is read, as a call without arguments may
        // have no array at all.
        if (id != 1 || params->cArgs != 1 || params->rgvarg[0].vt != VT_I4)
            return DISP_E_MEMBERNOTFOUND;
        values.push_back(params->rgvarg[0].lVal);
        return S_OK;
    }
    // In the order they were raised; the test compares the whole list.
    std::vector<LONG> values;
};

// Walks the connection point protocol across processes: container, point, Advise, events,
// Unadvise. Each step should give the same codes as it would inside one process.
TEST(BridgeProcess, ASinkFollowsTheEventsOfAnObjectInAnotherProcess)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    CComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(server->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    CComPtr<IConnectionPoint> none;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &none), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(none);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_BridgeTestEvents, &point), S_OK);
    ASSERT_TRUE(point);
    IID iid{};
    ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_BridgeTestEvents);
    CComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(&back), S_OK);
    // COM compares objects by their IUnknown pointers; other interfaces of one object may have
    // different addresses.
    CComPtr<IUnknown> backIdentity, identity;
    back->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&backIdentity));
    server->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(backIdentity, identity);

    // A sink without the events' interface is refused by the point, as in one process.
    CComPtr<BridgeTestTarget> other = MakeComObject<BridgeTestTarget>();
    // Starts at 7 so that the refusal can be seen to set it to zero.
    DWORD cookie = 7;
    EXPECT_EQ(point->Advise(static_cast<IDispatch*>(other.p), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);

    CComPtr<RecordingSink> sink = MakeComObject<RecordingSink>();
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(sink.p), &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    // The server raises its event while this process waits for its answer.
    Call(server, kRaise, {CComVariant(41)});
    // The values are checked right after this call without handling further events, so each event
    // must have arrived before the call that raised it returned.
    Call(server, kRaise, {CComVariant(42)});
    EXPECT_EQ(sink->values, (std::vector<LONG>{41, 42}));
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // The cookie was used up by the first Unadvise, so the same one is now unknown.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    Call(server, kRaise, {CComVariant(43)});
    EXPECT_EQ(sink->values.size(), 2u);

    // The bridge's calls for points are checked: on an object that is no point, or with wrong arguments.
    HRESULT hr = S_OK;
    // The server's object answers IDispatch but is no connection point, so the bridge's own member
    // for points finds no interface to use.
    Call(server, bridge::kAdvise, {CComVariant(static_cast<IDispatch*>(sink.p))}, &hr);
    EXPECT_EQ(hr, E_NOINTERFACE);
    // The point's proxy also answers IDispatch. Through it the bridge's members can be called by
    // hand with arguments the typed interface would not let through, here a number where a sink
    // belongs.
    CComPtr<IDispatch> pointCalls;
    ASSERT_EQ(point->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pointCalls)), S_OK);
    Call(pointCalls, bridge::kAdvise, {CComVariant(5)}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    Call(server, bridge::kFindConnectionPoint, {CComVariant(L"not an id")}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_TRUE(sink->values.size() == 2u);
}

TEST(BridgeProcess, ReferencesKeepOneIdentityAndPassThroughAThirdProcess)
{
    CComPtr<IDispatch> first = Create(CLSID_BridgeTestSingle);
    CComPtr<IDispatch> second = Create(CLSID_BridgeTestSingle);
    ASSERT_TRUE(first && second);
    const LONG firstPid = Pid(first);
    // Two different process ids are what the rest depends on: with a single server there would be
    // no third process to pass a reference through.
    ASSERT_NE(firstPid, Pid(second)); // single use: a process per client

    // One proxy per remote object.
    const CComVariant self1 = Call(first, kSelf);
    const CComVariant self2 = Call(first, kSelf);
    // Both results are still held here, so equal pointers mean one shared proxy and not an address
    // used again.
    EXPECT_EQ(self1.pdispVal, self2.pdispVal);
    CComPtr<IUnknown> identity, selfIdentity;
    first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    self1.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&selfIdentity));
    EXPECT_EQ(identity.p, selfIdentity.p);

    {
        // The block ends this process's hold on the child before the kept reference is tried;
        // otherwise our own reference could be what keeps the child alive.
        CComVariant child = Call(first, kNewChild);
        ASSERT_EQ(child.vt, VT_DISPATCH);
        Call(second, kKeep, {child});
        // The first process's object, passed back to it, is its own again.
        EXPECT_EQ(Call(first, kIsSame, {child, child}).boolVal, VARIANT_TRUE);
    }
    // This process let go of the child; the second process still holds it at the first.
    EXPECT_EQ(Call(second, kCallKept).lVal, firstPid);
    // Lets the second process drop its hold on the first one's object, so that it does not keep
    // the first server alive after the test.
    Call(second, kDropKept);
}

TEST(BridgeProcess, AKilledPeerFailsTheWaitingCallAtOnceAndEveryCallAfter)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    ASSERT_TRUE(server);
    const LONG pid = Pid(server);
    // Killed while this process waits on its answer.
    QTimer::singleShot(0, [pid] { kill(pid, SIGKILL); });
    HRESULT hr = S_OK;
    // The timer fires once events are handled, which first happens inside this wait. The kill thus
    // comes while the call is pending.
    Call(server, kHang, {}, &hr);
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
    EXPECT_TRUE(Ends(pid));
    // The proxy outlives its peer. A later call must fail with the same code instead of waiting
    // for an answer or starting a new server.
    Call(server, kPid, {}, &hr);
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
}

TEST(BridgeProcess, ASharedServerServesEveryClientAndEndsWithTheLast)
{
    CComPtr<IDispatch> one = Create(CLSID_BridgeTestShared);
    // The class is registered for multiple use, so the second activation finds the running server
    // instead of starting another, which the equal process ids show.
    CComPtr<IDispatch> two = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(one && two);
    const LONG pid = Pid(one);
    EXPECT_EQ(Pid(two), pid);
    // The first client's reference goes while the second stays; the server must not take this for
    // its last client.
    one.Release();
    EXPECT_EQ(Pid(two), pid);
    two.Release();
    EXPECT_TRUE(Ends(pid));
}

// A reference is passed on only to a process the bus knows: a holder that
// never was would never be heard leaving, and the server would never end.
TEST(BridgeProcess, AReferenceIsPassedOnOnlyToANameOnTheBus)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    const LONG pid = Pid(server);
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    bridge::RemoteObject* remote = nullptr;
    ASSERT_EQ(server->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote)), S_OK);
    // Name and id are copied because the requests below are built by hand and go past the proxy,
    // whose extra reference is given back at once.
    const std::string peer = remote->Peer();
    const uint64_t id = remote->Id();
    remote->Release();
    // Returns the failure of the exchange if there was one, otherwise the server's own verdict on
    // the request, so one value covers both levels.
    auto send = [&](bridge::Operation operation, const std::string& client) {
        bridge::Request request;
        request.operation = operation;
        request.object = id;
        request.client = client;
        request.count = 1;
        bridge::Reply reply;
        HRESULT hr = endpoint->Ask(peer, request, reply);
        return SUCCEEDED(hr) ? reply.result : hr;
    };
    // A well-formed connection name that nobody has, a malformed one, and a name of the well-known
    // kind, which does not name a single connection.
    for (const std::string& nobody : {std::string(":1.999999"), std::string(":"), std::string("org.example.Name")})
        EXPECT_EQ(send(bridge::Operation::Hold, nobody), E_INVALIDARG) << nobody;
    // This process is on the bus: the reference it passes to itself counts until it gives it back.
    EXPECT_EQ(send(bridge::Operation::Hold, endpoint->Name()), S_OK);
    // Gives back exactly the one reference held above, as a message without an answer. Left out,
    // the server would go on counting this process as a holder and Ends below would not return.
    endpoint->Post(peer, [&] {
        bridge::Request release;
        release.operation = bridge::Operation::Release;
        release.object = id;
        release.count = 1;
        bridge::PeerMarshaller marshaller(*endpoint, peer);
        HRESULT hr = S_OK;
        return bridge::EncodeRequest(release, marshaller, &hr);
    }());
    // The proxy's own reference is the last one, and releasing it lets the server end.
    server.Release();
    EXPECT_TRUE(Ends(pid));
}

TEST(BridgeProcess, AServerThatNeverOffersItsClassFailsTheActivation)
{
    // The silent server stays up for 5000 ms, so the limit of 300 ms runs out first, while the
    // program is still there but has offered no class.
    bridge::SetServerStartTimeout(std::chrono::milliseconds(300));
    HRESULT hr = S_OK;
    EXPECT_FALSE(Create(CLSID_BridgeTestSilent, &hr));
    EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE);
    // The limit holds for the whole process, so it is raised again for the tests that follow and
    // for the quitting program below.
    bridge::SetServerStartTimeout(std::chrono::milliseconds(30000));

    // A program that exits at once fails it as soon as it has gone.
    const CLSID quitter = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F34");
    // This program is there and starts, but is gone again without offering a class, which gives
    // the same code as a server that stays silent.
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(quitter, L"LocalServer32"), nullptr, L"/bin/false");
    EXPECT_FALSE(Create(quitter, &hr));
    EXPECT_EQ(hr, CO_E_SERVER_EXEC_FAILURE);
    // Differs from the class above in its last digit and has no key. Nothing can be started for
    // it, hence a different code from that of a server that fails to come up.
    const CLSID unknown = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F35");
    EXPECT_FALSE(Create(unknown, &hr));
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
}

TEST(BridgeProcess, MessagesThatAreNotOursAreRefusedAndTheServerGoesOn)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestShared);
    ASSERT_TRUE(server);
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    ASSERT_TRUE(endpoint);
    // The class's name on the bus leads to the server's unique name, needed to send it messages
    // without the proxy.
    const QString owner =
        endpoint->Connection().interface()->serviceOwner(bridge::ClassBusName(CLSID_BridgeTestShared)).value();
    ASSERT_FALSE(owner.isEmpty());
    // Calls the bridge's D-Bus method directly with an argument of the test's choosing and waits
    // for the answer, so contents can be sent that the bridge itself would not write.
    auto send = [&](const QVariant& argument) {
        QDBusMessage message = QDBusMessage::createMethodCall(owner, QString::fromLatin1(bridge::kBridgePath),
                                                              QString::fromLatin1(bridge::kBridgeInterface),
                                                              QStringLiteral("Call"));
        message << argument;
        return endpoint->Connection().call(message);
    };
    // The length is passed along, so exactly these seven bytes are sent. The expected text shows
    // that the reader noticed the end of the message instead of reading past it.
    const QDBusMessage garbage = send(QByteArray("\x52\x55\x58\x42\x01\x02\xFF", 7));
    EXPECT_EQ(garbage.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(garbage.errorName(), QLatin1String(bridge::kBadMessageError));
    EXPECT_TRUE(garbage.errorMessage().contains(QStringLiteral("ends early"))) << garbage.errorMessage().toStdString();
    // A string has another D-Bus type than the byte array of the first attempt, so this tests the
    // type of the argument and not its contents.
    const QDBusMessage wrongType = send(QStringLiteral("not bytes"));
    EXPECT_EQ(wrongType.type(), QDBusMessage::ErrorMessage);

    // A well-formed call on an object this process was never given.
    bridge::Request stranger;
    stranger.operation = bridge::Operation::Invoke;
    stranger.object = 424242;
    stranger.dispid = kPid;
    HRESULT hr = S_OK;
    bridge::PeerMarshaller marshaller(*endpoint, owner.toStdString());
    const std::string bytes = bridge::EncodeRequest(stranger, marshaller, &hr);
    bridge::Reply reply;
    // Two results are kept apart: the message was delivered and answered, so Send succeeds, while
    // the refusal of the object stands in the reply.
    EXPECT_EQ(endpoint->Send(owner.toStdString(), bridge::Operation::Invoke, bytes, reply), S_OK);
    EXPECT_EQ(reply.result, RPC_E_DISCONNECTED);

    // The proxy from the beginning still gets its answer, so none of the refused messages brought
    // the server down.
    EXPECT_GT(Pid(server), 0);
}

TEST(BridgeProcess, APeerWithoutAChannelIsReachedThroughTheBus)
{
    // The server looks for sockets in a folder of its own: neither side finds the other's
    // (this process chose its folder when it connected).
    ASSERT_TRUE(bridge::Connected());
    // A writable array, because mkdtemp puts the chosen name in place of the X characters.
    char pattern[] = "/tmp/bridge-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, since the pointer from getenv need not survive the setenv below. The optional keeps
    // a variable that was not set apart from one that was empty.
    const std::optional<std::string> old = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // The server is started as a child and inherits the changed variable, so it looks in the new
    // folder. The old value is put back right after, before anything can end the test early.
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    if (old)
        setenv("XDG_RUNTIME_DIR", old->c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(server);
    const LONG pid = Pid(server);
    EXPECT_FALSE(IsDirect(server));
    EXPECT_TRUE(std::filesystem::exists(folder + "/ruxgantt-bridge/" + std::to_string(pid)));

    // The same kinds of call as over a channel: an echo, a callback into this process, a failure
    // and a killed peer, all with the same results expected.
    const CComVariant back = Call(server, kEcho, {CComVariant(L"through the bus")});
    EXPECT_STREQ(back.bstrVal, L"through the bus");
    CComPtr<BridgeTestTarget> target = MakeComObject<BridgeTestTarget>();
    const CComVariant called =
        Call(server, kCallBack, {CComVariant(static_cast<IDispatch*>(target.p)), CComVariant(L"back")});
    EXPECT_STREQ(called.bstrVal, L"back");
    HRESULT hr = S_OK;
    Call(server, kFail, {}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);

    // As with a channel, the timer runs inside the wait of the next call, so the peer dies while
    // its answer is awaited.
    QTimer::singleShot(0, [pid] { kill(pid, SIGKILL); });
    Call(server, kHang, {}, &hr);
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
    EXPECT_TRUE(Ends(pid));
    // Removed after the process has ended; a killed server has no chance to clear away its own
    // socket.
    std::filesystem::remove_all(folder);
}

TEST(BridgeProcess, CallsThatAskForNothingBackGoWithoutWaitingAndInOrder)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    ASSERT_TRUE(server);
    const LONG serverPid = Pid(server);
    CComPtr<BridgeTestTarget> target = MakeComObject<BridgeTestTarget>();
    // A bare VARIANT that borrows the pointer: target keeps the object alive, and nothing here
    // clears the variant.
    VARIANT object;
    object.vt = VT_DISPATCH;
    object.pdispVal = static_cast<IDispatch*>(target.p);
    // The counters run for the whole process, so the test looks at differences and not at totals.
    const uint64_t sent = bridge::CallsSent();
    const uint64_t waited = bridge::CallsWaitedFor();
    {
        // While this object lives, a call made without a place for its result is sent and returns
        // S_OK at once.
        bridge::UnansweredCalls unanswered;
        EXPECT_EQ(DispatchCall(server, kKeep, DISPATCH_METHOD, &object, 1, nullptr), S_OK);
        // A failure goes unseen; a call that asks for its result waits for it.
        EXPECT_EQ(DispatchCall(server, kFail, DISPATCH_METHOD, nullptr, 0, nullptr), S_OK);
        // Pid asks for a result and so waits even inside this scope.
        EXPECT_EQ(Pid(server), serverPid);
    }
    // Three calls were sent, kKeep, kFail and Pid, and of these just Pid was waited for.
    EXPECT_EQ(bridge::CallsSent() - sent, 3u);
    EXPECT_EQ(bridge::CallsWaitedFor() - waited, 1u);
    // The kept object arrived before this call: it is this process's target.
    EXPECT_EQ(Call(server, kCallKept).lVal, LONG(getpid()));
    // The same call outside the scope waits although it asks for no result, and so its failure is
    // seen.
    EXPECT_EQ(DispatchCall(server, kFail, DISPATCH_METHOD, nullptr, 0, nullptr), E_INVALIDARG);
    Call(server, kDropKept);
}

namespace {

// A connection to another process's channel socket, as any program of this
// user could make one, reading frames with a generous limit against a hang.
class RawChannel {
public:
    explicit RawChannel(long pid)
    {
        // Built with the bridge's own functions, so the test follows if the place of the sockets
        // changes. The socket is named after the process id.
        const std::string path = bridge::PeerChannels::SocketPath(bridge::PeerChannels::SocketFolder(), pid);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most one byte less than sun_path is copied, so the zeroed address keeps its
        // terminator; a longer path would be cut off.
        std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A read that waits 20 seconds fails, and Next then returns none, just as it does when the
        // other end has closed.
        timeval limit{20, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // A failure is remembered and not reported here; a test can ask Connected().
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawChannel() { close(fd_); }
    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) { EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void Send(bridge::FrameKind kind, uint32_t serial, const std::string& payload)
    {
        Send(bridge::FrameHeader(kind, serial, payload.size()) + payload);
    }
    // The next frame's kind and payload; none once the other end closed.
    std::optional<std::pair<bridge::FrameKind, std::string>> Next()
    {
        for (;;) {
            // What is already buffered is tried before reading, since one read can bring several
            // frames, or a part of one.
            bridge::Frame frame;
            size_t used = 0;
            std::string error;
            if (bridge::FrameReader::Take(in_, frame, &used, &error) == bridge::FrameReader::Result::Frame) {
                // The payload is copied out before erase changes the buffer it was read from.
                // Bytes after this frame stay for the next call.
                std::pair<bridge::FrameKind, std::string> next{frame.kind, std::string(frame.payload)};
                in_.erase(0, used);
                return next;
            }
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            // Zero means the other end closed; a negative count is an error or the time limit.
            if (got <= 0)
                return std::nullopt;
            in_.append(chunk, size_t(got));
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    // Received bytes that have not yet been returned as frames.
    std::string in_;
};

} // namespace

// Each case opens a second connection to a server that this process already uses and breaks the
// channel's rules on it. What follows depends on whether the connection had named itself before.
TEST(BridgeProcess, AChannelClosesOnWhatIsNotOurs)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    CComPtr<IDispatch> other = Create(CLSID_BridgeTestSingle);
    ASSERT_TRUE(server && other);
    const LONG pid = Pid(server);
    const std::string serverName = OwnerOf(server);
    const std::string ownName = bridge::UniqueName();
    const std::string otherName = OwnerOf(other);
    using bridge::FrameKind;
    // In a hello the header's serial field carries the channel version, and the payload is the
    // sender's bus name.
    const auto helloOf = [](const std::string& name, uint32_t version = bridge::kChannelVersion) {
        return bridge::FrameHeader(FrameKind::Hello, version, name.size()) + name;
    };
    const std::string hello = helloOf(ownName);
    struct Case {
        const char* what;
        std::string bytes;
        bool named; // sent after a good hello: the server takes this process for gone
    } cases[] = {
        {"no hello first", bridge::FrameHeader(FrameKind::Call, 1, 0), false},
        {"another process's name", helloOf(otherName), false},
        {"a name not on the bus", helloOf(":1.99999"), false},
        {"the server's own name", helloOf(serverName), false},
        {"another channel version", helloOf(ownName, 2), false},
        {"not a bus name", helloOf("me!!"), false},
        {"an unknown frame kind", hello + std::string("\x05\x00\x00\x00\x09\x00\x00\x00\x00", 9), true},
        {"a second hello", hello + hello, true},
        {"an answer to no call", hello + bridge::FrameHeader(FrameKind::Reply, 77, 0), true},
    };
    for (const Case& c : cases) {
        // A named case costs its server, so each gets a new one. The others share the first
        // server, which has to survive them all.
        CComPtr<IDispatch> target = c.named ? Create(CLSID_BridgeTestSingle) : server;
        ASSERT_TRUE(target) << c.what;
        const LONG targetPid = Pid(target);
        {
            RawChannel raw(targetPid);
            ASSERT_TRUE(raw.Connected()) << c.what;
            // The server sends its hello without waiting for ours. It has to be read off first, or
            // the check after Send would find this frame instead of the closed end.
            const auto first = raw.Next();
            ASSERT_TRUE(first) << c.what;
            EXPECT_EQ(first->first, FrameKind::Hello) << c.what;
            EXPECT_EQ(first->second, OwnerOf(target)) << c.what;
            raw.Send(c.bytes);
            EXPECT_FALSE(raw.Next()) << c.what << ": the server closed the channel";
        }
        HRESULT hr = S_OK;
        const CComVariant answer = Call(target, kPid, {}, &hr);
        // A connection without a valid hello cannot be blamed on this process, so the proxy goes
        // on working as before.
        if (!c.named) {
            EXPECT_EQ(answer.lVal, targetPid) << c.what;
            continue;
        }
        // A process that broke the rules once named is gone for the server, and the server for it.
        EXPECT_EQ(hr, RPC_E_DISCONNECTED) << c.what;
        // With its client taken for gone, the server has lost its last one and ends by itself.
        EXPECT_TRUE(Ends(targetPid)) << c.what;
    }
    EXPECT_EQ(Pid(server), pid);
}

// Until a connection has named itself it is read a hello's worth at a time:
// a frame announced larger closes the channel at once instead of being
// waited for and held.
TEST(BridgeProcess, BeforeItsHelloAChannelTakesNoFrameLargerThanAHello)
{
    using bridge::FrameKind;
    // Just headers are sent, without the payload they announce. The limits therefore show from the
    // announced size: 255 bytes may still follow, while 1048576 and 104857600 are refused at once.
    const struct {
        const char* what;
        std::string header;
        bool staysOpen;
    } cases[] = {
        {"a hello of the longest name", bridge::FrameHeader(FrameKind::Hello, bridge::kChannelVersion, 255), true},
        {"a hello of a megabyte", bridge::FrameHeader(FrameKind::Hello, bridge::kChannelVersion, 1 << 20), false},
        {"a call of a hundred megabytes", bridge::FrameHeader(FrameKind::Call, 1, 100 << 20), false},
    };
    for (const auto& c : cases) {
        // A socket pair stands in for two processes: the channel reads one end and the test writes
        // to the other, so no server is needed.
        int ends[2] = {-1, -1};
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        bool closed = false;
        bridge::PeerChannel::Events events;
        // The callback refers to a variable of this round, so the channel is closed before the
        // round ends.
        events.closed = [&](bridge::PeerChannel&) { closed = true; };
        auto channel = std::make_shared<bridge::PeerChannel>(ends[0], "", events);
        ASSERT_EQ(write(ends[1], c.header.data(), c.header.size()), ssize_t(c.header.size()));
        // The header is in the socket already: the channel reads it as its events are handled.
        for (int round = 0; round < 4 && !closed; ++round)
            QCoreApplication::processEvents();
        // Four rounds of events at most were allowed for the reading. The channel's state and its
        // callback have to agree, so both are checked.
        EXPECT_EQ(channel->IsOpen(), c.staysOpen) << c.what;
        EXPECT_EQ(closed, !c.staysOpen) << c.what;
        channel->Close(false);
        // The test closes its own end alone; the other was handed to the channel.
        close(ends[1]);
    }
}

// The frames here are sound and just their contents are wrong. Such a request is refused by
// itself, unlike a broken frame, which closes the channel.
TEST(BridgeProcess, AChannelRefusesARequestThatIsNotWellFormed)
{
    CComPtr<IDispatch> server = Create(CLSID_BridgeTestSingle);
    ASSERT_TRUE(server);
    const LONG pid = Pid(server);
    const std::string ownName = bridge::UniqueName();
    using bridge::FrameKind;
    RawChannel raw(pid);
    // Takes the server's hello off the connection, so that the loop below starts with the answers.
    ASSERT_TRUE(raw.Next());
    raw.Send(bridge::FrameHeader(FrameKind::Hello, bridge::kChannelVersion, ownName.size()) + ownName);
    raw.Send(FrameKind::Call, 5, std::string("\x52\x55\x58\x42\x01\x02\xFF", 7));
    // A post expects no answer, so two refusals are read for the three bad messages.
    raw.Send(FrameKind::Post, 0, "not a request");
    raw.Send(FrameKind::Call, 6, "not a request either");
    // The calls are answered in the order they were sent, and the text tells them apart: call 5
    // breaks off in the middle, call 6 is not recognised as a message at all.
    for (uint32_t serial : {5, 6}) {
        const auto refusal = raw.Next();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->first, FrameKind::Refusal) << serial;
        EXPECT_NE(refusal->second.find(serial == 5 ? "ends early" : "not a bridge message"), std::string::npos)
            << refusal->second;
    }
    // The server still answers over the proxy, so bad contents did not make it take this process
    // for gone.
    EXPECT_EQ(Pid(server), pid);
}
