#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/FontFaces.h"

namespace rux::gdi {

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QPen GdiPen::ToQPen() const
{
    if (IsNull())
        return QPen(Qt::NoPen);
    // Width 1 is Qt's cosmetic pixel; a flat cap leaves the last point of a line out, as GDI does.
    QPen pen(ToQColor(color_), width_ <= 1 ? 0 : width_);
    pen.setCapStyle(width_ <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (style_ == PS_DOT)
        pen.setDashPattern({3, 3});
    else if (style_ == PS_DASH)
        pen.setDashPattern({18, 6});
    return pen;
}

QBrush GdiBrush::ToQBrush() const
{
    return color_ ? QBrush(ToQColor(*color_)) : QBrush(Qt::NoBrush);
}

const QFont& GdiFont::ToQFont() const
{
    if (!font_)
        font_ = FontFromDescription(description_);
    return *font_;
}

} // namespace rux::gdi
