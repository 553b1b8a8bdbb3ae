// Command routing, the object model's members, document events, view
// toggles, the translated menus and the file commands.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/MainFrameCommandTable.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttChartView.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/shell/host/ProcessState.h"
#include "common/settings/Translator.h"
#include "platform/controls/CommonControls.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/UndoRedoButton.h"
#include "platform/ink/control/IInkControl.h"
#include "platform/menus/MenuApi.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/Window.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>

#include <fstream>
#include <initializer_list>
#include <vector>

namespace rux::shell::testing {

namespace {

// Reads a menu entry's caption by position, not by command ID, because entries that open a submenu
// are asked for here as well. The buffer starts zeroed, so a position that does not exist gives an
// empty string; a caption is cut at 127 characters.
std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return text;
}

// Notes the name of each event it overrides, in the order they arrive, and drops the arguments.
// TaskNew comes from the model and the other four from the document's lifecycle; the events test
// relies on that difference.
struct DocumentEventLog : _IDocumentEventsHandler {
    std::vector<std::wstring> events;
    HRESULT TaskNew(LONG) override { return Add(L"TaskNew"); }
    HRESULT FileOpen(BSTR) override { return Add(L"FileOpen"); }
    HRESULT FileSave(BSTR) override { return Add(L"FileSave"); }
    HRESULT FileClose(BSTR) override { return Add(L"FileClose"); }
    HRESULT CreateNewDocument() override { return Add(L"CreateNewDocument"); }
    HRESULT Add(const wchar_t* event)
    {
        events.push_back(event);
        return S_OK;
    }
};

// The document's lifecycle, its tasks' changes and the transactions around them, in the order they come.
struct ClosingEventLog : _IDocumentEventsHandler {
    std::vector<std::wstring> events;
    // The bits are compared for equality, not masked: a change that carries tpResources together
    // with another bit is logged as "other", so an expected "resources" entry also says that
    // nothing else was told with it.
    HRESULT TaskUpdate(LONG id, RuxTaskProperty bits) override
    {
        return Add(L"TaskUpdate " + std::to_wstring(id) + (bits == tpResources ? L" resources" : L" other"));
    }
    HRESULT FileClose(BSTR) override { return Add(L"FileClose"); }
    HRESULT CreateNewDocument() override { return Add(L"CreateNewDocument"); }
    HRESULT BeginningTransaction(BSTR) override { return Add(L"BeginningTransaction"); }
    HRESULT EndingTransaction() override { return Add(L"EndingTransaction"); }
    HRESULT Add(const std::wstring& event)
    {
        events.push_back(event);
        return S_OK;
    }
};

// Adds the tasks at the top level, each assigned to one resource made for them; their IDs in order.
std::vector<LONG> AddTasksAssignedToOneResource(RuxGanttDisplayApplication& central,
                                                std::initializer_list<const wchar_t*> names)
{
    CComPtr<ITaskTree> tree;
    central.get_TaskTree(&tree);
    CComPtr<IResources> resources;
    central.get_Resources(&resources);
    CComPtr<IResource> crew;
    // EXPECT is used throughout, since googletest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_EQ(resources->Add(CComBSTR(L"Crew"), &crew), S_OK);
    std::vector<LONG> ids;
    for (const wchar_t* name : names) {
        CComPtr<ITask> task;
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        // The three pointers are declared inside the loop, so each call below is handed an empty
        // one to fill. Index -1 puts the task after the ones already there, which keeps the tree
        // in the order of the names.
        EXPECT_EQ(tree->AddTask(0, -1, CComBSTR(name), &task), S_OK);
        EXPECT_EQ(task->get_Resources(&assignments), S_OK);
        EXPECT_EQ(assignments->Add(crew, &assignment), S_OK);
        // emplace_back appends a zero and returns a reference to it, so get_ID writes straight
        // into the vector's new last element. An ID that could not be read would stay 0 in its
        // place and the others would keep their positions.
        task->get_ID(&ids.emplace_back());
    }
    return ids;
}

} // namespace

// Pins the sizes of both tables, so adding or removing a fixed command means changing the count
// here too. The lookups that follow show the three possible cases: a command with both members,
// one with an execute member but no update member, and one in neither table.
TEST(CommandTableTest, TablesHoldEveryFixedCommandOnce)
{
    EXPECT_EQ(ExecuteTable().size(), 97u);
    EXPECT_EQ(UpdateTable().size(), 96u);
    EXPECT_NE(FindExecuteMember(kTaskNewSameLevel), nullptr);
    EXPECT_EQ(FindUpdateMember(kTaskNewSameLevel), nullptr);
    EXPECT_EQ(FindExecuteMember(kRecalc), nullptr);
    // Comparing member pointers checks that the ID leads to the right handler, which the counts
    // alone would not notice if two entries were swapped.
    EXPECT_EQ(FindExecuteMember(kFileOpen), &IActionHandler::OnFileOpen);
    EXPECT_EQ(FindUpdateMember(kViewCriticalPath), &IActionHandler::OnUpdateViewCriticalPath);
}

// A placement counts as on screen when at least one of its pixels overlaps the screen, here 1600
// by 1000. A window that merely touches an edge does not count, so the cases sit on both sides of
// that limit.
TEST(PlacementTest, SavedRectanglesAreUsedOnlyWhenOnScreen)
{
    struct Case {
        WindowPlacement placement;
        bool fits;
    };
    // Worked on the horizontal edge: left -900 plus width 900 gives a right edge at 0, which shows
    // nothing, while -899 plus 900 gives 1, a single column. Vertically -599 plus 600 leaves one
    // row in the same way. In the last case left plus width exceeds 32 bits and must not wrap
    // round into a rectangle that seems to fit.
    const Case cases[] = {
        {{}, false}, // never saved: the sums would wrap in 32 bits
        {{100, 80, 900, 600, 0}, true},
        {{1600, 80, 900, 600, 0}, false},  // left edge at the screen's width
        {{-900, 80, 900, 600, 0}, false},  // entirely left of the screen
        {{-899, -599, 900, 600, 0}, true}, // one pixel on screen
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementFits(c.placement, 1600, 1000), c.fits) << c.placement.left << "," << c.placement.top;
}

// The folder holds one file for each reason to be kept or left out: two languages, an .xml file
// that is not a language, and a file with another extension. The names are expected without
// extension and sorted, although English.xml is written before Deutsch.xml.
TEST(LanguageListTest, ListsLanguageFilesWithoutTheParameterFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-languages-test";
    std::filesystem::create_directories(folder);
    for (const char* name : {"English.xml", "Params.xml", "Deutsch.xml", "notes.txt"})
        std::ofstream(folder / name) << "<Language/>";
    // The current directory belongs to the whole process. A listing that changed into the folder
    // and stayed there would alter what relative paths mean everywhere else, so it is compared
    // before and after.
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(EnumerateLanguages(folder.wstring()), (std::vector<std::wstring>{L"Deutsch", L"English"}));
    EXPECT_EQ(std::filesystem::current_path(), before);
    // The checks above are EXPECTs, which carry on after a failure, so the folder is removed then
    // as well and does not linger for the next run.
    std::filesystem::remove_all(folder);
}

// Asks the window for the state of one or more commands from each ID range, in a standalone shell
// with its first document open. Both the enabled flag and the check mark are compared, since a
// command nobody answers must come back disabled and unchecked.
TEST_F(ShellTest, RoutingAnswersEachRangeInItsOrder)
{
    ASSERT_TRUE(Start());
    frame::MainFrame& window = Frame().Window();
    struct Case {
        UINT id;
        bool enabled;
        int check;
    };
    const Case cases[] = {
        {kFileNew, true, frame::kUnchecked},          // standalone
        {kFileExport, false, frame::kUnchecked},      // only with a host
        {kFileSave, true, frame::kUnchecked},         // a document is open
        {kTaskNewSameLevel, true, frame::kUnchecked}, // no update member: never disabled
        {kViewTasks, true, frame::kChecked},
        {kViewCriticalPath, true, frame::kUnchecked},
        {kViewSortable, false, frame::kUnchecked},
        {kSheetFirst, true, frame::kUnchecked},               // sheet 3 is not shown
        {kRecentFileFirst, false, frame::kUnchecked},         // no recent files yet
        {kAddinCommandFirst + 300, false, frame::kUnchecked}, // no such command
        {kSyncIndicator, false, frame::kUnchecked},
        {kRecalc, false, frame::kUnchecked}, // no handler anywhere
    };
    for (const Case& c : cases) {
        // The state is asked for without executing anything, so the cases do not influence one
        // another and their order is free.
        const frame::CommandUpdate state = window.QueryCommand(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.check, c.check) << c.id;
    }
    // The language of the setting is checked among the languages.
    const auto& languages = Frame().Languages();
    // A language's command ID is kLanguageFirst plus its position in Languages(): were English at
    // position 1, its command would be kLanguageFirst + 1. The ASSERT comes before that sum
    // because the end iterator would give an ID one past the list.
    const auto english = std::find(languages.begin(), languages.end(), L"English");
    ASSERT_NE(english, languages.end());
    EXPECT_EQ(window.QueryCommand(kLanguageFirst + UINT(english - languages.begin())).check, frame::kChecked);
}

// Choosing a language changes the stored setting at once, while the running program goes on as it
// is and says so in one message. The first language in the list is chosen, whichever that is, so
// the test does not depend on the files installed.
TEST_F(ShellTest, ChoosingALanguageStoresItForTheNextStart)
{
    ASSERT_TRUE(Start());
    const auto& languages = Frame().Languages();
    ASSERT_FALSE(languages.empty());
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kLanguageFirst));
    EXPECT_EQ(application->LanguageName(), languages.front());
    // The count is asserted before the first element is read, which on an empty list would be
    // undefined behaviour.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"The new language is used from the next start of the program.");
}

TEST_F(ShellTest, CheckForUpdatesWithoutTheUpdaterSaysItIsMissing)
{
    ASSERT_TRUE(Start());
    // A precondition, not a result: if an updater lies beside the test program, the test stops
    // here and the command is not executed.
    ASSERT_FALSE(std::filesystem::exists(ProgramFolder() / "RuxGanttPro2Update"));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kCheckForUpdates));
    // The whole list is compared, so a second message would fail the test as much as a wrong text.
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{
                                    L"The updater is not installed beside the program, so updates cannot be checked."});
}

// Entries are looked up by position: File is 0 and View is 3 in both menu modes, and the language
// list is the last entry of View. The captions keep their ampersands, which mark the access keys.
TEST_F(ShellTest, MenusAreTranslatedWithTheLanguageListInTheViewMenu)
{
    ASSERT_TRUE(Start());
    HMENU menu = Frame().Menu();
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(MenuText(menu, 0), L"&File");
    EXPECT_EQ(MenuText(menu, 3), L"&View");
    HMENU view = GetSubMenu(menu, 3);
    EXPECT_EQ(MenuText(view, GetMenuItemCount(view) - 1), L"&Language");
    EXPECT_EQ(MenuText(GetSubMenu(menu, 0), 0), L"&New…");
    // The sheet list keeps the built-in views: three in the full menu, four in the host menu.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(view, 0)), 3);
    Frame().SetMainMenuMode(false);
    // The handle is asked for again because the mode change sets the menu anew; the handles taken
    // above belong to the menu before it.
    HMENU host = Frame().Menu();
    EXPECT_EQ(GetMenuItemCount(host), 6);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetSubMenu(host, 3), 0)), 4);
    // The host's fourth built-in view is the one at position 3, recognised by its command ID. The
    // full menu has only positions 0 to 2 there.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(host, 3), 0), 3), UINT(kViewFieldNames));
}

// The View menu lists the document's sheets after the built-in views. The
// menu bar is built again when that list changes, not each time a sheet is
// selected or the same sheets are listed again (an open does both many times).
TEST_F(ShellTest, TheSheetListFollowsTheSheetsAndTheMenuBarIsBuiltAgainOnlyWhenItChanges)
{
    ASSERT_TRUE(Start());
    // Looks the submenu up afresh at each use. A rebuilt menu bar has new handles, so one kept
    // from before a refresh could point to a menu that is gone.
    const auto sheetMenu = [&] { return GetSubMenu(GetSubMenu(Frame().Menu(), 3), 0); };
    // The first action's address serves as the mark of one building of the menu bar: the same
    // address means it was not built again. value(0) gives null on an empty list instead of
    // failing, which is why the pointer is checked before it is relied on.
    const auto firstAction = [&] { return Frame().Window().menuBar()->actions().value(0); };
    ASSERT_EQ(GetMenuItemCount(sheetMenu()), 3);
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    ASSERT_EQ(Central().ChartControl()->get_Grids(&grids), S_OK);
    ASSERT_EQ(grids->Add(CComBSTR(L"Costs"), &sheet), S_OK);
    Frame().RefreshLists();
    ASSERT_EQ(GetMenuItemCount(sheetMenu()), 4);
    // Three built-in views take positions 0 to 2, so the first added sheet stands at position 3.
    EXPECT_EQ(MenuText(sheetMenu(), 3), L"Costs");

    const QAction* built = firstAction();
    ASSERT_NE(built, nullptr);
    // Selecting a view and listing unchanged sheets are the two things that must leave the menu
    // bar alone; they are done together before the one check.
    Frame().SelectView(0);
    Frame().RefreshLists();
    EXPECT_EQ(firstAction(), built) << "the same sheets: the menu bar stays as built";
    EXPECT_EQ(GetMenuItemCount(sheetMenu()), 4);

    LONG id = 0;
    ASSERT_EQ(sheet->get_ID(&id), S_OK);
    // The pointer is emptied before the sheet is deleted, so the test keeps no reference to a
    // deleted sheet, and the Add further down gets an empty pointer to fill.
    sheet.Release();
    ASSERT_EQ(grids->Delete(id), S_OK);
    Frame().RefreshLists();
    EXPECT_EQ(GetMenuItemCount(sheetMenu()), 3);
    // A menu set anew lists the sheets again whatever was listed before.
    ASSERT_EQ(grids->Add(CComBSTR(L"Budget"), &sheet), S_OK);
    Frame().RefreshLists();
    Frame().SetMainMenuMode(false);
    // The host menu has four built-in views, so with Budget there are five entries and Budget is
    // at position 4, one further than Costs was in the full menu.
    ASSERT_EQ(GetMenuItemCount(sheetMenu()), 5);
    EXPECT_EQ(MenuText(sheetMenu(), 4), L"Budget");
}

// Walks through the members add-ins call on the application object, with the failing calls next to
// the working ones: missing out pointers, an unknown ID, an index into an empty menu and a submenu
// asked of an item that has none.
TEST_F(ShellTest, ApplicationMembers)
{
    ASSERT_TRUE(Start());
    RuxGanttDisplayApplication& central = Central();
    EXPECT_EQ(central.AddCommand(CComBSTR(L"x"), nullptr), E_INVALIDARG);
    // The ID is read after the failed AddCommand, so it does not matter here whether a refused
    // call uses one up. The next successful AddCommand must hand out exactly this value.
    const LONG next = RuxGanttDisplayApplication::NextCommandId();
    // Deleting an ID that no command has is reported as success, so a client may delete without
    // first asking whether the command exists.
    EXPECT_EQ(central.DeleteCommand(12345), S_OK);
    CComPtr<ICommand> command;
    ASSERT_EQ(central.AddCommand(CComBSTR(L"Tool"), &command), S_OK);
    LONG id = 0;
    command->get_ID(&id);
    EXPECT_EQ(id, next);
    EXPECT_EQ(central.DeleteCommand(id), S_OK);
    // The test's own pointer still keeps the command object alive here. What has ended is its
    // registration: the lookup by ID no longer finds it.
    EXPECT_EQ(central.FindCommandById(id), nullptr);

    CComBSTR version;
    EXPECT_EQ(central.get_ObjectModelVersion(&version), S_OK);
    EXPECT_EQ(std::wstring(version), L"2.2.0.8");
    // Starts as VARIANT_FALSE, so a getter that left the value unwritten could not pass for an
    // open document.
    VARIANT_BOOL open = VARIANT_FALSE;
    EXPECT_EQ(central.GetIsDocOpen(&open), S_OK);
    EXPECT_EQ(open, VARIANT_TRUE);
    CComPtr<IDocumentData> document;
    ASSERT_EQ(central.get_DocumentData(&document), S_OK);
    // The application object is its own document data, not the owner of a separate object. The
    // cast is needed for the comparison, since an interface's address inside an object with
    // several bases can differ from the address of the object.
    EXPECT_EQ(document.p, static_cast<IDocumentData*>(&central));
    CComPtr<IMenu> menu;
    EXPECT_EQ(central.CreateMenu(nullptr), E_POINTER);
    EXPECT_EQ(central.CreateMenu(&menu), S_OK);
    CComPtr<IMenuItem> item;
    // A new menu has no items, so even index 0 is out of range. The pointer stays empty and can be
    // handed to Add below.
    EXPECT_EQ(menu->Item(0, &item), E_INVALIDARG);
    ASSERT_EQ(menu->Add(&item), S_OK);
    CComPtr<IMenu> sub;
    // An item has a submenu only while its state says it is a pop-up. Clients must therefore set
    // MenuItemPopup first; asked earlier, the item answers E_FAIL.
    EXPECT_EQ(item->get_SubMenu(&sub), E_FAIL);
    item->put_State(MenuItemPopup);
    EXPECT_EQ(item->get_SubMenu(&sub), S_OK);
}

// Covers the document side of the same object: translated strings, redraw, the properties behind
// the chart's title, and what clearing the contents does to version, events and name.
TEST_F(ShellTest, DocumentMembers)
{
    ASSERT_TRUE(Start());
    RuxGanttDisplayApplication& central = Central();
    CComBSTR text;
    // A key without a translation comes back as itself, so a missing entry shows up as its key and
    // not as an empty text.
    EXPECT_EQ(central.TranslateString(CComBSTR(L"sNoSuchKey"), &text), S_OK);
    EXPECT_EQ(std::wstring(text), L"sNoSuchKey");
    // CComBSTR's address is handed out for writing, so the string is emptied first; otherwise the
    // previous text would be overwritten without being freed.
    text.Empty();
    central.TranslateString(CComBSTR(L"sReady"), &text);
    EXPECT_EQ(std::wstring(text), L"Ready");

    // Any non-zero value switches redraw on.
    EXPECT_EQ(central.SetRedraw(1), S_OK);
    VARIANT_BOOL panes = VARIANT_FALSE;
    Chart()->get_PanesEnabled(&panes);
    EXPECT_EQ(panes, VARIANT_TRUE);

    CComPtr<IDocumentProperties> properties;
    ASSERT_EQ(central.get_Properties(&properties), S_OK);
    // The name is set on the properties object but read from the chart, which shows that the
    // chart's title follows the document's name.
    properties->put_Name(CComBSTR(L"Office move"));
    CComBSTR title;
    Chart()->get_Title(&title);
    EXPECT_EQ(std::wstring(title), L"Office move");

    CComBSTR version;
    central.put_DocumentVersion(CComBSTR(L"2.4"));
    // Clearing raises the version's last number, here from 2.4 to 2.5. It also turns the
    // document's events off and empties its name, as the checks below show.
    central.DeleteContents(VARIANT_FALSE);
    central.get_DocumentVersion(&version);
    EXPECT_EQ(std::wstring(version), L"2.5");
    EXPECT_FALSE(central.DocumentEventsOn());
    CComBSTR name;
    properties->get_Name(&name);
    EXPECT_EQ(name.Length(), 0u);
}

// Follows one listener through two states of the document. While it is open, a new task reaches
// the listener; once it is cleared, a new task no longer does, but the announcement of an opened
// file still goes out.
TEST_F(ShellTest, DocumentEventsFollowTheDocumentsLife)
{
    ASSERT_TRUE(Start());
    DocumentEventLog log;
    // The sink forwards the connection point's calls to log, which lives on this function's stack.
    // The reference held here is given up by hand at the end.
    DispatchEventSink<_IDocumentEvents>* sink = DispatchEventSink<_IDocumentEvents>::Create(log);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(Central().FindConnectionPoint(uuidof<_IDocumentEvents>(), &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);

    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    CComPtr<ITask> task;
    tree->AddTask(0, -1, CComBSTR(L"While open"), &task);
    EXPECT_EQ(log.events, std::vector<std::wstring>{L"TaskNew"});
    // Cleared: model events stay with the adapter, lifecycle events still go out.
    log.events.clear();
    Central().DeleteContents(VARIANT_FALSE);
    // Emptied so that the next AddTask gets an empty pointer to fill.
    task.Release();
    tree->AddTask(0, -1, CComBSTR(L"While cleared"), &task);
    // Announces an opening without opening anything; x.ruxt need not exist. The log compared next
    // must hold this one event and no TaskNew from the task added just before.
    Central().NotifyFileOpened(L"x.ruxt");
    EXPECT_EQ(log.events, std::vector<std::wstring>{L"FileOpen"});
    EXPECT_NE(AdapterCalls().find(L"TaskNew"), std::wstring::npos);

    // The order matters: first the source lets go of the sink, then the sink is cut off from log,
    // and last the test's reference goes. A sink kept alive by someone else could otherwise call
    // into a log that no longer exists.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
}

// File > Close deletes the resources before it announces the close, so each task that loses an assignment is
// told as a change; the changes and the close come in one transaction, so that an add-in holding its per-task
// work until the end finds the document closed by then instead of writing every task once more.
TEST_F(ShellTest, ClosingTellsTheLostAssignmentsAndTheCloseInOneTransaction)
{
    ASSERT_TRUE(Start());
    // The tasks and their assignments are made before the listener is attached. Attached earlier,
    // it would also log the changes that making the assignments causes, and the first five events
    // would not be those of the close.
    const std::vector<LONG> ids = AddTasksAssignedToOneResource(Central(), {L"Pack", L"Carry"});
    ClosingEventLog log;
    const AdvisedDocumentEvents advised(Central(), log);
    ASSERT_TRUE(advised.Advised());
    // The answer lined up for the question about unsaved changes: No, so the close goes on without
    // saving.
    dialogs.answers.push_back(IDNO);

    Frame().Window().ExecuteCommand(kFileClose);

    // At least five events, not exactly five: what follows the close is left open. The check must
    // be an ASSERT, because the next line steps five elements from the beginning.
    ASSERT_GE(log.events.size(), 5u);
    const std::vector<std::wstring> closing(log.events.begin(), log.events.begin() + 5);
    // The expected texts are built from the IDs handed out, in the order the tasks were added; the
    // updates must come in that order too.
    const std::wstring pack = L"TaskUpdate " + std::to_wstring(ids[0]) + L" resources";
    const std::wstring carry = L"TaskUpdate " + std::to_wstring(ids[1]) + L" resources";
    EXPECT_EQ(closing,
              (std::vector<std::wstring>{L"BeginningTransaction", pack, carry, L"FileClose", L"EndingTransaction"}));
    EXPECT_EQ(UndoSteps(), 0);
}

// The close's transaction is no undo step: the removals it tells are not recorded, so the history is empty
// when its end is announced, not only once the next document is made.
TEST_F(ShellTest, ClosingRecordsNoUndoStep)
{
    ASSERT_TRUE(Start());
    AddTasksAssignedToOneResource(Central(), {L"Pack"});
    // Reads the number of undo steps from inside the event, the only way to see the history as it
    // stands at that moment; a count taken after the command returns could be that of the next
    // document.
    struct StepsAtEnd : _IDocumentEventsHandler {
        IGanttChartControl* chart = nullptr;
        std::vector<LONG> steps;
        HRESULT EndingTransaction() override
        {
            chart->get_CountUndoActions(&steps.emplace_back());
            return S_OK;
        }
    } log;
    log.chart = Chart();
    // Declared after log, so it is destroyed first and the listener is detached while log still
    // exists.
    const AdvisedDocumentEvents advised(Central(), log);
    ASSERT_TRUE(advised.Advised());
    dialogs.answers.push_back(IDNO);

    Frame().Window().ExecuteCommand(kFileClose);

    ASSERT_FALSE(log.steps.empty());
    // The first entry belongs to the close's transaction. Later ones, if there are any, are not
    // checked.
    EXPECT_EQ(log.steps.front(), 0);
}

// The rule under test: of the tree and the chart at least one stays visible. Once the chart is
// hidden, the tree's own command is disabled until the chart is shown again.
TEST_F(ShellTest, ViewTogglesNeverHideTreeAndChartTogether)
{
    ASSERT_TRUE(Start());
    frame::MainFrame& window = Frame().Window();
    EXPECT_TRUE(window.QueryCommand(kViewGanttChartPane).enabled);
    EXPECT_TRUE(window.ExecuteCommand(kViewGanttChartPane));
    // Starts as VARIANT_TRUE, the opposite of the expected value, so a getter that wrote nothing
    // would fail the check.
    VARIANT_BOOL visible = VARIANT_TRUE;
    Chart()->get_GanttChartPaneVisible(&visible);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_FALSE(window.QueryCommand(kViewTreePane).enabled);
    EXPECT_FALSE(window.QueryCommand(kViewTimelinePane).enabled);
    // A disabled command is refused by ExecuteCommand as well, which returns false, so the rule
    // holds for callers that do not ask for the state first.
    EXPECT_FALSE(window.ExecuteCommand(kViewTreePane));
    // The same command is a toggle: it hid the chart above and shows it again here, after which
    // the tree may be hidden once more.
    EXPECT_TRUE(window.ExecuteCommand(kViewGanttChartPane));
    EXPECT_TRUE(window.QueryCommand(kViewTreePane).enabled);

    // The column's first state is read, not assumed, and the toggle must turn it into the other
    // one, whichever it was.
    const bool noted = window.QueryCommand(kViewTreeNotesColumn).check == frame::kChecked;
    EXPECT_TRUE(window.ExecuteCommand(kViewTreeNotesColumn));
    EXPECT_NE(window.QueryCommand(kViewTreeNotesColumn).check == frame::kChecked, noted);
    // Outside the tasks view the chart's commands are off.
    EXPECT_TRUE(window.ExecuteCommand(kViewResources));
    EXPECT_FALSE(window.QueryCommand(kViewZoomIn).enabled);
    EXPECT_FALSE(window.QueryCommand(kViewTreePane).enabled);
    EXPECT_EQ(window.QueryCommand(kViewResources).check, frame::kChecked);
}

// Takes one document through open, change, save and save as. The test's document format keeps one
// task name on each line, so the three lines give three tasks, and a fourth task adds a fourth
// line.
TEST_F(ShellTest, OpenSaveAndSaveAsGoThroughTheAdapter)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("plan.ruxt");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is opened.
    std::ofstream(plan) << "Survey\nMove\nUnpack\n";
    // Stands for the user's choice in the file dialog; it is filled before the command that asks.
    dialogs.files = {plan.wstring()};
    EXPECT_EQ(Central().OnFileOpen(), S_OK);
    // A filter is a run of caption and pattern pairs, each part ended by a bar. The open dialog's
    // captions have no space before the bracket while those of Save As, checked further down, do.
    EXPECT_EQ(dialogs.fileFilters.back(), L"Test document(*.ruxt)|*.ruxt|Test export(*.ruxe)|*.ruxe|");
    EXPECT_EQ(TaskCount(), 3);
    EXPECT_EQ(Central().Files().DocumentName(), plan.wstring());

    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    CComPtr<ITask> task;
    tree->AddTask(0, -1, CComBSTR(L"Celebrate"), &task);
    // The modified flag is set explicitly, so that the save has a changed document to write
    // whatever AddTask does to the flag.
    Central().put_IsModified(VARIANT_TRUE);
    // Save goes back to the path the document was opened from, which is why plan.ruxt is the file
    // read next.
    EXPECT_EQ(Central().OnFileSave(), S_OK);
    std::ifstream written(plan);
    std::string all((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(all, "Survey\nMove\nUnpack\nCelebrate\n");

    const std::filesystem::path copy = TempFile("copy.ruxt");
    dialogs.files = {copy.wstring()};
    EXPECT_EQ(Central().OnFileSaveAs(), S_OK);
    EXPECT_EQ(dialogs.fileFilters.back(), L"Test document (*.ruxt)|*.ruxt|Test export (*.ruxe)|*.ruxe|");
    EXPECT_TRUE(std::filesystem::exists(copy));
    // After Save As the document's name is the bare file name, whereas after the open above it was
    // the full path. The list of recent files holds the full path here, with the newest entry
    // first.
    EXPECT_EQ(Central().Files().DocumentName(), L"copy.ruxt");
    EXPECT_EQ(application->RecentFiles().front(), copy.wstring());
}

// Three ways for an open to fail, each with its own message. All of them leave a usable empty
// document behind, never a state with none open.
TEST_F(ShellTest, OpeningByPathReportsWhatWentWrong)
{
    ASSERT_TRUE(Start());
    // The extension is matched with its case: .RUXT is refused as an unknown kind although .ruxt
    // is accepted.
    const std::filesystem::path upper = TempFile("Plan.RUXT");
    const std::filesystem::path broken = TempFile("broken.ruxt");
    std::ofstream(upper) << "x\n";
    // Both files hold the same text, so it is their names, not their contents, that lead to
    // different messages.
    std::ofstream(broken) << "x\n";
    const std::filesystem::path missing = TempFile("missing.ruxt");
    struct Case {
        std::filesystem::path path;
        // The part of the message after the path. It begins with the quotation mark that closes
        // the path, because the comparison puts the opening one and the path in front of it.
        std::wstring message;
    };
    // Each message names the file and the cause.
    for (const Case& c :
         {Case{upper, L"\": this kind of file cannot be opened."},
          Case{broken,
               L"\": the file is damaged or is not a document of this kind.\nThe test document cannot be read."},
          Case{missing, L"\": the file does not exist."}}) {
        // Cleared on each turn, so the comparison below sees the messages of this case alone.
        dialogs.messages.clear();
        EXPECT_TRUE(FAILED(Central().Files().OpenFile(c.path.wstring(), true, false)));
        EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Could not open \"" + c.path.wstring() + c.message});
        // A default document takes the failed one's place.
        EXPECT_TRUE(Central().IsDocumentOpen());
        // The default document has no tasks, so a count of 0 also shows that nothing of the failed
        // file was taken over.
        EXPECT_EQ(TaskCount(), 0);
    }
}

// The modified flag makes the open ask about unsaved changes, and the answer is Cancel. The open
// must then report kCancelled and touch nothing.
TEST_F(ShellTest, ACancelledOpenLeavesTheDocumentAsItWas)
{
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    CComBSTR before;
    // The task tree's GUID identifies the document's contents: had the document been replaced,
    // even by another empty one, the GUID read afterwards would be a different one.
    tree->get_GUID(&before);
    Central().put_IsModified(VARIANT_TRUE);
    // This file is not created. The cancelled open must not get as far as reading it.
    dialogs.files = {TempFile("other.ruxt").wstring()};
    dialogs.answers = {IDCANCEL};
    EXPECT_EQ(Central().OnFileOpen(), kCancelled);
    CComBSTR after;
    tree->get_GUID(&after);
    EXPECT_EQ(std::wstring(after), std::wstring(before));
}

// In pen mode a new task's name is written by hand; the tasks of a document
// being opened are not new ones, so no ink editor opens for them.
TEST_F(ShellTest, OpeningADocumentInPenModeOpensNoInkEditor)
{
    ASSERT_TRUE(Start());
    ink::IInkControl* ink = Frame().InkControl();
    ASSERT_NE(ink, nullptr);
    // The window has to exist before the final check means anything: IsWindowVisible is also false
    // for a null handle, so the test would pass without having looked at an editor.
    ASSERT_NE(ink->Window(), nullptr);
    // Pen mode is switched on before the open, since it is the tasks arriving during the open that
    // must not bring up the editor.
    Central().SetPenMode(true);
    const std::filesystem::path plan = TempFile("pen.ruxt");
    std::ofstream(plan) << "One\nTwo\n";
    ASSERT_EQ(Central().Files().OpenFile(plan.wstring(), true, false), S_OK);
    EXPECT_EQ(TaskCount(), 2);
    EXPECT_FALSE(IsWindowVisible(ink->Window()));
}

// A failed save must leave everything the user could undo before it. The check counts the steps
// before and after, and the message shown must be the adapter's own.
TEST_F(ShellTest, AFailedSaveKeepsTheUndoHistory)
{
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    CComPtr<ITask> task;
    tree->AddTask(0, -1, CComBSTR(L"Keep me"), &task);
    LONG steps = 0;
    Chart()->get_CountUndoActions(&steps);
    // With no steps to lose, the comparison at the end would hold trivially, so at least one is
    // required here.
    ASSERT_GT(steps, 0);
    EXPECT_TRUE(FAILED(Central().Files().SaveDocumentAs(TempFile("readonly.ruxt").wstring(), false)));
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"The test document cannot be written."});
    LONG after = 0;
    Chart()->get_CountUndoActions(&after);
    EXPECT_EQ(after, steps);
}

// The type chooser answers with an index into the types offered, and -1 means that the user
// cancelled. The adapter's recorded calls show which type the index was turned into.
TEST_F(ShellTest, NewAndExportOfferTheTypesOfTheAdapters)
{
    ASSERT_TRUE(Start());
    chooserAnswer = 0;
    EXPECT_EQ(Central().OnFileNew(), S_OK);
    EXPECT_NE(AdapterCalls().find(L"FileNew 0"), std::wstring::npos);
    chooserAnswer = -1;
    EXPECT_EQ(Central().OnFileNew(), kCancelled);
    // Export offers every type but the document's own.
    chooserAnswer = 0;
    const std::filesystem::path exported = TempFile("out.ruxe");
    dialogs.files = {exported.wstring()};
    EXPECT_EQ(Central().Files().OnFileExport(), S_OK);
    // The index chosen and the type number differ: the document is of type 0, which export leaves
    // out, so choice 0 in the remaining list is type 1. An export that passed the index on
    // unchanged would ask for type 0.
    EXPECT_NE(AdapterCalls().find(L"FileExport 1 " + exported.wstring()), std::wstring::npos);
}

// A recent file's command reopens the file while it exists. Once the file is gone the same command
// is still handled and returns true, but takes the entry off the list.
TEST_F(ShellTest, RecentFilesReopenAndForgetWhatIsGone)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("recent.ruxt");
    std::ofstream(plan) << "One\n";
    ASSERT_EQ(Central().Files().OpenFile(plan.wstring(), true, false), S_OK);
    EXPECT_TRUE(Frame().Window().QueryCommand(kRecentFileFirst).enabled);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kRecentFileFirst));
    // The file has one line, so one task after reopening means that its contents replaced the
    // earlier ones and were not added to them.
    EXPECT_EQ(TaskCount(), 1);
    std::filesystem::remove(plan);
    dialogs.messages.clear();
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kRecentFileFirst));
    EXPECT_TRUE(application->RecentFiles().empty());
}

} // namespace rux::shell::testing

namespace rux::shell::testing {

// The box's text depends on the total and the count. With total 0 it says Preparing; up to the
// total it counts topics; past the total it switches to Formatting data, as 1 of 0 and 4 of 3
// show. Items beyond the announced total are thus counted on and not refused.
TEST_F(ShellTest, TheProgressBoxCountsTheItemsOfALongRun)
{
    ASSERT_TRUE(Start());
    RuxGanttDisplayApplication& central = Central();
    central.ShowProgress(0);
    ASSERT_NE(central.Progress(), nullptr);
    EXPECT_EQ(central.Progress()->Text(), L"Preparing");
    central.ProgressNextTask();
    EXPECT_EQ(central.Progress()->Text(), L"Formatting data 1/0");

    // Called while the box is already showing, ShowProgress starts a new run: the count goes back
    // to 0 with the new total.
    central.ShowProgress(3);
    EXPECT_EQ(central.Progress()->Text(), L"Parsing 0/3 topics");
    for (int step = 0; step < 3; ++step)
        central.ProgressNextTask();
    EXPECT_EQ(central.Progress()->Text(), L"Parsing 3/3 topics");
    central.ProgressNextTask();
    EXPECT_EQ(central.Progress()->Text(), L"Formatting data 4/3");
    // Escape does not close it; the document's HideProgress does. A client's
    // run offers no Cancel, and Escape cancels nothing.
    EXPECT_FALSE(central.Progress()->Item(ProgressWindow::kCancelId)->isVisible());
    central.Progress()->PressEscape();
    EXPECT_TRUE(central.Progress()->Window()->isVisible());
    // S_OK after Escape tells the running client to go on; a cancelled run would have to be
    // noticed here.
    EXPECT_EQ(central.ProgressNextTask(), S_OK);
    central.HideProgress();
    // Hiding keeps the box object, so Progress() can still be asked for its window after the run
    // has ended.
    EXPECT_FALSE(central.Progress()->Window()->isVisible());
}

} // namespace rux::shell::testing

#include "platform/win/messages/TimerClock.h"
#include "platform/win/tests/SyntheticInput.h"

#include <QProgressBar>

#include <functional>
#include <string>
#include <vector>

namespace rux::shell::testing {

namespace {

// Notes what one of the progress box's items shows each time it is painted.
class PaintLog : public QObject {
public:
    // Becomes an event filter of the item, and so sees its events before the item does. Qt removes
    // the filter when this object is destroyed, so a log may be shorter-lived than the item it
    // watches.
    PaintLog(QWidget* item, std::function<std::wstring()> shown) : shown_(std::move(shown))
    {
        item->installEventFilter(this);
    }
    std::vector<std::wstring> painted;

protected:
    // The value is read when the paint event arrives, so it is what this paint is about to show.
    // Returning false passes the event on; true would swallow it and the item would not be
    // painted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(shown_());
        return false;
    }

private:
    std::function<std::wstring()> shown_;
};

} // namespace

// Each hundredth of a run paints the bar and the text as they stand then,
// and leaves the rest of the box as it was painted.
TEST_F(ShellTest, TheProgressBoxPaintsTheBarAndTheTextAtEachHundredth)
{
    ASSERT_TRUE(Start());
    RuxGanttDisplayApplication& central = Central();
    // Fewer steps than one pass of the queued events takes, so every paint seen is a step's own.
    constexpr long kTotal = 200;
    // Replaces the running clock while it is in scope. Time then moves only when the test advances
    // it, so the number of paints does not depend on the machine's speed.
    const win::testing::ManualTimers clock;
    central.ShowProgress(kTotal);
    ProgressWindow* progress = central.Progress();
    ASSERT_NE(progress, nullptr);
    // With Cancel shown, to see that it is left as it was painted.
    progress->SetCancellable(true);
    // Shown a second time so that the box takes up the Cancel button just allowed. This also
    // starts the count from 0 again before the logs are attached.
    central.ShowProgress(kTotal);
    ASSERT_TRUE(progress->Item(ProgressWindow::kCancelId)->isVisible());
    auto* bar = progress->ItemAs<QProgressBar>(ProgressWindow::kBarId);
    ASSERT_NE(bar, nullptr);
    PaintLog barLog(bar, [bar] { return std::to_wstring(bar->value()); });
    PaintLog textLog(progress->Item(ProgressWindow::kTextId), [progress] { return progress->Text(); });
    // What the button shows is of no interest, only whether it is painted at all, so each entry is
    // an empty string.
    PaintLog buttonLog(progress->Item(ProgressWindow::kCancelId), [] { return std::wstring(); });

    // Each step a frame time after the one before, on the clock the progress box
    // reads; no events are handled between the steps.
    for (long step = 0; step < kTotal; ++step) {
        // Advancing a full frame time before each step means the limit on paints per frame holds
        // none back, leaving the hundredths as the one thing that decides.
        win::AdvanceManualTimerClock(ProgressWindow::kMillisecondsPerFrame);
        central.ProgressNextTask();
    }
    // 200 steps make two steps to a hundredth, hence 100 paints. The sizes are asserted first
    // because the loop indexes both logs with the same number.
    ASSERT_EQ(barLog.painted.size(), 100u);
    ASSERT_EQ(textLog.painted.size(), 100u);
    for (size_t paint = 0; paint < barLog.painted.size(); ++paint) {
        // The paint at index 0 comes after step 2 and the one at index 99 after step 200; the odd
        // counts in between are not painted.
        const long done = 2 * long(paint + 1);
        EXPECT_EQ(barLog.painted[paint], std::to_wstring(done)) << paint;
        EXPECT_EQ(textLog.painted[paint], L"Parsing " + std::to_wstring(done) + L"/200 topics") << paint;
    }
    EXPECT_TRUE(buttonLog.painted.empty());
    progress->SetCancellable(false);
    central.HideProgress();
}

// A run faster than the screen paints the bar and the text at the first
// hundredth after each frame time, and at its last item.
TEST_F(ShellTest, AFastRunPaintsTheBarAndTheTextOnceAFrameTime)
{
    ASSERT_TRUE(Start());
    RuxGanttDisplayApplication& central = Central();
    constexpr long kTotal = 200;
    struct Case {
        DWORD millisecondsPerStep;
        std::vector<long> paintedAt; // the counts painted
    };
    // The expected counts below are worked out for a frame of 40 ms. If that constant changes,
    // compiling stops here, and the table has to be worked out again.
    static_assert(ProgressWindow::kMillisecondsPerFrame == 40);
    std::vector<long> everyFourth;
    for (long done = 4; done <= kTotal; done += 4)
        everyFourth.push_back(done);
    // At 0 ms a step the clock stands still, so no frame time passes and only the last item
    // paints. At 1 ms a step 40 steps make one frame, and 40 is also the start of a hundredth, so
    // the paints fall on multiples of 40.
    const Case cases[] = {
        {0, {200}},
        {1, {40, 80, 120, 160, 200}},
        // A hundredth is two steps: the step 45 ms after a paint enters none, so the next one paints, at 60 ms.
        {15, everyFourth},
    };
    const win::testing::ManualTimers clock;
    // The cases share one clock and one box. Each shows the box afresh, which restarts the count,
    // and makes its own logs after that, so paints from showing the box or from the case before
    // are not counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millisecondsPerStep);
        central.ShowProgress(kTotal);
        ProgressWindow* progress = central.Progress();
        ASSERT_NE(progress, nullptr);
        auto* bar = progress->ItemAs<QProgressBar>(ProgressWindow::kBarId);
        PaintLog barLog(bar, [bar] { return std::to_wstring(bar->value()); });
        PaintLog textLog(progress->Item(ProgressWindow::kTextId), [progress] { return progress->Text(); });
        for (long step = 0; step < kTotal; ++step) {
            win::AdvanceManualTimerClock(c.millisecondsPerStep);
            central.ProgressNextTask();
        }
        central.HideProgress();
        std::vector<std::wstring> bars, texts;
        for (const long done : c.paintedAt) {
            bars.push_back(std::to_wstring(done));
            texts.push_back(L"Parsing " + std::to_wstring(done) + L"/200 topics");
        }
        EXPECT_EQ(barLog.painted, bars);
        EXPECT_EQ(textLog.painted, texts);
    }
}

} // namespace rux::shell::testing

#include "platform/menus/PopupMenu.h"

#include <QMenu>

namespace rux::shell::testing {

namespace {

// Lists the pop-up's items and picks the one with the wanted text.
struct PickItem : menus::IPopupMenuDriver {
    QString wanted;
    std::vector<QString> shown;
    // Takes the place of the pop-up's own loop and returns at once with the choice. Null, when no
    // text matches, is what a menu closed without a choice gives. Separators are skipped so that
    // shown holds only what a user could pick.
    QAction* Run(QMenu& menu, const QPoint&) override
    {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            shown.push_back(action->text());
            if (action->text() == wanted)
                chosen = action;
        }
        return chosen;
    }
};

struct MenuClicks : _IMenuEventsHandler {
    std::vector<LONG> clicks;
    HRESULT Click(LONG id) override
    {
        clicks.push_back(id);
        return S_OK;
    }
    // Called for an item's state before it is shown. Each item is enabled here, so an item absent
    // from the pop-up was left out by the menu itself and not by this handler.
    HRESULT UpdateState(LONG, VARIANT_BOOL* enabled, VARIANT_BOOL*) override
    {
        *enabled = VARIANT_TRUE;
        return S_OK;
    }
};

} // namespace

// Builds a menu of three items the way an add-in would, attaches a listener and shows the menu
// with a driver that picks one. The listener must get the command ID of the picked item, not its
// position or caption.
TEST_F(ShellTest, AnAddinMenuReportsTheChosenItemAndLeavesOutItemsBeyondItsRange)
{
    ASSERT_TRUE(Start());
    CComPtr<IMenu> menu;
    ASSERT_EQ(Central().CreateMenu(&menu), S_OK);
    for (const auto& [id, caption] :
         {std::pair<ULONG, const wchar_t*>{1, L"First"}, {2, L"Second"}, {301, L"Beyond"}}) {
        CComPtr<IMenuItem> item;
        // Adding the item with ID 301 is not what is limited. The ID is set afterwards, and it is
        // when the menu is shown that the item falls out.
        menu->Add(&item);
        item->put_CommandID(id);
        item->put_Caption(CComBSTR(caption));
    }
    MenuClicks clicks;
    DispatchEventSink<_IMenuEvents>* sink = DispatchEventSink<_IMenuEvents>::Create(clicks);
    CComQIPtr<IConnectionPointContainer> container(menu);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(uuidof<_IMenuEvents>(), &point), S_OK);
    DWORD cookie = 0;
    point->Advise(sink, &cookie);

    PickItem picker;
    picker.wanted = QStringLiteral("Second");
    {
        // The driver is in force for this block alone. Without it Show would open a real pop-up
        // and wait for a user.
        menus::ScopedPopupMenuDriver driver(picker);
        EXPECT_EQ(menu->Show(), S_OK);
    }
    EXPECT_EQ(picker.shown, (std::vector<QString>{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(clicks.clicks, std::vector<LONG>{2});
    // The frame still knows the add-in menu after it has closed, so this is the menu shown last
    // and not only one on screen.
    EXPECT_EQ(Frame().ShownAddinMenu(), menu.p);

    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
}

} // namespace rux::shell::testing

#include "app/shell/host/ProcessState.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"

namespace rux::shell::testing {

TEST_F(ShellTest, AboutShowsTheProgramVersion)
{
    ASSERT_TRUE(Start());
    std::wstring version;
    std::wstring caption;
    // Runs in place of the dialog's modal loop, while the dialog exists. The texts are copied out
    // because the dialog is finished by the time the command returns, and EndDialog gives the
    // result that a click on OK would.
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogs::Dialog* dialog = dialogs::DialogOf(&window);
        version = dialog->ItemText(1149);
        caption = window.windowTitle().toStdWString();
        dialog->EndDialog(IDOK);
    });
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kAppAbout));
    EXPECT_EQ(caption, L"About RuxGanttPro 2");
    // Compared with ProgramVersionText and not with a fixed number, so the test need not change
    // with each release.
    EXPECT_EQ(version, L"RuxGanttPro 2, version " + ProgramVersionText());
}

} // namespace rux::shell::testing

#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/printdialogs/tests/PdfMediaBox.h"

#include <optional>

namespace rux::shell::testing {

namespace {

// Answers the print dialog in the user's place. It records the settings each dialog starts with,
// before any answer is applied, which is how the tests see what was remembered from the print
// before.
struct PrintAnswers : printing::IPrintDialogProvider {
    int asked = 0;
    bool accept = false;
    std::filesystem::path file;
    std::optional<printing::PageMargins> margins; // what the user sets, when anything
    std::optional<QPageSize> pageSize;            // likewise
    std::vector<printing::PrintSettings> shown;
    printing::PrintDialogAnswer ShowPrintDialog(const printing::PrintDialogRequest& request) override
    {
        ++asked;
        shown.push_back(request.settings);
        printing::PrintDialogAnswer answer;
        answer.accepted = accept;
        // The answer begins as a copy of the request, and a margin or page size replaces the
        // copied one only when the test has set it. An empty optional therefore stands for a user
        // who leaves that setting alone.
        answer.settings = request.settings;
        if (margins)
            answer.settings.margins = margins;
        if (pageSize)
            answer.settings.pageSize = pageSize;
        // Prints go to a file in every answer, so the tests need no printer.
        answer.settings.printToFile = true;
        answer.settings.fileName = file.wstring();
        return answer;
    }
};

} // namespace

// The first print is cancelled, as accept starts out false, and the second is accepted. Each must
// ask for the printer, and neither may end in a message box.
TEST_F(ShellTest, PrintingTheChartAsksForThePrinterAndEndsQuietlyWhenTheChartCannotPrint)
{
    ASSERT_TRUE(Start());
    PrintAnswers answers;
    answers.file = TempFile("chart.pdf");
    printing::ScopedPrintDialogProvider scoped(answers);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    EXPECT_EQ(answers.asked, 1);
    answers.accept = true;
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    EXPECT_EQ(answers.asked, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShellTest, TheNextPrintOfTheChartStartsFromTheMarginsOfTheLastOne)
{
    ASSERT_TRUE(Start());
    PrintAnswers answers;
    answers.file = TempFile("margins.pdf");
    answers.accept = true;
    // The four sides, in Qt's order left, top, right and bottom, are all different, so two sides
    // swapped on the way would show.
    answers.margins = printing::PageMargins{QMarginsF(100, 20, 60, 30), QPageLayout::Millimeter};
    printing::ScopedPrintDialogProvider scoped(answers);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    // From here on the user sets no margins and cancels. Margins seen in the later dialogs can
    // then come only from what the first print left behind.
    answers.margins.reset();
    answers.accept = false;
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    // A third print after a cancelled second one: cancelling must not lose the remembered margins.
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    ASSERT_EQ(answers.shown.size(), 3u);
    // Entry 0 is skipped, because it was recorded before the user had chosen any margins. The
    // optional is asserted before it is read, since reading an empty one is undefined.
    for (std::size_t next : {1u, 2u}) {
        ASSERT_TRUE(answers.shown[next].margins) << next;
        EXPECT_EQ(answers.shown[next].margins->margins, QMarginsF(100, 20, 60, 30)) << next;
        EXPECT_EQ(answers.shown[next].margins->unit, QPageLayout::Millimeter) << next;
    }
}

// The page size chosen in the print dialog is the size of the pages printed, and the next print starts from it.
TEST_F(ShellTest, TheChartPrintsOnThePageSizeChosenAndTheNextPrintStartsFromIt)
{
    ASSERT_TRUE(Start());
    PrintAnswers answers;
    answers.file = TempFile("a5.pdf");
    answers.accept = true;
    answers.pageSize = QPageSize(QPageSize::A5);
    printing::ScopedPrintDialogProvider scoped(answers);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    // The printed file itself is read back, so the check covers the page that came out and not
    // merely the setting. No value means that no page size could be found in the file.
    const std::optional<QSizeF> media = printing::test::FirstMediaBox(QString::fromStdWString(answers.file.wstring()));
    ASSERT_TRUE(media) << "the chart printed into the file";
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    // Both sizes are in points, 1/72 inch. A5 is 148 by 210 mm, about 420 by 595 points, so a
    // tolerance of one point allows for rounding yet is far too small to let an A4 page of about
    // 595 by 842 through.
    EXPECT_NEAR(media->width(), a5.width(), 1.0);
    EXPECT_NEAR(media->height(), a5.height(), 1.0);
    // The second print is cancelled and sets no size, so an A5 in its dialog must come from the
    // first.
    answers.pageSize.reset();
    answers.accept = false;
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFilePrint));
    ASSERT_EQ(answers.shown.size(), 2u);
    ASSERT_TRUE(answers.shown[1].pageSize);
    EXPECT_EQ(answers.shown[1].pageSize->id(), QPageSize::A5);
}

} // namespace rux::shell::testing

#include <QComboBox>

using rux::common::Translator;

namespace rux::shell::testing {

TEST_F(ShellTest, TheZoomAndCalendarBoxesFollowTheChart)
{
    // Registered before the shell starts and kept to the end of the test, for the .xml document
    // opened below.
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    QComboBox* zoom = Frame().ZoomBox();
    ASSERT_EQ(zoom->count(), 11);
    zoom->setCurrentIndex(5);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to stand for the click.
    emit zoom->activated(5);
    LONG index = -1;
    Chart()->GetTimelineViewIndex(&index);
    EXPECT_EQ(index, 5);
    // The opposite direction: here the chart's zoom is changed by a command, and the box must move
    // to the chart's new index without being touched.
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kViewZoomOut));
    Chart()->GetTimelineViewIndex(&index);
    EXPECT_EQ(zoom->currentIndex(), index);

    // The calendar box lists the document's calendars and shows the default one.
    QComboBox* calendars = Frame().CalendarBox();
    ASSERT_GT(calendars->count(), 0);
    CComPtr<ICalendar> calendar;
    CComBSTR name;
    Chart()->get_DefaultCalendar(&calendar);
    calendar->get_Name(&name);
    EXPECT_EQ(calendars->currentText().toStdWString(), std::wstring(name));

    // The menus loaded again (as on a change of language) load the standard bar
    // again, whose old controls go with their actions: the box placed then is the one
    // that follows.
    Frame().SetMainMenuMode(true);
    // Objects given to deleteLater go only when their deferred delete events are handled, and no
    // event loop runs here. Forcing those events now makes sure the old controls are gone, so the
    // box fetched next cannot be one of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    calendars = Frame().CalendarBox();
    ASSERT_NE(calendars, nullptr);

    // A document with calendars of its own: the box shows them once it is open.
    const std::filesystem::path plan = TempFile("night.xml");
    // One calendar of its own, marked as the default. The box must then list exactly one entry:
    // the calendars of the document before it are replaced, not added to.
    std::ofstream(plan) << "<project><calendars><Calendar CalendarName=\"Night\" CalendarDefault=\"1\">"
                           "<WeekTemplate><DayTemplate DayInfo=\"000000000000000000000011\"/></WeekTemplate>"
                           "</Calendar></calendars><tasks/><resources/><allocations/></project>";
    ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
    ASSERT_EQ(calendars->count(), 1);
    EXPECT_EQ(calendars->currentText().toStdString(), "Night");
}

} // namespace rux::shell::testing

namespace rux::shell::testing {

// The bar's commands are off until a sheet is active and allows formatting. After that, what is
// chosen in the boxes is written to that sheet, and is read back here from the sheet and not from
// the bar.
TEST_F(ShellTest, TheFormattingBarFormatsTheActiveSheetsSelection)
{
    ASSERT_TRUE(Start());
    frame::MainFrame& window = Frame().Window();
    EXPECT_FALSE(window.QueryCommand(kFontName).enabled);
    CComPtr<IGrids> grids;
    ASSERT_EQ(Chart()->get_Grids(&grids), S_OK);
    CComPtr<IGrid> sheet;
    ASSERT_EQ(grids->Add(CComBSTR(L"Costs"), &sheet), S_OK);
    sheet->put_Active(VARIANT_TRUE);
    sheet->put_EnableFormatingBar(VARIANT_TRUE);
    CComPtr<IGrid> active;
    ASSERT_EQ(grids->get_ActiveGrid(&active), S_OK);
    EXPECT_TRUE(window.QueryCommand(kFontName).enabled);

    // Setting the box's text does not format anything yet; ApplyFontSelection takes what the font
    // boxes show and applies it.
    Frame().SizeBox()->setCurrentText(QStringLiteral("14"));
    Frame().ApplyFontSelection();
    // The automatic fill colour is white, the automatic text colour black.
    Frame().ApplyColor(-1, kFillColor);
    // An OLE_COLOR holds red in its lowest byte, so 0x0000FF is red and not blue.
    Frame().ApplyColor(0x0000FF, kTextColor);
    // Both start at 0, which is neither expected value, so a getter that wrote nothing would fail.
    OLE_COLOR back = 0, fore = 0;
    sheet->get_BackColor(&back);
    sheet->get_ForeColor(&fore);
    EXPECT_EQ(back, 0x00FFFFFFu);
    EXPECT_EQ(fore, 0x0000FFu);
    FLOAT size = 0;
    sheet->get_FontSize(&size);
    EXPECT_EQ(size, 14.0f);
}

// Adds three tasks, takes two back in one go from the undo list, and redoes both from the redo
// list. The number of tasks, the undo count and the rows of both lists must agree after each move.
TEST_F(ShellTest, TheUndoAndRedoListsTakeBackAndRedoTheChosenNumberOfSteps)
{
    ASSERT_TRUE(Start());
    frame::KitToolBar* bar = Frame().Window().ToolBar(kStandardBar);
    ASSERT_NE(bar, nullptr);
    frame::UndoRedoButton* undo = nullptr;
    frame::UndoRedoButton* redo = nullptr;
    // Both buttons are of one class and differ in their step kind, so the conditional picks which
    // of the two variables receives the pointer.
    for (auto* button : bar->findChildren<frame::UndoRedoButton*>())
        (button->StepKind() == frame::UndoRedoButton::Kind::Undo ? undo : redo) = button;
    ASSERT_TRUE(undo && redo);
    // Fills the drop-down as opening it would, then reads its rows. The list is therefore current
    // at each call, and a drop-down without a list gives no rows.
    const auto rows = [](frame::UndoRedoButton* button) {
        button->FillList();
        std::vector<std::wstring> texts;
        auto* list = button->DropDown()->findChild<QListWidget*>();
        for (int row = 0; list && row < list->count(); ++row)
            texts.push_back(list->item(row)->text().toStdWString());
        return texts;
    };

    // Drops whatever steps the start has left, so that the counts below are those of the three
    // tasks alone.
    Chart()->ClearUndoRedo();
    EXPECT_TRUE(rows(undo).empty());
    EXPECT_TRUE(rows(redo).empty());

    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    // Tasks are counted from here, not from zero, so the checks hold for whatever document the
    // start opens.
    const LONG before = TaskCount();
    for (const wchar_t* name : {L"First", L"Second", L"Third"}) {
        CComPtr<ITask> task;
        tree->AddTask(0, -1, CComBSTR(name), &task);
    }
    LONG steps = 0;
    Chart()->get_CountUndoActions(&steps);
    ASSERT_EQ(steps, 3);
    // The rows are the translated captions, newest first.
    std::vector<std::wstring> expected;
    // Undo captions are numbered from 1, with 1 for the newest step, so counting upwards gives the
    // order of the rows.
    for (LONG index = 1; index <= steps; ++index) {
        CComBSTR caption;
        Chart()->GetUndoActionCaption(index, &caption);
        // A missing caption arrives as a null string, from which no view may be made, so an empty
        // view is passed instead.
        expected.push_back(Translator::Translate(caption ? std::wstring_view(caption) : std::wstring_view()));
    }
    EXPECT_EQ(rows(undo), expected);

    // Rows are numbered from 0, so selecting up to row 1 takes rows 0 and 1: two steps, as the
    // caption's 2 confirms. Of the three tasks one is left, with one undo step and two rows to
    // redo.
    undo->SelectUpTo(1);
    EXPECT_TRUE(undo->CountCaption().contains(QStringLiteral("2")));
    undo->ChooseSelected();
    EXPECT_EQ(TaskCount(), before + 1);
    Chart()->get_CountUndoActions(&steps);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(rows(redo).size(), 2u);

    redo->SelectUpTo(1);
    redo->ChooseSelected();
    // Redoing both steps brings back three tasks and moves the rows over: none left to redo, three
    // to undo.
    EXPECT_EQ(TaskCount(), before + 3);
    EXPECT_TRUE(rows(redo).empty());
    EXPECT_EQ(rows(undo).size(), 3u);
}

// Drags tabs with made-up mouse events and then lists the tabs again from the sheets. The tab bar
// could reorder its own tabs without the document knowing; the second listing would then show the
// old order.
TEST_F(ShellTest, DraggingASheetsTabMovesTheSheet)
{
    ASSERT_TRUE(Start());
    CComPtr<IGrids> grids;
    ASSERT_EQ(Chart()->get_Grids(&grids), S_OK);
    for (const wchar_t* name : {L"Costs", L"Risks"}) {
        CComPtr<IGrid> sheet;
        ASSERT_EQ(grids->Add(CComBSTR(name), &sheet), S_OK);
    }
    GanttChartView& view = Frame().View();
    view.RefreshLists();
    // Reads the captions through the tab control's window messages, one after another. The buffer
    // is zeroed and made anew for each tab, so no text carries over from the tab before.
    const auto tabs = [&] {
        std::vector<std::wstring> texts;
        for (int tab = 0; tab < SendMessageW(view.Tabs(), TCM_GETITEMCOUNT, 0, 0); ++tab) {
            wchar_t text[64] = {};
            TCITEMW item;
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(view.Tabs(), TCM_GETITEMW, WPARAM(tab), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(text);
        }
        return texts;
    };
    std::vector<std::wstring> before = tabs();
    // The chart's tab, the two built-in sheets and the two added here make five. The check comes
    // first because the lines below index from the end.
    ASSERT_GE(before.size(), 5u);
    ASSERT_EQ(before[before.size() - 2], L"Costs");
    ASSERT_EQ(before.back(), L"Risks");

    // Leads from the window handle to the Qt tab bar behind it, which the mouse events must be
    // sent to. Either step may fail, so the result is checked before use.
    auto window = win::FindWindowObject(view.Tabs());
    auto* bar = window ? qobject_cast<QTabBar*>(window->client.data()) : nullptr;
    ASSERT_NE(bar, nullptr);
    // Moves in ten equal steps, the tenth landing exactly on the target's centre, because a tab
    // bar starts a drag only after the mouse has moved some way with the button down. Both points
    // are taken before the press, while the tabs are still at rest.
    const auto drag = [&](int from, int to) {
        const QPoint start = bar->tabRect(from).center();
        const QPoint end = bar->tabRect(to).center();
        const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(point), QPointF(bar->mapToGlobal(point)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            send(QEvent::MouseMove, start + (end - start) * step / 10, Qt::LeftButton);
        // The buttons value is the state after the event, so a release of the left button reports
        // none held, while the press and the moves report it down.
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    };

    // The last sheet goes before the one in front of it; the tabs read back from the sheets agree.
    const int last = int(before.size()) - 1;
    // With five tabs last is 4, so this drags tab 4 onto tab 3 and the expected order ends in
    // Risks, Costs.
    drag(last, last - 1);
    std::vector<std::wstring> expected = before;
    std::swap(expected[last], expected[last - 1]);
    EXPECT_EQ(tabs(), expected);
    view.RefreshLists();
    EXPECT_EQ(tabs(), expected) << "the sheets moved with their tabs";

    // The chart's tab and the first two sheets stay where they are.
    drag(1, last);
    // Listed again from the sheets before comparing, so a refused drag must have changed neither
    // the tabs nor the sheets.
    view.RefreshLists();
    EXPECT_EQ(tabs(), expected);
}

} // namespace rux::shell::testing
