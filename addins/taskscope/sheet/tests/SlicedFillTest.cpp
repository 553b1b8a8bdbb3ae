// An opening's fill of the project view in slices: the sheet it ends with, and the document's and the
// sheet's events that come between two slices. The slices run from a timer on the tests' own clock.

#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/messages/TimerClock.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::taskscope::tests {

namespace {

class SlicedFillTest : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        rux::win::SetManualTimerClock(true);
        BuildProject();
    }
    void TearDown() override
    {
        SheetFixture::TearDown();
        rux::win::SetManualTimerClock(false);
    }

    // Groups two levels deep, one collapsed, a filtered branch, links forward and back, notes and
    // resources: every step after the rows has something to do.
    void BuildProject()
    {
        CComPtr<IResources> resources;
        control->get_Resources(&resources);
        CComPtr<IResource> alder, birch;
        resources->Add(CComBSTR(L"Alder"), &alder);
        resources->Add(CComBSTR(L"Birch"), &birch);
        std::vector<CComPtr<ITask>> leaves;
        for (int group = 0; group < 3; ++group) {
            CComPtr<ITask> top = AddTask(nullptr, (L"Group " + std::to_wstring(group)).c_str());
            for (int sub = 0; sub < 2; ++sub) {
                CComPtr<ITask> middle = AddTask(top, (L"Sub " + std::to_wstring(group * 2 + sub)).c_str());
                for (int leaf = 0; leaf < 3; ++leaf) {
                    CComPtr<ITask> task = AddTask(middle, (L"Leaf " + std::to_wstring(leaves.size())).c_str());
                    CComPtr<ITaskResources> assigned;
                    CComPtr<ITaskResource> assignment;
                    task->get_Resources(&assigned);
                    assigned->Add(leaves.size() % 2 == 0 ? alder : birch, &assignment);
                    if (leaf == 1)
                        task->put_Notes(CComBSTR(L"note"));
                    leaves.push_back(task);
                }
            }
            if (group == 1)
                top->put_Collapsed(VARIANT_TRUE);
        }
        AddTask(nullptr, L"Plain");
        CComPtr<ITask> hidden = AddTask(nullptr, L"Hidden");
        AddTask(hidden, L"Under hidden");
        hidden->put_Filtered(VARIANT_TRUE);
        tree->DependencyLink(IdOf(leaves[0]), IdOf(leaves[1]), dtFinishToStart);
        tree->DependencyLink(IdOf(leaves.back()), IdOf(leaves[2]), dtStartToStart);
        tree->DependencyLink(IdOf(leaves[4]), IdOf(leaves[15]), dtFinishToFinish);
    }

    CComPtr<ITask> Named(const wchar_t* name)
    {
        CComPtr<IEnumTasks> tasks;
        LONG count = 0;
        tree->EnumTasks(&tasks);
        tasks->get_Count(&count);
        for (LONG at = 0; at < count; ++at) {
            CComPtr<ITask> task;
            CComBSTR text;
            if (SUCCEEDED(tasks->Item(at, &task)) && task && SUCCEEDED(task->get_Name(&text)) && text.m_str &&
                std::wstring(text.m_str) == name)
                return task;
        }
        ADD_FAILURE() << "no task named " << testing::PrintToString(std::wstring(name));
        return nullptr;
    }

    // Every cell as the user sees it, tree columns included, with its type and look, and each row's
    // hidden state; the sheet's row count and tree columns first. The rows up to the last one given, or
    // every row the sheet holds. A row an edit deleted leaves a fresh row at the bottom of the sheet, far
    // below the rows in use, which a fill would have given the tree columns' cell type.
    std::vector<std::wstring> Dump(LONG lastRow = -1) const
    {
        IGrid* sheet = context->sheet;
        LONG rows = 0, headerCols = 1;
        sheet->get_MaxRows(&rows);
        if (lastRow >= 0)
            rows = lastRow;
        sheet->get_RowHeaderCols(&headerCols);
        std::vector<std::wstring> lines{L"rows " + std::to_wstring(rows) + L" tree " + std::to_wstring(headerCols)};
        for (LONG row = 0; row <= rows; ++row) {
            std::wstring line;
            for (LONG col = -999; col <= 16; ++col) {
                if (col == -1000 + headerCols)
                    col = 1;
                sheet->put_Col(col);
                sheet->put_Row(row);
                CComBSTR text, font;
                CellTypeConstants type = CellTypeEdit;
                VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
                float size = 0;
                OLE_COLOR back = 0, fore = 0;
                sheet->get_Text(&text);
                sheet->get_CellType(&type);
                sheet->get_FontBold(&bold);
                sheet->get_FontItalic(&italic);
                sheet->get_FontName(&font);
                sheet->get_FontSize(&size);
                sheet->get_BackColor(&back);
                sheet->get_ForeColor(&fore);
                line += (text.m_str ? std::wstring(text.m_str) : L"") + L"," + std::to_wstring(type) + L"," +
                        std::to_wstring(bold) + std::to_wstring(italic) + (font.m_str ? font.m_str : L"") +
                        std::to_wstring(size) + L"," + std::to_wstring(back) + L"," + std::to_wstring(fore) + L"|";
            }
            VARIANT_BOOL hidden = VARIANT_FALSE;
            sheet->put_Row(row);
            sheet->get_RowHidden(&hidden);
            lines.push_back(line + (hidden == VARIANT_TRUE ? L"hidden" : L""));
        }
        return lines;
    }

    // The sheet an opening fills in one pass, as the project stands.
    std::vector<std::wstring> OnePassDump()
    {
        OnFileClose(*context);
        context->fillSlices = {};
        EXPECT_EQ(OnFileOpen(*context), S_OK);
        EXPECT_FALSE(FillUnderWay(*context));
        std::vector<std::wstring> dump = Dump();
        OnFileClose(*context);
        return dump;
    }

    // Opens with slices of `units` rows or steps: the first at once, the next ones as the timer fires.
    void OpenInSlices(LONG units)
    {
        context->fillSlices = {units, 0, units, 0};
        ASSERT_EQ(OnFileOpen(*context), S_OK);
    }
    // Lets the timer run the slices until the fill is done; how many it ran.
    int RunSlices()
    {
        int slices = 0;
        while (context->fillTimer.Running() && slices < 10000) {
            rux::win::AdvanceManualTimerClock(1);
            ++slices;
        }
        EXPECT_FALSE(FillUnderWay(*context));
        return slices;
    }
    // The slices until the walk has written `rows` rows.
    void RunSlicesToRow(LONG rows)
    {
        for (int slice = 0; context->rows.Count() < rows && slice < 10000; ++slice)
            rux::win::AdvanceManualTimerClock(1);
        ASSERT_TRUE(FillUnderWay(*context));
        ASSERT_EQ(context->rows.Count(), rows);
    }
};

TEST_F(SlicedFillTest, SlicesOfAnySizeEndWithTheSheetOfAOnePassFillAndNoUndoStep)
{
    const std::vector<std::wstring> whole = OnePassDump();
    LONG undoSteps = 0;
    control->get_CountUndoActions(&undoSteps);
    for (LONG units : {1, 2, 5, 13, 1000}) {
        SCOPED_TRACE(units);
        OpenInSlices(units);
        // Only the largest slice holds the whole fill; the others leave the rest to the timer.
        EXPECT_EQ(FillUnderWay(*context), units < 1000);
        EXPECT_EQ(context->fillTimer.Running(), units < 1000);
        if (units < 1000) {
            EXPECT_LE(context->rows.Count(), units);
        }
        RunSlices();
        EXPECT_EQ(Dump(), whole);
        // The sheet draws again once the fill is done.
        VARIANT_BOOL redraw = VARIANT_FALSE;
        context->sheet->get_ReDraw(&redraw);
        EXPECT_EQ(redraw, VARIANT_TRUE);
        LONG after = 0;
        control->get_CountUndoActions(&after);
        EXPECT_EQ(after, undoSteps);
        OnFileClose(*context);
    }
}

// A host transaction holds the slices until it ends; the rows it changed are written once either way.
TEST_F(SlicedFillTest, ATransactionHoldsTheSlicesUntilItEnds)
{
    OpenInSlices(3);
    const LONG written = context->rows.Count();
    ASSERT_EQ(OnBeginningTransaction(*context), S_OK);
    rux::win::AdvanceManualTimerClock(5);
    EXPECT_EQ(context->rows.Count(), written);
    ASSERT_EQ(OnEndingTransaction(*context), S_OK);
    RunSlices();
    const std::vector<std::wstring> sliced = Dump();
    OnFileClose(*context);
    EXPECT_EQ(sliced, OnePassDump());
}

// What the document tells the view between two slices: each change shows once, in the row it belongs to,
// whether the walk has reached its task yet or not, and whether the change reshapes the tree.
TEST_F(SlicedFillTest, ChangesBetweenSlicesShowOnceInTheFinishedSheet)
{
    struct Case {
        const char* what;
        LONG rowsWritten; // the walk's position when the change comes
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a task not yet written renamed", 4,
         [&] {
             CComPtr<ITask> task = Named(L"Leaf 10");
             task->put_Name(CComBSTR(L"Leaf 10 renamed"));
             OnTaskUpdate(*context, IdOf(task), tpName);
         }},
        {"a task written already renamed", 12,
         [&] {
             CComPtr<ITask> task = Named(L"Leaf 1");
             task->put_Name(CComBSTR(L"Leaf 1 renamed"));
             OnTaskUpdate(*context, IdOf(task), tpName);
         }},
        {"a task written already renamed inside a transaction", 12,
         [&] {
             OnBeginningTransaction(*context);
             CComPtr<ITask> task = Named(L"Leaf 2");
             task->put_Name(CComBSTR(L"Leaf 2 renamed"));
             OnTaskUpdate(*context, IdOf(task), tpName);
             OnEndingTransaction(*context);
         }},
        {"a renamed task inside a transaction", 6,
         [&] {
             OnBeginningTransaction(*context);
             CComPtr<ITask> task = Named(L"Leaf 14");
             task->put_Name(CComBSTR(L"Leaf 14 renamed"));
             OnTaskUpdate(*context, IdOf(task), tpName);
             OnEndingTransaction(*context);
         }},
        {"a task added above the walk", 9,
         [&] {
             CComPtr<ITask> added = AddTask(Named(L"Sub 0"), L"Added above", 0);
             OnTaskNew(*context, IdOf(added));
         }},
        {"a task added below the walk", 3,
         [&] {
             CComPtr<ITask> added = AddTask(Named(L"Sub 4"), L"Added below", 1);
             OnTaskNew(*context, IdOf(added));
         }},
        {"a task deleted", 5,
         [&] {
             const LONG id = IdOf(Named(L"Leaf 3"));
             OnTaskDelete(*context, id);
             tree->DeleteTask(id);
         }},
        {"a branch filtered", 2,
         [&] {
             CComPtr<ITask> task = Named(L"Sub 5");
             task->put_Filtered(VARIANT_TRUE);
             OnTaskUpdate(*context, IdOf(task), tpFiltered);
         }},
        {"a link added", 7,
         [&] {
             CComPtr<ITask> task = Named(L"Leaf 8");
             tree->DependencyLink(IdOf(Named(L"Leaf 16")), IdOf(task), dtFinishToStart);
             OnTaskUpdate(*context, IdOf(task), tpDependencies);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        OpenInSlices(1);
        RunSlicesToRow(row.rowsWritten);
        row.change();
        RunSlices();
        const std::vector<std::wstring> sliced = Dump(UsedRowCount(context->rows));
        OnFileClose(*context);
        context->fillSlices = {};
        ASSERT_EQ(OnFileOpen(*context), S_OK);
        EXPECT_EQ(sliced, Dump(UsedRowCount(context->rows)));
        OnFileClose(*context);
    }
}

// What needs every row finishes the fill first: a save keeps the whole sheet. Closing, or opening
// another document, drops the fill with its timer; a fill under way ends with the view.
TEST_F(SlicedFillTest, SaveFinishesTheFillWhileCloseAndAnotherOpeningCancelIt)
{
    const std::vector<std::wstring> whole = OnePassDump();

    OpenInSlices(2);
    ASSERT_TRUE(FillUnderWay(*context));
    ASSERT_EQ(OnFileSave(*context), S_OK);
    EXPECT_FALSE(FillUnderWay(*context));
    EXPECT_FALSE(context->fillTimer.Running());
    EXPECT_EQ(Dump(), whole);
    OnFileClose(*context);

    // A fill dropped lets go of the drawing it held off between its slices.
    OpenInSlices(2);
    rux::win::AdvanceManualTimerClock(2);
    CancelFill(*context);
    VARIANT_BOOL redraw = VARIANT_FALSE;
    context->sheet->get_ReDraw(&redraw);
    EXPECT_EQ(redraw, VARIANT_TRUE);
    OnFileClose(*context);

    OpenInSlices(2);
    ASSERT_EQ(OnFileClose(*context), S_OK);
    EXPECT_FALSE(FillUnderWay(*context));
    EXPECT_FALSE(context->fillTimer.Running());
    EXPECT_EQ(context->sheet, nullptr);
    EXPECT_EQ(context->rows.Count(), 0);
    rux::win::AdvanceManualTimerClock(10);
    EXPECT_EQ(context->rows.Count(), 0);

    // Another document while the first one's fill is under way: its own fill starts afresh.
    OpenInSlices(2);
    const std::wstring other = (std::filesystem::temp_directory_path() / L"taskscope-other.rux3").wstring();
    CComPtr<ITask> added = AddTask(nullptr, L"Only in the other");
    ASSERT_EQ(OnFileOpen(*context, other.c_str()), S_OK);
    RunSlices();
    const std::vector<std::wstring> reopened = Dump();
    EXPECT_EQ(reopened, OnePassDump());

    // The view goes with its fill under way: its timer goes with it.
    OpenInSlices(2);
    ASSERT_TRUE(context->fillTimer.Running());
    context.reset();
    rux::win::AdvanceManualTimerClock(10);
}

// The program's close: in one transaction the resources leave every task, each task told as changed, and
// then the close is announced. The fill under way is dropped there, never finished for a closing sheet.
TEST_F(SlicedFillTest, ACloseInsideATransactionDropsTheFillWithoutFinishingIt)
{
    OpenInSlices(2);
    const LONG written = context->rows.Count();
    ASSERT_EQ(OnBeginningTransaction(*context), S_OK);
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    tree->EnumTasks(&tasks);
    tasks->get_Count(&count);
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    resources->DeleteAll();
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> task;
        tasks->Item(at, &task);
        ASSERT_EQ(OnTaskUpdate(*context, IdOf(task), tpResources), S_OK);
    }
    EXPECT_EQ(context->rows.Count(), written);
    ASSERT_EQ(OnFileClose(*context), S_OK);
    ASSERT_EQ(OnEndingTransaction(*context), S_OK);
    EXPECT_FALSE(FillUnderWay(*context));
    EXPECT_FALSE(context->fillTimer.Running());
    EXPECT_EQ(context->rows.Count(), 0);
}

// The same document announced again while its fill is under way: the fill goes on, not anew.
TEST_F(SlicedFillTest, ARepeatedOpeningLeavesTheFillUnderWayGoingOn)
{
    const std::vector<std::wstring> whole = OnePassDump();
    const std::wstring plan = (std::filesystem::temp_directory_path() / L"taskscope-sliced.rux3").wstring();
    context->fillSlices = {2, 0, 2, 0};
    ASSERT_EQ(OnFileOpen(*context, plan.c_str()), S_OK);
    rux::win::AdvanceManualTimerClock(3);
    const LONG written = context->rows.Count();
    ASSERT_EQ(OnFileOpen(*context, plan.c_str()), S_OK);
    EXPECT_EQ(context->rows.Count(), written);
    EXPECT_TRUE(FillUnderWay(*context));
    RunSlices();
    EXPECT_EQ(Dump(), whole);
}

} // namespace

} // namespace rux::taskscope::tests
