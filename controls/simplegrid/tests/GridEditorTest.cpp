// The in-place editors and their events: opened by OpenEditor, F2, a click on
// the current cell and a double click; closed by Enter, Escape, CloseEditor
// and a click; the container's by-reference answers.

#include "controls/simplegrid/tests/GridTestSupport.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/tests/RefusalTip.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"

namespace rux::simplegrid::testing {
namespace {

using rux::win::testing::SendClick;
using rux::win::testing::SendKey;
using rux::win::testing::SendMouse;

// Each test starts with a connected container and a shown, editable grid of 3 columns and 4 rows
// whose current cell is (1,1).
class GridEditorTest : public GridTest {
public:
    void SetUp() override
    {
        Connect();
        window = Show(200, 200);
        ASSERT_NE(window, nullptr);
        Fill(3, 4);
        grid->put_Editable(VARIANT_TRUE);
        // The row and column set here make (1,1) the current cell, which the event texts expected
        // below name first.
        grid->put_SelectedRow(1);
        grid->put_SelectedCol(1);
    }

    // The point in the middle of a cell, in the grid's client coordinates.
    QPoint CellCentre(LONG row, LONG column)
    {
        // The widths are stated here and not read from the grid: with 40 each, column 1 runs from
        // 40 to 80 and its centre is 60 from the left side of column 0. A test that changes widths
        // could not use this helper.
        const GridCellRect cell = grid->Geometry().CellRect(row, column, Top(), {40, 40, 40});
        return QPoint((cell.rect.left + cell.rect.right) / 2, (cell.rect.top + cell.rect.bottom) / 2);
    }

    // Asks the open editor, as a dialog would, whether it takes the key.
    LRESULT OfferKeyToEditor(int key)
    {
        // The dialog manager passes the waiting message in lParam, and the editor reads the key
        // from it. Enter and Escape already close the editor during this query, without a
        // WM_KEYDOWN being delivered.
        MSG pending;
        pending.hwnd = grid->OpenedEditor()->Window();
        pending.message = WM_KEYDOWN;
        pending.wParam = WPARAM(key);
        return SendMessageW(pending.hwnd, WM_GETDLGCODE, WPARAM(key), reinterpret_cast<LPARAM>(&pending));
    }

    std::wstring EditWindowText()
    {
        // The zeroed buffer reads as an empty text when the call copies nothing; at most 63
        // characters fit before the null.
        wchar_t text[64] = {};
        GetWindowTextW(grid->EditBox().Window(), text, 64);
        return text;
    }

    HWND window = nullptr;
};

// Each way of opening must lead to the same two events in the same order: first the question which
// editor the cell gets, then the filling of that editor.
TEST_F(GridEditorTest, WaysOfOpeningAskTheContainerForTheCurrentCell)
{
    struct Case {
        const char* name;
        std::function<void(GridEditorTest&)> open;
        bool opens;
    };
    const Case cases[] = {
        {"OpenEditor", [](GridEditorTest& t) { EXPECT_EQ(t.grid->OpenEditor(), S_OK); }, true},
        {"F2", [](GridEditorTest& t) { SendKey(t.window, QEvent::KeyPress, Qt::Key_F2); }, true},
        {"click on the current cell", [](GridEditorTest& t) { SendClick(t.window, t.CellCentre(1, 1)); }, true},
        {"double click",
         [](GridEditorTest& t) {
             // The double click is sent without the press that comes before it in real input, so
             // the opening is due to this message alone.
             SendMouse(t.window, QEvent::MouseButtonDblClick, t.CellCentre(1, 1), Qt::LeftButton, Qt::LeftButton);
         },
         true},
        {"click on the header", [](GridEditorTest& t) { SendClick(t.window, QPoint(50, 5)); }, false},
        {"a typed letter", [](GridEditorTest& t) { SendKey(t.window, QEvent::KeyPress, Qt::Key_A, {}, "a"); }, false},
    };
    container.editorKind = etEdit;
    for (const Case& row : cases) {
        container.log.clear();
        // The focus goes back to the grid before each case, so finding it in the edit box
        // afterwards proves that opening moved it.
        SetFocus(window);
        row.open(*this);
        if (row.opens) {
            // An assertion and not an expectation, because the two log entries are read by index
            // next.
            ASSERT_EQ(container.log.size(), 2u) << row.name;
            EXPECT_EQ(container.log[0], "QueryCellEditor(1,1,0)") << row.name;
            EXPECT_EQ(container.log[1], "InitEditEditor(1,1)") << row.name;
            ASSERT_EQ(grid->OpenedEditor(), &grid->EditBox()) << row.name;
            EXPECT_TRUE(IsWindowVisible(grid->EditBox().Window())) << row.name;
            EXPECT_EQ(GetFocus(), grid->EditBox().Window()) << row.name;
            EXPECT_EQ(EditWindowText(), L"1,1") << row.name;
            // Closed within the loop, or the next click would first ask to close this editor
            // instead of opening one.
            EXPECT_EQ(grid->CloseEditor(VARIANT_FALSE), S_OK);
        } else {
            EXPECT_TRUE(container.log.empty()) << row.name;
            EXPECT_EQ(grid->OpenedEditor(), nullptr) << row.name;
        }
    }
    // Without the editable flag F2 and clicks only select.
    grid->put_Editable(VARIANT_FALSE);
    container.log.clear();
    SendKey(window, QEvent::KeyPress, Qt::Key_F2);
    SendClick(window, CellCentre(1, 1));
    EXPECT_TRUE(container.log.empty());
    // While cells are editable a double click opens the editor and raises no event of its own, as
    // the two log entries above show. Without the flag it is reported to the container instead.
    SendMouse(window, QEvent::MouseButtonDblClick, CellCentre(1, 1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(container.log, std::vector<std::string>{"OnLButtonDblClk()"});
}

// The rounds build on each other. Enter turns "1,1" into "1,1xy"; the Escape round then starts
// from that text, types two more letters, and must leave the cell at "1,1xy". The third number of
// the close event tells them apart: -1 for saving, 0 for dropping.
TEST_F(GridEditorTest, EnterWritesTheTypedTextAndEscapeKeepsTheCell)
{
    container.editorKind = etEdit;
    struct Case {
        int key;
        const wchar_t* cellAfter;
        const char* closeEvent;
    };
    for (const Case& row : {Case{VK_RETURN, L"1,1xy", "CloseEditEditor(1,1,-1,-1)"},
                            Case{VK_ESCAPE, L"1,1xy", "CloseEditEditor(1,1,0,-1)"}}) {
        container.log.clear();
        ASSERT_EQ(grid->OpenEditor(), S_OK);
        HWND edit = grid->EditBox().Window();
        // Puts the caret at the end in both rounds: position 5 lies past the three characters of
        // "1,1", where the edit box stops at the end, and is exactly the end of "1,1xy".
        SendMessageW(edit, EM_SETSEL, 5, 5);
        SendKey(edit, QEvent::KeyPress, Qt::Key_X, {}, "x");
        SendKey(edit, QEvent::KeyPress, Qt::Key_Y, {}, "y");
        // The dialog sees neither key: the editor wants them and closes.
        EXPECT_EQ(OfferKeyToEditor(row.key), DLGC_WANTALLKEYS);
        EXPECT_EQ(grid->OpenedEditor(), nullptr);
        EXPECT_FALSE(IsWindowVisible(edit));
        EXPECT_EQ(GetFocus(), window);
        EXPECT_EQ(container.log.back(), row.closeEvent);
        EXPECT_EQ(Text(1, 1), row.cellAfter);
    }
}

TEST_F(GridEditorTest, OnlyMinusOneSavesAndTheContainerMayChangeTheText)
{
    container.editorKind = etEdit;
    // The handler runs inside CloseEditor before the cell is written, so the text it sets replaces
    // what stands in the edit box. It does so on both closes below, but only the saving one
    // carries it into the cell.
    container.onClose = [](IDispatch* params) {
        CComPtr<ISimpleGridEditParam> edit;
        params->QueryInterface(ISimpleGridEditParam::iid, reinterpret_cast<void**>(&edit));
        edit->put_Text(CComBSTR(L"changed"));
    };
    grid->OpenEditor();
    // VARIANT_TRUE is -1. Any other value, even a nonzero one such as 1, closes without saving.
    EXPECT_EQ(grid->CloseEditor(1), S_OK);
    EXPECT_EQ(Text(1, 1), L"1,1") << "1 is not VARIANT_TRUE";
    grid->OpenEditor();
    EXPECT_EQ(grid->CloseEditor(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Text(1, 1), L"changed");
}

TEST_F(GridEditorTest, ARefusedCloseKeepsTheEditorAndTheSelection)
{
    container.editorKind = etEdit;
    // The container's answer decides: with VARIANT_FALSE the close returns S_FALSE, which still
    // passes a SUCCEEDED check, and neither the editor nor the cell changes.
    container.closeAnswer = VARIANT_FALSE;
    grid->OpenEditor();
    EXPECT_EQ(grid->CloseEditor(VARIANT_TRUE), S_FALSE);
    EXPECT_EQ(grid->OpenedEditor(), &grid->EditBox());
    EXPECT_EQ(Text(1, 1), L"1,1");
    // Selection and widths are held while the editor is open; rows and texts are not.
    EXPECT_EQ(grid->put_SelectedRow(2), S_FALSE);
    EXPECT_EQ(grid->put_SelectedCol(2), S_FALSE);
    EXPECT_EQ(grid->put_ColWidths(0, 80), S_FALSE);
    EXPECT_EQ(grid->put_CellText(0, 0, CComBSTR(L"t")), S_OK);
    EXPECT_EQ(grid->put_TopRow(0), S_OK);
    // A click elsewhere first asks to close; refused, it selects nothing.
    SendClick(window, CellCentre(3, 0));
    EXPECT_EQ(Selected(), 1);
    // Once the container agrees, one click does both steps: it closes the editor and then selects
    // row 3.
    container.closeAnswer = VARIANT_TRUE;
    SendClick(window, CellCentre(3, 0));
    EXPECT_EQ(grid->OpenedEditor(), nullptr);
    EXPECT_EQ(Selected(), 3);
}

TEST_F(GridEditorTest, ComboListsSortedEntriesAndReportsTheChosenId)
{
    container.editorKind = etCombo;
    // The ids are the container's own and independent of the list position. b is added first with
    // id 3 but sorts to index 1, and a with id 1 comes to index 0, so setting selection 3 must
    // give list index 1.
    container.fillCombo = [](ISimpleGridComboParam* combo) {
        combo->AddItem(3, CComBSTR(L"b"));
        combo->AddItem(1, CComBSTR(L"a"));
        combo->put_Selection(3);
    };
    ASSERT_EQ(grid->OpenEditor(), S_OK);
    HWND box = grid->ComboBox().Window();
    ASSERT_EQ(grid->OpenedEditor(), &grid->ComboBox());
    wchar_t first[8] = {};
    SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"a");
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1) << "Selection 3 chooses b";
    // The list's own keys move the choice and report its id.
    container.log.clear();
    // Up moves from index 1 to index 0, which is a, and the event reports a's id 1 in its last
    // place, not the index.
    SendKey(box, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(container.log, std::vector<std::string>{"ComboSelChange(1,1,1)"});
    // Goes back to b, so that saving with Enter has id 3 and the text b to hand over.
    SendKey(box, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(OfferKeyToEditor(VK_RETURN), DLGC_WANTALLKEYS);
    EXPECT_EQ(container.log.back(), "CloseComboEditor(1,1,-1,-1)");
    EXPECT_EQ(grid->ComboBox().params.selection, 3);
    ASSERT_TRUE(grid->ComboBox().params.text.has_value());
    EXPECT_EQ(*grid->ComboBox().params.text, L"b");
    EXPECT_EQ(Text(1, 1), L"b");
    // A text and no selection choose the first entry beginning with it.
    container.fillCombo = [](ISimpleGridComboParam* combo) {
        // Sorted, alpha is at index 0 and beta at index 1, so "be" finds index 1. The index also
        // shows that the list was emptied between openings: with a and b still in it, beta would
        // be at index 3.
        combo->AddItem(5, CComBSTR(L"beta"));
        combo->AddItem(6, CComBSTR(L"alpha"));
        combo->put_Text(CComBSTR(L"be"));
    };
    grid->OpenEditor();
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1);
    grid->CloseEditor(VARIANT_FALSE);
}

TEST_F(GridEditorTest, RemovingTheEditedRowInTheCloseEventWritesNothing)
{
    container.editorKind = etCombo;
    container.fillCombo = [](ISimpleGridComboParam* combo) { combo->AddItem(1, CComBSTR(L"gone")); };
    // Removing row 1 moves the rows below it up, so (1,1) then names a cell of the former row 2.
    // Writing the saved text by position would overwrite that cell.
    container.onClose = [this](IDispatch*) { grid->DeleteRow(1); };
    grid->OpenEditor();
    // CB_SETCURSEL chooses the entry without a selection notification, so there is a text to save
    // when the close event removes the row.
    SendMessageW(grid->ComboBox().Window(), CB_SETCURSEL, 0, 0);
    EXPECT_EQ(grid->CloseEditor(VARIANT_TRUE), S_OK);
    // Three of the four rows are left, and each of their nine cells is checked.
    for (LONG row = 0; row < 3; ++row)
        for (LONG column = 0; column < 3; ++column)
            EXPECT_NE(Text(row, column), L"gone") << row << "," << column;
}

// The container sets the number flag and the length limit on the first opening only. The second
// opening has no filling handler and must still obey both.
TEST_F(GridEditorTest, EditParametersLastFromOneOpeningToTheNext)
{
    container.editorKind = etEdit;
    container.fillEdit = [](ISimpleGridEditParam* edit) {
        edit->put_IsNumber(VARIANT_TRUE);
        edit->put_MaxLength(4);
    };
    grid->OpenEditor();
    grid->CloseEditor(VARIANT_FALSE);
    container.fillEdit = nullptr;
    // An empty cell leaves all four places to the typing below.
    grid->put_CellText(1, 1, CComBSTR(L""));
    grid->OpenEditor();
    HWND edit = grid->EditBox().Window();
    rux::win::test::RefusalTipShown();
    bool tip = false;
    for (const char* typed : {"1", "a", "2", "3", "4", "5"}) {
        SendKey(edit, QEvent::KeyPress, Qt::Key_A, {}, typed);
        // The call stands on the left of || so that it is made after every key, even once tip is
        // true.
        tip = rux::win::test::RefusalTipShown() || tip;
    }
    // The letter stays in the text and uses up one of the four places: 1, a, 2 and 3 fill the box,
    // and 4 and 5 find no room.
    EXPECT_EQ(EditWindowText(), L"1a23") << "kept as typed, at most four";
    EXPECT_TRUE(tip) << "a number box says that only a number goes there";
    grid->CloseEditor(VARIANT_TRUE);
    EXPECT_EQ(grid->EditBox().params.isNumber, VARIANT_TRUE);
    EXPECT_EQ(grid->EditBox().params.maxLength, 4);
}

// Four ways to end without a usable editor: no container to ask, no selected row, a container that
// fails while filling, and an answer that names no editor.
TEST_F(GridEditorTest, NoSinkOpensNothingAndAFailedInitShowsNothing)
{
    GridHarness alone;
    alone.Fill(1, 1);
    alone.grid->put_SelectedRow(0);
    EXPECT_EQ(alone.grid->OpenEditor(), S_OK);
    EXPECT_EQ(alone.grid->OpenedEditor(), nullptr);
    EXPECT_EQ(alone.grid->CloseEditor(VARIANT_TRUE), S_OK);
    // Without a selected row there is no current cell, and this is a failure, unlike the missing
    // container, which counts as success.
    alone.grid->put_SelectedRow(-1);
    EXPECT_EQ(alone.grid->OpenEditor(), E_FAIL);

    container.editorKind = etEdit;
    container.initResult = E_FAIL;
    grid->OpenEditor();
    EXPECT_FALSE(IsWindowVisible(grid->EditBox().Window()));
    // Closing still succeeds after the failed filling, which leaves the grid ready for the next
    // opening.
    EXPECT_EQ(grid->CloseEditor(VARIANT_FALSE), S_OK);
    container.editorKind = 7;
    container.initResult = S_OK;
    grid->OpenEditor();
    EXPECT_EQ(grid->OpenedEditor(), nullptr);
}

TEST_F(GridEditorTest, NoColumnsAfterColumnsComeBackStillHasACurrentCell)
{
    container.editorKind = etEdit;
    // With no columns the current column 1 has nothing to stand for. When two columns come back it
    // is 0, although 1 would be in range again, while the selected row stays 1, as the event
    // shows.
    grid->put_ColCount(0);
    grid->put_ColCount(2);
    // Starts at -1, so a getter that wrote nothing could not pass for column 0.
    LONG column = -1;
    grid->get_SelectedCol(&column);
    EXPECT_EQ(column, 0);
    SendKey(window, QEvent::KeyPress, Qt::Key_F2);
    EXPECT_EQ(container.log.front(), "QueryCellEditor(1,0,0)");
    grid->CloseEditor(VARIANT_TRUE);
}

TEST_F(GridEditorTest, OneSinkAtATime)
{
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point), S_OK);
    // The fixture's connection took the only place and got cookie 1. A second Advise is therefore
    // refused, and cookie 2 was never handed out, so Unadvise finds no connection for it.
    EXPECT_EQ(cookie, 1u);
    RecordingContainer other;
    auto* second = DispatchEventSink<_ISimpleGridControlEvents>::Create(other);
    DWORD secondCookie = 0;
    EXPECT_EQ(point->Advise(second, &secondCookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(point->Unadvise(2), CONNECT_E_NOCONNECTION);
    second->Disconnect();
    second->Release();
}

} // namespace
} // namespace rux::simplegrid::testing
