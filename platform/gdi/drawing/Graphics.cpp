/*
 * Draws translucent rectangles and lines through the painter of a device context, looking the
 * handle up again on each call. A stale handle gives false, while a missing painter still counts
 * as success.
 */
#include "platform/gdi/drawing/Graphics.h"

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/devices/GdiInterop.h"

#include <algorithm>

namespace rux::gdi {

namespace {

QColor ToQColor(ArgbColor color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

} // namespace

bool Graphics::FillRectangle(ArgbColor color, int x, int y, int width, int height)
{
    if (!win::FindHandle<DeviceContext>(dc_))
        return false;
    if (QPainter* painter = DeviceContextPainter(dc_); painter != nullptr && width > 0 && height > 0)
        painter->fillRect(QRect(x, y, width, height), ToQColor(color));
    return true;
}

bool Graphics::DrawLine(ArgbColor color, int width, int x1, int y1, int x2, int y2)
{
    if (!win::FindHandle<DeviceContext>(dc_))
        return false;
    if (QPainter* painter = DeviceContextPainter(dc_); painter != nullptr) {
        // Widths up to 1 become 0, Qt's cosmetic pen, which stays one pixel wide under a painter
        // transform; 3 stays 3.
        QPen pen(ToQColor(color), std::max(width, 1) == 1 ? 0 : width);
        pen.setCapStyle(Qt::SquareCap);
        painter->setPen(pen);
        painter->drawLine(x1, y1, x2, y2);
    }
    return true;
}

} // namespace rux::gdi
