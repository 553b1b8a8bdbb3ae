/*
 * Divides a sheet into page-sized bands of columns and rows once, in the constructor, from the
 * print settings and the pixel sizes of the lines. A page is one column band crossed with one row
 * band, and the page lookups pick that pair by arithmetic. Later changes to the sheet do not reach
 * a finished layout, so it must be built anew after them.
 */
#include "platform/spread/view/PrintLayout.h"

#include "platform/spread/view/SheetGeometry.h"

#include <algorithm>

namespace rux::spread {

namespace {

constexpr double kLetterShortSide = 8.5 * 96;
constexpr double kLetterLongSide = 11.0 * 96;

// Consecutive lines that fit in room; a line wider than the room gets a page of its own.
template <class Size>
std::vector<LineBand> Bands(double room, std::int32_t last, Size size)
{
    // Starting with an empty band keeps the list from being empty, so a sheet without cells has
    // one page and the page lookups can divide by the band count.
    std::vector<LineBand> bands{LineBand{1, 0}};
    double used = 0;
    for (std::int32_t line = 1; line <= last; ++line) {
        double next = size(line);
        // With room 100, sizes 60, 30, 120 give bands 1-2 and 3-3; testing used > 0 avoids an
        // empty band before an oversized first line.
        if (used > 0 && used + next > room) {
            bands.push_back(LineBand{line, line - 1});
            used = 0;
        }
        used += next;
        bands.back().last = line;
    }
    return bands;
}

} // namespace

// landscape_ must stay declared before the page sizes, which are initialised from it.
PrintLayout::PrintLayout(const Sheet& sheet)
    : landscape_(sheet.Print().orientation == 2), pageWidth_(landscape_ ? kLetterLongSide : kLetterShortSide),
      pageHeight_(landscape_ ? kLetterShortSide : kLetterLongSide)
{
    const PrintSettings& print = sheet.Print();
    marginTop_ = print.marginTop / kTwipsPerPixel;
    marginBottom_ = print.marginBottom / kTwipsPerPixel;
    double headingWidth = print.rowHeaders ? RowHeadingsPixels(sheet) : 0;
    double headingHeight = print.colHeaders ? PixelsOfRow(sheet, 0) : 0;
    cellsLeft_ = print.marginLeft / kTwipsPerPixel + headingWidth;
    cellsTop_ = marginTop_ + (print.header.empty() ? 0 : kTitleLineHeight) + headingHeight;
    double cellsRight = pageWidth_ - print.marginRight / kTwipsPerPixel;
    double cellsBottom = pageHeight_ - marginBottom_ - (print.footer.empty() ? 0 : kTitleLineHeight);
    cellsWidth_ = std::max(cellsRight - cellsLeft_, 1.0);
    cellsHeight_ = std::max(cellsBottom - cellsTop_, 1.0);

    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    sheet.UsedExtent(&lastCol, &lastRow);
    columnBands_ = Bands(cellsWidth_, std::min(lastCol, sheet.MaxCols()),
                         [&](std::int32_t col) { return PixelsOfColumn(sheet, col); });
    rowBands_ = Bands(cellsHeight_, std::min(lastRow, sheet.MaxRows()),
                      [&](std::int32_t row) { return PixelsOfRow(sheet, row); });
}

double PrintLayout::HeaderTop() const
{
    return marginTop_;
}

double PrintLayout::FooterTop() const
{
    return pageHeight_ - marginBottom_ - kTitleLineHeight;
}

const LineBand& PrintLayout::ColumnsOfPage(int page) const
{
    // With 3 row bands, page 4 takes column band 4 / 3 = 1 and row band 4 % 3 = 1.
    return columnBands_[static_cast<std::size_t>(page) / rowBands_.size()];
}

const LineBand& PrintLayout::RowsOfPage(int page) const
{
    return rowBands_[static_cast<std::size_t>(page) % rowBands_.size()];
}

} // namespace rux::spread
