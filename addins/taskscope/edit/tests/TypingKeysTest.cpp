// Keys typed into the project view as a user types them: characters into the
// spreadsheet's window, Tab into its cell editor, offered first to the chart
// control as the main window offers every key, and the sheet's and the
// document's events handled by the add-in's own sheet half.

#include "addins/taskscope/TaskscopeSheet.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "addins/taskscope/sheet/tests/ControlEventAdvice.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"

#include <cwctype>
#include <string>

namespace rux::taskscope::tests {

namespace {

// The chart control's task and transaction events passed to the sheet half's document handler.
class DocumentEventRelay final : private _IGanttChartControlEventsHandler {
public:
    DocumentEventRelay(IGanttChartControl* control, _IDocumentEventsHandler& handler)
        : handler_(handler), advice_(control, *this)
    {
    }

    bool Connected() const { return advice_.Connected(); }

private:
    static LONG IdOf(ITask* task) { return ControlEventAdvice::IdOf(task); }
    HRESULT TaskAdded(ITask* task) override { return handler_.TaskNew(IdOf(task)); }
    HRESULT TaskDeleted(ITask* task) override { return handler_.TaskDelete(IdOf(task)); }
    HRESULT TaskChanged(ITask* task, RuxTaskProperty bits) override { return handler_.TaskUpdate(IdOf(task), bits); }
    HRESULT BeginningTransaction(BSTR caption) override { return handler_.BeginningTransaction(caption); }
    HRESULT EndingTransaction() override { return handler_.EndingTransaction(); }

    _IDocumentEventsHandler& handler_;
    ControlEventAdvice advice_;
};

constexpr unsigned kShift = 1;

class TypingKeysTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        AddTask(nullptr, L"First");
        AddTask(nullptr, L"Second");
        view = CreateTaskscopeSheet(shared);
        relay = std::make_unique<DocumentEventRelay>(control, view->DocumentEvents());
        ASSERT_TRUE(relay->Connected());
        ASSERT_EQ(view->DocumentEvents().FileOpen(nullptr), S_OK);
        ASSERT_NE(shared.sheet, nullptr);
        ASSERT_EQ(shared.sheet->put_Active(VARIANT_TRUE), S_OK);
        LONG handle = 0;
        ASSERT_EQ(control->get_SpreadHandle(&handle), S_OK);
        spreadWindow = HandleFromLong<HWND>(handle);
        ASSERT_NE(spreadWindow, nullptr);
    }
    void TearDown() override
    {
        relay.reset();
        view.reset();
        EditFixture::TearDown();
    }

    LONG SheetCol(const wchar_t* column) const
    {
        LONG col = -1;
        shared.sheet->GetColFromID(CComBSTR(column), &col);
        return col;
    }
    // The text typed on the active cell: its first character opens the cell's editor, the rest go there.
    // A capital first letter is typed with Shift, released once the editor has the keys.
    void TypeCharacters(const std::wstring& text)
    {
        const bool capital = std::iswupper(text.front()) != 0;
        SetFocus(spreadWindow);
        if (capital)
            rux::win::testing::PressKeyInFocus(VK_SHIFT, L"", kShift);
        SendMessageW(spreadWindow, WM_CHAR, text.front(), 0);
        rux::win::testing::ProcessEvents();
        ASSERT_NE(GetFocus(), spreadWindow) << "the cell's editor has the keys";
        if (capital)
            rux::win::testing::ReleaseKeyInFocus(VK_SHIFT);
        for (wchar_t character : text.substr(1)) {
            const wchar_t typed[] = {character, L'\0'};
            rux::win::testing::PressKeyInFocus(std::towupper(character), typed);
        }
        rux::win::testing::ProcessEvents();
    }
    // A key pressed in the cell editor, offered to the chart control first as the main window does.
    void PressInEditor(short virtualKey)
    {
        VARIANT_BOOL handled = VARIANT_FALSE;
        ASSERT_EQ(control->IsKeyDownHandled(virtualKey, &handled), S_OK);
        ASSERT_EQ(handled, VARIANT_FALSE);
        rux::win::testing::PressKeyInFocus(virtualKey);
        rux::win::testing::ProcessEvents();
    }
    std::pair<LONG, LONG> ActiveCell() const
    {
        LONG col = 0;
        LONG row = 0;
        shared.sheet->get_ActiveCol(&col);
        shared.sheet->get_ActiveRow(&row);
        return {col, row};
    }
    std::wstring SheetCell(const wchar_t* column, LONG row) const
    {
        shared.sheet->put_Col(SheetCol(column));
        shared.sheet->put_Row(row);
        CComBSTR text;
        shared.sheet->get_Text(&text);
        return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str);
    }

    std::unique_ptr<TaskscopeSheet> view;
    std::unique_ptr<DocumentEventRelay> relay;
    HWND spreadWindow = nullptr;
};

// Tab after a name typed in the blank row: the new task is made and the next
// cell of its row is the active one, as after a name typed on a task's row,
// also when the name began with a capital typed with Shift; Enter there goes
// down to the blank row again.
TEST_F(TypingKeysTest, TabAfterANameTypedInTheBlankRowGoesOnInTheNewTasksRow)
{
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    const LONG name = SheetCol(L"Task Name");
    struct Case {
        const char* what;
        LONG row;
        const wchar_t* text;
        LONG tasks;
    };
    for (const Case& c : {Case{"a task's row", 2, L"Renamed", 2}, Case{"the blank row", 3, L"Third", 3}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(shared.sheet->SetActiveCell(name, c.row), S_OK);
        TypeCharacters(c.text);
        VARIANT_BOOL editing = VARIANT_FALSE;
        shared.sheet->get_EditMode(&editing);
        ASSERT_EQ(editing, VARIANT_TRUE);
        PressInEditor(VK_TAB);
        EXPECT_EQ(Count(roots), c.tasks);
        EXPECT_EQ(SheetCell(L"Task Name", c.row), c.text);
        EXPECT_EQ(ActiveCell(), std::make_pair(name + 1, c.row));
    }
    // The cell Tab went to takes the next value for the new task.
    TypeCharacters(L"3");
    PressInEditor(VK_RETURN);
    EXPECT_EQ(SheetCell(L"Task Name", 3), L"Third");
    EXPECT_EQ(SheetCell(L"Duration", 3).rfind(L"3 ", 0), 0u) << SheetCell(L"Duration", 3);
    EXPECT_EQ(Count(roots), 3);
    EXPECT_EQ(ActiveCell().second, 4);
}

} // namespace

} // namespace rux::taskscope::tests
