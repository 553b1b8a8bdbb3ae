// The project view's keys and the tasks it reports as selected.

#include "addins/taskscope/edit/SheetKeys.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "platform/win/messages/VirtualKeys.h"

namespace rux::taskscope::tests {

namespace {

// The shift argument is a bit mask in which 1 is Shift, 2 is Ctrl and 4 is Alt. So 5 is Shift with
// Alt, the bare 4 in a later case is Alt alone, and kCtrl | 1 is Ctrl with Shift.
constexpr short kShiftAlt = 5;
constexpr short kCtrl = 2;

class SheetKeysTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // Five root tasks take rows 1 to 5, which leaves row 6 as the blank row. Row n belongs to
        // tasks[n - 1], and the expected rows and ids below rest on that order.
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            tasks.push_back(AddTask(nullptr, name));
        Bind();
    }

    // Presses the key with the active cell at (column, row) and gives the commands it ran.
    std::vector<TaskCommand> Press(const wchar_t* column, LONG row, short key, short shift = 0)
    {
        // The callback records the member pointers without calling them, so a test compares which
        // commands were asked for and in what order. S_OK is expected for every key, also for one
        // that runs no command.
        std::vector<TaskCommand> ran;
        context->sheet->SetActiveCell(Col(column), row);
        EXPECT_EQ(OnSheetKeyDown(
                      *context, [&](TaskCommand command) { ran.push_back(command); }, key, shift),
                  S_OK);
        return ran;
    }

    // Reads the task itself and not the cell's text. The row must be one of a task, 1 to 5, as the
    // blank row would index past the vector.
    LONG Percent(LONG row)
    {
        LONG percent = 0;
        tasks[static_cast<std::size_t>(row - 1)]->get_PercentComplete(&percent);
        return percent;
    }

    LONG Priority(LONG row)
    {
        RuxPriority priority = prNone;
        tasks[static_cast<std::size_t>(row - 1)]->get_Priority(&priority);
        return priority;
    }

    // A task list to fill, as the control hands one over, and what it held before.
    CComPtr<IEnumTasks> TaskList(LONG& before)
    {
        // The list may already hold tasks, so callers check the growth over before and index from
        // there instead of from zero.
        CComPtr<IEnumTasks> list;
        EXPECT_EQ(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &list), S_OK);
        list->get_Count(&before);
        return list;
    }

    std::vector<CComPtr<ITask>> tasks;
};

using Commands = std::vector<TaskCommand>;

TEST_F(SheetKeysTest, CommandKeysGoToTheMainProgram)
{
    struct Case {
        LONG row;
        short key, shift;
        Commands commands;
    };
    const LONG blank = 6;
    // Indent, outdent and insert are sent from the blank row too, while moving and deleting need a
    // task's row. Alt with Right but without Shift sends nothing.
    const Case cases[] = {
        {2, VK_LEFT, kShiftAlt, {&IActionHandler::OnTaskOutdent}},
        {2, VK_UP, kShiftAlt, {&IActionHandler::OnTaskShiftUp}},
        {2, VK_RIGHT, kShiftAlt, {&IActionHandler::OnTaskIndent}},
        {2, VK_DOWN, kShiftAlt, {&IActionHandler::OnTaskShiftDown}},
        {2, VK_RIGHT, 4, {}},
        {blank, VK_LEFT, kShiftAlt, {&IActionHandler::OnTaskOutdent}},
        {blank, VK_RIGHT, kShiftAlt, {&IActionHandler::OnTaskIndent}},
        {blank, VK_UP, kShiftAlt, {}},
        {blank, VK_DOWN, kShiftAlt, {}},
        {2, VK_DELETE, 0, {&IActionHandler::OnTaskDelete}},
        {blank, VK_DELETE, 0, {}},
        {2, VK_INSERT, 0, {&IActionHandler::OnTaskNew}},
        {blank, VK_INSERT, 0, {&IActionHandler::OnTaskNew}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(L"User1", c.row, c.key, c.shift), c.commands) << "row " << c.row << ", key " << c.key;

    // Enter on an ink name opens the ink editor.
    context->sheet->put_Col(Col(L"Task Name"));
    // Col and Row choose the cell that put_CellType changes, which is separate from the active
    // cell, so both are set before it. Press then makes the same cell active.
    context->sheet->put_Row(3);
    context->sheet->put_CellType(CellTypeOwnerDrawn);
    EXPECT_EQ(Press(L"Task Name", 3, VK_RETURN), Commands{&IActionHandler::OnTaskEditTabletTask});
}

TEST_F(SheetKeysTest, KeypadPlusAndMinusStepProgressAndPriorityWrapping)
{
    struct Case {
        const wchar_t* column;
        bool pictures;
        LONG start;
        short key;
        LONG result;
    };
    // With pictures, percent stops at an end before it wraps: 90 goes up to 100, and the next plus
    // gives 0. As a number it moves by one and stays at the ends, so 99 gives 100 and 100 remains.
    // Priority moves by one and wraps between 9 and 0 in both displays.
    const Case cases[] = {
        {L"Percent Done", true, 90, VK_ADD, 100},
        {L"Percent Done", true, 100, VK_ADD, 0},
        {L"Percent Done", true, 0, VK_SUBTRACT, 100},
        {L"Percent Done", true, 30, VK_SUBTRACT, 10},
        {L"Percent Done", false, 99, VK_ADD, 100},
        {L"Percent Done", false, 100, VK_ADD, 100},
        {L"Percent Done", false, 0, VK_SUBTRACT, 0},
        {L"Percent Done", false, 1, VK_SUBTRACT, 0},
        {L"Priority", true, 9, VK_ADD, 0},
        {L"Priority", false, 0, VK_SUBTRACT, 9},
        {L"Priority", true, 4, VK_ADD, 5},
        {L"Priority", false, 4, VK_SUBTRACT, 3},
    };
    for (const Case& c : cases) {
        shared.options.showPercentDoneAsImage = c.pictures;
        shared.options.showPriorityAsImage = c.pictures;
        const bool percent = std::wstring(c.column) == L"Percent Done";
        if (percent)
            tasks[1]->put_PercentComplete(c.start);
        else
            tasks[1]->put_Priority(static_cast<RuxPriority>(c.start));
        Press(c.column, 2, c.key);
        EXPECT_EQ(percent ? Percent(2) : Priority(2), c.result) << c.column << " " << c.start << " " << c.key;
    }
    // The last case leaves priority 3 on this task. Without the reset, the check for 0 would fail
    // even though the key changed nothing.
    tasks[1]->put_Priority(prNone);
    Press(L"User1", 2, VK_ADD);
    EXPECT_EQ(Priority(2), 0) << "other columns are left alone";
}

TEST_F(SheetKeysTest, KeypadPlusWorksWhileEditingAndMinusDoesNot)
{
    // Without pictures a step is one percent, so the plus takes a new task from 0 to 1. If the
    // minus worked during the edit, it would bring the value back to 0.
    shared.options.showPercentDoneAsImage = false;
    context->sheet->SetActiveCell(Col(L"Percent Done"), 2);
    context->sheet->put_Col(Col(L"Percent Done"));
    context->sheet->put_Row(2);
    ASSERT_EQ(context->sheet->put_EditMode(VARIANT_TRUE), S_OK);
    VARIANT_BOOL editing = VARIANT_FALSE;
    // Reading the mode back proves that the edit is open; otherwise the checks below would test
    // the keys outside an edit. The keys go straight to OnSheetKeyDown because Press would set the
    // active cell again in mid-edit.
    context->sheet->get_EditMode(&editing);
    ASSERT_EQ(editing, VARIANT_TRUE);
    auto none = [](TaskCommand) {};
    ASSERT_EQ(OnSheetKeyDown(*context, none, VK_ADD, 0), S_OK);
    EXPECT_EQ(Percent(2), 1);
    ASSERT_EQ(OnSheetKeyDown(*context, none, VK_SUBTRACT, 0), S_OK);
    EXPECT_EQ(Percent(2), 1);
    ASSERT_EQ(OnSheetKeyDown(*context, none, '7', kCtrl), S_OK);
    EXPECT_EQ(Priority(2), 0) << "Ctrl+digit waits for the edit to end";
}

TEST_F(SheetKeysTest, CtrlAndADigitSetThePriorityFromAnyColumn)
{
    // Column 4 is the operation column before the presses, and the last check expects it unchanged
    // after them.
    context->sheet->put_Col(4);
    Press(L"Task Name", 3, '5', kCtrl);
    EXPECT_EQ(Priority(3), 5);
    Press(L"Duration", 3, '8', kCtrl | 1);
    EXPECT_EQ(Priority(3), 8);
    Press(L"Duration", 3, '0', kCtrl);
    EXPECT_EQ(Priority(3), 0);
    // The priority is 0 from the press before, so a digit wrongly taken as a command would show as
    // 4.
    Press(L"Duration", 3, '4', 0);
    EXPECT_EQ(Priority(3), 0) << "without Ctrl a digit is typing";
    LONG col = 0;
    context->sheet->get_Col(&col);
    EXPECT_EQ(col, 4) << "the operation cell is put back";
}

TEST_F(SheetKeysTest, TheSelectedBlockIsClampedToTheTaskRows)
{
    // The block runs from row 3 to 99 but tasks end at row 5, so three are added, in row order: at
    // 0 is row 3, tasks[2].
    context->sheet->put_SelBlockRow(3);
    context->sheet->put_SelBlockRow2(99);
    LONG before = 0;
    CComPtr<IEnumTasks> selected = TaskList(before);
    ASSERT_EQ(OnFillSelectedTasks(*context, selected), S_OK);
    LONG count = 0;
    selected->get_Count(&count);
    ASSERT_EQ(count, before + 3);
    for (LONG at = 0; at < 3; ++at) {
        CComPtr<ITask> task;
        selected->Item(before + at, &task);
        EXPECT_EQ(IdOf(task), IdOf(tasks[static_cast<std::size_t>(at + 2)]));
    }

    // The start value -7 shows whether the call wrote an id: on the blank row it returns S_FALSE
    // and leaves the variable as it was.
    LONG id = -7;
    context->sheet->SetActiveCell(1, 4);
    EXPECT_EQ(OnFillSelectedTaskID(*context, &id), S_OK);
    EXPECT_EQ(id, IdOf(tasks[3]));
    id = -7;
    context->sheet->SetActiveCell(1, 6);
    EXPECT_EQ(OnFillSelectedTaskID(*context, &id), S_FALSE);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(OnFillSelectedTaskID(*context, nullptr), E_POINTER);
}

TEST_F(SheetKeysTest, ASortableViewTakesNoKeyAndReportsNoTask)
{
    context->sortable = true;
    EXPECT_EQ(Press(L"User1", 2, VK_INSERT), Commands{});
    Press(L"Task Name", 2, '5', kCtrl);
    EXPECT_EQ(Priority(2), 0);
    // The block covers all five task rows, so a view that is not sortable would add five tasks
    // here.
    context->sheet->put_SelBlockRow(1);
    context->sheet->put_SelBlockRow2(5);
    LONG before = 0;
    CComPtr<IEnumTasks> selected = TaskList(before);
    OnFillSelectedTasks(*context, selected);
    LONG count = -1;
    selected->get_Count(&count);
    EXPECT_EQ(count, before);
    LONG id = -7;
    // Row 2 has a task, so S_FALSE comes from the sortable flag and not from a blank row.
    context->sheet->SetActiveCell(1, 2);
    EXPECT_EQ(OnFillSelectedTaskID(*context, &id), S_FALSE);
}

} // namespace

} // namespace rux::taskscope::tests
