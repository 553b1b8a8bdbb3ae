/*
 * Paints bands of a sheet row by row, each cell in layers: background, content by cell type, grid
 * lines, then the selection. Row headings are drawn along with their row, column headings after
 * all the cells. Hidden lines measure 0 pixels and are skipped, so they neither draw nor move what
 * follows. Sizes come from the same pixel functions that the print layout uses, which keeps the
 * drawing within the bands it was given.
 */
#include "platform/spread/view/SheetPainter.h"

#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/workbook/Workbook.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/oleaut/variant/Picture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cmath>

namespace rux::spread {

namespace {

const QColor kGridColor(192, 192, 192);
const QColor kHeadingColor(224, 224, 224);
// The alpha of 60 out of 255 lets the cell show through the selection.
const QColor kSelectionColor(0, 96, 215, 60);

// OLE colours keep red in the low byte: 0x00BBGGRR.
QColor FromOleColor(std::int32_t color)
{
    // 0x0000C0FF gives red 255, green 192 and blue 0; bits above the low three bytes are dropped.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A 10-point font comes to 13.33 and is set as 13 pixels. The lower bound of 1 is needed because
// Qt refuses pixel sizes of zero or less.
QFont CellFont(const CellStyle& style)
{
    QFont font(ToQString(style.fontName));
    // Pixels, not points: the painter's units are 1/96 inch on the screen and on paper alike.
    font.setPixelSize(std::max(1, static_cast<int>(style.fontSize * kPixelsPerPoint + 0.5)));
    font.setBold(style.fontBold != 0);
    font.setItalic(style.fontItalic != 0);
    font.setUnderline(style.fontUnderline != 0);
    return font;
}

Qt::Alignment TextAlignment(std::int32_t hAlign)
{
    // 1 is right and 2 is centred; every other value falls back to left.
    Qt::Alignment horizontal = hAlign == 1 ? Qt::AlignRight : hAlign == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

// The pixels behind a picture object; null when it has none to show.
const QImage* PicturePixels(IDispatch* picture)
{
    // An object without IPicture leaves drawable empty, which ends in the same null as a picture
    // without a bitmap. The pixels returned are borrowed, so callers draw them at once and keep no
    // pointer.
    CComQIPtr<IPicture> drawable(picture);
    OLE_HANDLE handle = 0;
    if (!drawable || FAILED(drawable->get_Handle(&handle)))
        return nullptr;
    const QImage* pixels = gdi::BitmapPixels(HandleFromNumber<HBITMAP>(handle));
    return pixels != nullptr && !pixels->isNull() ? pixels : nullptr;
}

// A picture at its own size (a pixel a unit, as on the screen) with its top-left at corner, clipped to clip.
void DrawPicture(QPainter& painter, const QImage& pixels, QPointF corner, const QRectF& clip)
{
    // Saving and restoring confines the clip to this picture; otherwise it would cut off the cells
    // drawn next.
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    // Centring can give half positions, which would blur the image: a picture 15 wide centred in a
    // cell 64 wide starts at 24.5 and is moved to 25.
    painter.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), pixels);
    painter.restore();
}

IDispatch* PictureOf(const Workbook& book, int sheet, std::int32_t col, std::int32_t row, CellPictureKind kind)
{
    // A cell that was not found counts as one without a picture.
    const Cell* cell = book.SheetAt(sheet).Find(col, row);
    return cell != nullptr ? cell->Picture(kind) : nullptr;
}

} // namespace

// Holds the workbook by reference, so the workbook must outlive the painter.
SheetPainter::SheetPainter(Workbook& book, int sheet) : book_(book), sheet_(sheet) {}

std::wstring SheetPainter::ColumnHeading(std::int32_t col)
{
    std::wstring own = book_.TextAt(sheet_, col, 0);
    if (!own.empty())
        return own;
    std::wstring letters;
    // Letters have no zero digit, hence the n - 1 in both places. Column 28 gives B from 27 % 26 =
    // 1, then n = 27 / 26 = 1 gives A in front: AB. Column 26 gives Z and stops, since 25 / 26 is
    // 0.
    for (std::int32_t n = col; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (n - 1) % 26));
    return letters;
}

std::wstring SheetPainter::RowHeading(std::int32_t row)
{
    std::wstring own = book_.TextAt(sheet_, 0, row);
    return own.empty() ? std::to_wstring(row) : own;
}

// The caller must leave room left of and above origin for the headings it asks for, because they
// are placed outward from that point.
void SheetPainter::Paint(QPainter& painter, QPointF origin, const LineBand& cols, const LineBand& rows,
                         const SheetPaintOptions& options)
{
    const Sheet& sheet = book_.SheetAt(sheet_);
    double y = origin.y();
    for (std::int32_t row = rows.first; row <= rows.last; ++row) {
        double height = PixelsOfRow(sheet, row);
        double x = origin.x();
        // The height test in the loop condition passes over all cells of a hidden row at once.
        for (std::int32_t col = cols.first; col <= cols.last && height > 0; ++col) {
            double width = PixelsOfColumn(sheet, col);
            if (width > 0)
                PaintCell(painter, QRectF(x, y, width, height), col, row, options);
            x += width;
        }
        if (options.rowHeaders && height > 0)
            PaintRowHeaders(painter, origin.x() - RowHeadingsPixels(sheet), y, height, row, options);
        y += height;
    }
    if (options.colHeaders) {
        double headingHeight = PixelsOfRow(sheet, 0);
        // The row-header columns get headings of their own only when both kinds of heading are on.
        if (options.rowHeaders)
            PaintHeaderColumnHeadings(painter, origin.x() - RowHeadingsPixels(sheet), origin.y() - headingHeight,
                                      headingHeight);
        double x = origin.x();
        for (std::int32_t col = cols.first; col <= cols.last; ++col) {
            double width = PixelsOfColumn(sheet, col);
            if (width > 0)
                PaintHeading(painter, QRectF(x, origin.y() - headingHeight, width, headingHeight), ColumnHeading(col));
            x += width;
        }
    }
}

// The row number, then the cells of the further row-header columns, which draw as any cell.
void SheetPainter::PaintRowHeaders(QPainter& painter, double left, double top, double height, std::int32_t row,
                                   const SheetPaintOptions& options)
{
    const Sheet& sheet = book_.SheetAt(sheet_);
    double numbersWidth = PixelsOfColumn(sheet, 0);
    PaintHeading(painter, QRectF(left, top, numbersWidth, height), RowHeading(row));
    // The loop starts one past kFirstRowHeaderColumn because that number is another address of
    // column 0, just drawn as the row number.
    for (std::int32_t col = kFirstRowHeaderColumn + 1; col <= sheet.RowHeaderCols().Last(); ++col) {
        double width = PixelsOfColumn(sheet, col);
        if (width > 0)
            PaintCell(painter, QRectF(left + RowHeaderColumnLeft(sheet, col), top, width, height), col, row, options);
    }
}

// Above the further row-header columns: their own heading texts.
void SheetPainter::PaintHeaderColumnHeadings(QPainter& painter, double left, double top, double height)
{
    const Sheet& sheet = book_.SheetAt(sheet_);
    // These columns have no letters, so a column without its own text gets an empty heading.
    for (std::int32_t col = kFirstRowHeaderColumn + 1; col <= sheet.RowHeaderCols().Last(); ++col) {
        double width = PixelsOfColumn(sheet, col);
        if (width > 0)
            PaintHeading(painter, QRectF(left + RowHeaderColumnLeft(sheet, col), top, width, height),
                         book_.TextAt(sheet_, col, 0));
    }
}

// The order of the layers matters: the background would wipe out anything drawn earlier, and the
// grid and selection must lie over pictures and text.
void SheetPainter::PaintCell(QPainter& painter, const QRectF& rect, std::int32_t col, std::int32_t row,
                             const SheetPaintOptions& options)
{
    const CellStyle style = book_.StyleAt(sheet_, col, row);
    painter.fillRect(rect, options.color ? FromOleColor(style.backColor) : QColor(Qt::white));
    std::wstring text = book_.TextAt(sheet_, col, row);
    switch (style.Type()) {
    case CellType::CheckBox: {
        QRectF box(rect.left() + 3, rect.center().y() - 6, 12, 12);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        // Only the exact text 1 draws the tick; anything else leaves the box empty.
        if (text == L"1") {
            // Seen from the box's corner, the tick runs from (2, 6) to (10, 10) and up to (10, 2).
            painter.drawLine(box.topLeft() + QPointF(2, 6), box.bottomRight() - QPointF(2, 2));
            painter.drawLine(box.bottomRight() - QPointF(2, 2), box.topRight() + QPointF(-2, 2));
        }
        break;
    }
    case CellType::Button: {
        QRectF face = rect.adjusted(1, 1, -1, -1);
        painter.fillRect(face, QColor(212, 208, 200));
        // Light top and left edges against dark bottom and right ones make the face look raised.
        painter.setPen(Qt::white);
        painter.drawLine(face.topLeft(), face.topRight());
        painter.drawLine(face.topLeft(), face.bottomLeft());
        painter.setPen(Qt::darkGray);
        painter.drawLine(face.bottomLeft(), face.bottomRight());
        painter.drawLine(face.topRight(), face.bottomRight());
        // A copy keeps the cell's font while the button's own text colour and centring replace the
        // cell's.
        CellStyle buttonStyle = style;
        buttonStyle.foreColor = style.buttonTextColor;
        buttonStyle.hAlign = 2;
        // The picture is drawn while the arguments are evaluated, so the text comes after it and
        // is confined to the rectangle it leaves free.
        PaintText(painter, PaintButtonPicture(painter, face, style, col, row), buttonStyle, style.buttonText,
                  options.color);
        break;
    }
    case CellType::Picture: PaintCellPicture(painter, rect, style, col, row); break;
    // Without a callback the cell shows just its background, grid and selection.
    case CellType::OwnerDrawn:
        if (options.ownerDraw) {
            // The drawing is someone else's: whatever it leaves in the painter stays with it.
            painter.save();
            options.ownerDraw(col, row, rect);
            painter.restore();
        }
        break;
    default: PaintText(painter, rect.adjusted(2, 0, -2, 0), style, text, options.color); break;
    }
    // Each cell draws only its right and bottom lines; the left and top ones come from its
    // neighbours, so no line is drawn twice.
    if (options.grid) {
        painter.setPen(kGridColor);
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (options.selection) {
        const SheetView& view = book_.SheetAt(sheet_).View();
        const CellBlock& block = view.selection;
        // The block includes both its end columns and its end rows.
        if (col >= block.col && col <= block.col2 && row >= block.row && row <= block.row2)
            painter.fillRect(rect, kSelectionColor);
        if (col == view.activeCol && row == view.activeRow) {
            painter.setPen(QPen(Qt::black, 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its path, so moving the frame in by 1 keeps the
            // whole stroke inside the cell.
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
        }
    }
}

// A picture cell's picture: centred when the cell asks for it, else at the cell's top-left corner.
void SheetPainter::PaintCellPicture(QPainter& painter, const QRectF& rect, const CellStyle& style, std::int32_t col,
                                    std::int32_t row)
{
    const QImage* pixels = PicturePixels(PictureOf(book_, sheet_, col, row, CellPictureKind::Picture));
    if (pixels == nullptr)
        return;
    QPointF corner = rect.topLeft();
    if (style.pictureCenter != 0)
        corner = rect.center() - QPointF(pixels->width() / 2.0, pixels->height() / 2.0);
    DrawPicture(painter, *pixels, corner, rect);
}

// A button's picture beside its text: right of it for picture position 2, left of
// it otherwise; alone it is centred. Gives the part of the face left for the text.
QRectF SheetPainter::PaintButtonPicture(QPainter& painter, const QRectF& face, const CellStyle& style, std::int32_t col,
                                        std::int32_t row)
{
    const QImage* pixels = PicturePixels(PictureOf(book_, sheet_, col, row, CellPictureKind::Button));
    if (pixels == nullptr)
        return face;
    constexpr double kGap = 3;
    const double top = face.center().y() - pixels->height() / 2.0;
    // Without text nothing needs to share the face, so the picture takes its centre and the whole
    // face is returned.
    if (style.buttonText.empty()) {
        DrawPicture(painter, *pixels, QPointF(face.center().x() - pixels->width() / 2.0, top), face);
        return face;
    }
    if (style.buttonPicturePosition == 2) {
        DrawPicture(painter, *pixels, QPointF(face.right() - kGap - pixels->width(), top), face);
        // The gap counts on both sides of the picture: on a face 100 wide, a picture of 16 leaves
        // 100 - (6 + 16) = 78 for the text.
        return face.adjusted(0, 0, -(2 * kGap + pixels->width()), 0);
    }
    DrawPicture(painter, *pixels, QPointF(face.left() + kGap, top), face);
    return face.adjusted(2 * kGap + pixels->width(), 0, 0, 0);
}

void SheetPainter::PaintHeading(QPainter& painter, const QRectF& rect, const std::wstring& text)
{
    painter.fillRect(rect, kHeadingColor);
    painter.setPen(Qt::gray);
    painter.drawRect(rect);
    // Headings use the default style's font, not that of any cell, and their text is black
    // whatever the colour option says.
    CellStyle headingStyle;
    headingStyle.hAlign = 2;
    PaintText(painter, rect, headingStyle, text, false);
}

void SheetPainter::PaintText(QPainter& painter, const QRectF& rect, const CellStyle& style, const std::wstring& text,
                             bool color)
{
    // Returning here leaves the painter's font and pen untouched.
    if (text.empty())
        return;
    painter.setFont(CellFont(style));
    painter.setPen(color ? FromOleColor(style.foreColor) : QColor(Qt::black));
    // Only the clip is undone afterwards; the font and pen set above stay in the painter, so later
    // drawing must set its own.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, static_cast<int>(TextAlignment(style.hAlign)), ToQString(text));
    painter.restore();
}

} // namespace rux::spread
