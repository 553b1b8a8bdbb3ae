// The page layout sketch drawn into a bitmap: the pages' places and sizes by
// count, orientation and margins, read back from the pixels.

#include "app/options/printsetup/RuxPrintPreviewControl.h"

#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/Window.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace rux::options {

namespace {

constexpr COLORREF kGrey = RGB(200, 200, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Span {
    int from = 0;
    int length = 0;
    bool operator==(const Span&) const = default;
};

// The runs of white along a row or a column: the insides of the page frames.
std::vector<Span> WhiteRuns(const MemoryCanvas& canvas, bool row, int at, int length)
{
    std::vector<Span> runs;
    for (int i = 0; i < length; ++i) {
        const bool white = (row ? canvas.Pixel(i, at) : canvas.Pixel(at, i)) == kWhite;
        if (white && (runs.empty() || runs.back().from + runs.back().length != i))
            runs.push_back({i, 0});
        if (white)
            ++runs.back().length;
    }
    return runs;
}

MemoryCanvas& Painted(MemoryCanvas& canvas, int across, int down, bool landscape, bool margins, int width, int height)
{
    RuxPrintPreviewControl sketch;
    sketch.SetPages(across, down);
    sketch.SetLandscape(landscape);
    sketch.SetShowMargins(margins);
    sketch.Paint(canvas.Dc(), width, height);
    return canvas;
}

} // namespace

TEST(PageLayoutSketchTest, PagesAreCutFromTheWidthByTheLargerCountInTheirProportionAndCentred)
{
    struct Case {
        const char* name;
        int across, down;
        bool landscape;
        int width, height;
        std::vector<Span> acrossRuns; // white insides along the middle row
        std::vector<Span> downRuns;   // along the column through the first run's middle
    };
    // A page of pitch d by e is drawn d - 5 by e - 5 with a one-pixel frame,
    // so its white inside is d - 7 by e - 7.
    const Case cases[] = {
        {"1 x 1 portrait in 210: 200 by 257", 1, 1, false, 210, 320, {{6, 193}}, {{32, 250}}},
        {"1 x 1 landscape: 200 by 155", 1, 1, true, 210, 320, {{6, 193}}, {{83, 148}}},
        {"3 across 1 down: all three fit the width",
         3,
         1,
         false,
         210,
         320,
         {{7, 59}, {73, 59}, {139, 59}},
         {{119, 77}}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(c.width, c.height);
        Painted(canvas, c.across, c.down, c.landscape, false, c.width, c.height);
        const std::vector<Span> across = WhiteRuns(canvas, true, c.height / 2, c.width);
        EXPECT_EQ(across, c.acrossRuns) << c.name;
        ASSERT_FALSE(across.empty()) << c.name;
        const int column = across.front().from + across.front().length / 2;
        EXPECT_EQ(WhiteRuns(canvas, false, column, c.height), c.downRuns) << c.name;
        // The shadow: two pixels right of and below the frame's corner.
        const Span first = across.front();
        const int right = first.from + first.length; // the frame's right edge
        EXPECT_EQ(canvas.Pixel(right + 2, c.height / 2), kBlack) << c.name;
        EXPECT_EQ(canvas.Pixel(right + 3, c.height / 2), kGrey) << c.name;
    }
}

TEST(PageLayoutSketchTest, NoPagesLeaveOnlyTheGreyGround)
{
    for (auto [across, down] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{0, 0}}) {
        MemoryCanvas canvas(120, 90);
        Painted(canvas, across, down, false, true, 120, 90);
        EXPECT_EQ(canvas.Count(kGrey), 120 * 90) << across << " x " << down;
    }
}

TEST(PageLayoutSketchTest, MarginsAreFramedAThirtySecondOfThePageWidthInsideAtFourAcross)
{
    // 4 across in 1290 pixels: a pitch of 320, so the margin frame stands 10 pixels in.
    MemoryCanvas canvas(1290, 900);
    Painted(canvas, 4, 1, false, true, 1290, 900);
    const int y = 450;
    const std::string row = canvas.Row(y, kBlack, 965, 980);
    EXPECT_EQ(row, "#.........#....") << "the page frame at 965, its margin frame at 975";
    MemoryCanvas plain(1290, 900);
    Painted(plain, 4, 1, false, false, 1290, 900);
    EXPECT_EQ(plain.Row(y, kBlack, 965, 980), "#..............");
}

TEST(PageLayoutSketchTest, TheWindowPaintsTheSketchAndFollowsItsSetters)
{
    QWidget parent;
    parent.resize(500, 400);
    RuxPrintPreviewControl sketch;
    ASSERT_TRUE(sketch.Create(&parent, QRect(10, 10, 212, 322), 3100));
    wchar_t text[16] = {};
    GetWindowTextW(sketch.Handle(), text, 16);
    EXPECT_STREQ(text, L"Preview");
    auto window = win::FindWindowObject(sketch.Handle());
    ASSERT_TRUE(window);
    const auto whiteCount = [&] {
        UpdateWindow(sketch.Handle());
        const QImage& image = window->surface.image;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(255, 255, 255) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(whiteCount(), 0) << "no pages before SetPages";
    sketch.SetPages(1, 1);
    const int portrait = whiteCount();
    EXPECT_GT(portrait, 0);
    sketch.SetLandscape(true);
    EXPECT_LT(whiteCount(), portrait) << "a landscape page is lower";
}

} // namespace rux::options
