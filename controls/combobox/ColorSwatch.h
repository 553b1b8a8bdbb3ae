#pragma once
// A child window painted all over in one colour: the task colour of the task
// information pane.

#include "platform/base/WinHandles.h"

#include <QWidget>

namespace rux::combobox {

class ColorSwatch : public QWidget {
public:
    static constexpr COLORREF DefaultColor = 0xFFE0C0; // RGB(192, 224, 255)

    explicit ColorSwatch(QWidget* parent = nullptr);
    void SetColor(COLORREF colour);
    COLORREF Color() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF colour_ = DefaultColor;
};

} // namespace rux::combobox
