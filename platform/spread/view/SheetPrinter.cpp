/*
 * Prints a sheet by building its layout, setting the device to match and painting page after page
 * with the painter scaled to 96 units per inch. Each page draws its cells through SheetPainter,
 * then the shadow and border around them, then the header and footer. An owner-draw callback has
 * to be set before painting starts, since each page looks for it when it begins.
 */
#include "platform/spread/view/SheetPrinter.h"

#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SheetPainter.h"
#include "platform/spread/workbook/Workbook.h"

#include "platform/gdi/devices/PaintDeviceContext.h"
#include "platform/win/services/LocalClock.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cwctype>

namespace rux::spread {

// The workbook is held by reference and must outlive the printer.
SheetPrinter::SheetPrinter(Workbook& book, int sheet) : book_(book), sheet_(sheet) {}

SheetPrinter::TitleParts SheetPrinter::ExpandTitle(const std::wstring& codes, int page, int pageCount,
                                                   const std::wstring& sheetName)
{
    TitleParts parts;
    // Text goes to whichever part this points at. Returning to a part later adds to its text
    // instead of replacing it.
    std::wstring* part = &parts.left;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // A slash at the very end has no code after it and is kept as text.
        if (codes[i] != L'/' || i + 1 >= codes.size()) {
            *part += codes[i];
            continue;
        }
        // Codes work in either case, so /P is the same as /p.
        wchar_t code = static_cast<wchar_t>(std::towlower(codes[i + 1]));
        ++i;
        switch (code) {
        case L'/': *part += L'/'; break;
        case L'l': part = &parts.left; break;
        case L'c': part = &parts.centre; break;
        case L'r': part = &parts.right; break;
        case L'n': *part += sheetName; break;
        case L'd':
            *part += QLocale().toString(win::LocalDateTimeNow().date(), QLocale::ShortFormat).toStdWString();
            break;
        case L't':
            *part += QLocale().toString(win::LocalDateTimeNow().time(), QLocale::ShortFormat).toStdWString();
            break;
        case L'p':
            // The longer code wins: on page 2 of 5, "/p of /pc" gives "2 of 5", while "/pcs" gives
            // "5s".
            if (i + 1 < codes.size() && std::towlower(codes[i + 1]) == L'c') {
                ++i;
                *part += std::to_wstring(pageCount);
            } else {
                *part += std::to_wstring(page);
            }
            break;
        // An unknown code stays as typed, slash and case included, so "a/B" comes out unchanged.
        default:
            *part += L'/';
            *part += codes[i];
            break;
        }
    }
    return parts;
}

bool SheetPrinter::Print(QPagedPaintDevice& device, std::wstring* error)
{
    PrintLayout layout(book_.SheetAt(sheet_));
    // The device gets no margins because the layout's positions already contain the sheet's own;
    // both together would shift the page.
    QPageLayout page(QPageSize(QPageSize::Letter), layout.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
    // This has to come before the painter begins, so that the first page already has the right
    // size and orientation.
    device.setPageLayout(page);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error != nullptr)
            *error = L"The printer cannot be opened";
        return false;
    }
    // One painter unit is a pixel at 96 per inch, as on the screen.
    double scale = device.logicalDpiX() / 96.0;
    for (int index = 0; index < layout.PageCount(); ++index) {
        // Painting starts on a first page already; calling newPage for it too would put out a
        // blank sheet.
        if (index > 0)
            device.newPage();
        // Without restoring, the scale would multiply from page to page. At 600 dots per inch it
        // is 600 / 96 = 6.25.
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, layout, index);
        painter.restore();
    }
    painter.end();
    return true;
}

void SheetPrinter::PaintPage(QPainter& painter, const PrintLayout& layout, int page)
{
    const Sheet& sheet = book_.SheetAt(sheet_);
    const PrintSettings& print = sheet.Print();
    // The selection option stays at its default of false, so the selection never appears on the
    // page.
    SheetPaintOptions options;
    options.grid = print.grid;
    options.colHeaders = print.colHeaders;
    options.rowHeaders = print.rowHeaders;
    options.color = print.color;
    const LineBand& cols = layout.ColumnsOfPage(page);
    const LineBand& rows = layout.RowsOfPage(page);
    HDC dc = ownerDraw_ ? CreatePaintDeviceContext(&painter) : nullptr;
    if (dc != nullptr)
        options.ownerDraw = [&](std::int32_t col, std::int32_t row, const QRectF& rect) {
            ownerDraw_(dc, col, row, rect);
        };
    SheetPainter(book_, sheet_).Paint(painter, QPointF(layout.CellsLeft(), layout.CellsTop()), cols, rows, options);
    // The callback draws on this context during Paint, so it can be released only now.
    if (dc != nullptr)
        ReleasePaintDeviceContext(dc);

    // The frame and shadow follow the cells on this page, not the whole area available, so a short
    // last page gets a short frame.
    double width = 0;
    for (std::int32_t col = cols.first; col <= cols.last; ++col)
        width += PixelsOfColumn(sheet, col);
    double height = 0;
    for (std::int32_t row = rows.first; row <= rows.last; ++row)
        height += PixelsOfRow(sheet, row);
    QRectF cells(layout.CellsLeft(), layout.CellsTop(), width, height);
    if (print.shadows && width > 0 && height > 0) {
        // Both strips start 3 units in and run 3 past the end, meeting in the bottom right corner.
        painter.fillRect(QRectF(cells.right(), cells.top() + 3, 3, cells.height()), Qt::gray);
        painter.fillRect(QRectF(cells.left() + 3, cells.bottom(), cells.width(), 3), Qt::gray);
    }
    if (print.border && width > 0 && height > 0) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cells);
    }
    if (!print.header.empty())
        PrintTitle(painter, layout, print.header, layout.HeaderTop(), page);
    if (!print.footer.empty())
        PrintTitle(painter, layout, print.footer, layout.FooterTop(), page);
}

void SheetPrinter::PrintTitle(QPainter& painter, const PrintLayout& layout, const std::wstring& codes, double top,
                              int page)
{
    const Sheet& sheet = book_.SheetAt(sheet_);
    // Pages count from 0 in the layout but from 1 in the text.
    TitleParts parts = ExpandTitle(codes, page + 1, layout.PageCount(), sheet.Name());
    // Measured from the margin alone, the line also spans the row headings, which CellsLeft would
    // leave out.
    double left = sheet.Print().marginLeft / kTwipsPerPixel;
    double right = layout.PageWidth() - sheet.Print().marginRight / kTwipsPerPixel;
    QRectF line(left, top, std::max(right - left, 1.0), PrintLayout::kTitleLineHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // All three parts share one rectangle and differ only in alignment, so an empty part does not
    // move the others.
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdWString(parts.left));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdWString(parts.centre));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdWString(parts.right));
}

} // namespace rux::spread
