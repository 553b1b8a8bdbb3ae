// Keys, column edges and scrolling of the task tree.
#include "chart/control/tasktree/TaskTreeModel.h"

#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <algorithm>

namespace rux::control {

// Only the clipboard keys and Ctrl+A return true. After any other key the caller still does its
// default processing, even when the selection has moved.
bool TaskTreeModel::KeyDown(UINT key, TaskTreeKeys keys, bool forwardedByRenameBox)
{
    if (ClipboardKey(key, keys))
        return true;
    if (!forwardedByRenameBox) {
        bool handled = false;
        owner_->KeyDown(key, handled);
    }
    if (focus_ != nullptr && rename_.IsOpen()) {
        if (key == VK_RETURN || key == VK_F2)
            rename_.Commit();
        else if (key == VK_ESCAPE)
            rename_.Cancel();
    }
    // Set by Ctrl+Home and Ctrl+Up, which have already moved the selection up the tree, so that
    // the expand, F2 and neighbour steps are passed over.
    bool toStageSeven = false;
    if (keys.ctrl) {
        if (key == VK_HOME || key == VK_UP) {
            TaskTreeItem* target = focus_ != nullptr ? focus_->Parent() : nullptr;
            // The empty loop climbs until there is no parent, so Ctrl+Home ends on the focus's
            // top-level ancestor, or on the focus itself if it is one. Ctrl+Up on a top-level item
            // finds no target and selects nothing.
            if (key == VK_HOME)
                for (target = focus_; target != nullptr && target->Parent() != nullptr; target = target->Parent()) {
                }
            if (target != nullptr) {
                SelectItem(target);
                owner_->SelectionChanged();
            }
            toStageSeven = true;
        } else if (key == 0x41 || key == 0x61) {
            SelectAll();
            return true;
        }
    } else {
        if ((key == VK_PRIOR || key == VK_NEXT) && focus_ != nullptr) {
            key == VK_PRIOR ? PageUp() : PageDown();
            owner_->SelectionChanged();
        }
        // In an empty tree End would ask for row -1, hence the check. The owner is notified after
        // any key without Ctrl while there are rows, not just after Home and End.
        if (RowCount() > 0) {
            if (key == VK_HOME)
                SelectRow(0, false);
            else if (key == VK_END)
                SelectRow(RowCount() - 1, false);
            owner_->SelectionChanged();
        }
    }
    if (!toStageSeven) {
        ExpandOrCollapseKey(key);
        if (key == VK_F2 && focus_ != nullptr && !rename_.IsOpen())
            rename_.Begin();
        if (!keys.ctrl && (key == VK_UP || key == VK_DOWN)) {
            SelectNeighbour(key == VK_UP ? -1 : 1);
            return false;
        }
    }
    if (key == VK_MULTIPLY && focus_ != nullptr)
        SetExpandedByKey(*focus_, false);
    // These virtual-key codes take in the digits and letters. The box is not opened yet: the flag
    // waits until TakeTypeToRename is called for the typed character.
    if (key >= 0x30 && key <= 0x5A && focus_ != nullptr && !rename_.IsOpen())
        typeToRename_ = true;
    return false;
}

bool TaskTreeModel::TakeTypeToRename()
{
    if (!typeToRename_)
        return false;
    // Cleared first, so one key opens the box at most once. Whether Begin really opened it is read
    // back from IsOpen.
    typeToRename_ = false;
    rename_.Begin();
    return rename_.IsOpen();
}

bool TaskTreeModel::ClipboardKey(UINT key, TaskTreeKeys keys)
{
    // Ctrl+Insert is tested before Shift+Insert, so Insert with both held copies.
    if ((keys.ctrl && key == VK_INSERT) || (keys.ctrl && key == 'C'))
        clipboard_->Copy();
    else if ((keys.shift && key == VK_DELETE) || (keys.ctrl && key == 'X'))
        clipboard_->Cut();
    else if ((keys.shift && key == VK_INSERT) || (keys.ctrl && key == 'V'))
        clipboard_->Paste();
    else
        return false;
    return true;
}

void TaskTreeModel::ExpandOrCollapseKey(UINT key)
{
    if (focus_ == nullptr || focus_->Children().Count() == 0)
        return;
    if (key == VK_LEFT || key == VK_SUBTRACT)
        SetExpandedByKey(*focus_, true);
    else if (key == VK_RIGHT || key == VK_ADD)
        SetExpandedByKey(*focus_, false);
}

void TaskTreeModel::SetExpandedByKey(TaskTreeItem& item, bool collapse)
{
    // Read before the flag is overwritten below; the test at the end needs the old state.
    const bool wasCollapsed = item.IsCollapsed();
    // Descendants are opened on a collapse too, so the next expand shows the whole subtree.
    const bool descendantsOpened = SetSubtreeExpanded(item);
    if (collapse)
        DeselectDescendants(item);
    item.SetCollapsedFlag(collapse);
    lastOpenItem_ = nullptr;
    Relayout();
    // The chart shows the tree's rows: it must drop or add the bars of the rows that went or came.
    if (collapse ? !wasCollapsed : wasCollapsed || descendantsOpened)
        owner_->CollapseChanged(item);
}

void TaskTreeModel::SelectNeighbour(int step)
{
    if (focus_ == nullptr)
        return;
    // Negative when the focus has no shown row. Past the check there is at least one row, so the
    // clamp range is valid; at either end of the tree the step selects the same row again.
    const int row = RowOf(*focus_);
    if (row < 0)
        return;
    SelectRow(std::clamp(row + step, 0, RowCount() - 1), false);
    owner_->SelectionChanged();
}

void TaskTreeModel::PageUp()
{
    // Each step takes off the height of the row being left. With a client height of 100 and rows
    // of 18, the room runs 82, 64, 46, 28, 10, -8: six steps, from row 10 to row 4. The caller
    // must have checked that there is a focus.
    int row = RowOf(*focus_);
    int room = clientHeight_;
    while (row > 0 && room > 0) {
        room -= Row(row).Height();
        --row;
    }
    SelectRow(row, false);
}

void TaskTreeModel::PageDown()
{
    int row = RowOf(*focus_);
    if (row < 0)
        return;
    int room = clientHeight_;
    while (row < RowCount() - 1 && room >= 1) {
        room -= Row(row).Height();
        ++row;
    }
    SelectRow(row, false);
}

void TaskTreeModel::SetColumnVisible(int index, bool visible)
{
    columns_.SetVisible(index, visible);
    surface_->Invalidate();
}

bool TaskTreeModel::BeginColumnResize(int x, int y)
{
    if (y > HeaderHeight - 1)
        return false;
    // Adding the scroll offset turns the client x into a column position. A negative result means
    // no resizable edge was hit, and ColumnResizing stays false.
    resizingColumn_ = columns_.ResizableEdgeAt(x + horizontalOffset_);
    return resizingColumn_ >= 0;
}

void TaskTreeModel::DragColumnEdge(int x)
{
    if (resizingColumn_ < 0)
        return;
    columns_.ResizeTo(resizingColumn_, x + horizontalOffset_);
    // Moving an edge can change the columns' right end, so the scroll range is worked out again.
    surface_->SetHorizontalScroll(horizontalOffset_, HorizontalMaximum());
    Relayout();
}

void TaskTreeModel::EndColumnResize()
{
    resizingColumn_ = -1;
    surface_->Invalidate();
}

bool TaskTreeModel::HoverHeader(int x, int y)
{
    edgeHover_ = y < HeaderHeight && columns_.IsNearAnyEdge(x + horizontalOffset_);
    return edgeHover_;
}

int TaskTreeModel::VerticalMaximum() const
{
    // With content ending at 1000 and a client height of 400 the maximum is 666. The offset is
    // then 650, which puts the end of the content at client y 350.
    return std::max(0, contentBottom_ - clientHeight_ + 66);
}

int TaskTreeModel::HorizontalMaximum() const
{
    return std::max(0, columns_.Right() - clientWidth_);
}

void TaskTreeModel::SyncScrollBars()
{
    // Shrunken content or a larger window can leave the old position past the end. The offset is
    // the position less the header height, so at position 0 the content starts at client y 16,
    // below the header.
    verticalPosition_ = std::clamp(verticalPosition_, 0, VerticalMaximum());
    verticalOffset_ = verticalPosition_ - HeaderHeight;
    surface_->SetVerticalScroll(verticalPosition_, VerticalMaximum());
    horizontalOffset_ = std::clamp(horizontalOffset_, 0, HorizontalMaximum());
    surface_->SetHorizontalScroll(horizontalOffset_, HorizontalMaximum());
}

void TaskTreeModel::ScrollVertically(int code, int thumb)
{
    int position = verticalPosition_;
    switch (code) {
    case SB_LINEUP: position -= LineStep; break;
    case SB_LINEDOWN: position += LineStep; break;
    case SB_PAGEUP: position -= clientHeight_; break;
    case SB_PAGEDOWN: position += clientHeight_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: return;
    }
    position = std::clamp(position, 0, VerticalMaximum());
    // Rounds down to a whole line after clamping: a thumb at 100 gives 90, and a maximum of 670 is
    // reached only as far as 666.
    position -= position % LineStep;
    if (position != verticalPosition_)
        ApplyVerticalPosition(position);
}

void TaskTreeModel::ScrollByWheel(int wheelDelta)
{
    // The delta counts as pixels, so 120 moves the rows by 120, and the result is not rounded to
    // whole lines.
    ApplyVerticalPosition(std::clamp(verticalPosition_ - wheelDelta, 0, VerticalMaximum()));
}

void TaskTreeModel::ApplyVerticalPosition(int position)
{
    verticalPosition_ = position;
    // The new offset must be stored before the rename box is placed and the owner told, as both
    // may ask for it. The position has to arrive already clamped.
    verticalOffset_ = position - HeaderHeight;
    surface_->SetVerticalScroll(position, VerticalMaximum());
    surface_->Invalidate();
    if (rename_.IsOpen())
        rename_.Place();
    owner_->Scrolled();
}

void TaskTreeModel::ScrollHorizontally(int code, int thumb)
{
    const int maximum = HorizontalMaximum();
    int position = horizontalOffset_;
    switch (code) {
    case SB_LINEUP: position -= 5; break;
    case SB_LINEDOWN: position += 5; break;
    // A page is a quarter of the whole range: 50 pixels when the maximum is 200.
    case SB_PAGEUP: position -= maximum / 4; break;
    case SB_PAGEDOWN: position += maximum / 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: return;
    }
    horizontalOffset_ = std::clamp(position, 0, maximum);
    surface_->SetHorizontalScroll(horizontalOffset_, maximum);
    surface_->Invalidate();
    if (rename_.IsOpen())
        rename_.Place();
}

void TaskTreeModel::EnsureFocusVisible()
{
    if (focus_ == nullptr || !redraw_)
        return;
    int position = 0;
    // A row below the client area is brought in near the bottom: for a row from 500 to 518 and a
    // client height of 400 the position is 136, the offset 120, and the row ends at client y 398.
    // A row above it goes directly under the header.
    if (focus_->Bottom() - verticalOffset_ > clientHeight_)
        position = 2 * focus_->Bottom() - focus_->Top() - clientHeight_;
    else if (focus_->Top() - verticalOffset_ < 0)
        position = focus_->Top();
    else
        return;
    verticalPosition_ = std::clamp(position, 0, VerticalMaximum());
    verticalOffset_ = verticalPosition_ - HeaderHeight;
    surface_->SetVerticalScroll(verticalPosition_, VerticalMaximum());
}

} // namespace rux::control
