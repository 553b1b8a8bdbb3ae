// Fills and frames with a given brush, and the raised push-button frame.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/objects/Gdi.h"

#include <optional>

using rux::gdi::DeviceContext;
using rux::gdi::ToQColor;

namespace {

// A brush handle, or a system colour index + 1 standing for a brush of that colour.
std::optional<QBrush> ResolveBrush(HBRUSH brush)
{
    // COLOR_WINDOW is 5, so a brush of COLOR_WINDOW + 1 arrives as 6 and is turned back into index
    // 5. The offset keeps colour 0 apart from a null brush. Real brush handles must have numbers
    // above this range, or they would be read as colours.
    const std::uint32_t number = HandleNumber(brush);
    if (number >= 1 && number <= COLOR_3DLIGHT + 1)
        return QBrush(ToQColor(GetSysColor(static_cast<int>(number) - 1)));
    const auto found = rux::win::FindHandle<rux::gdi::GdiBrush>(brush);
    if (!found)
        return std::nullopt;
    return found->ToQBrush();
}

QRect ToQRect(const RECT& rect)
{
    // RECT excludes its right and bottom edges, so the differences are the size: {0, 4, 20, 6}
    // becomes 20 x 2 at (0, 4), with row 5 as its last.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A one-pixel frame just inside the rectangle.
void FrameInside(QPainter& painter, const QRect& rect, const QBrush& brush)
{
    // QRect's right and bottom name the last column and row inside, so all four strips stay within
    // the rectangle.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
}

// Two-colour edge: light along the top and left, dark along the bottom and right.
void Edge(QPainter& painter, const QRect& rect, COLORREF light, COLORREF dark)
{
    const QBrush lightBrush(ToQColor(light));
    const QBrush darkBrush(ToQColor(dark));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), lightBrush);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), lightBrush);
    // The dark strips are drawn last and take the corners shared with the light ones, at the
    // bottom left and top right.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), darkBrush);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), darkBrush);
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    const std::optional<QBrush> fill = ResolveBrush(brush);
    // A bad handle, brush or pointer is the only failure, and it is found before anything is
    // drawn.
    if (!context || !fill || rect == nullptr)
        return 0;
    QPainter* painter = context->PreparedPainter();
    // With no painter or an empty or inverted rectangle there is nothing to draw, and the call
    // still succeeds.
    if (painter != nullptr && rect->right > rect->left && rect->bottom > rect->top)
        painter->fillRect(ToQRect(*rect), *fill);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    const std::optional<QBrush> frame = ResolveBrush(brush);
    if (!context || !frame || rect == nullptr)
        return 0;
    QPainter* painter = context->PreparedPainter();
    if (painter != nullptr && rect->right > rect->left && rect->bottom > rect->top)
        FrameInside(*painter, ToQRect(*rect), *frame);
    return 1;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    // Only push buttons are drawn; other control types and button styles are refused with nothing
    // painted.
    if (!context || rect == nullptr || type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0)
        return FALSE;
    QPainter* painter = context->PreparedPainter();
    const QRect outer = ToQRect(*rect);
    // Two one-pixel edges on each side need at least 4 pixels in both directions. Smaller buttons
    // are left undrawn but reported as done.
    if (painter == nullptr || outer.width() < 4 || outer.height() < 4)
        return TRUE;
    // The face covers the whole rectangle first, and the edges are then drawn over its border.
    painter->fillRect(outer, ToQColor(GetSysColor(COLOR_BTNFACE)));
    // One pixel in on each side, so a 10 x 10 button has an inner edge of 8 x 8 right inside the
    // outer one.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // A pushed button swaps the sides, with shadow colours at the top and left and light ones at
    // the bottom and right, so it looks sunken.
    if ((state & DFCS_PUSHED) != 0) {
        Edge(*painter, outer, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Edge(*painter, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        Edge(*painter, outer, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        Edge(*painter, inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    return TRUE;
}
