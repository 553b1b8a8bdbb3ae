/*
 * Turns a LOGFONTW into a QFont. The face name is resolved to a family and style hint first, then
 * weight, italic and line decorations are applied, then the pixel size. Size and stretch are
 * worked out by measuring the font built so far, so the order of these steps affects the result.
 */
#include "platform/gdi/objects/FontFaces.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rux::gdi {

namespace {

// The pixel size when a description asks for no height.
constexpr int kDefaultPixelSize = 12;

struct FaceMapping {
    const char* face;
    QFont::StyleHint hint;
};

// Keys must be lower case, because FamilyForFace lowers the requested name before an exact
// comparison.
constexpr FaceMapping kWindowsFaces[] = {
    {"ms shell dlg", QFont::SansSerif},  {"ms shell dlg 2", QFont::SansSerif},
    {"ms sans serif", QFont::SansSerif}, {"microsoft sans serif", QFont::SansSerif},
    {"arial", QFont::SansSerif},         {"tahoma", QFont::SansSerif},
    {"verdana", QFont::SansSerif},       {"segoe ui", QFont::SansSerif},
    {"system", QFont::SansSerif},        {"times new roman", QFont::Serif},
    {"time new roman", QFont::Serif}, // a misspelling some stored settings carry
    {"ms serif", QFont::Serif},          {"courier new", QFont::Monospace},
    {"courier", QFont::Monospace},       {"lucida console", QFont::Monospace},
};

QString GenericFamily(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif: return QStringLiteral("Serif");
    case QFont::Monospace: return QStringLiteral("Monospace");
    default: return QStringLiteral("Sans Serif");
    }
}

QString FaceName(const LOGFONTW& description)
{
    // A name filling the whole array has no terminator; the search then stops at the array's end,
    // so nothing beyond it is read.
    const auto end = std::find(std::begin(description.lfFaceName), std::end(description.lfFaceName), L'\0');
    return QString::fromWCharArray(description.lfFaceName, end - std::begin(description.lfFaceName));
}

// A positive height is the cell height, ascent plus descent: scale the em size to it.
int PixelSizeForCellHeight(QFont font, int cellHeight)
{
    font.setPixelSize(cellHeight);
    const int measured = QFontMetrics(font).height();
    if (measured <= 0)
        return cellHeight;
    // Asking for 20 pixels and measuring a height of 25 gives 20 * 20 / 25 = 16. The floor of 1
    // keeps the size valid for setPixelSize.
    return std::max(1, static_cast<int>(std::lround(double(cellHeight) * cellHeight / measured)));
}

void ApplyAverageWidth(QFont& font, int averageWidth)
{
    // Needs the final pixel size already set. A natural width of 8 and a wanted width of 6 give a
    // stretch of 75 percent.
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0)
        font.setStretch(std::clamp(averageWidth * 100 / natural, 1, 4000));
}

} // namespace

FontFamilyChoice FamilyForFace(const QString& face)
{
    const QString wanted = face.trimmed().toLower();
    if (wanted.isEmpty())
        return {GenericFamily(QFont::SansSerif), QFont::SansSerif};
    for (const FaceMapping& mapping : kWindowsFaces) {
        if (wanted == QLatin1String(mapping.face))
            return {GenericFamily(mapping.hint), mapping.hint};
    }
    // An unlisted name keeps its own letter case, losing only surrounding blanks.
    return {face.trimmed(), QFont::SansSerif};
}

QFont FontFromDescription(const LOGFONTW& description)
{
    const FontFamilyChoice choice = FamilyForFace(FaceName(description));
    QFont font(choice.family);
    font.setStyleHint(choice.hint);
    // FW_DONTCARE (0) becomes normal weight; larger values are held to Qt's range of 1 to 1000.
    font.setWeight(description.lfWeight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::clamp<int>(description.lfWeight, 1, 1000)));
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    if (description.lfHeight < 0)
        font.setPixelSize(std::abs(description.lfHeight));
    else if (description.lfHeight > 0)
        font.setPixelSize(PixelSizeForCellHeight(font, description.lfHeight));
    else
        font.setPixelSize(kDefaultPixelSize);
    if (description.lfWidth > 0)
        ApplyAverageWidth(font, description.lfWidth);
    return font;
}

} // namespace rux::gdi
