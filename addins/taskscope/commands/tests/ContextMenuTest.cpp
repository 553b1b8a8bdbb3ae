// The project view's context menu: rebuilt at each right click with one
// connection, the items' states, the column commands and input from list.

#include "addins/taskscope/commands/ColumnCommands.h"
#include "addins/taskscope/commands/tests/CommandFixture.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"

#include <cwchar>

namespace rux::taskscope::tests {

namespace {

using Texts = std::vector<std::wstring>;

// Adds the steps that the menu tests share: opening the menu, asking for an item's state, and
// reading a cell's combo list.
class ContextMenuTest : public CommandFixture {
protected:
    // Returns the newest menu. The reference is to the menu object and not to the slot in
    // app->menus, so it stays usable after another right click adds a menu, for as long as the
    // host double keeps the old one.
    MenuDouble& ShowMenu()
    {
        VARIANT_BOOL handled = VARIANT_FALSE;
        EXPECT_EQ(commands->RightClick(&handled), S_OK);
        EXPECT_EQ(handled, VARIANT_TRUE);
        return *app->menus.back();
    }
    // Enabled and checked as the add-in answers, from what the host passes in.
    std::pair<bool, bool> State(MenuDouble& menu, LONG id, VARIANT_BOOL enabled = VARIANT_TRUE,
                                VARIANT_BOOL checked = VARIANT_TRUE)
    {
        // The two values go in as the host's and come back as the add-in's answer. By default both
        // go in as true, so a result of (true, true) can't show that anything was written; tests
        // that expect it pass VARIANT_FALSE instead.
        EXPECT_EQ(menu.FireUpdateState(id, enabled, checked), S_OK);
        return {enabled == VARIANT_TRUE, checked == VARIANT_TRUE};
    }
    // Moves the sheet's Col and Row to the cell and leaves them there, so a property read from the
    // sheet right after a call belongs to that same cell.
    std::wstring ListOf(const wchar_t* column, LONG row)
    {
        context->sheet->put_Col(ColumnOf(context->sheet, column));
        context->sheet->put_Row(row);
        CComBSTR list;
        context->sheet->get_TypeComboBoxList(&list);
        return list.m_str ? std::wstring(list.m_str) : std::wstring();
    }
};

// Two right clicks must give two menus, with the first one disconnected; otherwise a single click
// could be handled twice. Only two captions are translated, so the others are expected to show
// their keys, such as miInsertTask.
TEST_F(ContextMenuTest, EachRightClickBuildsAFreshMenuWithOneConnection)
{
    AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    document->translations[L"miCopy"] = L"Copy";
    document->translations[L"miHideShow"] = L"Columns";
    MenuDouble& first = ShowMenu();
    MenuDouble& second = ShowMenu();
    ASSERT_EQ(app->menus.size(), 2u);
    EXPECT_EQ(first.Connections(), 0u);
    EXPECT_EQ(second.Connections(), 1u);
    EXPECT_EQ(second.shown, 1);

    Texts items;
    // Writes each item as one string: a separator as "-", a popup as ">" and its caption, and
    // anything else as its id and caption.
    for (const auto& item : second.items)
        items.push_back(item->state == MenuItemSeparator ? L"-"
                        : item->state == MenuItemPopup   ? L">" + item->caption
                                                         : std::to_wstring(item->id) + L" " + item->caption);
    EXPECT_EQ(items, (Texts{L"0 Copy", L"1 miInsertTask", L"2 miDeleteTask", L"3 miProperties", L"-", L">Columns",
                            L"16 miInputFromList", L"-", L"17 miEditNames"}));
    Texts columns;
    // Index 5 is the columns popup: four commands and a separator come before it.
    for (const auto& item : second.items[5]->subMenu->items)
        columns.push_back(std::to_wstring(item->id) + L" " + item->caption);
    EXPECT_EQ(columns, (Texts{L"4 miTaskName", L"5 miDuration", L"6 miNotes", L"7 miAttachments", L"8 miPriority",
                              L"9 miPercent", L"10 miStartDate", L"11 miDueDate", L"12 miResources", L"13 miCost",
                              L"14 miDepend", L"15 miLink"}));

    // Disconnecting lets the last menu go.
    EXPECT_EQ(commands->Menu().Release(), S_OK);
    EXPECT_EQ(second.Connections(), 0u);
}

// The expected calls begin with the two state queries made through State, followed by one command
// for each of the five clicks, although the delete item was reported as disabled.
TEST_F(ContextMenuTest, TaskCommandsAndTheirStatesComeFromTheActionHandler)
{
    AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    MenuDouble& menu = ShowMenu();
    app->actions->states[L"OnUpdateTaskDelete"] = {VARIANT_FALSE, csChecked};
    EXPECT_EQ(State(menu, kMenuCopy, VARIANT_FALSE, VARIANT_TRUE), std::make_pair(true, false));
    EXPECT_EQ(State(menu, kMenuDeleteTask), std::make_pair(false, true));
    for (LONG id : {0, 1, 2, 3, 17})
        EXPECT_EQ(menu.FireClick(id), S_OK);
    EXPECT_EQ(app->actions->calls, (Texts{L"OnUpdateEditCopy", L"OnUpdateTaskDelete", L"OnEditCopy", L"OnTaskNew",
                                          L"OnTaskDelete", L"OnTaskProperties", L"OnProjectGridEditNames"}));
    // Ids outside the menu leave the host's values alone.
    EXPECT_EQ(State(menu, 18, VARIANT_TRUE, VARIANT_FALSE), std::make_pair(true, false));
    EXPECT_EQ(State(menu, -1, VARIANT_FALSE, VARIANT_TRUE), std::make_pair(false, true));
    // Without an action handler the host's commands are off.
    app->actions.Release();
    // Both values go in as true, so (false, false) proves that the add-in wrote them itself. The
    // click after it must still succeed with nobody to pass it to.
    EXPECT_EQ(State(menu, kMenuProperties), std::make_pair(false, false));
    EXPECT_EQ(menu.FireClick(kMenuProperties), S_OK);
}

TEST_F(ContextMenuTest, ColumnItemsShowTheColumnsStateAndToggleIt)
{
    AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    MenuDouble& menu = ShowMenu();
    // Passing in false for both makes sure that the expected (true, true) comes from the column's
    // real state.
    for (LONG id = kMenuFirstColumn; id <= kMenuLastColumn; ++id)
        EXPECT_EQ(State(menu, id, VARIANT_FALSE, VARIANT_FALSE), std::make_pair(true, true)) << id;
    // The id of miDepend in the columns popup. The first click hides the column and the second one
    // shows it again.
    const LONG depend = 14;
    ASSERT_EQ(menu.FireClick(depend), S_OK);
    bool shown = true;
    ASSERT_EQ(IsColumnShown(context->sheet, L"Depend", &shown), S_OK);
    EXPECT_FALSE(shown);
    EXPECT_EQ(State(menu, depend), std::make_pair(true, false));
    ASSERT_EQ(menu.FireClick(depend), S_OK);
    EXPECT_EQ(State(menu, depend, VARIANT_FALSE, VARIANT_FALSE), std::make_pair(true, true));
}

// With one task, row 1 is the task, row 2 the blank row below it and row 3 lies beyond that. So
// the name is offered in row 2 but not in row 3, and the duration is not offered in row 2. The
// item comes back unchecked in each case though the host passes in checked.
TEST_F(ContextMenuTest, InputFromListIsOfferedOnEditCellsAndTheBlankRowsNameOnly)
{
    AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    MenuDouble& menu = ShowMenu();
    struct {
        const wchar_t* column;
        LONG row;
        bool offered;
    } const cases[] = {
        {L"Task Name", 1, true}, {L"User1", 1, true},     {L"Percent Done", 1, false}, {L"Cost", 1, false},
        {L"Task Name", 2, true}, {L"Duration", 2, false}, {L"Task Name", 3, false},
    };
    for (const auto& cell : cases) {
        SetActiveCell(cell.column, cell.row);
        EXPECT_EQ(State(menu, kMenuInputFromList), std::make_pair(cell.offered, false))
            << std::string(cell.column, cell.column + std::wcslen(cell.column)) << " " << cell.row;
    }
}

TEST_F(ContextMenuTest, InputFromListOffersTheColumnsValues)
{
    AddTask(nullptr, L"Pack");
    AddTask(nullptr, L"Load");
    AddTask(nullptr, L"Pack");
    AddTask(nullptr, L"Drive");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // The name field has no text of its own, so the values expected below must come from the
    // tasks' names.
    ASSERT_EQ(FieldTextOf(L"Task Name"), L"");
    SetFieldText(L"User1", L" red, green ,, blue ");

    SetActiveCell(L"Task Name", 2);
    ASSERT_EQ(commands->Menu().Click(kMenuInputFromList), S_OK);
    EXPECT_EQ(TypeOf(L"Task Name", 2), CellTypeComboBox);
    // From Pack, Load, Pack and Drive the second Pack is dropped as a duplicate, and Load because
    // it is the active row's own name.
    EXPECT_EQ(ListOf(L"Task Name", 2), L"Pack\tDrive");
    SetActiveCell(L"Priority", 1);
    ASSERT_EQ(commands->Menu().Click(kMenuInputFromList), S_OK);
    EXPECT_EQ(TypeOf(L"Priority", 1), CellTypeComboBox);
    // With no values to offer the cell still becomes a combo box, with an empty list.
    EXPECT_EQ(ListOf(L"Priority", 1), L"");
    SetActiveCell(L"User1", 3);
    ASSERT_EQ(commands->Menu().Click(kMenuInputFromList), S_OK);
    EXPECT_EQ(ListOf(L"User1", 3), L"red\tgreen\tblue");
    VARIANT_BOOL editable = VARIANT_FALSE;
    // ListOf has just moved the sheet to User1 in row 3, so this reads that cell.
    context->sheet->get_TypeComboBoxEditable(&editable);
    EXPECT_EQ(editable, VARIANT_TRUE);
}

// The pool's Crane is left out because the task already has it, while the field's text adds Crane
// and Barrow. "Drill" and "drill" both stay, as they differ in case, and the capital sorts first.
// The assigned name is expected to be kept in pendingResourcesText.
TEST_F(ContextMenuTest, ResourceListLeavesOutTheTasksOwnAndKeepsItsText)
{
    CComPtr<IResource> crane = AddResource(L"Crane");
    AddResource(L"drill");
    AddResource(L"Drill");
    AddResource(L"Alder");
    CComPtr<ITask> task = AddTask(nullptr, L"Lift");
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    task->get_Resources(&assigned);
    assigned->Add(crane, &assignment);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    SetFieldText(L"Resources", L"Crane, Barrow");

    SetActiveCell(L"Resources", 1);
    ASSERT_EQ(commands->Menu().Click(kMenuInputFromList), S_OK);
    // Ordinal order; of "Crane" only the field's second entry is left.
    EXPECT_EQ(ListOf(L"Resources", 1), L"Alder\tBarrow\tCrane\tDrill\tdrill");
    EXPECT_EQ(context->pendingResourcesText, L"Crane");
    EXPECT_EQ(TypeOf(L"Resources", 1), CellTypeComboBox);
}

TEST(SplitListTextTest, PiecesTrimmedAndEmptyOnesLeftOut)
{
    const std::pair<std::wstring, Texts> cases[] = {
        {L"", {}}, {L" , ,", {}}, {L"a", {L"a"}}, {L" a , b,,c ", {L"a", L"b", L"c"}}, {L"x y,z", {L"x y", L"z"}}};
    for (const auto& [text, expected] : cases) {
        // Starts with one entry to show that SplitListText appends to the list and does not
        // replace it. The check for an empty list has to come before front(), which is undefined
        // on an empty vector.
        Texts list{L"kept"};
        SplitListText(text, list);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), L"kept");
        EXPECT_EQ(Texts(list.begin() + 1, list.end()), expected);
    }
}

} // namespace

} // namespace rux::taskscope::tests
