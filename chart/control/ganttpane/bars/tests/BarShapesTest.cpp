/*
 * Pins the pixel results of bar shapes, colours, labels, link routes, arrow heads and hit testing
 * on small hand-made records. Bar builds the records directly from coordinates, so neither a model
 * nor a window is needed. The route tests compare whole point lists through Same and print the
 * actual list with Text when they differ. Right and bottom edges are exclusive throughout, which
 * accounts for many of the differences of one pixel in the expected numbers.
 */
#include "chart/control/ganttpane/bars/BarGeometry.h"
#include "chart/control/ganttpane/bars/BarHitTest.h"
#include "chart/control/ganttpane/bars/LinkRoute.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

// The row is 20 pixels high, so its middle lies at rowTop + 10. The kind is set through the two
// flags that Kind() reads, and colour and label keep their defaults.
TaskBarRecord Bar(LONG left, LONG right, LONG rowTop, BarKind kind = BarKind::Task, LONG percent = 0)
{
    TaskBarRecord r;
    r.rect = {left, rowTop, right, rowTop + 20};
    r.hasSubtasks = kind == BarKind::Group;
    r.isMilestone = kind == BarKind::Milestone ? VARIANT_TRUE : VARIANT_FALSE;
    r.percentComplete = percent;
    return r;
}

std::vector<POINT> Points(std::initializer_list<POINT> points)
{
    return points;
}

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b)
{
    // Has to come first, as the loop indexes both lists by the length of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

std::string Text(const std::vector<POINT>& points)
{
    std::string text;
    for (const POINT& p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

} // namespace

TEST(BarGeometryTest, ShapesOfEachKind)
{
    const RECT task = BarGeometry::BarRect(Bar(10, 60, 40));
    // In the row from 40 to 60 a task bar leaves 4 pixels free above and below, a group bar 7.
    EXPECT_EQ(task.top, 44);
    EXPECT_EQ(task.bottom, 56);
    const RECT group = BarGeometry::BarRect(Bar(10, 60, 40, BarKind::Group));
    EXPECT_EQ(group.top, 47);
    EXPECT_EQ(group.bottom, 53);
    // The one-pixel record at 30 becomes a square of 9 by 9 pixels, 26 to 34 across and 46 to 54
    // down, centred on pixel 30, 50.
    const RECT milestone = BarGeometry::BarRect(Bar(30, 31, 40, BarKind::Milestone));
    EXPECT_EQ(milestone.left, 26);
    EXPECT_EQ(milestone.right, 35);
    EXPECT_EQ(milestone.top, 46);
    EXPECT_EQ(milestone.bottom, 55);
    EXPECT_EQ(BarGeometry::ProgressRight(task, 0), 11);
    // Zero percent sits at 11, one pixel inside the left edge. Between one-pixel margins the bar
    // from 10 to 60 has 48 pixels, so half of the progress adds 24.
    EXPECT_EQ(BarGeometry::ProgressRight(task, 50), 11 + 24);
}

TEST(BarGeometryTest, FillAndProgressColours)
{
    struct Case {
        COLORREF own;
        bool critical;
        bool criticalPathShown;
        COLORREF fill;
        COLORREF progress;
    };
    // The rows show the precedence: a critical task gets the critical colour whether or not the
    // path is shown, while showing the path takes a non-critical task's own colour away. The
    // marker stands for the default colour. Progress is grey on the dark blue fill and black on
    // the others.
    const Case cases[] = {
        {RGB(0, 0, 128), false, false, RGB(0, 0, 128), RGB(192, 192, 192)},
        {RGB(192, 224, 255), false, false, RGB(192, 224, 255), RGB(0, 0, 0)},
        {kDefaultColorMarker, false, false, kDefaultBarColor, RGB(0, 0, 0)},
        {RGB(0, 128, 0), false, true, kDefaultBarColor, RGB(0, 0, 0)},
        {RGB(0, 128, 0), true, true, kCriticalBarColor, RGB(0, 0, 0)},
        {RGB(0, 128, 0), true, false, kCriticalBarColor, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        TaskBarRecord r = Bar(0, 10, 0);
        r.color = c.own;
        r.critical = c.critical;
        const COLORREF fill = BarGeometry::TaskFillColor(r, c.criticalPathShown);
        EXPECT_EQ(fill, c.fill) << std::hex << c.own;
        EXPECT_EQ(BarGeometry::ProgressColor(fill), c.progress) << std::hex << c.own;
    }
}

TEST(BarGeometryTest, LabelsCarryThePercent)
{
    TaskBarRecord r = Bar(0, 10, 0);
    r.label = L"Ann,Bo";
    // At zero percent there is no prefix at all.
    EXPECT_EQ(BarGeometry::BarText(r), L"Ann,Bo");
    r.percentComplete = 40;
    EXPECT_EQ(BarGeometry::BarText(r), L"[40%] Ann,Bo");
    r.label.clear();
    r.percentComplete = 30;
    // The space after the bracket stays even when no label follows.
    EXPECT_EQ(BarGeometry::BarText(r), L"[30%] ");
}

TEST(LinkRouteTest, RoutesOfTheFourTypes)
{
    // Rows of 20 pixels; the source in the row at 0, the dependent one row lower.
    struct Case {
        const char* name;
        LONG type;
        TaskBarRecord source, dependent;
        std::vector<POINT> points;
        ArrowDirection arrow;
        POINT tip;
    };
    // Finish sides leave from the exclusive right edge, here 100, and start sides from one pixel
    // left of the bar, here 49. The stub of 8 pixels counts its first one, so it turns at 107 or
    // 42. The detours cross on the source row's edge facing the dependent, y 19 going down and 20
    // going up. A drop ends at 24, the top of the lower bar, with its tip one pixel short at 23.
    const Case cases[] = {
        {"FS drop",
         dtFinishToStart,
         Bar(50, 100, 0),
         Bar(150, 200, 20),
         Points({{100, 10}, {150, 10}, {150, 24}}),
         ArrowDirection::Down,
         {150, 23}},
        {"FS inside the stub",
         dtFinishToStart,
         Bar(50, 100, 0),
         Bar(103, 200, 20),
         Points({{100, 10}, {107, 10}, {107, 24}}),
         ArrowDirection::Down,
         {107, 23}},
        {"FS up",
         dtFinishToStart,
         Bar(50, 100, 20),
         Bar(150, 200, 0),
         Points({{100, 30}, {150, 30}, {150, 15}}),
         ArrowDirection::Up,
         {150, 16}},
        {"FS detour below",
         dtFinishToStart,
         Bar(50, 100, 0),
         Bar(60, 200, 20),
         Points({{100, 10}, {107, 10}, {107, 19}, {52, 19}, {52, 30}, {60, 30}}),
         ArrowDirection::Right,
         {59, 30}},
        {"FS detour above",
         dtFinishToStart,
         Bar(50, 100, 20),
         Bar(60, 200, 0),
         Points({{100, 30}, {107, 30}, {107, 20}, {52, 20}, {52, 10}, {60, 10}}),
         ArrowDirection::Right,
         {59, 10}},
        {"SS same start",
         dtStartToStart,
         Bar(50, 100, 0),
         Bar(50, 80, 20),
         Points({{49, 10}, {42, 10}, {42, 30}, {50, 30}}),
         ArrowDirection::Right,
         {49, 30}},
        {"FF",
         dtFinishToFinish,
         Bar(50, 100, 0),
         Bar(60, 120, 20),
         Points({{100, 10}, {127, 10}, {127, 30}, {119, 30}}),
         ArrowDirection::Left,
         {120, 30}},
        {"SF along the edge",
         dtStartToFinish,
         Bar(50, 100, 0),
         Bar(10, 60, 20),
         Points({{49, 10}, {42, 10}, {42, 19}, {67, 19}, {67, 30}, {59, 30}}),
         ArrowDirection::Left,
         {60, 30}},
        {"SF straight",
         dtStartToFinish,
         Bar(100, 150, 0),
         Bar(10, 60, 20),
         Points({{99, 10}, {92, 10}, {92, 30}, {59, 30}}),
         ArrowDirection::Left,
         {60, 30}},
        {"milestone square",
         dtFinishToStart,
         Bar(30, 31, 0, BarKind::Milestone),
         Bar(100, 150, 20),
         Points({{35, 10}, {100, 10}, {100, 24}}),
         ArrowDirection::Down,
         {100, 23}},
    };
    // All cases run with yOffset 0, so the expected points are in the records' own coordinates.
    for (const Case& c : cases) {
        const LinkRoute route = RouteLink(c.type, c.source, c.dependent, 0);
        EXPECT_TRUE(Same(route.points, c.points)) << c.name << ": " << Text(route.points);
        EXPECT_EQ(route.arrow, c.arrow) << c.name;
        EXPECT_EQ(route.tip.x, c.tip.x) << c.name;
        EXPECT_EQ(route.tip.y, c.tip.y) << c.name;
    }
    // A type outside the four dependency types gives no points.
    EXPECT_TRUE(RouteLink(7, Bar(0, 10, 0), Bar(0, 10, 20), 0).points.empty());
    // The offset moves the route down: the source row's middle at 10 becomes 42.
    EXPECT_EQ(RouteLink(dtStartToStart, Bar(50, 100, 0), Bar(50, 80, 20), 32).points[0].y, 42);
}

TEST(LinkRouteTest, ArrowHeadsWidenFromTheTip)
{
    const auto down = ArrowHeadLines(ArrowDirection::Down, {100, 23});
    ASSERT_EQ(down.size(), 5u);
    EXPECT_EQ(down[0].first.x, 100);
    EXPECT_EQ(down[0].second.x, 101);
    EXPECT_EQ(down[4].first.x, 96);
    EXPECT_EQ(down[4].first.y, 19);
    EXPECT_EQ(down[4].second.x, 105);
    // For a sideways arrow the lines stand upright: the last one is at x 64 and runs from y 26 to
    // 35.
    const auto left = ArrowHeadLines(ArrowDirection::Left, {60, 30});
    EXPECT_EQ(left[4].first.x, 64);
    EXPECT_EQ(left[4].first.y, 26);
    EXPECT_EQ(left[4].second.y, 35);
}

TEST(BarHitTestTest, HotSpotsAndRows)
{
    const TaskBarRecord task = Bar(50, 150, 0, BarKind::Task, 0);
    const TaskBarRecord group = Bar(20, 200, 20, BarKind::Group, 50);
    // The list holds pointers, so the records have to outlive it.
    const std::vector<const TaskBarRecord*> rows{&task, &group};
    struct Case {
        LONG x, y;
        int row;
        BarZone zone;
    };
    // The task's end zone covers both sides of its right edge at 150: 148 and 152 hit, 153 does
    // not. At zero percent the progress zone sits at the left edge. The group gives Bar at 110,
    // halfway along, and at 199 beside its right edge, where a task would give a handle. Missing
    // the bar can still name a row, as at y 35, or give -1, as at y 3.
    const Case cases[] = {
        {152, 10, 0, BarZone::End},     {153, 10, 0, BarZone::None},    {148, 10, 0, BarZone::End},
        {51, 10, 0, BarZone::Progress}, {53, 10, 0, BarZone::Progress}, {100, 10, 0, BarZone::Bar},
        {100, 3, -1, BarZone::None},    {199, 30, 1, BarZone::Bar},     {110, 30, 1, BarZone::Bar},
        {100, 35, 1, BarZone::None},
    };
    for (const Case& c : cases) {
        const BarHit hit = HoverHitTest(rows, c.x, c.y);
        EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(hit.zone, c.zone) << c.x << "," << c.y;
    }
    // The only row spans y 40 to 60, so y 10 lies above it and y 70 below, and only the first sets
    // aboveRows. At y 45, x 100 is inside the bar and x 10 is left of it.
    TaskBarRecord lower = Bar(50, 150, 40);
    const std::vector<const TaskBarRecord*> lowRows{&lower};
    EXPECT_TRUE(TrackHitTest(lowRows, 100, 10).aboveRows);
    EXPECT_FALSE(TrackHitTest(lowRows, 100, 70).aboveRows);
    EXPECT_EQ(TrackHitTest(lowRows, 100, 45).row, 0);
    EXPECT_TRUE(TrackHitTest(lowRows, 100, 45).insideBar);
    EXPECT_FALSE(TrackHitTest(lowRows, 10, 45).insideBar);
}

} // namespace rux::control
