#pragma once
// Fonts between a font description (LOGFONTW, heights in screen pixels) and
// point sizes, and the font families installed, as font lists show them.

#include "platform/gdi/objects/GdiTypes.h"

#include <QFont>

#include <string>
#include <vector>

namespace rux::choosers {

struct FontFamilyInfo {
    std::wstring name;
    bool fixedPitch = false;
    bool scalable = true;
};

// Every installed family once, in name order without regard to case; private
// families (names starting with '.') left out.
std::vector<FontFamilyInfo> EnumerateFontFamilies();

// The font a chooser shows for a description, and the description of a chosen font.
QFont FontOfDescription(const LOGFONTW& description);
LOGFONTW DescriptionOfFont(const QFont& font);
// Point size in tenths of a point for a description's height at the screen's resolution.
int PointSizeTenths(const LOGFONTW& description);

} // namespace rux::choosers
