// An add-in's event sink over a real connection point: events reach the
// handler only while advised, the cookie reads "no connection" whenever the
// sink is not advised, and a sink is never unadvised twice.

#include "addins/skeleton/EventSink.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"

#include <gtest/gtest.h>

namespace rux::addin {
namespace {

struct IEventSource : IUnknown {
    static constexpr IID iid = MakeGuid("5B2F0C61-8E3A-4D17-A9B4-1C6E2D8F7A30");
};

class CommandSource : public ComObject<IEventSource, ConnectionPointContainerImpl> {
public:
    CommandSource() : events(AddConnectionPoint(_ICommandEvents::iid)) {}
    void Click()
    {
        DISPPARAMS none{};
        events.FireDispatch(1, &none);
    }
    ConnectionPoint& events;
};

class Plain : public ComObject<IEventSource> {};

struct Clicks : _ICommandEventsHandler {
    int count = 0;
    HRESULT Click() override
    {
        ++count;
        return S_OK;
    }
};

TEST(EventSink, EventsArriveOnlyWhileAdvised)
{
    CComPtr<CommandSource> source = MakeComObject<CommandSource>();
    Clicks clicks;
    {
        EventSink<_ICommandEvents> sink;
        EXPECT_EQ(sink.Cookie(), kNoConnection);
        EXPECT_EQ(sink.Unadvise(), S_OK); // nothing to take back
        ASSERT_EQ(sink.Advise(static_cast<IEventSource*>(source.p), clicks), S_OK);
        EXPECT_NE(sink.Cookie(), kNoConnection);
        source->Click();
        EXPECT_EQ(clicks.count, 1);
        // Advising again replaces the connection.
        ASSERT_EQ(sink.Advise(static_cast<IEventSource*>(source.p), clicks), S_OK);
        EXPECT_EQ(source->events.ConnectionCount(), 1u);
        ASSERT_EQ(sink.Unadvise(), S_OK);
        EXPECT_EQ(sink.Cookie(), kNoConnection);
        EXPECT_EQ(source->events.ConnectionCount(), 0u);
        source->Click();
        EXPECT_EQ(clicks.count, 1);
        ASSERT_EQ(sink.Advise(static_cast<IEventSource*>(source.p), clicks), S_OK);
    }
    // Ending the sink unadvises it.
    EXPECT_EQ(source->events.ConnectionCount(), 0u);
}

TEST(EventSink, ARefusedUnadviseIsReportedOnceAndNeverRepeated)
{
    CComPtr<CommandSource> source = MakeComObject<CommandSource>();
    Clicks clicks;
    EventSink<_ICommandEvents> sink;
    ASSERT_EQ(sink.Advise(static_cast<IEventSource*>(source.p), clicks), S_OK);
    // The connection goes by another hand; the sink's own unadvise is refused.
    ASSERT_EQ(source->events.Unadvise(sink.Cookie()), S_OK);
    EXPECT_TRUE(FAILED(sink.Unadvise()));
    EXPECT_EQ(sink.Cookie(), kNoConnection);
    EXPECT_EQ(sink.Unadvise(), S_OK);
}

TEST(EventSink, ASourceWithoutTheEventsIsRefusedAndLeavesNoConnection)
{
    Clicks clicks;
    EventSink<_ICommandEvents> sink;
    EXPECT_EQ(sink.Advise(nullptr, clicks), E_POINTER);
    CComPtr<Plain> plain = MakeComObject<Plain>();
    EXPECT_EQ(sink.Advise(static_cast<IEventSource*>(plain.p), clicks), E_NOINTERFACE);
    EXPECT_FALSE(sink.IsAdvised());
    EXPECT_EQ(sink.Cookie(), kNoConnection);
}

} // namespace
} // namespace rux::addin
