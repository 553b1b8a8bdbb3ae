#pragma once
// A plain child window that paints its whole client area in the button-face
// colour of the palette; the note editor shows it, bordered, where no single
// task's note can be edited.

#include <QFrame>

namespace rux::notes {

class FacePanel : public QFrame {
public:
    explicit FacePanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rux::notes
