/*
 * Lists the installed font families and converts between QFont and LOGFONTW. Both directions use
 * the screen's vertical resolution, so point sizes and pixel heights agree up to rounding.
 */
#include "platform/choosers/FontDescriptions.h"

#include "platform/gdi/devices/DeviceSurface.h"
#include "platform/gdi/objects/FontFaces.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rux::choosers {

namespace {

int ScreenDpi()
{
    const int dpi = gdi::ScreenDeviceCaps(LOGPIXELSY);
    // Falls back to 96 so the divisions by this value stay valid.
    return dpi > 0 ? dpi : 96;
}

} // namespace

std::vector<FontFamilyInfo> EnumerateFontFamilies()
{
    std::vector<FontFamilyInfo> families;
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(QLatin1Char('.')))
            continue;
        families.push_back(
            {family.toStdWString(), QFontDatabase::isFixedPitch(family), QFontDatabase::isScalable(family)});
    }
    std::sort(families.begin(), families.end(), [](const FontFamilyInfo& a, const FontFamilyInfo& b) {
        return QString::fromStdWString(a.name).compare(QString::fromStdWString(b.name), Qt::CaseInsensitive) < 0;
    });
    // Unique removes only neighbours, so it relies on the sort above.
    families.erase(std::unique(families.begin(), families.end(),
                               [](const FontFamilyInfo& a, const FontFamilyInfo& b) { return a.name == b.name; }),
                   families.end());
    return families;
}

int PointSizeTenths(const LOGFONTW& description)
{
    // An inch has 720 tenths of a point: height -16 at 96 dpi gives 16 * 720 / 96 = 120, or 12
    // points.
    return int(std::lround(std::abs(double(description.lfHeight)) * 720.0 / ScreenDpi()));
}

QFont FontOfDescription(const LOGFONTW& description)
{
    QFont font = gdi::FontFromDescription(description);
    // Height 0 asks for a default size, so the font keeps the one it has.
    if (description.lfHeight != 0)
        font.setPointSizeF(PointSizeTenths(description) / 10.0);
    return font;
}

LOGFONTW DescriptionOfFont(const QFont& font)
{
    LOGFONTW description;
    // A font sized in pixels reports -1 here, so 10 points stand in.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // At 96 dpi 10 points make 13.33 pixels, stored as -13, which converts back to 9.8 points.
    description.lfHeight = -LONG(std::lround(points * ScreenDpi() / 72.0));
    description.lfWeight = font.weight();
    description.lfItalic = font.italic() ? 1 : 0;
    description.lfUnderline = font.underline() ? 1 : 0;
    description.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const std::wstring face = font.family().toStdWString();
    // Longer names are cut to leave room for the terminating null.
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), length, description.lfFaceName);
    description.lfFaceName[length] = 0;
    return description;
}

} // namespace rux::choosers
