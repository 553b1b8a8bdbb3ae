// The project view add-in in the program: created by its ProgID from the
// module registered into the test's registry, connected through a host that
// writes down each call, and disconnected again; and its view over a document,
// where only an edit marks the document changed.

#include "app/shell/tests/ForwardingHost.h"
#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/pane/ResourceGrid.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"

#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "interfaces/Taskscope/TaskscopeLib.h"
#include "platform/com/activation/Activation.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <functional>
#include <utility>

namespace rux::shell::testing {
namespace {

// The add-in's module registered for the suite, and the add-in made from it.
class TaskscopeModuleTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Taskscope.so");
    }

    HRESULT MakeAddin()
    {
        return CoCreateInstance(CLSID_TaskscopeGrid, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                reinterpret_cast<void**>(&addin));
    }

    CComPtr<_IDTExtensibility2> addin;
};

class TaskscopeAddinTest : public TaskscopeModuleTest {
protected:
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
        ASSERT_EQ(MakeAddin(), S_OK);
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

// The project view over the sample document, as a user opens it: the add-in
// connected to the program, its command showing the view, keys pressed in the
// spreadsheet's window.
class ProjectViewKeysTest : public TaskscopeModuleTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        Frame().Window().show();
        const std::filesystem::path sample = std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
        ASSERT_EQ(Central().OpenFile(sample.wstring()), S_OK);
        CComPtr<IApplication> program;
        ASSERT_EQ(Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program)), S_OK);
        ASSERT_EQ(MakeAddin(), S_OK);
        SAFEARRAY* custom = nullptr;
        ASSERT_EQ(addin->OnConnection(program, ext_cm_Startup, addin, &custom), S_OK);
        ASSERT_EQ(Central().Commands().size(), 1u);
        ASSERT_TRUE(Frame().Window().ExecuteCommand(static_cast<UINT>(Central().Commands().front()->Id())));
        win::testing::ProcessEvents();
        CComPtr<IGrids> sheets;
        ASSERT_EQ(Central().get_Grids(&sheets), S_OK);
        ASSERT_EQ(sheets->get_ActiveGrid(&view), S_OK);
        ASSERT_TRUE(view);
        LONG handle = 0;
        ASSERT_EQ(Chart()->get_SpreadHandle(&handle), S_OK);
        spread = HandleFromLong<HWND>(handle);
        ASSERT_NE(spread, nullptr);
        SetFocus(spread);
        win::testing::ProcessEvents();
    }

    void TearDown() override
    {
        if (addin) {
            SAFEARRAY* custom = nullptr;
            addin->OnDisconnection(ext_dm_UserClosed, &custom);
        }
        view.Release();
        addin.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    // A key pressed and released in the spreadsheet's window, with Ctrl held when asked.
    static void Press(int key, bool control = false)
    {
        const unsigned shift = control ? 2 : 0;
        if (control)
            win::testing::PressKeyInFocus(VK_CONTROL, L"", shift);
        win::testing::PressKeyInFocus(key, L"", shift);
        win::testing::ReleaseKeyInFocus(key, shift);
        if (control)
            win::testing::ReleaseKeyInFocus(VK_CONTROL);
        win::testing::ProcessEvents();
    }

    std::pair<LONG, LONG> ActiveCell() const
    {
        LONG col = 0;
        LONG row = 0;
        view->get_ActiveCol(&col);
        view->get_ActiveRow(&row);
        return {col, row};
    }

    bool Modified()
    {
        VARIANT_BOOL value = VARIANT_FALSE;
        Central().get_IsModified(&value);
        return value != VARIANT_FALSE;
    }

    XmlAdapterRegistration xml;
    CComPtr<IGrid> view;
    HWND spread = nullptr;
};

// The arrows, Ctrl+End and Ctrl+Home (keys that move the active cell, or
// would) leave the document unmodified; a name typed into a cell is an edit
// and marks it.
TEST_F(ProjectViewKeysTest, MovingAboutTheViewLeavesTheDocumentUnmodified)
{
    ASSERT_FALSE(Modified());
    ASSERT_EQ(view->SetActiveCell(1, 1), S_OK);
    Press(VK_DOWN);
    Press(VK_RIGHT);
    EXPECT_EQ(ActiveCell(), std::make_pair(LONG(2), LONG(2)));
    Press(VK_END, true);
    Press(VK_UP);
    Press(VK_LEFT);
    Press(VK_HOME, true);
    EXPECT_EQ(ActiveCell(), std::make_pair(LONG(1), LONG(1)));
    EXPECT_FALSE(Modified());

    LONG name = 0;
    ASSERT_EQ(view->GetColFromID(CComBSTR(L"Task Name"), &name), S_OK);
    ASSERT_EQ(view->SetActiveCell(name, 1), S_OK);
    SendMessageW(spread, WM_CHAR, L'x', 0);
    win::testing::ProcessEvents();
    Press(VK_RETURN);
    EXPECT_TRUE(TaskNamed(L"x"));
    EXPECT_TRUE(Modified());
}

// Delete on a task's row deletes the task, after asking: refused, the row keeps
// its cells; agreed, the task goes from the document.
TEST_F(ProjectViewKeysTest, DeleteOnATaskRowAsksAndKeepsTheRowWhenRefused)
{
    LONG name = 0;
    ASSERT_EQ(view->GetColFromID(CComBSTR(L"Task Name"), &name), S_OK);
    auto nameShown = [&] {
        CComBSTR text;
        view->put_Col(name);
        view->put_Row(3);
        view->get_Text(&text);
        return std::wstring(text.m_str != nullptr ? text.m_str : L"");
    };
    ASSERT_EQ(nameShown(), L"Floor plan");
    ASSERT_EQ(view->SetActiveCell(name, 3), S_OK);
    win::testing::ProcessEvents();
    dialogs.answers = {IDNO};
    Press(VK_DELETE);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(TaskNamed(L"Floor plan"));
    EXPECT_EQ(nameShown(), L"Floor plan");
    dialogs.answers = {IDYES};
    Press(VK_DELETE);
    EXPECT_FALSE(TaskNamed(L"Floor plan"));
}

// The project view beside the pinned task information pane, over the sample.
class ProjectViewPaneTest : public ProjectViewKeysTest {
protected:
    void SetUp() override
    {
        ProjectViewKeysTest::SetUp();
        if (HasFatalFailure())
            return;
        frame::PaneDocking& panes = Frame().Window().Panes();
        panes.SetAutoHide(kTaskInfoPane, false);
        panes.ShowPane(kTaskInfoPane, true);
        win::testing::ProcessEvents();
        ASSERT_EQ(view->GetColFromID(CComBSTR(L"Task Name"), &nameCol), S_OK);
        ASSERT_EQ(view->GetColFromID(CComBSTR(L"Duration"), &durationCol), S_OK);
    }

    std::wstring CellText(LONG col, LONG row)
    {
        CComBSTR text;
        view->put_Col(col);
        view->put_Row(row);
        view->get_Text(&text);
        return text.m_str != nullptr ? std::wstring(text.m_str) : std::wstring();
    }
    LONG RowNamed(const std::wstring& name)
    {
        for (LONG row = 1; row < 100; ++row)
            if (CellText(nameCol, row) == name)
                return row;
        return -1;
    }
    // A click on the cell, as the mouse gives it (twips to pixels at 96 per inch).
    void ClickCell(LONG col, LONG row)
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        view->GetCellPos(col, row, &x, &y, &width, &height);
        win::testing::SendClick(spread, QPoint((x + width / 2) * 96 / 1440, (y + height / 2) * 96 / 1440));
        win::testing::ProcessEvents();
    }
    void DoubleClickCell(LONG col, LONG row)
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        view->GetCellPos(col, row, &x, &y, &width, &height);
        const QPoint point((x + width / 2) * 96 / 1440, (y + height / 2) * 96 / 1440);
        win::testing::SendClick(spread, point);
        win::testing::SendMouse(spread, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        win::testing::SendMouse(spread, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        win::testing::ProcessEvents();
    }
    // Types the text into the active cell and ends the edit with the key.
    void TypeIntoCell(const std::wstring& text, int key)
    {
        for (const wchar_t c : text)
            SendMessageW(spread, WM_CHAR, c, 0);
        win::testing::ProcessEvents();
        Press(key);
    }

    pane::TaskInfoPane& Pane() { return *Frame().InfoPane(); }
    QLineEdit* PaneField(int id) { return Pane().ItemAs<QLineEdit>(id); }
    std::wstring PaneText(int id) { return PaneField(id)->text().toStdWString(); }
    // The user clicks the pane's box and presses Enter without typing.
    void EnterInPaneField(int id)
    {
        QTest::mouseClick(PaneField(id), Qt::LeftButton);
        QTest::keyClick(PaneField(id), Qt::Key_Return);
        win::testing::ProcessEvents();
    }
    static double Duration(ITask* task)
    {
        double days = 0;
        task->get_Duration(&days);
        return days;
    }
    static std::wstring NameOf(ITask* task)
    {
        CComBSTR name;
        task->get_Name(&name);
        return name.m_str != nullptr ? std::wstring(name.m_str) : std::wstring();
    }
    static std::wstring FirstResourceOf(ITask* task)
    {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> first;
        CComPtr<IResource> resource;
        CComBSTR name;
        LONG count = 0;
        if (FAILED(task->get_Resources(&assignments)) || !assignments || FAILED(assignments->get_Count(&count)) ||
            count == 0 || FAILED(assignments->Item(0, &first)) || !first || FAILED(first->get_Resource(&resource)) ||
            !resource)
            return {};
        resource->get_Name(&name);
        return name.m_str != nullptr ? std::wstring(name.m_str) : std::wstring();
    }
    // The number of a duration text ("4 d", "4 days").
    static std::wstring NumberOf(const std::wstring& duration) { return duration.substr(0, duration.find(L' ')); }
    // The pane shows the task of the row: its name, its duration as the view shows it, its first resource.
    void ExpectPaneShows(ITask* task, LONG row)
    {
        EXPECT_EQ(PaneText(pane::TaskInfoPane::kName), NameOf(task));
        EXPECT_EQ(NumberOf(PaneText(pane::TaskInfoPane::kDuration)), NumberOf(CellText(durationCol, row)));
        EXPECT_EQ(Pane().Resources()->CellText(1, 1), FirstResourceOf(task));
    }

    LONG nameCol = 0;
    LONG durationCol = 0;
};

// A duration typed into the view shows in the pane beside it; Enter moves the
// view's cursor, and the pane with it, to the next row; Enter in the pane's
// box without typing then writes nothing, neither the old duration back into
// the task edited nor anything into the next one.
TEST_F(ProjectViewPaneTest, ThePaneFollowsTheViewsEditsAndItsCursor)
{
    const LONG row = RowNamed(L"Order furniture");
    ASSERT_GE(row, 1);
    CComPtr<ITask> furniture = TaskNamed(L"Order furniture");
    ClickCell(nameCol, row);
    ExpectPaneShows(furniture, row);
    ASSERT_EQ(PaneText(pane::TaskInfoPane::kDuration), L"4 d");

    // Tab keeps the row: the pane shows the new duration, and Enter in its box writes nothing.
    ClickCell(durationCol, row);
    TypeIntoCell(L"3", VK_TAB);
    const double three = Duration(furniture);
    ASSERT_EQ(CellText(durationCol, row), L"3 days");
    EXPECT_EQ(PaneText(pane::TaskInfoPane::kDuration), L"3 d");
    EnterInPaneField(pane::TaskInfoPane::kDuration);
    EXPECT_EQ(Duration(furniture), three);

    // Enter moves to the next row, whose task the pane shows whole.
    ClickCell(durationCol, row);
    TypeIntoCell(L"2", VK_RETURN);
    const double two = Duration(furniture);
    ASSERT_EQ(CellText(durationCol, row), L"2 days");
    ASSERT_EQ(ActiveCell().second, row + 1);
    CComPtr<ITask> next = TaskNamed(CellText(nameCol, row + 1));
    ASSERT_TRUE(next);
    ExpectPaneShows(next, row + 1);
    const double nextDuration = Duration(next);
    EnterInPaneField(pane::TaskInfoPane::kDuration);
    EnterInPaneField(pane::TaskInfoPane::kName);
    EXPECT_EQ(Duration(furniture), two);
    EXPECT_EQ(Duration(next), nextDuration);

    // Enter on a name not being edited moves the cursor, and the pane with it.
    ClickCell(nameCol, row);
    ExpectPaneShows(furniture, row);
    Press(VK_RETURN);
    ASSERT_EQ(ActiveCell().second, row + 1);
    ExpectPaneShows(next, row + 1);
}

// The view moves its own cursor to the next row when Enter ends an edit that
// writes nothing, or falls on a cell that is not edited: no task changes, and
// the pane follows the cursor all the same, showing the next row's task whole;
// Enter in its boxes then writes nothing into either task.
TEST_F(ProjectViewPaneTest, ThePaneFollowsACursorTheViewMovesWithoutAnEdit)
{
    const LONG first = RowNamed(L"Order furniture");
    ASSERT_GE(first, 1);
    LONG percentCol = 0;
    LONG costCol = 0;
    ASSERT_EQ(view->GetColFromID(CComBSTR(L"Percent Done"), &percentCol), S_OK);
    ASSERT_EQ(view->GetColFromID(CComBSTR(L"Cost"), &costCol), S_OK);

    // Each case starts on a row of its own: a second click on the same cell would be a double click.
    const struct {
        const char* what;
        LONG row;
        LONG col;
        bool typeWhatItShows;
    } cases[] = {
        {"the percent done it has, typed again", first, percentCol, true},
        {"a cost cell, which is not edited", first + 1, costCol, false},
    };
    for (const auto& [what, row, col, typeWhatItShows] : cases) {
        SCOPED_TRACE(what);
        CComPtr<ITask> task = TaskNamed(CellText(nameCol, row));
        CComPtr<ITask> next = TaskNamed(CellText(nameCol, row + 1));
        ASSERT_TRUE(task);
        ASSERT_TRUE(next);
        const std::wstring taskName = NameOf(task);
        const std::wstring typed = typeWhatItShows ? CellText(col, row) : std::wstring();
        ASSERT_EQ(typed.empty(), !typeWhatItShows);
        const double taskDuration = Duration(task);
        const double nextDuration = Duration(next);

        // The user clicks the task's name and walks with the arrows to the cell.
        ClickCell(nameCol, row);
        for (int step = 0; step < 20 && ActiveCell().first < col; ++step)
            Press(VK_RIGHT);
        ASSERT_EQ(ActiveCell(), std::make_pair(col, row));
        ExpectPaneShows(task, row);
        TypeIntoCell(typed, VK_RETURN);
        ASSERT_EQ(ActiveCell(), std::make_pair(col, row + 1));
        ExpectPaneShows(next, row + 1);
        EnterInPaneField(pane::TaskInfoPane::kDuration);
        EnterInPaneField(pane::TaskInfoPane::kName);
        EXPECT_EQ(Duration(task), taskDuration);
        EXPECT_EQ(Duration(next), nextDuration);
        EXPECT_EQ(NameOf(task), taskName);
    }
}

// A name typed into the pane and not applied yet when the user starts Task
// Properties over the view's row: the sheet shows it, and OK keeps it.
TEST_F(ProjectViewPaneTest, TaskPropertiesFromTheViewFindsANameTypedInThePane)
{
    const LONG row = RowNamed(L"Moving day");
    ASSERT_GE(row, 1);
    CComPtr<ITask> task = TaskNamed(L"Moving day");
    struct Way {
        const char* name;
        std::function<void()> start;
    } ways[] = {
        {"a double click on the task's name", [&] { DoubleClickCell(nameCol, row); }},
        {"the tool bar's button",
         [&] {
             Frame().Window().RunIdleUpdate();
             QWidget* button = Frame().Window().ToolBar(kStandardBar)->WidgetOf(kTaskProperties);
             ASSERT_TRUE(button && button->isEnabled());
             QTest::mouseClick(button, Qt::LeftButton);
             win::testing::ProcessEvents();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ClickCell(durationCol, row);
        ExpectPaneShows(task, row);
        QLineEdit* name = PaneField(pane::TaskInfoPane::kName);
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, "Umzugstag");
        std::wstring inSheet;
        dialogs::ScopedModalRunner runner([&](QWidget& window) { PressOkInTaskProperties(window, inSheet); });
        way.start();
        EXPECT_EQ(inSheet, L"Umzugstag");
        EXPECT_EQ(NameOf(task), L"Umzugstag");
        EXPECT_EQ(PaneText(pane::TaskInfoPane::kName), L"Umzugstag");
        EXPECT_EQ(CellText(nameCol, row), L"Umzugstag");
        task->put_Name(CComBSTR(L"Moving day"));
        win::testing::ProcessEvents();
    }
}

} // namespace
} // namespace rux::shell::testing
