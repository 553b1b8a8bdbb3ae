/*
 * Keeps the columns as one run without gaps: a new column starts at the right edge of the last,
 * and showing, hiding or resizing one moves the later ones by the same distance through ShiftFrom.
 * The lookups scan from the left, so where two columns qualify the left one wins. Callers pass
 * content coordinates, with scrolling already taken out.
 */
#include "chart/control/tasktree/TaskTreeColumns.h"

#include <algorithm>
#include <cstdlib>

namespace rux::control {

void TaskTreeColumns::Add(std::wstring caption, int width, bool isTreeColumn, COLORREF background,
                          ITaskTreeCellDrawer* drawer)
{
    TaskTreeColumn column;
    column.caption = std::move(caption);
    column.left = Right();
    column.right = column.left + width;
    column.savedWidth = width;
    column.isTreeColumn = isTreeColumn;
    column.background = background;
    column.drawer = drawer;
    // Count() is read before the push, so it is the index the new column is about to get.
    if (isTreeColumn)
        treeColumn_ = Count();
    columns_.push_back(std::move(column));
}

void TaskTreeColumns::SetVisible(int index, bool visible)
{
    if (index < 0 || index >= Count() || index == treeColumn_)
        return;
    TaskTreeColumn& column = columns_[static_cast<std::size_t>(index)];
    if (column.visible == visible)
        return;
    column.visible = visible;
    if (visible) {
        column.right = column.left + column.savedWidth;
        ShiftFrom(index + 1, column.savedWidth);
    } else {
        // Saves the present width, which a drag may have changed since Add. A column at 20 to 50
        // saves 30 and shrinks to 20 to 20.
        column.savedWidth = column.right - column.left;
        column.right = column.left;
        ShiftFrom(index + 1, -column.savedWidth);
    }
}

bool TaskTreeColumns::IsVisible(int index) const
{
    return index >= 0 && index < Count() && At(index).visible;
}

int TaskTreeColumns::ColumnAt(int contentX) const
{
    for (int index = 0; index < Count(); ++index)
        if (contentX >= At(index).left && contentX <= At(index).right)
            return index;
    return -1;
}

int TaskTreeColumns::ResizableEdgeAt(int contentX) const
{
    for (int index = 0; index + 1 < Count(); ++index)
        if (At(index).visible && std::abs(contentX - At(index).right) <= EdgeGrip)
            return index;
    return -1;
}

bool TaskTreeColumns::IsNearAnyEdge(int contentX) const
{
    return std::any_of(columns_.begin(), columns_.end(), [contentX](const TaskTreeColumn& column) {
        return std::abs(contentX - column.right) <= EdgeGrip;
    });
}

void TaskTreeColumns::ResizeTo(int index, int contentX)
{
    if (index < 0 || index >= Count())
        return;
    TaskTreeColumn& column = columns_[static_cast<std::size_t>(index)];
    // For a column at 20 to 50 dragged to 25, the right edge stops at 30 and the later columns
    // move by -20.
    const int right = std::max(contentX, column.left + MinWidth);
    const int distance = right - column.right;
    column.right = right;
    ShiftFrom(index + 1, distance);
}

void TaskTreeColumns::ShiftFrom(int index, int distance)
{
    for (auto column = columns_.begin() + index; column != columns_.end(); ++column) {
        column->left += distance;
        column->right += distance;
    }
}

} // namespace rux::control
