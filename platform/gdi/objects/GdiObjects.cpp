/*
 * Builds Qt colours, pens, brushes and fonts from the stored descriptions afresh on each call,
 * caching nothing.
 */
#include "platform/gdi/objects/GdiObjects.h"

#include "platform/gdi/objects/FontFaces.h"

namespace rux::gdi {

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QColor GdiPen::Color() const
{
    return ToQColor(color_);
}

std::vector<int> GdiPen::Dashes() const
{
    if (style_ == PS_DOT)
        return {3, 3};
    if (style_ == PS_DASH)
        return {18, 6};
    return {};
}

QPen GdiPen::ToQPen() const
{
    if (IsNull())
        return QPen(Qt::NoPen);
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any painter scaling.
    QPen pen(Color(), IsCosmetic() ? 0 : width_);
    pen.setCapStyle(IsCosmetic() ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const std::vector<int> dashes = Dashes();
    // Qt counts dash lengths in pen widths, so PS_DOT at width 4 gives pattern lengths of 12.
    if (!dashes.empty())
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

QBrush GdiBrush::ToQBrush() const
{
    return color_ ? QBrush(ToQColor(*color_)) : QBrush(Qt::NoBrush);
}

QFont GdiFont::ToQFont() const
{
    return FontFromDescription(description_);
}

} // namespace rux::gdi
