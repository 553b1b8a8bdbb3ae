/*
 * Shows a current colour as a bar under the button's icon and reports choices by signal. A click
 * on the button, a swatch and "Automatic" all go through ChooseColor, as does a confirmed dialog,
 * so storing, repainting and reporting happen in one place. The pop-up belongs to the button and
 * is built once. Colours are held as COLORREF values and turned into QColor only for painting.
 */
#include "platform/frame/ColorButton.h"

#include "platform/choosers/ChooserServices.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QWidgetAction>

namespace rux::frame {

namespace {

// The grid's colours, row by row: greys, then full and light tones.
const QRgb kGrid[] = {
    0x000000, 0x434343, 0x666666, 0x999999, 0xb7b7b7, 0xcccccc, 0xefefef, 0xffffff, 0x980000, 0xff0000, 0xff9900,
    0xffff00, 0x00ff00, 0x00ffff, 0x4a86e8, 0x9900ff, 0xe6b8af, 0xf4cccc, 0xfce5cd, 0xfff2cc, 0xd9ead3, 0xd0e0e3,
    0xc9daf8, 0xd9d2e9, 0xa61c00, 0xcc0000, 0xe69138, 0xf1c232, 0x6aa84f, 0x45818e, 0x3c78d8, 0x674ea7,
};

} // namespace

// Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue. A negative value gives an
// invalid QColor.
QColor ColorFromColorRef(long color)
{
    if (color < 0)
        return {};
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Drops alpha; red 0x98 with no green or blue gives 0x000098.
long ColorRefFromColor(const QColor& color)
{
    return long(color.red()) | (long(color.green()) << 8) | (long(color.blue()) << 16);
}

ColorButton::ColorButton(UINT id, const QIcon& icon, QWidget* parent) : QToolButton(parent), id_(id)
{
    setIcon(icon);
    setAutoRaise(true);
    setPopupMode(QToolButton::MenuButtonPopup);
    // Reads color_ at the time of the click, so it applies the latest colour, automatic included.
    connect(this, &QToolButton::clicked, this, [this] { ChooseColor(color_); });
    setMenu(Popup());
}

void ColorButton::SetColor(long color)
{
    // Every negative value is stored as -1, so Color() has a single value for automatic.
    color_ = color < 0 ? kAutomaticColor : color;
    update();
}

void ColorButton::ChooseColor(long color)
{
    SetColor(color);
    // Sends the stored value, not the argument, so listeners get the normalised colour.
    emit ColorChangedFinally(color_, id_);
}

void ColorButton::ChooseCustomColor()
{
    emit CustomColorRequested(id_);
    choosers::ColorRequest request;
    request.owner = this;
    request.color = 0xFFFFFF;
    const choosers::ColorAnswer answer = choosers::ChooseColor(request);
    // A dialog that was not accepted changes and reports nothing. The mask keeps the result
    // between 0 and 0xFFFFFF, so it cannot be taken for automatic.
    if (answer.accepted)
        ChooseColor(long(answer.color & 0xFFFFFF));
}

QMenu* ColorButton::Popup()
{
    if (!popup_)
        BuildPopup();
    return popup_;
}

void ColorButton::BuildPopup()
{
    popup_ = new QMenu(this);
    popup_->addAction(tr("Automatic"), this, [this] { ChooseColor(kAutomaticColor); });
    popup_->addSeparator();
    auto* grid = new QWidget(popup_);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 2, 6, 2);
    int cell = 0;
    for (QRgb rgb : kGrid) {
        auto* swatch = new QToolButton(grid);
        // This constructor ignores the alpha byte, so the grid's values, which leave it zero, are
        // opaque.
        const QColor color(rgb);
        swatch->setAutoRaise(true);
        swatch->setFixedSize(20, 20);
        swatch->setToolTip(color.name());
        QPixmap sample(14, 14);
        sample.fill(color);
        swatch->setIcon(QIcon(sample));
        connect(swatch, &QToolButton::clicked, this, [this, color] {
            // A click on a widget inside a menu does not close the menu, so it is closed here,
            // before the choice is reported.
            popup_->close();
            ChooseColor(ColorRefFromColor(color));
        });
        // Eight swatches to a row: cell 10 goes to row 1, column 2. The line breaks in kGrid do
        // not mark these rows.
        layout->addWidget(swatch, cell / 8, cell % 8);
        ++cell;
    }
    auto* gridAction = new QWidgetAction(popup_);
    gridAction->setDefaultWidget(grid);
    popup_->addAction(gridAction);
    popup_->addSeparator();
    popup_->addAction(tr("More Colours…"), this, [this] { ChooseCustomColor(); });
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    // The colour shows as a bar under the icon; the automatic colour as an outline.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The button part without its arrow, so the bar lies under the icon only.
    const QRect area = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const QRect bar(area.left() + 3, area.bottom() - 4, area.width() - 6, 3);
    QPainter painter(this);
    if (color_ < 0) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // An outline with a one-pixel pen reaches one pixel beyond the rectangle's size, so it is
        // shrunk to cover the same area as the filled bar.
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    } else {
        QColor color = ColorFromColorRef(color_);
        if (!isEnabled())
            color.setAlpha(90);
        painter.fillRect(bar, color);
    }
}

} // namespace rux::frame
