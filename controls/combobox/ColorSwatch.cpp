/*
 * Stores a colour and asks for a repaint; the paint handler then fills the whole widget with the
 * colour stored at that time.
 */
#include "controls/combobox/ColorSwatch.h"

#include "platform/gdi/objects/GdiObjects.h"

#include <QPainter>

namespace rux::combobox {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {}

void ColorSwatch::SetColor(COLORREF colour)
{
    colour_ = colour;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), gdi::ToQColor(colour_));
}

} // namespace rux::combobox
