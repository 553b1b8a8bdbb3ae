#include "platform/gdi/drawing/CosmeticLine.h"

#include <cstdlib>

namespace rux::gdi {

CosmeticLine::CosmeticLine(QPainter& painter, QColor color, std::vector<int> dashes)
    : painter_(painter), color_(color), dashes_(std::move(dashes))
{
    if (!dashes_.empty())
        dashLeft_ = dashes_.front();
}

CosmeticLine::~CosmeticLine()
{
    Flush();
}

void CosmeticLine::Draw(QPoint from, QPoint to)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = std::abs(to.y() - from.y());
    if (dashes_.empty() && (dx == 0 || dy == 0)) {
        // A straight solid run: one fill from the first point up to the last, which stays out.
        if (dx == 0 && dy == 0)
            return;
        const int left = std::min(from.x(), to.x() + (to.x() < from.x() ? 1 : 0));
        const int top = std::min(from.y(), to.y() + (to.y() < from.y() ? 1 : 0));
        painter_.fillRect(QRect(left, top, dx == 0 ? 1 : dx, dy == 0 ? 1 : dy), color_);
        return;
    }
    // Bresenham's walk over the major axis, stopping before the last point.
    const int stepX = to.x() >= from.x() ? 1 : -1;
    const int stepY = to.y() >= from.y() ? 1 : -1;
    int x = from.x();
    int y = from.y();
    int error = dx - dy;
    for (int steps = std::max(dx, dy); steps > 0; --steps) {
        if (DashIsOn())
            Plot(x, y);
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += stepX;
        }
        if (twice < dx) {
            error += dx;
            y += stepY;
        }
    }
}

// Whether the pixel at the current place along the line is drawn; advances the pattern.
bool CosmeticLine::DashIsOn()
{
    if (dashes_.empty())
        return true;
    const bool on = dash_ % 2 == 0;
    if (--dashLeft_ <= 0) {
        dash_ = (dash_ + 1) % dashes_.size();
        dashLeft_ = dashes_[dash_];
    }
    return on;
}

void CosmeticLine::Plot(int x, int y)
{
    points_ << QPoint(x, y);
}

void CosmeticLine::Flush()
{
    if (points_.isEmpty())
        return;
    painter_.setPen(QPen(color_, 0));
    painter_.drawPoints(points_);
    points_.clear();
}

} // namespace rux::gdi
