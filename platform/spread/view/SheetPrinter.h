#pragma once
// Prints a sheet on a paged device (a printer or a PDF writer) with the sheet's
// print settings: the border, headings, colour, grid and shadow flags, the
// header and footer texts with their codes, margins and orientation.

#include "platform/spread/view/PrintLayout.h"

#include "platform/base/WinHandles.h"

#include <QRectF>

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace rux::spread {

class Workbook;

class SheetPrinter {
public:
    SheetPrinter(Workbook& book, int sheet);

    // Draws an owner-drawn cell on a device context over the page, the cell's
    // rectangle in page pixels at 96 per inch. Without it such cells print blank.
    using OwnerDraw = std::function<void(HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect)>;
    void SetOwnerDraw(OwnerDraw draw) { ownerDraw_ = std::move(draw); }

    // Sets the device's page to the layout's and prints every page; false with
    // *error when the device cannot be painted on.
    bool Print(QPagedPaintDevice& device, std::wstring* error);

    // A header or footer text with its codes replaced: /p the page number, /pc the
    // page count, /n the sheet name, /d the date, /t the time, // a slash; /l, /c
    // and /r start the left, centred and right part. Parts come back in that order.
    struct TitleParts {
        std::wstring left;
        std::wstring centre;
        std::wstring right;
    };
    static TitleParts ExpandTitle(const std::wstring& codes, int page, int pageCount, const std::wstring& sheetName);

    // Paints one page (from 0) of the layout in page pixels at 96 per inch; printing and the preview share it.
    void PaintPage(QPainter& painter, const PrintLayout& layout, int page);

private:
    void PrintTitle(QPainter& painter, const PrintLayout& layout, const std::wstring& codes, double top, int page);

    Workbook& book_;
    int sheet_;
    OwnerDraw ownerDraw_;
};

} // namespace rux::spread
