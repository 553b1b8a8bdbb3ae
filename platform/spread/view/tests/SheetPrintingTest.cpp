// Printing a sheet: header and footer codes, the page layout the page count
// reports, and the print method writing a PDF with that many pages.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/view/tests/OwnerDrawSink.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/OwnerDrawEvent.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SheetPrinter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>

namespace rux::spread {
namespace {

using namespace testing;

// Checks how title codes expand, then prints sheets through a control and a temporary folder made
// afresh for each test. The print tests fill cells, set options by dispatch, name a file through
// PrintFile and only then invoke the print method, because the call takes both as they stand. The
// pages found in the PDF are compared with the count the control reports. The owner-draw test adds
// an event sink and also paints one page into an image, where single pixels can be read.
int PdfPages(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty string and so 0 pages, which fails the caller's
    // comparison instead of throwing.
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The character after "/Page" must not be an s, so "/Type /Page" followed by a line break
    // counts, while the page tree's "/Type /Pages" does not.
    std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

TEST(SheetPrinterTitle, CodesExpand)
{
    struct Case {
        const wchar_t* codes;
        const wchar_t* left;
        const wchar_t* centre;
        const wchar_t* right;
    };
    // The longer code wins: "/p///pc" reads as /p, // and /pc, giving 2, a slash and 7. Text
    // before any alignment code goes left, a code's letter may be upper case, and an unknown code
    // such as /z or a slash at the very end stays as written.
    const Case cases[] = {
        {L"/p///pc", L"2/7", L"", L""},
        {L"Page /p of /pc", L"Page 2 of 7", L"", L""},
        {L"/lLeft/cMiddle /n/rRight", L"Left", L"Middle Costs", L"Right"},
        {L"/P//", L"2/", L"", L""},
        {L"a/zb/", L"a/zb/", L"", L""},
    };
    for (const Case& c : cases) {
        SheetPrinter::TitleParts parts = SheetPrinter::ExpandTitle(c.codes, 2, 7, L"Costs");
        EXPECT_EQ(parts.left, c.left) << c.codes;
        EXPECT_EQ(parts.centre, c.centre) << c.codes;
        EXPECT_EQ(parts.right, c.right) << c.codes;
    }
}

class SheetPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        // The process id and the test's name keep test runs that share the temporary directory
        // from writing to, or removing, each other's files.
        folder =
            std::filesystem::temp_directory_path() / ("sheetprinting-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes to the first sheet whichever sheet is the working one. Columns and rows count from 1,
    // and each cell holds the product of the two, so none is empty.
    void Fill(std::int32_t cols, std::int32_t rows)
    {
        for (std::int32_t row = 1; row <= rows; ++row)
            for (std::int32_t col = 1; col <= cols; ++col)
                control->Book().SetCellText(0, col, row, std::to_wstring(col * row), nullptr);
    }
    LONG PageCount() { return AsLong(Get(control, 284)); }

    CComPtr<SpreadControl> control;
    std::filesystem::path folder;
};

TEST_F(SheetPrintingTest, PagesFollowTheSheetMarginsAndOrientation)
{
    EXPECT_EQ(PageCount(), 1) << "an empty sheet prints one page";
    Fill(3, 100);
    // The baseline for the two comparisons below. Orientation is put back before the margin
    // changes, so each comparison differs from it in one setting only.
    const LONG portrait = PageCount();
    EXPECT_GT(portrait, 1);
    Put(control, 214, CComVariant(static_cast<LONG>(2)));
    EXPECT_GT(PageCount(), portrait) << "a landscape page holds fewer rows";
    Put(control, 214, CComVariant(static_cast<LONG>(1)));
    Put(control, 89, CComVariant(static_cast<LONG>(7200)));
    EXPECT_GT(PageCount(), portrait) << "a wider top margin leaves room for fewer rows";

    // Columns beyond the page's width go on pages of their own, every band of rows again.
    Put(control, 89, CComVariant(static_cast<LONG>(720)));
    Fill(40, 100);
    // Built after the margin is put back and the columns are filled, so that it sees the same
    // sheet as the count it is compared with.
    PrintLayout layout(control->Book().SheetAt(0));
    EXPECT_GT(layout.ColumnBands().size(), 1u);
    // Each band of columns is printed with each band of rows: 3 column bands and 2 row bands would
    // make 6 pages.
    EXPECT_EQ(PageCount(), static_cast<LONG>(layout.ColumnBands().size() * layout.RowBands().size()));
    EXPECT_EQ(layout.ColumnBands().back().last, 40);
    EXPECT_EQ(layout.RowBands().back().last, 100);
}

TEST_F(SheetPrintingTest, PrintMethodWritesThePagesItCounts)
{
    Fill(12, 150);
    Put(control, 84, CComVariant(L"/cCosts"));
    Put(control, 82, CComVariant(L"/p///pc"));
    Put(control, 81, CComVariant(true));
    control->PrintFile() = (folder / "sheet.pdf").wstring();
    ASSERT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}), S_OK);
    EXPECT_EQ(PdfPages(folder / "sheet.pdf"), PageCount());
    EXPECT_GT(PageCount(), 1);

    // The working sheet prints, not the shown one.
    Put(control, 381, CComVariant(static_cast<LONG>(2)));
    // The added sheet is empty and so prints one page; printing the filled first sheet by mistake
    // would give several.
    Put(control, 405, CComVariant(static_cast<LONG>(2)));
    control->PrintFile() = (folder / "second.pdf").wstring();
    ASSERT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}), S_OK);
    EXPECT_EQ(PdfPages(folder / "second.pdf"), 1);
}

TEST_F(SheetPrintingTest, AFileThatCannotBeWrittenIsReportedAsAFailure)
{
    Fill(2, 2);
    // The parent folder does not exist, and the print method must fail without creating it.
    control->PrintFile() = (folder / "missing" / "sheet.pdf").wstring();
    EXPECT_FAILED(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(SheetPrintingTest, OwnerDrawnCellsAreDrawnByTheSinksOnThePage)
{
    CComPtr<OwnerDrawSink> sink = MakeComObject<OwnerDrawSink>(control.p);
    CComPtr<IConnectionPoint> point;
    control->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.p, &cookie), S_OK);
    Fill(3, 4);
    ASSERT_EQ(Put(control, 340, CComVariant(static_cast<LONG>(2))), S_OK);
    for (auto [col, row] : {std::pair<LONG, LONG>{-999, 2}, {2, 3}}) {
        Put(control, 22, CComVariant(col));
        Put(control, 102, CComVariant(row));
        Put(control, 18, CComVariant(static_cast<LONG>(11)));
    }
    const Sheet& sheet = control->Book().SheetAt(0);

    // Printing raises DrawItem for each owner-drawn cell with the printer's device context.
    control->PrintFile() = (folder / "owner.pdf").wstring();
    ASSERT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}), S_OK);
    EXPECT_EQ(PdfPages(folder / "owner.pdf"), 1);
    ASSERT_EQ(sink->calls.size(), 2u);
    for (const std::vector<LONG>& call : sink->calls) {
        EXPECT_NE(call[2], 0);
        // The event gives twips and the geometry gives pixels. At 96 dots per inch a pixel is 1440
        // / 96 = 15 twips, so a column 64 pixels wide spans 960.
        EXPECT_EQ(call[5] - call[3], PixelsOfColumn(sheet, call[0]) * 15) << call[0];
        EXPECT_EQ(call[6] - call[4], PixelsOfRow(sheet, call[1]) * 15) << call[0];
    }
    // Cells are drawn from the top row down, so the header column's cell in row 2 comes before the
    // cell in row 3.
    EXPECT_EQ((std::vector<LONG>{sink->calls[0][0], sink->calls[0][1], sink->calls[1][0], sink->calls[1][1]}),
              (std::vector<LONG>{-999, 2, 2, 3}));

    // What the sinks draw lands on the page where the cell stands, over a blank cell.
    sink->calls.clear();
    PrintLayout layout(sheet);
    QImage page(static_cast<int>(layout.PageWidth()), static_cast<int>(layout.PageHeight()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    SheetPrinter printer(control->Book(), 0);
    // Must be set before PaintPage, which has no other way here to reach the control's sinks.
    printer.SetOwnerDraw([this](HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect) {
        FireDrawItem(*control, 0, dc, col, row, rect);
    });
    printer.PaintPage(painter, layout, 0);
    painter.end();
    ASSERT_EQ(sink->calls.size(), 2u);
    for (const std::vector<LONG>& call : sink->calls) {
        // Half the sum of two edges is the middle in twips, and a further 15 makes pixels: edges
        // 960 and 1920 give 2880 / 30 = 96.
        QPoint centre((call[3] + call[5]) / 30, (call[4] + call[6]) / 30);
        EXPECT_EQ(page.pixelColor(centre), QColor(0, 0, 255)) << call[0];
    }
    point->Unadvise(cookie);
}

} // namespace
} // namespace rux::spread
