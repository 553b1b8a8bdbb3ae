#include "ChartControlDouble.h"
#include "chart/control/ganttpane/ChartPainter.h"
#include "chart/control/ganttpane/LinkRoute.h"
#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

namespace {

constexpr DATE kMonday = 45292;  // 1 January 2024

struct PainterFixture : ::testing::Test {
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    ChartLayout layout;
    ChartDrawingTools tools;
    ChartTimeCells time;
    MemoryCanvas canvas{300, 200};

    LONG Id(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }

    void Paint()
    {
        control->RefreshRows();
        time.scale = ChartDateScale(kMonday, kMonday + 27, 0, 280);  // 10 pixels a day
        ChartLayoutInput input{control, stDay, time.scale, 200, 0};
        layout.Rebuild(input);
        layout.BuildLinks();
        ChartPainter(tools).DrawChart(canvas.Dc(), RECT{0, 0, 300, 200}, layout, time);
    }
};

} // namespace

TEST_F(PainterFixture, BarsProgressAndColours)
{
    CComPtr<ITask> dark = control->AddTask(0, L"dark", kMonday + 2, kMonday + 11);  // x 20..120, row 0
    dark->put_PercentComplete(50);
    CComPtr<ITaskAppearance> appearance;
    dark->get_Appearance(&appearance);
    appearance->put_Color(RGB(0, 0, 128));
    CComPtr<ITask> light = control->AddTask(0, L"light", kMonday + 2, kMonday + 11);  // row 1
    light->put_PercentComplete(50);
    Paint();

    // Row 0 spans y 0..18: the bar from y 3 to 15, the strip from 7 to 11.
    EXPECT_EQ(canvas.Pixel(20, 9), RGB(0, 0, 0));         // outline
    EXPECT_EQ(canvas.Pixel(100, 5), RGB(0, 0, 128));      // own colour
    EXPECT_EQ(canvas.Pixel(30, 9), RGB(192, 192, 192));   // silver strip on a dark bar
    EXPECT_EQ(canvas.Pixel(100, 9), RGB(0, 0, 128));      // past 50 %
    EXPECT_EQ(canvas.Pixel(100, 23), RGB(192, 224, 255)); // default colour on row 1
    EXPECT_EQ(canvas.Pixel(30, 27), RGB(0, 0, 0));        // black strip on a light bar
    EXPECT_EQ(canvas.Pixel(150, 50), RGB(255, 255, 255));
}

TEST_F(PainterFixture, CriticalPathColours)
{
    CComPtr<ITask> a = control->AddTask(0, L"a", kMonday + 2, kMonday + 4);
    CComPtr<ITask> b = control->AddTask(0, L"b", kMonday + 7, kMonday + 9);
    CComPtr<ITaskAppearance> appearance;
    a->get_Appearance(&appearance);
    appearance->put_Color(RGB(0, 128, 0));
    ASSERT_EQ(control->Tree()->DependencyLink(Id(a), Id(b), dtFinishToStart), S_OK);
    ASSERT_EQ(control->Tree()->put_CriticalPath(VARIANT_TRUE), S_OK);
    Paint();
    EXPECT_EQ(canvas.Pixel(25, 5), RGB(255, 100, 100));  // the chain is critical
    EXPECT_EQ(canvas.Pixel(75, 23), RGB(255, 100, 100));
}

TEST_F(PainterFixture, MilestoneGroupAndLink)
{
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday + 2, kMonday + 9);
    CComPtr<ITask> child = control->AddTask(Id(group), L"child", kMonday + 2, kMonday + 4);
    CComPtr<ITask> milestone = control->AddTask(0, L"milestone", kMonday + 12, kMonday + 12);
    milestone->put_IsMilestone(VARIANT_TRUE);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(child), Id(milestone), dtFinishToStart), S_OK);
    Paint();
    // The group follows its child (x 20..50); its bracket fills rows 6 and 7 of the first row, feet at both ends.
    EXPECT_EQ(canvas.Pixel(35, 6), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(35, 8), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(20, 11), RGB(0, 0, 0));
    // The milestone diamond at x 120 in the third row (36..54), centre y 45.
    DATE start = 0;
    milestone->get_StartDate(&start);
    const LONG x = time.scale.DateToX(start);
    EXPECT_EQ(canvas.Pixel(x, 45), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(x + 4, 45), RGB(0, 0, 0));
    EXPECT_NE(canvas.Pixel(x + 4, 42), RGB(0, 0, 0));
    // The link leaves the child's end in link blue.
    const TaskBarRecord* from = layout.Find(child);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(canvas.Pixel(from->rect.right + 2, 27), RGB(128, 128, 255));
}

TEST_F(PainterFixture, LinksCrossingTheViewAreDrawnAndOthersSkipped)
{
    // Rows 0..14 with the view scrolled down one row: row 0 lies above the
    // drawing, row 14 below it. Only the link from row 0 to row 14 crosses it.
    std::vector<CComPtr<ITask>> tasks;
    for (int i = 0; i < 15; ++i)
        tasks.push_back(control->AddTask(0, L"t", kMonday + (i == 14 ? 9 : 2), kMonday + (i == 14 ? 10 : 3)));
    ASSERT_EQ(control->Tree()->DependencyLink(Id(tasks[0]), Id(tasks[14]), dtFinishToStart), S_OK);
    control->SetScrollRow(1);
    Paint();
    int linkPixels = 0;
    for (int x = 0; x < 300; ++x)
        linkPixels += canvas.Pixel(x, 100) == RGB(128, 128, 255) ? 1 : 0;
    EXPECT_EQ(linkPixels, 1) << "the link's vertical line crosses the middle of the view";

    const TaskBarRecord* above = layout.Find(tasks[0]);
    const TaskBarRecord* below = layout.Find(tasks[14]);
    ASSERT_TRUE(above && below);
    EXPECT_TRUE(LinkMayReach(*above, *below, 0, RECT{0, 0, 300, 200}));
    EXPECT_FALSE(LinkMayReach(*above, *above, 0, RECT{0, 0, 300, 200})) << "a route wholly above the view";
    EXPECT_FALSE(LinkMayReach(*below, *below, 0, RECT{0, 0, 300, 200})) << "a route wholly below the view";
    EXPECT_FALSE(LinkMayReach(*below, *below, 0, RECT{below->rect.right + 20, 0, 600, 400})) << "beside it";
}
