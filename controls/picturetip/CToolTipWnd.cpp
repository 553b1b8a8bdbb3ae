/*
 * Draws a bitmap stretched over a frameless tip window and takes the window away through a
 * single-shot timer. ShowFor starts the timer and its end runs OnHideTimer, which can also be
 * called directly to hide the tip early.
 */
#include "controls/picturetip/CToolTipWnd.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <QPainter>

namespace rux::picturetip {

CToolTipWnd::CToolTipWnd()
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, [this] { OnHideTimer(); });
}

CToolTipWnd::~CToolTipWnd()
{
    // Setting null deletes the bitmap still held.
    SetBitmap(nullptr);
}

bool CToolTipWnd::CreateTipWindow()
{
    setGeometry(0, 0, 200, 200);
    hide();
    return true;
}

void CToolTipWnd::SetBitmap(HBITMAP bitmap)
{
    // Setting the bitmap already held must not delete it, as it stays in use.
    if (bitmap_ != nullptr && bitmap_ != bitmap)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    update();
}

void CToolTipWnd::ShowFor(int milliseconds)
{
    show();
    // Starting a running timer restarts it, so the full time counts from the latest call.
    hideTimer_.start(milliseconds);
}

void CToolTipWnd::OnHideTimer()
{
    hideTimer_.stop();
    hide();
}

void CToolTipWnd::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QImage* picture = bitmap_ != nullptr ? gdi::BitmapPixels(bitmap_) : nullptr;
    if (picture == nullptr)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), *picture);
}

} // namespace rux::picturetip
