#pragma once
// A tool button that chooses a colour: clicking it applies the colour it shows;
// its arrow opens a pop-up with a grid of colours, "Automatic" and
// "More Colours…", the last opening the colour dialog of the choosers. Colours
// are COLORREF values (0x00BBGGRR); the automatic colour is -1.

#include "platform/base/WinTypes.h"

#include <QToolButton>

class QMenu;

namespace rux::frame {

inline constexpr long kAutomaticColor = -1;

class ColorButton : public QToolButton {
    Q_OBJECT
public:
    ColorButton(UINT id, const QIcon& icon, QWidget* parent = nullptr);

    UINT Id() const { return id_; }
    long Color() const { return color_; }
    // Shows the colour without reporting it.
    void SetColor(long color);

    // Reports the colour as chosen, as the pop-up's grid does.
    void ChooseColor(long color);
    // The colour dialog, opened with white as its start; reports the colour when the user confirms it.
    void ChooseCustomColor();

    // The pop-up, built on first use.
    QMenu* Popup();

signals:
    // A colour was chosen in the grid, by clicking the button, or as automatic (-1).
    void ColorChangedFinally(long color, UINT id);
    // "More Colours…" was chosen: a notice sent just before the button opens the colour dialog itself;
    // ColorChangedFinally follows when the dialog was confirmed.
    void CustomColorRequested(UINT id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildPopup();

    UINT id_;
    long color_ = kAutomaticColor;
    QMenu* popup_ = nullptr;
};

QColor ColorFromColorRef(long color);
long ColorRefFromColor(const QColor& color);

} // namespace rux::frame
