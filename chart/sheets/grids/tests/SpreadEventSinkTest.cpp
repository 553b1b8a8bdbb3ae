// The spreadsheet's events as they reach the sheets: keys the collection
// serves itself, the context menu, editing rights, and events whose arguments
// do not fit.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/messages/VirtualKeys.h"

#include <functional>

namespace rux::sheets {

namespace {

// Gives the tests one editable user sheet on page 3, shown and selected, with a recorder as its
// client. The recorder writes what the sheet's clients hear into log, while owner->events holds
// what reaches the control; many tests compare the two.
class SpreadEventSinkTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        sheet = AddSheet(L"Sheet");
        sheet->put_EnableEdit(VARIANT_TRUE);
        Spread().Put(382, CComVariant(short(3)));
        owner->view = gcAddedView;
        grids->SetSheet(3);
        // The recorder is attached and the owner's events are cleared only after the page is set
        // up, so a test starts without lines from the set-up.
        client = std::make_unique<GridEventRecorder>(sheet, log);
        owner->events.clear();
    }

    HRESULT Press(SHORT key, SHORT shift)
    {
        // The key travels by reference because the handler may set it to 0 to take it. Press drops
        // the changed value, so a test that wants to see it fires the event itself.
        SHORT code = key;
        return spread->Fire(SpreadEvent::KeyDown, {ByRef(VT_I2, &code), CComVariant(shift)});
    }

    // Members are destroyed in reverse order, so the recorder goes before the log it writes to and
    // the sheet it listens on.
    CComPtr<IGrid> sheet;
    std::vector<std::string> log;
    std::unique_ptr<GridEventRecorder> client;
};

TEST_F(SpreadEventSinkTest, ClipboardKeysGoToTheControlOrTheCellEditorAndNoFurther)
{
    struct Case {
        SHORT key, shift;
        const char* event;
    };
    // Shift is 1 for Shift and 2 for Ctrl, so the pairs are Ctrl+C, Ctrl+Insert, Ctrl+X,
    // Shift+Delete, Ctrl+V and Shift+Insert.
    const Case cases[] = {{67, 2, "ClipboardCopy"}, {45, 2, "ClipboardCopy"},  {88, 2, "ClipboardCut"},
                          {46, 1, "ClipboardCut"},  {86, 2, "ClipboardPaste"}, {45, 1, "ClipboardPaste"}};
    for (const Case& row : cases) {
        owner->events.clear();
        SHORT code = row.key;
        spread->Fire(SpreadEvent::KeyDown, {ByRef(VT_I2, &code), CComVariant(row.shift)});
        EXPECT_EQ(owner->events, std::vector<std::string>{row.event}) << row.key << "/" << row.shift;
        EXPECT_EQ(code, 0) << "the application's command takes the key, so the control does no clipboard work";
    }
    // The sheet's client hears nothing of the keys that became clipboard commands.
    EXPECT_TRUE(log.empty());
    // While a cell is being edited the cell editor copies its own text.
    Spread().SetWorkingSheet(3);
    // Property 47 is the edit mode of the cell. With it on, the same Ctrl+C must arrive as a
    // window message for the focus and not as a ClipboardCopy event.
    ASSERT_EQ(Spread().Put(47, CComVariant(true)), S_OK);
    ASSERT_TRUE(Spread().GetBool(47));
    owner->events.clear();
    Press(67, 2);
    EXPECT_EQ(owner->events, std::vector<std::string>{"WM_COPY"});
    Spread().Put(47, CComVariant(false));
    // Opening and closing the editor may have left lines in the log, and the next check compares
    // the whole log.
    log.clear();
    // Other shift states are ordinary keys.
    Press(67, 3);
    EXPECT_EQ(log, std::vector<std::string>{"KeyDown 67 3"});
}

// On an editable user sheet a key that may edit it marks the document changed;
// one that only moves the active cell or the selection does not.
TEST_F(SpreadEventSinkTest, OnlyKeysThatMayEditMarkTheDocumentChanged)
{
    struct Case {
        SHORT key, shift;
        bool marks;
    };
    // Keys sent with Ctrl or Shift are judged by the key as well: Shift+Left only selects, while
    // Shift+7 types. 'B' with 3, Ctrl and Shift together, is no clipboard command and counts as a
    // key that may edit.
    const Case cases[] = {
        {VK_RIGHT, 0, false},   {VK_DOWN, 0, false},  {VK_LEFT, 1, false},  {VK_UP, 1, false},    {VK_END, 2, false},
        {VK_HOME, 2, false},    {VK_NEXT, 0, false},  {VK_PRIOR, 0, false}, {VK_TAB, 0, false},   {VK_ESCAPE, 0, false},
        {VK_CONTROL, 2, false}, {VK_SHIFT, 1, false}, {VK_MENU, 4, false},  {'A', 0, true},       {'7', 1, true},
        {VK_F2, 0, false},      {VK_DELETE, 0, true}, {VK_BACK, 0, true},   {VK_RETURN, 0, true}, {'B', 3, true},
    };
    for (const Case& row : cases) {
        owner->events.clear();
        Press(row.key, row.shift);
        EXPECT_EQ(owner->Events("DocumentChanged").size(), row.marks ? 1u : 0u) << row.key << "/" << row.shift;
        // The editor is closed after each key, so the next case does not meet a cell left open by
        // the one before.
        Spread().SetWorkingSheet(3);
        Spread().Put(47, CComVariant(false)); // F2 opened the cell
    }
    // F2 opens the cell; a text typed into it marks the document, leaving it untouched does not.
    owner->events.clear();
    Press(VK_F2, 0);
    Spread().SetWorkingSheet(3);
    ASSERT_TRUE(Spread().GetBool(47));
    Spread().Put(47, CComVariant(false));
    EXPECT_TRUE(owner->Events("DocumentChanged").empty());
    // The event is fired directly for column 2, row 3: it stands for a change of the editor's
    // text, and it is this that marks the document, not the F2 before it.
    spread->Fire(SpreadEvent::EditChange, {CComVariant(2), CComVariant(3)});
    EXPECT_EQ(owner->Events("DocumentChanged").size(), 1u);
    // A sheet that cannot be edited marks nothing.
    sheet->put_EnableEdit(VARIANT_FALSE);
    owner->events.clear();
    Press('A', 0);
    spread->Fire(SpreadEvent::EditChange, {CComVariant(2), CComVariant(3)});
    EXPECT_TRUE(owner->Events("DocumentChanged").empty());
}

TEST_F(SpreadEventSinkTest, TabInTheLastColumnGoesToTheNextRow)
{
    Spread().SetWorkingSheet(3);
    // With five columns the active cell (5, 5) is in the last one. Property 2 reads the active
    // column and 3 the active row: the first Tab gives column 1, row 6, and the second moves on to
    // column 2.
    Spread().Put(67, I4(5));
    Spread().Call(480, {I4(5), I4(5)});
    Press(9, 0);
    EXPECT_EQ(Spread().GetLong(2), 1);
    EXPECT_EQ(Spread().GetLong(3), 6);
    Press(9, 0);
    EXPECT_EQ(Spread().GetLong(2), 2);
}

// A move of the shown sheet's active cell to another row, by a client of the
// sheet or by Tab, tells the control once, as a user's move does, also when
// the client moves the cell while the user leaves it; a move within the row,
// or on a sheet not shown, tells it nothing.
TEST_F(SpreadEventSinkTest, AMoveToAnotherRowOfTheShownSheetTellsTheControlOnce)
{
    Spread().SetWorkingSheet(3);
    Spread().Put(67, I4(5));
    ASSERT_EQ(sheet->SetActiveCell(2, 2), S_OK);
    // The client answers a leave by moving the cell to the target itself, so one move runs inside
    // another; the control must still be told just once.
    client->onLeaveCell = [&](LONG col, LONG row) { sheet->SetActiveCell(col, row); };
    // The cases build on each other and must keep their order. The cell starts at (2, 2), goes to
    // (5, 4), then (3, 4), stays there, and Tab takes it to (4, 4). It is then put on (5, 4),
    // where Tab wraps to (1, 5), the cell that the LeaveCell case leaves for (2, 7).
    const struct {
        const char* what;
        std::function<void()> move;
        std::size_t told;
    } cases[] = {
        {"the client moves to another row", [&] { sheet->SetActiveCell(5, 4); }, 1},
        {"the client moves within the row", [&] { sheet->SetActiveCell(3, 4); }, 0},
        {"the client moves to the cell it is on", [&] { sheet->SetActiveCell(3, 4); }, 0},
        {"Tab in the row", [&] { Press(VK_TAB, 0); }, 0},
        {"Tab in the last column",
         [&] {
             sheet->SetActiveCell(5, 4);
             // Only the Tab is to be counted, so what the placing move may have recorded is
             // dropped.
             owner->events.clear();
             Press(VK_TAB, 0);
         },
         1},
        {"the user leaves the cell, the client moving it there",
         [&] {
             VARIANT_BOOL cancel = VARIANT_FALSE;
             spread->Fire(SpreadEvent::LeaveCell, {I4(1), I4(5), I4(2), I4(7), ByRef(VT_BOOL, &cancel)});
         },
         1},
        {"the chart shown, not the sheet",
         [&] {
             // The view is changed only for this one move and then restored, so the sheet is again
             // the shown one.
             owner->view = gcTasksView;
             sheet->SetActiveCell(2, 9);
             owner->view = gcAddedView;
         },
         0},
    };
    for (const auto& [what, move, told] : cases) {
        owner->events.clear();
        move();
        EXPECT_EQ(owner->Events("TaskSelected").size(), told) << what;
    }
    // The move on the hidden sheet was made all the same: the active row is 9, though the control
    // heard nothing.
    EXPECT_EQ(Spread().GetLong(3), 9);
}

TEST_F(SpreadEventSinkTest, ARightClickIsPlacedInPixelsAndMayBeTakenBySheetClients)
{
    // The client and the control get the same converted point. Once the client reports the click
    // as handled, the control's context menu event is no longer raised.
    spread->Fire(SpreadEvent::RightClick, {CComVariant(short(0)), I4(2), I4(3), I4(150), I4(300)});
    EXPECT_EQ(log, std::vector<std::string>{"RightClick 110 250"});
    EXPECT_EQ(owner->Events("TemplateGridContextMenu"), std::vector<std::string>{"TemplateGridContextMenu 110 250"});
    client->handleRightClick = true;
    owner->events.clear();
    spread->Fire(SpreadEvent::RightClick, {CComVariant(short(0)), I4(2), I4(3), I4(150), I4(300)});
    EXPECT_TRUE(owner->Events("TemplateGridContextMenu").empty());
}

TEST_F(SpreadEventSinkTest, ASheetWithoutEditRightsCannotBeEdited)
{
    // Cancel goes in as a reference to a variant holding false. The helper returns true only when
    // the handler has left a true boolean in it, that is, when editing was refused.
    auto beforeEdit = [&] {
        CComVariant cursor(0), cancel(false);
        spread->Fire(SpreadEvent::BeforeEditMode,
                     {I4(1), I4(1), I4(0), ByRef(VT_VARIANT, static_cast<VARIANT*>(&cursor)),
                      ByRef(VT_VARIANT, static_cast<VARIANT*>(&cancel))});
        return cancel.vt == VT_BOOL && cancel.boolVal != VARIANT_FALSE;
    };
    EXPECT_FALSE(beforeEdit());
    EXPECT_EQ(log, std::vector<std::string>{"BeforeEditMode 1 1"});
    sheet->put_EnableEdit(VARIANT_FALSE);
    EXPECT_TRUE(beforeEdit());
    // The log still has just the line of the first attempt: on a sheet without edit rights the
    // edit is cancelled without asking the client.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SpreadEventSinkTest, EventsWhoseArgumentsDoNotFitReachNoSheet)
{
    // These variables back the by-reference arguments, which hold only their addresses, so they
    // must live as long as the cases and the calls below.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    SHORT key = 65;
    LONG status = 0;
    struct Case {
        const char* what;
        DISPID event;
        std::vector<CComVariant> arguments;
    };
    // Each case breaks one thing: the number of arguments, the type of one, or whether it comes by
    // reference. The mode 70000 has the right type but does not fit in 16 bits.
    const std::vector<Case> cases = {
        {"a click without its row", SpreadEvent::Click, {I4(1)}},
        {"a click with a text", SpreadEvent::Click, {I4(1), CComVariant(L"row")}},
        {"leave cell with cancel by value", SpreadEvent::LeaveCell, {I4(1), I4(1), I4(2), I4(2), CComVariant(false)}},
        {"leave cell with a long for cancel",
         SpreadEvent::LeaveCell,
         {I4(1), I4(1), I4(2), I4(2), ByRef(VT_I4, &status)}},
        {"key down with the key by value", SpreadEvent::KeyDown, {CComVariant(short(65)), CComVariant(short(0))}},
        {"key down with a second key", SpreadEvent::KeyDown, {ByRef(VT_I2, &key), CComVariant(short(0)), I4(1)}},
        {"a custom function without status",
         SpreadEvent::CustomFunction,
         {CComVariant(L"DateDiff"), CComVariant(short(2)), I4(1), I4(1)}},
        {"a custom function with a number for its name",
         SpreadEvent::CustomFunction,
         {I4(5), CComVariant(short(2)), I4(1), I4(1), ByRef(VT_I4, &status)}},
        {"edit mode with a mode too large", SpreadEvent::EditMode, {I4(1), I4(1), I4(70000), CComVariant(false)}},
    };
    for (const Case& row : cases) {
        // The failure must reach the caller of Fire, and the log is not cleared between cases, so
        // a single event getting through would fail the remaining ones too.
        EXPECT_TRUE(FAILED(spread->Fire(row.event, row.arguments))) << row.what;
        EXPECT_TRUE(log.empty()) << row.what;
    }
    // The well-formed forms still arrive.
    spread->Fire(SpreadEvent::Click, {I4(1), I4(2)});
    spread->Fire(SpreadEvent::LeaveCell, {I4(1), I4(1), I4(2), I4(2), ByRef(VT_BOOL, &cancel)});
    // These two calls show that the recorder was listening, so the empty log above is due to the
    // arguments.
    EXPECT_EQ(log, (std::vector<std::string>{"Click 1 2", "LeaveCell 1 1 2 2"}));
}

} // namespace

} // namespace rux::sheets
