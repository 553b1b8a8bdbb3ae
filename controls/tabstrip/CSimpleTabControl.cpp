/*
 * Draws a strip of two tabs from three pictures loaded at construction and switches tabs on a left
 * click. A press is turned into a tab index from its y alone, and a real change is stored,
 * reported to the listener and followed by a repaint. Painting composes the whole strip into an
 * image first, so Render gives the same pixels without a window.
 */
#include "controls/tabstrip/CSimpleTabControl.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"

#include <QMouseEvent>
#include <QPainter>

namespace rux::tabstrip {

namespace {

constexpr int Tab0Active = 5066;
constexpr int Tab1Active = 5065;
constexpr int Filler = 5067;

QImage LoadPicture(int id)
{
    HBITMAP bitmap = gdi::LoadBitmapResource("app", id);
    if (bitmap == nullptr)
        return {};
    // The image is copied out before DeleteObject ends the bitmap it came from. A bitmap without
    // pixels gives a null image.
    const QImage* pixels = gdi::BitmapPixels(bitmap);
    QImage copy = pixels != nullptr ? *pixels : QImage();
    DeleteObject(bitmap);
    return copy;
}

} // namespace

// y 60 itself belongs to neither tab, and neither does 130 or anything below it.
int TabAfterClick(int active, int y)
{
    if (y < 60 && active == 1)
        return 0;
    if (y > 60 && y < 130 && active == 0)
        return 1;
    return active;
}

CSimpleTabControl::CSimpleTabControl(QWidget* parent)
    : QWidget(parent), tab0Active_(LoadPicture(Tab0Active)), tab1Active_(LoadPicture(Tab1Active)),
      filler_(LoadPicture(Filler))
{
    // Tells Qt not to clear the background, which holds because Render fills every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(0, 0, StripWidth, OwnerHeight);
}

void CSimpleTabControl::SetActiveTab(int index)
{
    if (index == activeTab_)
        return;
    // Stored before the call, since the listener reads the new tab from the strip.
    activeTab_ = index;
    if (listener != nullptr)
        listener->OnActiveTabChanged();
    update();
}

QImage CSimpleTabControl::Render(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QImage& picture = activeTab_ == 1 ? tab1Active_ : tab0Active_;
    painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, StripWidth, PictureHeight));
    if (!filler_.isNull() && size.height() > PictureHeight)
        painter.drawImage(QRect(0, PictureHeight, StripWidth, size.height()), filler_,
                          QRect(0, 0, StripWidth, FillerRows));
    return image;
}

void CSimpleTabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Render(size()));
}

void CSimpleTabControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetActiveTab(TabAfterClick(activeTab_, event->position().toPoint().y()));
    update();
    QWidget::mousePressEvent(event);
}

} // namespace rux::tabstrip
