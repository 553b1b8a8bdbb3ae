// Cutting the chart into pages: row heights and page counts of the scale and
// fit modes, which rows each page holds, and the header and footer templates.
#include "chart/control/chartcontrol/printing/ChartPrintLayout.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

// A4 portrait at 10 pixels a millimetre.
constexpr PageMetrics kA4{210, 297, 2100, 2970};

// Lays out with the tree taking 0.25 of the width. A failed result only marks the test as failed
// and the layout is still returned, so cases that expect E_FAIL call ChartPrintLayout::Compute
// themselves.
ChartPrintLayout Compute(const ChartPrintSettings& settings, LONG tasks, LONG headerLines = 0, LONG footerLines = 1)
{
    ChartPrintLayout layout;
    EXPECT_EQ(ChartPrintLayout::Compute(settings, kA4, headerLines, footerLines, 0.25, tasks, layout), S_OK);
    return layout;
}

TEST(ChartPrintLayout, ScaleModeTwoPagesAcrossDoublesEverySize)
{
    ChartPrintSettings settings;
    settings.pagesAcross = 2;
    const ChartPrintLayout l = Compute(settings, 100);
    EXPECT_EQ(l.row, 12);
    EXPECT_EQ(l.timeline, 20);
    // Two pages of 190 each make 380, and the tree takes 0.25 * 380 = 95.
    EXPECT_EQ(l.totalWidth, 380);
    EXPECT_EQ(l.treeWidth, 95);
    // Page 3 is the left half of the second page row.
    const PrintedPage third = PageOf(l, 3, 100);
    EXPECT_EQ(third.column, 1);
    EXPECT_EQ(third.pageRow, 2);
    EXPECT_EQ(third.offset, 0);
    EXPECT_FALSE(third.withTimeline);
    EXPECT_EQ(PageOf(l, 4, 100).offset, 190);
    // A page row is counted whole, so with two pages across the count stays even.
    EXPECT_EQ(l.pageCount % 2, 0);
}

TEST(ChartPrintLayout, FitModeFillsThePagesDown)
{
    ChartPrintSettings settings;
    settings.scaleMode = false;
    settings.fitPagesDown = 2;
    // Without header and footer lines only the timeline and gap reduce the height. 100 tasks on 2
    // pages need 50 rows each, and 265 / 50 = 5.3 is cut to 5.
    const ChartPrintLayout l = Compute(settings, 100, 0, 0);
    EXPECT_EQ(l.row, 5); // (277 - 10 - 2) / 50
    EXPECT_DOUBLE_EQ(l.factor, 5.0 / 6);
    // Scaled sizes lose their fraction: 10 * 5 / 6 = 8.33 gives 8, and a gap of 2 becomes 1.67,
    // cut to 1 instead of rounded to 2.
    EXPECT_EQ(l.timeline, 8);
    EXPECT_EQ(l.gap, 1);
    EXPECT_EQ(l.pageCount, 2);
}

TEST(ChartPrintLayout, PagesCoverEveryTaskOnceInOrder)
{
    for (const bool everyPage : {false, true}) {
        for (const SHORT across : {1, 3}) {
            ChartPrintSettings settings;
            settings.pagesAcross = across;
            settings.timelineOnEveryPage = everyPage;
            const LONG tasks = 250;
            const ChartPrintLayout l = Compute(settings, tasks);
            LONG next = 0;
            // Pages side by side hold the same tasks, so stepping by across visits the first page
            // of each page row: 1, 4, 7 with three across.
            for (LONG page = 1; page <= l.pageCount; page += l.across) {
                const PrintedPage p = PageOf(l, page, tasks);
                ASSERT_FALSE(p.empty) << page;
                EXPECT_EQ(p.withTimeline, everyPage || p.pageRow == 1);
                // next is the first task not yet seen. A page row starting beyond it fails; one
                // starting at or before it passes.
                EXPECT_LE(p.first, next) << "page " << page << " leaves a task out";
                next = p.last + 1;
            }
            // Task indexes start at 0 and last is inclusive, so covering 250 tasks ends with last
            // at 249 and next at 250.
            EXPECT_EQ(next, tasks) << "every page " << everyPage << " across " << across;
            EXPECT_TRUE(PageOf(l, l.pageCount + 1, tasks).empty);
        }
    }
}

TEST(ChartPrintLayout, EmptyProjectsAndFailures)
{
    ChartPrintSettings settings;
    // The timeline on the first page alone takes a page row of its own.
    EXPECT_EQ(Compute(settings, 0).pageCount, 1);
    // A timeline repeated on every page gets no page row of its own, so without tasks nothing is
    // left to print.
    settings.timelineOnEveryPage = true;
    EXPECT_EQ(Compute(settings, 0).pageCount, 0);

    ChartPrintLayout l;
    ChartPrintSettings fit;
    fit.scaleMode = false;
    EXPECT_EQ(ChartPrintLayout::Compute(fit, kA4, 0, 1, 0.25, 0, l), E_FAIL) << "fit mode without tasks";
    ChartPrintSettings huge;
    huge.pagesAcross = 60; // rows of 360 mm fit no page
    EXPECT_EQ(ChartPrintLayout::Compute(huge, kA4, 0, 1, 0.25, 10, l), E_FAIL);
}

TEST(ChartPrintLayout, PageCountsBelowOneAreReadAsOne)
{
    for (const SHORT bad : {0, -3}) {
        ChartPrintSettings settings;
        settings.pagesAcross = bad;
        EXPECT_EQ(Compute(settings, 10).across, 1);
        // The page counts of fit mode follow the same rule as pagesAcross.
        settings.scaleMode = false;
        settings.fitPagesAcross = bad;
        settings.fitPagesDown = bad;
        const ChartPrintLayout l = Compute(settings, 10);
        EXPECT_EQ(l.across, 1);
        EXPECT_GT(l.pageCount, 0);
    }
    EXPECT_TRUE(PageOf(Compute({}, 10), 0, 10).empty) << "pages count from 1";
}

TEST(ChartPrintLayout, HeaderAndFooterTemplates)
{
    EXPECT_EQ(TemplateLineCount(L""), 0);
    EXPECT_EQ(TemplateLineCount(L"Plan"), 1);
    EXPECT_EQ(TemplateLineCount(L"Plan/nPage /p"), 2);
    // On page 3 of 12, "/p///pc" reads as /p, // and /pc, giving "3/12". /pc has to be matched
    // before /p, or it would give "3c". Unknown codes and a trailing slash stay as written.
    const struct {
        const wchar_t* text;
        const wchar_t* expanded;
    } cases[] = {
        {L"/p///pc", L"3/12"}, {L"//p", L"/p"},    {L"a/nb", L"a\nb"},
        {L"/x", L"/x"},        {L"end/", L"end/"}, {L"/pc of /pc", L"12 of 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandTemplate(c.text, 3, 12), c.expanded) << c.text;
    ChartPrintSettings settings;
    // The last two arguments are the header and footer line counts.
    EXPECT_EQ(Compute(settings, 10, 2, 1).header, 8);
}

} // namespace

} // namespace rux::control
