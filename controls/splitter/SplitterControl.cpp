/*
 * Shows two child widgets side by side or one above the other, with a bar between them that the
 * user can drag. The arithmetic lives in layout_, which works in client coordinates that start at
 * 0,0 inside the frame. The widget passes sizes, mouse points and mode changes to it, and Place
 * then moves the panes to the resulting rectangles. During a drag the panes stay put and a tracker
 * is painted; releasing the button applies the new split, and Escape drops it. The layout is saved
 * when the widget is destroyed.
 */
#include "controls/splitter/SplitterControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using rux::common::ApplicationProfile;

namespace rux::splitter {

namespace {

QRect ToQRect(const RECT& rect)
{
    // A RECT excludes its right and bottom edges, while a QRect built from two points includes
    // both, hence the -1. A RECT from 0,0 to 100,50 becomes x 0 to 99 and y 0 to 49, still 100 by
    // 50.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

POINT PointOf(const QMouseEvent& event)
{
    const QPoint point = event.position().toPoint();
    return POINT{point.x(), point.y()};
}

void PlacePane(QWidget* pane, const RECT& rect)
{
    if (pane == nullptr)
        return;
    // An empty rectangle is how the layout says that a pane is hidden. Such a pane keeps its last
    // geometry and just becomes invisible.
    const bool shown = rect.right > rect.left && rect.bottom > rect.top;
    if (shown)
        pane->setGeometry(ToQRect(rect));
    pane->setVisible(shown);
}

} // namespace

SplitterControl::SplitterControl(const ApplicationProfile* profile, int id, int firstSmallest, int secondSmallest,
                                 QWidget* parent)
    : QFrame(parent), layout_(profile, id, firstSmallest, secondSmallest)
{
    // Without tracking, Qt sends move events just while a button is down, and the cursor could not
    // change when the pointer passes over the bar.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

SplitterControl::~SplitterControl()
{
    layout_.Save();
}

bool SplitterControl::Create(unsigned style, QWidget* first, QWidget* second, const QRect& rect)
{
    // The frame and the geometry are set before ClientRect() is used below, because both determine
    // the contents rectangle.
    if (style & BorderStyle)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setGeometry(rect);
    first_ = first;
    second_ = second;
    for (QWidget* pane : {first, second})
        if (pane != nullptr)
            pane->setParent(this);
    // The layout learns which panes exist and how large the client area is before a direction is
    // set up. Place() comes last, so the panes get finished rectangles; it also shows them again,
    // since Qt hides a widget when its parent changes.
    layout_.SetPanes(first != nullptr, second != nullptr);
    layout_.SetClient(ClientRect());
    if (style & VerticalStyle)
        layout_.SetUpVertical();
    if (style & HorizontalStyle)
        layout_.SetUpHorizontal();
    Place();
    return true;
}

RECT SplitterControl::ClientRect() const
{
    // The frame is left out and the origin dropped. A 200 by 100 widget with a frame one pixel
    // wide gives {0, 0, 198, 98}.
    const QRect inside = contentsRect();
    return RECT{0, 0, inside.width(), inside.height()};
}

void SplitterControl::Place()
{
    const QPoint origin = contentsRect().topLeft();
    // Moves a client rectangle into widget coordinates by adding the frame's offset, so panes do
    // not cover the frame. A rectangle without width is passed on as it is, because PlacePane
    // hides that pane anyway.
    auto shifted = [&](RECT rect) {
        if (rect.right > rect.left)
            rect = {rect.left + origin.x(), rect.top + origin.y(), rect.right + origin.x(), rect.bottom + origin.y()};
        return rect;
    };
    switch (layout_.Mode()) {
    case SplitMode::Vertical:
        PlacePane(first_, shifted(layout_.left));
        PlacePane(second_, shifted(layout_.right));
        break;
    case SplitMode::Horizontal:
        PlacePane(first_, shifted(layout_.top));
        PlacePane(second_, shifted(layout_.bottom));
        break;
    case SplitMode::None: break;
    }
    // Moving the panes does not by itself redraw the bar between them, which this widget paints.
    update();
}

void SplitterControl::SetSplitPosition(int coordinate)
{
    // The layout just computes rectangles. As in the mode changes below, the panes move when
    // Place() applies them.
    layout_.SetSplitPosition(coordinate);
    Place();
}

void SplitterControl::MakeVertical()
{
    layout_.MakeVertical();
    Place();
}

void SplitterControl::MakeHorizontal()
{
    layout_.MakeHorizontal();
    Place();
}

void SplitterControl::ShowLeftOnly()
{
    layout_.ShowLeftOnly();
    Place();
}

void SplitterControl::ShowRightOnly()
{
    layout_.ShowRightOnly();
    Place();
}

void SplitterControl::ShowTopOnly()
{
    layout_.ShowTopOnly();
    Place();
}

void SplitterControl::ShowBothPanes()
{
    layout_.ShowBothPanes();
    Place();
}

void SplitterControl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layout_.Resize(ClientRect());
    Place();
}

void SplitterControl::SizingCursor(bool over)
{
    // During a drag the sizing cursor stays even when the pointer runs ahead of the bar.
    if (over || layout_.Dragging())
        setCursor(layout_.Mode() == SplitMode::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
}

void SplitterControl::mousePressEvent(QMouseEvent* event)
{
    // The button is tested first, so other buttons do not reach BeginDrag. A press that starts no
    // drag goes on to QFrame.
    if (event->button() != Qt::LeftButton || !layout_.BeginDrag(PointOf(*event))) {
        QFrame::mousePressEvent(event);
        return;
    }
    focusBefore_ = QApplication::focusWidget();
    // The keyboard focus lets Escape reach keyPressEvent, and the mouse grab keeps moves and the
    // release coming when the pointer leaves the widget.
    setFocus(Qt::MouseFocusReason);
    grabMouse();
    SizingCursor(true);
    update();
}

void SplitterControl::mouseMoveEvent(QMouseEvent* event)
{
    SizingCursor(layout_.OverBar(PointOf(*event)));
    if (layout_.Dragging()) {
        // This moves the tracker alone, so a repaint is enough and Place() waits for the release.
        layout_.MoveDrag(PointOf(*event));
        update();
    }
}

void SplitterControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!layout_.Dragging()) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // EndDrag takes the final point and settles the split before Place() reads the rectangles.
    layout_.EndDrag(PointOf(*event));
    releaseMouse();
    Place();
}

void SplitterControl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || !layout_.Dragging()) {
        QFrame::keyPressEvent(event);
        return;
    }
    // The panes did not move during the drag, so they need no placing; the repaint at the end
    // removes the tracker.
    layout_.CancelDrag();
    releaseMouse();
    if (focusBefore_ != nullptr)
        focusBefore_->setFocus(Qt::OtherFocusReason);
    update();
}

void SplitterControl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The layout's rectangles start inside the frame, so the painter's origin is moved there too.
    painter.translate(contentsRect().topLeft());
    if (layout_.Mode() == SplitMode::Horizontal && layout_.OnePaneState() == OnePane::None) {
        const RECT& top = layout_.top;
        // The gap between the panes is the bar. If the top pane ends at 100 and the bottom one
        // starts at 105, the bar has 5 rows: y 100 in the button colour and y 101 to 104 in the
        // dark one.
        const int rows = layout_.bottom.top - top.bottom;
        if (rows > 0) {
            painter.fillRect(QRect(top.left, top.bottom, top.right - top.left, 1), palette().color(QPalette::Button));
            painter.fillRect(QRect(top.left, top.bottom + 1, top.right - top.left, rows - 1),
                             palette().color(QPalette::Dark));
        }
    }
    if (layout_.Dragging()) {
        // The tracker: a bar of the splitter's thickness where the split would go.
        QColor tracker = palette().color(QPalette::Highlight);
        tracker.setAlpha(160);
        // Centres the bar on the tracker position. With a thickness of 4, for example, position
        // 100 would cover 98 to 101.
        const int at = layout_.TrackerPosition() - SplitterLayout::Thickness / 2;
        const QRect client(QPoint(0, 0), contentsRect().size());
        painter.fillRect(layout_.Mode() == SplitMode::Vertical
                             ? QRect(at, 0, SplitterLayout::Thickness, client.height())
                             : QRect(0, at, client.width(), SplitterLayout::Thickness),
                         tracker);
    }
}

} // namespace rux::splitter
