// The tree view: children filled when an item expands, the children button,
// labels kept only when the owner agrees, and right clicks on items and on
// empty space.

#include "platform/dialogs/views/TreeView.h"

#include <QApplication>
#include <QContextMenuEvent>

#include <gtest/gtest.h>

namespace rux::dialogs::tests {

namespace {

// Each test starts with an empty tree that has no handlers, no editable labels and no pictures.
// The image indexes passed to InsertItem therefore refer to no picture, and inserting must cope
// with that.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height matters to the right click test: the point (5, 190) must lie below a single
        // row.
        tree_.resize(200, 200);
        tree_.show();
    }
    TreeView tree_;
};

} // namespace

TEST_F(TreeViewTest, ChildrenAreFilledWhenAnItemExpands)
{
    int fills = 0;
    TreeView::Handlers handlers;
    // The handler replaces the children instead of adding to them, and numbers the new child by
    // the count of fills, so a second reading shows as "child 2" and not as a second item.
    handlers.expanding = [&](TreeView::Item item) {
        ++fills;
        tree_.DeleteChildren(item);
        tree_.InsertItem(item, L"child " + std::to_wstring(fills), 1, 0, false);
    };
    tree_.SetHandlers(handlers);
    TreeView::Item root = tree_.InsertItem(nullptr, L"Root", 1, -1, true);
    TreeView::Item leaf = tree_.InsertItem(nullptr, L"Leaf", 1, -1, false);
    EXPECT_TRUE(tree_.HasChildrenButton(root)) << "shown before any child exists";
    EXPECT_FALSE(tree_.HasChildrenButton(leaf));

    tree_.Expand(root);
    ASSERT_EQ(tree_.Children(root).size(), 1u);
    EXPECT_EQ(tree_.Text(tree_.Children(root)[0]), L"child 1");
    // The root is already open here, yet Expand must call the handler again.
    tree_.Expand(root);
    ASSERT_EQ(tree_.Children(root).size(), 1u) << "every expansion reads the children again";
    EXPECT_EQ(tree_.Text(tree_.Children(root)[0]), L"child 2");
    EXPECT_EQ(tree_.Parent(tree_.Children(root)[0]), root);

    // The button is checked with no child left, so that the flag alone decides whether it shows.
    tree_.DeleteItem(tree_.Children(root)[0]);
    tree_.SetChildrenButton(root, false);
    EXPECT_FALSE(tree_.HasChildrenButton(root));
}

TEST_F(TreeViewTest, AnEditedLabelStaysOnlyWhenTheOwnerAgrees)
{
    tree_.SetEditLabels(true);
    TreeView::Item item = tree_.InsertItem(nullptr, L"Old", 0, -1, false);
    // Setting the text on the item directly stands in for the user's edit: it raises the same
    // change notice as the end of editing. The text given to InsertItem must not count as one.
    item->setText(0, QStringLiteral("New"));
    EXPECT_EQ(tree_.Text(item), L"Old") << "without a handler the text goes back";

    std::wstring offered;
    TreeView::Handlers handlers;
    handlers.labelEdited = [&](TreeView::Item, const std::wstring& text) {
        offered = text;
        return text != L"refused";
    };
    tree_.SetHandlers(handlers);
    // The refused text gives way to the last accepted one, which is still "Old".
    item->setText(0, QStringLiteral("refused"));
    EXPECT_EQ(tree_.Text(item), L"Old");
    item->setText(0, QStringLiteral("Kept"));
    EXPECT_EQ(offered, L"Kept");
    EXPECT_EQ(tree_.Text(item), L"Kept");
}

TEST_F(TreeViewTest, RightClicksAndSelectionReachTheOwner)
{
    std::vector<TreeView::Item> clicked;
    std::vector<TreeView::Item> selected;
    TreeView::Handlers handlers;
    handlers.selectionChanged = [&](TreeView::Item item) { selected.push_back(item); };
    handlers.rightClick = [&](TreeView::Item item, QPoint) { clicked.push_back(item); };
    // The handlers are set before the item is inserted, so a selection caused by the filling would
    // be recorded and fail the check below.
    tree_.SetHandlers(handlers);
    TreeView::Item first = tree_.InsertItem(nullptr, L"First", 0, -1, false);
    EXPECT_TRUE(selected.empty()) << "filling the tree selects nothing";
    tree_.Select(first);
    EXPECT_EQ(selected, std::vector<TreeView::Item>{first});

    const QPoint onItem = tree_.visualItemRect(first).center();
    // The first point hits the item's row, the second the empty space below it, which must report
    // null.
    for (QPoint point : {onItem, QPoint(5, 190)}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree_.viewport()->mapToGlobal(point));
        QApplication::sendEvent(tree_.viewport(), &event);
    }
    EXPECT_EQ(clicked, (std::vector<TreeView::Item>{first, nullptr}));
}

} // namespace rux::dialogs::tests
