// System colours from the GUI application's palette, with the classic light
// scheme when there is no GUI application.

#include "platform/gdi/devices/ScreenMetrics.h"
#include "platform/gdi/objects/Gdi.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Ties a Windows colour index to its place in the Qt palette, with the colour used when there is
// no palette to ask.
struct SystemColorRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    COLORREF fallback;
};

// Grey text and window text share the Text role and differ by group: the first comes from the
// Disabled group, the second from Active. An index missing from this table is unknown to
// GetSysColor.
constexpr SystemColorRole kSystemColors[] = {
    {COLOR_WINDOW, QPalette::Active, QPalette::Base, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight, RGB(0, 120, 215)},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText, RGB(255, 255, 255)},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button, RGB(240, 240, 240)},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark, RGB(160, 160, 160)},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text, RGB(109, 109, 109)},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow, RGB(105, 105, 105)},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight, RGB(227, 227, 227)},
};

} // namespace

COLORREF GetSysColor(int index)
{
    for (const SystemColorRole& entry : kSystemColors) {
        if (entry.index != index)
            continue;
        // Tested on each call, so colours switch from the fallbacks to the palette once the GUI
        // application exists.
        if (!rux::gdi::HasGuiApplication())
            return entry.fallback;
        const QColor color = QGuiApplication::palette().color(entry.group, entry.role);
        // COLORREF has no place for alpha, so a translucent palette colour is returned as if
        // opaque.
        return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
    }
    // An unknown index gives 0, which equals RGB(0, 0, 0), so callers cannot tell it from a real
    // black.
    return 0;
}
