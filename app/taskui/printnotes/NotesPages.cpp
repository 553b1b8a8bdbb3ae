/*
 * Lays a text document out in pages and paints them. The constructor sets the page size on the
 * document itself, so page count and page size are read back from there, and a second object on
 * the same document changes the layout for both. Preview and printing share one painting routine,
 * which moves the wanted page to the painter's origin; printing adds the scale to device pixels.
 */
#include "app/taskui/printnotes/NotesPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace rux::printnotes {

namespace {

// The document's units: pixels at 96 dots per inch, as the screen lays text out.
constexpr double kDocumentDpi = 96.0;

} // namespace

int ZoomPercent(int entry)
{
    static constexpr int kPercents[kZoomEntries] = {0, 200, 150, 100, 75, 50, 25};
    return entry >= 0 && entry < kZoomEntries ? kPercents[entry] : 0;
}

// Pages 3 to 9 of a 5-page document give {2, 4}; a reversed range such as 4 to 2 gives only the
// page it starts from, {3, 3}. A page count of 0 is treated as one page.
PageRun ChosenPages(PrintChoice choice, int fromPage, int toPage, int currentPage, int pageCount)
{
    const int last = std::max(0, pageCount - 1);
    const auto inside = [last](int page) { return std::clamp(page, 0, last); };
    switch (choice) {
    case PrintChoice::PageRange: {
        const int first = inside(fromPage - 1);
        return {first, std::max(first, inside(toPage - 1))};
    }
    case PrintChoice::Selection: return {inside(currentPage), inside(currentPage)};
    case PrintChoice::AllPages: break;
    }
    return {0, last};
}

NotesPages::NotesPages(QTextDocument& document, const QPageLayout& layout) : document_(document)
{
    const QSizeF points = layout.paintRect(QPageLayout::Point).size();
    document_.setPageSize(points * (kDocumentDpi / 72.0));
}

int NotesPages::Count() const
{
    return std::max(1, document_.pageCount());
}

void NotesPages::Show(int page)
{
    current_ = std::clamp(page, 0, Count() - 1);
}

QSizeF NotesPages::PageSize() const
{
    return document_.pageSize();
}

void NotesPages::PaintPage(QPainter& painter, int page) const
{
    const QSizeF size = PageSize();
    const QRectF clip(0, page * size.height(), size.width(), size.height());
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    // With pages 960 high, page 2 covers 1920 to 2880 and is moved up by 1920. The clip is set
    // before the move, so it is in page coordinates and keeps neighbouring pages out.
    painter.translate(0, -clip.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_.documentLayout()->draw(&painter, context);
    painter.restore();
}

bool NotesPages::Print(QPagedPaintDevice& device, PageRun run) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The page's printable area in device pixels, filled by the document's page.
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = area.width() / PageSize().width();
    for (int page = run.first; page <= run.last; ++page) {
        // Painting begins on a first page already, so a new one is asked for only between pages.
        if (page > run.first && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

} // namespace rux::printnotes
