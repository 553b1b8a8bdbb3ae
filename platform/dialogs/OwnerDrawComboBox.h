#pragma once
// A combo box whose items its owner draws: the items of the open list and the
// chosen item in the closed box each go to the drawer with their place.

#include <QComboBox>

#include <functional>

namespace rux::dialogs {

struct OwnerDrawItem {
    QPainter* painter = nullptr;
    QRect rect;
    int index = -1; // -1 when the box shows no item
    bool selected = false;
    bool inEditField = false; // the closed box's own field, not the list
};

class OwnerDrawComboBox : public QComboBox {
public:
    explicit OwnerDrawComboBox(QWidget* parent);

    std::function<void(const OwnerDrawItem&)> drawer;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rux::dialogs
