// The Show command against a stand-in RuxGantt: an automation class served as
// a local server from this process, whose instances write down what they are
// asked. The add-in is connected with the map program in process.

#include "peers/mm5addin/ShowGanttCommand.h"
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <gtest/gtest.h>

namespace {

using namespace rux::mm5addin;
using rux::mindmap::MapDriver;
using rux::mindmap::MindMapApplication;

constexpr CLSID kFakeGanttClass = MakeGuid("6A0F4C1E-2B7D-4E59-9C3A-5D8E7F1A2B30");

// What the stand-in RuxGantt was asked, over all its instances.
struct ServerLog {
    int instances = 0;
    int connects = 0;
    int visibleCalls = 0;
    int disconnects = 0;
    std::wstring hostId;
    // Borrowed: Connect stores the pointer without AddRef, so it may be used only while the
    // connected object lives. The test that reads it still has application_ alive.
    IUnknown* host = nullptr;
    // Starts as VT_NULL, which differs from the VT_EMPTY expected later, so that check cannot pass
    // unless Connect has written it.
    VARTYPE additional = VT_NULL;
    HRESULT connectAnswer = S_OK;
    bool gone = false; // the running instance's process has ended
};

class FakeGantt : public ComObject<DispatchImpl<IApplication>> {
public:
    // Static because the class factory creates instances without arguments. The methods that
    // record dereference it unchecked, so it must point to a log for as long as an instance can be
    // called.
    static ServerLog* log;
    // Counts the attempt before answering, so a refused connection shows in connects too.
    HRESULT Connect(IUnknown* host, BSTR hostId, LONG, VARIANT additional) override
    {
        ++log->connects;
        log->host = host;
        log->hostId = hostId ? hostId : L"";
        log->additional = additional.vt;
        return log->connectAnswer;
    }
    HRESULT Disconnect() override
    {
        ++log->disconnects;
        return S_OK;
    }
    HRESULT put_Visible(VARIANT_BOOL) override
    {
        // A gone instance still counts the call, then answers with the error COM gives for an
        // object whose server has ended. Whether the caller shows or hides is not recorded.
        ++log->visibleCalls;
        return log->gone ? CO_E_OBJNOTCONNECTED : S_OK;
    }
    HRESULT get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_hWnd(LONG*) override { return E_NOTIMPL; }
    HRESULT Quit() override { return E_NOTIMPL; }
    HRESULT GetIsDocOpen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_DocumentData(IDocumentData**) override { return E_NOTIMPL; }
    HRESULT AddCommand(BSTR, ICommand**) override { return E_NOTIMPL; }
    HRESULT DeleteCommand(LONG) override { return E_NOTIMPL; }
    HRESULT CreateMenu(IMenu**) override { return E_NOTIMPL; }
    HRESULT get_Panes(IPanes**) override { return E_NOTIMPL; }
    HRESULT get_Version(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectModelVersion(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ParameterPanes(IParameterPanes**) override { return E_NOTIMPL; }
};
ServerLog* FakeGantt::log = nullptr;

class CountingFactory : public ClassFactory<FakeGantt> {
public:
    // Clears gone, since the flag lives in the shared log and would otherwise make the replacement
    // answer as a dead process too.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        ++FakeGantt::log->instances;
        FakeGantt::log->gone = false;
        return ClassFactory<FakeGantt>::CreateInstance(outer, riid, object);
    }
};

class ShowGanttCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the add-in is connected, so no FakeGantt can be reached without a log.
        FakeGantt::log = &log_;
        ASSERT_TRUE(user_.NewMap());
        addin_ = MakeComObject<RuxMm5GanttDisplayAddIn>();
        ASSERT_EQ(
            addin_->OnConnection(static_cast<IMindMapApplication5*>(application_.p), ext_cm_Startup, nullptr, nullptr),
            S_OK);
    }
    void TearDown() override
    {
        // The log is cleared last: the add-in may hold a FakeGantt until here, and the factory can
        // make one until it is revoked.
        addin_.Release();
        // Zero when the test never called ServeGantt, so there is nothing to revoke.
        if (cookie_)
            CoRevokeClassObject(cookie_);
        ClassesRootKeys::DeleteTree(kGanttProgId);
        FakeGantt::log = nullptr;
    }
    // RuxGantt registered by its ProgID and running as a server of this process.
    void ServeGantt()
    {
        ClassesRootKeys::Steps steps;
        steps.Text(std::wstring(kGanttProgId) + L"\\CLSID", nullptr, GuidToString(kFakeGanttClass));
        ASSERT_EQ(steps.Result(), S_OK);
        CComPtr<CountingFactory> factory = MakeComObject<CountingFactory>();
        // REGCLS_MULTIPLEUSE keeps the factory available after the first activation, so the tests
        // that expect two instances need only one registration. The cookie is what TearDown
        // revokes it with.
        ASSERT_EQ(CoRegisterClassObject(kFakeGanttClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
    }
    bool Click() { return user_.ClickCommand(L"ShowGanttDisplayCommand"); }

    ServerLog log_;
    // Declared before user_, whose initialiser takes the session from it; members are initialised
    // in declaration order.
    CComPtr<MindMapApplication> application_ = MakeComObject<MindMapApplication>();
    MapDriver user_{application_->Session()};
    CComPtr<RuxMm5GanttDisplayAddIn> addin_;
    DWORD cookie_ = 0;
};

TEST_F(ShowGanttCommandTest, WithoutRuxGanttRegisteredAClickDoesNothing)
{
    // A true result does not mean RuxGantt was started: here the click succeeds while no instance
    // is made.
    ASSERT_TRUE(Click());
    EXPECT_FALSE(addin_->ShowCommand()->IsConnected());
    EXPECT_EQ(log_.instances, 0);
}

TEST_F(ShowGanttCommandTest, ConnectsOnceAndShowsTheSameInstanceAgain)
{
    ServeGantt();
    ASSERT_TRUE(Click());
    EXPECT_TRUE(addin_->ShowCommand()->IsConnected());
    EXPECT_EQ(log_.instances, 1);
    EXPECT_EQ(log_.connects, 1);
    EXPECT_EQ(log_.hostId, L"MindManager.Application.5");
    // COM promises equal pointers for one object only when both are asked for IID_IUnknown, so
    // host and application are each queried before they are compared.
    CComPtr<IUnknown> mapProgram;
    application_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mapProgram));
    CComPtr<IUnknown> connected;
    log_.host->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&connected));
    EXPECT_EQ(connected, mapProgram);
    EXPECT_EQ(log_.additional, VT_EMPTY);
    EXPECT_EQ(log_.visibleCalls, 1);

    // The second click only raises visibleCalls from 1 to 2; instances and connects staying at 1
    // shows that the held instance was used.
    ASSERT_TRUE(Click());
    EXPECT_EQ(log_.instances, 1);
    EXPECT_EQ(log_.connects, 1);
    EXPECT_EQ(log_.visibleCalls, 2);

    // The add-in's disconnection lets RuxGantt go.
    addin_->OnDisconnection(ext_dm_HostShutdown, nullptr);
    EXPECT_EQ(log_.disconnects, 1);
}

TEST_F(ShowGanttCommandTest, AGoneInstanceIsReplacedInTheSameClick)
{
    ServeGantt();
    ASSERT_TRUE(Click());
    // The next put_Visible fails, so the same click has to create and connect a second instance,
    // taking both counts from 1 to 2.
    log_.gone = true;
    ASSERT_TRUE(Click());
    EXPECT_EQ(log_.instances, 2);
    EXPECT_EQ(log_.connects, 2);
    EXPECT_TRUE(addin_->ShowCommand()->IsConnected());
}

TEST_F(ShowGanttCommandTest, ARefusedConnectionKeepsNothingAndTheNextClickTriesAgain)
{
    ServeGantt();
    log_.connectAnswer = E_FAIL;
    ASSERT_TRUE(Click());
    EXPECT_FALSE(addin_->ShowCommand()->IsConnected());
    // Zero here means a refused instance is never asked to show itself.
    EXPECT_EQ(log_.visibleCalls, 0);
    log_.connectAnswer = S_OK;
    ASSERT_TRUE(Click());
    EXPECT_TRUE(addin_->ShowCommand()->IsConnected());
    // The refused instance and the one made by the second click.
    EXPECT_EQ(log_.instances, 2);
}

} // namespace
