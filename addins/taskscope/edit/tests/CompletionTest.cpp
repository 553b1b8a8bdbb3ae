// Completing resource names while a Resources cell is typed into.

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/ItemWords.h"
#include "addins/taskscope/edit/ResourceCompletion.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "platform/controls/CommonControls.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"

#include <algorithm>

namespace rux::taskscope::tests {

namespace {

using Names = std::vector<std::wstring>;

// The caret index the stand-in editor reports.
long g_caret = 0;

// Drives the edit handlers by hand to check how names are offered, picked and written in a
// Resources cell. A plain window answers EM_CHARFROMPOS from g_caret, so a test decides where the
// caret is without a real editor. The fixture creates that window and focuses it. Typed then puts
// text in row 1, moves the caret index and reports the change, while Key passes one key and
// returns whether it was consumed. The first change in an editor opens the list but leaves it
// hidden, and a later change with matches shows it, which is why tests type twice.
LRESULT StandInEditor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EM_CHARFROMPOS)
        return MAKELRESULT(WORD(g_caret), 0);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ItemWordsTest, WordsEndAtSeparatorsAndBlanks)
{
    // A start is the index of the word's first character. In "Crane;Dr" the separator is at 5, so
    // position 7 gives 5 without skip and 6 with it. Positions before or past the text, -1 and 99,
    // still give a usable index.
    struct Case {
        const wchar_t* text;
        long position;
        bool skip;
        long start;
    };
    const Case starts[] = {
        {L"Crane; Dr", 8, false, 7}, {L"Crane;Dr", 7, false, 5}, {L"Crane;Dr", 7, true, 6}, {L"Crane", 4, true, 0},
        {L"Crane", 99, false, 0},    {L"", 0, false, 0},         {L"Crane", -1, false, 0},  {L"a b", 2, false, 2},
    };
    for (const Case& c : starts)
        EXPECT_EQ(FindItemStart(c.text, c.position, c.skip), c.start) << c.text << " " << c.position;
    // The end is exclusive: in "Crane; Dr" the word at 0 ends at 5, the separator's index, and the
    // one at 7 ends at 9, the length of the text.
    const struct {
        const wchar_t* text;
        long position, end;
    } ends[] = {{L"Crane; Dr", 0, 5}, {L"Crane; Dr", 7, 9}, {L"Dr ill", 1, 2}, {L"Drill", 99, 5}, {L"", 0, 0}};
    for (const auto& c : ends)
        EXPECT_EQ(FindItemEnd(c.text, c.position), c.end) << c.text << " " << c.position;
}

class CompletionTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // A class name can be registered only once per process, so the static runs this for the
        // first test and keeps the result for the others.
        static const bool registered = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = DefWindowProcW;
            description.lpszClassName = L"RuxTaskscopeTest.EditorFrame";
            return RegisterClassW(&description) != 0;
        }();
        ASSERT_TRUE(registered);
        // The sheet's editor class is the spread's when the spread made an editor already.
        WNDCLASSW editor{};
        editor.lpfnWndProc = StandInEditor;
        editor.lpszClassName = kSheetEditorClass;
        RegisterClassW(&editor);
        editorFrame = CreateWindowExW(0, L"RuxTaskscopeTest.EditorFrame", L"", WS_POPUP | WS_VISIBLE, 50, 50, 500, 300,
                                      nullptr, nullptr, nullptr, nullptr);
        editor_ = CreateWindowExW(0, kSheetEditorClass, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 18, editorFrame,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(editor_, nullptr);
        // When the class was already registered, the window was created with that class's
        // procedure. Setting it here makes the editor answer with g_caret in either case.
        SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandInEditor));
        task = AddTask(nullptr, L"Lift");
        AddTask(nullptr, L"Pour");
        // Added out of order and in mixed case, so that the sorted list and the case-blind
        // matching show in the results.
        for (const wchar_t* name : {L"Mixer", L"Drill", L"Crane", L"drafting"})
            AddResource(name);
        Bind();
        edit.list.pause = [](int) {};
        // The list opens only while the sheet's editor has the focus.
        SetFocus(editor_);
    }
    void TearDown() override
    {
        CloseCompletionList(edit);
        DestroyWindow(editorFrame);
        EditFixture::TearDown();
    }

    // The user's text so far, with the caret at its end, and the change it makes.
    HRESULT Typed(const std::wstring& text, const wchar_t* column = L"Resources")
    {
        context->sheet->SetActiveCell(Col(column), 1);
        Put(column, 1, text);
        // Set before the change is reported, because the handler finds the word from the caret.
        g_caret = static_cast<long>(text.size());
        return OnEditChange(*context, edit, Col(column), 1);
    }
    VARIANT_BOOL Key(short key)
    {
        VARIANT_BOOL handled = VARIANT_FALSE;
        EXPECT_EQ(OnHandleKeyDown(*context, edit, key, &handled), S_OK);
        return handled;
    }

    HWND editorFrame = nullptr;
    HWND editor_ = nullptr;
    CComPtr<ITask> task;
};

TEST_F(CompletionTest, TheFirstChangeOpensTheListOfAllNamesAndLaterOnesOfferTheWordsMatches)
{
    ASSERT_EQ(Typed(L"C"), S_OK);
    EXPECT_FALSE(edit.listClosed);
    EXPECT_EQ(edit.editWindow, editor_);
    EXPECT_EQ(edit.list.AllItems(), (Names{L"Crane", L"drafting", L"Drill", L"Mixer"}));
    EXPECT_EQ(GetFocus(), editor_) << "typing goes on in the cell";

    ASSERT_EQ(Typed(L"Crane; Dr"), S_OK);
    EXPECT_TRUE(edit.list.Visible());
    // The caret is at 9 and the word starts at 7, so "Dr" alone is matched, without regard to
    // case.
    EXPECT_EQ(edit.list.ShownItems(), (Names{L"drafting", L"Drill"}));
    EXPECT_EQ(Key(VK_DOWN), VARIANT_TRUE);
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane; drafting");
    EXPECT_TRUE(edit.list.Visible()) << "putting the name in filters nothing";
    g_caret = 15;
    EXPECT_EQ(Key(VK_DOWN), VARIANT_TRUE);
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane; Drill");
    // The caret index stays at 15, past the 12 characters of "Crane; Drill", and the last word is
    // still the one replaced.
    EXPECT_EQ(Key(VK_DOWN), VARIANT_TRUE);
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane; drafting") << "down from the last name wraps";
    EXPECT_EQ(Key('A'), VARIANT_FALSE);

    // Without a blank the word starts at the separator and matches nothing.
    ASSERT_EQ(Typed(L"Crane;Dr"), S_OK);
    EXPECT_FALSE(edit.list.Visible());
    EXPECT_EQ(Key(VK_DOWN), VARIANT_FALSE);
}

TEST_F(CompletionTest, EscapeClosesTheListKeepingTheTextAndTheNextChangeOpensItAgain)
{
    Typed(L"D");
    Typed(L"Dr");
    ASSERT_TRUE(edit.list.Visible());
    EXPECT_EQ(Key(VK_ESCAPE), VARIANT_TRUE);
    EXPECT_TRUE(edit.listClosed);
    EXPECT_EQ(edit.list.Handle(), nullptr);
    EXPECT_EQ(Cell(L"Resources", 1), L"Dr");
    EXPECT_EQ(Key(VK_DOWN), VARIANT_FALSE) << "no list, no key";
    // Added while the list is closed: the names are read again at the next opening, which makes
    // five.
    AddResource(L"Dredger");
    Typed(L"Dre");
    EXPECT_FALSE(edit.listClosed);
    EXPECT_EQ(edit.list.AllItems().size(), 5u);
    // Escape that closes the list cancels no edit: the cell left by a click writes what it holds.
    Typed(L"Dre");
    ASSERT_TRUE(edit.list.Visible());
    EXPECT_EQ(Key(VK_ESCAPE), VARIANT_TRUE);
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Resources"), 1, 0, true), S_OK);
    // No resource had this name, so the text is assigned as typed, not completed to "Dredger".
    EXPECT_EQ(ResourceNames(task), Names{L"Dre"});
    VARIANT_BOOL* none = nullptr;
    EXPECT_EQ(OnHandleKeyDown(*context, edit, VK_DOWN, none), E_POINTER);
}

// Enter with the list shown closes it and still reaches the cell, so that one Enter ends the edit.
TEST_F(CompletionTest, EnterClosesTheListAndGoesOnToTheCell)
{
    Typed(L"D");
    Typed(L"Dr");
    ASSERT_TRUE(edit.list.Visible());
    EXPECT_EQ(Key(VK_RETURN), VARIANT_FALSE);
    EXPECT_TRUE(edit.listClosed);
    EXPECT_EQ(edit.list.Handle(), nullptr);
    // No name was picked with the arrow keys, so the typed word stays.
    EXPECT_EQ(Cell(L"Resources", 1), L"Dr");
}

TEST_F(CompletionTest, AnotherEditorStartsItsOwnList)
{
    Typed(L"D");
    Typed(L"Dr");
    ASSERT_TRUE(edit.list.Visible());
    // The cell was committed by Enter and another one opened: its editor is a new window.
    HWND next = CreateWindowExW(0, kSheetEditorClass, L"", WS_CHILD | WS_VISIBLE, 10, 40, 200, 18, editorFrame, nullptr,
                                nullptr, nullptr);
    SetWindowLongPtrW(next, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandInEditor));
    DestroyWindow(editor_);
    editor_ = next;
    SetFocus(next);
    Typed(L"C");
    // The visible list belonged to the old editor. The new one begins with a hidden list, as on
    // any first change.
    EXPECT_FALSE(edit.list.Visible());
    EXPECT_EQ(edit.editWindow, next);
    Typed(L"Cr");
    EXPECT_TRUE(edit.list.Visible());
    RECT list{}, editor{};
    GetWindowRect(edit.list.Handle(), &list);
    GetWindowRect(next, &editor);
    // The frame has no border and sits at 50, so the new editor's bottom is 50 + 40 + 18 = 108 on
    // the screen, where the old one's was 78.
    EXPECT_EQ(list.top, editor.bottom) << "the list drops under the new editor";
}

TEST_F(CompletionTest, OnlyTheSheetEditorOfAResourcesCellOpensTheList)
{
    Typed(L"D", L"Depend");
    Typed(L"Dr", L"Depend");
    EXPECT_TRUE(edit.listClosed);
    // The column is right this time, but the focus is not on the editor.
    SetFocus(editorFrame);
    Typed(L"D");
    EXPECT_TRUE(edit.listClosed);
}

TEST_F(CompletionTest, EnteringATaskCellOrLeavingTheCellClosesTheList)
{
    Typed(L"D");
    Typed(L"Dr");
    ASSERT_TRUE(edit.list.Visible());
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Task Name"), 2, 1, false), S_OK);
    EXPECT_TRUE(edit.listClosed);
    EXPECT_EQ(edit.list.Handle(), nullptr);

    Typed(L"D");
    Typed(L"Dr");
    ASSERT_TRUE(edit.list.Visible());
    // The column stays the same, so it is the change of row that closes the list.
    ASSERT_EQ(OnLeaveCell(*context, edit, Col(L"Resources"), 1, Col(L"Resources"), 2), S_OK);
    EXPECT_TRUE(edit.listClosed);
    EXPECT_EQ(edit.editWindow, nullptr);
}

// A click on a name in the list enters it in place of the word at the caret, as the keys do: the edit
// goes on in the cell, and the cell written takes the name, not the word typed.
TEST_F(CompletionTest, AClickOnANameEntersItAsTheKeysDo)
{
    LONG known = 0;
    resources->get_Count(&known);
    Typed(L"Crane; D");
    Typed(L"Crane; Dr");
    ASSERT_TRUE(edit.list.Visible());
    ASSERT_EQ(edit.list.ShownItems(), (Names{L"drafting", L"Drill"}));
    // The middle of the second row: with a height of 16 this is 24, inside 16 to 31.
    const int secondItem = edit.list.ItemHeight() + edit.list.ItemHeight() / 2;
    SendMessageW(edit.list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, secondItem));
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane; Drill");
    // Unlike the Down key, a click also puts the list away.
    EXPECT_FALSE(edit.list.Visible());
    EXPECT_EQ(GetFocus(), editor_) << "typing goes on in the cell";
    // The edit ends as if by Enter.
    edit.lastKey = VK_RETURN;
    ASSERT_EQ(OnEditMode(*context, edit, Col(L"Resources"), 1, 0, true), S_OK);
    Names assigned = ResourceNames(task);
    // Sorted because the order of assignments is not what is tested.
    std::sort(assigned.begin(), assigned.end());
    EXPECT_EQ(assigned, (Names{L"Crane", L"Drill"}));
    LONG count = 0;
    resources->get_Count(&count);
    EXPECT_EQ(count, known) << "no resource is made of the word typed";
}

// A click on another cell, outside the list, ends the edit and moves there as it does without a list.
TEST_F(CompletionTest, AClickOnAnotherCellEndsTheEditAndMovesThere)
{
    const LONG resourcesCol = Col(L"Resources");
    const LONG nameCol = Col(L"Task Name");
    for (const bool listShown : {true, false}) {
        SCOPED_TRACE(listShown ? "with the list" : "without the list");
        Typed(L"D");
        Typed(L"Drill");
        if (!listShown)
            Key(VK_ESCAPE);
        ASSERT_EQ(edit.list.Visible(), listShown);
        // The last key is a typed letter, so the edit ends by the click and not by a key.
        edit.lastKey = 'L';
        ASSERT_EQ(OnEditMode(*context, edit, resourcesCol, 1, 0, true), S_OK);
        VARIANT_BOOL cancel = VARIANT_FALSE;
        ASSERT_EQ(OnLeaveCell(*context, edit, resourcesCol, 1, nameCol, 2, &cancel), S_OK);
        EXPECT_EQ(cancel, VARIANT_FALSE);
        EXPECT_EQ(ResourceNames(task), Names{L"Drill"});
        EXPECT_TRUE(edit.listClosed);
        LONG row = 0, col = 0;
        context->sheet->get_ActiveRow(&row);
        context->sheet->get_ActiveCol(&col);
        // Typed left row 1 active and nothing else here moves the cell, so the move comes from
        // OnLeaveCell. LONG{2} gives both pairs the same type.
        EXPECT_EQ(std::make_pair(col, row), std::make_pair(nameCol, LONG{2}));
        // Empties the cell so that the second round cannot pass on the first round's assignment.
        Type(L"Resources", 1, L"");
    }
}

} // namespace

} // namespace rux::taskscope::tests
