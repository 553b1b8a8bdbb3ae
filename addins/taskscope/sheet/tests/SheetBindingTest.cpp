// Binding the project view to its sheet, and the "Columns" layout.

#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/ColumnsLayout.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <filesystem>
#include <functional>

namespace rux::taskscope::tests {

namespace {

using BindingTest = SheetFixture;

LONG IdOfSheet(IGrid* sheet)
{
    LONG id = -2;
    sheet->get_ID(&id);
    return id;
}

std::wstring Attribute(IGrid* sheet, const wchar_t* name)
{
    CComPtr<IAttributes> attributes;
    sheet->get_Attributes(&attributes);
    CComBSTR value;
    attributes->GetAttribute(CComBSTR(name), &value);
    return value.m_str == nullptr ? std::wstring() : std::wstring(value.m_str);
}

TEST_F(BindingTest, BindsTheFirstTaggedSheetAndNotOneTaggedInAnotherCase)
{
    CComPtr<IGrid> other = AddSheet(L"Other", L"taskscope");
    CComPtr<IGrid> first = AddSheet(L"View A", L"Taskscope");
    CComPtr<IGrid> second = AddSheet(L"View B", L"Taskscope");
    second->SetText(1, 1, CComVariant(L"kept"));
    const LONG before = SheetCount();
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(SheetCount(), before);
    EXPECT_EQ(context->sheetId, IdOfSheet(first));
    CComVariant kept;
    second->GetText(1, 1, &kept);
    EXPECT_EQ(std::wstring(kept.bstrVal), L"kept");

    // Only the case-differing tag: a new sheet is made beside it.
    OnFileClose(*context);
    CComPtr<ITaskTree> unused;
    grids->Delete(IdOfSheet(second));
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_NE(context->sheetId, IdOfSheet(other));
    EXPECT_EQ(Attribute(context->sheet, L"ProgID"), L"Taskscope");
}

TEST_F(BindingTest, OpeningShowsOnlyTheRebuiltContentsAndClosingRemovesTheSheet)
{
    CComPtr<IGrid> sheet = AddSheet(L"View", L"Taskscope");
    sheet->SetText(5, 7, CComVariant(L"stray"));
    AddTask(nullptr, L"Only");
    const LONG count = SheetCount();
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(Cell(5, 7), L"");
    EXPECT_EQ(RowNames(), std::vector<std::wstring>{L"Only"});
    ASSERT_EQ(OnFileClose(*context), S_OK);
    EXPECT_EQ(SheetCount(), count - 1);
    EXPECT_EQ(context->sheet, nullptr);
    EXPECT_EQ(context->rows.Count(), 0);
}

// The host clears a document before reading another one, taking the bound sheet with the old contents,
// and sends its transactions to the view meanwhile: whatever the reader leaves as error text is taken for
// its account of the document, so the view's failing calls on the sheet that is gone leave none.
TEST_F(BindingTest, TransactionsOnASheetTheDocumentNoLongerHasLeaveNoErrorText)
{
    AddTask(nullptr, L"Only");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    ASSERT_EQ(grids->Delete(context->sheetId), S_OK);
    SetErrorInfo(0, nullptr);
    EXPECT_TRUE(FAILED(OnBeginningTransaction(*context)));
    EXPECT_TRUE(FAILED(OnEndingTransaction(*context)));
    CComPtr<IErrorInfo> left;
    EXPECT_NE(GetErrorInfo(0, &left), S_OK);
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(context->transactionDepth, 0);
}

// The host announces a command-line or recent-file opening twice: the rows filled for the first
// announcement stand for the second (a stray cell on the sheet shows whether it was emptied and filled
// again), while any other opening fills anew.
TEST_F(BindingTest, OnlyARepeatedOpeningOfTheSameDocumentLeavesTheRowsAsTheyAre)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"taskscope-repeat";
    const std::wstring plan = (folder / L"plan.rux3").wstring();
    struct Case {
        const char* what;
        std::function<std::wstring()> between; // answers the second announcement's name
        bool filledAgain;
    };
    const Case cases[] = {
        {"the same name", [&] { return plan; }, false},
        {"the same file by another path", [&] { return (folder / L"sub/../plan.rux3").wstring(); }, false},
        {"another file", [&] { return (folder / L"other.rux3").wstring(); }, true},
        {"no name", [&] { return std::wstring(); }, true},
        {"after a close",
         [&] {
             OnFileClose(*context);
             return plan;
         },
         true},
        {"the sheet replaced by the reader",
         [&] {
             grids->Delete(context->sheetId);
             AddSheet(L"Read", L"Taskscope");
             return plan;
         },
         true},
    };
    CComPtr<ITask> first = AddTask(nullptr, L"First");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(OnFileOpen(*context, plan.c_str()), S_OK);
        context->sheet->SetText(5, 7, CComVariant(L"stray"));
        // A task the events bring in between, as they do once the first announcement was made.
        CComPtr<ITask> added = AddTask(nullptr, L"Added");
        ASSERT_EQ(OnTaskNew(*context, IdOf(added)), S_OK);
        const std::wstring name = row.between();
        ASSERT_EQ(OnFileOpen(*context, name.c_str()), S_OK);
        EXPECT_EQ(Cell(5, 7), row.filledAgain ? L"" : L"stray");
        EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"First", L"Added"}));
        tree->DeleteTask(IdOf(added));
        OnFileClose(*context);
    }
}

TEST_F(BindingTest, SavingWritesSixteenEntriesAndSetUpRestoresTheOrder)
{
    ASSERT_EQ(OnCreateNewDocument(*context), S_OK);
    ASSERT_EQ(OnFileSave(*context), S_OK);
    const std::wstring saved = Attribute(context->sheet, L"Columns");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), L';'), 16);
    EXPECT_EQ(saved.back(), L';');
    EXPECT_EQ(saved.substr(0, 13), L"Task Name,35;");

    // Duration at width 5 and Task Name at 40: the order is kept, the widths are the set-up's.
    CComPtr<IAttributes> attributes;
    context->sheet->get_Attributes(&attributes);
    attributes->SetAttribute(CComBSTR(L"Columns"), CComBSTR(L"Duration,5;Task Name,40;"));
    context->sheet->put_ColWidth(16, 14);
    SetUpTaskscopeSheet(*context);
    EXPECT_EQ(ColumnOf(context->sheet, L"Duration"), 1);
    EXPECT_EQ(ColumnOf(context->sheet, L"Task Name"), 2);
    double width = 0;
    context->sheet->get_ColWidth(1, &width);
    EXPECT_DOUBLE_EQ(width, 9);
    context->sheet->get_ColWidth(2, &width);
    EXPECT_DOUBLE_EQ(width, 35);
    context->sheet->get_ColWidth(16, &width);
    EXPECT_DOUBLE_EQ(width, 14);
}

// "Columns" is stored and separates identifier and width with a comma: a fraction is written with a point
// under a user's decimal comma too, and reads back whole.
TEST_F(BindingTest, SavedWidthsKeepTheirFractionsUnderADecimalComma)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    ASSERT_EQ(OnCreateNewDocument(*context), S_OK);
    context->sheet->put_ColWidth(1, 25.5);
    context->sheet->put_ColWidth(2, 12.25);
    ASSERT_EQ(OnFileSave(*context), S_OK);
    const std::wstring saved = Attribute(context->sheet, L"Columns");
    EXPECT_EQ(saved.substr(0, 15), L"Task Name,25.5;");
    const std::vector<ParsedColumn> parsed = ParseColumnsText(saved);
    ASSERT_GE(parsed.size(), 2u);
    EXPECT_DOUBLE_EQ(parsed[0].entry.width, 25.5);
    EXPECT_DOUBLE_EQ(parsed[1].entry.width, 12.25);
}

TEST(ColumnsTextTest, PiecesAndPositions)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<bool, std::wstring>> positions;
    };
    const Case cases[] = {
        {L"Duration,5;Task Name,40;", {{true, L"Duration"}, {true, L"Task Name"}}},
        {L"NoComma;Link,25;", {{false, L""}, {true, L"Link"}}},
        {L";;Link,25;;;Cost,9", {{true, L"Link"}, {true, L"Cost"}}},
        {L"Link,;,7;", {{false, L""}, {true, L""}}},
        {L"", {}},
    };
    for (const Case& row : cases) {
        const std::vector<ParsedColumn> parsed = ParseColumnsText(row.text);
        ASSERT_EQ(parsed.size(), row.positions.size()) << row.text;
        for (std::size_t at = 0; at < parsed.size(); ++at) {
            EXPECT_EQ(parsed[at].has, row.positions[at].first) << row.text;
            EXPECT_EQ(parsed[at].entry.id, row.positions[at].second) << row.text;
        }
    }
    EXPECT_DOUBLE_EQ(ParseColumnsText(L"Link,abc;")[0].entry.width, 0);
    EXPECT_EQ(FormatColumnsText({{L"A", 2.59}, {L"", 9}}), L"A,2.59;,9;");
}

TEST_F(BindingTest, ResetCaptionCellsRewritesOnlyTheCaptionRow)
{
    AddTask(nullptr, L"Row one");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    const std::wstring caption = Cell(L"Task Name", 0);
    EXPECT_FALSE(caption.empty());
    context->sheet->SetText(ColumnOf(context->sheet, L"Task Name"), 0, CComVariant(L"old"));
    context->sheet->SetText(ColumnOf(context->sheet, L"Link"), 1, CComVariant(L"typed"));
    ASSERT_EQ(OnResetCaptionCells(*context), S_OK);
    EXPECT_EQ(Cell(L"Task Name", 0), caption);
    EXPECT_EQ(Cell(L"Link", 1), L"typed");
    EXPECT_EQ(context->columnFields.at(L"Task Name"), 217);
}

} // namespace

} // namespace rux::taskscope::tests
