// Task > Properties as the user reaches it: a double click on a task opens
// the sheet; rename, duration, a Start-to-Start predecessor and a load in
// one OK are one undo step, which one undo takes back whole.

#include "app/taskui/sheet/tests/TaskSheetFixture.h"

#include "platform/dialogs/PropertySheet.h"

#include <QLineEdit>

namespace rux::taskui::testing {

namespace {

class TaskPropertiesCommandTest : public TaskSheetTest {};

// Several edits go through one OK here, and the undo count at the end shows whether they were
// grouped. The runner has to be in place before the double click, since its callback acts on the
// sheet while the command is still inside its modal loop.
TEST_F(TaskPropertiesCommandTest, OneOkIsOneUndoStep)
{
    Add(L"Pack");
    Add(L"Load");
    const LONG movers = AddResource(L"Movers");
    Assign(L"Load", movers, 100);
    // The 3d typed below is expected back as 1.0, so on that scale a third is 1d and the edit
    // triples the duration.
    Task(L"Load")->put_Duration(1.0 / 3);
    // Drops the steps left by the setup, so that the count checked later covers the sheet's OK
    // alone.
    Chart()->ClearUndoRedo();
    Select({L"Load"});
    // IDs outlast the rename: the undone task is fetched by loadId, and packId is the key expected
    // in the links.
    const LONG packId = Id(L"Pack"), loadId = Id(L"Load");
    double before = 0;
    Task(L"Load")->get_Duration(&before);

    // An ASSERT inside the callback leaves just the callback, so this flag tells the test body
    // that the sheet really came up.
    bool shown = false;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window);
        ASSERT_NE(sheet, nullptr);
        shown = true;
        auto* general = dynamic_cast<TaskGeneralPage*>(sheet->Page(0));
        ASSERT_NE(general, nullptr);
        general->ItemAs<QLineEdit>(TaskSheetPage::kNameId)->setText("Load the van");
        general->ItemAs<QLineEdit>(TaskSheetPage::kDurationId)->setText("3d");
        ASSERT_TRUE(sheet->SetActivePage(1));
        auto* predecessors = dynamic_cast<TaskPredecessorsPage*>(sheet->Page(1));
        // Row 0 is filled cell by cell, column 1 with the task and column 2 with the link type;
        // Choose closes each editor, saving, before the next opens.
        OpenCell(*predecessors, 0, 1);
        Choose(*predecessors, L"Pack");
        OpenCell(*predecessors, 0, 2);
        Choose(*predecessors, L"Start-to-Start");
        ASSERT_TRUE(sheet->SetActivePage(2));
        auto* resources = dynamic_cast<TaskResourcesPage*>(sheet->Page(2));
        OpenCell(*resources, 0, 2);
        EXPECT_TRUE(Type(*resources, L"50"));
        sheet->PressOK();
    });
    LONG window = 0;
    Chart()->get_Hwnd(&window);
    ASSERT_EQ(Central().TaskDblClick(Task(L"Load")), S_OK);
    ASSERT_TRUE(shown);

    EXPECT_NE(TaskNamed(L"Load the van"), nullptr);
    double days = 0;
    TaskNamed(L"Load the van")->get_Duration(&days);
    EXPECT_NEAR(days, 1.0, 1e-9);
    DependencyMap links;
    ReadPredecessors(TaskNamed(L"Load the van"), links);
    EXPECT_EQ(links, (DependencyMap{{packId, dtStartToStart}}));
    EXPECT_EQ(Assignments(L"Load the van"), (std::map<LONG, LONG>{{movers, 50}}));
    EXPECT_EQ(UndoSteps(), 1);

    ASSERT_EQ(Chart()->Undo(1), S_OK);
    CComPtr<ITask> back;
    ASSERT_EQ(tree->GetTask(loadId, &back), S_OK);
    CComBSTR name;
    back->get_Name(&name);
    EXPECT_EQ(std::wstring(name), L"Load");
    back->get_Duration(&days);
    // Compared exactly, because undo must restore the stored value and not one recomputed from
    // text.
    EXPECT_EQ(days, before);
    ReadPredecessors(back, links);
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(Assignments(L"Load"), (std::map<LONG, LONG>{{movers, 100}}));
}

TEST_F(TaskPropertiesCommandTest, ACancelledSheetWritesNothing)
{
    Add(L"Pack");
    Chart()->ClearUndoRedo();
    Select({L"Pack"});
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window);
        ASSERT_NE(sheet, nullptr);
        dynamic_cast<TaskGeneralPage*>(sheet->Page(0))->ItemAs<QLineEdit>(TaskSheetPage::kNameId)->setText("Other");
        sheet->PressCancel();
    });
    ASSERT_EQ(Central().OnTaskProperties(), S_OK);
    EXPECT_NE(TaskNamed(L"Pack"), nullptr);
    // Zero steps shows that Cancel leaves not even an empty entry in the undo list.
    EXPECT_EQ(UndoSteps(), 0);
}

} // namespace

} // namespace rux::taskui::testing
