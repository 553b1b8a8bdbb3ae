// Lines, rectangles and ellipses. GDI leaves the right and
// bottom edges of a figure and the last point of a line out; the Qt calls are
// shaped to hit the same pixels.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/drawing/CosmeticLine.h"
#include "platform/gdi/objects/Gdi.h"

#include <QPolygon>

#include <algorithm>
#include <cstdlib>

using rux::gdi::DeviceContext;

namespace {

std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc)
{
    return rux::win::FindHandle<DeviceContext>(dc);
}

// The extent a figure's corners span: left and top, width right - left, height bottom - top.
QRect Extent(int left, int top, int right, int bottom)
{
    return QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

// Outline with the pen over the pixels from left and top to right - 1 and
// bottom - 1, the inside with the brush. Without a pen GDI fills one pixel less
// to the right and bottom.
void DrawFigure(QPainter& painter, const DeviceContext& context, const QRect& extent, bool ellipse)
{
    const auto& pen = *context.State().pen.object;
    const QBrush brush = context.State().brush.object->ToQBrush();
    const QRect outline(extent.left(), extent.top(), extent.width() - 1, extent.height() - 1);
    if (ellipse) {
        painter.setPen(pen.IsNull() ? QPen(Qt::NoPen) : pen.ToQPen());
        painter.setBrush(brush);
        painter.drawEllipse(outline);
        return;
    }
    if (pen.IsNull()) {
        painter.fillRect(outline, brush);
        return;
    }
    if (extent.width() > 2 && extent.height() > 2)
        painter.fillRect(extent.adjusted(1, 1, -1, -1), brush);
    painter.setPen(pen.ToQPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
}

BOOL DrawFigureCall(HDC dc, const QRect& extent, bool ellipse)
{
    const auto context = FindDeviceContext(dc);
    if (!context)
        return FALSE;
    QPainter* painter = context->PreparedPainter();
    if (painter != nullptr && !extent.isEmpty())
        DrawFigure(*painter, *context, extent, ellipse);
    return TRUE;
}

// Connected segments through the points: one-pixel pens as GDI rasterises
// them, wider pens with Qt's round ends.
void DrawLines(QPainter& painter, const rux::gdi::GdiPen& pen, const QPolygon& points)
{
    if (pen.IsNull())
        return;
    if (!pen.IsCosmetic()) {
        painter.setPen(pen.ToQPen());
        painter.drawPolyline(points);
        return;
    }
    rux::gdi::CosmeticLine line(painter, pen.Color(), pen.Dashes());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.Draw(points[i - 1], points[i]);
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    const auto context = FindDeviceContext(dc);
    if (!context)
        return FALSE;
    if (previous != nullptr)
        *previous = context->State().position;
    context->State().position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    const auto context = FindDeviceContext(dc);
    if (!context)
        return FALSE;
    const POINT from = context->State().position;
    context->State().position = POINT{x, y};
    QPainter* painter = context->PreparedPainter();
    if (painter != nullptr)
        DrawLines(*painter, *context->State().pen.object, {QPoint(from.x, from.y), QPoint(x, y)});
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    const auto context = FindDeviceContext(dc);
    if (!context || points == nullptr || count < 2)
        return FALSE;
    QPainter* painter = context->PreparedPainter();
    if (painter == nullptr)
        return TRUE;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    DrawLines(*painter, *context->State().pen.object, polygon);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return DrawFigureCall(dc, Extent(left, top, right, bottom), false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return DrawFigureCall(dc, Extent(left, top, right, bottom), true);
}
