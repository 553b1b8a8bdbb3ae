/*
 * Keeps one painter open on the paged device for the surface's whole life and turns the page
 * brackets into page breaks. EndPage only sets a flag, and the next StartPage asks for the new
 * page, so the last EndPage adds no empty page.
 */
#include "platform/gdi/devices/PrinterSurface.h"

#include "platform/gdi/objects/GdiTypes.h"

#include <QPagedPaintDevice>

namespace rux::gdi {

PrinterSurface::PrinterSurface(QPagedPaintDevice* device) : device_(device)
{
    painter_.begin(device_);
}

PrinterSurface::~PrinterSurface()
{
    if (painter_.isActive())
        painter_.end();
}

int PrinterSurface::DeviceCaps(int index) const
{
    switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return device_->widthMM();
    case VERTSIZE: return device_->heightMM();
    case HORZRES: return device_->width();
    case VERTRES: return device_->height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX: return device_->logicalDpiX();
    case LOGPIXELSY: return device_->logicalDpiY();
    default: return 0;
    }
}

QPaintDevice* PrinterSurface::FontDevice() const
{
    return device_;
}

bool PrinterSurface::StartPage()
{
    if (!painter_.isActive())
        return false;
    // The first StartPage uses the page the painter opened with, so two full brackets call newPage
    // once. If newPage fails, the flag stays set and a later StartPage tries again.
    if (pageEnded_ && !device_->newPage())
        return false;
    pageEnded_ = false;
    return true;
}

bool PrinterSurface::EndPage()
{
    if (!painter_.isActive())
        return false;
    pageEnded_ = true;
    return true;
}

} // namespace rux::gdi
