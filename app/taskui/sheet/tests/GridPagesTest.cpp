// The Predecessors and Resources pages on small trees: which tasks are
// offered, edits on the new row and on existing rows, what OK writes, the
// summary and multi-task rules, and load entries.

#include "app/taskui/sheet/tests/TaskSheetFixture.h"

#include <algorithm>

namespace rux::taskui::testing {

namespace {

class PredecessorsPageTest : public TaskSheetTest {
protected:
    // S(S1, S2), the chain A -> B -> C, and D.
    void BuildTree()
    {
        Add(L"S");
        Add(L"S1", L"S");
        Add(L"S2", L"S");
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
            Add(name);
        Link(L"A", L"B");
        Link(L"B", L"C");
        // The steps that built the tree are dropped from the undo history, so each test starts
        // without them.
        Chart()->ClearUndoRedo();
    }
    // Returns the whole map, so a comparison with it also catches a link too many, not just a
    // missing one or a wrong type.
    std::map<LONG, RuxDependencyType> PredecessorsOf(const std::wstring& name)
    {
        DependencyMap map;
        EXPECT_EQ(ReadPredecessors(Task(name), map), S_OK);
        return map;
    }
    static TaskPredecessorsPage& Page(TaskPropertiesSheet& sheet)
    {
        // The page is brought to the front before it is handed out, so the grid is used as a user
        // would find it. EXPECT is used because the function returns a reference.
        EXPECT_TRUE(ShowPage(sheet, 1));
        return sheet.Predecessors();
    }
};

// Offering a follower would let the user close a circle of links. The expected lists are written
// out by hand and then checked a second time against the model.
TEST_F(PredecessorsPageTest, NeitherTheTaskNorItsFollowersNorItsFamilyAreOffered)
{
    BuildTree();
    // This link leads from the chain into a subtask, so followers have to be traced across links
    // and up to summaries. From A it goes B, C, S1 and then S, which leaves D and S2.
    Link(L"C", L"S1");
    struct Case {
        const wchar_t* task;
        std::vector<std::wstring> offered;
    } cases[] = {
        {L"A", {L"D", L"S2"}},                    // B, C and through C S1 and with it its summary S follow A
        {L"B", {L"A", L"D", L"S2"}},              // C, S1 and S follow
        {L"S1", {L"A", L"B", L"C", L"D", L"S2"}}, // S is its ancestor
        {L"S", {L"A", L"B", L"C", L"D"}},         // its subtasks follow it
        {L"D", {L"A", L"B", L"C", L"S", L"S1", L"S2"}},
    };
    for (const Case& c : cases) {
        CandidateMap candidates;
        ASSERT_EQ(ReadCandidates(Task(c.task), candidates), S_OK);
        std::vector<std::wstring> names;
        for (const auto& [id, name] : candidates)
            names.push_back(name);
        // The candidates are keyed by task id, so the names are sorted before they are compared
        // with the lists above.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.offered) << std::string(c.task, c.task + std::wcslen(c.task));
        // The one walk agrees with the model's own path question for every task.
        for (const wchar_t* other : {L"S", L"S1", L"S2", L"A", L"B", L"C", L"D"}) {
            VARIANT_BOOL path = VARIANT_FALSE;
            ASSERT_EQ(tree->TaskPathExists(Id(c.task), Id(other), &path), S_OK);
            // A task is offered exactly when no path leads to it from the edited task and it is
            // not that task itself.
            EXPECT_EQ(candidates.contains(Id(other)), path == VARIANT_FALSE && std::wstring(other) != c.task)
                << std::string(c.task, c.task + std::wcslen(c.task)) << " to "
                << std::string(other, other + std::wcslen(other));
        }
    }
}

// B starts with the one predecessor A. The test adds D on the new row, removes A through the empty
// entry and expects only D after OK.
TEST_F(PredecessorsPageTest, NewRowLinksFinishToStartAndTheEmptyItemUnlinks)
{
    BuildTree();
    Select({L"B"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskPredecessorsPage& page = Page(sheet);
                  ASSERT_EQ(Rows(page), 2) << "A and the new row";
                  EXPECT_EQ(CellText(page, 0, 1), L"A");
                  EXPECT_EQ(CellText(page, 0, 2), L"Finish-to-Start");
                  OpenCell(page, 1, 1);
                  // C is missing because it follows B, and B because it is the task itself. The
                  // empty entry comes first and serves to remove a link.
                  EXPECT_EQ(ListTexts(page), (std::vector<std::wstring>{L"", L"D", L"S", L"S1", L"S2"}))
                      << "A is offered only on its own row";
                  Choose(page, L"D");
                  // Choosing a task turns the new row into a real one, and another new row appears
                  // beneath it: A, D and the new row.
                  ASSERT_EQ(Rows(page), 3) << "a fresh new row";
                  EXPECT_EQ(CellText(page, 1, 0), std::to_wstring(Id(L"D")));
                  EXPECT_EQ(CellText(page, 1, 2), L"Finish-to-Start");
                  OpenCell(page, 0, 1);
                  // Removing A moves D up to row 0, so row numbers used before this no longer
                  // hold.
                  Choose(page, L"");
                  EXPECT_EQ(Rows(page), 2) << "A's row is gone";
              }),
              IDOK);
    // Rows are edited in the grid, and the links in the model are checked after OK.
    EXPECT_EQ(PredecessorsOf(L"B"), (std::map<LONG, RuxDependencyType>{{Id(L"D"), dtFinishToStart}}));
}

TEST_F(PredecessorsPageTest, ASummaryIsLinkedStartToStartOrFinishToStartOnly)
{
    BuildTree();
    Link(L"D", L"S");
    Select({L"S"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskPredecessorsPage& page = Page(sheet);
                  OpenCell(page, 0, 2);
                  // A summary offers two of the link types, both tied to its start.
                  EXPECT_EQ(ListTexts(page), (std::vector<std::wstring>{L"Finish-to-Start", L"Start-to-Start"}));
                  Choose(page, L"Start-to-Start");
                  // Row 1 is the new row. It has no task yet, so opening its type cell must give
                  // an empty list.
                  page.Grid()->put_SelectedRow(1);
                  page.Grid()->put_SelectedCol(2);
                  page.Grid()->OpenEditor();
                  EXPECT_TRUE(ListTexts(page).empty()) << "the new row's type waits for a task";
              }),
              IDOK);
    EXPECT_EQ(PredecessorsOf(L"S"), (std::map<LONG, RuxDependencyType>{{Id(L"D"), dtStartToStart}}));
}

// A cancelled editor after a saved one keeps the saved edit.
TEST_F(PredecessorsPageTest, ACancelledEditorKeepsAnEarlierSavedEdit)
{
    // D has no predecessor, so its row 0 is the new row. Once C is chosen there, the new row is
    // row 1, and that is the editor cancelled next.
    BuildTree();
    Select({L"D"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskPredecessorsPage& page = Page(sheet);
                  OpenCell(page, 0, 1);
                  Choose(page, L"C");
                  OpenCell(page, 1, 1);
                  // VARIANT_FALSE closes the editor without saving. The link to C was saved before
                  // and must still be written by OK.
                  page.Grid()->CloseEditor(VARIANT_FALSE);
              }),
              IDOK);
    EXPECT_EQ(PredecessorsOf(L"D"), (std::map<LONG, RuxDependencyType>{{Id(L"C"), dtFinishToStart}}));
}

// B has a predecessor and D has none, so writing the empty grid back would remove B's link, and
// copying B's would give D one.
TEST_F(PredecessorsPageTest, SeveralTasksShowAnEmptyReadOnlyGridAndWriteNothing)
{
    BuildTree();
    Select({L"B", L"D"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskPredecessorsPage& page = Page(sheet);
                  EXPECT_EQ(Rows(page), 0);
                  // Starts as true, so the check passes only when the getter really reports false.
                  VARIANT_BOOL editable = VARIANT_TRUE;
                  page.Grid()->get_Editable(&editable);
                  EXPECT_EQ(editable, VARIANT_FALSE);
              }),
              IDOK);
    EXPECT_EQ(PredecessorsOf(L"B"), (std::map<LONG, RuxDependencyType>{{Id(L"A"), dtFinishToStart}}));
    EXPECT_TRUE(PredecessorsOf(L"D").empty());
}

class ResourcesPageTest : public TaskSheetTest {
protected:
    static TaskResourcesPage& Page(TaskPropertiesSheet& sheet)
    {
        EXPECT_TRUE(ShowPage(sheet, 2));
        return sheet.Resources();
    }
};

// Alpha is on both tasks with 50 and 100, Beta only on X and Gamma only on Y. Only the shared
// Alpha gets a row, and the other two must still be there after OK.
TEST_F(ResourcesPageTest, SeveralTasksShowTheSharedAssignmentsAndWriteNothingUnedited)
{
    Add(L"X");
    Add(L"Y");
    const LONG a = AddResource(L"Alpha"), b = AddResource(L"Beta"), c = AddResource(L"Gamma");
    Assign(L"X", a, 50);
    Assign(L"Y", a, 100);
    Assign(L"X", b, 100);
    Assign(L"Y", c, 100);
    Select({L"X", L"Y"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskResourcesPage& page = Page(sheet);
                  ASSERT_EQ(Rows(page), 2) << "Alpha and the new row";
                  EXPECT_EQ(CellText(page, 0, 1), L"Alpha");
                  EXPECT_EQ(CellText(page, 0, 2), L"") << "the loads differ";
                  // A load that differs is held as kMixedLoad. The assignments below show that
                  // this mark is not written to the tasks.
                  EXPECT_EQ(page.Loaded(), (LoadMap{{a, kMixedLoad}}));
              }),
              IDOK);
    EXPECT_EQ(Assignments(L"X"), (std::map<LONG, LONG>{{a, 50}, {b, 100}}));
    EXPECT_EQ(Assignments(L"Y"), (std::map<LONG, LONG>{{a, 100}, {c, 100}}));
}

TEST_F(ResourcesPageTest, LoadsAreClampedAndOnlyWholeNumbersAccepted)
{
    Add(L"X");
    const LONG a = AddResource(L"Alpha");
    Assign(L"X", a, 50);
    Select({L"X"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskResourcesPage& page = Page(sheet);
                  struct Case {
                      // The typed loads include both ends of the range, 0 and 100. 70 comes last,
                      // so it is the one expected in the model after OK.
                      const wchar_t* typed;
                      const wchar_t* shown;
                  } cases[] = {{L"100", L"100"}, {L"0", L"0"}, {L"70", L"70"}};
                  for (const Case& c : cases) {
                      OpenCell(page, 0, 2);
                      EXPECT_TRUE(Type(page, c.typed));
                      EXPECT_EQ(CellText(page, 0, 2), c.shown);
                  }
                  // Cleared so that the next comparison sees only the message for the refused
                  // text.
                  dialogs.messages.clear();
                  OpenCell(page, 0, 2);
                  EXPECT_FALSE(Type(page, L"abc")) << "the editor stays open";
                  EXPECT_EQ(dialogs.messages,
                            std::vector<std::wstring>{L"\"Load, %\" takes a whole number: \"abc\" is not "
                                                      L"one. Please enter a whole number."});
                  // The refused text left the editor open, so it is closed without saving before
                  // OK. The load of 70 saved earlier stays.
                  page.Grid()->CloseEditor(VARIANT_FALSE);
              }),
              IDOK);
    EXPECT_EQ(Assignments(L"X"), (std::map<LONG, LONG>{{a, 70}}));
}

// A load typed key by key keeps its text as typed. A text that is no whole number from 0 to 100 keeps the
// editor open with a message naming the column and the text, and the assignment keeps its load.
TEST_F(ResourcesPageTest, ALoadTypedKeyByKeyIsReadWholeOrRefusedNamingTheColumn)
{
    // The resource is added once, before the loop, and its id is used again for every case,
    // although the tasks are deleted and added anew each time.
    const LONG a = AddResource(L"Alpha");
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown; // none when refused
        LONG stored;
    };
    const Case cases[] = {{L"2.5", nullptr, 50}, {L"abc", nullptr, 50}, {L"", nullptr, 50},
                          {L"-1", nullptr, 50},  {L"250", nullptr, 50}, {L"70", L"70", 70}};
    for (const Case& c : cases) {
        const std::string name = QString::fromWCharArray(c.typed).toStdString();
        tree->DeleteAllTasks();
        Add(L"X");
        // Each case starts from a load of 50, which none of the texts would store, so a refused
        // text is known by the 50 that remains.
        Assign(L"X", a, 50);
        Select({L"X"});
        dialogs.messages.clear();
        EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                      TaskResourcesPage& page = Page(sheet);
                      OpenCell(page, 0, 2);
                      // The result tells whether the grid took the text and closed the editor. A
                      // refused one has to be closed by hand below, or OK would meet an open
                      // editor.
                      EXPECT_EQ(TypeKeyByKey(page, c.typed), c.shown != nullptr) << name;
                      if (c.shown)
                          EXPECT_EQ(CellText(page, 0, 2), c.shown) << name;
                      else
                          page.Grid()->CloseEditor(VARIANT_FALSE);
                  }),
                  IDOK)
            << name;
        EXPECT_EQ(Assignments(L"X"), (std::map<LONG, LONG>{{a, c.stored}})) << name;
        if (c.shown) {
            EXPECT_TRUE(dialogs.messages.empty()) << name;
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u) << name;
        // There are two kinds of refusal with different messages. "-1" and "250" are whole numbers
        // outside 0 to 100, while "2.5", "abc" and the empty text are not whole numbers at all.
        const bool outOfRange = c.typed == std::wstring(L"-1") || c.typed == std::wstring(L"250");
        EXPECT_EQ(dialogs.messages[0], outOfRange ? L"\"Load, %\" cannot be \"" + std::wstring(c.typed) +
                                                        L"\". Enter a whole number from 0 to 100."
                                                  : L"\"Load, %\" takes a whole number: \"" + std::wstring(c.typed) +
                                                        L"\" is not one. Please enter a whole number.")
            << name;
    }
}

// Choosing a resource on the new row fills in its load of 100 without the user typing one.
TEST_F(ResourcesPageTest, ANewAssignmentGetsAFullLoad)
{
    Add(L"X");
    const LONG a = AddResource(L"Alpha");
    const LONG b = AddResource(L"Beta");
    Assign(L"X", a, 50);
    Select({L"X"});
    EXPECT_EQ(RunSheet([&](TaskPropertiesSheet& sheet) {
                  TaskResourcesPage& page = Page(sheet);
                  OpenCell(page, 1, 1);
                  // Alpha already has a row, so the new row offers only Beta and the empty entry.
                  EXPECT_EQ(ListTexts(page), (std::vector<std::wstring>{L"", L"Beta"}));
                  Choose(page, L"Beta");
                  EXPECT_EQ(CellText(page, 1, 2), L"100");
                  // Alpha, Beta and the next new row.
                  EXPECT_EQ(Rows(page), 3);
                  // A load editor cancelled afterwards keeps the new assignment.
                  OpenCell(page, 0, 2);
                  // Cancelling the editor on Alpha's row must neither change its 50 nor drop Beta,
                  // which was added just before.
                  page.Grid()->CloseEditor(VARIANT_FALSE);
              }),
              IDOK);
    EXPECT_EQ(Assignments(L"X"), (std::map<LONG, LONG>{{a, 50}, {b, 100}}));
}

TEST_F(ResourcesPageTest, ASummaryShowsNoAssignmentsAndNoNewRow)
{
    Add(L"S");
    Add(L"S1", L"S");
    // A resource exists, so the empty grid comes from the task being a summary and not from having
    // nothing to assign.
    AddResource(L"Alpha");
    Select({L"S"});
    // Zero rows means that even the new row is missing, so the page offers no place to add an
    // assignment.
    RunSheet([&](TaskPropertiesSheet& sheet) { EXPECT_EQ(Rows(Page(sheet)), 0); }, false);
}

} // namespace

} // namespace rux::taskui::testing
