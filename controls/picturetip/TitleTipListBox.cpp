/*
 * Turns mouse moves and wheel turns into TrackTip calls, which find the entry under the mouse and
 * show its picture when the text is too wide for the list. last_ drops repeated points and
 * current_ repeated entries, so the tip changes only when the mouse reaches another entry or
 * leaves them.
 */
#include "controls/picturetip/TitleTipListBox.h"

#include "platform/gdi/devices/GdiInterop.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace rux::picturetip {

QSize TipSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // The smallest ratio wins: 1280 x 480 gives k = 0.5 and a size of 640 x 240. The 1.0 prevents
    // enlarging.
    const double k = std::min({1.0, 640.0 / width, 480.0 / height});
    return QSize(int(width * k), int(height * k));
}

TitleTipListBox::TitleTipListBox(QWidget* parent) : QListWidget(parent)
{
    setMouseTracking(true);
    tip_.CreateTipWindow();
}

int TitleTipListBox::ItemTextAt(int x, int y, QRect& rect, std::wstring& text) const
{
    const QModelIndex index = indexAt(QPoint(x, y));
    if (!index.isValid()) {
        text.clear();
        return -1;
    }
    const QString itemText = index.data().toString();
    text = itemText.toStdWString();
    const QRect entry = visualRect(index);
    // The empty rectangle sets no limit on the text, so the result is its full width, even beyond
    // the list.
    const QRect extent = fontMetrics().boundingRect(QRect(entry.topLeft(), QSize(0, 0)), Qt::TextSingleLine, itemText);
    rect = QRect(entry.topLeft(), extent.size());
    return index.row();
}

bool TitleTipListBox::TextFits(const QRect& rect) const
{
    // Text exactly as wide as the viewport counts as not fitting.
    return viewport()->width() > rect.width();
}

void TitleTipListBox::TrackTip(int x, int y)
{
    if (QPoint(x, y) == last_)
        return;
    last_ = QPoint(x, y);
    QRect rect;
    std::wstring text;
    const int index = ItemTextAt(x, y, rect, text);
    if (index == current_)
        return;
    tip_.OnHideTimer();
    if (index >= 0 && !TextFits(rect) && CanShowTip()) {
        tip_.setWindowTitle(QString::fromStdWString(text));
        tip_.SetBitmap(GetTipBitmap(text));
        const QImage* picture = tip_.Bitmap() != nullptr ? gdi::BitmapPixels(tip_.Bitmap()) : nullptr;
        if (picture != nullptr) {
            const QSize size = TipSize(picture->width(), picture->height());
            // Beside the list, level with the entry, so that the entries stay readable.
            tip_.setGeometry(
                QRect(mapToGlobal(QPoint(width() + 2, viewport()->mapTo(this, rect.topLeft()).y())), size));
            tip_.ShowFor(TipMilliseconds);
            setFocus(Qt::MouseFocusReason);
        }
    }
    // Kept even when no tip was shown, so moving within the same entry does not ask for its
    // picture again.
    current_ = index;
    if (index == -1)
        tip_.OnHideTimer();
}

void TitleTipListBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    TrackTip(point.x(), point.y());
    QListWidget::mouseMoveEvent(event);
}

void TitleTipListBox::wheelEvent(QWheelEvent* event)
{
    // The list scrolls first, so that the lookup below finds the entry now under the mouse.
    QListWidget::wheelEvent(event);
    // The entries moved under a mouse that stood still: the same point is news now.
    last_ = QPoint(-1, -1);
    const QPoint point = viewport()->mapFromGlobal(event->globalPosition().toPoint());
    TrackTip(point.x(), point.y());
}

} // namespace rux::picturetip
