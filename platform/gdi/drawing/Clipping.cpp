// Clipping and the coordinate mapping, which is the identity.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/objects/Gdi.h"

using rux::gdi::DeviceContext;

int SelectClipRgn(HDC dc, HRGN region)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    if (!context)
        return ERROR;
    // Null removes the clipping altogether, which differs from an empty region, where nothing
    // could be drawn.
    if (region == nullptr)
        return context->SetClip(std::nullopt);
    const auto found = rux::win::FindHandle<rux::gdi::GdiRegion>(region);
    return found ? context->SetClip(found->Region()) : ERROR;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    if (!context)
        return ERROR;
    // Right and bottom are exclusive, so 0 to 8 covers columns 0 to 7. An empty or inverted
    // rectangle is passed on as an empty QRect, not as one with negative size.
    const QRect rect = right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
    return context->IntersectClip(rect);
}

BOOL LPtoDP(HDC dc, POINT* points, int count)
{
    // Points stay as they are; only the handle and the pointer are checked, and null points pass
    // only with a count of zero.
    return rux::win::FindHandle<DeviceContext>(dc) && (points != nullptr || count == 0) ? TRUE : FALSE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count)
{
    return LPtoDP(dc, points, count);
}
