// Host mode and the adapter's lifetime: a map program hands over its
// application, the adapter follows its active map and lets go of it again;
// the sinks' dispatch table; what the destructor leaves behind.

#include "adapters/mm6/connection/MapEventSink.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

// Checks what the adapter takes over from a host's application and what it lets go of afterwards.
// ConnectToHostApp takes the program, its active map and two subscriptions; a second connection,
// DisconnectFromHostApp and the destructor must each release them, which the tests see from the
// sink counts of subscriptions they hold on to. The event sinks are tested without any map
// program: Invoke gets arguments built by hand, and a recording target shows which handler
// received which values.
struct Heard {
    int handler;
    LONG kind;
    short phase;
    // Kept without a reference of its own: the test only compares the pointer while the object is
    // still alive.
    IDispatch* object;
    VARIANT* data;
};

// Notes 1 for an object event and 2 for a document event, the same numbers the sinks are
// constructed with, so a mix-up of the two shows in the record.
class RecordingTarget : public MapEventTarget {
public:
    HRESULT DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override
    {
        heard.push_back({1, kind, phase, object, data});
        return S_OK;
    }
    HRESULT DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override
    {
        heard.push_back({2, kind, phase, object, data});
        return S_OK;
    }
    std::vector<Heard> heard;
};

} // namespace

TEST_F(Mm6AdapterTest, ConnectingToAHostFollowsItsActiveMap)
{
    CComPtr<IMindMapDocument> map;
    CComPtr<IMindMapApplication> program = NewMapProgram(map);
    ASSERT_EQ(adapter->ConnectToHostApp(program, CComBSTR(L"MindManager.Application.6"), CComVariant()), S_OK);
    EXPECT_TRUE(State().hostMode);
    // The adapter must hold the very objects handed over, so the pointers themselves are compared.
    EXPECT_EQ(State().mmApplication.p, program.p);
    EXPECT_EQ(State().mmDocument.p, map.p);
    ASSERT_TRUE(State().documentEventSource);
    // Held here so that the sink counts can be read after the adapter has replaced both
    // subscriptions.
    CComPtr<IMindMapSubscription> firstObjects = State().objectEventSource;
    CComPtr<IMindMapSubscription> firstDocuments = State().documentEventSource;
    LONG mask = 0;
    ASSERT_EQ(firstDocuments->get_KindMask(&mask), S_OK);
    EXPECT_EQ(mask, 416);
    EXPECT_EQ(SinkConnections(firstObjects), 1u);

    // Connecting again lets go of the first subscriptions and of the maps first.
    State().taskTopics[7] = Central();
    State().resourceNames[L"ANN"] = 1;
    ASSERT_EQ(adapter->ConnectToHostApp(program, CComBSTR(L"MindManager.Application.6"), CComVariant()), S_OK);
    EXPECT_EQ(SinkConnections(firstObjects), 0u);
    EXPECT_EQ(SinkConnections(firstDocuments), 0u);
    // firstObjects is still held, so its address cannot be reused and a different pointer means a
    // new subscription.
    EXPECT_NE(State().objectEventSource.p, firstObjects.p);
    EXPECT_EQ(SinkConnections(State().objectEventSource), 1u);
    EXPECT_TRUE(State().taskTopics.empty() && State().resourceNames.empty());

    // Disconnecting keeps the Gantt document; a launch afterwards makes a program of its own.
    CComPtr<IMindMapSubscription> second = State().objectEventSource;
    ASSERT_EQ(adapter->DisconnectFromHostApp(), S_OK);
    EXPECT_FALSE(State().hostMode);
    EXPECT_FALSE(State().mmApplication || State().mmDocument || State().objectEventSource ||
                 State().documentEventSource);
    EXPECT_EQ(SinkConnections(second), 0u);
    // Only the map side is dropped.
    EXPECT_EQ(State().documentData.p, host->Document());
    // The launch works although the adapter was just disconnected, because hostMode and the
    // application were reset.
    ASSERT_EQ(LaunchMindManager(State()), S_OK);
    EXPECT_NE(State().mmApplication.p, program.p);
}

// The Gantt document is a valid object but not a map program. hostMode is on even though the call
// fails, so it does not tell whether a connection exists; mmApplication does.
TEST_F(Mm6AdapterTest, HostWithoutAMapProgramLeavesHostModeOnAndNothingSubscribed)
{
    EXPECT_TRUE(FAILED(adapter->ConnectToHostApp(host->Document(), CComBSTR(L"x"), CComVariant())));
    EXPECT_TRUE(State().hostMode);
    EXPECT_FALSE(State().mmApplication || State().objectEventSource || State().documentEventSource);
    EXPECT_TRUE(FAILED(adapter->ConnectToHostApp(nullptr, CComBSTR(L"x"), CComVariant())));
}

// A missing active map is no error: the map stays empty and the events are subscribed to all the
// same.
TEST_F(Mm6AdapterTest, HostWithoutAnActiveMapConnectsWithoutOne)
{
    CComPtr<IMindMapApplication> program = NewMapApplication();
    ASSERT_EQ(adapter->ConnectToHostApp(program, CComBSTR(L"MindManager.Application.6"), CComVariant()), S_OK);
    EXPECT_FALSE(State().mmDocument);
    EXPECT_TRUE(State().objectEventSource);
}

TEST_F(Mm6AdapterTest, DestroyingTheAdapterEmptiesItsFolderAndUnsubscribes)
{
    // An adapter of the test's own, since the one of the fixture has to outlive the test body.
    CComPtr<RuxMm5Adapter> other = MakeComObject<RuxMm5Adapter>();
    const fs::path file = other->State().attachmentsFolder.Path() / "{working}";
    std::ofstream(file) << "copy";
    ASSERT_EQ(LaunchMindManager(other->State()), S_OK);
    // Outlives the adapter, so the sink count can still be read once the adapter is gone.
    CComPtr<IMindMapSubscription> subscription = other->State().objectEventSource;
    ASSERT_EQ(SinkConnections(subscription), 1u);
    other.Release(); // never opened a map
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(SinkConnections(subscription), 0u);
}

TEST_F(Mm6AdapterTest, SinksDispatchThroughTheirTable)
{
    RecordingTarget target;
    MapEventSink objects(target, 1);
    MapEventSink documents(target, 2);
    VARIANT data{};
    // DISPPARAMS holds the arguments in reverse: element 3 is the kind, 2 the phase, 1 the object
    // and 0 the data.
    VARIANTARG arguments[4]{}; // last argument first
    arguments[0].vt = VT_VARIANT | VT_BYREF;
    arguments[0].pvarVal = &data;
    arguments[1].vt = VT_DISPATCH;
    // Any IDispatch will do, as it is only compared; the sink itself is at hand.
    arguments[1].pdispVal = &objects;
    arguments[2].vt = VT_I2;
    arguments[2].iVal = 2;
    arguments[3].vt = VT_I4;
    arguments[3].lVal = 4;
    DISPPARAMS params{arguments, nullptr, 4, 0};
    EXPECT_EQ(objects.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    // Only the kind changes, from 4 to 128, which tells the second call from the first.
    arguments[3].lVal = 128;
    EXPECT_EQ(documents.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    // A DISPID not in the table is answered and does nothing.
    EXPECT_EQ(objects.Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    // Three calls were made, but the one with DISPID 2 reached no handler.
    ASSERT_EQ(target.heard.size(), 2u);
    EXPECT_EQ(target.heard[0].handler, 1);
    EXPECT_EQ(target.heard[0].kind, 4);
    EXPECT_EQ(target.heard[0].phase, 2);
    EXPECT_EQ(target.heard[0].object, &objects);
    EXPECT_EQ(target.heard[0].data, &data);
    EXPECT_EQ(target.heard[1].handler, 2);
    EXPECT_EQ(target.heard[1].kind, 128);
    // Null parameters are refused with an error before any argument is read.
    EXPECT_EQ(objects.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);

    void* answered = nullptr;
    for (const IID& iid : {IID_IUnknown, IID_IDispatch, _IMindMapEvents::iid})
        EXPECT_EQ(objects.QueryInterface(iid, &answered), S_OK);
    // Interfaces other than the three above are refused, even one from the same object model.
    EXPECT_EQ(objects.QueryInterface(IMindMapTopic::iid, &answered), E_NOINTERFACE);
}

} // namespace rux::mm6adapter
