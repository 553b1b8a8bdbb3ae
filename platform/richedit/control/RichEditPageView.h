#pragma once
// One page of the control's document as it will print, drawn on a grey
// background at the zoom the pages hold (0: the whole page fitted in).

#include <QWidget>

namespace rux::richedit {

class RichEditControl;

class RichEditPageView : public QWidget {
public:
    RichEditPageView(RichEditControl& control, QWidget* parent);

    // The scale from the page's layout units to the widget's pixels.
    double Scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RichEditControl& control_;
};

} // namespace rux::richedit
