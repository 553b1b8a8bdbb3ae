/*
 * Drives connection points through a source that has three: one without a limit, one for a single
 * sink and one for dispatch events. Sinks write their names to a log shared by the fixture, which
 * shows who was called and in what order, and a sink can run a callback that changes the
 * connections in the middle of a firing. Reference counts and destroyed flags show who owns a sink
 * at a given moment. The fixture is built anew for each test, so cookies and log start afresh.
 */
#include "platform/com/tests/TestObjects.h"

#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct ITestEvents : IUnknown {
    static constexpr IID iid = MakeGuid("0F3A8C52-6B1D-4E07-9C2A-5D8E7F1B3A64");
    virtual HRESULT Changed(LONG value) = 0;
};

// A dispatch event interface: its sinks are called through IDispatch::Invoke.
inline constexpr IID DIID_TestDispatchEvents = MakeGuid("7C41E9B0-2D5F-4A83-B6E1-9F0C3D7A2B58");

class EventSource : public ComObject<IAlpha, ConnectionPointContainerImpl> {
public:
    // The container base is complete before the members are initialised, so the points can be
    // added from the initialiser list.
    EventSource()
        : events(AddConnectionPoint(ITestEvents::iid)), single(AddConnectionPoint(IGamma::iid, 1)),
          dispatchEvents(AddConnectionPoint(DIID_TestDispatchEvents))
    {
    }
    HRESULT Value(LONG*) override { return E_NOTIMPL; }

    HRESULT FireChanged(LONG value)
    {
        // The sink type has to match the interface id the point was made with, because ForEachSink
        // casts the stored pointer without checking.
        return events.ForEachSink<ITestEvents>([&](ITestEvents* sink) { return sink->Changed(value); });
    }

    // Members are initialised in the order declared here, which is also the order in which the
    // points are added. ContainerFindsAndListsItsPoints relies on it when it expects single at
    // index 1.
    ConnectionPoint& events;
    ConnectionPoint& single;
    ConnectionPoint& dispatchEvents;
};

// Records its calls in a shared log; may act on the source while being called.
class Sink : public ComObject<ITestEvents, NoDispatch<IDispatch>, IGamma> {
public:
    Sink(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr)
        : name_(std::move(name)), log_(log), destroyed_(destroyed)
    {
    }
    // The flag lets a test see the end of a sink it no longer has a pointer to.
    ~Sink() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }

    HRESULT Changed(LONG) override
    {
        // Logged before the callback runs, so the log keeps the order of the calls even if the
        // callback changes connections.
        log_->push_back(name_);
        if (whileCalled)
            whileCalled();
        // Read after the callback, which may have disconnected this sink. The member is still
        // there because the firing loop holds a reference during the call.
        return result;
    }
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* varResult,
                   EXCEPINFO* exception, UINT* argError) override
    {
        log_->push_back(name_ + " dispid " + std::to_string(dispId));
        // These checks pin down how FireDispatch calls a sink: as a method, with nowhere to put a
        // result, an exception or an argument error.
        EXPECT_EQ(IID_NULL, riid);
        EXPECT_EQ(LOCALE_USER_DEFAULT, lcid);
        EXPECT_EQ(DISPATCH_METHOD, flags);
        EXPECT_EQ(1u, params->cArgs);
        EXPECT_EQ(nullptr, varResult);
        EXPECT_EQ(nullptr, exception);
        EXPECT_EQ(nullptr, argError);
        return result;
    }
    HRESULT Name(const wchar_t**) override { return E_NOTIMPL; }
    void* FindOtherInterface(REFIID riid) noexcept override
    {
        // The dispatch event id has no C++ interface of its own, so the object answers it with its
        // IDispatch. Without this, Advise on dispatchEvents would refuse the sink. The cast
        // matters because the pointer is returned as void* and must already point to the right
        // base.
        return riid == DIID_TestDispatchEvents ? static_cast<IDispatch*>(this) : nullptr;
    }

    HRESULT result = S_OK;
    std::function<void()> whileCalled;

private:
    std::string name_;
    std::vector<std::string>* log_;
    bool* destroyed_;
};

// A sink that implements none of the source's event interfaces.
class Stranger : public ComObject<IAlpha> {
public:
    HRESULT Value(LONG*) override { return E_NOTIMPL; }
};

class ConnectionPointTest : public ::testing::Test {
protected:
    CComPtr<Sink> MakeSink(const std::string& name, bool* destroyed = nullptr)
    {
        return MakeComObject<Sink>(name, &log, destroyed);
    }
    DWORD Advise(ConnectionPoint& point, Sink* sink)
    {
        DWORD cookie = 0;
        // Sink reaches IUnknown through several bases, so a direct conversion would be ambiguous;
        // going through ITestEvents picks one of them.
        EXPECT_EQ(S_OK, point.Advise(static_cast<ITestEvents*>(sink), &cookie));
        return cookie;
    }

    // Members are destroyed in reverse order, so the log is gone by the time the source releases
    // its remaining sinks. A sink's destructor must therefore not write to the log.
    CComPtr<EventSource> source = MakeComObject<EventSource>();
    std::vector<std::string> log;
};

TEST_F(ConnectionPointTest, CookiesNameSlotsAndFreedSlotsAreReusedFirst)
{
    CComPtr<Sink> a = MakeSink("a"), b = MakeSink("b"), c = MakeSink("c"), d = MakeSink("d"), e = MakeSink("e");
    EXPECT_EQ(1u, Advise(source->events, a));
    EXPECT_EQ(2u, Advise(source->events, b));
    EXPECT_EQ(3u, Advise(source->events, c));
    // Slot 2 is freed before slot 1, yet the next sink gets cookie 1: the lowest gap counts, not
    // the one freed last. The slots end up as d, e, c, which is the firing order although c
    // connected before the other two.
    EXPECT_EQ(S_OK, source->events.Unadvise(2));
    EXPECT_EQ(S_OK, source->events.Unadvise(1));
    EXPECT_EQ(1u, Advise(source->events, d)) << "the first free slot";
    EXPECT_EQ(2u, Advise(source->events, e));

    EXPECT_EQ(S_OK, source->FireChanged(1));
    EXPECT_EQ((std::vector<std::string>{"d", "e", "c"}), log) << "sinks are called in slot order";
}

// Every connection made or ended counts a change, refused ones none; the
// slots show their sinks (as the point's interface) and their gaps.
TEST_F(ConnectionPointTest, ChangesCountConnectionsMadeAndEndedAndSlotsShowTheirSinks)
{
    ConnectionPoint& point = source->events;
    CComPtr<Sink> a = MakeSink("a"), b = MakeSink("b");
    EXPECT_EQ(0u, point.Changes());
    const DWORD first = Advise(point, a);
    Advise(point, b);
    EXPECT_EQ(2u, point.Changes());
    DWORD refused = 0;
    CComPtr<Stranger> stranger = MakeComObject<Stranger>();
    EXPECT_EQ(CONNECT_E_CANNOTCONNECT, point.Advise(static_cast<IAlpha*>(stranger), &refused));
    // There are two slots, so cookie 7 lies beyond them.
    EXPECT_EQ(CONNECT_E_NOCONNECTION, point.Unadvise(7));
    EXPECT_EQ(2u, point.Changes());

    ASSERT_EQ(2u, point.SlotCount());
    // The slot holds the ITestEvents pointer viewed as IUnknown. The sink's other bases have
    // IUnknown parts at other addresses, so the expected value needs the same path of casts.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<ITestEvents*>(a)), point.SlotSink(0));
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<ITestEvents*>(b)), point.SlotSink(1));
    EXPECT_EQ(S_OK, point.Unadvise(first));
    EXPECT_EQ(3u, point.Changes());
    // Disconnecting leaves a gap and does not shorten the list, so b keeps index 1.
    EXPECT_EQ(2u, point.SlotCount());
    EXPECT_EQ(nullptr, point.SlotSink(0));
    // The freed slot, and with it cookie 1, goes to b's second connection. Two connections, one
    // disconnection and this one make 4 changes.
    EXPECT_EQ(first, Advise(point, b));
    EXPECT_EQ(4u, point.Changes());
    EXPECT_EQ(point.SlotSink(1), point.SlotSink(0)) << "one sink may hold two slots";
}

TEST_F(ConnectionPointTest, UnadviseRefusesCookiesWithoutAConnection)
{
    CComPtr<Sink> a = MakeSink("a");
    const DWORD cookie = Advise(source->events, a);
    // One reference belongs to the test's pointer and one to the slot.
    EXPECT_EQ(2u, ReferenceCount(static_cast<ITestEvents*>(a))) << "the connection holds the sink";
    // These are the value no slot has, the first one past the only slot and the largest possible
    // one.
    const DWORD unknownCookies[] = {0, cookie + 1, 0xFFFFFFFF};
    for (DWORD unknown : unknownCookies)
        EXPECT_EQ(CONNECT_E_NOCONNECTION, source->events.Unadvise(unknown)) << "cookie " << unknown;
    EXPECT_EQ(S_OK, source->events.Unadvise(cookie));
    EXPECT_EQ(CONNECT_E_NOCONNECTION, source->events.Unadvise(cookie)) << "a cookie disconnects once";
    EXPECT_EQ(1u, ReferenceCount(static_cast<ITestEvents*>(a)));
}

TEST_F(ConnectionPointTest, AdviseRefusesSinksWithoutTheInterfaceAndOverTheLimit)
{
    CComPtr<Stranger> stranger = MakeComObject<Stranger>();
    // A value other than zero, so the check below proves that the failing Advise reset it.
    DWORD cookie = 99;
    EXPECT_EQ(CONNECT_E_CANNOTCONNECT, source->events.Advise(static_cast<IAlpha*>(stranger), &cookie));
    EXPECT_EQ(0u, cookie);
    EXPECT_EQ(1u, ReferenceCount(static_cast<IAlpha*>(stranger)));

    CComPtr<Sink> first = MakeSink("first"), second = MakeSink("second");
    const DWORD firstCookie = Advise(source->single, first);
    cookie = 99;
    EXPECT_EQ(CONNECT_E_ADVISELIMIT, source->single.Advise(static_cast<ITestEvents*>(second), &cookie));
    EXPECT_EQ(0u, cookie);
    // This sink does have the interface, so it had already gained a reference when the limit
    // refused it. A count of 1 shows that the reference was given back.
    EXPECT_EQ(1u, ReferenceCount(static_cast<ITestEvents*>(second)));
    // The limit applies to live connections, so a disconnection makes room at once.
    EXPECT_EQ(S_OK, source->single.Unadvise(firstCookie));
    EXPECT_EQ(1u, Advise(source->single, second)) << "the place is free again";
}

TEST_F(ConnectionPointTest, SinksMayDisconnectWhileBeingCalled)
{
    bool selfDestroyed = false;
    CComPtr<Sink> self = MakeSink("self", &selfDestroyed), victim = MakeSink("victim"), last = MakeSink("last");
    const DWORD selfCookie = Advise(source->events, self);
    const DWORD victimCookie = Advise(source->events, victim);
    Advise(source->events, last);
    // The first sink removes itself and the one after it during its own call. The firing loop then
    // finds slot 1 empty, skips it and goes on to the last sink.
    self->whileCalled = [&] {
        EXPECT_EQ(S_OK, source->events.Unadvise(selfCookie));
        EXPECT_EQ(S_OK, source->events.Unadvise(victimCookie));
        EXPECT_FALSE(selfDestroyed) << "the sink is held while it is called";
    };
    self->result = E_FAIL;
    last->result = S_FALSE;
    self.Release(); // the connection is now the only owner

    // The E_FAIL of the first sink is replaced by the S_FALSE of the last one called.
    EXPECT_EQ(S_FALSE, source->FireChanged(1)) << "the last sink's result";
    EXPECT_EQ((std::vector<std::string>{"self", "last"}), log);
    EXPECT_TRUE(selfDestroyed) << "released once its call returned, not before";

    log.clear();
    EXPECT_EQ(S_FALSE, source->FireChanged(2));
    EXPECT_EQ((std::vector<std::string>{"last"}), log);
}

TEST_F(ConnectionPointTest, FiringGivesTheLastSinksResult)
{
    EXPECT_EQ(S_OK, source->FireChanged(1)) << "no sink: S_OK";
    CComPtr<Sink> failing = MakeSink("failing"), succeeding = MakeSink("succeeding");
    failing->result = E_FAIL;
    Advise(source->events, failing);
    Advise(source->events, succeeding);
    EXPECT_EQ(S_OK, source->FireChanged(1)) << "a failing sink does not stop the others";
    EXPECT_EQ((std::vector<std::string>{"failing", "succeeding"}), log);

    // A sink connected during a firing past the slots read at its start waits for the next one.
    CComPtr<Sink> late = MakeSink("late");
    bool added = false;
    // The late sink lands in slot index 2, while the running loop read a slot count of 2 and stops
    // after index 1. The flag keeps a further firing from connecting the sink again.
    succeeding->whileCalled = [&] {
        if (!std::exchange(added, true))
            Advise(source->events, late);
    };
    log.clear();
    source->FireChanged(2);
    EXPECT_EQ((std::vector<std::string>{"failing", "succeeding"}), log);
}

TEST_F(ConnectionPointTest, DispatchEventsAreInvokedAsMethods)
{
    CComPtr<Sink> a = MakeSink("a"), b = MakeSink("b");
    Advise(source->dispatchEvents, a);
    Advise(source->dispatchEvents, b);
    // The failure of the first sink neither stops the event nor shows in the result, which comes
    // from b.
    a->result = DISP_E_MEMBERNOTFOUND;
    VARIANT argument{};
    argument.vt = VT_I4;
    argument.lVal = 7;
    // One positional argument and no named ones.
    DISPPARAMS params{&argument, nullptr, 1, 0};
    EXPECT_EQ(S_OK, source->dispatchEvents.FireDispatch(13, &params));
    EXPECT_EQ((std::vector<std::string>{"a dispid 13", "b dispid 13"}), log);
}

TEST_F(ConnectionPointTest, ContainerFindsAndListsItsPoints)
{
    CComQIPtr<IConnectionPointContainer> container(static_cast<IAlpha*>(source));
    ASSERT_TRUE(container);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(S_OK, container->FindConnectionPoint(ITestEvents::iid, &point));
    // Equal pointers show that the client gets the embedded point itself and not a wrapper.
    EXPECT_EQ(static_cast<IConnectionPoint*>(&source->events), point.p);
    IID riid{};
    EXPECT_EQ(S_OK, point->GetConnectionInterface(&riid));
    EXPECT_EQ(ITestEvents::iid, riid);
    CComPtr<IConnectionPointContainer> back;
    EXPECT_EQ(S_OK, point->GetConnectionPointContainer(&back));
    EXPECT_EQ(container.p, back.p);

    CComPtr<IConnectionPoint> none;
    EXPECT_EQ(CONNECT_E_NOCONNECTION, container->FindConnectionPoint(IID_Unrelated, &none));
    EXPECT_FALSE(none);

    CComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(S_OK, container->EnumConnectionPoints(&points));
    IConnectionPoint* listed[4] = {};
    ULONG fetched = 0;
    // Asking for four when there are three gives S_FALSE, with the number delivered in fetched.
    EXPECT_EQ(S_FALSE, points->Next(4, listed, &fetched));
    ASSERT_EQ(3u, fetched);
    EXPECT_EQ(static_cast<IConnectionPoint*>(&source->single), listed[1]);
    // References on the points count for the source, so leaving one unreleased would keep the
    // source alive after the test.
    for (ULONG i = 0; i < fetched; ++i)
        listed[i]->Release();
}

TEST_F(ConnectionPointTest, EnumConnectionsListsLiveConnectionsWithTheirCookies)
{
    CComPtr<Sink> a = MakeSink("a"), b = MakeSink("b"), c = MakeSink("c");
    Advise(source->events, a);
    const DWORD bCookie = Advise(source->events, b);
    Advise(source->events, c);
    source->events.Unadvise(bCookie);

    CComPtr<IEnumConnections> connections;
    ASSERT_EQ(S_OK, source->events.EnumConnections(&connections));
    CONNECTDATA listed[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, connections->Next(3, listed, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(1u, listed[0].dwCookie);
    // The second item listed has cookie 3: cookies follow the slots, and b's empty slot is skipped
    // without renumbering.
    EXPECT_EQ(3u, listed[1].dwCookie);
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<ITestEvents*>(c)), listed[1].pUnk);
    // Each item came with a reference on its sink, which the receiver has to release.
    for (ULONG i = 0; i < fetched; ++i)
        listed[i].pUnk->Release();
}

TEST_F(ConnectionPointTest, DestroyingTheSourceReleasesItsSinks)
{
    CComPtr<Sink> a = MakeSink("a");
    Advise(source->events, a);
    Advise(source->dispatchEvents, a);
    // The test's pointer and the two connections hold one reference each; a sink on two points is
    // counted twice.
    EXPECT_EQ(3u, ReferenceCount(static_cast<ITestEvents*>(a)));
    // This was the last reference to the source, so its points are destroyed with it and give back
    // both of theirs.
    source.Release();
    EXPECT_EQ(1u, ReferenceCount(static_cast<ITestEvents*>(a)));
}

} // namespace
