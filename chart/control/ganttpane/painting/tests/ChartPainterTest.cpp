#include "chart/control/ganttpane/painting/ChartPainter.h"
#include "chart/control/ganttpane/bars/LinkRoute.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/control/ganttpane/tests/TestPictures.h"
#include "platform/gdi/tests/MemoryCanvas.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

constexpr DATE kMonday = 45292; // 1 January 2024

struct PainterFixture : ::testing::Test {
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    ChartLayout layout;
    ChartDrawingTools tools;
    ChartTimeCells time;
    ChartSkin skin;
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
        time.scale = ChartDateScale(kMonday, kMonday + 27, 0, 280); // 10 pixels a day
        ChartLayoutInput input{control, stDay, time.scale, 200, 0};
        layout.Rebuild(input);
        layout.BuildLinks();
        ChartPainter(tools, {&skin, 300}).DrawChart(canvas.Dc(), RECT{0, 0, 300, 200}, layout, time);
    }
};

// Subperiod cells of fixed right edges and shading classes.
class FixedCells : public ComObject<ITimelineSubperiodEnum> {
public:
    struct Cell {
        LONG right;
        LONG shade;
    };
    LONG firstLeft = 0;
    std::vector<Cell> cells;

    HRESULT Reset(LONG) override
    {
        cursor_ = 0;
        return S_OK;
    }
    HRESULT Next(LONG* x, LONG* value) override
    {
        if (cursor_ > cells.size())
            return S_FALSE;
        *x = cursor_ == 0 ? firstLeft : cells[cursor_ - 1].right;
        *value = cursor_ == 0 ? 0 : cells[cursor_ - 1].shade;
        ++cursor_;
        return S_OK;
    }

private:
    std::size_t cursor_ = 0;
};

} // namespace

TEST_F(PainterFixture, BarsProgressAndColours)
{
    CComPtr<ITask> dark = control->AddTask(0, L"dark", kMonday + 2, kMonday + 11); // x 20..120, row 0
    dark->put_PercentComplete(50);
    CComPtr<ITaskAppearance> appearance;
    dark->get_Appearance(&appearance);
    appearance->put_Color(RGB(0, 0, 128));
    CComPtr<ITask> light = control->AddTask(0, L"light", kMonday + 2, kMonday + 11); // row 1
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
    EXPECT_EQ(canvas.Pixel(25, 5), RGB(255, 100, 100)); // the chain is critical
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

TEST_F(PainterFixture, MissingSkinPicturesFallBackToShapesKindByKind)
{
    // No bar-left picture: task bars keep the GDI rectangle while the group
    // pictures still draw groups; no milestone picture: the diamond.
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
    skin.SetParts({nullptr, MakePicture(1, 12, kGreen), MakePicture(4, 12, kBlue), MakePicture(2, 4, kRed),
                   MakePicture(1, 4, kGreen), MakePicture(2, 4, kBlue), nullptr});
    CComPtr<ITask> group = control->AddTask(0, L"group", kMonday + 2, kMonday + 9);
    control->AddTask(Id(group), L"child", kMonday + 2, kMonday + 4); // row 1, x 20..50
    CComPtr<ITask> milestone = control->AddTask(0, L"milestone", kMonday + 12, kMonday + 12);
    milestone->put_IsMilestone(VARIANT_TRUE);
    Paint();
    // The group spans x 20..50 in row 0 (y 0..18): the 4-pixel pictures centred from y 7.
    EXPECT_EQ(canvas.Row(8, kRed, 18, 24), "..##..");
    EXPECT_EQ(canvas.Row(8, kGreen, 18, 52), std::string(4, '.') + std::string(26, '#') + std::string(4, '.'));
    EXPECT_EQ(canvas.Row(8, kBlue, 46, 52), "..##..");
    EXPECT_EQ(canvas.Row(6, kWhite, 21, 50), std::string(29, '#')) << "no bracket above the picture";
    // The child in row 1 (y 18..36): black outline, default fill.
    EXPECT_EQ(canvas.Pixel(20, 27), kBlack);
    EXPECT_EQ(canvas.Pixel(40, 23), RGB(192, 224, 255));
    // The milestone in row 2 (centre y 45): the diamond.
    DATE start = 0;
    milestone->get_StartDate(&start);
    const LONG x = time.scale.DateToX(start);
    EXPECT_EQ(canvas.Row(45, kBlack, x - 5, x + 6), ".#########.");
}

TEST_F(PainterFixture, SkinnedTaskBarIsTintedWithItsColourAndMilestonePictureIsCopiedUnscaled)
{
    // A 12 x 12 milestone picture: its 10 x 10 top-left part fits the box, the rest is cut off.
    constexpr COLORREF kOrange = RGB(255, 128, 0), kMark = RGB(0, 0, 200);
    skin.SetParts({MakePicture(3, 12, RGB(255, 0, 0)), MakePicture(1, 12, RGB(0, 255, 0)),
                   MakePicture(4, 12, RGB(0, 0, 255)), nullptr, nullptr, nullptr,
                   MakePicture(12, 12, kOrange, {{0, 0, kMark}, {9, 9, kMark}, {10, 10, kMark}})});
    // The critical path setting is kept beyond one tree; with it on every bar would take the default colour.
    ASSERT_EQ(control->Tree()->put_CriticalPath(VARIANT_FALSE), S_OK);
    CComPtr<ITask> task = control->AddTask(0, L"task", kMonday + 2, kMonday + 11); // x 20..120, row 0
    task->put_PercentComplete(50);
    CComPtr<ITaskAppearance> appearance;
    task->get_Appearance(&appearance);
    ASSERT_EQ(appearance->put_Color(RGB(0, 0, 128)), S_OK);
    CComPtr<ITask> milestone = control->AddTask(0, L"milestone", kMonday + 12, kMonday + 12); // row 1
    milestone->put_IsMilestone(VARIANT_TRUE);
    Paint();

    // Each channel halfway to (0, 0, 128): red (127, 0, 64), green (0, 127, 64), blue (0, 0, 191).
    EXPECT_EQ(canvas.Pixel(20, 4), RGB(127, 0, 64));
    EXPECT_EQ(canvas.Pixel(22, 14), RGB(127, 0, 64));
    EXPECT_EQ(canvas.Pixel(23, 4), RGB(0, 127, 64));
    EXPECT_EQ(canvas.Pixel(115, 14), RGB(0, 127, 64));
    EXPECT_EQ(canvas.Pixel(116, 4), RGB(0, 0, 191));
    EXPECT_EQ(canvas.Pixel(119, 14), RGB(0, 0, 191));
    EXPECT_EQ(canvas.Pixel(120, 9), kWhite);
    EXPECT_EQ(canvas.Pixel(40, 2), kWhite);
    EXPECT_EQ(canvas.Pixel(40, 9), RGB(192, 192, 192)) << "the progress strip over a dark bar";
    EXPECT_EQ(canvas.Pixel(100, 9), RGB(0, 127, 64));

    DATE start = 0;
    milestone->get_StartDate(&start);
    const LONG x = time.scale.DateToX(start), y = 18 + 9;
    EXPECT_EQ(canvas.Pixel(x - 5, y - 4), kMark);
    EXPECT_EQ(canvas.Pixel(x + 4, y + 5), kMark) << "unscaled: picture pixel (9, 9)";
    EXPECT_EQ(canvas.Row(y, kOrange, x - 6, x + 6), ".##########.");
    EXPECT_EQ(canvas.Row(y + 6, kWhite, x - 6, x + 6), std::string(12, '#'));
}

TEST_F(PainterFixture, BackgroundPictureIsTiledFromTheOriginAndShadedThroughTranslucently)
{
    // A 7 x 5 yellow picture marked at its top-left pixel; day cells of 10 pixels,
    // the third (x 20..30) of shading class 1.
    constexpr COLORREF kYellow = RGB(255, 255, 0), kMark = RGB(0, 0, 200);
    skin.SetBackground(MakePicture(7, 5, kYellow, {{0, 0, kMark}}));
    skin.CoverBackground(300, 200);
    CComPtr<FixedCells> cells = MakeComObject<FixedCells>();
    cells->cells = {{10, 0}, {20, 0}, {30, 1}, {40, 0}};
    time.cells = cells;
    Paint();

    for (const POINT tile : {POINT{0, 0}, POINT{7, 0}, POINT{0, 5}, POINT{14, 10}, POINT{294, 195}})
        EXPECT_EQ(canvas.Pixel(tile.x, tile.y), kMark) << tile.x << "," << tile.y;
    EXPECT_EQ(canvas.Pixel(1, 0), kYellow);
    EXPECT_EQ(canvas.Pixel(299, 199), kYellow);

    // The shaded cell x 21..29 lets the picture show through grey of alpha 50.
    const auto expectBlend = [&](int x, int y, COLORREF under) {
        const COLORREF pixel = canvas.Pixel(x, y);
        const auto blend = [](int channel) { return channel + (100 - channel) * 50 / 255; };
        EXPECT_NEAR(GetRValue(pixel), blend(GetRValue(under)), 1) << x << "," << y;
        EXPECT_NEAR(GetGValue(pixel), blend(GetGValue(under)), 1) << x << "," << y;
        EXPECT_NEAR(GetBValue(pixel), blend(GetBValue(under)), 1) << x << "," << y;
    };
    expectBlend(22, 12, kYellow);
    expectBlend(21, 10, kMark);
    expectBlend(29, 150, kYellow);
    EXPECT_EQ(canvas.Pixel(20, 12), kYellow) << "the cell starts right of its left edge";
    EXPECT_EQ(canvas.Pixel(30, 12), RGB(192, 192, 192)) << "the cell line, opaque";
    EXPECT_EQ(canvas.Pixel(30, 199), RGB(192, 192, 192));
    EXPECT_EQ(canvas.Pixel(31, 12), kYellow);

    // Without the picture the same cell is shaded opaque on white.
    skin.SetBackground(nullptr);
    Paint();
    EXPECT_EQ(canvas.Pixel(22, 12), RGB(224, 224, 224));
    EXPECT_EQ(canvas.Pixel(1, 0), kWhite);
}

} // namespace rux::control
