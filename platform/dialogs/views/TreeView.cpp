/*
 * Shows a one-column tree whose items are handed out as plain pointers that the tree owns and that
 * die with their item. Each label is stored twice, as the shown text and under kLabelRole as the
 * last accepted one; OnItemChanged compares the two to recognise an edit and lets the owner accept
 * or refuse it. While filling_ is set, the changes made by the code itself are not reported as the
 * user's. Images have to be set before items are inserted, as icons are built on insertion.
 */
#include "platform/dialogs/views/TreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>

namespace rux::dialogs {

namespace {

constexpr int kLabelRole = Qt::UserRole + 1;

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(this, &QTreeWidget::itemExpanded, this, [this](Item item) {
        if (handlers_.expanding)
            handlers_.expanding(item);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](Item current, Item) {
        if (handlers_.selectionChanged && !filling_)
            handlers_.selectionChanged(current);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](Item item, int) { OnItemChanged(item); });
}

void TreeView::SetImages(std::vector<QPixmap> images)
{
    images_ = std::move(images);
}

QIcon TreeView::IconFor(int image, int selectedImage) const
{
    QIcon icon;
    const auto pixmap = [this](int index) {
        // The sign is tested before the cast, since -1 as a size_t would be huge. An index without
        // an image gives a null pixmap, which is left out of the icon.
        return index >= 0 && std::size_t(index) < images_.size() ? images_[std::size_t(index)] : QPixmap();
    };
    if (!pixmap(image).isNull())
        icon.addPixmap(pixmap(image), QIcon::Normal);
    if (!pixmap(selectedImage).isNull())
        icon.addPixmap(pixmap(selectedImage), QIcon::Selected);
    return icon;
}

TreeView::Item TreeView::InsertItem(Item parent, const std::wstring& text, int image, int selectedImage,
                                    bool childrenButton)
{
    filling_ = true;
    auto* item = new QTreeWidgetItem();
    item->setText(0, Q(text));
    // Must equal the shown text, or the next change of the item would be taken for an edit.
    item->setData(0, kLabelRole, Q(text));
    item->setIcon(0, IconFor(image, selectedImage));
    if (editLabels_)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    SetChildrenButton(item, childrenButton);
    filling_ = false;
    return item;
}

void TreeView::DeleteItem(Item item)
{
    delete item; // takes it out of the tree, and its children with it
}

void TreeView::DeleteChildren(Item item)
{
    // Null does not stand for the root here, unlike in Children, where it gives the top-level
    // items.
    if (!item)
        return;
    filling_ = true;
    qDeleteAll(item->takeChildren());
    filling_ = false;
}

void TreeView::DeleteAllItems()
{
    filling_ = true;
    clear();
    filling_ = false;
}

void TreeView::SetChildrenButton(Item item, bool shown)
{
    // Hiding the button only works while the item has no children, which is why HasChildrenButton
    // counts them too. Showing it on a childless item lets the owner add children in the expanding
    // handler.
    if (item)
        item->setChildIndicatorPolicy(shown ? QTreeWidgetItem::ShowIndicator
                                            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TreeView::HasChildrenButton(Item item) const
{
    return item && (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || item->childCount() > 0);
}

std::wstring TreeView::Text(Item item) const
{
    return item ? item->text(0).toStdWString() : std::wstring();
}

TreeView::Item TreeView::Parent(Item item) const
{
    return item ? item->parent() : nullptr;
}

std::vector<TreeView::Item> TreeView::Children(Item parent) const
{
    std::vector<Item> children;
    const int count = parent ? parent->childCount() : topLevelItemCount();
    for (int index = 0; index < count; ++index)
        children.push_back(parent ? parent->child(index) : topLevelItem(index));
    return children;
}

TreeView::Item TreeView::Selected() const
{
    return currentItem();
}

void TreeView::Select(Item item)
{
    // filling_ is not set, so the owner's selectionChanged is called as for a choice by the user.
    setCurrentItem(item);
}

void TreeView::Expand(Item item)
{
    if (!item)
        return;
    // Expanding an open item emits nothing, so it is closed first; this way the expanding handler
    // runs on every call.
    if (item->isExpanded())
        collapseItem(item);
    expandItem(item);
}

TreeView::Item TreeView::HitTest(QPoint point) const
{
    return itemAt(point);
}

void TreeView::EditLabel(Item item)
{
    if (item && editLabels_)
        editItem(item, 0);
}

void TreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // Over empty space the handler gets a null item. The second point is in screen coordinates,
    // ready for placing a menu.
    if (handlers_.rightClick)
        handlers_.rightClick(HitTest(event->pos()), event->globalPos());
    event->accept();
}

void TreeView::OnItemChanged(Item item)
{
    if (filling_ || !item)
        return;
    const QString label = item->data(0, kLabelRole).toString();
    // The signal also comes for changes of icon or flags, which leave the text equal to the stored
    // label.
    if (item->text(0) == label)
        return;
    // Without a handler the edit is refused. The item is used again after the call, so the handler
    // must not delete it.
    const bool keep = handlers_.labelEdited && handlers_.labelEdited(item, item->text(0).toStdWString());
    // Both branches change the item and raise the signal again; the flag stops that second round.
    // If "A" was edited to "B", accepting stores "B" as the label and refusing puts "A" back.
    filling_ = true;
    if (keep)
        item->setData(0, kLabelRole, item->text(0));
    else
        item->setText(0, label);
    filling_ = false;
}

} // namespace rux::dialogs
