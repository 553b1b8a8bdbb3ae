/*
 * Paints the current page in a grey widget. Each repaint works the scale out anew, so a fitted
 * page follows the window's size, and leaves the page's content to the shared page painter.
 */
#include "app/taskui/printnotes/NotesPreviewView.h"

#include "app/taskui/printnotes/NotesPages.h"

#include <QPainter>

#include <algorithm>

namespace rux::printnotes {

namespace {

constexpr int kSurround = 8;

} // namespace

NotesPreviewView::NotesPreviewView(NotesPages& pages, QWidget* parent) : QWidget(parent), pages_(pages) {}

void NotesPreviewView::SetZoom(int percent)
{
    zoom_ = percent;
    update();
}

double NotesPreviewView::Scale() const
{
    if (zoom_ > 0)
        return zoom_ / 100.0;
    const QSizeF page = pages_.PageSize();
    if (page.isEmpty())
        return 1.0;
    const double across = (width() - 2 * kSurround) / page.width();
    const double down = (height() - 2 * kSurround) / page.height();
    // The tighter direction wins: a page of 720 by 960 in a view of 736 by 496 gives min(1.0,
    // 0.5). The floor keeps the scale positive when the view is smaller than its surround.
    return std::max(0.05, std::min(across, down));
}

void NotesPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    const double scale = Scale();
    const QSizeF page = pages_.PageSize() * scale;
    const QPointF origin(std::max<double>(kSurround, (width() - page.width()) / 2), kSurround);
    painter.fillRect(QRectF(origin, page), Qt::white);
    painter.translate(origin);
    painter.scale(scale, scale);
    pages_.PaintPage(painter, pages_.Current());
}

} // namespace rux::printnotes
