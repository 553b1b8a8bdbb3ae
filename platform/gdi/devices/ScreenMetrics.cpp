/*
 * Answers device capability queries from the primary screen's size and logical resolution. The
 * values are read anew at each query, so a changed screen shows at once, and fixed defaults stand
 * in when there is no GUI application or no screen.
 */
#include "platform/gdi/devices/ScreenMetrics.h"

#include "platform/gdi/devices/DeviceSurface.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace rux::gdi {

namespace {

struct ScreenFacts {
    int width = 1024;
    int height = 768;
    double dpiX = 96.0;
    double dpiY = 96.0;
};

ScreenFacts CurrentScreen()
{
    ScreenFacts facts;
    if (!HasGuiApplication())
        return facts;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return facts;
    facts.width = screen->geometry().width();
    facts.height = screen->geometry().height();
    facts.dpiX = screen->logicalDotsPerInchX();
    facts.dpiY = screen->logicalDotsPerInchY();
    return facts;
}

// Millimetres from pixels at the logical resolution, as Windows reports a display's size.
int Millimetres(int pixels, double dotsPerInch)
{
    // The defaults give 1024 * 25.4 / 96 = 270.9, rounded to 271 mm wide, and 203 mm high.
    return static_cast<int>(std::lround(pixels * 25.4 / dotsPerInch));
}

} // namespace

bool HasGuiApplication()
{
    // False both when no application object exists and when it is a plain QCoreApplication, which
    // has no screens or palette.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int ScreenDeviceCaps(int index)
{
    const ScreenFacts screen = CurrentScreen();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return Millimetres(screen.width, screen.dpiX);
    case VERTSIZE: return Millimetres(screen.height, screen.dpiY);
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX: return static_cast<int>(std::lround(screen.dpiX));
    case LOGPIXELSY: return static_cast<int>(std::lround(screen.dpiY));
    default: return 0;
    }
}

} // namespace rux::gdi
