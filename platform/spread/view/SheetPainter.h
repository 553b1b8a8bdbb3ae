#pragma once
// Draws a part of a sheet with a QPainter in pixels at 96 per inch: cell
// backgrounds, texts by type with their fonts, colours and alignment, check
// boxes, buttons and cell pictures, the grid and the row and column headings.
// The sheet window and printing both draw through it.

#include "platform/spread/view/PrintLayout.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <string>

class QPainter;
class QRectF;

namespace rux::spread {

class Workbook;
struct CellStyle;

struct SheetPaintOptions {
    bool grid = true;
    bool colHeaders = true;
    bool rowHeaders = true;
    bool color = true;      // cell colours; false draws black on white
    bool selection = false; // the selection and the active cell, for the screen
    // Draws an owner-drawn cell over its background; such cells show nothing else.
    std::function<void(std::int32_t col, std::int32_t row, const QRectF& rect)> ownerDraw;
};

class SheetPainter {
public:
    SheetPainter(Workbook& book, int sheet);

    // Draws the columns and rows of the bands with the first cell's top-left
    // corner at origin; headings, when asked for, stand left of and above it.
    void Paint(QPainter& painter, QPointF origin, const LineBand& cols, const LineBand& rows,
               const SheetPaintOptions& options);

    // The heading text of a column (letters) or row (its number), or the heading cell's own text.
    std::wstring ColumnHeading(std::int32_t col);
    std::wstring RowHeading(std::int32_t row);

private:
    void PaintCell(QPainter& painter, const QRectF& rect, std::int32_t col, std::int32_t row,
                   const SheetPaintOptions& options);
    void PaintRowHeaders(QPainter& painter, double left, double top, double height, std::int32_t row,
                         const SheetPaintOptions& options);
    void PaintHeaderColumnHeadings(QPainter& painter, double left, double top, double height);
    void PaintCellPicture(QPainter& painter, const QRectF& rect, const CellStyle& style, std::int32_t col,
                          std::int32_t row);
    QRectF PaintButtonPicture(QPainter& painter, const QRectF& face, const CellStyle& style, std::int32_t col,
                              std::int32_t row);
    void PaintHeading(QPainter& painter, const QRectF& rect, const std::wstring& text);
    void PaintText(QPainter& painter, const QRectF& rect, const CellStyle& style, const std::wstring& text, bool color);

    Workbook& book_;
    int sheet_;
};

} // namespace rux::spread
