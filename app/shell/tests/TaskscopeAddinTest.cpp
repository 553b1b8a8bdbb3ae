// The project view add-in in the program: created by its ProgID from the
// module registered into the test's registry, connected through a host that
// writes down each call, and disconnected again.

#include "app/shell/tests/ForwardingHost.h"
#include "app/shell/tests/ShellFixture.h"

#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "interfaces/Taskscope/TaskscopeLib.h"
#include "platform/com/activation/Activation.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <QApplication>

namespace rux::shell::testing {
namespace {

class TaskscopeAddinTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Taskscope.so");
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        CComPtr<IApplication> program;
        ASSERT_EQ(Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program)), S_OK);
        CComPtr<IDocumentData> document;
        ASSERT_EQ(program->get_DocumentData(&document), S_OK);
        ASSERT_EQ(CreateComObject<ForwardingDocument>(IDocumentData::iid, reinterpret_cast<void**>(&hostDocument)),
                  S_OK);
        hostDocument->inner = document;
        hostDocument->calls = &calls;
        ASSERT_EQ(CreateComObject<ForwardingApplication>(IApplication::iid, reinterpret_cast<void**>(&hostApplication)),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_TaskscopeGrid, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                   reinterpret_cast<void**>(&addin)),
                  S_OK);
    }

    void TearDown() override
    {
        addin.Release();
        ShellTest::TearDown();
    }

    HRESULT Connect(IDispatch* application)
    {
        SAFEARRAY* custom = nullptr;
        return addin->OnConnection(application, ext_cm_Startup, addin, &custom);
    }

    LONG SheetCount()
    {
        CComPtr<IDocumentData> document;
        CComPtr<IGrids> sheets;
        LONG count = -1;
        if (SUCCEEDED(hostDocument->inner.CopyTo(&document)) && SUCCEEDED(document->get_Grids(&sheets)))
            sheets->get_Count(&count);
        return count;
    }

    CComPtr<ForwardingDocument> hostDocument;
    CComPtr<ForwardingApplication> hostApplication;
    HostCalls calls;
    CComPtr<_IDTExtensibility2> addin;
};

TEST_F(TaskscopeAddinTest, ConnectsInOrderAndDisconnectingTakesEverythingAway)
{
    CComPtr<IApplication> program;
    Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program));
    hostApplication->inner = program;
    hostApplication->calls = &calls;
    hostApplication->document = hostDocument;
    const LONG sheets = SheetCount();

    ASSERT_EQ(Connect(hostApplication), S_OK);
    // The document, its tree, the two texts, the command, then the sheets.
    const std::vector<std::wstring> first(calls.names.begin(),
                                          calls.names.begin() + std::min<size_t>(6, calls.names.size()));
    EXPECT_EQ(first, (std::vector<std::wstring>{L"get_DocumentData", L"get_TaskTree", L"TranslateString",
                                                L"TranslateString", L"AddCommand", L"get_Grids"}));
    ASSERT_EQ(Central().Commands().size(), 1u);
    const AddinCommand& command = *Central().Commands().front();
    EXPECT_EQ(command.Place(), gpToolBar);
    EXPECT_EQ(command.ToolTip(), command.Name());
    EXPECT_TRUE(command.ImagePath().ends_with(L"/sys/Taskscope.bmp")) << command.ImagePath();
    // Enabled while a document is open.
    EXPECT_TRUE(Frame().Window().QueryCommand(static_cast<UINT>(command.Id())).enabled);

    SAFEARRAY* custom = nullptr;
    ASSERT_EQ(addin->OnDisconnection(ext_dm_UserClosed, &custom), S_OK);
    EXPECT_TRUE(Central().Commands().empty());
    EXPECT_EQ(SheetCount(), sheets);
    LONG panes = 0;
    if (Central().ParameterPaneList() != nullptr)
        Central().ParameterPaneList()->get_Count(&panes);
    EXPECT_EQ(panes, 0);
    // A second disconnection finds nothing left to take away.
    EXPECT_EQ(addin->OnDisconnection(ext_dm_HostShutdown, &custom), S_OK);
}

// Options stored in the document before the add-in connects: the page starts
// from them, so OK without a change keeps them.
TEST_F(TaskscopeAddinTest, TheOptionsPageStartsFromTheStoredOptions)
{
    CComPtr<IApplication> program;
    Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program));
    CComPtr<IDocumentData> document;
    ASSERT_EQ(program->get_DocumentData(&document), S_OK);
    CComPtr<IParametersMap> map;
    ASSERT_EQ(document->get_ParametersMap(&map), S_OK);
    map->SetParameter(CComBSTR(L"ShowPriorityAsImage"), 0.0);   // priorities as numbers
    map->SetParameter(CComBSTR(L"CurrentDurationFormat"), 2.0); // durations in hours

    ASSERT_EQ(Connect(program), S_OK);
    ASSERT_NE(Central().ParameterPaneList(), nullptr);
    ASSERT_EQ(Central().ParameterPaneList()->Panes().size(), 1u);
    ASSERT_EQ(Central().ParameterPaneList()->Panes().front()->FireClickedOK(), S_OK);
    double priorityAsImage = -1;
    double durationFormat = -1;
    map->GetParameter(CComBSTR(L"ShowPriorityAsImage"), &priorityAsImage);
    map->GetParameter(CComBSTR(L"CurrentDurationFormat"), &durationFormat);
    EXPECT_EQ(priorityAsImage, 0.0);
    EXPECT_EQ(durationFormat, 2.0);

    SAFEARRAY* custom = nullptr;
    EXPECT_EQ(addin->OnDisconnection(ext_dm_UserClosed, &custom), S_OK);
}

TEST_F(TaskscopeAddinTest, AFailedConnectionLeavesNoCommandBehind)
{
    CComPtr<IApplication> program;
    Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program));
    // Each host step that can fail, before and after the command is added.
    for (const wchar_t* failing : {L"get_DocumentData", L"get_TaskTree", L"AddCommand", L"get_Grids"}) {
        HostCalls failingCalls{{}, failing};
        hostApplication->inner = program;
        hostApplication->calls = &failingCalls;
        hostApplication->document = hostDocument;
        hostDocument->calls = &failingCalls;
        EXPECT_EQ(Connect(hostApplication), E_FAIL) << failing;
        EXPECT_TRUE(Central().Commands().empty()) << failing;
    }
    // A host without the application interface: E_FAIL, and nothing asked of it.
    calls.names.clear();
    EXPECT_EQ(Connect(hostDocument), E_FAIL);
    EXPECT_TRUE(calls.names.empty());
    EXPECT_TRUE(Central().Commands().empty());
}

} // namespace
} // namespace rux::shell::testing
