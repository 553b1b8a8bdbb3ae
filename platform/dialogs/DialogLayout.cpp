/*
 * Computes control rectangles in pixels, for a resized client area or for captions that need more
 * width.
 */
#include "platform/dialogs/DialogLayout.h"

#include <algorithm>
#include <cmath>

namespace rux::dialogs {

QRect AnchoredRect(const QRect& base, const Anchor& anchor, const QSize& baseClient, const QSize& client)
{
    // With growth of 50 pixels, moveX 100 shifts by 50 and moveX 33 by 16, as division truncates.
    const int growX = std::max(0, client.width() - baseClient.width());
    const int growY = std::max(0, client.height() - baseClient.height());
    return QRect(base.x() + growX * anchor.moveX / 100, base.y() + growY * anchor.moveY / 100,
                 base.width() + growX * anchor.sizeX / 100, base.height() + growY * anchor.sizeY / 100);
}

double HorizontalStretch(const std::vector<CaptionFit>& captions, double maxStretch)
{
    double stretch = 1.0;
    // Needing 120 of 100 pixels gives 1.2; the cap wins over fitting.
    for (const CaptionFit& caption : captions)
        if (caption.available > 0 && caption.needed > caption.available)
            stretch = std::max(stretch, double(caption.needed) / double(caption.available));
    return std::min(stretch, maxStretch);
}

QRect StretchRect(const QRect& rect, double stretch)
{
    const int left = int(std::lround(rect.left() * stretch));
    // Rounding edges, not widths, keeps touching neighbours touching.
    const int right = int(std::lround((rect.left() + rect.width()) * stretch));
    return QRect(left, rect.top(), right - left, rect.height());
}

} // namespace rux::dialogs
