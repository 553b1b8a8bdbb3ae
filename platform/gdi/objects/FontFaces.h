#pragma once
// Fonts from their Windows descriptions. The Windows face names the program
// uses ("MS Shell Dlg 2", "Arial", "Times New Roman"...) are not installed here;
// they map to the generic sans, serif and monospace families, which the font
// configuration resolves to installed faces. Other names are asked for as they
// are, falling back to a sans face.

#include "platform/gdi/objects/GdiTypes.h"

#include <QFont>

namespace rux::gdi {

QFont FontFromDescription(const LOGFONTW& description);

// The family and style a face name maps to.
struct FontFamilyChoice {
    QString family;
    QFont::StyleHint hint;
};
FontFamilyChoice FamilyForFace(const QString& face);

} // namespace rux::gdi
