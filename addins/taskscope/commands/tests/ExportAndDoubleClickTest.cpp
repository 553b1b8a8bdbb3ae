// Export preparation (numbers for pictures and every row shown, then back) and
// double clicks on the project view's cells.

#include "addins/taskscope/commands/DoubleClick.h"
#include "addins/taskscope/commands/tests/CommandFixture.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::taskscope::tests {

namespace {

using Texts = std::vector<std::wstring>;

// BuildTree has to run first in a test: until then group, leaf and top are null and the sheet has
// no rows to read. Tests then compare snapshots from Cells taken before, during and after an
// export, so a change of type, text or visibility in the two columns shows up in one comparison.
class ExportTest : public CommandFixture {
protected:
    // Rows: 1 Group (collapsed), 2 Leaf (35 %, priority 3), 3 Top (50 %, no priority).
    void BuildTree(bool pictures)
    {
        // Set before OnFileOpen so that the first fill of the sheet already draws the percent and
        // priority cells in the wanted form.
        shared.options.showPercentDoneAsImage = pictures;
        shared.options.showPriorityAsImage = pictures;
        group = AddTask(nullptr, L"Group");
        leaf = AddTask(group, L"Leaf");
        top = AddTask(nullptr, L"Top");
        leaf->put_PercentComplete(35);
        leaf->put_Priority(pr3);
        top->put_PercentComplete(50);
        // Collapsed before the file is opened, so row 2 starts hidden; the tests need a hidden row
        // to see the export show it. An ASSERT that fails in this helper leaves only the helper,
        // not the test that called it.
        group->put_Collapsed(VARIANT_TRUE);
        ASSERT_EQ(OnFileOpen(*context), S_OK);
        ASSERT_TRUE(Hidden(2));
    }
    // Type and text of the percent and priority cells of rows 1 to 3, and which rows are hidden.
    Texts Cells()
    {
        // Entry 0 is row 1. A shown leaf reads as its percent type, ":35 ", its priority type and
        // ":3", while a hidden row has " hidden" at the end.
        Texts cells;
        for (LONG row = 1; row <= 3; ++row)
            cells.push_back(std::to_wstring(TypeOf(L"Percent Done", row)) + L":" + Cell(L"Percent Done", row) + L" " +
                            std::to_wstring(TypeOf(L"Priority", row)) + L":" + Cell(L"Priority", row) +
                            (Hidden(row) ? L" hidden" : L""));
        return cells;
    }
    // Passing the task rewrites its row after the click, so the sheet shows the new value before
    // the next click. A null task leaves the sheet as the click left it.
    void DoubleClick(const wchar_t* column, LONG row, ITask* task, LONG bits)
    {
        ASSERT_EQ(commands->DblClick(ColumnOf(context->sheet, column), row), S_OK);
        if (task != nullptr)
            UpdateTaskRow(*context, task, bits);
    }

    CComPtr<ITask> group, leaf, top;
};

// Uses the same conversion as Cells, so expected texts can be put together from the type
// constants.
std::wstring T(CellTypeConstants type)
{
    return std::to_wstring(type);
}

TEST_F(ExportTest, PicturesBecomeNumbersForTheExportAndComeBackAfter)
{
    BuildTree(true);
    const Texts shown = Cells();
    ASSERT_EQ(TypeOf(L"Percent Done", 2), CellTypePicture);
    ASSERT_EQ(commands->Export(VARIANT_TRUE), S_OK);
    // The group's percent has an empty text and a missing priority reads 0. None of the three
    // entries ends in " hidden", which proves that row 2 is shown as well.
    EXPECT_EQ(Cells(), (Texts{T(CellTypeEdit) + L": " + T(CellTypeNumber) + L":0",
                              T(CellTypeEdit) + L":35 " + T(CellTypeNumber) + L":3",
                              T(CellTypeEdit) + L":50 " + T(CellTypeNumber) + L":0"}));
    ASSERT_EQ(commands->Export(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Cells(), shown);
    EXPECT_EQ(TypeOf(L"Percent Done", 2), CellTypePicture);
    EXPECT_TRUE(Hidden(2));
}

TEST_F(ExportTest, WithoutPicturesOnlyTheRowsAreShownForTheExport)
{
    BuildTree(false);
    Texts shown = Cells();
    ASSERT_EQ(commands->Export(VARIANT_TRUE), S_OK);
    // The same cells, the collapsed group's row shown.
    ASSERT_NE(shown[1].find(L" hidden"), std::wstring::npos);
    // Cuts from the mark to the end of the text. The check before it matters because erase throws
    // when it is given npos.
    shown[1].erase(shown[1].find(L" hidden"));
    EXPECT_EQ(Cells(), shown);
    ASSERT_EQ(commands->Export(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(Hidden(2));
}

// The dates the view shows as texts reach the file as date values, and are texts again after.
TEST_F(ExportTest, DatesBecomeDateValuesForTheExportAndTextsAgainAfter)
{
    BuildTree(false);
    DATE start = 0;
    DATE end = 0;
    // Read from the task itself, so the exported values are checked against the model and not
    // against the view's own texts.
    ASSERT_EQ(top->get_StartDate(&start), S_OK);
    ASSERT_EQ(top->get_EndDate(&end), S_OK);
    const std::wstring startText = Cell(L"Start Date", 3);
    const std::wstring endText = Cell(L"End Date", 3);
    // With an empty text the comparison at the end would prove nothing.
    ASSERT_FALSE(startText.empty());
    ASSERT_EQ(commands->Export(VARIANT_TRUE), S_OK);
    for (const auto& [column, date] : {std::pair{L"Start Date", start}, std::pair{L"End Date", end}}) {
        EXPECT_EQ(TypeOf(column, 3), CellTypeDate) << column;
        CComVariant value;
        ASSERT_TRUE(SUCCEEDED(context->sheet->GetText(ColumnOf(context->sheet, column), 3, &value)));
        EXPECT_EQ(value.vt, VT_DATE) << column;
        // Compared exactly: the date must reach the cell without a detour through the shown text,
        // which could lose part of it.
        EXPECT_EQ(value.date, date) << column;
    }
    ASSERT_EQ(commands->Export(VARIANT_FALSE), S_OK);
    EXPECT_EQ(TypeOf(L"Start Date", 3), CellTypeEdit);
    EXPECT_EQ(Cell(L"Start Date", 3), startText);
    EXPECT_EQ(Cell(L"End Date", 3), endText);
}

TEST_F(ExportTest, DoubleClicksStepThePercentAndPriorityPictures)
{
    BuildTree(true);
    std::vector<LONG> percents;
    // Starting at 50, six clicks pass 100 and go round to 0, so the wrap is covered as well as the
    // plain steps.
    for (int click = 0; click < 6; ++click) {
        DoubleClick(L"Percent Done", 3, top, tpPercentComplete);
        // No percent is -1, so a getter that writes nothing cannot look like a valid step.
        LONG percent = -1;
        top->get_PercentComplete(&percent);
        percents.push_back(percent);
    }
    EXPECT_EQ(percents, (std::vector<LONG>{75, 100, 0, 25, 50, 75}));
    // Between the quarters: up to the next one.
    leaf->put_PercentComplete(35);
    // The sheet must show 35 before the click. That is choice 3, which steps to choice 4, or 50.
    UpdateTaskRow(*context, leaf, tpPercentComplete);
    DoubleClick(L"Percent Done", 2, leaf, tpPercentComplete);
    LONG percent = -1;
    leaf->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 50);
    // A group's percent does not step.
    group->get_PercentComplete(&percent);
    // The group's percent is compared with its own earlier value, so the test doesn't depend on
    // how that value comes about.
    const LONG groupPercent = percent;
    DoubleClick(L"Percent Done", 1, nullptr, 0);
    group->get_PercentComplete(&percent);
    EXPECT_EQ(percent, groupPercent);

    leaf->put_Priority(pr8);
    UpdateTaskRow(*context, leaf, tpPriority);
    std::vector<LONG> priorities;
    for (int click = 0; click < 3; ++click) {
        DoubleClick(L"Priority", 2, leaf, tpPriority);
        RuxPriority priority = prNone;
        leaf->get_Priority(&priority);
        priorities.push_back(priority);
    }
    // From 8 the steps are 9, then 0 for no priority, then 1.
    EXPECT_EQ(priorities, (std::vector<LONG>{9, 0, 1}));
}

TEST_F(ExportTest, NumbersDoNotStepOnADoubleClick)
{
    BuildTree(false);
    DoubleClick(L"Percent Done", 3, nullptr, 0);
    DoubleClick(L"Priority", 3, nullptr, 0);
    LONG percent = -1;
    // Starts at a value other than the expected prNone, so the check passes only if the getter
    // really wrote its answer.
    RuxPriority priority = pr5;
    top->get_PercentComplete(&percent);
    top->get_Priority(&priority);
    EXPECT_EQ(percent, 50);
    EXPECT_EQ(priority, prNone);
}

TEST_F(ExportTest, DoubleClicksHandTheirCommandsToTheMainProgram)
{
    BuildTree(true);
    DoubleClick(L"Task Name", 3, nullptr, 0);
    DoubleClick(L"Note", 3, nullptr, 0); // no note: nothing
    DoubleClick(L"Attachments", 3, nullptr, 0);
    top->put_Notes(CComBSTR(L"Bring the keys"));
    DoubleClick(L"Note", 3, nullptr, 0);
    DoubleClick(L"Task Name", 4, nullptr, 0); // the blank row
    DoubleClick(L"Duration", 3, nullptr, 0);
    // Six clicks leave three calls. The exact list also proves that the empty note, the blank row
    // and the Duration cell called nothing, and that the order was kept.
    EXPECT_EQ(app->actions->calls, (Texts{L"OnTaskProperties", L"OnTaskAttachmentDblClick", L"OnTaskNotesDblClick"}));
}

TEST(NextPercentChoiceTest, QuarterStepsAndBackToZero)
{
    // Choices 0 to 8 stand for 0, 10, 25, 35, 50, 65, 75, 90 and 100 %.
    const int next[] = {2, 2, 4, 4, 6, 6, 8, 8, 0};
    // In-between choices go up to the next quarter, as 3 (35 %) to 4 (50 %). Quarters skip the
    // in-between one, as 2 (25 %) to 4 (50 %), and 8 goes back to 0.
    for (int choice = 0; choice < 9; ++choice)
        EXPECT_EQ(NextPercentChoice(choice), next[choice]) << choice;
    // A choice below the range starts again at 0.
    EXPECT_EQ(NextPercentChoice(-1), 0);
}

} // namespace

} // namespace rux::taskscope::tests
