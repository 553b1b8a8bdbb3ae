/*
 * Hands the painting of a combo box to its drawer callback from two places: the delegate for rows
 * of the open list, and paintEvent for the field of the closed box. Without a drawer the rows get
 * Qt's standard look, while the closed box shows no text.
 */
#include "platform/dialogs/OwnerDrawComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace rux::dialogs {

namespace {

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The box is the delegate's parent and deletes it.
    explicit OwnerDrawDelegate(OwnerDrawComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!box_->drawer) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The view paints further rows with the same painter, so changes the drawer makes to it
        // must not leak out.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        box_->drawer({painter, option.rect, index.row(), selected, false});
        painter->restore();
    }

private:
    OwnerDrawComboBox* box_;
};

} // namespace

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new OwnerDrawDelegate(this));
}

void OwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws just the box and its arrow; the field's content is left to the drawer.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!drawer)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.save();
    painter.setClipRect(field);
    // Here selected means that the box has the focus.
    drawer({&painter, field, currentIndex(), hasFocus(), true});
    painter.restore();
}

} // namespace rux::dialogs
