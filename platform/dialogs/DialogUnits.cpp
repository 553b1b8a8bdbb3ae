/*
 * Turns sizes given in dialog units into pixels by measuring the font a dialog uses. DialogFont
 * picks the font, BaseUnitsOf measures it, and the remaining functions scale by those base units:
 * a quarter of base.x across and an eighth of base.y down.
 */
#include "platform/dialogs/DialogUnits.h"

#include "platform/gdi/objects/FontFaces.h"

#include <QApplication>
#include <QFontMetrics>

#include <array>

namespace rux::dialogs {

namespace {

// An empty face also counts as the desktop's.
bool IsDesktopFace(const QString& face)
{
    static const std::array<const char*, 6> faces = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif",
                                                     "Tahoma",       "Segoe UI",       "System"};
    for (const char* name : faces)
        if (face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return face.isEmpty();
}

int Scale(int units, int base, int divisor)
{
    // Rounded as MulDiv rounds, halves away from zero.
    const long long product = static_cast<long long>(units) * base;
    // Half the divisor is added away from zero before the truncating division: 7 units at base 6
    // over 4 are 42 / 4, giving 11, and -7 units give -11.
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

} // namespace

QFont DialogFont(const std::wstring& face, int points)
{
    const QString name = QString::fromStdWString(face);
    if (IsDesktopFace(name))
        return QApplication::font();
    const gdi::FontFamilyChoice choice = gdi::FamilyForFace(name);
    QFont font(choice.family);
    font.setStyleHint(choice.hint);
    // Without a positive size the font keeps Qt's default one.
    if (points > 0)
        font.setPointSize(points);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The text holds 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds up: 338 pixels give 13, then 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return Scale(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return Scale(units, base.y, 8);
}

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits base)
{
    // The edges are converted, not the width and height, so rectangles that touch in dialog units
    // also touch in pixels. With base.x 6, x 1 and width 1 give edges 2 and 3, one pixel wide,
    // where the width alone would round to 2.
    const int left = DialogUnitsToPixelsX(rect.x, base);
    const int top = DialogUnitsToPixelsY(rect.y, base);
    const int right = DialogUnitsToPixelsX(rect.x + rect.width, base);
    const int bottom = DialogUnitsToPixelsY(rect.y + rect.height, base);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace rux::dialogs
