#include "platform/ink/overlay/InkRenderer.h"

#include "platform/gdi/objects/Gdi.h"

#include <cmath>

namespace rux::ink {

void DrawPixelStrokes(HDC dc, const std::vector<InkStroke>& pixelStrokes, POINT origin, double scale)
{
    std::vector<POINT> line;
    for (const InkStroke& stroke : pixelStrokes) {
        if (stroke.points.empty())
            continue;
        const int width = static_cast<int>(scale * stroke.width / kInkUnitsPerPixel);
        HPEN pen = CreatePen(PS_SOLID, width > 0 ? width : 1, stroke.color);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        line.clear();
        for (const POINT& point : stroke.points)
            line.push_back(POINT{static_cast<LONG>(std::lround((point.x - origin.x) * scale)),
                                 static_cast<LONG>(std::lround((point.y - origin.y) * scale))});
        // A single point is drawn as a dot of the pen's width.
        if (line.size() == 1)
            line.push_back(line.front());
        Polyline(dc, line.data(), static_cast<int>(line.size()));
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

} // namespace rux::ink
