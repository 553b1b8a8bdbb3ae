// The chart control in a host window: model changes reaching the task tree window, the chart's rows and a
// connected client in order.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/module/ChartClasses.h"
#include "chart/model/core/ModelContext.h"
#include "chart/sheets/grids/RuxGrids.h"
#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "common/settings/SettingsStore.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/host/ControlHost.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace SettingsStore = rux::common::SettingsStore;
using rux::model::ModelContext;
using rux::model::RuxTaskTree;

namespace rux::control {

namespace {

struct Recorder : _IGanttChartControlEventsHandler {
    std::vector<std::string> events;
    // Set, the transactions around the model's operations are recorded too, with their captions.
    bool transactions = false;
    // With a tree set, the tasks added or deleted while it lays out and paints each change.
    const TaskTreeModel* tree = nullptr;
    int drawnChanges = 0;
    void NoteDrawn()
    {
        if (tree != nullptr && tree->RedrawOn())
            ++drawnChanges;
    }
    HRESULT TaskAdded(ITask*) override
    {
        NoteDrawn();
        events.push_back("TaskAdded");
        return S_OK;
    }
    HRESULT TaskSelected() override
    {
        events.push_back("TaskSelected");
        return S_OK;
    }
    HRESULT BeginningTransaction(BSTR caption) override
    {
        if (transactions)
            events.push_back("BeginningTransaction " +
                             QString::fromWCharArray(caption != nullptr ? caption : L"").toStdString());
        return S_OK;
    }
    HRESULT EndingTransaction() override
    {
        if (transactions)
            events.push_back("EndingTransaction");
        return S_OK;
    }
    HRESULT TaskDeleted(ITask*) override
    {
        NoteDrawn();
        events.push_back("TaskDeleted");
        return S_OK;
    }
    HRESULT TaskChanged(ITask*, RuxTaskProperty mask) override
    {
        events.push_back("TaskChanged " + std::to_string(mask));
        return S_OK;
    }
    HRESULT TaskMoved(LONG) override
    {
        events.push_back("TaskMoved");
        return S_OK;
    }
    HRESULT TaskDependencyAdded(LONG from, LONG to, RuxDependencyType) override
    {
        events.push_back("TaskDependencyAdded " + std::to_string(from) + " " + std::to_string(to));
        return S_OK;
    }
    HRESULT TaskDependencyDeleted(LONG from, LONG to) override
    {
        events.push_back("TaskDependencyDeleted " + std::to_string(from) + " " + std::to_string(to));
        return S_OK;
    }
    HRESULT TaskResourceAdded(ITaskResource*) override
    {
        events.push_back("TaskResourceAdded");
        return S_OK;
    }
    HRESULT TaskResourceChanged(ITaskResource* assignment) override
    {
        LONG units = 0;
        assignment->get_Units(&units);
        events.push_back("TaskResourceChanged " + std::to_string(units));
        return S_OK;
    }
    HRESULT TaskResourceDeleted(ITaskResource*) override
    {
        events.push_back("TaskResourceDeleted");
        return S_OK;
    }
};

// A client the control can reach only through Invoke, as one in another
// process: its Invoke unpacks each event for its handler.
class InvokeOnlyClient final : public DispatchDescriptionMembers<IDispatch, _IGanttChartControlEvents> {
public:
    explicit InvokeOnlyClient(_IGanttChartControlEventsHandler& handler) : handler_(handler) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == _IGanttChartControlEvents::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; } // lives on the test's stack
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argError) override
    {
        return DispatchTraits<_IGanttChartControlEvents>::Dispatch(handler_, id, flags, params, result, exception,
                                                                   argError);
    }

private:
    _IGanttChartControlEventsHandler& handler_;
    ULONG references_ = 1;
};

// Answers every event with the result it is given.
struct Answering : _IGanttChartControlEventsHandler {
    HRESULT answer = S_OK;
    HRESULT TaskChanged(ITask*, RuxTaskProperty) override { return answer; }
};

class ChartControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(rux::win::testing::RegisterBuiltModule("libruxspread.so"), S_OK); }

    void SetUp() override
    {
        // Settings the control keeps between runs (tree columns, parameters) stay in this test's folder.
        ASSERT_TRUE(folder.isValid());
        setenv("XDG_DATA_HOME", folder.path().toLocal8Bit().constData(), 1);
        ASSERT_EQ(RegisterChartClassesInProcess(), S_OK);
        frame = rux::win::testing::CreateHostWindow(900, 400);
        control = MakeComObject<RuxGanttChartControl>();
        host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 900, 400}, WS_CHILD | WS_VISIBLE, 0, 1);
        ASSERT_EQ(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), S_OK);
        sink = DispatchEventSink<_IGanttChartControlEvents>::Create(recorder);
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point), S_OK);
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
    }

    void TearDown() override
    {
        CComPtr<IConnectionPoint> point;
        if (control && SUCCEEDED(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point)))
            point->Unadvise(cookie);
        if (sink != nullptr) {
            sink->Disconnect();
            sink->Release();
        }
        DestroyWindow(frame);
        control.Release();
    }

    CComPtr<ITask> Add(LONG parent, const wchar_t* name)
    {
        CComPtr<ITask> task;
        control->Tree().AddTask(parent, -1, CComBSTR(name), &task);
        return task;
    }

    std::vector<std::wstring> VisibleNames()
    {
        std::vector<std::wstring> names;
        CComPtr<IEnumTasks> tasks;
        control->EnumVisibleTasks(&tasks);
        LONG count = 0;
        tasks->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            CComBSTR name;
            tasks->Item(index, &task);
            task->get_Name(&name);
            names.emplace_back(name.m_str);
        }
        return names;
    }

    QTemporaryDir folder;
    HWND frame = nullptr;
    HWND host = nullptr;
    CComPtr<RuxGanttChartControl> control;
    Recorder recorder;
    DispatchEventSink<_IGanttChartControlEvents>* sink = nullptr;
    DWORD cookie = 0;
};

// Undoing or redoing a step that adds or removes many tasks holds the task
// tree's drawing back until the step is done: one layout and paint, not one
// per task. A pause the caller holds outlasts the undo.
TEST_F(ChartControlTest, UndoAndRedoOfManyTasksDrawTheTreeOnceWhenDone)
{
    constexpr int kTasks = 40;
    ASSERT_EQ(control->ClearUndoRedo(), S_OK);
    ASSERT_EQ(control->BeginTransaction(CComBSTR(L"ucPaste")), S_OK);
    for (int index = 0; index < kTasks; ++index)
        Add(0, L"pasted");
    ASSERT_EQ(control->EndTransaction(), S_OK);
    const TaskTreeModel& tree = control->TreeWindow().Tree();
    recorder.tree = &tree;
    const auto count = [&](const std::string& event) {
        return std::count(recorder.events.begin(), recorder.events.end(), event);
    };

    recorder.events.clear();
    ASSERT_EQ(control->Undo(1), S_OK);
    EXPECT_EQ(count("TaskDeleted"), kTasks);
    EXPECT_EQ(recorder.drawnChanges, 0) << "no task was removed from a tree drawing each change";
    EXPECT_TRUE(tree.RedrawOn());
    EXPECT_TRUE(VisibleNames().empty());

    recorder.events.clear();
    ASSERT_EQ(control->Redo(1), S_OK);
    EXPECT_EQ(count("TaskAdded"), kTasks);
    EXPECT_EQ(recorder.drawnChanges, 0) << "no task was added to a tree drawing each change";
    EXPECT_TRUE(tree.RedrawOn());
    EXPECT_EQ(VisibleNames().size(), std::size_t(kTasks));

    ASSERT_EQ(control->SetRedrawTree(VARIANT_FALSE), S_OK);
    ASSERT_EQ(control->Undo(1), S_OK);
    EXPECT_FALSE(tree.RedrawOn()) << "the caller's pause stays";
    ASSERT_EQ(control->SetRedrawTree(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(VisibleNames().empty());
}

TEST_F(ChartControlTest, CreatesItsPanesAndPublishesTheModel)
{
    ASSERT_NE(control->Window(), nullptr);
    EXPECT_NE(control->PaneWindow(), nullptr);
    EXPECT_NE(control->SplitterWindow(), nullptr);
    EXPECT_NE(control->TreeWindow().Window(), nullptr);
    EXPECT_EQ(ModelContext::CurrentTaskTree(), &control->Tree());
    CComPtr<ICalendar> calendar;
    control->get_DefaultCalendar(&calendar);
    CComBSTR name;
    ASSERT_NE(calendar, nullptr);
    calendar->get_Name(&name);
    EXPECT_STREQ(name.m_str, L"Standard") << "the translation of sCalendarName";

    LONG sheetWindow = 0;
    EXPECT_EQ(control->get_SpreadHandle(&sheetWindow), S_OK);
    wchar_t className[64] = {};
    GetClassNameW(HandleFromLong<HWND>(sheetWindow), className, 64);
    EXPECT_STREQ(className, L"SPR32AU70_SpreadSheet");

    // The panes follow the control's size: the chart pane ends at the right edge.
    MoveWindow(host, 0, 0, 700, 300, TRUE);
    RECT pane{};
    GetWindowRect(control->PaneWindow(), &pane);
    MapWindowPoints(nullptr, control->ChartPage(), reinterpret_cast<POINT*>(&pane), 2);
    EXPECT_EQ(pane.right, 700);
    EXPECT_EQ(pane.bottom, 300);
}

// The splitter's left in the chart page.
LONG SplitOf(RuxGanttChartControl& control)
{
    RECT splitter{};
    GetWindowRect(control.SplitterWindow(), &splitter);
    MapWindowPoints(nullptr, control.ChartPage(), reinterpret_cast<POINT*>(&splitter), 2);
    return splitter.left;
}

TEST_F(ChartControlTest, TheSplitLeavesRoomForNamesAndTheUsersSplitIsKeptForTheNextStart)
{
    // The four icon columns take 130 pixels; names need room beyond them.
    const LONG first = SplitOf(*control);
    EXPECT_GE(first, 130 + 150);
    HWND bar = GetWindow(control->SplitterWindow(), GW_CHILD);
    ASSERT_NE(bar, nullptr);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2 + 120, 5));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(2 + 120, 5));
    EXPECT_EQ(SplitOf(*control), first + 120);
    // A window too narrow for the split hides it for a while; the room coming back brings it back.
    MoveWindow(host, 0, 0, 200, 400, TRUE);
    MoveWindow(host, 0, 0, 900, 400, TRUE);
    EXPECT_EQ(SplitOf(*control), first + 120);

    // The next start: the window goes (and the parameters with it), a new control comes.
    DestroyWindow(frame);
    control.Release();
    frame = rux::win::testing::CreateHostWindow(900, 400);
    control = MakeComObject<RuxGanttChartControl>();
    host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 900, 400}, WS_CHILD | WS_VISIBLE, 0, 1);
    ASSERT_EQ(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), S_OK);
    EXPECT_EQ(SplitOf(*control), first + 120);
}

TEST_F(ChartControlTest, ModelChangesReachTheTreeTheRowsAndTheClientInOrder)
{
    CComPtr<ITask> phase = Add(0, L"Phase");
    LONG phaseId = 0;
    phase->get_ID(&phaseId);
    recorder.events.clear();
    CComPtr<ITask> step = Add(phaseId, L"Step");
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0], "TaskAdded");
    EXPECT_EQ(recorder.events[1], "TaskSelected");
    EXPECT_EQ(VisibleNames(), (std::vector<std::wstring>{L"Phase", L"Step"}));

    recorder.events.clear();
    step->put_Name(CComBSTR(L"Renamed\nstep"));
    EXPECT_EQ(control->TreeWindow().Tree().Row(1).Name(), L"Renamed step");
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back(), "TaskChanged " + std::to_string(tpName));

    // Collapsing the summary task drops its subtask's row from the chart too.
    phase->put_Collapsed(VARIANT_TRUE);
    EXPECT_EQ(VisibleNames(), (std::vector<std::wstring>{L"Phase"}));
    LONG top = 0, bottom = 0;
    EXPECT_EQ(control->GetTaskTreeItemBounds(phase, &top, &bottom), S_OK);
    EXPECT_GT(bottom, top);

    recorder.events.clear();
    LONG stepId = 0;
    step->get_ID(&stepId);
    control->Tree().DeleteTask(stepId);
    EXPECT_EQ(recorder.events.front(), "TaskDeleted");
    EXPECT_EQ(control->TreeWindow().Tree().Roots().At(0).Children().Count(), 0);
    EXPECT_EQ(control->GetTaskTreeItemBounds(step, &top, &bottom), S_FALSE);
    EXPECT_EQ(top, -1);
}

// A row shows its task's name without a copy of its own, and a copy, flattened,
// where the name holds a line feed: every rename and its undo shows, whichever
// way the row held the name before.
TEST_F(ChartControlTest, TheRowFollowsEveryRenameAndItsUndo)
{
    CComPtr<ITask> step = Add(0, L"Step");
    const auto rowText = [&] { return std::wstring(control->TreeWindow().Tree().Row(0).Name()); };
    ASSERT_EQ(rowText(), L"Step");
    struct Rename {
        const wchar_t* name;
        const wchar_t* shown;
    };
    const Rename renames[] = {
        {L"Two\nlines", L"Two lines"},
        {L"Plain again", L"Plain again"},
        {L"", L""},
        {L"A\nB\nC", L"A B C"},
        {L"Last", L"Last"},
    };
    for (const Rename& rename : renames) {
        ASSERT_EQ(step->put_Name(CComBSTR(rename.name)), S_OK);
        EXPECT_EQ(rowText(), rename.shown) << "after rename " << (&rename - renames);
    }
    for (std::size_t index = std::size(renames) - 1; index > 0; --index) {
        ASSERT_EQ(control->Undo(1), S_OK);
        EXPECT_EQ(rowText(), renames[index - 1].shown) << "after the undo of the rename " << index;
    }
    ASSERT_EQ(control->Undo(1), S_OK);
    EXPECT_EQ(rowText(), L"Step");
    ASSERT_EQ(control->Redo(1), S_OK);
    EXPECT_EQ(rowText(), renames[0].shown);
}

TEST_F(ChartControlTest, DatesMarkTheCriticalPathOnceForTheOperationOrTheNextPaint)
{
    control->Tree().put_CriticalPath(VARIANT_TRUE);
    CComPtr<ITask> first = Add(0, L"First");
    CComPtr<ITask> second = Add(0, L"Second");
    control->BeginTransaction(CComBSTR(L"ucMove"));
    first->put_StartDate(46076);
    first->put_EndDate(46078);
    second->put_EndDate(46080);
    EXPECT_TRUE(control->CriticalPathStale()) << "computed once the operation ends, not per notification";
    control->EndTransaction();
    EXPECT_FALSE(control->CriticalPathStale());

    second->put_PercentComplete(10);
    second->put_EndDate(46082);
    if (control->CriticalPathStale()) {
        VisibleNames(); // what the chart reads before it paints
        EXPECT_FALSE(control->CriticalPathStale());
    }
    // The choice is kept in the user's settings for the next control: the tests after this one draw without it.
    control->Tree().put_CriticalPath(VARIANT_FALSE);
}

// Emptying the tree frees the old project at once: the chart's layout lets go
// of the tasks it drew instead of keeping them beside the next project.
TEST_F(ChartControlTest, EmptyingTheTreeLeavesNoTaskInTheChartLayout)
{
    CComPtr<ITask> held = Add(0, L"Held");
    Add(0, L"Other");
    LONG picture = 0;
    ASSERT_EQ(control->GetCurrentGanttBitmap(&picture), S_OK);
    DeleteObject(HandleFromLong<HBITMAP>(picture));
    held->AddRef();
    EXPECT_GT(held->Release(), 2u) << "the tree and the drawn chart hold the task too";

    ASSERT_EQ(control->Tree().DeleteAllTasks(), S_OK);
    held->AddRef();
    EXPECT_EQ(held->Release(), 1u) << "only this test holds the task";
    ASSERT_EQ(control->GetCurrentGanttBitmap(&picture), S_OK);
    DeleteObject(HandleFromLong<HBITMAP>(picture));
    EXPECT_TRUE(VisibleNames().empty());
}

TEST_F(ChartControlTest, CollapsingWithTheKeyboardDropsTheHiddenRowsFromTheChart)
{
    CComPtr<ITask> summary = Add(0, L"Summary");
    LONG id = 0;
    summary->get_ID(&id);
    Add(id, L"One");
    Add(id, L"Two");
    Add(0, L"After");
    // The chart has painted the rows once and keeps them.
    ASSERT_EQ(VisibleNames(), (std::vector<std::wstring>{L"Summary", L"One", L"Two", L"After"}));
    TaskTreeModel& tree = control->TreeWindow().Tree();
    tree.SelectItem(&tree.Row(0));
    recorder.events.clear();

    SendMessageW(control->TreeWindow().Window(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(VisibleNames(), (std::vector<std::wstring>{L"Summary", L"After"}));
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    summary->get_Collapsed(&collapsed);
    EXPECT_EQ(collapsed, VARIANT_TRUE);
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "TaskChanged " + std::to_string(tpCollapsed)),
              recorder.events.end());

    SendMessageW(control->TreeWindow().Window(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(VisibleNames(), (std::vector<std::wstring>{L"Summary", L"One", L"Two", L"After"}));
}

TEST_F(ChartControlTest, ProcessWideEntriesGoWithTheControl)
{
    RuxTaskTree* tree = &control->Tree();
    DestroyWindow(frame);
    frame = rux::win::testing::CreateHostWindow(10, 10);
    control.Release();
    EXPECT_NE(ModelContext::CurrentTaskTree(), tree);
    EXPECT_EQ(ModelContext::TransactionEvents(), nullptr);
    EXPECT_EQ(ModelContext::ParametersMap(), nullptr);
}

// The title strip above the task tree shows the project's name as stored: an
// "&" in it is drawn, not taken as a mnemonic prefix.
TEST_F(ChartControlTest, TheTitleStripDrawsTheAmpersandsOfTheName)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 24;
    const auto draw = [&](const wchar_t* title) {
        control->put_Title(CComBSTR(title));
        auto canvas = std::make_unique<MemoryCanvas>(kWidth, kHeight);
        DRAWITEMSTRUCT item;
        item.CtlID = RuxGanttChartControl::ChartTitleId;
        item.hDC = canvas->Dc();
        item.rcItem = RECT{0, 0, kWidth, kHeight};
        SendMessageW(control->Window(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return canvas;
    };
    const std::unique_ptr<MemoryCanvas> empty = draw(L"");
    // The pixels the title's text takes: those that differ from the strip without a title.
    const auto ink = [&](const wchar_t* title) {
        const std::unique_ptr<MemoryCanvas> drawn = draw(title);
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += drawn->Pixel(x, y) != empty->Pixel(x, y) ? 1 : 0;
        return count;
    };
    const int one = ink(L"&");
    EXPECT_GT(one, 0) << "a lone & is drawn";
    EXPECT_GT(ink(L"&&"), one) << "&& is two ampersands, not one";
}

TEST_F(ChartControlTest, AutomationMembersRoundTripAndRefuse)
{
    IGanttChartControl* gantt = control;
    CComBSTR title;
    EXPECT_EQ(gantt->put_Title(CComBSTR(L"Office move")), S_OK);
    EXPECT_EQ(gantt->get_Title(&title), S_OK);
    EXPECT_STREQ(title.m_str, L"Office move");
    EXPECT_EQ(gantt->get_Title(nullptr), E_POINTER);

    LONG height = 0;
    EXPECT_EQ(gantt->GetTaskTreeItemHeight(&height), S_OK);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(gantt->GetTaskTreeItemHeight(nullptr), E_POINTER);
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(gantt->get_InsertIndicator(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    flag = VARIANT_TRUE;
    EXPECT_EQ(gantt->IsKeyDownHandled(13, &flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << "the Gantt view claims no key";
    EXPECT_EQ(gantt->IsKeyDownHandled(13, nullptr), E_FAIL);

    // Tree columns by their enumeration value; the tree column itself cannot be hidden.
    struct Column {
        RuxGanttChartTaskTreeColumns column;
        VARIANT_BOOL put;
        VARIANT_BOOL expected;
    } columns[] = {{ttNotesColumn, VARIANT_FALSE, VARIANT_FALSE},
                   {ttPriorColumn, VARIANT_FALSE, VARIANT_FALSE},
                   {ttLinkColumn, VARIANT_TRUE, VARIANT_TRUE},
                   {ttTreeColumn, VARIANT_FALSE, VARIANT_TRUE},
                   {static_cast<RuxGanttChartTaskTreeColumns>(9), VARIANT_TRUE, VARIANT_FALSE}};
    for (const Column& c : columns) {
        EXPECT_EQ(gantt->SetTreeColumnVisible(c.column, c.put), S_OK) << c.column;
        EXPECT_EQ(gantt->GetTreeColumnVisible(c.column, &flag), S_OK) << c.column;
        EXPECT_EQ(flag, c.expected) << c.column;
    }

    // Without a stored range the project's dates are the model's; a start of 0 means none.
    CComPtr<ITask> task = Add(0, L"Dated");
    task->put_StartDate(46076);
    task->put_EndDate(46080);
    DATE start = 0, end = 0;
    EXPECT_EQ(gantt->get_ProjectStartEndDate(&start, &end), S_OK);
    EXPECT_EQ(start, 46076);
    gantt->put_ProjectStartEndDate(46000, 46100);
    gantt->get_ProjectStartEndDate(&start, &end);
    EXPECT_EQ(start, 46000);
    EXPECT_EQ(end, 46100);
    gantt->put_ProjectStartEndDate(0, 46100);
    gantt->get_ProjectStartEndDate(&start, &end);
    EXPECT_EQ(start, 46076);

    CComPtr<IChartPrintSettings> print;
    ASSERT_EQ(gantt->QueryInterface(uuidof<IChartPrintSettings>(), reinterpret_cast<void**>(&print)), S_OK);
    CComBSTR footer, header;
    print->get_FooterText(&footer);
    print->get_HeaderText(&header);
    EXPECT_STREQ(footer.m_str, L"/p///pc");
    EXPECT_STREQ(header.m_str, L"");
    CComPtr<IParametersMap> parameters;
    ASSERT_EQ(gantt->QueryInterface(uuidof<IParametersMap>(), reinterpret_cast<void**>(&parameters)), S_OK);
    double daily = 0;
    EXPECT_EQ(parameters->GetParameter(CComBSTR(L"daily"), &daily), S_OK);
    EXPECT_EQ(daily, 8);
}

TEST_F(ChartControlTest, DefaultCalendarGoesToResourcesWithoutOneAndEmptiesTheHistory)
{
    CComPtr<ICalendars> calendars;
    control->get_Calendars(&calendars);
    CComPtr<ICalendar> own, other;
    calendars->Add(CComBSTR(L"Own"), &own);
    calendars->Add(CComBSTR(L"Other"), &other);
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    CComPtr<IResource> plain, special;
    resources->Add(CComBSTR(L"Plain"), &plain);
    resources->Add(CComBSTR(L"Special"), &special);
    plain->put_Calendar(nullptr);
    special->put_Calendar(own);
    Add(0, L"Undoable");
    LONG steps = 0;
    control->get_CountUndoActions(&steps);
    ASSERT_GT(steps, 0);

    EXPECT_EQ(control->put_DefaultCalendar(other), S_OK);
    control->get_CountUndoActions(&steps);
    EXPECT_EQ(steps, 0);
    CComPtr<ICalendar> calendar;
    special->get_Calendar(&calendar);
    EXPECT_EQ(calendar.p, own.p);
    calendar.Release();
    plain->get_Calendar(&calendar);
    EXPECT_EQ(calendar.p, other.p);
}

TEST_F(ChartControlTest, UndoAndRedoRefuseACountOutsideTheRecordedSteps)
{
    IGanttChartControl* gantt = control;
    gantt->ClearUndoRedo();
    Add(0, L"First");
    Add(0, L"Second");
    using Counts = std::pair<LONG, LONG>;
    auto counts = [&] {
        LONG undo = -1, redo = -1;
        gantt->get_CountUndoActions(&undo);
        gantt->get_CountRedoActions(&redo);
        return Counts{undo, redo};
    };
    ASSERT_EQ(counts(), (Counts{2, 0}));

    // Every refused count leaves the history and the tasks as they were.
    struct Case {
        bool redo;
        LONG count;
    } refused[] = {{false, 0}, {false, -1}, {false, 3}, {true, 1}};
    for (const Case& c : refused) {
        EXPECT_EQ(c.redo ? gantt->Redo(c.count) : gantt->Undo(c.count), E_INVALIDARG) << c.redo << " " << c.count;
        EXPECT_EQ(counts(), (Counts{2, 0})) << c.redo << " " << c.count;
    }
    EXPECT_EQ(VisibleNames().size(), 2U);

    EXPECT_EQ(gantt->Undo(2), S_OK);
    EXPECT_EQ(counts(), (Counts{0, 2}));
    EXPECT_TRUE(VisibleNames().empty());
    for (LONG count : {0L, -1L, 3L}) {
        EXPECT_EQ(gantt->Redo(count), E_INVALIDARG) << count;
        EXPECT_EQ(gantt->Undo(count > 0 ? 1 : count), E_INVALIDARG) << count;
        EXPECT_EQ(counts(), (Counts{0, 2})) << count;
    }
    EXPECT_EQ(gantt->Redo(1), S_OK);
    EXPECT_EQ(counts(), (Counts{1, 1}));
    EXPECT_EQ(VisibleNames(), std::vector<std::wstring>{L"First"});
}

// A user sheet "Costs" on page 3 of a new document's pages, with the project's functions known to the
// spreadsheet; its client records the sheet's events and answers ResourceCost with `cost`.
struct CostsSheet {
    CostsSheet(IGanttChartControl* control, double cost)
    {
        EXPECT_EQ(control->get_Grids(&grids), S_OK);
        CComPtr<IGanttChartGrid> pages;
        EXPECT_EQ(control->get_GanttChartGrid(&pages), S_OK);
        pages->ClearPages();
        EXPECT_EQ(grids->Add(CComBSTR(L"Costs"), &sheet), S_OK);
        client = std::make_unique<rux::sheets::GridEventRecorder>(sheet, log);
        client->onCustomFunction = [this, cost](const std::wstring& name, ValueStatusConstants*) {
            if (name == L"ResourceCost")
                sheet->CFSetResult(CComVariant(cost));
        };
    }

    // The sheet's client was told it is selected first, and hears the sheet's functions: cell (2, 2) takes
    // the cost through one.
    void ExpectCurrent(const wchar_t* shownCost)
    {
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().rfind("SelectSheet ", 0), 0U) << log.front();
        const rux::sheets::SpreadCalls calls(static_cast<rux::sheets::RuxGrids*>(grids.p)->Spreadsheet());
        calls.SetWorkingSheet(3);
        calls.Call(269, {CComVariant(2), CComVariant(2), CComVariant(L"=ResourceCost(1)")});
        EXPECT_EQ(log.back(), "CustomFunction ResourceCost 1 2 2");
        calls.Address(2, 2);
        EXPECT_EQ(calls.GetText(-517), shownCost);
    }

    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    std::vector<std::string> log;
    std::unique_ptr<rux::sheets::GridEventRecorder> client;
};

// A user sheet shown by its page number from the chart view becomes the current sheet at once: its client
// is told it is selected and hears the sheet's functions.
TEST_F(ChartControlTest, AUserSheetShownFromTheChartViewIsCurrentAtOnce)
{
    CostsSheet costs(control, 42.5);
    ASSERT_EQ(control->put_CurrentView(gcTasksView), S_OK);
    costs.log.clear();

    EXPECT_EQ(control->put_CurrentList(3), S_OK);
    LONG shown = 0;
    control->get_CurrentList(&shown);
    EXPECT_EQ(shown, 3);
    costs.ExpectCurrent(L"42.5");
}

// A user sheet activated again after the chart view, on the page the spreadsheet still shows, is current
// again: its client is told it is selected and hears the sheet's events (drawing, clicks, functions, edits).
TEST_F(ChartControlTest, AUserSheetActivatedAgainAfterTheChartViewIsCurrentAgain)
{
    CostsSheet costs(control, 7.0);
    ASSERT_EQ(costs.sheet->put_Active(VARIANT_TRUE), S_OK);
    ASSERT_EQ(control->put_CurrentView(gcTasksView), S_OK);
    costs.log.clear();

    ASSERT_EQ(costs.sheet->put_Active(VARIANT_TRUE), S_OK);
    costs.ExpectCurrent(L"7");
    costs.log.clear();
    costs.sheet->SetActiveCell(2, 2);
    ASSERT_EQ(costs.sheet->put_EditMode(VARIANT_TRUE), S_OK);
    ASSERT_EQ(costs.sheet->put_EditMode(VARIANT_FALSE), S_OK);
    const auto editModes = std::count_if(costs.log.begin(), costs.log.end(),
                                         [](const std::string& line) { return line.rfind("EditMode ", 0) == 0; });
    EXPECT_EQ(editModes, 2) << ::testing::PrintToString(costs.log);
}

// The chart page names no sheet: showing it, from a sheet page or again,
// leaves no failure on the thread for a caller to take as its own.
TEST_F(ChartControlTest, ShowingTheChartViewLeavesNoFailureBehind)
{
    for (const RuxGanttChartView before : {gcResourcesView, gcTasksView}) {
        ASSERT_EQ(control->put_CurrentView(before), S_OK);
        SetErrorInfo(0, nullptr);
        ASSERT_EQ(control->put_CurrentView(gcTasksView), S_OK);
        CComPtr<IErrorInfo> left;
        EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "from view " << before;
    }
}

// A document's sheets are restored before the open initialises the pages:
// they keep their pages and cells.
TEST_F(ChartControlTest, InitialisingThePagesKeepsTheSheetsAlreadyThere)
{
    CComPtr<IGrids> grids;
    ASSERT_EQ(control->get_Grids(&grids), S_OK);
    CComPtr<IGanttChartGrid> pages;
    ASSERT_EQ(control->get_GanttChartGrid(&pages), S_OK);
    pages->ClearPages();
    CComPtr<IGrid> costs, notes;
    ASSERT_EQ(grids->Add(CComBSTR(L"Costs"), &costs), S_OK);
    ASSERT_EQ(grids->Add(CComBSTR(L"Notes"), &notes), S_OK);
    const rux::sheets::SpreadCalls calls(static_cast<rux::sheets::RuxGrids*>(grids.p)->Spreadsheet());
    calls.SetWorkingSheet(4);
    calls.Call(269, {CComVariant(2), CComVariant(2), CComVariant(L"kept")});

    ASSERT_EQ(control->InitGridPages(), S_OK);
    EXPECT_EQ(control->put_CurrentList(4), S_OK);
    LONG shown = 0;
    control->get_CurrentList(&shown);
    EXPECT_EQ(shown, 4);
    calls.SetWorkingSheet(4);
    calls.Address(2, 2);
    EXPECT_EQ(calls.GetText(-517), L"kept");
    // Without sheets the pages are the two built-in ones again.
    pages->RecreateGrid();
    ASSERT_EQ(control->InitGridPages(), S_OK);
    EXPECT_EQ(calls.GetLong(386), 2);
}

// A date column of the resources sheet shows its dates in the document's date format: a new format set on the
// control shows in the dates already there.
TEST_F(ChartControlTest, ANewDateFormatShowsInTheResourcesSheetsDates)
{
    CComPtr<IGrids> grids;
    ASSERT_EQ(control->get_Grids(&grids), S_OK);
    CComPtr<IFields> fields;
    ASSERT_EQ(grids->get_Fields(&fields), S_OK);
    CComPtr<IField> field;
    ASSERT_EQ(fields->FindFieldByID(196, &field), S_OK);
    ASSERT_EQ(field->put_Type(ftDate), S_OK);
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    CComPtr<IResource> anna;
    resources->Add(CComBSTR(L"Anna"), &anna);
    ASSERT_EQ(control->put_DefaultDateFormat(1), S_OK);
    ASSERT_EQ(control->put_CurrentView(gcResourcesView), S_OK);
    auto& sheet = static_cast<rux::sheets::RuxGrids*>(grids.p)->ResourcesSheet();
    sheet.Setup();
    const LONG col = sheet.MapEntry(6);
    const rux::sheets::SpreadCalls calls(static_cast<rux::sheets::RuxGrids*>(grids.p)->Spreadsheet());
    calls.SetWorkingSheet(1);
    calls.Call(269, {CComVariant(col), CComVariant(2), CComVariant(39146.0, VT_DATE)});
    const auto shown = [&] {
        calls.SetWorkingSheet(1);
        calls.Address(col, 2);
        return calls.GetText(-517);
    };
    ASSERT_EQ(shown(), L"05/03/07");
    ASSERT_EQ(control->put_DefaultDateFormat(2), S_OK);
    EXPECT_EQ(shown(), L"03/05/07");
}

TEST_F(ChartControlTest, ParametersOutliveTheWindowForTheNextControl)
{
    control->put_DefaultDateFormat(5);
    control->put_DefaultDurationUnit(duWeek);
    DestroyWindow(frame);
    control.Release();

    frame = rux::win::testing::CreateHostWindow(900, 400);
    control = MakeComObject<RuxGanttChartControl>();
    DWORD unit = 0;
    SettingsStore::ReadSetting(L"DefaultDurationUnit", unit);
    EXPECT_EQ(unit, DWORD(duDay)) << "every construction sets days";
    host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 900, 400}, WS_CHILD | WS_VISIBLE, 0, 1);
    ASSERT_EQ(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), S_OK);
    LONG format = 0, duration = 0;
    control->get_DefaultDateFormat(&format);
    control->get_DefaultDurationUnit(&duration);
    EXPECT_EQ(format, 5);
    EXPECT_EQ(duration, duWeek);
    SettingsStore::ReadSetting(L"DefaultDurationUnit", unit);
    EXPECT_EQ(unit, DWORD(duWeek)) << "the parameter file's unit after creation";
}

TEST_F(ChartControlTest, LinksReachTheClientWithTheirTasksIds)
{
    CComPtr<ITask> first = Add(0, L"First");
    CComPtr<ITask> second = Add(0, L"Second");
    recorder.events.clear();
    control->Tree().DependencyLink(1, 2, dtFinishToStart);
    const std::string changed = "TaskChanged " + std::to_string(tpDependencies);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), changed) << "the dependent task changes first";
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "TaskDependencyAdded 1 2"),
              recorder.events.end());
    recorder.events.clear();
    control->Tree().DependencyUnlink(1, 2);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), "TaskDependencyDeleted 1 2");
    // Both tasks of a removed link change: the dependent's predecessors as much as the source's successors.
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), changed), 2);
}

// The events the model raises for every task it changes go straight to a
// handler in this process; a client reached only through Invoke hears the
// same events, in the same order, with the same arguments.
TEST_F(ChartControlTest, AClientReachedThroughInvokeHearsWhatAHandlerInTheProcessHears)
{
    Recorder packed;
    packed.transactions = true;
    recorder.transactions = true;
    InvokeOnlyClient client(packed);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point), S_OK);
    DWORD clientCookie = 0;
    ASSERT_EQ(point->Advise(&client, &clientCookie), S_OK);
    recorder.events.clear();

    CComPtr<ITask> phase = Add(0, L"Phase");
    CComPtr<ITask> first = Add(1, L"First");
    CComPtr<ITask> second = Add(1, L"Second");
    first->put_Name(CComBSTR(L"Renamed"));
    first->put_Duration(3);
    second->put_StartDate(46080);
    control->Tree().DependencyLink(2, 3, dtFinishToStart);
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    ASSERT_EQ(control->get_Resources(&resources), S_OK);
    ASSERT_EQ(resources->Add(CComBSTR(L"Crew"), &resource), S_OK);
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    ASSERT_EQ(first->get_Resources(&assignments), S_OK);
    ASSERT_EQ(assignments->Add(resource, &assignment), S_OK);
    assignment->put_Units(50);
    LONG resourceId = 0;
    resource->get_ID(&resourceId);
    assignments->Delete(resourceId);

    ASSERT_EQ(point->Unadvise(clientCookie), S_OK);
    for (const char* kind :
         {"BeginningTransaction uc", "EndingTransaction", "TaskAdded", "TaskChanged", "TaskDependencyAdded 2 3",
          "TaskResourceAdded", "TaskResourceChanged 50", "TaskResourceDeleted"})
        EXPECT_NE(std::find_if(recorder.events.begin(), recorder.events.end(),
                               [&](const std::string& event) { return event.rfind(kind, 0) == 0; }),
                  recorder.events.end())
            << kind;
    EXPECT_EQ(packed.events, recorder.events);
}

// A handler called directly answers its source as it would through Invoke,
// failures included; a disconnected sink answers S_OK; any other client is
// not called directly.
TEST_F(ChartControlTest, AHandlerCalledDirectlyAnswersAsThroughInvoke)
{
    using Sink = DispatchEventSink<_IGanttChartControlEvents>;
    Answering answering;
    Sink* answeringSink = Sink::Create(answering);
    CComPtr<ITask> task = Add(0, L"Task");
    const auto changed = [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskChanged(task, tpName); };
    const auto direct = [&](IUnknown* target, HRESULT& result) {
        return Sink::CallDirect(
            target, [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskChanged(task, tpName); },
            result);
    };
    for (const HRESULT answer : {S_OK, S_FALSE, E_ACCESSDENIED, DISP_E_EXCEPTION}) {
        answering.answer = answer;
        HRESULT result = E_UNEXPECTED;
        ASSERT_TRUE(direct(answeringSink, result));
        EXPECT_EQ(result, answer);
        EXPECT_EQ(_IGanttChartControlEventsCall::TaskChanged(answeringSink, task, tpName), answer);
        ASSERT_EQ(Sink::DirectSinkOf(answeringSink), answeringSink);
        EXPECT_EQ(answeringSink->CallHandler(changed), answer);
    }
    answeringSink->Disconnect();
    HRESULT result = E_UNEXPECTED;
    ASSERT_TRUE(direct(answeringSink, result));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(_IGanttChartControlEventsCall::TaskChanged(answeringSink, task, tpName), S_OK);
    EXPECT_EQ(answeringSink->CallHandler(changed), S_OK);

    InvokeOnlyClient client(answering);
    result = E_UNEXPECTED;
    EXPECT_FALSE(direct(&client, result));
    EXPECT_EQ(result, E_UNEXPECTED);
    EXPECT_EQ(Sink::DirectSinkOf(&client), nullptr);
    answeringSink->Release();
}

// Clients connected in this process are found once per change of the
// connections: one that leaves while it is called hears nothing more, one that
// comes later (a sink of either kind, even at a freed sink's address) hears
// what follows, and the first client keeps hearing everything.
TEST_F(ChartControlTest, ClientsThatComeAndGoDuringAndBetweenEventsHearOnlyWhileConnected)
{
    using Sink = DispatchEventSink<_IGanttChartControlEvents>;
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(control->FindConnectionPoint(uuidof<_IGanttChartControlEvents>(), &point), S_OK);
    // Leaves on the first task it hears of, and lets its sink go at once.
    struct Leaving : Recorder {
        IConnectionPoint* point = nullptr;
        Sink* sink = nullptr;
        DWORD cookie = 0;
        HRESULT TaskAdded(ITask* task) override
        {
            Recorder::TaskAdded(task);
            point->Unadvise(cookie);
            sink->Disconnect();
            std::exchange(sink, nullptr)->Release();
            return S_OK;
        }
    } leaving;
    leaving.point = point;
    leaving.sink = Sink::Create(leaving);
    ASSERT_EQ(point->Advise(leaving.sink, &leaving.cookie), S_OK);
    recorder.events.clear();
    Add(0, L"First");
    EXPECT_EQ(leaving.events, (std::vector<std::string>{"TaskAdded"}));
    EXPECT_EQ(leaving.sink, nullptr);
    const std::vector<std::string> oneTask = recorder.events;
    ASSERT_GE(oneTask.size(), 2u);

    // Later clients take the freed slot in turn: one with its handler here, then one reached only through Invoke.
    Recorder later;
    Sink* laterSink = Sink::Create(later);
    DWORD laterCookie = 0;
    ASSERT_EQ(point->Advise(laterSink, &laterCookie), S_OK);
    EXPECT_EQ(laterCookie, leaving.cookie);
    Add(0, L"Second");
    EXPECT_EQ(later.events, oneTask);
    ASSERT_EQ(point->Unadvise(laterCookie), S_OK);
    laterSink->Disconnect();
    laterSink->Release();

    Recorder packed;
    InvokeOnlyClient client(packed);
    DWORD clientCookie = 0;
    ASSERT_EQ(point->Advise(&client, &clientCookie), S_OK);
    EXPECT_EQ(clientCookie, leaving.cookie);
    Add(0, L"Third");
    ASSERT_EQ(point->Unadvise(clientCookie), S_OK);
    EXPECT_EQ(packed.events, oneTask);
    EXPECT_EQ(recorder.events.size(), 3 * oneTask.size());
    EXPECT_EQ(leaving.events.size(), 1u);
}

TEST_F(ChartControlTest, SelectedTasksWithAndWithoutTheirSubtasks)
{
    CComPtr<ITask> parent = Add(0, L"Parent");
    CComPtr<ITask> child = Add(1, L"Child");
    CComPtr<ITask> grandchild = Add(2, L"Grandchild");
    CComPtr<ITask> other = Add(0, L"Other");
    TaskTreeModel& model = control->TreeWindow().Tree();
    model.SelectRow(0, false);
    model.SelectRow(1, true);
    const auto ids = [&](VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks) {
        CComPtr<IEnumTasks> tasks;
        control->EnumSelectedTasks(skipChild, withSubtasks, &tasks);
        std::vector<LONG> found;
        LONG count = 0;
        tasks->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            tasks->Item(index, &task);
            LONG id = 0;
            task->get_ID(&id);
            found.push_back(id);
        }
        return found;
    };
    EXPECT_EQ(ids(VARIANT_FALSE, VARIANT_FALSE), (std::vector<LONG>{1, 2}));
    EXPECT_EQ(ids(VARIANT_TRUE, VARIANT_FALSE), (std::vector<LONG>{1})) << "a selected parent without its children";
    EXPECT_EQ(ids(VARIANT_FALSE, VARIANT_TRUE), (std::vector<LONG>{1, 2, 3}));

    // A selected task the filter hid shows unselected, and is in none of the lists. Rows picked from the
    // bottom up come in tree order once children are skipped or subtasks added.
    CComPtr<ITask> hidden = Add(0, L"Hidden");
    model.SelectRow(4, false);
    model.SelectRow(3, true);
    hidden->put_Filtered(VARIANT_TRUE);
    model.SelectRow(1, true);
    EXPECT_EQ(ids(VARIANT_FALSE, VARIANT_FALSE), (std::vector<LONG>{4, 2}));
    EXPECT_EQ(ids(VARIANT_TRUE, VARIANT_FALSE), (std::vector<LONG>{2, 4}));
    EXPECT_EQ(ids(VARIANT_FALSE, VARIANT_TRUE), (std::vector<LONG>{2, 3, 4}));
    EXPECT_EQ(ids(VARIANT_TRUE, VARIANT_TRUE), (std::vector<LONG>{2, 3, 4}));
}

TEST_F(ChartControlTest, FilteringTheLastShownSubtaskMakesItsParentWorkAgain)
{
    CComPtr<ITask> parent = Add(0, L"Parent");
    CComPtr<ITask> child = Add(1, L"Child");
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    CComPtr<IResource> unassigned;
    resources->get_UnassignedResource(&unassigned);
    const auto employed = [&](LONG taskId) {
        CComPtr<IEmployments> employments;
        unassigned->get_Employments(&employments);
        CComBSTR guid;
        control->Tree().get_GUID(&guid);
        CComPtr<IEmployment> found;
        return employments->Find(guid, taskId, &found) == S_OK && found != nullptr;
    };
    EXPECT_FALSE(employed(1)) << "a summary task is no work of its own";
    child->put_Filtered(VARIANT_TRUE);
    EXPECT_TRUE(employed(1));
    EXPECT_FALSE(control->TreeWindow().Tree().Roots().At(0).Children().At(0).IsShown());
    child->put_Filtered(VARIANT_FALSE);
    EXPECT_TRUE(control->TreeWindow().Tree().Roots().At(0).Children().At(0).IsShown());
}

TEST_F(ChartControlTest, IconColumnsShowPriorityLinkAndNotes)
{
    CComPtr<ITask> plain = Add(0, L"Plain");
    CComPtr<ITask> marked = Add(0, L"Marked");
    marked->put_Priority(pr9);
    marked->CreateLink(CComBSTR(L"Site"), CComBSTR(L"https://example.org"), CComBSTR(L""));
    marked->put_Notes(CComBSTR(L"Call the landlord"));
    TaskTreeWindow& window = control->TreeWindow();
    RECT client{};
    GetClientRect(window.Window(), &client);
    MemoryCanvas canvas(client.right, client.bottom);
    window.PaintTo(canvas.Dc());
    const auto colours = [&](const TaskTreeItem& item, int left, int right) {
        std::set<COLORREF> found;
        const int top = item.Top() - window.Tree().VerticalOffset();
        for (int y = top + 2; y < top + item.Height() - 2; ++y)
            for (int x = left + 2; x < right - 2; ++x)
                found.insert(canvas.Pixel(x, y));
        return found.size();
    };
    const TaskTreeItem& plainRow = window.Tree().Row(0);
    const TaskTreeItem& markedRow = window.Tree().Row(1);
    // Columns from the left: priority 30, link 30, notes 35 pixels wide.
    const int columns[][2] = {{0, 30}, {30, 60}, {60, 95}};
    for (const auto& column : columns) {
        EXPECT_EQ(colours(plainRow, column[0], column[1]), 1u) << "blank cell at " << column[0];
        EXPECT_GT(colours(markedRow, column[0], column[1]), 1u) << "an icon at " << column[0];
    }
}

// While the tree's drawing is held back (a document being read) the chart
// paints its background only; drawn again, it shows the bars.
TEST_F(ChartControlTest, TheChartShowsItsBarsOnlyWhileTheTreeIsDrawn)
{
    Add(0, L"Survey");
    CComPtr<IGanttChartPane> paneInterface;
    control->get_GanttChartPane(&paneInterface);
    auto* pane = dynamic_cast<RuxGanttChartPane*>(paneInterface.p);
    ASSERT_NE(pane, nullptr);
    RECT client{};
    GetClientRect(pane->Window(), &client);
    ASSERT_GT(client.bottom, 0);
    const auto colours = [&] {
        MemoryCanvas canvas(client.right, client.bottom);
        pane->PaintTo(canvas.Dc());
        std::set<COLORREF> found;
        for (int y = 0; y < client.bottom; y += 2)
            for (int x = 0; x < client.right; x += 2)
                found.insert(canvas.Pixel(x, y));
        return found.size();
    };
    control->SetRedrawTree(VARIANT_FALSE);
    EXPECT_EQ(colours(), 1u);
    Add(0, L"Move");
    EXPECT_EQ(colours(), 1u);
    control->SetRedrawTree(VARIANT_TRUE);
    EXPECT_GT(colours(), 1u);
}

// A read adds thousands of tasks while the event queue is pumped: once the
// background is on the screen, those additions ask the pane for no paint; the
// pane is painted again when the tree is drawn again or its size changes.
TEST_F(ChartControlTest, TasksAddedWhileTheTreeIsNotDrawnRepaintNoBackground)
{
    Add(0, L"Survey");
    static int paints = 0;
    static WNDPROC original = nullptr;
    paints = 0;
    CComPtr<IGanttChartPane> paneInterface;
    control->get_GanttChartPane(&paneInterface);
    auto* paneObject = dynamic_cast<RuxGanttChartPane*>(paneInterface.p);
    ASSERT_NE(paneObject, nullptr);
    const HWND pane = paneObject->Window();
    const WNDPROC counting = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_PAINT)
            ++paints;
        return CallWindowProcW(original, window, message, wParam, lParam);
    };
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting)));
    ASSERT_NE(original, nullptr);
    RECT client{};
    GetClientRect(pane, &client);
    const struct {
        const char* what;
        std::function<void()> change;
        int paints;
    } steps[] = {
        {"the background replaces the bars", [&] { control->SetRedrawTree(VARIANT_FALSE), Add(0, L"Move"); }, 1},
        {"tasks added behind the background", [&] { Add(0, L"Pack"), Add(0, L"Unpack"); }, 0},
        {"a new size", [&] { MoveWindow(pane, 0, 0, client.right - 10, client.bottom, TRUE); }, 1},
        {"a task added behind the new background", [&] { Add(0, L"Clean"); }, 0},
        {"the bars come back", [&] { control->SetRedrawTree(VARIANT_TRUE); }, 1},
        {"a drawn task added", [&] { Add(0, L"Return keys"); }, 1},
    };
    for (const auto& step : steps) {
        const int before = paints;
        step.change();
        UpdateWindow(pane);
        EXPECT_EQ(paints - before, step.paints) << step.what;
    }
    SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

} // namespace

} // namespace rux::control
