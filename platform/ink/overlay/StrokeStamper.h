#pragma once
// Thin ink strokes drawn quickly on pixel pictures: every pixel of the stroke's
// one-pixel path gets a small disc of the pen's width stamped on it, and the
// covered pixels are filled as runs of a row. Stroking a thin round pen costs
// many times more for the same pixels (within one at the edges).

#include "platform/base/WinGeometry.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <QBrush>
#include <QPen>
#include <QRect>

#include <cstdint>
#include <vector>

class QPainter;

namespace rux::ink {

class StrokeStamper {
public:
    // painter may be null; it gets back its pen and brush when the stamper ends.
    explicit StrokeStamper(QPainter* painter);
    ~StrokeStamper();
    StrokeStamper(const StrokeStamper&) = delete;
    StrokeStamper& operator=(const StrokeStamper&) = delete;

    // Draws the stroke through the pixel points with a pen of widthPixels; false,
    // drawing nothing, when this pen has no disc here, the painter does not draw
    // pixels one to one, or the stroke reaches far outside the picture: the
    // caller strokes it with a pen then. One point draws one disc.
    bool Draw(const std::vector<POINT>& points, COLORREF color, int widthPixels);

private:
    bool Fits(const std::vector<POINT>& points, int widthPixels);
    void StampPath(const std::vector<POINT>& points, int widthPixels);
    void StampPixel(int x, int y, int widthPixels);
    void FillRuns(COLORREF color);

    QPainter* painter_ = nullptr;
    QPen oldPen_;
    QBrush oldBrush_;
    // Where strokes may be stamped, in the painter's coordinates.
    QRect reach_;
    // The covered pixels of the stroke's box, a byte each, row by row.
    QRect box_;
    std::vector<std::uint8_t> mask_;
    std::vector<QRect> runs_;
};

} // namespace rux::ink
