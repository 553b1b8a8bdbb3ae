#include "platform/ink/overlay/InkRenderer.h"

#include "platform/ink/overlay/StrokeStamper.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <algorithm>
#include <cmath>

namespace rux::ink {

namespace {

// Strokes that the stamper leaves, wide pens and printers, go through a round pen.
void DrawWithPen(HDC dc, std::vector<POINT> line, COLORREF color, int width)
{
    // A round pen draws nothing along no length: a single point is stretched by
    // a pixel so that it shows as a dot of the pen's width.
    if (line.size() == 1)
        line.push_back(POINT{line.front().x + 1, line.front().y});
    HPEN pen = CreatePen(PS_SOLID, width, color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polyline(dc, line.data(), static_cast<int>(line.size()));
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

double FittingScale(double width, double height, double scale)
{
    const double longest = std::max(width, height) * scale;
    return longest > kLargestInkPictureSide ? kLargestInkPictureSide / std::max(width, height) : scale;
}

void DrawPixelStrokes(HDC dc, const std::vector<InkStroke>& pixelStrokes, POINT origin, double scale)
{
    StrokeStamper stamper(rux::gdi::DeviceContextPainter(dc));
    std::vector<POINT> line;
    for (const InkStroke& stroke : pixelStrokes) {
        if (stroke.points.empty())
            continue;
        const int width = static_cast<int>(scale * stroke.width / kInkUnitsPerPixel);
        line.clear();
        for (const POINT& point : stroke.points)
            line.push_back(POINT{static_cast<LONG>(std::lround((point.x - origin.x) * scale)),
                                 static_cast<LONG>(std::lround((point.y - origin.y) * scale))});
        if (!stamper.Draw(line, stroke.color, width))
            DrawWithPen(dc, line, stroke.color, width > 0 ? width : 1);
    }
}

} // namespace rux::ink
