// Tasks made from the rows of a table: nesting by indentation, the fields of
// a row, resources found or made, and predecessors linked by workbook row.

#include "app/options/excelimport/TaskImporter.h"
#include "app/options/excelimport/tests/SheetCommandFixture.h"

#include "common/text/DurationUnits.h"

#include <map>
#include <optional>

namespace rux::shell::testing {
namespace {

using excelimport::ImportColumns;
using excelimport::ImportTargets;
using excelimport::RowSource;
using excelimport::RowWords;
using excelimport::TaskImporter;

// Rows of cells by column from 1; row 1 is the first entry.
class TableRows : public RowSource {
public:
    // A negative last makes the sheet end with the table; a smaller number makes it end earlier,
    // so 150 rows with last 120 report 120. The size is read from rows_, not from the parameter,
    // which has been moved from by then, so rows_ must stay declared before last_.
    explicit TableRows(std::vector<std::vector<std::wstring>> rows, LONG last = -1)
        : rows_(std::move(rows)), last_(last < 0 ? static_cast<LONG>(rows_.size()) : last)
    {
    }
    LONG LastRow() override { return last_; }
    std::wstring Text(LONG col, LONG row) override
    {
        // Row 1 is index 0. A row or column outside the table reads as an empty cell, so the tests
        // may write short rows and leave out the cells after the last one they need.
        if (row < 1 || row > static_cast<LONG>(rows_.size()))
            return {};
        const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
        return col >= 1 && col <= static_cast<LONG>(cells.size()) ? cells[static_cast<std::size_t>(col - 1)] : L"";
    }
    std::wstring TypedText(LONG col, LONG row) override { return Text(col, row); }
    std::optional<DATE> Date(LONG col, LONG row) override
    {
        // A date cell is written as its day number, so "46100" gives 46100.0. An empty cell gives
        // no date, and text that does not begin with a number makes std::stod throw.
        const std::wstring text = Text(col, row);
        return text.empty() ? std::nullopt : std::optional<DATE>(std::stod(text));
    }

private:
    std::vector<std::vector<std::wstring>> rows_;
    LONG last_;
};

// Refuses the task of one name, as a tree may refuse one.
class RefusingImporter : public TaskImporter {
public:
    using TaskImporter::TaskImporter;
    // Compared whole and with case. Left empty, it matches no task that has a name.
    std::wstring refused;

protected:
    // For the refused name the base is not called, so no task is made and the out pointer stays as
    // the caller set it.
    HRESULT AddTask(LONG parent, const std::wstring& name, ITask** task) override
    {
        return name == refused ? E_FAIL : TaskImporter::AddTask(parent, name, task);
    }
};

// Runs an import on the fixture's chart and keeps the importer afterwards, since its map from
// workbook row to task ID is how the tests find the tasks again. The helpers look tasks up by that
// map, so they need an Import first and know only the latest one.
class TaskImporterTest : public SheetCommandTest {
protected:
    LONG Import(TableRows rows, const ImportColumns& columns = ImportColumns())
    {
        ImportTargets targets;
        Chart()->get_TaskTree(&targets.tree);
        Chart()->get_Resources(&targets.resources);
        Chart()->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(&targets.parameters));
        // Weeks differ both from the units the rows spell out and from the hours of an unreadable
        // duration, so a test can tell when the default was used.
        targets.defaultUnit = duWeek;
        // The last argument is the unit given to resources the import makes; the test of the
        // fields reads it back from Ann.
        auto made = std::make_unique<RefusingImporter>(targets, RowWords(), L"Flat");
        // Set while the pointer still has the derived type, and before Import, which is when names
        // are compared.
        made->refused = refused;
        importer = std::move(made);
        return importer->Import(rows, columns);
    }
    CComPtr<ITask> TaskOfRow(LONG row)
    {
        CComPtr<ITask> task;
        // A row that made no task is not in the map and gives a null pointer, which the tests use
        // to show that a row was skipped.
        const auto found = importer->TaskOfRow().find(row);
        if (found != importer->TaskOfRow().end())
            Tree()->GetTask(found->second, &task);
        return task;
    }
    std::wstring ParentName(ITask* task)
    {
        CComPtr<ITask> parent;
        CComBSTR name;
        // A null task, a failed call, a missing parent and a parent without a name all end as
        // "(project)", so a check for that text goes together with a check of how many tasks were
        // made.
        if (task && SUCCEEDED(task->get_ParentTask(&parent)) && parent)
            parent->get_Name(&name);
        return name ? std::wstring(name) : std::wstring(L"(project)");
    }
    std::optional<RuxDependencyType> LinkFrom(LONG sourceRow, LONG dependentRow)
    {
        CComPtr<ITask> source = TaskOfRow(sourceRow);
        CComPtr<ITask> dependent = TaskOfRow(dependentRow);
        CComPtr<ITaskDependencies> predecessors;
        CComPtr<ITaskDependency> link;
        LONG id = 0;
        // The link is looked up among the dependent's predecessors by the source's task ID. A row
        // without a task and a pair without a link both give no value, so a false result covers
        // either case.
        if (!source || !dependent || FAILED(source->get_ID(&id)) ||
            FAILED(dependent->get_Predecessors(&predecessors)) || FAILED(predecessors->ItemByTaskID(id, &link)) ||
            !link)
            return std::nullopt;
        RuxDependencyType type = dtFinishToStart;
        link->get_Type(&type);
        return type;
    }

    std::unique_ptr<TaskImporter> importer;
    std::wstring refused;
};

// The indentations run 0, 2, 1, many, 0. Row 3 with one space closes row 2 with two and goes under
// row 1; row 4 goes one level below row 3, however wide its indentation. Row 6 holds only spaces
// and ends the import, which leaves five tasks.
TEST_F(TaskImporterTest, RowsNestByIndentationUpToTheFirstEmptyNameAndLinkByRow)
{
    // Counted first, so that tasks the new document may already hold do not matter.
    const LONG before = TaskCount();
    // Name, duration, ..., predecessors in column 9.
    TableRows rows({{L"Title row"},
                    {L"  Two spaces under the title"},
                    {L" One space, also under the title"},
                    {L"                                        Deep", L"", L"", L"", L"", L"", L"", L"", L"2 FF"},
                    {L"Top again", L"", L"", L"", L"", L"", L"", L"", L"2FS; 4 SS; 7; 0"},
                    {L"   "},
                    {L"After the blank name"}});
    EXPECT_EQ(Import(std::move(rows)), 5);
    EXPECT_EQ(TaskCount(), before + 5);
    EXPECT_EQ(ParentName(TaskOfRow(1)), L"(project)");
    EXPECT_EQ(ParentName(TaskOfRow(2)), L"Title row");
    EXPECT_EQ(ParentName(TaskOfRow(3)), L"Title row");
    EXPECT_EQ(ParentName(TaskOfRow(4)), L"One space, also under the title");
    EXPECT_EQ(ParentName(TaskOfRow(5)), L"(project)");
    CComBSTR name;
    // The spaces that set the level are not part of the task's name.
    TaskOfRow(4)->get_Name(&name);
    EXPECT_EQ(std::wstring(name), L"Deep");
    // Row 5 names four predecessors. Rows 2 and 4 have tasks and are linked; 7 lies past the end
    // of the import and 0 is no row, and neither stops the others.
    EXPECT_EQ(LinkFrom(2, 5), dtFinishToStart);
    EXPECT_EQ(LinkFrom(4, 5), dtStartToStart);
    EXPECT_EQ(LinkFrom(2, 4), dtFinishToFinish);
    EXPECT_FALSE(TaskOfRow(7)); // no row past a blank name, and no link to row 7
}

// Four rows give three tasks, and the numbers in the predecessor column still mean workbook rows:
// "3 SS" in row 4 links to Third, although Third is only the second task made. The "2" beside it
// names the refused row and links nothing.
TEST_F(TaskImporterTest, ARefusedRowIsPassedOverAndLinksStillGoByWorkbookRow)
{
    // Import copies this into the importer, so it has to be set first.
    refused = L"Refused";
    // Seven empty cells fill columns 2 to 8 and put the predecessors in column 9.
    const std::wstring none;
    TableRows rows({{L"First"},
                    {L"Refused"},
                    {L"Third", none, none, none, none, none, none, none, L"1"},
                    {L"Fourth", none, none, none, none, none, none, none, L"3 SS; 2"}});
    EXPECT_EQ(Import(std::move(rows)), 3);
    EXPECT_FALSE(TaskOfRow(2));
    EXPECT_EQ(LinkFrom(1, 3), dtFinishToStart);
    EXPECT_EQ(LinkFrom(3, 4), dtStartToStart);
    // Counting made tasks instead of rows would take Fourth, the third one made, for row 3 and
    // give it the link from First.
    EXPECT_FALSE(LinkFrom(1, 4)); // row 3's reference belongs to row 3's task
}

// Row 1 fills nearly every field and sets a duration against an end date; the other rows hold
// texts that are only partly readable. The variables are reused from task to task, so an earlier
// value often shows that a later call really wrote its result.
TEST_F(TaskImporterTest, FieldsOfARowAndWhichOneWins)
{
    CComPtr<IParametersMap> parameters;
    Chart()->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(&parameters));
    // name, duration, priority, percent, start, end, resources, cost, predecessors, link, user 1..4
    TableRows rows({
        {L"Both", L"3d", L"Priority 4", L"50%", L"46100", L"46200", L"Ann; ann;Bob", L"12", L"", L"https://example.org",
         L"u1", L"", L"", L"u4"},
        {L"End only", L"", L"Priority 0", L"50", L"46100", L"46110"},
        {L"Default unit", L"3", L"", L"50%%"},
        {L"No number", L"soon"},
    });
    // A field that cannot be read does not cost the row its task.
    EXPECT_EQ(Import(std::move(rows)), 4);

    CComPtr<ITask> both = TaskOfRow(1);
    double duration = 0;
    RuxDurationUnit unit = duHour;
    both->get_Duration(&duration);
    both->get_DurationUnit(&unit);
    EXPECT_EQ(unit, duDay);
    // The expected value goes through the chart's own conversion, so the test does not assume how
    // many days the parameters make of "3d".
    EXPECT_DOUBLE_EQ(duration, rux::common::DurationUnitsToDays(parameters, 3, duDay));
    DATE end = 0;
    both->get_EndDate(&end);
    EXPECT_LT(end, 46200); // the duration wins over the end date
    RuxPriority priority = prNone;
    both->get_Priority(&priority);
    EXPECT_EQ(priority, pr4);
    LONG percent = 0;
    both->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 50);
    CComBSTR link;
    both->get_Link(&link);
    EXPECT_EQ(std::wstring(link), L"https://example.org");
    CComBSTR user1;
    CComBSTR user4;
    // The task counts user properties from 0, so user columns 1 and 4 are properties 0 and 3. The
    // empty cells between them do not move u4 forward.
    both->get_UserProperty(0, &user1);
    both->get_UserProperty(3, &user4);
    EXPECT_EQ(std::wstring(user1), L"u1");
    EXPECT_EQ(std::wstring(user4), L"u4");
    CComPtr<ITaskResources> assigned;
    both->get_Resources(&assigned);
    LONG count = 0;
    assigned->get_Count(&count);
    EXPECT_EQ(count, 2); // "ann" names Ann again, whatever its case
    CComPtr<IResources> resources;
    Chart()->get_Resources(&resources);
    CComPtr<IResource> ann;
    // The lookup by name ignores case too, so the resource made from "Ann" answers to "ANN".
    ASSERT_EQ(resources->ItemByName(CComBSTR(L"ANN"), &ann), S_OK);
    CComBSTR unitText;
    ann->get_Unit(&unitText);
    EXPECT_EQ(std::wstring(unitText), L"Flat");

    CComPtr<ITask> endOnly = TaskOfRow(2);
    // percent still holds 50 and priority pr4 from the first task, so the values expected here
    // must come from this one.
    endOnly->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 0); // without the sign
    endOnly->get_Priority(&priority);
    EXPECT_EQ(priority, prNone);
    CComPtr<ITask> defaultUnit = TaskOfRow(3);
    defaultUnit->get_DurationUnit(&unit);
    EXPECT_EQ(unit, duWeek);
    defaultUnit->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 0); // two signs
    CComPtr<ITask> noNumber = TaskOfRow(4);
    noNumber->get_Duration(&duration);
    noNumber->get_DurationUnit(&unit);
    // "soon" has no number, so the default unit is not used either: the result is 0 hours, while
    // unit held weeks from the task before.
    EXPECT_EQ(duration, 0);
    EXPECT_EQ(unit, duHour);
}

// The table has 150 rows but the sheet reports 120, so the import has to stop at the sheet's last
// row although named rows follow.
TEST_F(TaskImporterTest, EveryRowToTheSheetsEndAndARemappedPredecessorColumn)
{
    std::vector<std::vector<std::wstring>> table;
    // Each row after the first names the row above it, in column 10 instead of column 9.
    for (int row = 1; row <= 150; ++row)
        table.push_back({L"Task " + std::to_wstring(row), L"", L"", L"", L"", L"", L"", L"", L"",
                         row > 1 ? std::to_wstring(row - 1) : L""});
    ImportColumns columns;
    columns.Assign(10, excelimport::PredecessorsField); // the link field gives column 10 up
    // A column carries one field. Giving column 10 to the predecessors leaves the link field
    // without a column, which reads as 0.
    EXPECT_EQ(columns.ColumnOf(excelimport::LinkField), 0);
    EXPECT_EQ(columns.ColumnOf(excelimport::PredecessorsField), 10);
    EXPECT_EQ(Import(TableRows(table, 120), columns), 120); // the sheet ends at row 120
    EXPECT_EQ(LinkFrom(119, 120), dtFinishToStart);
    EXPECT_EQ(LinkFrom(99, 100), dtFinishToStart);
}

// The name is the one field an import cannot do without: with column 1 not imported, two filled
// rows make no task and the result is 0.
TEST_F(TaskImporterTest, NoNameColumnImportsNothingAndEachTaskIsAnUndoStepOfItsOwn)
{
    ImportColumns columns;
    columns.Assign(1, excelimport::NotImported);
    EXPECT_EQ(Import(TableRows({{L"A"}, {L"B"}}), columns), 0);
    // Read after the empty import, so that only the two tasks of the next one are counted.
    const LONG steps = UndoSteps();
    EXPECT_EQ(Import(TableRows({{L"A"}, {L"B"}})), 2);
    EXPECT_GE(UndoSteps(), steps + 2); // no transaction groups the import
}

} // namespace
} // namespace rux::shell::testing
