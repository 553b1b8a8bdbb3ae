// Copying pixels between device contexts. The source must hold readable pixels;
// SRCAND needs a raster target and draws as SRCCOPY on printers.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/objects/Gdi.h"

#include <QPaintEngine>

#include <optional>

using rux::gdi::DeviceContext;

namespace {

struct BlitEnds {
    std::shared_ptr<DeviceContext> target;
    std::shared_ptr<DeviceContext> source; // keeps the pixels alive during the blit
    const QImage* pixels = nullptr;
};

// Both device contexts and the source's pixels, or nothing when the blit cannot be made.
std::optional<BlitEnds> FindEnds(HDC target, HDC source, DWORD rop)
{
    if (rop != SRCCOPY && rop != SRCAND)
        return std::nullopt;
    auto targetContext = rux::win::FindHandle<DeviceContext>(target);
    auto sourceContext = rux::win::FindHandle<DeviceContext>(source);
    if (!targetContext || !sourceContext || sourceContext->Surface().Pixels() == nullptr)
        return std::nullopt;
    const QImage* pixels = sourceContext->Surface().Pixels();
    return BlitEnds{std::move(targetContext), std::move(sourceContext), pixels};
}

void SetRasterOperation(QPainter& painter, DWORD rop)
{
    if (rop == SRCAND && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
}

// Narrows the source part to the source's pixels, moving the target point with it.
bool ClipToSource(const QImage& pixels, QRect& part, QPoint& at)
{
    const QRect inside = part.intersected(pixels.rect());
    if (inside.isEmpty())
        return false;
    at += inside.topLeft() - part.topLeft();
    part = inside;
    return true;
}

// Draws a part of the source unscaled, through a copy when the target paints on the same pixels.
void DrawPart(QPainter& painter, const BlitEnds& ends, QPoint at, QRect part)
{
    if (!ClipToSource(*ends.pixels, part, at))
        return;
    if (ends.target->Surface().Pixels() == ends.pixels)
        painter.drawImage(at, ends.pixels->copy(part));
    else
        painter.drawImage(at, *ends.pixels, part);
}

// Draws a part of the source scaled into a target rectangle: smoothed in
// HALFTONE mode, otherwise by repeating or dropping pixels.
void DrawScaledPart(QPainter& painter, const BlitEnds& ends, const QRect& target, const QRect& part)
{
    if (ends.target->State().stretchMode == HALFTONE) {
        const QImage scaled =
            ends.pixels->copy(part).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(target.topLeft(), scaled);
    } else if (ends.target->Surface().Pixels() == ends.pixels) {
        painter.drawImage(target, ends.pixels->copy(part));
    } else {
        painter.drawImage(target, *ends.pixels, part);
    }
}

} // namespace

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    const std::optional<BlitEnds> ends = FindEnds(target, source, rop);
    if (!ends)
        return FALSE;
    QPainter* painter = ends->target->PreparedPainter();
    if (painter == nullptr || width <= 0 || height <= 0)
        return TRUE;
    SetRasterOperation(*painter, rop);
    DrawPart(*painter, *ends, QPoint(x, y), QRect(sourceX, sourceY, width, height));
    return TRUE;
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop)
{
    const std::optional<BlitEnds> ends = FindEnds(target, source, rop);
    if (!ends || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
        return FALSE; // mirroring by negative extents is not served
    QPainter* painter = ends->target->PreparedPainter();
    if (painter == nullptr || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    SetRasterOperation(*painter, rop);
    const QRect part(sourceX, sourceY, sourceWidth, sourceHeight);
    if (width == sourceWidth && height == sourceHeight)
        DrawPart(*painter, *ends, QPoint(x, y), part);
    else
        DrawScaledPart(*painter, *ends, QRect(x, y, width, height), part);
    return TRUE;
}
