#include "app/taskui/printnotes/InkPicture.h"

#include "platform/gdi/objects/GdiObjects.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace rux::printnotes {

namespace {

constexpr int kMargin = 4;

QPointF ToPixels(const POINT& point)
{
    return {point.x / ink::kInkUnitsPerPixel, point.y / ink::kInkUnitsPerPixel};
}

// The strokes' points in pixels, whole pixels outwards; empty at the origin without points.
QRect PixelBounds(const std::vector<ink::InkStroke>& strokes)
{
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const ink::InkStroke& stroke : strokes)
        for (const POINT& point : stroke.points) {
            const QPointF pixel = ToPixels(point);
            left = any ? std::min(left, pixel.x()) : pixel.x();
            top = any ? std::min(top, pixel.y()) : pixel.y();
            right = any ? std::max(right, pixel.x()) : pixel.x();
            bottom = any ? std::max(bottom, pixel.y()) : pixel.y();
            any = true;
        }
    const int x = int(std::floor(left)), y = int(std::floor(top));
    return {x, y, int(std::ceil(right)) - x, int(std::ceil(bottom)) - y};
}

} // namespace

QImage RenderInkPicture(const std::vector<ink::InkStroke>& strokes)
{
    const QRect box = PixelBounds(strokes).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    QImage picture(std::max(1, box.width() / 2), std::max(1, box.height() / 2), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ink::InkStroke& stroke : strokes) {
        QPolygonF line;
        line.reserve(qsizetype(stroke.points.size()));
        for (const POINT& point : stroke.points)
            line << (ToPixels(point) - QPointF(box.topLeft())) / 2;
        // The pen is half the stroke's width on screen, at least a pixel.
        QPen pen(gdi::ToQColor(stroke.color), std::max(1.0, stroke.width / (2 * ink::kInkUnitsPerPixel)));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else
            painter.drawPolyline(line);
    }
    return picture;
}

} // namespace rux::printnotes
