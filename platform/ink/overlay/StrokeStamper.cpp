/*
 * Draws a thin stroke by marking its covered pixels in a byte mask and filling them as
 * one-pixel-high rectangles. The constructor decides whether the painter is suitable; if not, Draw
 * returns false each time. Otherwise Draw has Fits set the box, StampPath mark the mask and
 * FillRuns paint it, in that order, since the mask is sized and indexed by the box.
 */
#include "platform/ink/overlay/StrokeStamper.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace rux::ink {

namespace {

// A disc as the pixels a round pen covers around a path pixel, row by row from
// the top: the offset of the first row and each row's first and last column.
// Measured against Qt's aliased round pens of 2, 3 and 4 pixels.
struct DiscRow {
    // Column offsets from the path pixel, both ends included.
    int from;
    int to;
};
struct Disc {
    int top;
    std::vector<DiscRow> rows;
};

// Null for widths without a disc, which Draw must rule out before StampPixel dereferences the
// result. Width 3 at (10,10) covers columns 9 to 11 in row 9, 9 to 10 in row 10, and 9 in row 11.
const Disc* DiscOfWidth(int widthPixels)
{
    static const Disc two{-1, {{-1, 0}, {-1, 0}}};
    static const Disc three{-1, {{-1, 1}, {-1, 0}, {-1, -1}}};
    static const Disc four{-2, {{-1, 0}, {-2, 1}, {-2, 1}, {-1, 0}}};
    switch (widthPixels) {
    case 2: return &two;
    case 3: return &three;
    case 4: return &four;
    default: return nullptr;
    }
}

// How far a stroke may reach outside the picture, and the largest box stamped
// at once; a stroke beyond either is stroked with a pen, which clips it.
constexpr int kReachMargin = 64;
// In pixels; at a byte each, the mask takes at most 4 MiB.
constexpr long long kLargestBox = 4 * 1024 * 1024;

} // namespace

StrokeStamper::StrokeStamper(QPainter* painter)
{
    // Stamping needs one unit to be one device pixel, so only raster painting with at most a
    // translation is accepted. Otherwise painter_ stays null.
    if (painter == nullptr || !painter->isActive() || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->deviceTransform().type() > QTransform::TxTranslate)
        return;
    painter_ = painter;
    oldPen_ = painter->pen();
    oldBrush_ = painter->brush();
    const QPaintDevice* device = painter->device();
    // The picture expressed in painter coordinates: a 100 by 50 device shifted by (10,20) spans x
    // -10 to 89 and y -20 to 29 before the margin is added.
    const QPoint shift = painter->deviceTransform().map(QPointF(0, 0)).toPoint();
    reach_ = QRect(-shift, QSize(device->width(), device->height()))
                 .adjusted(-kReachMargin, -kReachMargin, kReachMargin, kReachMargin);
}

StrokeStamper::~StrokeStamper()
{
    if (painter_ == nullptr)
        return;
    painter_->setPen(oldPen_);
    painter_->setBrush(oldBrush_);
}

bool StrokeStamper::Draw(const std::vector<POINT>& points, COLORREF color, int widthPixels)
{
    if (painter_ == nullptr || points.empty() || DiscOfWidth(widthPixels) == nullptr || !Fits(points, widthPixels))
        return false;
    // Also clears what the previous stroke marked.
    mask_.assign(static_cast<std::size_t>(box_.width()) * static_cast<std::size_t>(box_.height()), 0);
    StampPath(points, widthPixels);
    FillRuns(color);
    return true;
}

// Sets the stroke's box (its points grown by the disc) when it lies within reach.
bool StrokeStamper::Fits(const std::vector<POINT>& points, int widthPixels)
{
    // The wider type lets the box grow past the int range without overflow.
    long long left = std::numeric_limits<long long>::max();
    long long top = left;
    long long right = std::numeric_limits<long long>::min();
    long long bottom = right;
    for (const POINT& point : points) {
        left = std::min<long long>(left, point.x);
        top = std::min<long long>(top, point.y);
        right = std::max<long long>(right, point.x);
        bottom = std::max<long long>(bottom, point.y);
    }
    // No disc reaches further from its path pixel than the pen's width, so StampPixel can write
    // without bounds checks. Points (10,10) and (20,10) at width 2 give a box of 15 by 5.
    const long long grow = widthPixels;
    left -= grow;
    top -= grow;
    right += grow;
    bottom += grow;
    if (left < reach_.left() || top < reach_.top() || right > reach_.right() || bottom > reach_.bottom() ||
        (right - left + 1) * (bottom - top + 1) > kLargestBox)
        return false;
    box_ = QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right), static_cast<int>(bottom)));
    return true;
}

// Every pixel of each segment, both ends included, as a one-pixel line steps.
void StrokeStamper::StampPath(const std::vector<POINT>& points, int widthPixels)
{
    // Later segments skip their start pixel, already stamped as the previous end, so repeated
    // points add nothing.
    StampPixel(points.front().x, points.front().y, widthPixels);
    for (std::size_t index = 1; index < points.size(); ++index) {
        int x = points[index - 1].x;
        int y = points[index - 1].y;
        const int endX = points[index].x;
        const int endY = points[index].y;
        const int dx = std::abs(endX - x);
        const int dy = -std::abs(endY - y);
        const int stepX = x < endX ? 1 : -1;
        const int stepY = y < endY ? 1 : -1;
        // The error term decides which axis steps, with dy held negative. From (0,0) to (3,1) it
        // starts at 2, and the path goes through (1,0), (2,1) and (3,1).
        int error = dx + dy;
        while (x != endX || y != endY) {
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += stepX;
            }
            if (twice <= dx) {
                error += dx;
                y += stepY;
            }
            StampPixel(x, y, widthPixels);
        }
    }
}

void StrokeStamper::StampPixel(int x, int y, int widthPixels)
{
    const Disc& disc = *DiscOfWidth(widthPixels);
    const int width = box_.width();
    int row = y + disc.top - box_.top();
    for (const DiscRow& span : disc.rows) {
        std::uint8_t* line = mask_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        // The stop column is included in the span, while std::fill ends before its second
        // argument, hence the 1 added. Overlapping discs simply set the same bytes again.
        std::fill(line + (x + span.from - box_.left()), line + (x + span.to - box_.left() + 1), std::uint8_t{1});
        ++row;
    }
}

void StrokeStamper::FillRuns(COLORREF color)
{
    runs_.clear();
    const int width = box_.width();
    for (int row = 0; row < box_.height(); ++row) {
        const std::uint8_t* line = mask_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        // Has no step of its own because both branches advance column. With the box at left 10,
        // the bytes 0 1 1 1 0 1 give a run at 11 of width 3 and one at 15 of width 1.
        for (int column = 0; column < width;) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < width && line[column] != 0)
                ++column;
            runs_.emplace_back(box_.left() + start, box_.top() + row, column - start, 1);
        }
    }
    // An outline would add pixels around each run. The destructor restores the painter's own pen
    // and brush.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    painter_->drawRects(runs_.data(), static_cast<int>(runs_.size()));
}

} // namespace rux::ink
