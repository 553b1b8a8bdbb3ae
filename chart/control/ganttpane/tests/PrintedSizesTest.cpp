// The chart on paper: bars, group brackets, milestones, links with their
// stubs and arrow heads, skins and the exported background, each measured in
// the pixels of a printed page against lengths in millimetres worked out by hand.

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/control/ganttpane/tests/TestPictures.h"
#include "platform/gdi/tests/ImagePrinter.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/tests/HostWindow.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

constexpr DATE kMonday = 45292; // 1 January 2024
constexpr COLORREF kLink = RGB(128, 128, 255);

// Where a colour runs along a row (across) or down a column, from its first
// to its last pixel between from and to; (-1, -1) when it is not there.
struct Measure {
    const char* what;
    bool across;
    int at, from, to;
    COLORREF colour;
    std::pair<int, int> run; // worked out by hand
};

std::pair<int, int> Run(const ImagePrinter& page, const Measure& m)
{
    std::pair<int, int> run{-1, -1};
    for (int i = m.from; i < m.to; ++i) {
        if ((m.across ? page.Pixel(i, m.at) : page.Pixel(m.at, i)) != m.colour)
            continue;
        if (run.first < 0)
            run.first = i;
        run.second = i;
    }
    return run;
}

void ExpectRuns(const ImagePrinter& page, const std::vector<Measure>& measures)
{
    for (const Measure& m : measures)
        EXPECT_EQ(Run(page, m), m.run) << m.what << (m.across ? " along row " : " down column ") << m.at;
}

class PrintedSizesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = rux::win::testing::CreateHostWindow(720, 320);
        ASSERT_NE(pane->CreatePaneWindow(parent, RECT{0, 0, 700, 300}), nullptr);
        pane->SetGanttChartControl(control);
        // Two weeks printed in weeks: days of 50 pixels from x = 100.
        control->projectStart = kMonday;
        control->projectEnd = kMonday + 13;
        pane->put_PrintScale(psInWeeks);
    }
    void TearDown() override
    {
        pane.Release();
        DestroyWindow(parent);
    }

    CComPtr<ITask> Add(LONG parent, DATE start, DATE end)
    {
        CComPtr<ITask> task = control->AddTask(parent, L"t", start, end);
        return task;
    }
    LONG Id(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }

    // Prints every row on one page: the chart from 10 to 80 mm across and 5 to
    // 45 mm down, rows of stripe millimetres.
    void Print(ImagePrinter& printer, double factor, LONG stripe)
    {
        control->RefreshRows();
        HDC dc = CreatePrinterDeviceContext(&printer);
        ASSERT_NE(dc, nullptr);
        ASSERT_EQ(pane->put_PrintKoef(factor), S_OK);
        ASSERT_EQ(pane->PreparePrinting(HandleToLong(dc), stripe, 0), S_OK);
        ASSERT_EQ(pane->PrintChartPane(HandleToLong(dc), 0, control->RowCount() - 1, 10, 5, 80, 45), S_OK);
        ASSERT_EQ(pane->EndPrinting(), S_OK);
        DeleteDC(dc);
    }

    CComPtr<RuxGanttChartPane> pane = MakeComObject<RuxGanttChartPane>();
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    HWND parent = nullptr;
};

} // namespace

// The page is 100 x 50 mm of 1000 x 1000 pixels: 10 pixels a millimetre
// across, 20 down. The chart spans x 100..800 and y 100..900; two weeks in
// days of 50 pixels from x 100, so Tuesday the 2nd lies at x 150..200.
// Rows: A (Tuesday, 50 %), B (Wednesday) linked finish-to-start from A, the
// group G over its child C (Thursday and Friday, x 250..350) which A links
// start-to-start, the milestone M on the next Tuesday (x 500) linked
// finish-to-start from C, and Z at x 550..650 that ends the project.
TEST_F(PrintedSizesTest, BarsLinkStubsAndArrowHeadsTakeTheirSizesInMillimetres)
{
    CComPtr<ITask> a = Add(0, kMonday + 1, kMonday + 1);
    a->put_PercentComplete(50);
    CComPtr<ITask> b = Add(0, kMonday + 2, kMonday + 2);
    CComPtr<ITask> g = Add(0, kMonday + 3, kMonday + 4);
    CComPtr<ITask> c = Add(Id(g), kMonday + 3, kMonday + 4);
    CComPtr<ITask> m = Add(0, kMonday + 8, kMonday + 8);
    m->put_IsMilestone(VARIANT_TRUE);
    Add(0, kMonday + 9, kMonday + 10);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(a), Id(b), dtFinishToStart), S_OK);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(a), Id(c), dtStartToStart), S_OK);
    ASSERT_EQ(control->Tree()->DependencyLink(Id(c), Id(m), dtFinishToStart), S_OK);

    const struct {
        double factor;
        LONG stripe; // millimetres
        std::vector<Measure> measures;
    } pages[] = {
        // Factor 1, rows of 4 mm = 80 pixels from y 100.
        {1,
         4,
         {
             // A's row 100..180: bar 2.5 mm = 50 px centred, 100 + (80 - 50) / 2 = 115 .. 164.
             {"task bar", false, 190, 100, 180, kBlack, {115, 164}},
             // strip 0.8 mm = 16 px centred, 100 + (80 - 16) / 2 = 132 .. 147.
             {"progress strip", false, 160, 117, 163, kBlack, {132, 147}},
             // finish-to-start stub 2 mm = 20 px from A's end at x 200, at A's middle y 140.
             {"finish stub", true, 140, 200, 240, kLink, {200, 219}},
             // B's bar 180 + 15 = 195 .. 244; the head's tip on the row above it, at x 219,
             // 0.7 mm = 14 rows long (194 .. 181), half width 0.7 mm = 7 px at its far end.
             {"dependent bar", false, 240, 180, 260, kBlack, {195, 244}},
             {"down head end", true, 181, 205, 235, kLink, {212, 226}},
             {"past the head", true, 180, 205, 235, kLink, {219, 219}},
             // start-to-start stub 20 px left of A's start at x 150.
             {"start stub", true, 140, 100, 150, kLink, {130, 149}},
             // C's middle y 340 + 40 = 380: tip at x 249, 0.7 mm = 7 columns (249 .. 243), half width 14 px.
             {"right head end", false, 243, 350, 410, kLink, {366, 394}},
             {"past the right head", false, 242, 350, 410, kLink, {380, 380}},
             // G's row 260..340: bracket 1 mm = 20 rows from 260 + (80 - 20) / 2 = 290, top line 0.3 mm = 6 rows.
             {"bracket line", false, 300, 260, 340, kBlack, {290, 295}},
             {"bracket foot", false, 250, 260, 340, kBlack, {290, 309}},
             // foot 1 mm = 10 px wide at the top, shrinking by half a pixel a row: 10 - 6 × 10 / 20 = 7 on row 296.
             {"left foot", true, 296, 250, 300, kBlack, {250, 256}},
             {"right foot", true, 296, 300, 350, kBlack, {343, 349}},
             // M's row 420..500, middle 460 at x 500: diamond half sizes 0.8 mm = 8 px across, 16 down.
             {"diamond across", true, 460, 470, 530, kBlack, {492, 508}},
             {"diamond down", false, 500, 420, 500, kBlack, {444, 476}},
             // C's link drops at x 500 onto the diamond's top 444: tip at 443, 14 rows, 7 px each side.
             {"head on the milestone", true, 443, 470, 530, kLink, {500, 500}},
             {"its far end", true, 430, 470, 530, kLink, {493, 507}},
         }},
        // Factor 2, rows of 8 mm = 160 pixels from y 100: every length doubles.
        {2,
         8,
         {
             // bar 5 mm = 100 px, 100 + (160 - 100) / 2 = 130 .. 229.
             {"task bar", false, 190, 100, 260, kBlack, {130, 229}},
             // strip 1.6 mm = 32 px, 100 + (160 - 32) / 2 = 164 .. 195.
             {"progress strip", false, 160, 132, 228, kBlack, {164, 195}},
             // stub 4 mm = 40 px at A's middle y 180.
             {"finish stub", true, 180, 200, 260, kLink, {200, 239}},
             // B's bar 260 + 30 = 290 .. 389; head 1.4 mm = 28 rows (289 .. 262), 14 px each side.
             {"dependent bar", false, 245, 260, 420, kBlack, {290, 389}},
             {"down head end", true, 262, 215, 265, kLink, {225, 253}},
             {"past the head", true, 261, 215, 265, kLink, {239, 239}},
             {"start stub", true, 180, 100, 150, kLink, {110, 149}},
             // C's middle y 580 + 80 = 660: head 1.4 mm = 14 columns (249 .. 236), 28 px each side.
             {"right head end", false, 236, 600, 720, kLink, {632, 688}},
             {"past the right head", false, 235, 600, 720, kLink, {660, 660}},
             // G's row 420..580: bracket 2 mm = 40 rows from 480, top line 0.6 mm = 12 rows.
             {"bracket line", false, 300, 420, 580, kBlack, {480, 491}},
             {"bracket foot", false, 250, 420, 580, kBlack, {480, 519}},
             // foot 20 px at the top: 20 - 12 × 20 / 40 = 14 on row 492.
             {"left foot", true, 492, 250, 300, kBlack, {250, 263}},
             // M's middle 740 + 80 = 820: half sizes 16 px across, 32 down.
             {"diamond across", true, 820, 470, 530, kBlack, {484, 516}},
             {"diamond down", false, 500, 740, 900, kBlack, {788, 852}},
             // tip at 787 above the diamond, 28 rows up to 760, 14 px each side.
             {"head on the milestone", true, 787, 470, 530, kLink, {500, 500}},
             {"its far end", true, 760, 470, 530, kLink, {486, 514}},
         }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.factor);
        ImagePrinter printer(1000, 1000, 100, 50);
        Print(printer, page.factor, page.stripe);
        ExpectRuns(printer, page.measures);
    }
}

// Skin pictures on paper are stretched: a task bar's ends by the whole number
// of times the bar-left picture fits the bar's 50 pixels, a group bar a third
// of its picture's height in millimetres high, the milestone picture over
// 1.5 mm each side of the milestone.
TEST_F(PrintedSizesTest, SkinsAreStretchedToThePrintedSizes)
{
    constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
    constexpr COLORREF kOrange = RGB(255, 128, 0);
    pane->SetSkinBitmaps(MakePicture(3, 12, kRed), MakePicture(1, 12, kGreen), MakePicture(4, 12, kBlue),
                         MakePicture(2, 6, kRed), MakePicture(1, 6, kGreen), MakePicture(2, 6, kBlue),
                         MakePicture(12, 12, kOrange));
    Add(0, kMonday + 1, kMonday + 1); // x 150..200
    CComPtr<ITask> g = Add(0, kMonday + 3, kMonday + 4);
    Add(Id(g), kMonday + 3, kMonday + 4);                // x 250..350
    CComPtr<ITask> m = Add(0, kMonday + 8, kMonday + 8); // x 500
    m->put_IsMilestone(VARIANT_TRUE);
    ImagePrinter printer(1000, 1000, 100, 50);
    Print(printer, 1, 4);

    // Each part tinted halfway to the default bar colour (192, 224, 255).
    constexpr COLORREF kTintedRed = RGB(223, 112, 128), kTintedGreen = RGB(96, 239, 128);
    constexpr COLORREF kTintedBlue = RGB(96, 112, 255);
    ExpectRuns(printer, {
                            // The bar 115..164 is 50 px high: 50 / 12 = 4 times the 12-px pictures,
                            // a left end 4 × 3 = 12 px, a right end 4 × 4 = 16 px, the centre between.
                            {"bar left", true, 120, 140, 210, kTintedRed, {150, 161}},
                            {"bar centre", true, 120, 140, 210, kTintedGreen, {162, 183}},
                            {"bar right", true, 120, 140, 210, kTintedBlue, {184, 199}},
                            {"bar height", false, 190, 100, 180, kTintedBlue, {115, 164}},
                            // G's row 180..260: 6 px picture / 3 = 2 mm = 40 px from 180 + 20 = 200;
                            // 40 / 6 = 6 times, ends 2 × 6 = 12 px.
                            {"group height", false, 300, 180, 260, kGreen, {200, 239}},
                            {"group left", true, 220, 240, 360, kRed, {250, 261}},
                            {"group right", true, 220, 240, 360, kBlue, {338, 349}},
                            // M's row 340..420, middle 380: 1.5 mm = 15 px across and 30 px down on each side.
                            {"milestone across", true, 380, 470, 530, kOrange, {485, 514}},
                            {"milestone down", false, 500, 340, 420, kOrange, {350, 409}},
                        });
}

// An exported picture shows the background picture from the chart's top-left
// corner (x 100, y 100); paper stays white.
TEST_F(PrintedSizesTest, TheBackgroundPictureIsExportedFromTheChartsCornerAndNeverPrinted)
{
    constexpr COLORREF kYellow = RGB(255, 255, 0), kMark = RGB(0, 0, 200);
    pane->SetBackgroundBitmap(MakePicture(7, 5, kYellow, {{0, 0, kMark}}));
    const struct {
        bool exporting;
        COLORREF tileCorner, besideIt;
    } cases[] = {{true, kMark, kYellow}, {false, kWhite, kWhite}};
    for (const auto& c : cases) {
        pane->SetExportToImageMode(c.exporting ? VARIANT_TRUE : VARIANT_FALSE);
        ImagePrinter printer(1000, 1000, 100, 50);
        Print(printer, 1, 4);
        // Tiles of 7 x 5 from (100, 100): corners at (107, 105) and (114, 110);
        // a picture drawn from the page's corner would mark (105, 100).
        EXPECT_EQ(printer.Pixel(107, 105), c.tileCorner) << c.exporting;
        EXPECT_EQ(printer.Pixel(114, 110), c.tileCorner) << c.exporting;
        EXPECT_EQ(printer.Pixel(105, 100), c.besideIt) << c.exporting;
        EXPECT_EQ(printer.Pixel(108, 105), c.besideIt) << c.exporting;
    }
}
} // namespace rux::control
