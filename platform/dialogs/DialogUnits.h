#pragma once
// Dialog units to pixels through the dialog font. The Windows dialog faces
// ("MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Tahoma", "Segoe UI")
// stand for the desktop's interface font, which is taken as the desktop sets
// it; other faces are asked for at the template's size.

#include "platform/dialogs/DialogTemplate.h"

#include <QFont>
#include <QRect>

namespace rux::dialogs {

// The font's average character width and its height, in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

QFont DialogFont(const std::wstring& face, int points);
DialogBaseUnits BaseUnitsOf(const QFont& font);

int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits base);

} // namespace rux::dialogs
