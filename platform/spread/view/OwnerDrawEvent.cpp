/*
 * Turns a cell's pixel rectangle into twips and raises DrawItem with it, the cell, the device
 * context and the style's owner-draw value.
 */
#include "platform/spread/view/OwnerDrawEvent.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/SheetGeometry.h"

#include <QRectF>

#include <cmath>

namespace rux::spread {

void FireDrawItem(SpreadControl& control, int sheet, HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect)
{
    // Rounds to the nearest twip. The event gets the right and bottom edges, not a width and
    // height.
    auto twips = [](double pixels) { return CComVariant(static_cast<LONG>(std::lround(pixels * kTwipsPerPixel))); };
    const CellStyle& style = control.Book().StyleAt(sheet, col, row);
    control.Fire(SpreadEvent::DrawItem,
                 {CComVariant(static_cast<LONG>(col)), CComVariant(static_cast<LONG>(row)),
                  CComVariant(HandleToLong(dc)), twips(rect.left()), twips(rect.top()), twips(rect.right()),
                  twips(rect.bottom()), CComVariant(static_cast<LONG>(style.ownerDrawStyle))});
}

} // namespace rux::spread
