#pragma once
// A tree of text items with pictures, as the tree views of dialogs and panes
// use it: items whose children are read only when they are expanded (an item
// may show a children button before it has any), labels the user may edit
// when the owner allows it, and right clicks reported with the item under the
// cursor. Items are handles valid until they or an ancestor are deleted.

#include <QIcon>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace rux::dialogs {

class TreeView : public QTreeWidget {
public:
    using Item = QTreeWidgetItem*;

    struct Handlers {
        // An item is being expanded; its children may be filled now.
        std::function<void(Item)> expanding;
        // The selection moved to the item (null: nothing is selected).
        std::function<void(Item)> selectionChanged;
        // A right click at a screen point; the item under it, or null for empty space.
        std::function<void(Item, QPoint)> rightClick;
        // The user ended editing a label; true keeps the new text. Without a handler the text goes back.
        std::function<bool(Item, const std::wstring&)> labelEdited;
    };

    explicit TreeView(QWidget* parent = nullptr);

    void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // The pictures items refer to by index.
    void SetImages(std::vector<QPixmap> images);
    void SetEditLabels(bool edit) { editLabels_ = edit; }

    // Appends an item below parent (null: at the root level). A selected image of -1 keeps the normal one.
    Item InsertItem(Item parent, const std::wstring& text, int image, int selectedImage, bool childrenButton);
    void DeleteItem(Item item);
    void DeleteChildren(Item item);
    void DeleteAllItems();

    void SetChildrenButton(Item item, bool shown);
    bool HasChildrenButton(Item item) const;
    std::wstring Text(Item item) const;
    Item Parent(Item item) const;
    std::vector<Item> Children(Item parent) const;
    Item Selected() const;
    void Select(Item item);
    // Expands the item as a click on its button would, telling the expanding handler first.
    void Expand(Item item);
    // The item at a point of the view's viewport, or null.
    Item HitTest(QPoint point) const;
    // Starts editing the item's label (when labels may be edited).
    void EditLabel(Item item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QIcon IconFor(int image, int selectedImage) const;
    void OnItemChanged(Item item);

    Handlers handlers_;
    std::vector<QPixmap> images_;
    bool editLabels_ = false;
    bool filling_ = false;
};

} // namespace rux::dialogs
