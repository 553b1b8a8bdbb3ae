/*
 * These tests place tasks in a control double, lay them out with a ChartLayout and compare rows,
 * bar edges, colours and links with values worked out from the scale. A test edits the model first
 * and then calls Build, which brings rows, bars and links up to date in that order. Several tests
 * call Build repeatedly on the same layout, so what it kept from the previous pass has to agree
 * with the edited model.
 */
#include "chart/control/ganttpane/bars/ChartLayout.h"
#include "chart/control/ganttpane/bars/BarGeometry.h"
#include "chart/control/ganttpane/bars/LinkRoute.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using rux::model::RuxUndoManager;

namespace rux::control {

namespace {

constexpr DATE kMonday = 45292; // 1 January 2024

// The test framework constructs a new fixture for each test, so no tasks or kept shapes carry over
// from one test to the next.
struct LayoutFixture : ::testing::Test {
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    ChartLayout layout;

    LONG Id(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }

    ChartLayoutInput Input(LONG height = 400)
    {
        ChartLayoutInput input;
        input.control = control;
        input.subperiod = stDay;
        // Both end days count, so 28 days share 280 pixels, and a task starting on kMonday + 7 has
        // its left edge at 70.
        input.scale = ChartDateScale(kMonday, kMonday + 27, 0, 280); // 10 pixels a day
        input.paneHeight = height;
        return input;
    }

    // The rows are refreshed first because the layout has to see the current tasks and collapse
    // state. The links come last because they join bars that Rebuild has placed.
    void Build(LONG height = 400)
    {
        control->RefreshRows();
        layout.Rebuild(Input(height));
        layout.BuildLinks();
    }
};

} // namespace

TEST_F(LayoutFixture, RecordsFollowTheRowsAndDates)
{
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday, kMonday + 4);
    CComPtr<ITask> first = control->AddTask(Id(group), L"first", kMonday, kMonday + 1);
    CComPtr<ITask> second = control->AddTask(Id(group), L"second", kMonday + 2, kMonday + 4);
    CComPtr<ITask> milestone = control->AddTask(0, L"milestone", kMonday + 7, kMonday + 7);
    // Equal start and end dates also describe a task of one whole day, so the flag is set to ask
    // for a milestone.
    milestone->put_IsMilestone(VARIANT_TRUE);
    Build();

    ASSERT_EQ(layout.Rows().size(), 4u);
    const TaskBarRecord* g = layout.Find(group);
    const TaskBarRecord* a = layout.Find(first);
    const TaskBarRecord* b = layout.Find(second);
    const TaskBarRecord* m = layout.Find(milestone);
    // Stops the test here if a record is absent, because the lines below dereference all four
    // pointers.
    ASSERT_TRUE(g && a && b && m);
    EXPECT_EQ(g->Kind(), BarKind::Group);
    EXPECT_EQ(m->Kind(), BarKind::Milestone);
    EXPECT_EQ(a->Kind(), BarKind::Task);
    // A whole-day end is drawn to the next midnight: Monday and Tuesday are 20 pixels.
    EXPECT_EQ(a->rect.left, 0);
    EXPECT_EQ(a->rect.right, 20);
    // The group occupies row 0, so its first subtask starts one row height down.
    EXPECT_EQ(a->rect.top, ChartControlDouble::kRowHeight);
    // Two days after kMonday is 2 * 10 = 20 pixels, exactly where the first subtask's bar ends.
    EXPECT_EQ(b->rect.left, 20);
    EXPECT_EQ(m->rect.left, 70);
    // Neither this task nor its group was given a colour, so the fill falls back to the default.
    EXPECT_EQ(BarGeometry::TaskFillColor(*a, false), kDefaultBarColor);
    DATE earliest = 0, latest = 0;
    ASSERT_TRUE(layout.DateExtent(earliest, latest));
    EXPECT_DOUBLE_EQ(earliest, kMonday);
    // The extent reports the milestone's stored date, not the midnight after it.
    EXPECT_DOUBLE_EQ(latest, kMonday + 7);
}

TEST_F(LayoutFixture, OnlyRowsInsideThePaneAreOnScreen)
{
    for (int i = 0; i < 40; ++i)
        control->AddTask(0, L"task", kMonday + i % 5, kMonday + i % 5 + 1);
    // The scroll position is a row number, not a pixel offset, and must be set before Build for
    // the layout to use it.
    control->SetScrollRow(10);
    Build(100);
    // Rows 10 to 15 intersect 100 pixels of 18-pixel rows; every task keeps a record.
    EXPECT_EQ(layout.Rows().size(), 6u);
    CComPtr<ITask> offScreen;
    control->Tree()->GetTask(1, &offScreen);
    ASSERT_TRUE(offScreen);
    EXPECT_NE(layout.Find(offScreen), nullptr);
}

TEST_F(LayoutFixture, ColoursAreInheritedFromTheNearestColouredAncestor)
{
    CComPtr<ITask> parent = control->AddTask(0, L"parent", kMonday, kMonday + 4);
    CComPtr<ITask> child = control->AddTask(Id(parent), L"child", kMonday, kMonday + 1);
    CComPtr<ITaskAppearance> appearance;
    ASSERT_EQ(parent->get_Appearance(&appearance), S_OK);
    ASSERT_EQ(appearance->put_Color(RGB(0, 128, 0)), S_OK);
    Build();
    // Only the parent's appearance was changed, so the child's record can have this colour only by
    // inheritance.
    EXPECT_EQ(layout.Find(child)->color, RGB(0, 128, 0));
}

TEST_F(LayoutFixture, LinksOnlyBetweenLaidOutTasks)
{
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday, kMonday + 4);
    CComPtr<ITask> hidden = control->AddTask(Id(group), L"hidden", kMonday, kMonday + 1);
    CComPtr<ITask> a = control->AddTask(0, L"a", kMonday, kMonday + 1);
    CComPtr<ITask> b = control->AddTask(0, L"b", kMonday + 3, kMonday + 4);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(a), Id(b), dtFinishToStart), S_OK);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(hidden), Id(b), dtStartToStart), S_OK);
    control->Collapse(group);
    Build();
    // The model holds two links, but the one from the collapsed subtask has no bar to start at. It
    // is left out, not redirected to the group's bar.
    ASSERT_EQ(layout.Links().size(), 1u);
    EXPECT_EQ(layout.Links()[0].source, a.p);
    EXPECT_EQ(layout.Links()[0].dependent, b.p);
    EXPECT_EQ(layout.Links()[0].type, dtFinishToStart);
}

TEST(ChartLayoutTest, WithoutATreeTheLayoutIsEmpty)
{
    ChartLayout layout;
    // The default input has no control, so Rebuild has to cope with a null one and leave no rows.
    layout.Rebuild({});
    EXPECT_TRUE(layout.Rows().empty());
    DATE earliest = 0, latest = 0;
    EXPECT_FALSE(layout.DateExtent(earliest, latest));
}

TEST_F(LayoutFixture, KeptShapesFollowEditsCollapsingAndScrolling)
{
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday, kMonday + 4);
    CComPtr<ITask> child = control->AddTask(Id(group), L"child", kMonday, kMonday + 1);
    CComPtr<ITask> last = control->AddTask(0, L"last", kMonday + 2, kMonday + 3);
    Build();
    EXPECT_EQ(layout.Find(last)->rect.left, 20);

    // A date edit between two paints moves the bar.
    ASSERT_EQ(last->put_StartDate(kMonday + 7), S_OK);
    Build();
    EXPECT_EQ(layout.Find(last)->rect.left, 70);

    // Collapsing changes the visible tasks without touching the model.
    control->Collapse(group);
    Build();
    // Being collapsed away differs from being scrolled away: a hidden subtask loses its record,
    // while a visible task outside the pane keeps one.
    EXPECT_EQ(layout.Find(child), nullptr);
    // With the subtask hidden, the last task moves up from row 2 to row 1.
    EXPECT_EQ(layout.Find(last)->rect.top, ChartControlDouble::kRowHeight);

    // Scrolling moves the rows only.
    control->SetScrollRow(1);
    Build();
    ASSERT_EQ(layout.Rows().size(), 1u);
    EXPECT_EQ(layout.Rows()[0], last.p);
    // Bar tops are measured from the scroll row, so the task in row 1 is at 0 once row 1 is the
    // first one shown.
    EXPECT_EQ(layout.Find(last)->rect.top, 0);
}

TEST_F(LayoutFixture, KeptShapesMatchAFreshLayoutAfterEachEdit)
{
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday, kMonday + 4);
    CComPtr<ITask> child = control->AddTask(Id(group), L"child", kMonday, kMonday + 1);
    CComPtr<ITask> other = control->AddTask(Id(group), L"other", kMonday + 1, kMonday + 2);
    CComPtr<ITask> last = control->AddTask(0, L"last", kMonday + 2, kMonday + 3);
    // The group is collapsed from the start, so edits to its subtasks concern tasks without bars
    // and can show only through the group itself.
    control->Collapse(group);
    Build();
    RuxUndoManager& history = RuxUndoManager::Instance();
    // The order matters, as each edit builds on the state left by the one before. Undo takes back
    // the later start and redo applies it again, so another edit placed between them would change
    // what they act on.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> edits = {
        {"a subtask's dates", [&] { return child->put_StartDate(kMonday + 9); }},
        {"a subtask filtered", [&] { return child->put_Filtered(VARIANT_TRUE); }},
        {"the last subtask filtered", [&] { return other->put_Filtered(VARIANT_TRUE); }},
        {"a subtask shown again", [&] { return other->put_Filtered(VARIANT_FALSE); }},
        {"a milestone", [&] { return last->put_Duration(0); }},
        {"a later start", [&] { return last->put_StartDate(kMonday + 7); }},
        {"undone", [&] { return history.Undo(); }},
        {"redone", [&] { return history.Redo(); }},
    };
    for (const auto& [what, edit] : edits) {
        ASSERT_EQ(edit(), S_OK) << what;
        Build();
        ChartLayout fresh;
        // The rows were already refreshed by Build and links are not compared here, so Rebuild
        // alone is enough for the reference layout.
        fresh.Rebuild(Input());
        // Equal rows are required before the loop, which dereferences what both layouts find for
        // each task.
        ASSERT_EQ(layout.Rows(), fresh.Rows()) << what;
        for (ITask* task : fresh.Rows()) {
            const TaskBarRecord& kept = *layout.Find(task);
            const TaskBarRecord& expected = *fresh.Find(task);
            EXPECT_EQ(kept.Kind(), expected.Kind()) << what;
            EXPECT_EQ(kept.rect.left, expected.rect.left) << what;
            EXPECT_EQ(kept.rect.right, expected.rect.right) << what;
        }
        DATE keptFirst = 0, keptLast = 0, first = 0, latest = 0;
        layout.DateExtent(keptFirst, keptLast);
        fresh.DateExtent(first, latest);
        EXPECT_EQ(keptFirst, first) << what;
        EXPECT_EQ(keptLast, latest) << what;
    }
    // The first subtask is still filtered and the second is shown again, so the group has one
    // subtask left and must not be drawn as a plain task.
    EXPECT_FALSE(layout.Find(group)->Kind() == BarKind::Task) << "the summary shows a subtask again";
}

TEST_F(LayoutFixture, KeptLinksFollowLinkEditsAndSurviveDateEdits)
{
    CComPtr<ITask> a = control->AddTask(0, L"a", kMonday, kMonday + 1);
    CComPtr<ITask> b = control->AddTask(0, L"b", kMonday + 3, kMonday + 4);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(a), Id(b), dtFinishToStart), S_OK);
    Build();
    ASSERT_EQ(layout.Links().size(), 1u);

    // A date edit keeps the link and moves its ends.
    ASSERT_EQ(b->put_StartDate(kMonday + 7), S_OK);
    Build();
    ASSERT_EQ(layout.Links().size(), 1u);
    EXPECT_EQ(layout.Find(b)->rect.left, 70);

    // A type change and an unlink reach the layout although the tasks stay the same.
    CComPtr<ITaskDependencies> successors;
    CComPtr<ITaskDependency> link;
    a->get_Successors(&successors);
    // Items count from zero, and the only successor link of a is the one to b.
    successors->Item(0, &link);
    ASSERT_EQ(link->put_Type(dtStartToStart), S_OK);
    Build();
    ASSERT_EQ(layout.Links().size(), 1u);
    // Neither the tasks nor their dates changed, so a layout that watched only those would still
    // report finish-to-start.
    EXPECT_EQ(layout.Links()[0].type, dtStartToStart);
    ASSERT_EQ(control->Tree()->DependencyUnlink(Id(a), Id(b)), S_OK);
    Build();
    EXPECT_TRUE(layout.Links().empty());
}

} // namespace rux::control
