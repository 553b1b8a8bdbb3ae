#pragma once
// How a sheet falls onto printed pages: the page and its margins, the room the
// header, footer and printed headings take, and the bands of columns and rows
// that fit on one page. Sizes are in pixels at 96 per inch on a letter page, so
// the page count the control reports is the count the printer prints.

#include "platform/spread/workbook/Sheet.h"

#include <cstdint>
#include <vector>

namespace rux::spread {

// Lines first to last that share a page; last < first for a sheet without cells.
struct LineBand {
    std::int32_t first = 1;
    std::int32_t last = 0;
};

class PrintLayout {
public:
    explicit PrintLayout(const Sheet& sheet);

    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    bool Landscape() const { return landscape_; }
    // The cells' area on every page: left and top edge, width and height.
    double CellsLeft() const { return cellsLeft_; }
    double CellsTop() const { return cellsTop_; }
    double CellsWidth() const { return cellsWidth_; }
    double CellsHeight() const { return cellsHeight_; }
    // The header line above and the footer line below the cells, when they have text.
    double HeaderTop() const;
    double FooterTop() const;
    static constexpr double kTitleLineHeight = 20.0;

    const std::vector<LineBand>& ColumnBands() const { return columnBands_; }
    const std::vector<LineBand>& RowBands() const { return rowBands_; }
    int PageCount() const { return static_cast<int>(columnBands_.size() * rowBands_.size()); }
    // Pages run down the rows first, then across the columns; page from 0.
    const LineBand& ColumnsOfPage(int page) const;
    const LineBand& RowsOfPage(int page) const;

private:
    bool landscape_;
    double pageWidth_;
    double pageHeight_;
    double cellsLeft_ = 0;
    double cellsTop_ = 0;
    double cellsWidth_ = 0;
    double cellsHeight_ = 0;
    double marginTop_ = 0;
    double marginBottom_ = 0;
    std::vector<LineBand> columnBands_;
    std::vector<LineBand> rowBands_;
};

} // namespace rux::spread
