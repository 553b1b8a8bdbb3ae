/*
 * Paints the current page of the control's document as a white sheet, at a fixed zoom or fitted to
 * the widget. Paper, margins, zoom and page number are read from the control's pages at each
 * paint, so the widget stores none of them.
 */
#include "platform/richedit/control/RichEditPageView.h"

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichEditPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace rux::richedit {

namespace {

// In widget pixels, so it does not grow with the zoom.
constexpr int kMargin = 12;

} // namespace

RichEditPageView::RichEditPageView(RichEditControl& control, QWidget* parent) : QWidget(parent), control_(control)
{
    setAutoFillBackground(false);
}

double RichEditPageView::Scale() const
{
    const QSizeF paper = control_.Pages().Layout().fullRectPixels(logicalDpiX()).size();
    const int zoom = control_.Pages().Zoom();
    // A zoom of 150 gives 1.5. An empty paper size gives 1.0 and avoids a division by zero below.
    if (zoom > 0 || paper.isEmpty())
        return (zoom > 0 ? zoom : 100) / 100.0;
    // The tighter direction decides. The floor keeps the scale positive when the widget is smaller
    // than its margins.
    return std::max(0.05,
                    std::min((width() - 2.0 * kMargin) / paper.width(), (height() - 2.0 * kMargin) / paper.height()));
}

void RichEditPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const RichEditPages& pages = control_.Pages();
    const int dpi = logicalDpiX();
    const QRectF paper = pages.Layout().fullRectPixels(dpi);
    const QRectF content = pages.Layout().paintRectPixels(dpi);
    const double scale = Scale();
    const QPointF origin(std::max(double(kMargin), (width() - paper.width() * scale) / 2), kMargin);
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), paper.size()), Qt::white);
    // The clone takes the print page size, so the layout the editor uses stays as it is.
    std::unique_ptr<QTextDocument> copy(control_.Document().clone());
    copy->documentLayout()->setPaintDevice(this);
    copy->setPageSize(content.size());
    const int page = pages.CurrentPage();
    painter.translate(content.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), content.size()));
    // Pages lie below one another in the layout: with a content height of 900, page 2 (counted
    // from 0) starts at 1800 and is moved up by that much. The clip is set before this shift, so
    // it stays on the sheet.
    painter.translate(0, -content.height() * page);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, content.height() * page, content.width(), content.height());
    copy->documentLayout()->draw(&painter, context);
}

} // namespace rux::richedit
