/*
 * Flattens the tree of items into a list of visible rows and keeps the focus and the selection on
 * it. Items report changes through the sink calls, and Relayout then places the rows, rebuilds the
 * selection from the items' flags and has the surface paint. While redraw is off a change only
 * marks the layout as pending: readers of the rows call EnsureLayout first, and SetRedraw catches
 * up at the end. The rows are plain pointers into the tree, so they are dropped before the items
 * they point to are destroyed.
 */
#include "chart/control/tasktree/TaskTreeModel.h"

#include "chart/control/tasktree/TaskTreeWalk.h"

#include <algorithm>
#include <utility>

namespace rux::control {

// The top-level list has no owner, so its items have a null parent. Its sink is this model, and
// each item created below passes that sink on to its own children.
TaskTreeModel::TaskTreeModel(ITaskTreeOwner& owner, ITaskTreeClipboard& clipboard, ITaskTreeSurface& surface)
    : owner_(&owner), clipboard_(&clipboard), surface_(&surface), roots_(nullptr, *this), rename_(*this)
{
}

TaskTreeModel::~TaskTreeModel()
{
    focus_ = nullptr;
    rows_.clear();
    roots_.DestroyAll();
}

void TaskTreeModel::SetClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
}

void TaskTreeModel::ItemAdded(TaskTreeItem& item)
{
    // Items added each below the one before (a document's nested tasks) are
    // checked against that one, not against every ancestor again.
    const TaskTreeItem* parent = item.Parent();
    // The last open item is known to have no collapsed ancestor, so for its child only its own
    // flag matters. Removing, moving or collapsing an item resets that shortcut.
    const bool hidden = parent != nullptr && parent == lastOpenItem_ ? parent->IsCollapsed() : AncestorCollapsed(item);
    if (!hidden) {
        lastOpenItem_ = &item;
        ClearSelectionFlags();
        // With a layout pending, selection_ may be empty while the focus row still carries its
        // flag, so the focus is cleared by itself.
        if (focus_ != nullptr)
            focus_->SetSelectedFlag(false);
        focus_ = &item;
        item.SetSelectedFlag(true);
    }
    Relayout();
}

void TaskTreeModel::ItemRemoving(TaskTreeItem& item)
{
    removedRow_ = -1;
    lastOpenItem_ = nullptr;
    // A focus row inside the removed subtree goes with it, not only the item itself.
    if (focus_ != nullptr && IsInSubtree(focus_, item)) {
        // The row number must be taken now, while the item is still linked and the rows are
        // intact. If the focus has no row, the removed item's row stands in.
        const int row = RowOf(*focus_);
        focus_ = nullptr;
        removedRow_ = row >= 0 ? row : RowOf(item);
        owner_->SelectionChanged();
    }
    // The rows still point into the subtree: they are rebuilt before their next use.
    rows_.clear();
    selection_.clear();
    layoutPending_ = true;
}

void TaskTreeModel::ItemRemoved()
{
    selection_.clear();
    Relayout();
    if (removedRow_ < 0)
        return;
    // With redraw off (an undo of thousands of added tasks) the row is selected
    // when drawing resumes: selecting it now would lay the tree out per removal.
    if (!redraw_) {
        focusRowAfterRedraw_ = removedRow_;
        return;
    }
    SelectRowNear(removedRow_);
}

void TaskTreeModel::SelectRowNear(int row)
{
    // Removing the last of five rows leaves four: row 4 becomes row 3, the new last one. An empty
    // tree gives -1 and loses the focus.
    row = std::min(row, RowCount() - 1);
    if (row >= 0)
        SelectRow(row, false);
    else
        focus_ = nullptr;
}

void TaskTreeModel::ItemChanged(TaskTreeItem& item)
{
    // A row laid out with the height it still has (a new name) leaves every row
    // where it is: it is drawn again without walking the whole tree.
    const int row = item.RowHint();
    // The row hint may be stale, so the row must really hold this item. A height going from 18 to
    // 40 fails the last test and takes the full layout.
    if (redraw_ && !layoutPending_ && item.IsShown() && row >= 0 && row < static_cast<int>(rows_.size()) &&
        rows_[static_cast<std::size_t>(row)] == &item && item.Bottom() - item.Top() == item.Height()) {
        SyncScrollBars();
        EnsureFocusVisible();
        surface_->RepaintNow();
        return;
    }
    Relayout();
}

void TaskTreeModel::CollapseChanged(TaskTreeItem& item)
{
    lastOpenItem_ = nullptr;
    // The layout rebuilds the selection from the flags, so a flag left on a descendant would bring
    // its selection back on the next expansion.
    if (item.IsCollapsed())
        DeselectDescendants(item);
    Relayout();
    owner_->CollapseChanged(item);
}

void TaskTreeModel::Relayout()
{
    // Bulk changes run with redraw off: one layout when it is switched on, not one per change.
    if (!redraw_) {
        layoutPending_ = true;
        return;
    }
    // Cleared before the walk, so an EnsureLayout call reached from the steps below does not lay
    // out again.
    layoutPending_ = false;
    rows_.clear();
    selection_.clear();
    contentBottom_ = 10;
    LayoutItems(roots_, 0);
    SyncScrollBars();
    EnsureFocusVisible();
    surface_->RepaintNow();
}

// Brings the rows up to date even with redraw off, without scrolling or painting, so that code
// reading rows amid bulk changes gets valid ones.
void TaskTreeModel::EnsureLayout()
{
    if (!layoutPending_)
        return;
    layoutPending_ = false;
    rows_.clear();
    selection_.clear();
    contentBottom_ = 10;
    LayoutItems(roots_, 0);
}

void TaskTreeModel::LayoutItems(TaskTreeItemList& list, int level)
{
    // Parents come before their children, so rows lie in content order, which the binary searches
    // by y rely on. Returning false keeps the walk out of a hidden or collapsed item's children.
    // With heights of 18, the first row spans 10 to 28 and the next 28 to 46.
    WalkTreeItems(list, [&](TaskTreeItem& item, int depth) {
        if (!item.IsShown()) {
            item.Unplace();
            return false;
        }
        item.SetRowHint(static_cast<int>(rows_.size()));
        rows_.push_back(&item);
        if (item.IsSelected())
            selection_.push_back(item.RowHint());
        item.PlaceRow(level + depth, contentBottom_);
        // Each shown child overwrites the value, so the last one's middle remains.
        if (item.Parent() != nullptr)
            item.Parent()->SetLastChildMiddle(item.Middle());
        contentBottom_ += item.Height();
        return !item.IsCollapsed();
    });
}

// The index counts positions after the item is unlinked: in A, B, C, moving A to index 1 gives B,
// A, C. The target list must not lie inside the item's own subtree. Focus and selection flag move
// with the item, which is never destroyed here.
void TaskTreeModel::MoveItem(TaskTreeItem& item, TaskTreeItemList& list, int index)
{
    TaskTreeItemList& from = item.Parent() != nullptr ? item.Parent()->Children() : roots_;
    std::unique_ptr<TaskTreeItem> moved = from.Unlink(item);
    if (!moved)
        return;
    lastOpenItem_ = nullptr;
    list.Insert(std::move(moved), index);
    rows_.clear();
    selection_.clear();
    layoutPending_ = true;
    Relayout();
}

void TaskTreeModel::Clear()
{
    selection_.clear();
    rows_.clear();
    focus_ = nullptr;
    focusRowAfterRedraw_ = -1;
    lastOpenItem_ = nullptr;
    // Destroys the items without sink calls, so the pointers to them are dropped above and the
    // owner is told below.
    roots_.DestroyAll();
    owner_->SelectionChanged();
    Relayout();
}

void TaskTreeModel::SetRedraw(bool on)
{
    redraw_ = on;
    if (!on)
        return;
    if (startAtTop_)
        GoToTop();
    if (layoutPending_) {
        Relayout();
    } else {
        SyncScrollBars();
        EnsureFocusVisible();
        surface_->RepaintNow();
    }
    // The focus removed while drawing was held goes to the row it left, unless another took it.
    const int row = std::exchange(focusRowAfterRedraw_, -1);
    if (row >= 0 && focus_ == nullptr)
        SelectRowNear(row);
}

void TaskTreeModel::GoToTop()
{
    startAtTop_ = false;
    EnsureLayout();
    verticalPosition_ = 0;
    // Content y is client y plus this offset, so content 0 appears just below the header.
    verticalOffset_ = -HeaderHeight;
    if (!rows_.empty())
        SelectRow(0, false);
}

TaskTreeItem* TaskTreeModel::FindItem(int id) const
{
    // Searches hidden items and those under collapsed parents too. The explicit stack keeps deep
    // nesting off the call stack.
    std::vector<const TaskTreeItemList*> pending{&roots_};
    while (!pending.empty()) {
        const TaskTreeItemList* list = pending.back();
        pending.pop_back();
        for (int index = 0; index < list->Count(); ++index) {
            TaskTreeItem& item = list->At(index);
            if (item.Id() == id)
                return &item;
            pending.push_back(&item.Children());
        }
    }
    return nullptr;
}

int TaskTreeModel::RowCount()
{
    EnsureLayout();
    return static_cast<int>(rows_.size());
}

TaskTreeItem& TaskTreeModel::Row(int index)
{
    EnsureLayout();
    return *rows_[static_cast<std::size_t>(index)];
}

int TaskTreeModel::RowOf(const TaskTreeItem& item)
{
    EnsureLayout();
    // An item that is hidden or under a collapsed parent can keep an old hint, so the row is
    // checked and -1 returned when another item holds it.
    const int hint = item.RowHint();
    return hint >= 0 && hint < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(hint)] == &item ? hint
                                                                                                                : -1;
}

int TaskTreeModel::SelectionCount()
{
    EnsureLayout();
    return static_cast<int>(selection_.size());
}

TaskTreeItem& TaskTreeModel::SelectedRow(int entry)
{
    EnsureLayout();
    return *rows_[static_cast<std::size_t>(selection_[static_cast<std::size_t>(entry)])];
}

// Reaches only the rows listed in selection_, not the whole tree. Callers that give up the focus
// clear its flag themselves.
void TaskTreeModel::ClearSelectionFlags()
{
    for (int row : selection_)
        if (row >= 0 && row < static_cast<int>(rows_.size()))
            rows_[static_cast<std::size_t>(row)]->SetSelectedFlag(false);
    selection_.clear();
}

void TaskTreeModel::SelectRow(int index, bool ctrl)
{
    // RowCount() also brings the layout up to date, which makes the direct use of rows_ below
    // valid.
    if (index < 0 || index >= RowCount())
        return;
    // With ctrl the other rows stay selected, and choosing a selected row again only moves the
    // focus to it. The owner is not told here; ClickSelect does that itself.
    if (!ctrl) {
        ClearSelectionFlags();
        if (focus_ != nullptr)
            focus_->SetSelectedFlag(false);
        focus_ = nullptr;
    }
    // A row already selected is not listed twice.
    if (std::find(selection_.begin(), selection_.end(), index) == selection_.end())
        selection_.push_back(index);
    focus_ = rows_[static_cast<std::size_t>(index)];
    focus_->SetSelectedFlag(true);
    EnsureFocusVisible();
    surface_->Invalidate();
}

void TaskTreeModel::SelectItem(TaskTreeItem* item, bool ctrl)
{
    const int row = item != nullptr ? RowOf(*item) : -1;
    if (row >= 0) {
        SelectRow(row, ctrl);
        return;
    }
    ClearSelection();
}

void TaskTreeModel::ClearSelection()
{
    // The focus flag goes first, because a pending layout would list that row as selected again.
    // The other flags go after the layout, which is what fills selection_ with their rows.
    if (focus_ != nullptr)
        focus_->SetSelectedFlag(false);
    focus_ = nullptr;
    EnsureLayout();
    ClearSelectionFlags();
    surface_->Invalidate();
}

TaskTreeItem* TaskTreeModel::RowAtClientY(int y)
{
    EnsureLayout();
    const int contentY = y + verticalOffset_;
    // Rows are in content order: find the first whose bottom is not above the point.
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), contentY,
                                        [](const TaskTreeItem* row, int at) { return row->Bottom() < at; });
    // A shared edge belongs to the upper row: with rows at 10 to 28 and 28 to 46, y 28 finds the
    // first. At y 5 the search also stops at the first row, but its top lies below the point, so
    // the result is null.
    return found != rows_.end() && (*found)->Top() <= contentY ? *found : nullptr;
}

int TaskTreeModel::FirstRowReaching(int y)
{
    EnsureLayout();
    const int contentY = y + verticalOffset_;
    // Here a row ending exactly at y is passed over: with rows at 10 to 28 and 28 to 46, y 28
    // gives row 1. If no row reaches further, the result is the row count.
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), contentY,
                                        [](const TaskTreeItem* row, int at) { return row->Bottom() <= at; });
    return static_cast<int>(found - rows_.begin());
}

bool TaskTreeModel::ClickSelect(TaskTreeKeys keys, int y)
{
    TaskTreeItem* row = RowAtClientY(y);
    if (row == nullptr) {
        ClearSelection();
        owner_->SelectionChanged();
        return false;
    }
    // The focus stays put as the anchor of the range. With focus on row 5, a shift click on row 2
    // selects 2 to 5, and another on row 7 then selects 5 to 7.
    if (keys.shift && focus_ != nullptr) {
        ClearSelectionFlags();
        const int focusRow = RowOf(*focus_);
        if (focusRow >= 0) {
            const int clicked = RowOf(*row);
            for (int index = std::min(focusRow, clicked); index <= std::max(focusRow, clicked); ++index) {
                selection_.push_back(index);
                rows_[static_cast<std::size_t>(index)]->SetSelectedFlag(true);
            }
        }
        focus_->SetSelectedFlag(true);
    } else {
        SelectItem(row, keys.ctrl);
    }
    surface_->Invalidate();
    owner_->SelectionChanged();
    return true;
}

void TaskTreeModel::SelectAll()
{
    // Rows already listed are marked once, not searched for per row.
    std::vector<bool> listed(static_cast<std::size_t>(RowCount()));
    // Rows already selected keep their place in the list: with row 3 of five selected, the order
    // becomes 3, 0, 1, 2, 4. The focus ends on the last row.
    for (int row : selection_)
        if (row >= 0 && row < static_cast<int>(listed.size()))
            listed[static_cast<std::size_t>(row)] = true;
    for (int index = 0; index < RowCount(); ++index) {
        if (!listed[static_cast<std::size_t>(index)])
            selection_.push_back(index);
        focus_ = rows_[static_cast<std::size_t>(index)];
        focus_->SetSelectedFlag(true);
        EnsureFocusVisible();
        surface_->Invalidate();
        owner_->SelectionChanged();
    }
}

bool TaskTreeModel::ToggleAtGlyph(int x, int y)
{
    EnsureLayout();
    const int treeX = x - columns_.At(columns_.TreeColumn()).left - horizontalOffset_;
    const int contentY = y + verticalOffset_;
    for (TaskTreeItem* row : rows_) {
        const RECT& glyph = row->GlyphRect();
        // A row without shown children is skipped whatever glyph rectangle it still holds. The
        // right and bottom edges lie outside the glyph.
        if (!row->HasShownChild() || treeX < glyph.left || treeX >= glyph.right || contentY < glyph.top ||
            contentY >= glyph.bottom)
            continue;
        // The collapse reports back to this model, whose layout empties the rows this loop runs
        // over, so the method must return without another step.
        row->SetCollapsed(!row->IsCollapsed());
        owner_->SelectionChanged();
        return true;
    }
    return false;
}

void TaskTreeModel::DeselectDescendants(TaskTreeItem& item)
{
    // Goes through collapsed descendants as well, and leaves the item's own flag alone.
    WalkTreeItems(item.Children(), [&](TaskTreeItem& child, int) {
        child.SetSelectedFlag(false);
        if (focus_ == &child)
            focus_ = nullptr;
        return true;
    });
}

bool TaskTreeModel::SetSubtreeExpanded(TaskTreeItem& item)
{
    bool changed = false;
    WalkTreeItems(item.Children(), [&changed](TaskTreeItem& child, int) {
        changed |= child.IsCollapsed();
        // Sets the flag directly, so the sink gets no call and no layout runs per item. The item
        // itself is not expanded, and the result tells the caller whether anything below it was.
        child.SetCollapsedFlag(false);
        return true;
    });
    return changed;
}

bool TaskTreeModel::IsInSubtree(const TaskTreeItem* item, const TaskTreeItem& root) const
{
    // The root counts as part of its own subtree, and a null item belongs to none.
    for (; item != nullptr; item = item->Parent())
        if (item == &root)
            return true;
    return false;
}

bool TaskTreeModel::AncestorCollapsed(const TaskTreeItem& item) const
{
    // Starts at the parent, because an item's own collapsed state hides its children, not itself.
    for (const TaskTreeItem* parent = item.Parent(); parent != nullptr; parent = parent->Parent())
        if (parent->IsCollapsed())
            return true;
    return false;
}

} // namespace rux::control
